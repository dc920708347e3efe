// The program's objects at each wait, as the view under #objects shows
// them (src/objects/objects_view.js), read from a build that keeps its
// variables in memory: a learner's build, or a shipped program's debug build
// (src/run/wasi_program.js), which takes the shipped program's place in
// its runs while the view is open. It loads when the view is first
// opened.
import { ObjectsView } from "../objects/objects_view.js";
import { debugBuild } from "./wasi_program.js";

// How often a switch that has replayed every line looks again whether the
// run waits for the next, while the program it takes over works.
const RECHECK_MS = 10;

export class ObjectWatch {
  #view;
  #open = false;
  #run = null; // the run shown
  #builds = new Map(); // each shipped program's debug build, by name
  #switching = new Map(); // each run being switched -> the promise of its switch

  // The watch of the view in `root`, once its style is in.
  static async create(root) {
    return new ObjectWatch(await ObjectsView.create(root));
  }

  constructor(view) {
    this.#view = view;
  }

  // Opens the view on `run` (src/run/run.js), or closes it. Opened on a
  // shipped program's run, it switches the run to the program's
  // debug build where the run is, or says it cannot.
  async show(open, run) {
    this.#open = open;
    if (!open) {
      return;
    }
    this.showRun(run);
    const debug = this.asRun(run.program);
    if (debug !== run.program && !run.ended) {
      if (!this.#switching.has(run)) {
        const switching = this.#switch(run, debug);
        this.#switching.set(run, switching);
        switching.finally(() => this.#switching.delete(run));
      }
      const switched = await this.#switching.get(run);
      if (!switched && this.#open && this.#run === run && !run.ended) {
        this.#view.unavailable();
      }
    }
  }

  // Switches `run` to `program`, another build of the same sources, where
  // it is: that build starts afresh and is given what each of the run's
  // reads took so far, while what it writes is dropped, since the screen
  // shows it already; once it reads past them, at the read the run waits
  // in, it takes the run's place (Run.replace) and waits for the same line.
  // Resolves to whether it switched: not where the run ends or gives the
  // terminal to another first, nor where the build cannot load or ends
  // before it gets there.
  async #switch(run, program) {
    let loaded;
    try {
      loaded = await program.load();
    } catch (error) {
      console.error(error);
      return false;
    }
    const gone = () => run.ended || this.#run !== run;
    let replayed = 0; // the reads answered again
    let io = null; // the run's, once the build has its place
    let taken;
    const took = new Promise((resolve) => (taken = resolve));
    const execution = loaded.run({
      terminal: true,
      write: (text) => io?.write(text),
      drained: () => io?.drained(),
      read: async (capacity, stack, objects) => {
        while (io === null && replayed === run.answers.length && run.state !== "waiting") {
          if (gone()) {
            break;
          }
          await new Promise((resolve) => setTimeout(resolve, RECHECK_MS));
        }
        if (io === null && gone()) {
          taken(false);
          return new Promise(() => {});
        }
        if (io === null && replayed < run.answers.length) {
          replayed += 1;
          return run.answers[replayed - 1];
        }
        if (io === null) {
          io = run.replace(program, execution);
          taken(true);
        }
        return io.read(capacity, stack, objects);
      },
    });
    const lost = () => taken(false);
    execution.end.then(lost, lost);
    const switched = await took;
    if (!switched) {
      execution.stop();
    }
    return switched;
  }

  // Shows each change of the state of `run`, while the view is open.
  showRun(run) {
    this.#run = run;
    if (this.#open) {
      this.#view.showRun(run);
    }
  }

  // `program` (an entry of programs.js, or a build of one) as a run takes
  // it now: a shipped program on its debug build while the view is
  // open, and on its own while it is not.
  asRun(program) {
    if (program.build === "edited") {
      return program;
    }
    const shipped = program.shipped ?? program;
    if (!this.#open) {
      return shipped;
    }
    if (!this.#builds.has(shipped.name)) {
      this.#builds.set(shipped.name, debugBuild(shipped));
    }
    return this.#builds.get(shipped.name);
  }
}
