// What the line tables and the view of a program's objects need from a
// WebAssembly module: where its code section's contents start (the origin
// of DWARF's addresses), each function's body and call instructions with
// their byte offsets in the module (the offsets a browser's stack trace
// gives), the frame each function takes off the stack, the names of the
// name section, the custom sections (the DWARF), the data put in memory at
// the start and the functions of the table that indirect calls go through.

const MAGIC = 0x6d736100; // "\0asm"
const SECTION = { custom: 0, import: 2, element: 9, code: 10, data: 11 };
const IMPORT = { function: 0, table: 1, memory: 2, global: 3 };
const HAS_MAXIMUM = 1; // the flag of limits that hold a maximum

// Reads a module's bytes, or a section's, from `at` on: its bytes and its
// LEB128 numbers.
export class Reader {
  constructor(bytes, at = 0) {
    this.bytes = bytes;
    this.at = at;
  }

  byte() {
    if (this.at >= this.bytes.length) {
      throw new Error("the module ends in the middle of an item");
    }
    return this.bytes[this.at++];
  }

  unsigned() {
    let value = 0;
    for (let scale = 1; ; scale *= 128) {
      const byte = this.byte();
      value += (byte & 0x7f) * scale;
      if (byte < 0x80) {
        return value;
      }
    }
  }

  skipSigned() {
    while (this.byte() >= 0x80);
  }

  signed() {
    let value = 0;
    for (let scale = 1; ; scale *= 128) {
      const byte = this.byte();
      value += (byte & 0x7f) * scale;
      if (byte < 0x80) {
        return byte & 0x40 ? value - scale * 128 : value;
      }
    }
  }

  skip(count) {
    this.at += count;
  }

  text() {
    const length = this.unsigned();
    const text = new TextDecoder().decode(this.bytes.subarray(this.at, this.at + length));
    this.at += length;
    return text;
  }
}

// A block's type: none, one value type, or a type index (a signed LEB).
const EMPTY_BLOCK = 0x40;
const VALUE_TYPES = { first: 0x6f, last: 0x7f };

// How each kind of immediate is read past.
const IMMEDIATES = {
  index: (reader) => reader.unsigned(),
  signed: (reader) => reader.signed(),
  byte: (reader) => reader.skip(1),
  bytes4: (reader) => reader.skip(4),
  bytes8: (reader) => reader.skip(8),
  blockType(reader) {
    const first = reader.bytes[reader.at];
    if (first === EMPTY_BLOCK || (first >= VALUE_TYPES.first && first <= VALUE_TYPES.last)) {
      reader.skip(1);
    } else {
      reader.skipSigned();
    }
  },
  labels(reader) {
    for (let targets = reader.unsigned() + 1; targets > 0; targets--) {
      reader.unsigned(); // each label, then the default
    }
  },
  valueTypes: (reader) => reader.skip(reader.unsigned()),
  prefixed(reader) {
    const at = reader.at;
    const operation = reader.unsigned();
    const prefixed = PREFIXED[operation];
    if (prefixed === undefined) {
      throw new Error(`unknown instruction 0xfc ${operation} at 0x${at.toString(16)}`);
    }
    prefixed.immediates.forEach((immediate) => IMMEDIATES[immediate](reader));
  },
};

