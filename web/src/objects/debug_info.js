// A reader of the DWARF debug information that clang writes into a
// WebAssembly module's custom sections (.debug_info and the sections it
// points into), versions 4 and 5: the tree of debugging information
// entries of each compilation unit, with the attributes the view of a
// program's objects needs decoded and the others read past.
import { Reader } from "../source/wasm_module.js";

// The tags this reader names; any other keeps its number.
const TAGS = {
  0x01: "array_type",
  0x02: "class_type",
  0x04: "enumeration_type",
  0x05: "formal_parameter",
  0x0b: "lexical_block",
  0x0d: "member",
  0x0f: "pointer_type",
  0x10: "reference_type",
  0x11: "compile_unit",
  0x13: "structure_type",
  0x15: "subroutine_type",
  0x16: "typedef",
  0x17: "union_type",
  0x1c: "inheritance",
  0x21: "subrange_type",
  0x24: "base_type",
  0x26: "const_type",
  0x28: "enumerator",
  0x2e: "subprogram",
  0x34: "variable",
  0x35: "volatile_type",
  0x39: "namespace",
  0x3a: "imported_module",
  0x42: "rvalue_reference_type",
  0x43: "template_type_parameter",
};

// The attributes this reader keeps, by number; the others are read past.
const ATTRIBUTES = {
  0x02: "location",
  0x03: "name",
  0x0b: "byte_size",
  0x11: "low_pc",
  0x12: "high_pc",
  0x1c: "const_value",
  0x22: "lower_bound",
  0x2f: "upper_bound",
  0x37: "count",
  0x38: "data_member_location",
  0x3c: "declaration",
  0x3e: "encoding",
  0x40: "frame_base",
  0x47: "completes", // the declaration a definition completes
  0x49: "type",
  0x4c: "virtuality",
  0x4d: "vtable_elem_location",
  0x6e: "linkage_name",
  0x72: "str_offsets_base",
  0x73: "addr_base",
};

// The forms, by number.
const FORM = {
  addr: 0x01,
  block2: 0x03,
  block4: 0x04,
  data2: 0x05,
  data4: 0x06,
  data8: 0x07,
  string: 0x08,
  block: 0x09,
  block1: 0x0a,
  data1: 0x0b,
  flag: 0x0c,
  sdata: 0x0d,
  strp: 0x0e,
  udata: 0x0f,
  refAddr: 0x10,
  ref1: 0x11,
  ref2: 0x12,
  ref4: 0x13,
  ref8: 0x14,
  refUdata: 0x15,
  indirect: 0x16,
  secOffset: 0x17,
  exprloc: 0x18,
  flagPresent: 0x19,
  strx: 0x1a,
  addrx: 0x1b,
  refSup4: 0x1c,
  strpSup: 0x1d,
  data16: 0x1e,
  lineStrp: 0x1f,
  refSig8: 0x20,
  implicitConst: 0x21,
  loclistx: 0x22,
  rnglistx: 0x23,
  refSup8: 0x24,
  strx1: 0x25,
  strx2: 0x26,
  strx3: 0x27,
  strx4: 0x28,
  addrx1: 0x29,
  addrx2: 0x2a,
  addrx3: 0x2b,
  addrx4: 0x2c,
};

// The encodings of base types (DW_AT_encoding) by number.
export const ENCODINGS = {
  0x02: "boolean",
  0x04: "float",
  0x05: "signed",
  0x06: "signed_char",
  0x07: "unsigned",
  0x08: "unsigned_char",
  0x10: "UTF",
};

// Reads the little-endian data of a section, and its LEB128 numbers as the
// module's reader does.
class Cursor extends Reader {
  constructor(bytes, at = 0) {
    super(bytes, at);
    this.view = new DataView(bytes.buffer, bytes.byteOffset, bytes.byteLength);
  }

  u8() {
    return this.byte();
  }

  u16() {
    const value = this.view.getUint16(this.at, true);
    this.at += 2;
    return value;
  }

  u24() {
    return this.u16() + this.u8() * 0x10000;
  }

