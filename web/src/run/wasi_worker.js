// A Web Worker that runs one program built for WASI, as a process: the
// learner's build, off the page's thread, so that a program that loops or
// prints without end never stops the page answering, and the page can end
// it at once by ending the worker. The program waits for its input through
// JavaScript Promise Integration: a read suspends the program's stack
// until the page answers it, with no rewriting of the program.
//
// The page posts { module, terminal, objects } (a WebAssembly.Module,
// whether the program's standard input and output are a terminal, as on
// the page's terminal, or not, as in a check against the rows, and
// whether the program's objects are read) to start the run; with objects,
// { viewTable } next (src/objects/view_table.js, or null), which a read
// waits for; then { input } (bytes) to answer each read and
// { drained: true } once the output it was sent is on the screen. The
// worker posts { write } (bytes), with `wait` when it waits for
// { drained } before going on; { read: capacity, stack, objects } when the
// program reads, with the read's stack trace and the program's objects as
// it waits (null without a view table); and at the end { exit: status },
// or { trap: message, fn, memory } for a program that trapped, with the
// index of the function it trapped in (or null) and how many bytes of
// memory it had.

import { readersStack } from "./program_runner.js";
import { readObjects } from "../objects/read_objects.js";
import { wasmFrames } from "../source/call_path.js";

const ERRNO_SUCCESS = 0;
const ERRNO_BADF = 8;
const ERRNO_NOSYS = 52;
const FILETYPE_UNKNOWN = 0;
const FILETYPE_CHARACTER_DEVICE = 2;
const RIGHTS_FD_READ = 2n;
const RIGHTS_FD_WRITE = 64n;

// How much output may wait for the screen before the program waits too.
const OUTPUT_AHEAD = 64 * 1024;

// proc_exit, as an exception that unwinds the program.
class Exit {
  constructor(status) {
    this.status = status;
  }
}

let memory;
let stackPointer = null; // the program's exported stack pointer, a WebAssembly.Global
let viewTable = Promise.resolve(null); // the promise of the program's view table
let terminal = false; // whether descriptors 0, 1 and 2 are a terminal
const bytes = () => new Uint8Array(memory.buffer);
const view = () => new DataView(memory.buffer);

// The next message of each kind the page sends, as it comes.
const waiting = { input: null, drained: null, viewTable: null };
function next(kind) {
  return new Promise((resolve) => (waiting[kind] = resolve));
}
self.addEventListener("message", ({ data }) => {
  if (data.module) {
    terminal = Boolean(data.terminal);
    if (data.objects) {
      viewTable = next("viewTable");
    }
    run(data.module);
  }
  for (const kind of Object.keys(waiting)) {
    if (kind in data && waiting[kind]) {
      const resolve = waiting[kind];
      waiting[kind] = null;
      resolve(data[kind]);
    }
  }
});

// The buffers of the iovec array at `address`, `count` of them.
function* buffers(address, count) {
  for (let index = 0; index < count; index += 1) {
    const at = address + 8 * index;
    yield [view().getUint32(at, true), view().getUint32(at + 4, true)];
  }
}

let ahead = 0; // bytes written and not yet on the screen

async function fdWrite(fd, iovs, count, writtenAddress) {
  if (fd !== 1 && fd !== 2) {
    return ERRNO_BADF;
  }
  let written = 0;
  for (const [address, length] of buffers(iovs, count)) {
    if (fd === 1 && length > 0) {
      ahead += length;
      const wait = ahead >= OUTPUT_AHEAD;
      self.postMessage({ write: bytes().slice(address, address + length), wait });
      if (wait) {
        await next("drained");
        ahead = 0;
      }
    }
    written += length;
  }
  view().setUint32(writtenAddress, written, true);
  return ERRNO_SUCCESS;
}

async function fdRead(fd, iovs, count, readAddress) {
  if (fd !== 0) {
    return ERRNO_BADF;
  }
  // One read takes one answer, into the first buffer with room.
  const [address, length] = [...buffers(iovs, count)].find(([, size]) => size > 0) ?? [0, 0];
  const answer = next("input");
  const stack = readersStack();
  self.postMessage({ read: length, stack, objects: objectsAt(await viewTable, stack) });
  const input = await answer;
  bytes().set(input.subarray(0, length), address);
  view().setUint32(readAddress, Math.min(input.length, length), true);
  return ERRNO_SUCCESS;
}

// The program's objects as it waits with `stack`, by its view table
// `table`, or null: without a view table or a stack pointer to start
// from, or where its memory does not read as the table says, the read
// goes on without them.
function objectsAt(table, stack) {
  if (table === null || stackPointer === null) {
    return null;
  }
  try {
    return readObjects(table, {
      memory: bytes(),
      stackPointer: stackPointer.value,
      frames: wasmFrames(stack),
    });
  } catch {
    return null;
  }
}

// What descriptor `fd` is, into the fdstat at `address`: the standard
// ones a character device that cannot seek, which is a terminal, or else
// of no type a program can name, as a pipe is.
function fdFdstatGet(fd, address) {
  if (fd > 2) {
    return ERRNO_BADF;
  }
  const stat = view();
  stat.setUint8(address, terminal ? FILETYPE_CHARACTER_DEVICE : FILETYPE_UNKNOWN);
  stat.setUint16(address + 2, 0, true);
  stat.setBigUint64(address + 8, fd === 0 ? RIGHTS_FD_READ : RIGHTS_FD_WRITE, true);
  stat.setBigUint64(address + 16, 0n, true);
  return ERRNO_SUCCESS;
}

// The functions of WASI the series' programs call; any other answers that
// it is not there.
const SYSTEM = {
  fd_write: new WebAssembly.Suspending(fdWrite),
  fd_read: new WebAssembly.Suspending(fdRead),
  fd_close: () => ERRNO_SUCCESS,
  fd_seek: () => ERRNO_BADF,
  fd_fdstat_get: fdFdstatGet,
  proc_exit(status) {
    throw new Exit(status);
  },
};

// The index of the function a trap happened in, from its error's stack
// trace, or null: the innermost WebAssembly frame's.
function trapFunction(error) {
  const index = String(error.stack).match(/wasm-function\[(\d+)\]/)?.[1];
  return index === undefined ? null : Number(index);
}

async function run(module) {
  const imports = {};
  for (const { module: name, name: field, kind } of WebAssembly.Module.imports(module)) {
    if (name === "wasi_snapshot_preview1" && kind === "function") {
      imports[name] ??= {};
      imports[name][field] = SYSTEM[field] ?? (() => ERRNO_NOSYS);
    }
  }
  try {
    const instance = await WebAssembly.instantiate(module, imports);
    memory = instance.exports.memory;
    stackPointer = instance.exports.__stack_pointer ?? null;
    await WebAssembly.promising(instance.exports._start)();
    self.postMessage({ exit: 0 });
  } catch (error) {
    if (error instanceof Exit) {
      self.postMessage({ exit: error.status });
    } else {
      const size = memory?.buffer.byteLength ?? 0;
      self.postMessage({ trap: String(error.message), fn: trapFunction(error), memory: size });
    }
  }
}