// The instructions this reader knows: the MVP's and those of the
// extensions Emscripten's output may use (sign extension, saturating
// truncation, bulk memory, reference types, tail calls), each run of
// opcodes that share their immediates under its names. An opcode outside
// them is an error rather than a guess, so a table is never built from a
// misread function.
const INSTRUCTIONS = [
  { opcodes: [0x00, 0x01], names: "unreachable nop", immediates: [] },
  { opcodes: [0x02, 0x04], names: "block loop if", immediates: ["blockType"] },
  { opcodes: [0x05, 0x05], names: "else", immediates: [] },
  { opcodes: [0x0b, 0x0b], names: "end", immediates: [] },
  { opcodes: [0x0c, 0x0d], names: "br br_if", immediates: ["index"] },
  { opcodes: [0x0e, 0x0e], names: "br_table", immediates: ["labels"] },
  { opcodes: [0x0f, 0x0f], names: "return", immediates: [] },
  { opcodes: [0x10, 0x10], names: "call", immediates: ["index"], calls: "direct" },
  {
    opcodes: [0x11, 0x11],
    names: "call_indirect",
    immediates: ["index", "index"],
    calls: "indirect",
  },
  { opcodes: [0x12, 0x12], names: "return_call", immediates: ["index"], calls: "direct" },
  {
    opcodes: [0x13, 0x13],
    names: "return_call_indirect",
    immediates: ["index", "index"],
    calls: "indirect",
  },
  { opcodes: [0x1a, 0x1b], names: "drop select", immediates: [] },
  { opcodes: [0x1c, 0x1c], names: "select(typed)", immediates: ["valueTypes"] },
  {
    opcodes: [0x20, 0x26],
    names: "local.get local.set local.tee global.get global.set table.get table.set",
    immediates: ["index"],
  },
  // The alignment and the offset of each.
  { opcodes: [0x28, 0x3e], names: "loads and stores", immediates: ["index", "index"] },
  { opcodes: [0x3f, 0x40], names: "memory.size memory.grow", immediates: ["index"] },
  { opcodes: [0x41, 0x42], names: "i32.const i64.const", immediates: ["signed"] },
  { opcodes: [0x43, 0x43], names: "f32.const", immediates: ["bytes4"] },
  { opcodes: [0x44, 0x44], names: "f64.const", immediates: ["bytes8"] },
  { opcodes: [0x45, 0xc4], names: "numeric and sign extension", immediates: [] },
  { opcodes: [0xd0, 0xd0], names: "ref.null", immediates: ["byte"] },
  { opcodes: [0xd1, 0xd1], names: "ref.is_null", immediates: [] },
  { opcodes: [0xd2, 0xd2], names: "ref.func", immediates: ["index"] },
  { opcodes: [0xfc, 0xfc], names: "(prefix 0xfc)", immediates: ["prefixed"] },
];

// The instructions after the prefix 0xfc, by their number.
const PREFIXED = [
  ...Array.from({ length: 8 }, () => ({ names: "the saturating truncations", immediates: [] })),
  { names: "memory.init", immediates: ["index", "index"] },
  { names: "data.drop", immediates: ["index"] },
  { names: "memory.copy", immediates: ["index", "index"] },
  { names: "memory.fill", immediates: ["index"] },
  { names: "table.init", immediates: ["index", "index"] },
  { names: "elem.drop", immediates: ["index"] },
  { names: "table.copy", immediates: ["index", "index"] },
  { names: "table.grow", immediates: ["index"] },
  { names: "table.size", immediates: ["index"] },
  { names: "table.fill", immediates: ["index"] },
];

// The instruction of each opcode.
const BY_OPCODE = new Map(
  INSTRUCTIONS.flatMap((instruction) => {
    const [first, last] = instruction.opcodes;
    return Array.from({ length: last - first + 1 }, (_, at) => [first + at, instruction]);
  }),
);

// The instructions that matter to a function's frame, by opcode.
const OPCODE = {
  localGet: 0x20,
  localSet: 0x21,
  localTee: 0x22,
  globalGet: 0x23,
  globalSet: 0x24,
  i32Const: 0x41,
  i32Sub: 0x6b,
};

// Follows the values of a function's first instructions, to find its frame:
// every function that keeps anything on the stack in memory starts by
// taking its frame's size off the stack pointer, a global ("global.get;
// i32.const N; i32.sub"), through locals or not, and then stores the result
// in the global if it calls others (a leaf only uses it). The first such
// subtraction is the frame: { global, size, sets }. An instruction this
// does not follow forgets the values on the stack, not the locals.
class FrameFinder {
  stack = [];
  locals = new Map();
  frame = null;

