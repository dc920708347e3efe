// Builds a program's line table (src/source/line_table_format.js) from what
// LLVM's tools say of its debug information: for every call instruction
// of a function of the program's lesson files, the source lines it stands
// for. The build runs it on the shipped programs under Node.js
// (tools/line_table.js), and the page's build worker on the learner's
// builds (src/building/build_worker.js), each running the tools its own way.

// The name the page shows for a demangled C++ name: "EntryEnemies" for
// "(anonymous namespace)::EntryEnemies()", "CEnemy::Print" for
// "CEnemy::Print() const".
export function displayName(demangled) {
  let name = demangled.replaceAll("(anonymous namespace)::", "").replace(/\s+const$/, "");
  if (name.endsWith(")")) {
    let depth = 0;
    for (let at = name.length - 1; at >= 0; at--) {
      depth += name[at] === ")" ? 1 : name[at] === "(" ? -1 : 0;
      if (depth === 0) {
        name = name.slice(0, at);
        break;
      }
    }
  }
  return name;
}

// The calls a shipped function holds, as the code it was built from makes
// them: the calls of `name` in `sourceCalls`, where a callee that is no
// longer a function of its own (`shipped` lacks it) stands for its own
// calls, each chain continued by the callee's.
function expectedCalls(name, sourceCalls, shipped, prefix = [], open = new Set([name])) {
  const calls = [];
  for (const call of sourceCalls.get(name) ?? []) {
    const chain = prefix === null || call.chain === null ? null : [...prefix, ...call.chain];
    const inlined =
      call.callee !== null &&
      !shipped.has(call.callee) &&
      sourceCalls.has(call.callee) &&
      !open.has(call.callee);
    if (inlined) {
      const inner = new Set(open).add(call.callee);
      calls.push(...expectedCalls(call.callee, sourceCalls, shipped, chain, inner));
    } else {
      calls.push({ callee: call.callee, chain });
    }
  }
  return calls;
}

function byCallee(calls) {
  const groups = new Map();
  for (const call of calls) {
    const key = call.callee ?? "(indirect)";
    groups.set(key, [...(groups.get(key) ?? []), call]);
  }
  return groups;
}

// The functions of `module` (as readModule reads it), each with its calls,
// named by `nameOf(index)`: { name, calls: [{ offset, callee }] }, as
// buildLineTable takes them.
export function namedFunctions(module, nameOf) {
  return module.functions.map((fn) => ({
    name: nameOf(fn.index),
    calls: fn.calls.map(({ offset, callee }) => ({
      offset,
      callee: callee === null ? null : nameOf(callee),
    })),
  }));
}

// The line table of a program, as src/source/line_table_format.js describes it.
//   sourceCalls     function name -> its calls in the code the shipped module
//                   was built from, in order: { callee (a name, or null for
//                   an indirect call), chain }, where chain lists the source
//                   steps of the call, the function's own first: { fn, file,
//                   line }, files relative to the source folder, only those
//                   of the project; null where the compiler gave the call no
//                   line (it merged calls from several), which leaves it out.
//   shippedFunctions  { name, calls: [{ offset, callee }] } per function of
//                   the shipped module, offsets in the module.
//   lessonFiles     the files the page shows for the program.
//   declarations    function name -> { file, line } of its declaration.
// Functions are named as the page shows them (displayName). A chain stops
// at its first step outside the lesson files, and its call then has no
// callee: the page names that function, at its declaration, and goes no
// deeper.
export function buildLineTable({ sourceCalls, shippedFunctions, lessonFiles, declarations }) {
  const shipped = new Set(shippedFunctions.map((fn) => fn.name));
  const inLesson = (step) => lessonFiles.has(step.file);
  const errors = [];
  const entries = [];
  for (const fn of shippedFunctions) {
    const expected = expectedCalls(fn.name, sourceCalls, shipped);
    if (!expected.some((call) => call.chain?.length > 0 && inLesson(call.chain[0]))) {
      continue; // not a function of the lesson's files
    }
    const wanted = byCallee(expected);
    for (const [callee, calls] of byCallee(fn.calls)) {
      const sources = wanted.get(callee) ?? [];
      if (sources.length !== calls.length) {
        errors.push(
          `${fn.name}: ${calls.length} call(s) of ${callee}, against ${sources.length} in the code it was built from`,
        );
        continue;
      }
      calls.forEach((call, k) => {
        if (sources[k].chain !== null) {
          entries.push({ ...call, chain: sources[k].chain });
        }
      });
    }
  }
  if (errors.length > 0) {
    throw new Error(`the shipped calls do not match their sources:\n  ${errors.join("\n  ")}`);
  }

  const shown = ({ fn, file, line }) => ({ fn: displayName(fn), file, line });
  const calls = new Map();
  const named = new Set(); // the functions that may end a path, named at their declaration
  for (const { offset, callee, chain } of entries) {
    const outside = chain.findIndex((each) => !inLesson(each));
    const steps = outside === -1 ? chain : chain.slice(0, outside + 1);
    const last = outside === -1 ? callee : steps.at(-1).fn;
    if (last !== null) {
      named.add(last);
    }
    calls.set(offset, {
      callee: outside === -1 && callee !== null ? displayName(callee) : null,
      steps: steps.map(shown),
    });
  }
  const declared = new Map();
  for (const name of named) {
    const declaration = declarations.get(name);
    if (declaration && lessonFiles.has(declaration.file)) {
      declared.set(displayName(name), { file: declaration.file, line: declaration.line });
    }
  }
  return { calls, declarations: declared };
}

