// Where a program waits, from its own stack: the WebAssembly frames of the
// read's stack trace, mapped by the program's line table
// (src/source/line_table_format.js) to the calls from main down to the read.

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
// first) wait in, by `table` (src/source/line_table_format.js, as decoded): the
// steps, outermost first, each { fn, file, line } where `fn` calls the next
// step's function, for as long as the path stays in `files` (the files the
// page shows). The function where it leaves them, the one that reads, ends
// the path at its declaration in one of them, marked { declaration: true }.
export function callPath(frames, table, files) {
  const steps = [];
  let next = null; // the function the last step calls
  for (const { offset } of [...frames].reverse()) {
    const call = table.calls.get(offset);
    if (call === undefined) {
      if (steps.length > 0) {
        break; // below the calls of the shown files
      }
      continue;
    }
    for (const step of call.steps) {
      if (!files.includes(step.file)) {
        return ending(steps, step.fn, table);
      }
      steps.push({ ...step });
    }
    next = call.callee;
  }
  return ending(steps, next, table);
}

function ending(steps, fn, table) {
  const declaration = table.declarations.get(fn);
  if (steps.length > 0 && declaration) {
    steps.push({ fn, ...declaration, declaration: true });
  }
  return steps;
}

// The line to highlight in each file: that of the path's deepest step in it.
export function locations(steps) {
  return new Map(steps.map(({ file, line }) => [file, line]));
}
