// What the line tables need from a WebAssembly module: where its code
// section's contents start (the origin of DWARF's addresses), each
// function's call instructions with their byte offsets in the module (the
// offsets a browser's stack trace gives), and the names of the name section.

const SECTION = { custom: 0, import: 2, code: 10 };
const IMPORT_FUNCTION = 0;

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
function skipBlockType(reader) {
  const first = reader.bytes[reader.at];
  if (first === 0x40 || (first >= 0x6f && first <= 0x7f)) {
    reader.skip(1);
  } else {
    reader.skipSigned();
  }
}

// Skips the immediates of the instruction `opcode`, the MVP's and those of
// the extensions Emscripten's output may use (sign extension, saturating
// truncation, bulk memory, reference types, tail calls). An opcode outside
// them is an error rather than a guess, so a table is never built from a
// misread function.
function skipImmediates(reader, opcode) {
  if (opcode <= 0x01 || opcode === 0x05 || opcode === 0x0b || opcode === 0x0f) {
    return;
  }
  if (opcode >= 0x02 && opcode <= 0x04) {
    skipBlockType(reader);
  } else if (opcode === 0x0c || opcode === 0x0d) {
    reader.unsigned();
  } else if (opcode === 0x0e) {
    for (let targets = reader.unsigned() + 1; targets > 0; targets--) {
      reader.unsigned();
    }
  } else if (opcode === 0x1a || opcode === 0x1b || opcode === 0xd1) {
    return;
  } else if (opcode === 0x1c) {
    reader.skip(reader.unsigned());
  } else if ((opcode >= 0x20 && opcode <= 0x26) || opcode === 0x3f || opcode === 0x40) {
    reader.unsigned();
  } else if (opcode >= 0x28 && opcode <= 0x3e) {
    reader.unsigned(); // alignment
    reader.unsigned(); // offset
  } else if (opcode === 0x41 || opcode === 0x42) {
    reader.skipSigned();
  } else if (opcode === 0x43 || opcode === 0x44) {
    reader.skip(opcode === 0x43 ? 4 : 8);
  } else if (opcode >= 0x45 && opcode <= 0xc4) {
    return; // numeric instructions, sign extension included
  } else if (opcode === 0xd0) {
    reader.skip(1);
  } else if (opcode === 0xd2) {
    reader.unsigned();
  } else if (opcode === 0xfc) {
    skipPrefixed(reader, reader.unsigned());
  } else {
    throw new Error(`unknown opcode 0x${opcode.toString(16)} at 0x${(reader.at - 1).toString(16)}`);
  }
}

// The immediates of the 0xfc instructions, by how many indexes each takes.
const PREFIXED_INDEXES = [0, 0, 0, 0, 0, 0, 0, 0, 2, 1, 2, 1, 2, 1, 2, 1, 1, 1];

function skipPrefixed(reader, operation) {
  if (operation >= PREFIXED_INDEXES.length) {
    throw new Error(`unknown instruction 0xfc ${operation} at 0x${reader.at.toString(16)}`);
  }
  for (let index = 0; index < PREFIXED_INDEXES[operation]; index++) {
    reader.unsigned();
  }
}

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
    if (opcode === 0x10 || opcode === 0x12) {
      calls.push({ offset, callee: reader.unsigned() });
    } else if (opcode === 0x11 || opcode === 0x13) {
      reader.unsigned(); // the type
      reader.unsigned(); // the table
      calls.push({ offset, callee: null });
    } else {
      skipImmediates(reader, opcode);
    }
  }
  return calls;
}

function readImports(reader) {
  let functions = 0;
  for (let count = reader.unsigned(); count > 0; count--) {
    reader.text(); // module
    reader.text(); // name
    const kind = reader.byte();
    if (kind === IMPORT_FUNCTION) {
      reader.unsigned();
      functions++;
    } else if (kind === 1) {
      reader.skip(1); // a table's element type, then its limits
      if (reader.byte() & 1) {
        reader.unsigned();
      }
      reader.unsigned();
    } else if (kind === 2) {
      if (reader.byte() & 1) {
        reader.unsigned();
      }
      reader.unsigned();
    } else {
      reader.skip(2); // a global's type and mutability
    }
  }
  return functions;
}

function readFunctionNames(reader, end, names) {
  while (reader.at < end) {
    const kind = reader.byte();
    const size = reader.unsigned();
    const next = reader.at + size;
    if (kind === 1) {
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
  if (bytes.length < 8 || bytes.readUInt32LE(0) !== 0x6d736100) {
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