// Every call of `debug` (a module as src/source/wasm_module.js reads it, with its
// DWARF), by the name of its function, each { callee, chain }: the chain
// that `chainOf(name, symbols)` makes of what the symbolizer said of the
// call (its Symbol list). `symbolized` holds what llvm-symbolizer
// --output-style=JSON answered for the addresses of
// symbolizerAddresses(debug), in order.
function callsByFunction(debug, symbolized, chainOf) {
  const calls = debug.functions.flatMap((fn) => fn.calls.map((call) => ({ fn, call })));
  const results = symbolized
    .split("\n")
    .filter(Boolean)
    .flatMap((line) => JSON.parse(line));
  if (results.length !== calls.length) {
    throw new Error(`llvm-symbolizer answered ${results.length} of ${calls.length} addresses`);
  }
  const byFunction = new Map();
  calls.forEach(({ fn, call }, at) => {
    const name = debug.names.get(fn.index);
    const callee = call.callee === null ? null : debug.names.get(call.callee);
    const chain = chainOf(name, results[at].Symbol);
    byFunction.set(name, [...(byFunction.get(name) ?? []), { callee, chain }]);
  });
  return byFunction;
}

// Every call of `debug`, by function, with its source steps, from what
// llvm-symbolizer --inlining said of it (`symbolized`, as for
// callsByFunction); `projectPath` gives a source file's path in the
// project, or null for one outside it.
export function sourceCallsFrom(debug, symbolized, projectPath) {
  // The DWARF of code the linker dropped stays in the module at address 0,
  // so a call there may be given another function's lines: a chain whose
  // outermost function is not the one that holds the call is left out.
  const own = (name) => name.replace(/\.\d+$/, "").replace(/^__original_main$/, "main");
  return callsByFunction(debug, symbolized, (name, symbols) => {
    if (symbols.length === 0 || symbols.at(-1).FunctionName !== own(name)) {
      return [];
    }
    if (symbols[0].Line === 0) {
      return null;
    }
    return symbols
      .map((symbol) => ({
        fn: symbol.FunctionName,
        file: projectPath(symbol.FileName),
        line: symbol.Line,
      }))
      .filter((each) => each.file !== null)
      .reverse();
  });
}

// Every call of `debug`, by function, with its source line, where the
// symbolizer knows the lines of the code but not its functions (the
// page's LLVM reads no DWARF functions from WebAssembly): each call's one
// step is the function that holds it, by the name section, at the line of
// its location. So the code is built with no inlining, which would put a
// callee's lines under its caller's name. `symbolized` and `projectPath`
// are as for sourceCallsFrom.
export function linesOfCalls(debug, symbolized, projectPath) {
  return callsByFunction(debug, symbolized, (name, [location]) => {
    if (!(location?.Line > 0)) {
      return null;
    }
    const file = location.FileName ? projectPath(location.FileName) : null;
    // WASI's C library calls a main that takes no arguments by this name.
    return file
      ? [{ fn: name === "__original_main" ? "main" : name, file, line: location.Line }]
      : [];
  });
}

// The addresses of `debug`'s calls, as llvm-symbolizer takes them.
export function symbolizerAddresses(debug) {
  return debug.functions.flatMap((fn) =>
    fn.calls.map((call) => `0x${(call.offset - debug.codeStart).toString(16)}`),
  );
}

// The functions of the project declared apart from their definitions (a
// header's declaration), from llvm-dwarfdump --debug-info's `text`: each
// { linkage, file, line }, their linkage names still to demangle.
export function declarationsIn(text, projectPath) {
  const found = [];
  for (const entry of text.split(/\n\s*\n/)) {
    if (!/DW_TAG_subprogram/.test(entry) || !/DW_AT_declaration\s+\(true\)/.test(entry)) {
      continue;
    }
    const linkage = entry.match(/DW_AT_linkage_name\s+\("([^"]+)"\)/)?.[1];
    const file = entry.match(/DW_AT_decl_file\s+\("([^"]+)"\)/)?.[1];
    const line = Number(entry.match(/DW_AT_decl_line\s+\((\d+)\)/)?.[1]);
    const path = file ? projectPath(file) : null;
    if (linkage && path && line > 0) {
      found.push({ linkage, file: path, line });
    }
  }
  return found;
}

// `found` (declarationsIn's) by demangled name, `demangled` the names of
// their linkage names in order: name -> { file, line }.
export function declarationsByName(found, demangled) {
  return new Map(found.map((each, at) => [demangled[at], { file: each.file, line: each.line }]));
}
