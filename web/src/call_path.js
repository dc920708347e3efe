// Where a program waits, from its own stack: the WebAssembly frames of the
// read's stack trace, mapped by the program's line table (made by the
// build, web/tools/line_table.js) to the calls from main down to the read.

// The WebAssembly frames of a stack trace, innermost first, each with the
// byte offset in the module of the call it makes. Chromium and Firefox
// write them as "wasm-function[12]:0x1a2b"; where a browser gives no
// offsets there are none, and no path.
export function wasmFrames(stack) {
  return [...String(stack).matchAll(/wasm-function\[(\d+)\]:0x([0-9a-f]+)/g)].map((match) => ({
    index: Number(match[1]),
    offset: parseInt(match[2], 16),
  }));
}

// The path of calls from main down to the read that `frames` (innermost
// first) wait in, by `table`: the steps, outermost first, each
// { fn, file, line } where `fn` calls the next step's function, for as
// long as the path stays in `files` (the files the page shows). The
// function where it leaves them, the one that reads, ends the path at its
// declaration in one of them, marked { declaration: true }.
export function callPath(frames, table, files) {
  const steps = [];
  const step = ([fn, file, line]) => ({ fn: table.functions[fn], file: table.files[file], line });
  let next = null; // the function the last step calls
  for (const { offset } of [...frames].reverse()) {
    const entry = table.calls[offset];
    if (entry === undefined) {
      if (steps.length > 0) {
        break; // below the calls of the shown files
      }
      continue;
    }
    const [callee, ...chain] = entry;
    for (const each of chain.map(step)) {
      if (!files.includes(each.file)) {
        return ending(steps, each.fn, table);
      }
      steps.push(each);
    }
    next = callee >= 0 ? table.functions[callee] : null;
  }
  return ending(steps, next, table);
}

function ending(steps, fn, table) {
  const declaration = table.declarations.find(([index]) => table.functions[index] === fn);
  if (steps.length > 0 && declaration) {
    const [, file, line] = declaration;
    steps.push({ fn, file: table.files[file], line, declaration: true });
  }
  return steps;
}

// The line to highlight in each file: that of the path's deepest step in it.
export function locations(steps) {
  return new Map(steps.map(({ file, line }) => [file, line]));
}
