// The compiler as the site serves it, from @yowasp/clang's files as its
// npm package ships them (its gen/ folder):
//   node tools/compiler_files.js <the package's gen folder> <output folder>
// writes each of them into the output folder, the resources trimmed.
//
// The resources (llvm-resources.tar) are the file system the compiler runs
// on, its /usr: clang's own headers, libc++, WASI's C library and their
// libraries. Clang's headers serve every target and language it compiles
// for, but the page builds only C++17 for wasm32-wasip1, with options of
// its own that the learner cannot change, and that build reads only some
// of them. The copy keeps every file such a build can read (RULES) and
// leaves out the rest, nearly half the resources' bytes. bundle.js, which
// loads the compiler, counts its progress against the total size of what
// it fetches, which it is told anew.
import { mkdir, readFile, readdir, rm, writeFile } from "node:fs/promises";
import { join } from "node:path";
import { fileURLToPath } from "node:url";

export const RESOURCES = "llvm-resources.tar";

// Whether a build keeps each file of the resources, by its path there: the
// first rule whose pattern matches the path decides. A file no rule
// matches stops the build, so that a new kind of file in a later version
// of the package is decided on rather than kept or lost unseen.
export const RULES = [
  // libc++'s headers frozen at C++03, which it reads for that language only.
  [/^include\/c\+\+\/v1\/__cxx03\//, false],
  // libc++'s headers, and WASI's C library's.
  [/^include\/c\+\+\/v1\//, true],
  [/^include\/wasm32-wasip1\//, true],
  // Of clang's own headers, the C library's part that the compiler
  // supplies, the unwinder's interface and WebAssembly's SIMD intrinsics.
  // The rest are other targets' intrinsics (x86, Arm, PowerPC, Hexagon,
  // RISC-V, LoongArch, SystemZ, ...), other languages' (CUDA, HIP, OpenCL,
  // HLSL, OpenMP's offloading) and the interfaces of run times that WASI's
  // target lacks (the sanitizers, libFuzzer, ORC) or that only options the
  // page never passes use (profiling); and the module map naming them,
  // which only builds with Clang's modules read.
  [
    /^include\/(__std(arg|def)_\w+|float|inttypes|iso646|limits|std(align|arg|atomic|bool|ckdint|countof|def|int|noreturn)|tgmath|unwind|wasm_simd128)\.h$/,
    true,
  ],
  [/^include\//, false],
  // The libraries a program links: C, C++, the compiler's built-ins and
  // WASI's emulations; but not the profiling run time, nor the list of the
  // standard library's module sources.
  [/^lib\/[^/]+\/libclang_rt\.profile\.a$/, false],
  [/^lib\/[^/]+\/libc\+\+\.modules\.json$/, false],
  [/^lib\//, true],
  // The standard library's module sources (import std), for later
  // languages; and WASI's C library's lists of its symbols and macros and
  // its header check, which no build reads.
  [/^share\//, false],
];

// Whether a build keeps the resources' file at `path`.
export function keeps(path) {
  const rule = RULES.find(([pattern]) => pattern.test(path));
  if (rule === undefined) {
    throw new Error(`${RESOURCES}: no rule says whether a build reads ${path}`);
  }
  return rule[1];
}

const BLOCK = 512;

// A NUL-terminated field of a tar header.
const field = (header, at, length) => {
  const bytes = header.subarray(at, at + length);
  const end = bytes.indexOf(0);
  return bytes.subarray(0, end === -1 ? length : end).toString("latin1");
};

// The entries of the tar archive `tar`: { name, directory, data, bytes },
// each with its contents (data), and its header and data blocks as they
// are (bytes), to be written again unchanged. The package's loader reads
// plain ustar files and folders by their names alone, so any other entry,
// or a name in two parts, is refused.
export function tarEntries(tar) {
  const entries = [];
  let at = 0;
  while (at + BLOCK <= tar.length && tar[at] !== 0) {
    const header = tar.subarray(at, at + BLOCK);
    const name = field(header, 0, 100);
    const size = Number.parseInt(field(header, 124, 12).trim() || "0", 8);
    const type = field(header, 156, 1) || "0";
    if (!["0", "5"].includes(type) || field(header, 345, 155) !== "") {
      throw new Error(`${RESOURCES}: ${name} is not a plain file or folder`);
    }
    const length = BLOCK + Math.ceil(size / BLOCK) * BLOCK;
    entries.push({
      name,
      directory: type === "5",
      data: tar.subarray(at + BLOCK, at + BLOCK + size),
      bytes: tar.subarray(at, at + length),
    });
    at += length;
  }
  return entries;
}

// The folders that hold the file at `path`, outermost first ("a", "a/b").
const foldersOf = (path) =>
  path
    .split("/")
    .slice(0, -1)
    .map((_, index, parts) => parts.slice(0, index + 1).join("/"));

// `tar` with only the files a build keeps, and the folders that hold them.
export function trimmedResources(tar) {
  const entries = tarEntries(tar);
  const files = new Set(entries.filter((entry) => !entry.directory && keeps(entry.name)));
  const folders = new Set([...files].flatMap((file) => foldersOf(file.name)));
  const kept = entries.filter(
    (entry) => files.has(entry) || folders.has(entry.name.replace(/\/$/, "")),
  );
  // An archive ends with two empty blocks.
  return Buffer.concat([...kept.map((entry) => entry.bytes), Buffer.alloc(2 * BLOCK)]);
}

// The package's loader, bundle.js, told that its files now total `total`
// bytes rather than `was`.
function withTotalSize(bundle, was, total) {
  const declarations = bundle.match(/\bvar totalSize = \d+;/g) ?? [];
  if (declarations.length !== 1 || declarations[0] !== `var totalSize = ${was};`) {
    throw new Error(
      `bundle.js: found no one "var totalSize = ${was};", the size of the files it fetches`,
    );
  }
  return bundle.replace(declarations[0], `var totalSize = ${total};`);
}

async function main([gen, output]) {
  const names = (await readdir(gen)).sort();
  const files = new Map();
  for (const name of names) {
    files.set(name, await readFile(join(gen, name)));
  }
  if (!files.has(RESOURCES) || !files.has("bundle.js")) {
    throw new Error(`${gen} holds no ${RESOURCES} and bundle.js`);
  }
  // The loader fetches the resources and the WebAssembly modules.
  const fetched = () =>
    [...files]
      .filter(([name]) => name !== "bundle.js")
      .reduce((sum, [, bytes]) => sum + bytes.length, 0);
  const was = fetched();
  files.set(RESOURCES, trimmedResources(files.get(RESOURCES)));
  files.set("bundle.js", withTotalSize(files.get("bundle.js").toString(), was, fetched()));
  // A file the package no longer has leaves the copy too.
  await rm(output, { recursive: true, force: true });
  await mkdir(output, { recursive: true });
  for (const [name, bytes] of files) {
    await writeFile(join(output, name), bytes);
  }
}

if (process.argv[1] === fileURLToPath(import.meta.url)) {
  try {
    await main(process.argv.slice(2));
  } catch (error) {
    console.error(`compiler_files: ${error.message}`);
    process.exit(1);
  }
}
