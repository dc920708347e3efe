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
