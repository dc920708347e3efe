// The build of the learner's edits as the page shows it: #build-status
// tells its state in data-state, "loading" (the compiler, with
// #build-progress), "compiling", "failed", "built", "stopped", or
// "unavailable" where this page cannot build; data-stale="true" once the
// text has changed since the build that runs. While the compiler loads or
// compiles, the page's #stop ends the build (src/main.js).
import { say } from "../page/words.js";

// Whether this browser can run a build that waits for its input
// (src/run/wasi_program.js).
const canRunBuilds =
  typeof WebAssembly.Suspending === "function" && typeof WebAssembly.promising === "function";

export class BuildControl {
  #status;
  #progress;
  #onBuilding;
  #state = "idle";

  // `status` and `progress` are the elements that show the build;
  // `onBuilding(stop)` hears, as a build starts, the function that stops it,
  // and null once it has ended.
  constructor({ status, progress }, onBuilding = () => {}) {
    this.#status = status;
    this.#progress = progress;
    this.#onBuilding = onBuilding;
  }

  get busy() {
    return ["loading", "compiling"].includes(this.#state);
  }

  // Builds `program` (an entry of programs.js) with `edits` ({ path: text }),
  // saying `builtText` once it is built. `onSaid(said)`, given what the
  // compiler said, shows it before the state says how the build went, and
  // returns { errors, warnings }, how many of each it said. Returns the
  // build, { name, edits (as JSON), wasm, lineTable, viewTable }, or null where it
  // failed, was stopped, could not be made or another was under way, as
  // the status says.
  async build(program, edits, { builtText, onSaid }) {
    if (this.busy) {
      return null;
    }
    if (location.protocol === "file:") {
      this.#set("unavailable", say("buildNeedsSite"));
      return null;
    }
    if (!canRunBuilds) {
      this.#set("unavailable", say("buildUnsupported"));
      return null;
    }
    this.#set("loading", say("buildLoading"));
    import("../run/wasi_program.js").then((module) => module.startRunAhead());
    try {
      const { build, stopBuild, BuildFailed, BuildStopped } = await import("./builder.js");
      this.#onBuilding(stopBuild);
      try {
        const lesson = program.files.map((file) => file.path);
        const { wasm, lineTable, viewTable, said } = await build(
          { main: lesson[0], edits, lesson },
          {
            onProgress: ({ doneLength, totalLength }) => {
              this.#progress.hidden = false;
              this.#progress.max = totalLength;
              this.#progress.value = doneLength;
            },
            onCompiling: () => this.#set("compiling", say("buildCompiling")),
          },
        );
        await onSaid(said);
        this.#set("built", builtText);
        return { name: program.name, edits: JSON.stringify(edits), wasm, lineTable, viewTable };
      } catch (error) {
        if (error instanceof BuildStopped) {
          this.#set("stopped", say("buildStopped"));
        } else if (error instanceof BuildFailed) {
          const { errors, warnings } = await onSaid(error.said);
          this.#set("failed", say("buildFailed", errors, warnings));
        } else {
          throw error;
        }
      } finally {
        this.#onBuilding(null);
      }
    } catch (error) {
      console.error(error);
      this.#set("failed", say("buildCouldNotLoad", error.message));
    }
    return null;
  }

  // Says whether the text has changed since `built`, the build that runs:
  // `stale` true once it has.
  showStale(stale) {
    if (this.#state === "built") {
      this.#status.dataset.stale = String(stale);
      this.#status.textContent = say(stale ? "buildStale" : "buildBuilt");
    }
  }

  #set(state, text) {
    this.#state = state;
    this.#status.dataset.state = state;
    this.#status.dataset.stale = "false";
    this.#status.textContent = text;
    if (state !== "loading") {
      this.#progress.hidden = true;
    }
  }
}

// `built`, a build of `program` (as BuildControl.build gives it), as the
// page runs it (src/run/run.js).
export function runnable(program, built) {
  return {
    ...program,
    build: "edited",
    builtLineTable: built.lineTable,
    load: () =>
      import("../run/wasi_program.js").then((module) =>
        module.wasiProgram(built.wasm, built.viewTable),
      ),
  };
}
