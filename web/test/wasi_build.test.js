// The compiler a browser can run, as the site serves it (ENEMY_COMPILER,
// its resources trimmed by tools/compiler_files.js), builds each program
// of the series from its source as it stands, against the library the
// build prepared with it (ENEMY_WASI_LIBRARY), and each build holds every
// transcript row of its program: run under Node.js's WASI, the row's input
// on standard input, it writes the row's whole dialogue. It compiles a
// source that includes every header of C++17's library and every header
// of WASI's C library, and refuses a source that does not compile with the
// file and line of its error.
import assert from "node:assert/strict";
import { mkdtemp, open, readdir, readFile, rm } from "node:fs/promises";
import { tmpdir } from "node:os";
import { join, resolve } from "node:path";
import { after, before, describe, test } from "node:test";
import { WASI } from "node:wasi";
import { RESOURCES, tarEntries } from "../tools/compiler_files.js";
import { compilerIn, headersOf } from "../tools/wasi_build.js";
import { BuildFailed, withFile } from "../src/building/wasi_compiler.js";
import { readRows } from "./dialogue.js";
import { PROGRAMS } from "./page.js";

const LIBRARY = process.env.ENEMY_WASI_LIBRARY;
assert.ok(LIBRARY, "ENEMY_WASI_LIBRARY names the folder of the library's objects");
assert.ok(process.env.ENEMY_COMPILER, "ENEMY_COMPILER names the folder of the site's compiler");
const compiler = await compilerIn(process.env.ENEMY_COMPILER);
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

// The headers of C++17's library: its own, and those of the C library's
// facilities. Those of threads are there too: WASI's C++ library has no
// threads and they declare nothing, but a program may include them. Not
// <csetjmp> and <csignal>, which need WebAssembly's exception handling and
// WASI's emulated signals, options the page's builds do not turn on.
const CXX17_HEADERS = [
  ...["algorithm", "any", "array", "atomic", "bitset", "chrono", "codecvt", "complex"],
  ...["condition_variable", "deque", "exception", "execution", "filesystem", "forward_list"],
  ...["fstream", "functional", "future", "initializer_list", "iomanip", "ios", "iosfwd"],
  ...["iostream", "istream", "iterator", "limits", "list", "locale", "map", "memory"],
  ...["memory_resource", "mutex", "new", "numeric", "optional", "ostream", "queue", "random"],
  ...["ratio", "regex", "scoped_allocator", "set", "shared_mutex", "sstream", "stack"],
  ...["stdexcept", "streambuf", "string", "string_view", "strstream", "system_error", "thread"],
  ...["tuple", "type_traits", "typeindex", "typeinfo", "unordered_map", "unordered_set"],
  ...["utility", "valarray", "variant", "vector"],
  ...["cassert", "ccomplex", "cctype", "cerrno", "cfenv", "cfloat", "cinttypes", "ciso646"],
  ...["climits", "clocale", "cmath", "cstdalign", "cstdarg", "cstdbool"],
  ...["cstddef", "cstdint", "cstdio", "cstdlib", "cstring", "ctgmath", "ctime", "cuchar"],
  ...["cwchar", "cwctype"],
];

// The headers of WASI's C library, as its own check of them lists them
// (share/wasm32-wasip1/include-all.c of the compiler's package, which the
// site's copy leaves out).
async function wasiLibcHeaders() {
  const tar = await readFile(join("node_modules/@yowasp/clang/gen", RESOURCES));
  const list = tarEntries(tar).find((entry) => entry.name === "share/wasm32-wasip1/include-all.c");
  return [...list.data.toString().matchAll(/^#include <([^>]+)>$/gm)].map((match) => match[1]);
}

test("every header of C++17's library and of WASI's C library compiles, and links", async () => {
  const libc = await wasiLibcHeaders();
  assert.ok(libc.length > 100, `WASI's C library lists ${libc.length} headers`);
  const source = [...CXX17_HEADERS, ...libc].map((header) => `#include <${header}>`).join("\n");
  const main = `${source}\nint main() {\n  std::cout << std::string("x") << std::endl;\n}\n`;
  const tree = withFile({}, "all.cpp", new TextEncoder().encode(main));
  // Three of WASI's headers warn, by design, that they only lead to another.
  const flags = BUILD.flags.filter((flag) => flag !== "-Werror");
  const { object } = await compiler.compile(tree, "all.cpp", { includes: [], flags });
  await WebAssembly.compile(await compiler.link({ "all.o": object }));
});
