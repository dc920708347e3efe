// The program's objects at each wait, as the view under #objects shows
// them (src/objects/objects_view.js), read from a build that can be
// inspected: a learner's build, or a shipped program's inspectable build
// (src/run/wasi_program.js), which takes the shipped program's place in
// its runs while the view is open. It loads when the view is first
// opened.
import { ObjectsView } from "../objects/objects_view.js";
import { inspectableBuild } from "./wasi_program.js";

export class Inspection {
  #view;
  #open = false;
  #run = null; // the run shown
  #builds = new Map(); // each shipped program's inspectable build, by name

  // The inspection of the view in `root`, once its style is in.
  static async create(root) {
    return new Inspection(await ObjectsView.create(root));
  }

  constructor(view) {
    this.#view = view;
  }

  // Opens the view on `run` (src/run/run.js), or closes it. Opened on a
  // shipped program's run, it switches the run to the program's
  // inspectable build where the run is, or says it cannot.
  async show(open, run) {
    this.#open = open;
    if (!open) {
      return;
    }
    this.showRun(run);
    const inspectable = this.asRun(run.program);
    if (inspectable !== run.program && !run.ended) {
      const switched = await run.switchTo(inspectable);
      if (!switched && this.#open && this.#run === run && !run.ended) {
        this.#view.unavailable();
      }
    }
  }

  // Shows each change of the state of `run`, while the view is open.
  showRun(run) {
    this.#run = run;
    if (this.#open) {
      this.#view.showRun(run);
    }
  }

  // `program` (an entry of programs.js, or a build of one) as a run takes
  // it now: a shipped program on its inspectable build while the view is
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
      this.#builds.set(shipped.name, inspectableBuild(shipped));
    }
    return this.#builds.get(shipped.name);
  }
}
