// Checks a learner's build against a program's transcript rows, the rows
// the project's own tests read (tools/rows.js ships them as data): each
// row's input on standard input, as from a pipe, and the whole dialogue it
// writes compared with the row's. Each row runs in a fresh process of its
// own (src/run/wasi_program.js), off the terminal, a few at a time; a row
// that runs past its time, or writes well past its dialogue, is ended and
// fails, so that an edit that loops never holds the check up.
import { siteFile } from "../page/site_files.js";
import { MEMORY_LIMIT } from "../run/wasi_program.js";

// How long a row may run: a row of the series ends in milliseconds.
export const ROW_TIME_LIMIT_MS = 3000;
// A row that writes well past its dialogue, eight times its length and a
// few pages more, is ended: it cannot hold.
const longestOutput = (dialogue) => 8 * dialogue.length + 4096;

const loaded = new Map(); // address -> the promise of its rows

// The transcript rows of `program` (an entry of programs.js), loaded once:
// each { name, input (bytes), dialogue, note }.
export function rowsOf(program) {
  if (!loaded.has(program.rows)) {
    const rows = siteFile(program.rows)
      .then((response) => response.json())
      .then((stored) =>
        stored.map((row) => ({
          ...row,
          input: Uint8Array.from(atob(row.input), (character) => character.charCodeAt(0)),
        })),
      );
    rows.catch(() => loaded.delete(program.rows));
    loaded.set(program.rows, rows);
  }
  return loaded.get(program.rows);
}

// Runs `row` once on `program` (a build, as wasiProgram gives it): the
// promise of { output, end, holds }: the dialogue it wrote; how it ended,
// { status }, { trap, fn }, { outOfMemory }, { error } for a run that
// could not start, or { timedOut } (the limit, in milliseconds) or
// { tooLong } when the check ended it; and whether it holds: the row's
// whole dialogue, and an exit status of 0.
export async function checkRow(program, row, timeLimit = ROW_TIME_LIMIT_MS) {
  let output = "";
  let offset = 0;
  let endByCheck;
  const endedByCheck = new Promise((resolve) => (endByCheck = resolve));
  const execution = program.run({
    terminal: false, // a pipe, where a clear is a form feed, as the rows have it
    write(text) {
      output += text;
      if (output.length > longestOutput(row.dialogue)) {
        endByCheck({ tooLong: true });
      }
    },
    async read(capacity) {
      const bytes = row.input.subarray(offset, offset + capacity);
      offset += bytes.length;
      return bytes; // none at the end of the input
    },
    drained: async () => {},
  });
  const timer = setTimeout(() => endByCheck({ timedOut: timeLimit }), timeLimit);
  const end = await Promise.race([execution.end, endedByCheck]).catch((error) => ({ error }));
  clearTimeout(timer);
  execution.stop();
  return { output, end, holds: end.status === 0 && output === row.dialogue };
}

// How many rows run at once: four, or on a device with little memory
// (navigator.deviceMemory, in GiB, where the browser tells it) as many as
// a quarter of it holds, each row's process allowed MEMORY_LIMIT; one at
// the least.
export function rowsAtOnce(deviceMemory = globalThis.navigator?.deviceMemory) {
  if (typeof deviceMemory !== "number" || !(deviceMemory > 0)) {
    return 4;
  }
  const quarter = (deviceMemory * 1024 * 1024 * 1024) / 4;
  return Math.max(1, Math.min(4, Math.floor(quarter / MEMORY_LIMIT)));
}

// Checks every one of `rows` on `program`, `parallel` at a time, telling
// `onResult(row, result)` of each as it ends. Resolves once all have.
export async function checkRows(program, rows, onResult, parallel = rowsAtOnce()) {
  const pending = [...rows];
  const worker = async () => {
    for (let row = pending.shift(); row; row = pending.shift()) {
      onResult(row, await checkRow(program, row));
    }
  };
  await Promise.all(Array.from({ length: Math.min(parallel, rows.length) }, worker));
}

// Where `actual` first differs from `expected`: the index of the first
// character that is not the same, or the length of the shorter.
export function firstDifference(expected, actual) {
  let index = 0;
  while (index < expected.length && index < actual.length && expected[index] === actual[index]) {
    index += 1;
  }
  return index;
}
