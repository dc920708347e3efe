// The state of the run on the terminal as the page shows it: #status, to
// people in its text and to tests in data-state, data-reads, data-program
// and data-build (src/main.js lists them), and the button that runs the
// program again once it has ended.
import { onLanguageChange, say, sayEnd } from "../page/words.js";

export class RunStatus {
  #status;
  #runAgain;
  #run = null;

  // `status` is the element that tells the state, `runAgain` the button.
  constructor({ status, runAgain }) {
    this.#status = status;
    this.#runAgain = runAgain;
    onLanguageChange(() => this.#run && this.show(this.#run));
  }

  // Shows the state of `run` (src/run/run.js).
  show(run) {
    this.#run = run;
    const { dataset } = this.#status;
    dataset.program = run.name;
    dataset.build = run.program.build ?? "original";
    dataset.state = run.state;
    dataset.reads = String(run.reads);
    this.#status.textContent = run.ended ? sayEnd(run.end, run.name) : say(run.state);
    this.#runAgain.hidden = !run.ended;
  }
}
