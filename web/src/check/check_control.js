// Checking the learner's build against a program's transcript rows
// (src/check/check.js), in the table #check-results
// (src/check/check_view.js), its summary said once by #check-summary. In
// an exercise whose rows all hold, #next-step links to the next one.
import { programAddress } from "../page/series.js";
import { programAfter } from "../page/series.js";
import { say } from "../page/words.js";

export class CheckControl {
  #elements; // { checkSummary, checkResults, nextStep }
  #onReplay;
  #view = null; // the CheckView, once a check began
  #checked = null; // the build the table shows the rows of
  #checks = 0; // how many checks began, so that one outdone shows nothing

  // `elements` are the table, its summary and the link to the next step;
  // `onReplay(built, row)` runs `built` with `row`'s input typed.
  constructor(elements, onReplay) {
    this.#elements = elements;
    this.#onReplay = onReplay;
  }

  // Takes the last check's table away: the rows are another program's,
  // or the build another's. Returns the number of the check to come, which
  // another program or the exercise shown makes out of date.
  clear() {
    const { checkSummary, checkResults, nextStep } = this.#elements;
    checkResults.hidden = true;
    delete checkResults.dataset.state;
    checkSummary.textContent = "";
    nextStep.hidden = true;
    this.#checks += 1;
    return this.#checks;
  }

  // Says that the check `check` could not run: `error`.
  fail(check, error) {
    console.error(error);
    if (check === this.#checks) {
      this.#elements.checkSummary.textContent = say("rowError", error.message);
    }
  }

  // Checks `built` against the rows of `target` (an entry of programs.js),
  // and says how many hold; where `target` is what an exercise makes of
  // the program built and its rows all hold, that the exercise is done.
  // `check` is the check's number, from clear().
  async check(check, built, target, exercise) {
    const { checkSummary, checkResults, nextStep } = this.#elements;
    const [{ checkRows, rowsOf }, { CheckView }, { wasiProgram }] = await Promise.all([
      import("./check.js"),
      import("./check_view.js"),
      import("../run/wasi_program.js"),
    ]);
    const [rows, program] = await Promise.all([rowsOf(target), wasiProgram(built.wasm)]);
    const current = () => check === this.#checks;
    if (!current()) {
      return;
    }
    this.#view ??= new CheckView(checkResults, checkSummary, (row) =>
      this.#onReplay(this.#checked, row),
    );
    this.#checked = built;
    this.#view.start(target.name, rows);
    let held = 0;
    await checkRows(program, rows, (row, result) => {
      held += result.holds ? 1 : 0;
      if (current()) {
        this.#view.show(row, result);
      }
    });
    if (!current()) {
      return;
    }
    const done = exercise && held === rows.length;
    this.#view.finish(held, rows.length, done ? say("exerciseDone", target.name) : null);
    if (done) {
      const last = programAfter(target.name) === null;
      nextStep.hidden = false;
      nextStep.href = programAddress(target.name);
      nextStep.textContent = say(last ? "lastStep" : "nextStep", target.name);
    }
  }
}
