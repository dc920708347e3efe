// The line discipline without a browser: keys in, and out the bytes each
// read returns, what the screen is asked to echo and erase, and when the
// input ends. The screen is a fake that records; how many cells an erase
// takes is the real screen's to say (screen.test.js).
import assert from "node:assert/strict";
import { test } from "node:test";
import { LineDiscipline } from "../src/terminal/line_discipline.js";

const PASTE = (text) => `\x1b[200~${text}\x1b[201~`;

// A screen that takes everything at once and writes down what it is asked:
// text as it is, an erase as [-character]. A read asks it to be drained
// once it has typed every key there is, before it waits for more:
// nextDrain() resolves then.
class FakeScreen {
  shown = "";
  #drain = null;
  write(text) {
    this.shown += text;
  }
  room() {
    return Promise.resolve();
  }
  drained() {
    this.#drain?.();
    return Promise.resolve();
  }
  nextDrain() {
    return new Promise((resolve) => (this.#drain = resolve));
  }
  erase(character) {
    this.shown += `[-${character}]`;
    return Promise.resolve();
  }
}

// Plays `steps` on a fresh discipline: a string is data from the terminal,
// a number a read of that many bytes. A read that finds nothing to return
// waits (noted as "wait") while the steps after it go on, until keys answer
// it. Returns what the reads returned, in order: the text of their bytes,
// or "END" for none; "wait" where a read waited; "^C" where Ctrl-C ended
// the run; and what the screen was asked to show.
async function play(steps) {
  const screen = new FakeScreen();
  const events = [];
  let waiting = null;
  const discipline = new LineDiscipline(screen, {
    onWait: () => {
      events.push("wait");
      waiting?.();
    },
    onInterrupt: () => events.push("^C"),
  });
  let pending = null;
  let typedAfterRead = false;
  for (const step of steps) {
    if (typeof step === "string") {
      discipline.receive(step);
      typedAfterRead = true;
      continue;
    }
    await pending;
    const waited = new Promise((resolve) => (waiting = resolve));
    pending = discipline.read(step).then((bytes) => {
      events.push(bytes.length === 0 ? "END" : new TextDecoder().decode(bytes));
    });
    typedAfterRead = false;
    await Promise.race([pending, waited]);
  }
  // Whatever the last read still has to return, once it has the keys typed
  // after it: it returns, or it has typed them all and waits again, or
  // Ctrl-C ended the run and it never returns.
  if (typedAfterRead && !discipline.closed) {
    await Promise.race([pending, screen.nextDrain()]);
  }
  return { events, shown: screen.shown };
}

for (const [name, steps, events, shown] of [
  ["Enter sends the line with its line end", ["12 3\r", 64], ["12 3\n"], "12 3\r\n"],
  ["a read waits for Enter", [64, "7", "\r"], ["wait", "7\n"], "7\r\n"],
  ["Backspace over ASCII", ["12\x7f3\r", 64], ["13\n"], "12[-2]3\r\n"],
  ["Backspace as Ctrl-H", ["12\b3\r", 64], ["13\n"], "12[-2]3\r\n"],
  ["Backspace over a wide character", ["5敵\x7f\r", 64], ["5\n"], "5敵[-敵]\r\n"],
  ["Backspace over a surrogate pair", ["𠮷\x7f1\r", 64], ["1\n"], "𠮷[-𠮷]1\r\n"],
  ["Backspace over a tab", ["\t\x7f1\r", 64], ["1\n"], "\t[-\t]1\r\n"],
  ["Backspace on an empty line erases nothing", ["\x7f\x7f1\r", 64], ["1\n"], "1\r\n"],
  ["Backspace stops at the line sent", ["1\r\x7f2\r", 64, 64], ["1\n", "2\n"], "1\r\n2\r\n"],
  ["Ctrl-D on an empty line ends the input", ["\x04", 64, 64], ["END", "END"], ""],
  ["Ctrl-D after text sends it without a line end", ["12\x04", 64], ["12"], "12"],
  ["Ctrl-D after text, then on the empty line", ["12\x04\x04", 64, 64], ["12", "END"], "12"],
  ["keys after the end of the input are not read", ["\x04", 64, "1\r", 64], ["END", "END"], ""],
  ["a read takes at most its capacity", ["12345\r", 2, 2, 2], ["12", "34", "5\n"], "12345\r\n"],
  [
    "each line waits for its read: keys typed ahead stay on the screen",
    ["1\r2\r", 64, 64],
    ["1\n", "2\n"],
    "1\r\n2\r\n",
  ],
  ["Ctrl-C ends the run, and reads never return", ["1", 64, "\x03", "2\r"], ["wait", "^C"], "1^C"],
  [
    "a paste of several lines, a line per read",
    [PASTE("1 2\n3\r\n\n4"), 64, 64, 64, 64],
    ["1 2\n", "3\n", "\n", "wait"],
    "1 2\r\n3\r\n\r\n4",
  ],
  [
    "a pasted line cut by the reads' capacity",
    [PASTE("12345\n6\n"), 3, 3, 3],
    ["123", "45\n", "6\n"],
    "12345\r\n6\r\n",
  ],
  [
    "a paste's control characters are not commands",
    [PASTE("1\x04\x03\x7f2\n"), 64],
    ["12\n"],
    "12\r\n",
  ],
  ["a paste's tab arrives", [PASTE("1\t2\n"), 64], ["1\t2\n"], "1\t2\r\n"],
  ["arrows and function keys do nothing", ["\x1b[A1\x1bOP\r", 64], ["1\n"], "1\r\n"],
]) {
  test(name, async () => {
    assert.deepEqual(await play(steps), { events, shown });
  });
}

test("a long line is echoed in runs, and sent whole", async () => {
  const line = "7".repeat(100_000);
  const { events, shown } = await play([`${line}\r`, 1 << 20]);
  assert.deepEqual(events, [`${line}\n`]);
  assert.equal(shown, `${line}\r\n`);
});

test("each line sent is told as the user finished it, without the keys that edited it", async () => {
  const sent = [];
  const discipline = new LineDiscipline(new FakeScreen(), { onSend: (line) => sent.push(line) });
  discipline.receive("12\x7f3\r45\x04\x04");
  const reads = [];
  for (let count = 0; count < 3; count++) {
    reads.push(new TextDecoder().decode(await discipline.read(64)));
  }
  assert.deepEqual(reads, ["13\n", "45", ""]);
  assert.deepEqual(sent, ["13\n", "45"]);
});