  u32() {
    const value = this.view.getUint32(this.at, true);
    this.at += 4;
    return value;
  }

  // An 8-byte value, as a number (the values this reader keeps fit).
  u64() {
    const low = this.u32();
    return low + this.u32() * 2 ** 32;
  }

  bytesOf(length) {
    const bytes = this.bytes.subarray(this.at, this.at + length);
    this.at += length;
    return bytes;
  }

  // A string ended by a zero byte.
  cString() {
    const end = this.bytes.indexOf(0, this.at);
    const text = new TextDecoder().decode(this.bytes.subarray(this.at, end));
    this.at = end + 1;
    return text;
  }
}

// The abbreviations of a unit, from `at` in .debug_abbrev: code ->
// { tag, children, fields: [{ attribute, form, constant }] }.
function readAbbreviations(bytes, at) {
  const cursor = new Cursor(bytes, at);
  const abbreviations = new Map();
  for (let code = cursor.unsigned(); code !== 0; code = cursor.unsigned()) {
    const tag = cursor.unsigned();
    const children = cursor.u8() === 1;
    const fields = [];
    for (;;) {
      const attribute = cursor.unsigned();
      const form = cursor.unsigned();
      if (attribute === 0 && form === 0) {
        break;
      }
      const constant = form === FORM.implicitConst ? cursor.signed() : undefined;
      fields.push({ attribute, form, constant });
    }
    abbreviations.set(code, { tag, children, fields });
  }
  return abbreviations;
}

// A value still to resolve against the unit's bases, which its first entry
// may give after the attributes that need them.
class Indexed {
  constructor(kind, index) {
    this.kind = kind; // "str" or "addr"
    this.index = index;
  }
}

// Reads one attribute's value in `form`; references come back as offsets
// in .debug_info, strings as text, blocks and expressions as bytes.
function readValue(cursor, form, field, unit, sections) {
  switch (form) {
    case FORM.addr:
      return unit.addressSize === 8 ? cursor.u64() : cursor.u32();
    case FORM.data1:
    case FORM.flag:
      return cursor.u8();
    case FORM.data2:
      return cursor.u16();
    case FORM.data4:
      return cursor.u32();
    case FORM.data8:
      return cursor.u64();
    case FORM.data16:
      return cursor.bytesOf(16);
    case FORM.sdata:
      return cursor.signed();
    case FORM.udata:
      return cursor.unsigned();
    case FORM.string:
      return cursor.cString();
    case FORM.strp:
      return stringAt(sections[".debug_str"], cursor.u32());
    case FORM.lineStrp:
      return stringAt(sections[".debug_line_str"], cursor.u32());
    case FORM.strpSup:
    case FORM.secOffset:
    case FORM.refSup4:
      return cursor.u32();
    case FORM.refAddr:
      return cursor.u32();
    case FORM.ref1:
      return unit.offset + cursor.u8();
    case FORM.ref2:
      return unit.offset + cursor.u16();
    case FORM.ref4:
      return unit.offset + cursor.u32();
    case FORM.ref8:
      return unit.offset + cursor.u64();
    case FORM.refUdata:
      return unit.offset + cursor.unsigned();
    case FORM.refSig8:
    case FORM.refSup8:
      return cursor.u64();
    case FORM.block1:
      return cursor.bytesOf(cursor.u8());
    case FORM.block2:
      return cursor.bytesOf(cursor.u16());
    case FORM.block4:
      return cursor.bytesOf(cursor.u32());
    case FORM.block:
    case FORM.exprloc:
      return cursor.bytesOf(cursor.unsigned());
    case FORM.flagPresent:
      return true;
    case FORM.implicitConst:
      return field.constant;
    case FORM.loclistx:
    case FORM.rnglistx:
      return cursor.unsigned();
    case FORM.strx:
      return new Indexed("str", cursor.unsigned());
    case FORM.strx1:
      return new Indexed("str", cursor.u8());
    case FORM.strx2:
      return new Indexed("str", cursor.u16());
    case FORM.strx3:
      return new Indexed("str", cursor.u24());
    case FORM.strx4:
      return new Indexed("str", cursor.u32());
    case FORM.addrx:
      return new Indexed("addr", cursor.unsigned());
    case FORM.addrx1:
      return new Indexed("addr", cursor.u8());
    case FORM.addrx2:
      return new Indexed("addr", cursor.u16());
    case FORM.addrx3:
      return new Indexed("addr", cursor.u24());
    case FORM.addrx4:
      return new Indexed("addr", cursor.u32());
    case FORM.indirect:
      return readValue(cursor, cursor.unsigned(), field, unit, sections);
    default:
      throw new Error(`unknown DWARF form 0x${form.toString(16)}`);
  }
}

