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
