// The screen's erase on a real terminal buffer (xterm.js without its
// display): how many cells the character before the cursor takes, and
// where it stands when the line wrapped before it.
import assert from "node:assert/strict";
import { test } from "node:test";
import xterm from "@xterm/headless";
import { Screen } from "../src/terminal/terminal_view.js";

const COLUMNS = 20;

// Echoes `typed` after `prompt` on a fresh terminal, erases the characters
// `erased` from its end, last first, and returns the row the cursor is on,
// up to the cursor, with the cursor's cell position.
async function erase(prompt, typed, erased) {
  const terminal = new xterm.Terminal({ cols: COLUMNS, rows: 5, allowProposedApi: true });
  const screen = new Screen(terminal);
  screen.write(prompt + typed);
  for (const character of erased) {
    await screen.erase(character);
  }
  await screen.drained();
  const buffer = terminal.buffer.active;
  const row = buffer.getLine(buffer.cursorY).translateToString(false, 0, buffer.cursorX);
  terminal.dispose();
  return { row, x: buffer.cursorX, y: buffer.cursorY };
}

for (const [name, prompt, typed, erased, after] of [
  ["an ASCII character takes one cell", "> ", "12", "2", { row: "> 1", x: 3, y: 0 }],
  ["a full-width character takes two", "> ", "1敵", "敵", { row: "> 1", x: 3, y: 0 }],
  ["a tab gives back the cells to its stop", "> ", "1\t", "\t", { row: "> 1", x: 3, y: 0 }],
  ["a tab from a stop gives back eight", "> 1234", "5\t", "\t", { row: "> 12345", x: 7, y: 0 }],
  [
    "a character that wrapped is erased on the row above",
    "> ",
    "1".repeat(COLUMNS - 2),
    "1",
    { row: `> ${"1".repeat(COLUMNS - 3)}`, x: COLUMNS - 1, y: 0 },
  ],
  [
    "Backspace goes on up the rows a line wrapped over",
    "> ",
    `${"1".repeat(COLUMNS - 2)}23`,
    "321",
    { row: `> ${"1".repeat(COLUMNS - 3)}`, x: COLUMNS - 1, y: 0 },
  ],
  [
    "a wide character that did not fit is erased from the row it went to",
    "> ",
    `${"1".repeat(COLUMNS - 3)}敵`,
    "敵",
    { row: "", x: 0, y: 1 },
  ],
  [
    "the character before it is erased across the empty cell it left",
    "> ",
    `${"1".repeat(COLUMNS - 4)}2敵`,
    "敵2",
    { row: `> ${"1".repeat(COLUMNS - 4)}`, x: COLUMNS - 2, y: 0 },
  ],
]) {
  test(name, async () => {
    assert.deepEqual(await erase(prompt, typed, [...erased]), after);
  });
}