  step(opcode, [immediate]) {
    const { stack, locals } = this;
    if (opcode === OPCODE.globalGet) {
      stack.push({ global: immediate, minus: 0 });
    } else if (opcode === OPCODE.i32Const) {
      stack.push({ constant: immediate });
    } else if (opcode === OPCODE.localGet) {
      stack.push(locals.get(immediate) ?? {});
    } else if (opcode === OPCODE.localSet || opcode === OPCODE.localTee) {
      locals.set(immediate, stack.at(-1) ?? {});
      if (opcode === OPCODE.localSet) {
        stack.pop();
      }
    } else if (opcode === OPCODE.i32Sub) {
      const [left, right] = [stack.at(-2) ?? {}, stack.at(-1) ?? {}];
      stack.splice(-2);
      const difference = left.global !== undefined && right.constant !== undefined;
      stack.push(difference ? { global: left.global, minus: left.minus + right.constant } : {});
      if (difference && this.frame === null) {
        this.frame = { global: left.global, size: left.minus + right.constant, sets: false };
      }
    } else if (opcode === OPCODE.globalSet) {
      const value = stack.pop() ?? {};
      if (this.frame?.global === immediate && value.global === immediate && value.minus > 0) {
        this.frame.sets = true;
        return true; // done
      }
    } else {
      stack.length = 0;
    }
    return false;
  }
}

// One function body, from just after its size up to `end`: { calls,
// frame }, its call instructions, each { offset, callee }, with the
// callee's function index, or null for an indirect call, and its frame as
// FrameFinder finds it, or null.
function bodyOf(reader, end) {
  for (let groups = reader.unsigned(); groups > 0; groups--) {
    reader.unsigned(); // how many locals
    reader.skip(1); // of which type
  }
  const calls = [];
  const finder = new FrameFinder();
  let framed = false;
  while (reader.at < end) {
    const offset = reader.at;
    const opcode = reader.byte();
    const instruction = BY_OPCODE.get(opcode);
    if (instruction === undefined) {
      throw new Error(`unknown opcode 0x${opcode.toString(16)} at 0x${offset.toString(16)}`);
    }
    const immediates =
      instruction.calls === "direct"
        ? [reader.unsigned()]
        : instruction.immediates.map((immediate) => IMMEDIATES[immediate](reader));
    if (instruction.calls) {
      calls.push({ offset, callee: instruction.calls === "direct" ? immediates[0] : null });
    }
    if (!framed) {
      framed = finder.step(opcode, immediates);
    }
  }
  return { calls, frame: finder.frame };
}

function readImports(reader) {
  const limits = () => {
    if (reader.byte() & HAS_MAXIMUM) {
      reader.unsigned();
    }
    reader.unsigned();
  };
  let functions = 0;
  for (let count = reader.unsigned(); count > 0; count--) {
    reader.text(); // module
    reader.text(); // name
    const kind = reader.byte();
    if (kind === IMPORT.function) {
      reader.unsigned(); // its type
      functions++;
    } else if (kind === IMPORT.table) {
      reader.skip(1); // the element type
      limits();
    } else if (kind === IMPORT.memory) {
      limits();
    } else if (kind === IMPORT.global) {
      reader.skip(2); // the value type and mutability
    } else {
      throw new Error(`unknown import kind ${kind}`);
    }
  }
  return functions;
}

// The name section's subsections of function and global names.
const NAMES = { 1: "functions", 7: "globals" };

function readNames(reader, end, names) {
  while (reader.at < end) {
    const kind = reader.byte();
    const size = reader.unsigned();
    const next = reader.at + size;
    if (kind in NAMES) {
      for (let count = reader.unsigned(); count > 0; count--) {
        const index = reader.unsigned();
        names[NAMES[kind]].set(index, reader.text());
      }
    }
    reader.at = next;
  }
}

