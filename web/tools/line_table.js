// Builds a program's line table: for every call instruction of the shipped
// WebAssembly made by a function of the program's lesson files, the source
// lines it stands for. The page maps the frames of a read's stack with it.
//
//   node tools/line_table.js --wasm X.wasm --symbols X.symbols --debug X.debug.wasm
//        --root <source folder>... --lesson <file>... --output X.lines.json
//        [--symbolizer llvm-symbolizer] [--dwarfdump llvm-dwarfdump] [--cxxfilt llvm-cxxfilt]
//
// The shipped module (--wasm) has no debug information: Emscripten's
// optimiser, which runs after the link, keeps none through all of its
// passes, and inlines functions that have one caller. So the table is
// derived from two outputs of the same objects:
//   - the shipped module, with the names of its functions (--symbols, the
//     symbol map of emcc's --emit-symbol-map);
//   - the same objects linked without the optimiser (--debug), whose DWARF
//     LLVM's tools read: for each of its call instructions, the source line
//     and, where the compiler inlined, the chain of inlined functions
//     (llvm-symbolizer --inlining).
// A shipped function's calls are those of the function of the same name in
// the debug link, with the functions that the optimiser inlined expanded in
// place. The calls to one callee keep their order, so the k-th shipped call
// of a callee is the k-th call of it in the code it was built from. Where
// the counts differ in a function of the lesson, the table cannot be right,
// and the build fails.
import { execFileSync } from "node:child_process";
import { readFileSync, writeFileSync } from "node:fs";
import { isAbsolute, relative, resolve, sep } from "node:path";
import { fileURLToPath } from "node:url";
import { parseArgs } from "node:util";
import { encodeLineTable } from "../src/line_table_format.js";
import { readModule } from "./wasm_module.js";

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

// The line table of a program, as src/line_table_format.js describes it.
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

// --- Reading the modules and their debug information with LLVM's tools ---

function run(tool, args, input) {
  return execFileSync(tool, args, { input, maxBuffer: 1 << 30, encoding: "utf8" });
}

// A file's path relative to the first of the source folders `roots` that
// holds it, or null for a file outside them all.
function projectPath(roots, file) {
  for (const root of file ? roots : []) {
    const path = relative(root, resolve(root, file));
    if (!path.startsWith("..") && !isAbsolute(path)) {
      return path.split(sep).join("/");
    }
  }
  return null;
}

// The symbol map of emcc's --emit-symbol-map: "index:name" lines, the names
// with their special characters escaped as \xx.
function readSymbols(text) {
  const names = new Map();
  for (const line of text.split("\n").filter(Boolean)) {
    const colon = line.indexOf(":");
    const name = line
      .slice(colon + 1)
      .replace(/\\([0-9a-f]{2})/g, (_, hex) => String.fromCharCode(parseInt(hex, 16)));
    names.set(Number(line.slice(0, colon)), name);
  }
  return names;
}

// Every call of the debug link, by function, with its source steps.
function sourceCallsOf(debug, roots, symbolizer, debugPath) {
  const calls = debug.functions.flatMap((fn) => fn.calls.map((call) => ({ fn, call })));
  const addresses = calls.map(({ call }) => `0x${(call.offset - debug.codeStart).toString(16)}`);
  const output = run(
    symbolizer,
    [`--obj=${debugPath}`, "--output-style=JSON", "--inlining"],
    addresses.join("\n"),
  );
  const results = output
    .split("\n")
    .filter(Boolean)
    .flatMap((line) => JSON.parse(line));
  if (results.length !== calls.length) {
    throw new Error(`llvm-symbolizer answered ${results.length} of ${calls.length} addresses`);
  }
  // The DWARF of code the linker dropped stays in the module at address 0,
  // so a call there may be given another function's lines: a chain whose
  // outermost function is not the one that holds the call is left out.
  const own = (name) => name.replace(/\.\d+$/, "").replace(/^__original_main$/, "main");
  const byFunction = new Map();
  calls.forEach(({ fn, call }, at) => {
    const name = debug.names.get(fn.index);
    const symbols = results[at].Symbol;
    if (symbols.at(-1)?.FunctionName !== own(name)) {
      symbols.length = 0;
    }
    const chain =
      symbols.length > 0 && symbols[0].Line === 0
        ? null
        : symbols
            .map((symbol) => ({
              fn: symbol.FunctionName,
              file: projectPath(roots, symbol.FileName),
              line: symbol.Line,
            }))
            .filter((each) => each.file !== null)
            .reverse();
    const callee = call.callee === null ? null : debug.names.get(call.callee);
    byFunction.set(name, [...(byFunction.get(name) ?? []), { callee, chain }]);
  });
  return byFunction;
}

// Where each function of the project is declared apart from its definition
// (a header's declaration), by demangled name, from the DWARF's declaration
// entries.
function declarationsOf(debugPath, roots, dwarfdump, cxxfilt) {
  const found = [];
  for (const entry of run(dwarfdump, ["--debug-info", debugPath]).split(/\n\s*\n/)) {
    if (!/DW_TAG_subprogram/.test(entry) || !/DW_AT_declaration\s+\(true\)/.test(entry)) {
      continue;
    }
    const linkage = entry.match(/DW_AT_linkage_name\s+\("([^"]+)"\)/)?.[1];
    const file = entry.match(/DW_AT_decl_file\s+\("([^"]+)"\)/)?.[1];
    const line = Number(entry.match(/DW_AT_decl_line\s+\((\d+)\)/)?.[1]);
    const path = projectPath(roots, file);
    if (linkage && path && line > 0) {
      found.push({ linkage, file: path, line });
    }
  }
  const demangled = run(cxxfilt, [], found.map((each) => each.linkage).join("\n")).split("\n");
  return new Map(found.map((each, at) => [demangled[at], { file: each.file, line: each.line }]));
}

function main() {
  const { values } = parseArgs({
    options: {
      wasm: { type: "string" },
      symbols: { type: "string" },
      debug: { type: "string" },
      root: { type: "string", multiple: true },
      lesson: { type: "string", multiple: true },
      output: { type: "string" },
      symbolizer: { type: "string", default: "llvm-symbolizer" },
      dwarfdump: { type: "string", default: "llvm-dwarfdump" },
      cxxfilt: { type: "string", default: "llvm-cxxfilt" },
    },
  });
  for (const option of ["wasm", "symbols", "debug", "root", "lesson", "output"]) {
    if (values[option] === undefined) {
      throw new Error(`--${option} is missing`);
    }
  }
  const roots = values.root.map((root) => resolve(root));
  const shippedModule = readModule(readFileSync(values.wasm));
  const shippedNames = readSymbols(readFileSync(values.symbols, "utf8"));
  const shippedFunctions = shippedModule.functions.map((fn) => ({
    name: shippedNames.get(fn.index),
    calls: fn.calls.map(({ offset, callee }) => ({
      offset,
      callee: callee === null ? null : shippedNames.get(callee),
    })),
  }));
  const debug = readModule(readFileSync(values.debug));
  const table = buildLineTable({
    sourceCalls: sourceCallsOf(debug, roots, values.symbolizer, values.debug),
    shippedFunctions,
    lessonFiles: new Set(values.lesson),
    declarations: declarationsOf(values.debug, roots, values.dwarfdump, values.cxxfilt),
  });
  writeFileSync(values.output, `${JSON.stringify(encodeLineTable(table))}\n`);
}

if (process.argv[1] === fileURLToPath(import.meta.url)) {
  try {
    main();
  } catch (error) {
    console.error(`line_table: ${error.message}`);
    process.exit(1);
  }
}
