// What the line tables need from a WebAssembly module: where its code
// section's contents start (the origin of DWARF's addresses), each
// function's call instructions with their byte offsets in the module (the
// offsets a browser's stack trace gives), and the names of the name section.

const MAGIC = 0x6d736100; // "\0asm"
const SECTION = { custom: 0, import: 2, code: 10 };
const IMPORT = { function: 0, table: 1, memory: 2, global: 3 };
const HAS_MAXIMUM = 1; // the flag of limits that hold a maximum

class Reader {
  constructor(bytes) {
    this.bytes = bytes;
    this.at = 0;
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
  signed: (reader) => reader.skipSigned(),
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

// One function body's call instructions: each { offset, callee }, with the
// callee's function index, or null for an indirect call.
function callsOf(reader, end) {
  for (let groups = reader.unsigned(); groups > 0; groups--) {
    reader.unsigned(); // how many locals
    reader.skip(1); // of which type
  }
  const calls = [];
  while (reader.at < end) {
    const offset = reader.at;
    const opcode = reader.byte();
    const instruction = BY_OPCODE.get(opcode);
    if (instruction === undefined) {
      throw new Error(`unknown opcode 0x${opcode.toString(16)} at 0x${offset.toString(16)}`);
    }
    if (instruction.calls === "direct") {
      calls.push({ offset, callee: reader.unsigned() });
    } else {
      instruction.immediates.forEach((immediate) => IMMEDIATES[immediate](reader));
      if (instruction.calls === "indirect") {
        calls.push({ offset, callee: null });
      }
    }
  }
  return calls;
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

// The name section's subsection of function names.
const FUNCTION_NAMES = 1;

function readFunctionNames(reader, end, names) {
  while (reader.at < end) {
    const kind = reader.byte();
    const size = reader.unsigned();
    const next = reader.at + size;
    if (kind === FUNCTION_NAMES) {
      for (let count = reader.unsigned(); count > 0; count--) {
        const index = reader.unsigned();
        names.set(index, reader.text());
      }
    }
    reader.at = next;
  }
}

// Reads `bytes`, a whole module: { codeStart, functions, names }, where
// functions lists the defined ones as { index, calls }, indexes counting the
// imported functions first as the module does, and names maps indexes to
// the name section's names (empty without one).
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
  const names = new Map();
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
        functions.push({ index: imported + index, calls: callsOf(reader, bodyEnd) });
        reader.at = bodyEnd;
      }
    } else if (id === SECTION.custom && reader.text() === "name") {
      readFunctionNames(reader, end, names);
    }
    reader.at = end;
  }
  if (codeStart === null) {
    throw new Error("the module has no code");
  }
  return { codeStart, functions, names };
}