// The value of a constant expression "i32.const N; end", as a linker
// writes a segment's offset; an expression of another kind is null.
function constantOf(reader) {
  const opcode = reader.byte();
  const value = opcode === OPCODE.i32Const ? reader.signed() : null;
  while (reader.byte() !== 0x0b); // the rest, up to its end
  return value;
}

// The data segments put in memory at the start, each { address, bytes };
// the passive ones a program copies itself are left out.
function readData(reader, bytes) {
  const segments = [];
  for (let count = reader.unsigned(); count > 0; count--) {
    const flags = reader.unsigned();
    const address = flags === 1 ? null : (flags === 2 && reader.unsigned(), constantOf(reader));
    const size = reader.unsigned();
    if (address !== null) {
      segments.push({ address, bytes: bytes.subarray(reader.at, reader.at + size) });
    }
    reader.skip(size);
  }
  return segments;
}

// The functions that the first table holds from the start, by their index
// in it: the targets of indirect calls, and so of function pointers. Only
// the element segments of function indexes are read (flags 0 and 2), the
// only ones a linker writes for C++.
function readElements(reader, table) {
  for (let count = reader.unsigned(); count > 0; count--) {
    const flags = reader.unsigned();
    if (flags !== 0 && flags !== 2) {
      return; // expressions in place of indexes: none of C++'s
    }
    if (flags === 2 && reader.unsigned() !== 0) {
      return; // another table
    }
    const start = constantOf(reader);
    if (flags === 2) {
      reader.byte(); // the kind of element, functions
    }
    for (let at = 0, length = reader.unsigned(); at < length; at++) {
      table.set(start + at, reader.unsigned());
    }
  }
}

// Reads `bytes`, a whole module:
//   codeStart  where the code section's contents start
//   functions  the defined functions, each { index, start, end, calls, frame }:
//              indexes count the imported functions first, as the module
//              does; start and end bound the body in the module (after its
//              size), calls are as bodyOf finds them, and frame is
//              { global, size, sets } (see FrameFinder), or null
//   names      function index -> its name in the name section (empty without one)
//   globalNames  global index -> its name there
//   custom     custom section's name -> its contents
//   data       the data put in memory at the start: [{ address, bytes }]
//   table      the first table's functions from the start: index -> function index
export function readModule(bytes) {
  const reader = new Reader(bytes);
  const view = new DataView(bytes.buffer, bytes.byteOffset, bytes.byteLength);
  if (bytes.length < 8 || view.getUint32(0, true) !== MAGIC) {
    throw new Error("not a WebAssembly module");
  }
  reader.at = 8;
  let imported = 0;
  let codeStart = null;
  const functions = [];
  const names = { functions: new Map(), globals: new Map() };
  const custom = new Map();
  let data = [];
  const table = new Map();
  while (reader.at < bytes.length) {
    const id = reader.byte();
    const size = reader.unsigned();
    const end = reader.at + size;
    if (id === SECTION.import) {
      imported = readImports(reader);
    } else if (id === SECTION.code) {
      codeStart = reader.at;
      const count = reader.unsigned();
      for (let index = 0; index < count; index++) {
        const bodyEnd = reader.unsigned() + reader.at;
        const start = reader.at;
        functions.push({
          index: imported + index,
          start,
          end: bodyEnd,
          ...bodyOf(reader, bodyEnd),
        });
        reader.at = bodyEnd;
      }
    } else if (id === SECTION.data) {
      data = readData(reader, bytes);
    } else if (id === SECTION.element) {
      readElements(reader, table);
    } else if (id === SECTION.custom) {
      const name = reader.text();
      custom.set(name, bytes.subarray(reader.at, end));
      if (name === "name") {
        readNames(reader, end, names);
      }
    }
    reader.at = end;
  }
  if (codeStart === null) {
    throw new Error("the module has no code");
  }
  return {
    codeStart,
    functions,
    names: names.functions,
    globalNames: names.globals,
    custom,
    data,
    table,
  };
}
