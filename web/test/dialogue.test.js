// The matcher that decides whether a browser transcript row passes, on
// screens written by hand: the screen at each wait must be the dialogue so
// far with the typed lines echoed, and the screen at the end its rest.
import assert from "node:assert/strict";
import { test } from "node:test";
import { follower, untypable } from "./dialogue.js";

// A dialogue with two reads, then a refusal that clears the screen before
// a third; the lines typed at the three waits are echoed by the terminal.
const DIALOGUE = "+--+\n|敵|\n+--+\n体力 > 攻撃 > \nだめ\n\f選んで > \n体力 : 1\n\n";
const TYPED = ["1", "9", "2"];
const RIGHT = {
  waits: [
    ["+--+", "|敵|", "+--+", "体力 > "],
    ["+--+", "|敵|", "+--+", "体力 > 1", "攻撃 > "],
    ["選んで > "],
  ],
  end: ["選んで > 2", "", "体力 : 1", "", ""],
};

// Plays the screens against DIALOGUE; returns where they first differ:
// "wait N" or "end", or null when every screen is right.
function firstDifference({ waits, end }) {
  const dialogue = follower(DIALOGUE);
  try {
    waits.forEach((lines, index) => {
      dialogue.check({ lines }, `wait ${index + 1}`);
      dialogue.echo(`${TYPED[index]}\n`);
    });
  } catch (error) {
    return error.message.split(",")[0];
  }
  try {
    dialogue.checkEnd({ lines: end });
  } catch {
    return "end";
  }
  return null;
}

const replaced = (screens, wait, line, text) => ({
  ...screens,
  waits: screens.waits.map((lines, index) =>
    index === wait ? lines.map((each, at) => (at === line ? text : each)) : lines,
  ),
});

for (const [name, screens, difference] of [
  ["a row whose every screen is right", RIGHT, null],
  ["trailing blanks on a finished line do not count", replaced(RIGHT, 1, 0, "+--+  "), null],
  ["a piece that differs in one character", replaced(RIGHT, 1, 4, "攻撃力 > "), "wait 2"],
  // A screen that stops inside a prompt is taken for the dialogue so far;
  // the echo after it then stands one cell early.
  ["a prompt without its closing space", replaced(RIGHT, 0, 3, "体力 >"), "wait 2"],
  ["the echo missing from the screen", replaced(RIGHT, 1, 3, "体力 > "), "wait 2"],
  ["text left on the screen after a clear", replaced(RIGHT, 2, 0, "だめ"), "wait 3"],
  [
    "a difference only after the last wait",
    { ...RIGHT, end: ["選んで > 2", "", "体力 : 2", "", ""] },
    "end",
  ],
  ["the end cut short", { ...RIGHT, end: ["選んで > 2", "", "体力 : 1"] }, "end"],
]) {
  test(name, () => {
    assert.equal(firstDifference(screens), difference);
  });
}

test("inputs no keyboard types are named", () => {
  for (const [text, why] of [
    ["1 2\n3\n", null],
    ["1\r\n", /carriage return/],
    ["1\t2\n", /tab/],
    ["\x01\n", /control character/],
    [new Uint8Array([0x82, 0xa0, 0x0a]), /not UTF-8/],
    ["1".repeat(5000), /megabytes/],
  ]) {
    const bytes = typeof text === "string" ? new TextEncoder().encode(text) : text;
    const result = untypable(bytes);
    if (why === null) {
      assert.equal(result, null);
    } else {
      assert.match(result, why);
    }
  }
});
