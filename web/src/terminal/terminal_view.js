// The terminal on the page: xterm.js in its box, with as many columns as
// the box has room for (fitTerminal), taken again whenever the box
// changes, as when a phone turns; the Screen the programs write to through
// it; the input line of touch screens (wireLineInput), where the user
// types while the terminal only shows; and the Transcript, the dialogue as
// text for screen readers. Tab and Shift-Tab leave the terminal for the
// page's other controls: the programs never ask for a tab, and a pasted
// one still arrives. (One module, so that the first prompt asks the
// server for one file, not four.)
import { END_OF_INPUT, ENTER, INTERRUPT, pastedKeys } from "./line_discipline.js";

// Opens a Terminal (xterm.js's class) in `box`, named `label` for screen
// readers, with `lineInput`, the input line of touch screens, beside it.
// Returns { terminal, focus }, where focus() gives the focus to where the
// user types.
export function openTerminal(Terminal, { box, lineInput, label }) {
  const touch = matchMedia("(pointer: coarse)");
  const fontFamily = getComputedStyle(document.documentElement)
    .getPropertyValue("--code-font")
    .trim();
  const cellWidth = measureCell(fontFamily);
  const size = fitTerminal(roomForCells(box), cellWidth);
  Terminal.strings.promptLabel = label;
  const terminal = new Terminal({
    cols: size.cols,
    rows: ROWS,
    convertEol: true, // "\n" starts a new line, as a terminal's output processing does
    fontFamily,
    fontSize: size.fontSize,
    scrollback: 1000,
    disableStdin: touch.matches,
  });
  terminal.open(box);
  new ResizeObserver(() => {
    const { cols, fontSize } = fitTerminal(roomForCells(box), cellWidth);
    if (fontSize !== terminal.options.fontSize) {
      terminal.options.fontSize = fontSize;
    }
    if (cols !== terminal.cols) {
      terminal.resize(cols, ROWS);
    }
  }).observe(box);
  touch.addEventListener("change", () => (terminal.options.disableStdin = touch.matches));
  terminal.attachCustomKeyEventHandler((event) => event.key !== "Tab");
  box.addEventListener("click", () => {
    if (touch.matches) {
      lineInput.focus(); // a tap on the terminal opens the on-screen keyboard
    }
  });
  const focus = () => (touch.matches ? lineInput : terminal).focus();
  return { terminal, focus, touch };
}

// The terminal's size from the width it has: as many columns as fit, from
// the series' widest line (40 cells) to a classic terminal's 80, at 14 px;
// where even 40 columns do not fit at that size, 40 columns in a smaller
// font, down to 12 px, the least at which the dialogue's kanji stay
// readable. Below that the terminal scrolls sideways in its own box.

export const ROWS = 24;
const FONT_SIZE = 14;
const SMALLEST_FONT_SIZE = 12;
const FEWEST_COLUMNS = 40;
const MOST_COLUMNS = 80;

// The font size and columns for `width` CSS pixels, where a cell is
// `cellWidth` wide at FONT_SIZE (and proportionally so at other sizes).
export function fitTerminal(width, cellWidth) {
  const columns = Math.floor(width / cellWidth);
  if (columns >= FEWEST_COLUMNS) {
    return { fontSize: FONT_SIZE, cols: Math.min(columns, MOST_COLUMNS) };
  }
  const fitting = Math.floor((FONT_SIZE * width) / (FEWEST_COLUMNS * cellWidth));
  return { fontSize: Math.max(fitting, SMALLEST_FONT_SIZE), cols: FEWEST_COLUMNS };
}

// The width of a cell of `fontFamily` at FONT_SIZE, measured as xterm.js
// measures it, on a canvas: the width of a run of "W". A canvas measures
// without laying out the page.
export function measureCell(fontFamily) {
  const context = document.createElement("canvas").getContext("2d");
  context.font = `${FONT_SIZE}px ${fontFamily}`;
  const run = 32;
  return context.measureText("W".repeat(run)).width / run;
}

// The room for the cells in `box`, the terminal's element: its width inside
// its padding, less xterm.js's scroll bar, which stands at its right edge
// over whatever is there.
const SCROLLBAR_WIDTH = 14;

