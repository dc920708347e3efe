// The page's modules that need no browser: how keys are read, which lines
// of a program's source are new, which language the page
// speaks, how wide the terminal is and what the screen readers' log shows.
import assert from "node:assert/strict";
import { test } from "node:test";
import { pastedKeys, typedKeys } from "../src/terminal/line_discipline.js";
import { addedLines, changesOf } from "../src/source/source_view.js";
import { dialoguePieces, fitTerminal } from "../src/terminal/terminal_view.js";
import { chooseLanguage, say } from "../src/page/words.js";

test("typed keys: commands and text, no escape sequences", () => {
  for (const [data, keys] of [
    ["12 a\r", "12 a\r"],
    ["\x7f\x08\x04", "\x7f\x7f\x04"],
    ["\n", "\r"],
    ["\t敵", "\t敵"],
    ["\x1b[A\x1b[1;5C\x1bOP\x1bx1", "1"], // arrows, F1, Alt-x
    ["\x00\x07\x0b\x1b", ""],
  ]) {
    assert.equal(typedKeys(data), keys, JSON.stringify(data));
  }
});

test("pasted keys: every line end is Enter, no other control is a command", () => {
  for (const [text, keys] of [
    ["1\r\n2\n3\r4", "1\r2\r3\r4"],
    ["\n\n", "\r\r"],
    ["a\tb", "a\tb"],
    ["\x04\x03\x7f\x1b[A\x85x", "[Ax"],
  ]) {
    assert.equal(pastedKeys(text), keys, JSON.stringify(text));
  }
});

test("the language is the reader's choice, else the browser's first spoken, else English", () => {
  for (const [stored, preferred, chosen] of [
    [null, ["ja-JP", "en-US"], "ja"],
    [null, ["fr-FR", "EN-gb", "ja"], "en"],
    [null, ["de", "ja"], "ja"],
    [null, ["fr"], "en"],
    [null, [], "en"],
    ["ja", ["en-US"], "ja"],
    ["en", ["ja"], "en"],
    ["xx", ["ja"], "ja"],
  ]) {
    assert.equal(chooseLanguage(stored, preferred), chosen, `${stored} ${preferred}`);
  }
});

test("the terminal takes the columns that fit, 40 to 80, at 14 px down to 12 px", () => {
  // A cell is 7 px wide at 14 px: the Noto Sans Mono CJK's half width.
  for (const [width, size] of [
    [560, { fontSize: 14, cols: 80 }],
    [1000, { fontSize: 14, cols: 80 }],
    [352, { fontSize: 14, cols: 50 }], // a 390 px phone
    [282, { fontSize: 14, cols: 40 }], // a 320 px phone
    [279, { fontSize: 13, cols: 40 }],
    [240, { fontSize: 12, cols: 40 }],
    [200, { fontSize: 12, cols: 40 }], // and the terminal's box scrolls
  ]) {
    assert.deepEqual(fitTerminal(width, 7), size, `${width} px`);
  }
});

test("the screen readers' log: the text, its clears, no escape sequences", () => {
  for (const [written, pieces] of [
    ["体力 > ", ["体力 > "]],
    ["\x1bc\x1b[?2004h", [null]],
    ["a\n\x1b[H\x1b[2J\x1b[3Jb > ", ["a\n", null, null, "b > "]],
    ["\x1b[?25l\x1b[31mred\x1b[0m\r\n\x07", ["red\n"]],
    ["\x1b]0;title\x07x\ty", ["x\ty"]],
  ]) {
    assert.deepEqual(dialoguePieces(written), pieces, JSON.stringify(written));
  }
});

test("added lines are those outside the longest common subsequence", () => {
  for (const [before, after, added] of [
    ["abc", "abc", []],
    ["abc", "axbyc", [1, 3]],
    ["", "ab", [0, 1]],
    ["abc", "", []],
    ["aab", "ab", []],
  ]) {
    assert.deepEqual([...addedLines([...before], [...after])], added, `${before} -> ${after}`);
  }
  // A line moved is one line added, whichever of the two places it takes.
  assert.equal(addedLines([..."abcd"], [..."acbd"]).size, 1);
});

test("added lines of a huge text come in a bounded time, exact for a small edit", () => {
  // As many lines as the lesson's largest file, a tenth of them blank.
  const original = Array.from({ length: 300 }, (_, index) => (index % 10 ? `line ${index}` : ""));
  const blank = ["line 1", ...Array(2_000_000).fill(""), "line 299"];
  const lines = Array.from({ length: 2_000_000 }, (_, index) => `line ${index}`);
  const inserted = lines.toSpliced(1_000_000, 0, "new");
  // The processor's time, which a machine busy with other work stretches
  // less than the clock's.
  const used = process.cpuUsage();
  const addedBlank = addedLines(original, blank);
  const addedInserted = addedLines(lines, inserted);
  const { user, system } = process.cpuUsage(used);
  assert.ok(user + system < 2e6, `${(user + system) / 1e6} s`);
  // Every blank line but the original's thirty, and not the lines the
  // original has too.
  assert.equal(addedBlank.size, 2_000_000 - 30);
  assert.ok(!addedBlank.has(0) && !addedBlank.has(blank.length - 1));
  assert.deepEqual([...addedInserted], [1_000_000]);
});

test("a file's marks: its added lines, or once that it is new as a whole", () => {
  const texts = new Map([
    ["programs/enemy_roster/main.cpp", "a\nb\nc\n"],
    ["shared/include/enemy.h", "x\n"],
    ["shared/include/console.h", "y\n"],
  ]);
  const previous = {
    name: "enemy_array",
    texts: new Map([
      ["programs/enemy_array/main.cpp", "a\nc\n"],
      ["shared/include/console.h", "y\n"],
    ]),
  };
  const main = { path: "programs/enemy_roster/main.cpp", before: "programs/enemy_array/main.cpp" };
  const header = { path: "shared/include/enemy.h", before: null };
  const console = { path: "shared/include/console.h", before: "shared/include/console.h" };
  const marks = (file, before) => {
    const { added, note } = changesOf(file, texts, before);
    return [[...added], note];
  };
  assert.deepEqual(marks(main, previous), [[1], say("addedLines", "enemy_array", 1)]);
  assert.deepEqual(marks(header, previous), [[], say("newFile", "enemy.h", "enemy_array")]);
  assert.deepEqual(marks(console, previous), [[], say("sameFile", "console.h", "enemy_array")]);
  assert.deepEqual(marks(main, null), [[], say("firstProgram")]);
});
