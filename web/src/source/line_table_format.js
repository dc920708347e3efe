// The line table of a program: what each call of its shipped WebAssembly
// stands for in its sources. The build writes it (web/tools/line_table.js)
// and the page reads it (src/source/call_path.js), both through this module.
//
// A table as both use it:
//   calls         Map: a call's byte offset in the module -> { callee, steps }:
//                 the function it calls, by name (null for an indirect call,
//                 or one whose steps leave the files shown), and its source
//                 steps, outermost first, each { fn, file, line }: `fn`, at
//                 that line of `file`, makes the call that leads to the next.
//   declarations  Map: a function's name -> { file, line } of its declaration
//                 in the files shown, for a function that may end a path.
//
// As stored, in JSON, each name and file is written once, in a list, and a
// step is [function, file, line] as indexes into them:
//   { files, functions,
//     calls: { <offset>: [callee, ...steps] },   callee -1 for none
//     declarations: [[function, file, line], ...] }

const NO_CALLEE = -1;

// The table as stored.
export function encodeLineTable({ calls, declarations }) {
  const files = [];
  const functions = [];
  const indexIn = (list, item) => {
    if (!list.includes(item)) {
      list.push(item);
    }
    return list.indexOf(item);
  };
  const step = ({ fn, file, line }) => [indexIn(functions, fn), indexIn(files, file), line];
  const stored = {};
  for (const offset of [...calls.keys()].sort((a, b) => a - b)) {
    const { callee, steps } = calls.get(offset);
    const encodedSteps = steps.map(step);
    stored[offset] = [callee === null ? NO_CALLEE : indexIn(functions, callee), ...encodedSteps];
  }
  const declared = [...declarations.keys()]
    .sort()
    .map((fn) => step({ fn, ...declarations.get(fn) }));
  return { files, functions, declarations: declared, calls: stored };
}

// The table that `stored` (as encodeLineTable writes it) holds.
export function decodeLineTable({ files, functions, declarations, calls }) {
  const step = ([fn, file, line]) => ({ fn: functions[fn], file: files[file], line });
  return {
    calls: new Map(
      Object.entries(calls).map(([offset, [callee, ...steps]]) => [
        Number(offset),
        { callee: callee === NO_CALLEE ? null : functions[callee], steps: steps.map(step) },
      ]),
    ),
    declarations: new Map(
      declarations.map((declaration) => {
        const { fn, file, line } = step(declaration);
        return [fn, { file, line }];
      }),
    ),
  };
}
