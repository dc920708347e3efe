// The terminal's size from the width it has: as many columns as fit, from
// the series' widest line (40 cells) to a classic terminal's 80, at 14 px;
// where even 40 columns do not fit at that size, 40 columns in a smaller
// font, down to 12 px, the least at which the dialogue's kanji stay
// readable. Below that the terminal scrolls sideways in its own box.

export const ROWS = 24;
export const FONT_SIZE = 14;
const SMALLEST_FONT_SIZE = 12;
export const FEWEST_COLUMNS = 40;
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

// The width of a cell of `fontFamily` at FONT_SIZE, measured in `container`
// as xterm.js measures it: the width of a run of "W".
export function measureCell(container, fontFamily) {
  const probe = document.createElement("span");
  const run = 32;
  probe.style.cssText = `position: absolute; visibility: hidden; white-space: pre;
    font-family: ${fontFamily}; font-size: ${FONT_SIZE}px; line-height: normal`;
  probe.textContent = "W".repeat(run);
  container.append(probe);
  const width = probe.getBoundingClientRect().width / run;
  probe.remove();
  return width;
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
