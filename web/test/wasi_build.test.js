// The compiler a browser can run (tools/wasi_build.js) builds each program
// of the series from its source as it stands, against the library the
// build prepared with it (ENEMY_WASI_LIBRARY), and each build holds every
// transcript row of its program: run under Node.js's WASI, the row's input
// on standard input, it writes the row's whole dialogue. A source that
// does not compile is refused with the file and line of its error.
import assert from "node:assert/strict";
import { mkdtemp, open, readdir, readFile, rm } from "node:fs/promises";
import { tmpdir } from "node:os";
import { join, resolve } from "node:path";
import { after, before, describe, test } from "node:test";
import { WASI } from "node:wasi";
import { compiler, headersOf } from "../tools/wasi_build.js";
import { BuildFailed, withFile } from "../src/building/wasi_compiler.js";
import { readRows } from "./dialogue.js";
import { PROGRAMS } from "./page.js";

const LIBRARY = process.env.ENEMY_WASI_LIBRARY;
assert.ok(LIBRARY, "ENEMY_WASI_LIBRARY names the folder of the library's objects");
const PROJECT = resolve(process.env.ENEMY_PROGRAMS_FOLDER ?? "../programs", "..");

// How the library was compiled, and so how each program is.
const BUILD = JSON.parse(await readFile(join(LIBRARY, "build.json"), "utf8"));

let folder;
let headers;
let library;
before(async () => {
  folder = await mkdtemp(join(tmpdir(), "enemy-wasi-"));
  headers = await headersOf(PROJECT, BUILD.includes);
  library = {};
  for (const name of (await readdir(LIBRARY)).filter((file) => file.endsWith(".o"))) {
    library[name] = await readFile(join(LIBRARY, name));
  }
});
after(() => rm(folder, { recursive: true }));

// The program built from `main`, the source of programs/<program>/main.cpp.
async function build(program, main) {
  const path = `programs/${program}/main.cpp`;
  const { object } = await compiler.compile(withFile(headers, path, main), path, BUILD);
  return WebAssembly.compile(await compiler.link({ ...library, "main.o": object }));
}

// What `module` writes to a file, where a clear is a form feed, and its
// exit status, when run with `input` on its standard input.
async function run(module, input) {
  const inputFile = join(folder, "input");
  const outputFile = join(folder, "output");
  const [stdin, stdout] = [await open(inputFile, "w+"), await open(outputFile, "w")];
  try {
    await stdin.write(input, 0, input.length, 0);
    const wasi = new WASI({
      version: "preview1",
      stdin: stdin.fd,
      stdout: stdout.fd,
      returnOnExit: true,
    });
    const instance = await WebAssembly.instantiate(module, {
      wasi_snapshot_preview1: wasi.wasiImport,
    });
    const status = wasi.start(instance);
    const output = await readFile(outputFile, "utf8");
    return { output, status };
  } finally {
    await stdin.close();
    await stdout.close();
  }
}

const rowsOf = new Map();
for (const { name } of PROGRAMS) {
  rowsOf.set(name, await readRows(name));
}

for (const [program, rows] of rowsOf) {
  describe(program, () => {
    let module;
    before(async () => {
      module = await build(program, await readFile(join(PROJECT, "programs", program, "main.cpp")));
    });
    for (const row of rows) {
      test(row.name, async () => {
        assert.deepEqual(await run(module, row.input), { output: row.dialogue, status: 0 });
      });
    }
  });
}

test("a source that does not compile is refused with its error's file and line", async () => {
  const main = await readFile(join(PROJECT, "programs/enemy_one/main.cpp"), "utf8");
  const broken = main.replace("int main() {\n", "int main() {\n  undeclared = 1;\n");
  assert.notEqual(broken, main);
  const line = broken.split("\n").indexOf("  undeclared = 1;") + 1;
  await assert.rejects(
    build("enemy_one", new TextEncoder().encode(broken)),
    (error) =>
      error instanceof BuildFailed &&
      error.said.includes(`programs/enemy_one/main.cpp:${line}:3: error: use of undeclared`),
  );
});
