// The page's modules that need no browser: how keys are read, how a program
// is described, and which lines of its source are new.
import assert from "node:assert/strict";
import { test } from "node:test";
import { addedLines } from "../src/line_diff.js";
import { pastedKeys, typedKeys } from "../src/line_discipline.js";
import { changesOf, ideaOf } from "../src/source_view.js";
import { say } from "../src/words.js";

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

test("the idea is the header comment after the program's name", () => {
  const source = "// enemy_two: the user enters\n// two enemies.\n#include <x>\n// not this\n";
  assert.equal(ideaOf("enemy_two", source), "the user enters two enemies.");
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

test("a file's marks: its added lines, or once that it is new as a whole", () => {
  const files = new Map([
    ["main.cpp", "a\nb\nc\n"],
    ["enemy.h", "x\n"],
    ["console.h", "y\n"],
  ]);
  const previous = {
    name: "enemy_array",
    files: new Map([
      ["main.cpp", "a\nc\n"],
      ["console.h", "y\n"],
    ]),
  };
  const marks = (name, before) => {
    const { added, note } = changesOf(name, files, before);
    return [[...added], note];
  };
  assert.deepEqual(marks("main.cpp", previous), [[1], say("addedLines", "enemy_array", 1)]);
  assert.deepEqual(marks("enemy.h", previous), [[], say("newFile", "enemy.h", "enemy_array")]);
  assert.deepEqual(marks("console.h", previous), [[], say("sameFile", "console.h", "enemy_array")]);
  assert.deepEqual(marks("main.cpp", undefined), [[], say("firstProgram")]);
});