export function roomForCells(box) {
  const style = getComputedStyle(box);
  const inside = box.clientWidth - parseFloat(style.paddingLeft) - parseFloat(style.paddingRight);
  return inside - SCROLLBAR_WIDTH;
}

// The input line of touch screens: the platform's own text field under the
// terminal, where an on-screen keyboard, an input method and autocorrection
// edit the line as they do anywhere else. Enter or the button sends it to
// the terminal whole, as if typed there; with a hardware keyboard Ctrl-D
// and Ctrl-C work as in the terminal.

// Wires `form`, which holds the text field `input` and a submit button;
// `send` takes the keys as the terminal would report them.
export function wireLineInput(form, input, send) {
  const sendLine = (command) => {
    const keys = pastedKeys(input.value) + command;
    input.value = "";
    send(keys);
  };
  form.addEventListener("submit", (event) => {
    event.preventDefault();
    sendLine(ENTER);
    input.focus(); // after the button too: the keyboard stays open
  });
  input.addEventListener("keydown", (event) => {
    if (event.isComposing || !event.ctrlKey || event.altKey || event.metaKey) {
      return;
    }
    const key = event.key.toLowerCase();
    if (key === "d") {
      event.preventDefault();
      sendLine(END_OF_INPUT);
    } else if (key === "c" && input.selectionStart === input.selectionEnd) {
      event.preventDefault(); // with a selection, Ctrl-C copies it
      input.value = "";
      send(INTERRUPT);
    }
  });
}

// The page's terminal as the line discipline and the programs write to it:
// writes that keep pace with xterm.js, and the erasing of the character
// before the cursor, measured on the terminal's own cells.
// xterm.js parses what it is given a slice at a time. Past the high mark of
// characters not yet parsed, writers wait until it is back under the low one.
const HIGH_WATER = 100_000;
const LOW_WATER = 10_000;
const TAB_STOP = 8;

export class Screen {
  #terminal;
  #pending = 0;
  #waiters = [];

  constructor(terminal) {
    this.#terminal = terminal;
  }

  write(text) {
    if (text === "") {
      return;
    }
    this.#pending += text.length;
    this.#terminal.write(text, () => {
      this.#pending -= text.length;
      this.#waiters = this.#waiters.filter(({ limit, resolve }) => {
        if (this.#pending > limit) {
          return true;
        }
        resolve();
        return false;
      });
    });
  }

  // Resolves once the terminal has taken in everything written so far.
  drained() {
    return this.#below(0);
  }

  // Resolves at once, unless the terminal is far behind.
  room() {
    return this.#pending > HIGH_WATER ? this.#below(LOW_WATER) : Promise.resolve();
  }

  // Erases `character`, the last one echoed, which ends at the cursor: a
  // full-width character takes two cells, a tab the empty cells back to its
  // tab stop, and one that wrapped sits at the end of the row above.
  async erase(character) {
    await this.drained();
    const buffer = this.#terminal.buffer.active;
    let x = buffer.cursorX;
    let y = buffer.baseY + buffer.cursorY;
    let up = "";
    if (x === 0 && buffer.getLine(y)?.isWrapped) {
      x = this.#terminal.cols;
      y -= 1;
      up = "\x1b[A";
    }
    const row = buffer.getLine(y);
    const isEmpty = (column) => row.getCell(column)?.getChars() === "";
    let start;
    if (character === "\t") {
      start = x - 1;
      while (start > 0 && start % TAB_STOP !== 0 && isEmpty(start - 1)) {
        start -= 1;
      }
    } else {
      if (up !== "" && isEmpty(x - 1)) {
        x -= 1; // the cell left empty where a wide character did not fit
      }
      start = row.getCell(x - 1)?.getWidth() === 0 ? x - 2 : x - 1;
    }
    // Erasing with ECH, not EL: EL from the first column would take the
    // row's wrap away, and the next Backspace could not go up from it.
    start = Math.max(start, 0);
    this.write(`${up}\x1b[${start + 1}G\x1b[${this.#terminal.cols - start}X`);
  }

  #below(limit) {
    if (this.#pending <= limit) {
      return Promise.resolve();
    }
    return new Promise((resolve) => this.#waiters.push({ limit, resolve }));
  }
}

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
