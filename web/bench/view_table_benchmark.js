// Measures the view table of a program built without optimisation, as the
// page would build it to show its objects: the program's main.cpp and the
// library's sources compiled at -O0 with the compiler a browser can run
// (tools/wasi_build.js), linked, and the table derived from the module
// (src/objects/view_table.js). Prints the module's bytes, the table's as
// JSON and gzipped, and the time to derive it (the median of the runs,
// after one to warm up).
//   node web/bench/view_table_benchmark.js [program] [runs]
import { readFile } from "node:fs/promises";
import { join, resolve } from "node:path";
import { fileURLToPath } from "node:url";
import { gzipSync } from "node:zlib";
import { compiler, headersOf } from "../tools/wasi_build.js";
import { withFile } from "../src/building/wasi_compiler.js";
import { viewTable } from "../src/objects/view_table.js";

const program = process.argv[2] ?? "enemy_registry";
const runs = Number(process.argv[3] ?? 10);
const PROJECT = resolve(fileURLToPath(import.meta.url), "../../..");
const INCLUDES = ["shared/include", "shared/src"];
const LIBRARY = ["console", "enemy", "enemy_stats", "input_reader", "output_buffer"]
  .map((name) => `shared/src/${name}.cpp`)
  .concat("shared/src/platform_wasi.cpp");
const BUILD = {
  includes: INCLUDES,
  flags: ["-std=c++17", "-O0", '-DENEMY_TEXT_CHARSET="UTF-8"'],
};

const sources = [`programs/${program}/main.cpp`, ...LIBRARY];
let tree = await headersOf(PROJECT, INCLUDES);
for (const source of sources) {
  tree = withFile(tree, source, await readFile(join(PROJECT, source)));
}
const objects = {};
for (const source of sources) {
  objects[source.replaceAll("/", "_").replace(/\.cpp$/, ".o")] = (
    await compiler.compile(tree, source, BUILD)
  ).object;
}
const wasm = await compiler.link(objects);

let table = viewTable(wasm);
const times = [];
for (let run = 0; run < runs; run++) {
  const start = performance.now();
  table = viewTable(wasm);
  times.push(performance.now() - start);
}
times.sort((a, b) => a - b);
const json = JSON.stringify(table);
const kib = (bytes) => `${(bytes / 1024).toFixed(1)} KiB`;
console.log(`${program} at -O0: module ${kib(wasm.length)}`);
console.log(`table: ${kib(json.length)} JSON, ${kib(gzipSync(json).length)} gzipped`);
console.log(
  `  ${table.types.length} types, ${table.functions.length} functions, ` +
    `${Object.keys(table.frames).length} frames, ${table.globals.length} globals, ` +
    `${Object.keys(table.vtables).length} vtables`,
);
console.log(`derived in ${times[Math.floor(times.length / 2)].toFixed(1)} ms (median of ${runs})`);
