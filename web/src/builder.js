// Builds the learner's edits in a Web Worker of its own
// (src/build_worker.js), kept from one build to the next so that the
// compiler loads once.

// A build that failed: what the compiler said.
export class BuildFailed extends Error {
  constructor(said) {
    super("the build failed");
    this.said = said;
  }
}

let worker = null;
let queue = Promise.resolve();

// Builds the program whose main.cpp is `main` with `edits` ({ path: text }),
// for a page that shows the files `lesson`: the promise of { wasm,
// lineTable, said }, the program's bytes, its line table (encoded) and the
// compiler's warnings. `onProgress` hears { doneLength, totalLength } while the
// compiler loads, and `onCompiling` once it compiles. A build waits for
// the one before it.
export function build(
  { main, edits, lesson },
  { onProgress = () => {}, onCompiling = () => {} } = {},
) {
  const run = () =>
    new Promise((resolve, reject) => {
      worker ??= new Worker(new URL("./build_worker.js", import.meta.url), { type: "module" });
      const listen = ({ data }) => {
        if (data.progress) {
          onProgress(data.progress);
          return;
        }
        if (data.compiling) {
          onCompiling();
          return;
        }
        worker.removeEventListener("message", listen);
        worker.removeEventListener("error", fail);
        if (data.built) {
          resolve({ wasm: data.built, lineTable: data.lineTable, said: data.said });
        } else if ("failed" in data) {
          reject(new BuildFailed(data.failed));
        } else {
          reject(new Error(data.error));
        }
      };
      const fail = (event) => {
        worker.removeEventListener("message", listen);
        worker = null; // a worker that failed to start is made again next time
        reject(new Error(event.message || "the compiler could not start"));
      };
      worker.addEventListener("message", listen);
      worker.addEventListener("error", fail);
      worker.postMessage({ build: { main, edits, lesson } });
    });
  const result = queue.then(run, run);
  queue = result.catch(() => {});
  return result;
}
