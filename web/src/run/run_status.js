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

// The first prompt on screen: the frame that first shows a program waiting
// for input is marked "enemy-first-prompt" for the page's benchmarks, and
// what the page loads after the program waits for it.
export class FirstPrompt {
  shown; // resolves once the first prompt is on screen, or a run ended without one
  #resolve;
  #noted = false;

  constructor() {
    this.shown = new Promise((resolve) => (this.#resolve = resolve));
  }

  // Notes a change of `run`'s state (src/run/run.js).
  note(run) {
    if (!this.#noted && run.state === "waiting") {
      this.#noted = true;
      requestAnimationFrame(() => {
        performance.mark("enemy-first-prompt");
        setTimeout(this.#resolve); // what waits for it, in a task of its own
      });
    } else if (run.ended) {
      this.#resolve(); // a program that never asked for input
    }
  }
}
