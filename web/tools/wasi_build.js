// The series built with the compiler a browser can run: clang and lld
// compiled to WebAssembly (@yowasp/clang), building WebAssembly for WASI.
// The compiler works on files in memory, a tree of { name: tree or bytes },
// and so does every function here.
//   node tools/wasi_build.js --project=<folder> --output=<folder>
//        --include=<folder>... --flag=<option>... <library source>...
// compiles the library's sources, each to <output>/<its name>.o, with the
// include folders and options the build gives (paths from the project's
// folder), ahead of the programs' builds that link them, and writes how
// to <output>/build.json: { includes, flags }, for those builds to compile
// their own files alike.
import { mkdir, readdir, readFile, rm, writeFile } from "node:fs/promises";
import { basename, join } from "node:path";
import { fileURLToPath } from "node:url";
import { parseArgs } from "node:util";
import { Exit, runClang, runLLVM } from "@yowasp/clang";

// What this compiler needs beside the build's own options: its C++ library
// has no exceptions, and the debug information tells where a program waits.
const COMPILER_FLAGS = ["-fno-exceptions", "-g"];

// A build that failed, with what the compiler said.
export class BuildFailed extends Error {
  constructor(command, said) {
    super(`${command} failed:\n${said}`);
    this.said = said;
  }
}

// Loads the compiler, once; `progress` hears of its bytes as they come
// ({ totalLength, doneLength }).
let loading = null;
function loadCompiler(progress = () => {}) {
  loading ??= runLLVM(null, {}, { fetchProgress: progress });
  return loading;
}

// Runs clang++ with `args` on `tree`: { tree, said }, the files after the
// run and what the compiler wrote. A failure throws BuildFailed.
async function clang(args, tree) {
  const decoder = new TextDecoder();
  let said = "";
  const collect = (bytes) => {
    said += bytes === null ? decoder.decode() : decoder.decode(bytes, { stream: true });
  };
  const options = { stdout: collect, stderr: collect };
  await loadCompiler();
  try {
    return { tree: await runClang(["clang++", ...args], tree, options), said };
  } catch (error) {
    if (error instanceof Exit) {
      throw new BuildFailed(`clang++ ${args.join(" ")}`, said);
    }
    throw error;
  }
}

// The file at `path` ("a/b.cpp") in `tree`, or undefined.
function fileAt(tree, path) {
  return path.split("/").reduce((folder, name) => folder?.[name], tree);
}

// `tree` with `bytes` put at `path`.
export function withFile(tree, path, bytes) {
  const [name, ...rest] = path.split("/");
  return {
    ...tree,
    [name]: rest.length === 0 ? bytes : withFile(tree[name] ?? {}, rest.join("/"), bytes),
  };
}

// Compiles `source`, a path in `tree`, as `build` ({ includes, flags })
// says: { object, said }, the object's bytes and the compiler's warnings.
export async function compile(tree, source, { includes, flags }) {
  const options = [...COMPILER_FLAGS, ...includes.map((folder) => `-I${folder}`), ...flags];
  const { tree: after, said } = await clang([...options, "-c", source, "-o", "out.o"], tree);
  return { object: fileAt(after, "out.o"), said };
}

// Links `objects` ({ name: bytes }) into a WASI program: its bytes.
export async function link(objects) {
  const names = Object.keys(objects).map((name) => `objects/${name}`);
  const { tree } = await clang(["-o", "program.wasm", ...names], { objects });
  return fileAt(tree, "program.wasm");
}

// The headers in `includes`, folders of `project`, as a tree.
export async function headersOf(project, includes) {
  let tree = {};
  for (const folder of includes) {
    for (const name of await readdir(join(project, folder))) {
      if (/\.h$/.test(name)) {
        tree = withFile(tree, `${folder}/${name}`, await readFile(join(project, folder, name)));
      }
    }
  }
  return tree;
}

async function main(args) {
  const { values, positionals: sources } = parseArgs({
    args,
    allowPositionals: true,
    options: {
      project: { type: "string" },
      output: { type: "string" },
      include: { type: "string", multiple: true, default: [] },
      flag: { type: "string", multiple: true, default: [] },
    },
  });
  const { project, output } = values;
  const build = { includes: values.include, flags: values.flag };
  let tree = await headersOf(project, build.includes);
  for (const source of sources) {
    tree = withFile(tree, source, await readFile(join(project, source)));
  }
  // A source the library no longer has leaves no object behind.
  await rm(output, { recursive: true, force: true });
  await mkdir(output, { recursive: true });
  for (const source of sources) {
    const { object, said } = await compile(tree, source, build);
    process.stderr.write(said);
    await writeFile(join(output, `${basename(source, ".cpp")}.o`), object);
  }
  await writeFile(join(output, "build.json"), `${JSON.stringify(build, null, 2)}\n`);
}

if (process.argv[1] === fileURLToPath(import.meta.url)) {
  await main(process.argv.slice(2));
}
