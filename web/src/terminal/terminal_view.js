// The terminal on the page: xterm.js in its box, with as many columns as
// the box has room for (src/terminal/terminal_fit.js), taken again whenever
// the box changes, as when a phone turns. On a touch screen the user types
// into the input line under it, and the terminal only shows. Tab and
// Shift-Tab leave it for the page's other controls: the programs never ask
// for a tab, and a pasted one still arrives.
import { ROWS, fitTerminal, measureCell, roomForCells } from "./terminal_fit.js";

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