function stringAt(bytes, offset) {
  if (bytes === undefined) {
    throw new Error("a string refers to a section the module lacks");
  }
  return new Cursor(bytes, offset).cString();
}

// The unit's string or address of index `index`, through its bases in
// .debug_str_offsets and .debug_addr.
function resolve(value, unit, sections) {
  if (!(value instanceof Indexed)) {
    return value;
  }
  if (value.kind === "str") {
    const offsets = new Cursor(sections[".debug_str_offsets"], unit.strOffsetsBase);
    offsets.at += value.index * 4;
    return stringAt(sections[".debug_str"], offsets.u32());
  }
  const addresses = new Cursor(sections[".debug_addr"], unit.addrBase);
  addresses.at += value.index * unit.addressSize;
  return unit.addressSize === 8 ? addresses.u64() : addresses.u32();
}

// The forms of an address; a high_pc of any other form is a length.
const ADDRESS_FORMS = new Set([
  FORM.addr,
  FORM.addrx,
  FORM.addrx1,
  FORM.addrx2,
  FORM.addrx3,
  FORM.addrx4,
]);

// The bytes a DWARF 5 unit's header holds past the common ones, by its
// type: a skeleton's or split unit's id, a type unit's signature and offset.
const UNIT_HEADER_EXTRA = { 2: 12, 4: 8, 5: 8, 6: 12 };

// The sections' defaults for a unit that names no bases: just past the
// headers of .debug_str_offsets and .debug_addr.
const STR_OFFSETS_HEADER = 8;
const ADDR_HEADER = 8;

// One unit from `at` in .debug_info: { offset, version, addressSize, root },
// and where the next starts.
function readUnit(sections, at) {
  const info = sections[".debug_info"];
  const cursor = new Cursor(info, at);
  const length = cursor.u32();
  if (length >= 0xfffffff0) {
    throw new Error("64-bit DWARF is not read");
  }
  const end = cursor.at + length;
  const version = cursor.u16();
  let abbrevOffset;
  let addressSize;
  if (version >= 5) {
    const type = cursor.u8();
    addressSize = cursor.u8();
    abbrevOffset = cursor.u32();
    cursor.at += UNIT_HEADER_EXTRA[type] ?? 0;
  } else {
    abbrevOffset = cursor.u32();
    addressSize = cursor.u8();
  }
  const unit = {
    offset: at,
    version,
    addressSize,
    strOffsetsBase: STR_OFFSETS_HEADER,
    addrBase: ADDR_HEADER,
    root: null,
  };
  const abbreviations = readAbbreviations(sections[".debug_abbrev"], abbrevOffset);
  const pending = []; // the first entry's values, until the bases are known
  const parents = [];
  while (cursor.at < end) {
    const offset = cursor.at;
    const code = cursor.unsigned();
    if (code === 0) {
      parents.pop();
      continue;
    }
    const abbreviation = abbreviations.get(code);
    if (abbreviation === undefined) {
      throw new Error(`no abbreviation ${code} for the entry at 0x${offset.toString(16)}`);
    }
    const entry = {
      offset,
      tag: TAGS[abbreviation.tag] ?? abbreviation.tag,
      attributes: {},
      children: [],
      parent: parents.at(-1) ?? null,
    };
    let highPcIsLength = false;
    for (const field of abbreviation.fields) {
      const value = readValue(cursor, field.form, field, unit, sections);
      const name = ATTRIBUTES[field.attribute];
      highPcIsLength ||= name === "high_pc" && !ADDRESS_FORMS.has(field.form);
      if (name !== undefined) {
        entry.attributes[name] = value;
        if (unit.root === null) {
          pending.push(name);
        } else {
          entry.attributes[name] = resolve(value, unit, sections);
        }
      }
    }
    if (unit.root === null) {
      unit.root = entry;
      unit.strOffsetsBase = entry.attributes.str_offsets_base ?? unit.strOffsetsBase;
      unit.addrBase = entry.attributes.addr_base ?? unit.addrBase;
      for (const name of pending) {
        entry.attributes[name] = resolve(entry.attributes[name], unit, sections);
      }
    } else {
      entry.parent?.children.push(entry);
    }
    if (highPcIsLength && typeof entry.attributes.low_pc === "number") {
      entry.attributes.high_pc += entry.attributes.low_pc;
    }
    if (abbreviation.children) {
      parents.push(entry);
    }
  }
  return { unit, next: end };
}

