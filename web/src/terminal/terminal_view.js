// The terminal on the page: xterm.js in its box, with as many columns as
// the box has room for (fitTerminal, below), taken again whenever the box
// changes, as when a phone turns. On a touch screen the user types into
// the input line under it (wireLineInput, below), and the terminal only
// shows. Tab and
// Shift-Tab leave it for the page's other controls: the programs never ask
// for a tab, and a pasted one still arrives.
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
