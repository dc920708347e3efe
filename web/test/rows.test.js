// The transcript rows in the page: the site's are the rows the tests read,
// from the same files, and a folder whose files do not make rows stops the
// build; and the check of a build against them (src/check/check.js), on fake
// programs: the whole dialogue and an exit status of 0 hold, a clear
// stands for "\f", and a program that never ends or writes without end is
// ended and fails.
import assert from "node:assert/strict";
import { mkdtemp, readFile, rm, writeFile } from "node:fs/promises";
import { tmpdir } from "node:os";
import { join } from "node:path";
import { mock, test } from "node:test";
import { checkRow, firstDifference, rowsAtOnce } from "../src/check/check.js";
import { readRowFiles } from "../tools/rows.js";
import { rowsFolder } from "./dialogue.js";
import { PROGRAMS, SITE } from "./page.js";

test("the site's rows of each program are the rows its tests read", async () => {
  for (const program of PROGRAMS) {
    const served = JSON.parse(await readFile(join(SITE, program.rows), "utf8"));
    assert.deepEqual(served, await readRowFiles(rowsFolder(program.name)), program.name);
  }
});

test("a row without its dialogue, or a file that is no row's, stops the build", async () => {
  const folder = await mkdtemp(join(tmpdir(), "enemy-rows-"));
  try {
    await writeFile(join(folder, "Row.input"), "1\n");
    await assert.rejects(readRowFiles(folder), /Row: a row needs its \.input and its \.dialogue/);
    await writeFile(join(folder, "Row.dialogue"), "> \n");
    await writeFile(join(folder, "Row.note"), "What it is about.\n");
    assert.deepEqual(await readRowFiles(folder), [
      { name: "Row", input: "MQo=", dialogue: "> \n", note: "What it is about." },
    ]);
    await writeFile(join(folder, "notes.txt"), "");
    await assert.rejects(readRowFiles(folder), /notes\.txt: a row's files are/);
  } finally {
    await rm(folder, { recursive: true });
  }
});

// Resolves once what the promises settled so far have to do is done.
const settled = () => new Promise((resolve) => setImmediate(resolve));

// A fake build: it reads its whole input, then writes `output` in pieces
// and ends as `end` gives it, or never ends. It keeps in `asked` whether
// each run's output was said to be a terminal.
const asked = [];
const fake = ({ output = [], end = { status: 0 }, endless = false }) => ({
  run({ write, read, terminal }) {
    asked.push(terminal);
    let stopped = false;
    const finished = (async () => {
      while ((await read(4)).length > 0) {
        // the whole input, four bytes at a time
      }
      for (const piece of output) {
        write(piece);
      }
      while (endless && !stopped) {
        write("again\n");
        await new Promise((resolve) => setTimeout(resolve));
      }
      return endless ? new Promise(() => {}) : end;
    })();
    return { end: finished, stop: () => (stopped = true) };
  },
});

test("a row holds with its whole dialogue and a status of 0, and no other way", async () => {
  const row = { input: new TextEncoder().encode("1\n2\n"), dialogue: "> \f> done\n" };
  const cases = [
    [{ output: ["> ", "\f", "> do", "ne\n"] }, true, { status: 0 }],
    [{ output: ["> ", "\f", "> done\n"], end: { status: 1 } }, false, { status: 1 }],
    [{ output: ["> ", "\f", "> "] }, false, { status: 0 }],
    // The bytes as written: a terminal's clear is not the page break of a pipe.
    [{ output: ["> \x1b[H\x1b[2J\x1b[3J> done\n"] }, false, { status: 0 }],
    [
      { output: ["> "], end: { trap: "unreachable", fn: "main" } },
      false,
      { trap: "unreachable", fn: "main" },
    ],
  ];
  for (const [program, holds, end] of cases) {
    const result = await checkRow(fake(program), row);
    assert.equal(result.holds, holds, JSON.stringify(program));
    assert.deepEqual(result.end, end);
  }
  assert.deepEqual(new Set(asked), new Set([false]), "a check's output is a pipe");
});

test("a build that never ends fails its row at its time limit, and one that writes without end", async () => {
  const row = { input: new Uint8Array(0), dialogue: "> \n" };
  // On a fake clock: the row runs until its time is up, and no longer.
  mock.timers.enable({ apis: ["setTimeout"] });
  try {
    let never = null;
    checkRow(fake({ output: ["> \n"], end: new Promise(() => {}) }), row, 200).then(
      (result) => (never = result),
    );
    await settled();
    mock.timers.tick(199);
    await settled();
    assert.equal(never, null, "ended before its time");
    mock.timers.tick(1);
    await settled();
    assert.deepEqual([never.end, never.holds, never.output], [{ timedOut: 200 }, false, "> \n"]);
  } finally {
    mock.timers.reset();
  }
  // Ended by what it wrote, long before its time.
  const endless = await checkRow(fake({ endless: true }), row, 60_000);
  assert.deepEqual([endless.end, endless.holds], [{ tooLong: true }, false]);
});

test("the first difference: the first character not the same, or where one ends", () => {
  const cases = [
    ["abc", "abc", 3],
    ["abc", "abd", 2],
    ["abc", "ab", 2],
    ["ab", "abc", 2],
    ["", "x", 0],
  ];
  for (const [expected, actual, at] of cases) {
    assert.equal(firstDifference(expected, actual), at, `${expected} / ${actual}`);
  }
});

test("a device with little memory runs fewer rows at once", () => {
  const cases = [
    [undefined, 4], // a browser that does not tell
    [8, 4],
    [4, 4],
    [2, 2],
    [1, 1],
    [0.5, 1],
    [0.25, 1],
  ];
  for (const [memory, rows] of cases) {
    assert.equal(rowsAtOnce(memory), rows, `${memory} GiB`);
  }
});