// The units of `custom`, a module's custom sections by name (as
// src/source/wasm_module.js reads them), each { offset, version,
// addressSize, root }: the root is the unit's entry, and every entry is
// { offset, tag, attributes, children, parent }, its tag by name (or number),
// its attributes by name (those of ATTRIBUTES), references as offsets in
// .debug_info, and high_pc always an address (the end of the code). Entries by offset are in `entries`.
export function readDebugInfo(custom) {
  const sections = Object.fromEntries(custom);
  if (sections[".debug_info"] === undefined || sections[".debug_abbrev"] === undefined) {
    throw new Error("the module has no debug information");
  }
  const units = [];
  const entries = new Map();
  const index = (entry) => {
    entries.set(entry.offset, entry);
    entry.children.forEach(index);
  };
  for (let at = 0; at < sections[".debug_info"].length;) {
    const { unit, next } = readUnit(sections, at);
    if (unit.root !== null) {
      units.push(unit);
      index(unit.root);
    }
    at = next;
  }
  return { units, entries };
}

// The operations of location expressions this reader follows.
const OP = {
  addr: 0x03,
  constu: 0x10,
  plusUconst: 0x23,
  fbreg: 0x91,
  stackValue: 0x9f,
  addrx: 0xa1,
  wasmLocation: 0xed,
};

// The kinds of place DW_OP_WASM_location names.
const WASM_PLACES = { 0: "local", 1: "global", 2: "operand", 3: "global" };

// What a location expression (bytes) says, for the simple ones clang
// writes at -O0: { address } (DW_OP_addr, DW_OP_addrx), { frameOffset }
// (DW_OP_fbreg), { wasm: "local" | "global" | "operand", index }
// (DW_OP_WASM_location), { constant } (DW_OP_constu, DW_OP_plus_uconst, as
// a member's offset and a virtual function's slot are written), or null
// for any other. `unit` resolves DW_OP_addrx; `custom` is as for
// readDebugInfo.
export function locationOf(expression, unit, custom) {
  if (typeof expression === "number") {
    return { constant: expression };
  }
  if (!(expression instanceof Uint8Array) || expression.length === 0) {
    return null;
  }
  const cursor = new Cursor(expression);
  const op = cursor.u8();
  let location;
  if (op === OP.addr) {
    location = { address: unit.addressSize === 8 ? cursor.u64() : cursor.u32() };
  } else if (op === OP.addrx) {
    const sections = Object.fromEntries(custom);
    location = { address: resolve(new Indexed("addr", cursor.unsigned()), unit, sections) };
  } else if (op === OP.fbreg) {
    location = { frameOffset: cursor.signed() };
  } else if (op === OP.constu || op === OP.plusUconst) {
    location = { constant: cursor.unsigned() };
  } else if (op === OP.wasmLocation) {
    const kind = cursor.u8();
    location = { wasm: WASM_PLACES[kind], index: kind === 3 ? cursor.u32() : cursor.unsigned() };
  } else {
    return null;
  }
  const rest = cursor.at < expression.length ? cursor.u8() : null;
  return rest === null || rest === OP.stackValue ? location : null;
}
