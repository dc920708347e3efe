// The learner's build of a program, run as the page runs the shipped ones
// (src/run/program_runner.js): each run a fresh process, here a Worker of its
// own (src/run/wasi_worker.js), which the page can end at any moment.

import { siteFile } from "../page/site_files.js";

// The most memory a build may take: the compiler links each build with
// this limit (src/building/wasi_compiler.js).
export const MEMORY_LIMIT = 256 * 1024 * 1024;

// How close to its limit a program's memory is when a trap counts as
// running out of it.
const NEAR_LIMIT = MEMORY_LIMIT - 16 * 1024 * 1024;

// The program of `wasm`, the bytes of a build, as loadProgram gives the
// shipped ones: { run(io) }. With its view table (src/objects/view_table.js),
// or the promise of it, each read also gives the program's objects as it
// waits.
export async function wasiProgram(wasm, viewTable = null) {
  const module = await WebAssembly.compile(wasm);
  return { run: (io) => runBuild(module, io, wasm, viewTable) };
}

// The debug build of `program`, a shipped program (an entry of
// programs.js), as a run takes it (src/run/run.js): the same entry, its
// `load` giving the build with its view table, `builtLineTable` the
// promise of its line table, and `shipped` the entry itself. Its files are
// fetched when it first loads, or its line table is first asked for.
export function debugBuild(program) {
  const { wasm, viewTable, lineTable } = program.debugBuild;
  const json = (address) => siteFile(address).then((response) => response.json());
  let loading = null;
  let table = null;
  return {
    ...program,
    shipped: program,
    load() {
      loading ??= Promise.all([
        siteFile(wasm).then((response) => response.arrayBuffer()),
        json(viewTable),
      ]).then(([bytes, view]) => wasiProgram(new Uint8Array(bytes), view));
      loading.catch(() => (loading = null));
      return loading;
    },
    get builtLineTable() {
      table ??= json(lineTable);
      return table;
    },
  };
}

// A run's worker, started: { worker, failed }, the promise of the error
// it failed to start with, if it does.
function startWorker() {
  const worker = new Worker(new URL("./wasi_worker.js", import.meta.url), { type: "module" });
  const failed = new Promise((resolve) =>
    worker.addEventListener("error", (event) => resolve(new Error(event.message)), { once: true }),
  );
  return { worker, failed };
}

let ahead = null; // the next run's worker, where it was started ahead

// Starts the next run's worker now, as a build begins, so that the run of
// the build does not wait for its worker to load.
export function startRunAhead() {
  ahead ??= startWorker();
}

// The name of the function `index` of `wasm`, as the page shows it.
async function functionName(wasm, index) {
  const [{ readModule }, { displayName }] = await Promise.all([
    import("../source/wasm_module.js"),
    import("../source/line_table_build.js"),
  ]);
  const name = index === null ? undefined : readModule(wasm).names.get(index);
  return name === undefined ? "?" : displayName(name);
}

// Runs `module` (compiled from `wasm`) once: as runProgram does, its dialogue goes to
// `io.write` as text and each read is answered by `io.read(capacity,
// stack, objects)`, `objects` what src/objects/read_objects.js reads at the
// wait (or null); `io.drained()` resolves once what was written is on the screen,
// and `io.terminal` says whether the program writes to a terminal (the
// page's) or not (a check's pipe).
// Returns the promise of how it ends, { status } or { trap, fn } or
// { outOfMemory: true }, and `stop`, which ends the worker at once.
function runBuild(module, { write, read, drained, terminal = false }, wasm, viewTable) {
  const { worker, failed } = ahead ?? startWorker();
  ahead = null;
  const decoder = new TextDecoder();
  const end = new Promise((resolve, reject) => {
    failed.then(reject);
    worker.addEventListener("message", async ({ data }) => {
      if (data.write) {
        write(decoder.decode(data.write, { stream: true }));
        if (data.wait) {
          await drained();
          worker.postMessage({ drained: true });
        }
      } else if ("read" in data) {
        worker.postMessage({ input: await read(data.read, data.stack, data.objects ?? null) });
      } else if ("exit" in data) {
        resolve({ status: data.exit });
      } else if (data.memory >= NEAR_LIMIT) {
        resolve({ outOfMemory: true });
      } else {
        resolve({ trap: data.trap, fn: await functionName(wasm, data.fn) });
      }
    });
  });
  worker.postMessage({ module, terminal, objects: viewTable !== null });
  if (viewTable !== null) {
    Promise.resolve(viewTable).then((table) => worker.postMessage({ viewTable: table }));
  }
  end.finally(() => worker.terminate());
  return {
    end,
    stop: () => worker.terminate(),
  };
}
