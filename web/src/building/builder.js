// Builds the learner's edits in a Web Worker of its own
// (src/building/build_worker.js), kept from one build to the next so that the
// compiler loads once. A build can be stopped: its worker ends, and the
// next build starts a new one.
import { BuildFailed } from "./wasi_compiler.js";

export { BuildFailed };

// A build that was stopped before it ended.
export class BuildStopped extends Error {
  constructor() {
    super("the build was stopped");
  }
}

let worker = null;
let queue = Promise.resolve();
let stopCurrent = null; // ends the build under way, if there is one

// Builds the program whose main.cpp is `main` with `edits` ({ path: text }),
// for a page that shows the files `lesson`: the promise of { wasm, said,
// viewTable, lineTable }, the program's bytes and the compiler's warnings
// as soon as it is linked, and the promises of its view table (or null)
// and of its line table (encoded), which come after. `onProgress`
// hears { doneLength, totalLength } while the compiler loads, and
// `onCompiling` once it compiles. A build waits for the one
// before it, line table and all. One that fails throws BuildFailed; one
// stopped, BuildStopped.
export function build(
  { main, edits, lesson },
  { onProgress = () => {}, onCompiling = () => {} } = {},
) {
  let tableDone;
  let viewDone;
  const lineTable = new Promise((resolve, reject) => (tableDone = { resolve, reject }));
  const viewTable = new Promise((resolve) => (viewDone = resolve));
  lineTable.catch(() => {}); // a build that never ran has no table to miss
  const run = () =>
    new Promise((resolve, reject) => {
      worker ??= new Worker(new URL("./build_worker.js", import.meta.url), { type: "module" });
      const own = worker;
      const finish = () => {
        own.removeEventListener("message", listen);
        own.removeEventListener("error", fail);
        stopCurrent = null;
      };
      // A worker that failed or was stopped is ended, and made again next time.
      const end = (error) => {
        finish();
        own.terminate();
        worker = null;
        reject(error);
        viewDone(null);
        tableDone.reject(error);
      };
      const listen = ({ data }) => {
        if (data.progress) {
          onProgress(data.progress);
        } else if (data.compiling) {
          onCompiling();
        } else if (data.built) {
          resolve({ wasm: data.built, said: data.said, viewTable, lineTable });
        } else if ("viewTable" in data) {
          viewDone(data.viewTable);
        } else if (data.lineTable) {
          finish();
          tableDone.resolve(data.lineTable);
        } else if ("failed" in data) {
          finish();
          reject(new BuildFailed("clang++", data.failed));
          tableDone.reject(new BuildFailed("clang++", data.failed));
        } else {
          end(new Error(data.error));
        }
      };
      const fail = (event) => end(new Error(event.message || "the compiler could not start"));
      stopCurrent = () => end(new BuildStopped());
      own.addEventListener("message", listen);
      own.addEventListener("error", fail);
      own.postMessage({ build: { main, edits, lesson } });
    });
  const result = queue.then(run, run);
  queue = result.then(() => lineTable).catch(() => {});
  return result;
}

// Stops the build under way, if there is one.
export function stopBuild() {
  stopCurrent?.();
}
