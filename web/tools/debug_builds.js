// Each program's debug build, made ahead for the view of its objects
// (src/objects/): the program as the page builds a learner's edit of it
// (src/building/build_worker.js), by the same compiler under Node.js, with
// the library as tools/wasi_build.js compiled it, unoptimised and with its
// debug information, so that its variables live in memory where the page
// reads them.
//   node tools/debug_builds.js --compiler=<folder> --page=<folder>
// builds each program of the page folder's programs.js, from the sources
// and the library's objects the page folder holds, and writes at the
// addresses programs.js gives (`debugBuild`) its WebAssembly, its view
// table and its line table, both tables derived as the build worker
// derives them. The WebAssembly leaves its debug information behind: the
// tables hold what the page reads of it, and the name section stays for
// the functions a trap names.
import { mkdir, readFile, writeFile } from "node:fs/promises";
import { dirname, join, resolve } from "node:path";
import { fileURLToPath, pathToFileURL } from "node:url";
import { parseArgs } from "node:util";
import { lineTableOf, viewTableOf } from "../src/building/program_tables.js";
import { withFile } from "../src/building/wasi_compiler.js";
import { decodeLineTable, encodeLineTable } from "../src/source/line_table_format.js";
import { Reader } from "../src/source/wasm_module.js";
import { compilerIn } from "./wasi_build.js";

const SECTION = { custom: 0, code: 10 };

// `wasm` without its DWARF: the custom sections named ".debug_…", which
// come after the code, so that the code's offsets stay those the line
// table gives.
export function withoutDebugInfo(wasm) {
  const kept = [wasm.subarray(0, 8)];
  const reader = new Reader(wasm, 8);
  let afterCode = false;
  while (reader.at < wasm.length) {
    const start = reader.at;
    const id = reader.byte();
    const end = reader.unsigned() + reader.at;
    const debug = id === SECTION.custom && reader.text().startsWith(".debug_");
    if (debug && !afterCode) {
      throw new Error("debug information before the code: leaving it out would move the code");
    }
    afterCode ||= id === SECTION.code;
    if (!debug) {
      kept.push(wasm.subarray(start, end));
    }
    reader.at = end;
  }
  return Buffer.concat(kept);
}

async function main(args) {
  const { values } = parseArgs({
    args,
    options: { compiler: { type: "string" }, page: { type: "string" } },
  });
  const page = resolve(values.page);
  const { default: programs, FOLDERS } = await import(pathToFileURL(join(page, "programs.js")));
  const read = (folder, path) => readFile(join(page, folder, path));
  const library = JSON.parse(await read(FOLDERS.wasi, "build.json"));
  const sourcePaths = [...library.headers, ...Object.keys(library.objects)];
  let tree = {};
  for (const path of sourcePaths) {
    tree = withFile(tree, path, await read(FOLDERS.sources, path));
  }
  const objects = {};
  for (const name of Object.values(library.objects)) {
    objects[name] = await read(FOLDERS.wasi, name);
  }
  const compiler = await compilerIn(values.compiler);
  for (const program of programs) {
    const [main] = program.files;
    const withMain = withFile(tree, main.path, await read(FOLDERS.sources, main.path));
    const { object, said } = await compiler.compile(withMain, main.path, library);
    process.stderr.write(said);
    const wasm = await compiler.link({ "main.o": object, ...objects });
    const viewTable = viewTableOf(wasm);
    if (viewTable === null) {
      throw new Error(`${program.name}: its debug information does not read as a view table`);
    }
    const sources = new Set([main.path, ...sourcePaths]);
    const lesson = program.files.map((file) => file.path);
    const own = decodeLineTable(await lineTableOf(compiler, wasm, sources, lesson));
    const shipped = decodeLineTable(JSON.parse(await readFile(join(page, program.lineTable))));
    const lineTable = encodeLineTable({
      calls: own.calls,
      declarations: new Map([...shipped.declarations, ...own.declarations]),
    });
    const { debugBuild } = program;
    await mkdir(dirname(join(page, debugBuild.wasm)), { recursive: true });
    await writeFile(join(page, debugBuild.wasm), withoutDebugInfo(wasm));
    await writeFile(join(page, debugBuild.viewTable), JSON.stringify(viewTable));
    await writeFile(join(page, debugBuild.lineTable), JSON.stringify(lineTable));
  }
}

if (process.argv[1] === fileURLToPath(import.meta.url)) {
  await main(process.argv.slice(2));
}
