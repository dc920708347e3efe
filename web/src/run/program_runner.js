// Loading and running a program of the series. Each program is an Emscripten
// module (an ES module whose default export makes an instance) beside its
// WebAssembly, which is compiled once and instantiated afresh for every run,
// so that each run starts from zero, as a new process does.

import { siteFile, siteModule } from "../page/site_files.js";

const loaded = new Map();

// The build's names of the dialogue's encodings, as TextDecoder knows them.
const DECODER_LABELS = { CP932: "shift_jis" };

// `program` (an entry of programs.js), once its module and WebAssembly are
// loaded from their addresses: { run(io) }, which runs it once
// (runProgram).
export function loadProgram({ name, module, wasm }) {
  if (!loaded.has(name)) {
    const program = Promise.all([
      siteModule(module),
      WebAssembly.compileStreaming(siteFile(wasm)),
    ]).then(([loadedModule, compiled]) => {
      const shipped = { create: loadedModule.default, wasm: compiled };
      return { run: (io) => runProgram(shipped, io) };
    });
    program.catch(() => loaded.delete(name));
    loaded.set(name, program);
  }
  return loaded.get(name);
}

// The stack trace where the program reads, with every frame: the read is
// called during the program's own execution (through Asyncify here, and
// JavaScript Promise Integration in src/run/wasi_worker.js), so its
// WebAssembly frames are the program's calls down to the read.
export function readersStack() {
  const limit = Error.stackTraceLimit;
  Error.stackTraceLimit = 100;
  const { stack } = new Error();
  Error.stackTraceLimit = limit;
  return stack;
}

// Runs `program` once. Its dialogue goes to `write` as text; each read of
// its standard input is answered by `read(capacity, stack)` with at most
// `capacity` bytes, none at the end of the input; `stack` is the stack
// trace of the read. Returns `end`, the promise of how it ends ({ status },
// its exit status), and `stop`, which ends the run at once: the instance
// is dropped where it waits, as a process is killed.
function runProgram({ create, wasm }, { write, read }) {
  let stopped = false;
  let decoder = new TextDecoder();
  let failed;
  const failure = new Promise((resolve, reject) => (failed = reject));
  const started = create({
    // Called by the program's platform part (shared/src/platform_web.cpp).
    enemyOpenOutput(charset) {
      decoder = new TextDecoder(DECODER_LABELS[charset] ?? charset);
    },
    enemyWrite(bytes) {
      if (!stopped) {
        write(decoder.decode(bytes, { stream: true }));
      }
    },
    enemyRead(capacity) {
      return stopped ? new Promise(() => {}) : read(capacity, readersStack());
    },
    instantiateWasm(imports, receive) {
      WebAssembly.instantiate(wasm, imports).then((instance) => receive(instance, wasm), failed);
      return {};
    },
  });
  const status = Promise.race([started, failure]).then(async (instance) => {
    try {
      const result = await instance.ccall("main", "number", [], [], { async: true });
      // exit() runs the static destructors, so the console writes out what
      // it still holds, as at the end of a process; then it throws.
      instance._exit(result);
      return result;
    } catch (error) {
      if (error?.name === "ExitStatus") {
        return error.status; // exit(), from here or from the program
      }
      throw error;
    }
  });
  return {
    end: status.then((code) => ({ status: code })),
    stop() {
      stopped = true;
    },
  };
}
