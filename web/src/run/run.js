// One run of a program on the page's terminal, from loading to its end: the
// program, its line discipline, how many times it waited for a line, and
// its state; and how the page shows it: the status, and the first prompt's
// mark. Nothing reads the state back from the page.
import { BRACKETED_PASTE_ON, LineDiscipline } from "../terminal/line_discipline.js";
import { loadProgram } from "./program_runner.js";
import { onLanguageChange, say, sayEnd } from "../page/words.js";

// A run's states, in the order they come:
//   "loading"  the program downloads and compiles;
//   "running"  it works;
//   "waiting"  it waits for a line, with everything written before the
//              read already on the screen; `stack` is the read's stack
//              trace;
//   "ended"    it has ended, and all its output is shown; `end` says how:
//              { status } for an exit, { interrupted: true } for Ctrl-C,
//              { stopped: true } for the page's Stop, { error } for a
//              program that could not run; a learner's build may also
//              end in { trap, fn }, a trap in the function `fn`, or
//              { outOfMemory: true }.
export class Run {
  program;
  name;
  state = "loading";
  reads = 0; // how many reads waited for the user
  stack = ""; // the stack trace of the latest read
  objects = null; // the program's objects at the latest read, where it reads them
  end = null;
  answers = []; // what each read of the program took, in order
  #screen;
  #onChange;
  #onDialogue;
  #discipline;
  #execution = null; // the program running, as its run() gives it
  #waiting = null; // while the program waits, the promise of its answer

  // A run of `program` (an entry of programs.js, or the learner's build of
  // one: the entry with `build` "edited" and `load`, which gives what
  // loadProgram does) on `screen`
  // (src/terminal/terminal_view.js); `onChange` is told of each change of its state, and
  // `onDialogue` of the dialogue as text: what the program writes and each
  // line sent to it as the user finished it, without the keys that edited
  // it.
  constructor(program, screen, onChange = () => {}, onDialogue = () => {}) {
    this.program = program;
    this.name = program.name;
    this.#screen = screen;
    this.#onChange = onChange;
    this.#onDialogue = onDialogue;
    this.#discipline = new LineDiscipline(screen, {
      onWait: () => {
        this.reads += 1;
        this.#set("waiting");
      },
      onInterrupt: () => {
        this.#onDialogue("^C");
        this.#finish({ interrupted: true });
      },
      onSend: (line) => this.#onDialogue(line),
    });
  }

  get ended() {
    return this.state === "ended";
  }

  // Loads the program and runs it to its end, on a freshly reset terminal.
  async start() {
    this.#write(`\x1bc${BRACKETED_PASTE_ON}`);
    this.#onChange(this);
    try {
      const program = await (this.program.load?.() ?? loadProgram(this.program));
      if (this.#discipline.closed) {
        return; // stopped, by another run or by Ctrl-C, while it loaded
      }
      this.#set("running");
      await this.#follow(program.run(this.#io()));
    } catch (error) {
      console.error(error);
      await this.#finish({ error });
    }
  }

  // Puts `execution` (what the run() of `program`, another build of the
  // same sources, gives) in place of the program running, at the read
  // that waits for the user (src/run/object_watch.js makes it get there):
  // the program running is ended where it waits, and the new one talks to
  // the run, that read first, through what this returns, as a program's
  // run() takes it.
  replace(program, execution) {
    this.#execution.stop();
    this.program = program;
    this.#follow(execution);
    return this.#io();
  }

  // What a program's run() takes to talk to this run.
  #io() {
    return {
      terminal: true,
      write: (text) => this.#write(text),
      drained: () => this.#screen.drained(),
      read: (capacity, stack, objects) => this.#read(capacity, stack, objects),
    };
  }

  // Takes what the terminal reports the user typed or pasted.
  receive(data) {
    this.#discipline.receive(data);
  }

  // Ends the run at once, as a process is killed; it reports nothing more.
  stop() {
    this.#onChange = () => {};
    this.#onDialogue = () => {};
    this.#halt();
  }

  // Ends the run at once, as Stop does, and says so.
  kill() {
    this.#finish({ stopped: true });
  }

  // Runs `execution` (what a program's run() gives) as the run's program
  // to its end, unless another takes its place.
  async #follow(execution) {
    this.#execution = execution;
    const end = await execution.end;
    if (this.#execution === execution) {
      await this.#finish(end);
    }
  }

  // Answers a read of the program that runs with the line the user
  // sends: the read that waits, where another build took its place in it
  // (replace).
  async #read(capacity, stack, objects = null) {
    const execution = this.#execution;
    this.stack = stack;
    this.objects = objects;
    if (this.#waiting === null) {
      this.#waiting = this.#discipline.read(capacity);
    } else {
      this.#set(this.state); // the same wait, read by another build
    }
    const bytes = await this.#waiting;
    if (execution !== this.#execution) {
      return new Promise(() => {}); // that program is gone
    }
    this.#waiting = null;
    this.answers.push(bytes);
    this.#set("running");
    return bytes;
  }

  #halt() {
    this.#discipline.close();
    this.#execution?.stop();
  }

  async #finish(end) {
    if (this.end !== null) {
      return;
    }
    this.end = end;
    this.#halt();
    this.#screen.write("\x1b[?25l"); // no cursor where nothing is read
    await this.#screen.drained();
    this.#set("ended");
  }

  #write(text) {
    this.#screen.write(text);
    this.#onDialogue(text);
  }

  #set(state) {
    if (this.state !== "ended") {
      this.state = state;
      this.#onChange(this);
    }
  }
}

// The state of the run on the terminal as the page shows it: #status, to
// people in its text and to tests in data-state, data-reads, data-program
// and data-build (src/main.js lists them), and the button that runs the
// program again once it has ended.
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
