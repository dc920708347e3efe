// The transcript rows as a person types them, and the screen they must
// leave. The rows are those the native tests read, in
// programs/<name>/transcripts/: <Row>.input holds the bytes typed and
// <Row>.dialogue the whole expected dialogue, with "\f" for a clear; the
// page's reader of them (tools/rows.js) reads them here too.
import assert from "node:assert/strict";
import { join, resolve } from "node:path";
import { readRowFiles } from "../tools/rows.js";

// The programs' folders, set by the CMake test registration (web/test/);
// the default fits a run from web/.
const PROGRAMS = resolve(process.env.ENEMY_PROGRAMS_FOLDER ?? "../programs");

/* eslint-disable no-control-regex -- control characters are what is looked for */

// What no keyboard types into a terminal in cooked mode, and why.
const UNTYPABLE = [
  [/\r/, "a carriage return inside a line (Enter sends a line end)"],
  [/\t/, "a tab (the terminal shows it as the cells up to the next tab stop)"],
  [/[\0-\x08\v-\x1f\x7f]/, "a control character (only a line end is typed as text)"],
];
const LONGEST_TYPED_INPUT = 4096;

// Why the input of a row cannot be typed, or null when it can.
export function untypable(bytes) {
  if (bytes.length > LONGEST_TYPED_INPUT) {
    return "a reply of megabytes";
  }
  let text;
  try {
    text = new TextDecoder("utf-8", { fatal: true }).decode(bytes);
  } catch {
    return "bytes that are not UTF-8 text";
  }
  return UNTYPABLE.find(([pattern]) => pattern.test(text))?.[1] ?? null;
}

// The folder of `program`'s rows.
export const rowsFolder = (program) => join(PROGRAMS, program, "transcripts");

// The rows of `program`, as the page reads them (tools/rows.js): { name,
// input (bytes), dialogue (text), note }.
export async function readRows(program) {
  const rows = await readRowFiles(rowsFolder(program));
  return rows.map((row) => ({ ...row, input: Buffer.from(row.input, "base64") }));
}

// The row of `rows` that shows the most and can be typed.
export function longestTypableRow(rows) {
  return rows
    .filter((row) => untypable(row.input) === null)
    .reduce((most, row) => (row.dialogue.length > most.dialogue.length ? row : most));
}

// The input as typed: its whole lines, and the text after the last line end
// (which Ctrl-D sends).
export function typedLines(input) {
  const lines = new TextDecoder().decode(input).split("\n");
  return { lines: lines.slice(0, -1), rest: lines.at(-1) };
}

// The text a screen shows of `text`: what follows its last clear, by line.
export function shown(text) {
  return text.slice(text.lastIndexOf("\f") + 1).split("\n");
}

// Whether `screen`'s lines are `expected`'s: each trimmed on the right but
// the last, the cursor's row, which is taken as it is.
export function sameLines(expected, screen) {
  return (
    expected.length === screen.length &&
    expected.every((line, index) =>
      index === expected.length - 1
        ? line === screen[index]
        : line.trimEnd() === screen[index].trimEnd(),
    )
  );
}

// Where the piece of `dialogue` from `start` ends that, written after
// `before` (the text on the screen since its last clear), leaves `screen`.
// The screen's line count and its last line fix where such a piece ends:
// first for a piece without a clear, then for one whose last clear is each
// of the coming ones in turn. Returns -1 when there is none.
export function pieceEnd(dialogue, start, before, screen) {
  const lastLine = screen.at(-1);
  const endAfter = (from, newlines, lastLineSoFar) => {
    let at = from;
    for (let count = 0; count < newlines; count++) {
      at = dialogue.indexOf("\n", at);
      if (at < 0) {
        return -1;
      }
      at += 1;
    }
    const rest = lastLine.length - (newlines === 0 ? lastLineSoFar.length : 0);
    return rest >= 0 && at + rest <= dialogue.length ? at + rest : -1;
  };
  const fits = (end, from, text) =>
    end >= 0 &&
    !dialogue.slice(from, end).includes("\f") &&
    sameLines(shown(text + dialogue.slice(from, end)), screen);

  const beforeLines = shown(before);
  const end = endAfter(start, screen.length - beforeLines.length, beforeLines.at(-1));
  if (screen.length >= beforeLines.length && fits(end, start, before)) {
    return end;
  }
  for (
    let clear = dialogue.indexOf("\f", start);
    clear >= 0;
    clear = dialogue.indexOf("\f", clear + 1)
  ) {
    const cleared = endAfter(clear + 1, screen.length - 1, "");
    if (fits(cleared, clear + 1, "")) {
      return cleared;
    }
  }
  return -1;
}

// Follows the dialogue on the screen: `model` is the text shown since the
// last clear, `used` how much of the expected dialogue is on screen.
export function follower(dialogue) {
  let model = "";
  let used = 0;
  return {
    // The screen at a wait must be what was shown plus the dialogue's next piece.
    check(screen, when) {
      const end = pieceEnd(dialogue, used, model, screen.lines);
      assert.ok(
        end >= 0,
        `${when}, the screen is not the dialogue so far:\n${screen.lines.join("\n")}\n` +
          `--- expected next, after what was shown:\n${dialogue.slice(used, used + 600)}`,
      );
      model = shown(model + dialogue.slice(used, end)).join("\n");
      used = end;
    },
    echo(text) {
      model += text;
    },
    // At the end the whole rest of the dialogue must be on the screen.
    checkEnd(screen) {
      assert.ok(
        sameLines(shown(model + dialogue.slice(used)), screen.lines),
        `at the end the screen is not the whole dialogue:\n${screen.lines.join("\n")}\n` +
          `--- expected, after what was shown:\n${dialogue.slice(used)}`,
      );
    },
  };
}
