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
