// Links that carry a learner's edits: what the page reads from one, what
// it refuses and why, and that it makes no link it would refuse. The
// links here are made with Node's own zlib, apart from the page's code.
import assert from "node:assert/strict";
import { test } from "node:test";
import { createInflateRaw, deflateRawSync } from "node:zlib";
import { EDIT_WORDS } from "../src/page/edit_words.js";
import {
  MOST_BYTES,
  MOST_FILE_BYTES,
  MalformedLink,
  TooLargeToShare,
  readShared,
  shareData,
} from "../src/edit/share.js";

const PATHS = ["main.cpp", "enemy.h", "a", "b", "c", "d", "e"];

// The data of a link that carries `value`: JSON, or bytes as they are.
const linkOf = (value) =>
  deflateRawSync(value instanceof Uint8Array ? value : JSON.stringify(value)).toString("base64url");

// Files ("a" to "e") whose JSON has exactly `bytes` bytes, none over a
// file's bound.
function filesOfJsonSize(bytes) {
  const files = { a: "", b: "", c: "", d: "", e: "" };
  let left = bytes - JSON.stringify(files).length;
  for (const path of Object.keys(files)) {
    files[path] = "x".repeat(Math.min(left, MOST_FILE_BYTES));
    left -= files[path].length;
  }
  assert.equal(JSON.stringify(files).length, bytes);
  return files;
}

// The reason readShared refuses `data` for, or "read" for what it reads.
async function outcome(data) {
  try {
    await readShared(data, PATHS);
    return "read";
  } catch (error) {
    assert.ok(error instanceof MalformedLink, error);
    for (const words of Object.values(EDIT_WORDS)) {
      assert.equal(typeof words[error.key], "string", error.key);
    }
    return error.reason;
  }
}

test("a link is read or refused with its reason", async () => {
  const good = linkOf({ "main.cpp": "int main() {}\n" });
  const onePastFile = "x".repeat(MOST_FILE_BYTES + 1);
  for (const [name, data, reason] of [
    ["edits of the program's files", good, "read"],
    ["no edits", linkOf({}), "read"],
    ["a character outside base64url", "ab+c", "base64"],
    ["a padding character", `${good}=`, "base64"],
    ["base64 cut one character past a byte", "a", "base64"],
    [
      "bytes that are not deflate",
      Buffer.from([0xff, 0xfe, 1, 2]).toString("base64url"),
      "compression",
    ],
    ["deflate cut short", good.slice(0, -4), "compression"],
    ["no data", "", "compression"],
    ["more data than a link within the bound can have", "A".repeat(1 << 20), "size"],
    ["not JSON", linkOf(Buffer.from("{")), "content"],
    ["bytes that are not UTF-8", linkOf(Buffer.from([0x7b, 0x22, 0xff, 0x22, 0x7d])), "content"],
    ["an array", linkOf(["main.cpp"]), "content"],
    ["null", linkOf(null), "content"],
    ["a number", linkOf(3), "content"],
    ["a string", linkOf("main.cpp"), "content"],
    ["a text that is a number", linkOf({ "main.cpp": 3 }), "content"],
    ["a text that is null", linkOf({ "main.cpp": null }), "content"],
    ["a path the program lacks", linkOf({ "main.cpp": "", "other.cpp": "" }), "path"],
    ["a path that names the prototype", linkOf(JSON.parse('{"__proto__": ""}')), "path"],
    ["a file at its bound", linkOf({ a: "x".repeat(MOST_FILE_BYTES) }), "read"],
    ["a file a byte past its bound", linkOf({ a: onePastFile }), "fileSize"],
    [
      "a file past its bound in UTF-8, not in characters",
      linkOf({ a: "敵".repeat(21846) }),
      "fileSize",
    ],
    ["all the files at the bound", linkOf(filesOfJsonSize(MOST_BYTES)), "read"],
    ["all the files a byte past the bound", linkOf(filesOfJsonSize(MOST_BYTES + 1)), "size"],
  ]) {
    assert.equal(await outcome(data), reason, name);
  }
});

