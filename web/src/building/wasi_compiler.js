// The compiler a browser can run: clang and lld compiled to WebAssembly
// (@yowasp/clang), building WebAssembly for WASI. The page's build worker
// uses it on the learner's edits, and tools/wasi_build.js under Node.js on
// the library ahead of them, so both compile alike. It works on files in
// memory, a tree of { name: tree or bytes }, and so does every function
// here.
import { MEMORY_LIMIT } from "../run/wasi_program.js";

// What this compiler needs beside the build's own options: its C++ library
// has no exceptions; the debug information tells where a program waits,
// and with no inlining each function's calls keep its own name
// (src/source/line_table_build.js).
export const COMPILER_FLAGS = ["-fno-exceptions", "-g", "-fno-inline"];

// How a program is linked: its stack first in memory, so that a stack
// overflow traps rather than overwriting the program's data, its memory
// bounded, and its stack pointer exported, so that the page can find the
// frames of a program that waits (src/objects/read_objects.js).
const LINK_FLAGS = [
  "-Wl,--stack-first",
  `-Wl,--max-memory=${MEMORY_LIMIT}`,
  "-Wl,--export=__stack_pointer",
];

// A build that failed, with what the compiler said.
export class BuildFailed extends Error {
  constructor(command, said) {
    super(`${command} failed:\n${said}`);
    this.said = said;
  }
}

// The file at `path` ("a/b.cpp") in `tree`, or undefined.
export function fileAt(tree, path) {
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

// The compiler of `yowasp`, the @yowasp/clang module.
export class Compiler {
  #yowasp;
  #loading = null;
  #commands = new Map(); // the driver's commands, by the arguments they run

  constructor(yowasp) {
    this.#yowasp = yowasp;
  }

  // Loads the compiler, once; `progress` hears of its bytes as they come
  // ({ totalLength, doneLength }).
  load(progress = () => {}) {
    this.#loading ??= this.#yowasp.runLLVM(null, {}, { fetchProgress: progress });
    this.#loading.catch(() => (this.#loading = null));
    return this.#loading;
  }

  // Compiles `source`, a path in `tree`, as `build` ({ includes, flags })
  // says: { object, said }, the object's bytes and the compiler's warnings.
  async compile(tree, source, { includes, flags }) {
    const options = [...COMPILER_FLAGS, ...includes.map((folder) => `-I${folder}`), ...flags];
    const run = await this.#clang([...options, "-c", source, "-o", "out.o"], tree);
    return { object: fileAt(run.tree, "out.o"), said: run.said };
  }

  // Links `objects` ({ name: bytes }) into a WASI program: its bytes.
  async link(objects) {
    const names = Object.keys(objects).map((name) => `objects/${name}`);
    const run = await this.#clang([...LINK_FLAGS, "-o", "program.wasm", ...names], { objects });
    return fileAt(run.tree, "program.wasm");
  }

  // What the LLVM tool `tool` ("symbolizer", "dwarfdump", "c++filt")
  // writes on its standard output, run with `args` on `tree`.
  async tool(tool, args, tree) {
    await this.load();
    const decoder = new TextDecoder();
    let output = "";
    await this.#yowasp.runLLVM([tool, ...args], tree, {
      stdout: (bytes) => {
        output += bytes === null ? decoder.decode() : decoder.decode(bytes, { stream: true });
      },
      stderr: () => {},
    });
    return output;
  }

  // Runs clang++ with `args` on `tree`: { tree, said }, the files after the
  // run and what the compiler wrote. A failure throws BuildFailed. The
  // driver's commands for `args` (what `clang++ -###` prints) are asked
  // for once and kept, so that a build like an earlier one starts the
  // compiler only for its compile and its link.
  async #clang(args, tree) {
    const decoder = new TextDecoder();
    let said = "";
    const collect = (bytes) => {
      said += bytes === null ? decoder.decode() : decoder.decode(bytes, { stream: true });
    };
    await this.load();
    const key = JSON.stringify(args);
    try {
      if (!this.#commands.has(key)) {
        await this.#yowasp.runLLVM(["clang++", "-###", ...args], tree, {
          stdout: collect,
          stderr: collect,
        });
        this.#commands.set(key, driverCommands(said));
        said = "";
      }
      let files = tree;
      for (const command of this.#commands.get(key)) {
        files = await this.#yowasp.runLLVM(command, files, { stdout: collect, stderr: collect });
      }
      delete files.tmp;
      return { tree: files, said };
    } catch (error) {
      if (error instanceof this.#yowasp.Exit) {
        throw new BuildFailed(`clang++ ${args.join(" ")}`, said);
      }
      throw error;
    }
  }
}

// The commands the driver runs, from what `clang++ -###` printed: a line
// each, every word quoted ("clang" "-cc1" ...) but for a bare one, a
// quote, a dollar or a backslash within a word escaped, and an empty word
// first where the driver would run the command in its own process.
export function driverCommands(printed) {
  return printed
    .split("\n")
    .filter((line) => line.startsWith(' "'))
    .map((line) =>
      [...line.matchAll(/ (?:([^ "]+)|"((?:[^"\\$]|\\["\\$])*)")/g)].map(
        ([, bare, quoted]) => bare ?? quoted.replaceAll(/\\(["\\$])/g, "$1"),
      ),
    )
    .map((words) => (words[0] === "" ? words.slice(1) : words));
}
