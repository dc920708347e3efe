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
import {
  buildLineTable,
  declarationsByName,
  declarationsIn,
  namedFunctions,
  sourceCallsFrom,
  symbolizerAddresses,
} from "../src/source/line_table_build.js";
import { encodeLineTable } from "../src/source/line_table_format.js";
import { readModule } from "../src/source/wasm_module.js";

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
  const output = run(
    symbolizer,
    [`--obj=${debugPath}`, "--output-style=JSON", "--inlining"],
    symbolizerAddresses(debug).join("\n"),
  );
  return sourceCallsFrom(debug, output, (file) => projectPath(roots, file));
}

// Where each function of the project is declared apart from its definition
// (a header's declaration), by demangled name, from the DWARF's declaration
// entries.
function declarationsOf(debugPath, roots, dwarfdump, cxxfilt) {
  const text = run(dwarfdump, ["--debug-info", debugPath]);
  const found = declarationsIn(text, (file) => projectPath(roots, file));
  const demangled = run(cxxfilt, [], found.map((each) => each.linkage).join("\n")).split("\n");
  return declarationsByName(found, demangled);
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
  const shippedFunctions = namedFunctions(shippedModule, (index) => shippedNames.get(index));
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
