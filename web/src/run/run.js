// One run of a program on the page's terminal, from loading to its end: the
// program, its line discipline, how many times it waited for a line, and
// its state. The page shows the state; nothing reads it back from the page.
import { BRACKETED_PASTE_ON, LineDiscipline } from "../terminal/line_discipline.js";
import { loadProgram } from "./program_runner.js";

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
  #screen;
  #onChange;
  #onDialogue;
  #discipline;
  #stopProgram = () => {};

  // A run of `program` (an entry of programs.js, or the learner's build of
  // one: the entry with `build` "edited" and `load`, which gives what
  // loadProgram does) on `screen`
  // (src/terminal/screen.js); `onChange` is told of each change of its state, and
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
      const execution = program.run({
        terminal: true,
        write: (text) => this.#write(text),
        drained: () => this.#screen.drained(),
        read: async (capacity, stack, objects = null) => {
          this.stack = stack;
          this.objects = objects;
          const bytes = await this.#discipline.read(capacity);
          this.#set("running");
          return bytes;
        },
      });
      this.#stopProgram = execution.stop;
      await this.#finish(await execution.end);
    } catch (error) {
      console.error(error);
      await this.#finish({ error });
    }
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

  #halt() {
    this.#discipline.close();
    this.#stopProgram();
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
