// The line discipline of a terminal in cooked mode, between the keys the
// user types and the program reading its standard input: keys are echoed,
// Backspace erases a character, Enter sends the line, Ctrl-D on an empty
// line ends the input for good (every later read finds its end, as from a
// pipe), Ctrl-D after some text sends it without a line end, and Ctrl-C
// ends the program at once.
//
// A paste is typed: its lines are echoed and sent one at a time as the
// program asks for input, so that a pasted dialogue looks like a typed one.
// Its control characters are not commands: line ends stay line ends, a tab
// stays a tab, and the rest is dropped.

/* eslint-disable no-control-regex -- a terminal's keys are control characters */

export const ENTER = "\r";
const ERASE = "\x7f";
export const END_OF_INPUT = "\x04";
export const INTERRUPT = "\x03";

// Bracketed paste: the terminal wraps what is pasted in these, once the
// program on it (here, the page) has asked for it with BRACKETED_PASTE_ON.
export const BRACKETED_PASTE_ON = "\x1b[?2004h";
const PASTE_START = "\x1b[200~";
const PASTE_END = "\x1b[201~";

// `text` as the terminal reports it pasted.
export const asPasted = (text) => `${PASTE_START}${text}${PASTE_END}`;

// The keys that are commands; everything else is text.
const COMMANDS = /[\r\x7f\x04]/g;
// The most text echoed in one write, so that a long line keeps pace with
// the terminal.
const LONGEST_RUN = 16 * 1024;
// How long the typing of queued keys may hold the page before the browser
// gets its turn.
const TIME_SLICE_MS = 8;

// Pasted text as keys: its line ends as Enter, its tabs, and no other
// control character.
export function pastedKeys(text) {
  return text.replace(/\r\n?|\n/g, ENTER).replace(/[\0-\x08\n-\f\x0e-\x1f\x7f-\x9f]/g, "");
}

// Typed data as keys: the commands, text and tabs. Escape sequences (arrow
// and function keys, Alt with a key) and other control characters do
// nothing; Backspace may come as Ctrl-H and Enter as Ctrl-J.
export function typedKeys(data) {
  return data
    .replace(/\x1b(\[[0-?]*[ -/]*[@-~]|O.|[^[O])?/gs, "")
    .replace(/\x08/g, ERASE)
    .replace(/\n/g, ENTER)
    .replace(/[\0-\x03\x05-\x08\x0b-\x0c\x0e-\x1f\x80-\x9f]/g, "");
}

// The last character of `text`, a surrogate pair counted as one.
function lastCharacter(text) {
  const last = text.codePointAt(text.length - 1);
  const pair = text.length >= 2 && last >= 0xdc00 && last <= 0xdfff;
  return text.slice(pair ? -2 : -1);
}

let sliceStarted = performance.now();

// Lets the browser handle its events once the current time slice is over.
async function keepPageResponsive() {
  if (performance.now() - sliceStarted > TIME_SLICE_MS) {
    await new Promise((resolve) => {
      const channel = new MessageChannel();
      channel.port1.onmessage = () => {
        channel.port1.close();
        resolve();
      };
      channel.port2.postMessage(null);
    });
    sliceStarted = performance.now();
  }
}

const NOTHING = new Uint8Array(0);
const encoder = new TextEncoder();

// One run's line discipline. `screen` is where echoes go (src/terminal/terminal_view.js);
// `onWait` is told each time a read waits for the user, once everything
// written before it is on the screen; `onInterrupt` is told of Ctrl-C;
// `onSend` is told the text of each line sent, with its line end if any.
export class LineDiscipline {
  #screen;
  #onWait;
  #onInterrupt;
  #onSend;
  #keys = [];
  #keyOffset = 0;
  #line = "";
  #sent = NOTHING;
  #inputEnded = false;
  #closed = false;
  #wake = null;

  constructor(screen, { onWait = () => {}, onInterrupt = () => {}, onSend = () => {} } = {}) {
    this.#screen = screen;
    this.#onWait = onWait;
    this.#onInterrupt = onInterrupt;
    this.#onSend = onSend;
  }

  // Takes what the terminal reports: typed keys or a bracketed paste.
  receive(data) {
    if (this.#closed) {
      return;
    }
    if (data.startsWith(PASTE_START)) {
      const end = data.lastIndexOf(PASTE_END);
      this.#queue(pastedKeys(data.slice(PASTE_START.length, end < 0 ? undefined : end)));
    } else if (data.includes(INTERRUPT)) {
      this.#screen.write("^C");
      this.close();
      this.#onInterrupt();
      return;
    } else {
      this.#queue(typedKeys(data));
    }
    this.#wake?.();
  }

  // Answers a read of the program: at most `capacity` bytes of one line,
  // typed from the queued keys or waited for; none at the end of the input.
  async read(capacity) {
    let waited = false;
    for (;;) {
      await keepPageResponsive();
      if (this.#closed) {
        return new Promise(() => {}); // the program is gone; nobody waits
      }
      if (this.#sent.length !== 0) {
        const bytes = this.#sent.subarray(0, capacity);
        this.#sent = this.#sent.subarray(bytes.length);
        return bytes;
      }
      if (this.#inputEnded) {
        return NOTHING;
      }
      if (this.#hasKeys()) {
        await this.#screen.room();
        await this.#typeNextKeys();
        continue;
      }
      await this.#screen.drained();
      if (this.#hasKeys() || this.#closed) {
        continue;
      }
      if (!waited) {
        waited = true;
        this.#onWait();
      }
      await new Promise((resolve) => (this.#wake = resolve));
      this.#wake = null;
    }
  }

  get closed() {
    return this.#closed;
  }

  // Ends this discipline: queued keys are dropped and reads never return.
  close() {
    this.#closed = true;
    this.#keys = [];
    this.#wake?.();
  }

  #queue(keys) {
    if (keys !== "") {
      this.#keys.push(keys);
    }
  }

  #hasKeys() {
    return this.#keys.length !== 0;
  }

  // Types a command or a run of text from the queue.
  async #typeNextKeys() {
    const keys = this.#keys[0];
    COMMANDS.lastIndex = this.#keyOffset;
    const command = COMMANDS.exec(keys);
    const textEnd = Math.min(command ? command.index : keys.length, this.#keyOffset + LONGEST_RUN);
    let taken;
    if (textEnd > this.#keyOffset) {
      taken = keys.slice(this.#keyOffset, textEnd);
      this.#line += taken;
      this.#screen.write(taken);
    } else {
      taken = command[0];
      await this.#obey(taken);
    }
    this.#keyOffset += taken.length;
    if (this.#keyOffset === keys.length) {
      this.#keys.shift();
      this.#keyOffset = 0;
    }
  }

  async #obey(command) {
    if (command === ENTER) {
      this.#screen.write("\r\n");
      this.#send(`${this.#line}\n`);
    } else if (command === END_OF_INPUT) {
      if (this.#line === "") {
        this.#inputEnded = true;
      } else {
        this.#send(this.#line);
      }
    } else if (command === ERASE && this.#line !== "") {
      const character = lastCharacter(this.#line);
      this.#line = this.#line.slice(0, -character.length);
      await this.#screen.erase(character);
    }
  }

  #send(line) {
    this.#sent = encoder.encode(line);
    this.#line = "";
    this.#onSend(line);
  }
}