// A stand-in for the browser's inflater that, as Chromium's does,
// inflates all of each chunk written to it at once, however little is
// read; `bytes` counts what it inflated once `settled` resolves.
class EagerInflater {
  bytes = 0;
  #zlib = createInflateRaw();

  constructor() {
    let readable;
    this.#zlib.on("data", (chunk) => {
      this.bytes += chunk.length;
      try {
        readable.enqueue(new Uint8Array(chunk));
      } catch {
        // cancelled: inflated all the same
      }
    });
    this.#zlib.on("error", (error) => readable.error(error));
    const zlib = this.#zlib;
    ({ readable: this.readable, writable: this.writable } = new TransformStream({
      start: (controller) => (readable = controller),
      transform: (chunk) => new Promise((resolve) => zlib.write(chunk, resolve)),
      flush: () => new Promise((resolve) => zlib.end(resolve)),
    }));
  }

  // Resolves once all that was written is inflated.
  settled() {
    return new Promise((resolve) => this.#zlib.flush(resolve));
  }
}

test("a link that inflates far past the bound is inflated no further than the bound", async () => {
  // Eight mebibytes of line ends in a JSON text, deflated to some 8 KB.
  const bomb = deflateRawSync(`{"main.cpp":"${"\\n".repeat(4 << 20)}"}`, { level: 9 });
  assert.ok(bomb.length < 16 * 1024, `${bomb.length} bytes`);
  const Real = globalThis.DecompressionStream;
  let inflater;
  globalThis.DecompressionStream = class {
    constructor() {
      inflater = new EagerInflater();
      return inflater;
    }
  };
  try {
    assert.equal(await outcome(bomb.toString("base64url")), "size");
  } finally {
    globalThis.DecompressionStream = Real;
  }
  await inflater.settled();
  assert.ok(inflater.bytes < 2 * MOST_BYTES, `${inflater.bytes} bytes inflated`);
});

test("the page's links read back as the edits they were made of, in Safari too", async () => {
  // Safari's streams cannot be iterated with for await.
  const iterate = Object.getOwnPropertyDescriptor(ReadableStream.prototype, Symbol.asyncIterator);
  delete ReadableStream.prototype[Symbol.asyncIterator];
  try {
    for (const edits of [
      {},
      { "main.cpp": "// 敵\nint main() {}\n", "enemy.h": '#pragma once\n"\\\t\r\n' },
      { a: "敵".repeat(21845) }, // just within a file's bound in UTF-8
      filesOfJsonSize(MOST_BYTES),
    ]) {
      const data = await shareData(edits);
      assert.match(data, /^[A-Za-z0-9_-]*$/);
      assert.deepEqual(await readShared(data, PATHS), edits);
    }
  } finally {
    Object.defineProperty(ReadableStream.prototype, Symbol.asyncIterator, iterate);
  }
});

test("the page makes no link that it would refuse, and says why", async () => {
  for (const [edits, key, path] of [
    [{ "main.cpp": "x", a: "x".repeat(MOST_FILE_BYTES + 1) }, "shareFileTooLarge", "a"],
    [{ a: "敵".repeat(21846) }, "shareFileTooLarge", "a"],
    [filesOfJsonSize(MOST_BYTES + 1), "shareTooLarge", null],
    [{ "main.cpp": "\n".repeat(2_000_000) }, "shareFileTooLarge", "main.cpp"],
  ]) {
    await assert.rejects(shareData(edits), (error) => {
      assert.ok(error instanceof TooLargeToShare);
      assert.equal(error.key, key);
      assert.equal(error.path, path);
      for (const words of Object.values(EDIT_WORDS)) {
        assert.equal(typeof words[error.key], "string", error.key);
      }
      return true;
    });
  }
});
