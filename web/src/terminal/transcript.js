// The dialogue as text for assistive technology: a live log beside the
// terminal (whose own rows a screen reader cannot read), holding every line
// shown since the last clear, each new piece announced as it is added.
// It follows what the program writes and the lines the user sends, not the
// keys as they are typed, so a reply is read out once, as it was sent.

/* eslint-disable no-control-regex -- escape sequences are what is looked for */

// What clears a terminal: a reset (ESC c) or erasing the whole display.
const CLEAR = /^\x1b(c|\[[23]J)$/;
// Escape sequences, and the control characters a log does not show.
const CONTROLS = /\x1b(\[[0-?]*[ -/]*[@-~]|\][^\x07\x1b]*(\x07|\x1b\\)|.)?|[\0-\x08\v-\x1f\x7f]/gs;
// The most lines kept (as many as the terminal's scrollback), and the most
// characters of one line (a pasted megabyte is not read out).
const MOST_LINES = 1000;
const LONGEST_LINE = 1000;

// The text of `written` as the log shows it: a list of pieces, each either
// text (with "\n" line ends) or null for a clear.
export function dialoguePieces(written) {
  const pieces = [];
  let text = "";
  let at = 0;
  for (const match of written.matchAll(CONTROLS)) {
    text += written.slice(at, match.index);
    at = match.index + match[0].length;
    if (CLEAR.test(match[0])) {
      pieces.push(text, null);
      text = "";
    }
  }
  pieces.push(text + written.slice(at));
  return pieces.filter((piece) => piece !== "");
}

export class Transcript {
  #log;
  #line = null; // the line still being written, or null after a line end
  #length = 0; // its length

  // Keeps the dialogue in `log`, an element with role="log".
  constructor(log) {
    this.#log = log;
  }

  // Adds what was written to the terminal.
  write(written) {
    for (const piece of dialoguePieces(written)) {
      if (piece === null) {
        this.#log.replaceChildren();
        this.#endLine();
      } else {
        piece.split("\n").forEach((text, index) => {
          if (index !== 0) {
            this.#endLine();
          }
          this.#add(text);
        });
      }
    }
  }

  #add(text) {
    if (text === "" || this.#length >= LONGEST_LINE) {
      return;
    }
    if (this.#line === null) {
      this.#line = document.createElement("div");
      this.#log.append(this.#line);
      if (this.#log.childElementCount > MOST_LINES) {
        this.#log.firstElementChild.remove();
      }
    }
    const room = LONGEST_LINE - this.#length;
    const added = text.length > room ? `${text.slice(0, room)}…` : text;
    this.#line.append(added);
    this.#length += added.length;
  }

  #endLine() {
    this.#line = null;
    this.#length = 0;
  }
}
