// The view table of a program: what the page needs to show the running
// program's objects from its memory, derived from its module's own debug
// information (src/objects/debug_info.js) and code, so that nothing of a
// program's names or layouts is kept by hand. It is plain JSON:
//
//   { types, functions, frames, globals, vtables, functionPointers, pointerSize }
//
//   types      [type], a type's id its index. Every type is
//              { name, kind, size, ... }, its name as the source writes it
//              ("int", "const CEnemy *", "CEnemyHuman [3]"), by kind:
//                "base"       encoding: "signed", "unsigned", "float",
//                             "boolean", "signed_char", "unsigned_char"...
//                "pointer", "reference"   target: the type pointed to, or
//                             null for void
//                "array"      target: the element's type, count
//                "class"      members: [{ name, offset, type }],
//                             bases: [{ type, offset }],
//                             statics: [{ name, type, address }], its static
//                             members that the program has,
//                             virtuals: [{ name, slot }], the virtual
//                             functions it declares, by their vtable slots,
//                             vptr: the offset of its vtable pointer (its own
//                             or its first base's), for a polymorphic class
//                "enum"       encoding of its values, enumerators: { <value>: name }
//                "alias"      target: a typedef, const or volatile of it
//                "function", "void"
//              A class only declared where it is used takes its definition
//              from any unit of the program that has it; the same type in
//              several units is one.
//   functions  [{ index, name, start, end, frame, base, variables }], each
//              function with debug information: its index in the module,
//              its name as the call path names it, its body's bytes in the
//              module [start, end), the bytes its prologue takes off the
//              stack pointer, where its frame base is ("local": the stack
//              pointer less frame; "stack": the stack pointer itself), and
//              its parameters (`this` first) and variables, each
//              { name, type, offset } (from the frame base) or
//              { name, type, address } (a static one), with scope: [start,
//              end) in the module for one declared in an inner block.
//              The standard library's functions are left out, and so are
//              variables kept elsewhere than in memory (optimised code
//              keeps most in WebAssembly locals, which no one can read from
//              outside): the table serves builds without optimisation.
//   frames     { <function index>: size }, every function that moves the
//              stack pointer down by `size` while it runs, with debug
//              information or not: the steps from one frame to the next.
//   globals    [{ name, type, address, unit }], the program's variables
//              outside functions and classes (but the standard library's),
//              with the name of the source that defines each.
//   vtables    { <address>: { class, slots } }: at each address a vtable
//              pointer may hold, the class (a type id) whose vtable it is
//              and the function each slot runs, by its call path name (null
//              for an empty slot). The slots are read from the vtable's
//              bytes in the module's data, each a function's index in the
//              module's table, which the table's elements map to the
//              function.
//   functionPointers  { <value>: name }, the function a function pointer of
//              each value calls: its index in the module's table.
//
// Functions are named as src/source/line_table_build.js's displayName
// names them from the module's name section, so a frame of the call path
// and of this table are named alike.
import { displayName } from "../source/line_table_build.js";
import { readModule } from "../source/wasm_module.js";
import { ENCODINGS, locationOf, readDebugInfo } from "./debug_info.js";

// An address the linker writes for a variable it left out of the program.
const TOMBSTONES = new Set([0, 0xffffffff]);
const ITANIUM_VTABLE_HEADER = 2; // pointers before the first slot: offset to top, type info

const CLASS_TAGS = new Set(["class_type", "structure_type", "union_type"]);
const QUALIFIERS = { const_type: "const", volatile_type: "volatile" };
const POINTERS = { pointer_type: "*", reference_type: "&", rvalue_reference_type: "&&" };

// A name's scope as the page shows it: the namespaces and classes around
// an entry, "(anonymous namespace)" left out.
function qualifiedName(entry) {
  const scopes = [];
  for (let outer = entry.parent; outer !== null; outer = outer.parent) {
    if (outer.tag === "namespace" || CLASS_TAGS.has(outer.tag)) {
      if (outer.attributes.name !== undefined) {
        scopes.unshift(outer.attributes.name);
      }
    }
  }
  return [...scopes, entry.attributes.name].join("::");
}

// The key of a named class or enumeration, the same in every unit that
// declares it; one in an anonymous namespace is its unit's own.
function namedKey(entry) {
  let unit = entry;
  let anonymous = false;
  while (unit.parent !== null) {
    unit = unit.parent;
    anonymous ||= unit.tag === "namespace" && unit.attributes.name === undefined;
  }
  return `${entry.tag}:${qualifiedName(entry)}${anonymous ? `@${unit.offset}` : ""}`;
}

// The bytes a declaration puts after its name: "*" for a pointer's, "[3]"
// for an array's. A pointer's before an array's or a function's needs
// parentheses.
function wrapped(declarator) {
  return /^[*&]/.test(declarator) ? `(${declarator})` : declarator;
}

class TypeTable {
  types = [];
  #ids = new Map(); // key -> id
  #definitions = new Map(); // a named class's key -> its defining entry

  constructor(debug, addressOf) {
    this.debug = debug;
    this.addressOf = addressOf; // a static member's entry offset -> its address
    for (const entry of debug.entries.values()) {
      if (CLASS_TAGS.has(entry.tag) && entry.attributes.name && !entry.attributes.declaration) {
        const key = namedKey(entry);
        if (!this.#definitions.has(key)) {
          this.#definitions.set(key, entry);
        }
      }
    }
  }

  entry(offset) {
    return offset === undefined ? null : this.debug.entries.get(offset);
  }

  #keys = new Map(); // an entry's offset -> its key

  // The key that makes the same type in two units one.
  #key(entry) {
    if (entry === null) {
      return "void";
    }
    if (!this.#keys.has(entry.offset)) {
      this.#keys.set(entry.offset, this.#keyOf(entry));
    }
    return this.#keys.get(entry.offset);
  }

  #keyOf(entry) {
    const { tag, attributes } = entry;
    const target = () => this.#key(this.entry(attributes.type));
    if (CLASS_TAGS.has(tag) || tag === "enumeration_type") {
      return attributes.name ? namedKey(entry) : `${tag}@${entry.offset}`;
    }
    if (tag in QUALIFIERS || tag in POINTERS) {
      return `${tag}(${target()})`;
    }
    if (tag === "typedef") {
      return `typedef:${qualifiedName(entry)}(${target()})`;
    }
    if (tag === "array_type") {
      return `${target()}${this.#counts(entry)
        .map((count) => `[${count}]`)
        .join("")}`;
    }
    if (tag === "subroutine_type") {
      const parameters = entry.children.filter((child) => child.tag === "formal_parameter");
      return `${target()}(${parameters.map((each) => this.#key(this.entry(each.attributes.type)))})`;
    }
    return `${tag}:${attributes.name ?? entry.offset}`;
  }

  // The counts of an array's dimensions.
  #counts(entry) {
    return entry.children
      .filter((child) => child.tag === "subrange_type")
      .map(({ attributes }) =>
        attributes.count !== undefined
          ? attributes.count
          : attributes.upper_bound !== undefined
            ? attributes.upper_bound - (attributes.lower_bound ?? 0) + 1
            : 0,
      );
  }

  // The id of the type at `offset` in .debug_info (undefined: void).
  idOf(offset) {
    const entry = this.entry(offset);
    const key = this.#key(entry);
    if (this.#ids.has(key)) {
      return this.#ids.get(key);
    }
    const id = this.types.length;
    this.#ids.set(key, id);
    const type = { name: "", kind: "void", size: 0 };
    this.types.push(type);
    Object.assign(type, this.#describe(entry, key));
    return id;
  }

  // The name `entry` gives a declaration with `declarator`.
  declare(entry, declarator = "") {
    const spaced = (name) => (declarator === "" ? name : `${name} ${declarator}`);
    if (entry === null) {
      return spaced("void");
    }
    const { tag, attributes } = entry;
    const target = this.entry(attributes.type);
    if (tag in POINTERS) {
      return this.declare(target, `${POINTERS[tag]}${declarator}`);
    }
    if (tag in QUALIFIERS) {
      if (target?.tag in POINTERS) {
        return this.declare(target, `${QUALIFIERS[tag]}${declarator ? ` ${declarator}` : ""}`);
      }
      // An array's qualifier is its elements', which may say it already.
      let element = target;
      while (element?.tag === "array_type") {
        element = this.entry(element.attributes.type);
      }
      const declared = this.declare(target, declarator);
      return element?.tag === tag ? declared : `${QUALIFIERS[tag]} ${declared}`;
    }
    if (tag === "array_type") {
      const counts = this.#counts(entry).map((count) => `[${count}]`);
      return this.declare(target, `${wrapped(declarator)}${counts.join("")}`);
    }
    if (tag === "subroutine_type") {
      const parameters = entry.children
        .filter((child) => child.tag === "formal_parameter")
        .map((each) => this.declare(this.entry(each.attributes.type)));
      return this.declare(target, `${wrapped(declarator)}(${parameters.join(", ")})`);
    }
    if (CLASS_TAGS.has(tag) || tag === "enumeration_type" || tag === "typedef") {
      return spaced(attributes.name ? qualifiedName(entry) : "(anonymous)");
    }
    return spaced(attributes.name ?? "void");
  }

  #describe(declared, key) {
    const entry = this.#definitions.get(key) ?? declared;
    const name = this.declare(entry);
    if (entry === null) {
      return { name, kind: "void", size: 0 };
    }
    const { tag, attributes } = entry;
    const size = attributes.byte_size ?? 0;
    const target = () => (attributes.type === undefined ? null : this.idOf(attributes.type));
    if (tag === "base_type") {
      return { name, kind: "base", size, encoding: ENCODINGS[attributes.encoding] ?? "unsigned" };
    }
    if (tag === "enumeration_type") {
      const underlying = this.entry(attributes.type);
      const encoding = ENCODINGS[underlying?.attributes.encoding] ?? "signed";
      const enumerators = {};
      for (const child of entry.children) {
        if (child.tag === "enumerator") {
          enumerators[child.attributes.const_value] = child.attributes.name;
        }
      }
      return { name, kind: "enum", size, encoding, enumerators };
    }
    if (tag in POINTERS) {
      const kind = tag === "pointer_type" ? "pointer" : "reference";
      return { name, kind, size: this.debug.units[0].addressSize, target: target() };
    }
    if (tag in QUALIFIERS || tag === "typedef") {
      const aliased = target();
      return {
        name,
        kind: "alias",
        size: aliased === null ? 0 : this.types[aliased].size,
        target: aliased,
      };
    }
    if (tag === "array_type") {
      const element = target();
      const count = this.#counts(entry).reduce((product, each) => product * each, 1);
      return {
        name,
        kind: "array",
        size: count * this.types[element].size,
        target: element,
        count,
      };
    }
    if (CLASS_TAGS.has(tag)) {
      return this.#classOf(entry, name, size);
    }
    if (tag === "subroutine_type") {
      return { name, kind: "function", size: 0 };
    }
    return { name, kind: "void", size };
  }

  #classOf(entry, name, size) {
    const type = { name, kind: "class", size, members: [], bases: [], statics: [], virtuals: [] };
    for (const child of entry.children) {
      const { name: memberName, type: memberType } = child.attributes;
      const offset = locationOf(child.attributes.data_member_location)?.constant;
      if (child.tag === "inheritance") {
        type.bases.push({ type: this.idOf(memberType), offset: offset ?? 0 });
      } else if (memberName?.startsWith("_vptr$")) {
        type.vptr = offset ?? 0;
      } else if (memberName === "_vtable$") {
        continue;
      } else if (child.tag === "member" && !child.attributes.declaration) {
        type.members.push({ name: memberName, offset: offset ?? 0, type: this.idOf(memberType) });
      } else if (child.tag === "member" || child.tag === "variable") {
        const address = this.addressOf.get(child.offset);
        if (address !== undefined) {
          type.statics.push({ name: memberName, type: this.idOf(memberType), address });
        }
      } else if (child.tag === "subprogram" && child.attributes.vtable_elem_location) {
        const slot = locationOf(child.attributes.vtable_elem_location)?.constant;
        type.virtuals.push({ name: memberName, slot });
      }
    }
    const first = type.bases.find((base) => base.offset === 0);
    if (type.vptr === undefined && first && this.types[first.type].vptr !== undefined) {
      type.vptr = this.types[first.type].vptr;
    }
    return type;
  }
}

// Whether an entry is of the C++ standard library's namespace, whose
// functions and variables a program's sources do not show: their frames
// are stepped over, their variables and its globals left out.
function inStandardLibrary(entry) {
  let outermost = null;
  for (let outer = entry.parent; outer !== null; outer = outer.parent) {
    if (outer.tag === "namespace") {
      outermost = outer;
    }
  }
  return outermost?.attributes.name === "std";
}

// The declaration that `entry` completes, or itself.
function declarationOf(entry, debug) {
  return entry.attributes.completes === undefined
    ? entry
    : debug.entries.get(entry.attributes.completes);
}

function* walk(entry) {
  yield entry;
  for (const child of entry.children) {
    yield* walk(child);
  }
}

// The parameters and variables of a function's entry, as the table lists them.
function variablesOf(entry, types, unit, custom, scope = null) {
  const variables = [];
  for (const child of entry.children) {
    if (child.tag === "lexical_block") {
      const { low_pc: low, high_pc: high } = child.attributes;
      const inner = typeof low === "number" && typeof high === "number" ? [low, high] : scope;
      variables.push(...variablesOf(child, types, unit, custom, inner));
    } else if (child.tag === "formal_parameter" || child.tag === "variable") {
      const location = locationOf(child.attributes.location, unit, custom);
      const place =
        location?.frameOffset !== undefined
          ? { offset: location.frameOffset }
          : location?.address !== undefined && !TOMBSTONES.has(location.address)
            ? { address: location.address }
            : null;
      if (place !== null && child.attributes.name !== undefined) {
        const variable = { name: child.attributes.name, type: types.idOf(child.attributes.type) };
        variables.push(Object.assign(variable, place, scope === null ? {} : { scope }));
      }
    }
  }
  return variables;
}

// The view table of the module `bytes`, as the header says.
export function viewTable(bytes) {
  const module = readModule(bytes);
  const debug = readDebugInfo(module.custom);
  const stackPointer =
    [...module.globalNames].find(([, name]) => name === "__stack_pointer")?.[0] ?? 0;
  const pointerSize = debug.units[0]?.addressSize ?? 4;

  // The definitions with an address: those of static members, by the
  // member's entry, and the others, each with its unit.
  const addressOf = new Map();
  const placed = [];
  for (const unit of debug.units) {
    for (const entry of walk(unit.root)) {
      if (entry.tag !== "variable" || entry.attributes.location === undefined) {
        continue;
      }
      const address = locationOf(entry.attributes.location, unit, module.custom)?.address;
      if (address === undefined || TOMBSTONES.has(address)) {
        continue;
      }
      const declaration = declarationOf(entry, debug);
      if (declaration !== entry) {
        addressOf.set(declaration.offset, address);
      }
      placed.push({ entry, declaration, address, unit });
    }
  }
  const types = new TypeTable(debug, addressOf);
  const unitName = (unit) => unit.root.attributes.name ?? "";

  const globals = [];
  const vtableOf = new Map(); // class type id -> the vtable's address
  for (const { entry, declaration, address, unit } of placed) {
    const inFunction = (() => {
      for (let outer = entry.parent; outer !== null; outer = outer.parent) {
        if (outer.tag === "subprogram") {
          return true;
        }
      }
      return false;
    })();
    const owner = declaration.parent;
    if (declaration.attributes.name === "_vtable$" && CLASS_TAGS.has(owner?.tag)) {
      vtableOf.set(types.idOf(owner.offset), address);
    } else if (
      !inFunction &&
      !CLASS_TAGS.has(owner?.tag) &&
      declaration.attributes.name &&
      !inStandardLibrary(declaration)
    ) {
      globals.push({
        name: qualifiedName(declaration),
        type: types.idOf(declaration.attributes.type),
        address,
        unit: unitName(unit),
      });
    }
  }

  // WASI's C library calls a main that takes no arguments by this name.
  const nameOf = (index) => {
    const name = module.names.get(index);
    return name === undefined
      ? `function ${index}`
      : displayName(name === "__original_main" ? "main" : name);
  };
  const byStart = new Map(module.functions.map((fn) => [fn.start - module.codeStart, fn]));
  const functions = [];
  for (const unit of debug.units) {
    for (const entry of walk(unit.root)) {
      const fn = entry.tag === "subprogram" ? byStart.get(entry.attributes.low_pc) : undefined;
      if (fn === undefined || inStandardLibrary(declarationOf(entry, debug))) {
        continue; // a declaration, code the linker left out, or the library's own
      }
      const base = locationOf(entry.attributes.frame_base, unit, module.custom);
      const frame = fn.frame?.global === stackPointer ? fn.frame.size : 0;
      const shift = module.codeStart;
      functions.push({
        index: fn.index,
        name: nameOf(fn.index),
        start: fn.start,
        end: fn.end,
        frame,
        base: base?.wasm === "local" ? "local" : "stack",
        variables: variablesOf(entry, types, unit, module.custom).map((variable) =>
          variable.scope
            ? { ...variable, scope: variable.scope.map((at) => at + shift) }
            : variable,
        ),
      });
    }
  }

  const frames = {};
  for (const fn of module.functions) {
    if (fn.frame?.global === stackPointer && fn.frame.sets) {
      frames[fn.index] = fn.frame.size;
    }
  }

  const vtables = {};
  for (const [classId, address] of vtableOf) {
    const first = address + ITANIUM_VTABLE_HEADER * pointerSize;
    const slots = Array.from({ length: slotCount(types.types, classId) }, (_, slot) => {
      const index = wordAt(module.data, first + slot * pointerSize);
      const fn = index === null ? undefined : module.table.get(index);
      return fn === undefined ? null : nameOf(fn);
    });
    vtables[first] = { class: classId, slots };
  }

  const functionPointers = {};
  for (const [value, index] of module.table) {
    functionPointers[value] = nameOf(index);
  }

  return { pointerSize, types: types.types, functions, frames, globals, vtables, functionPointers };
}

// How many slots a class's vtable has that its functions fill: up to its
// last virtual function's or its bases', a destructor taking two (the one
// that destroys, and the one that also deletes).
function slotCount(types, id) {
  let count = 0;
  for (const { name, slot } of types[id].virtuals) {
    count = Math.max(count, slot + (name.startsWith("~") ? 2 : 1));
  }
  for (const base of types[id].bases) {
    if (base.offset === 0) {
      count = Math.max(count, slotCount(types, base.type));
    }
  }
  return count;
}

// The 32-bit word at `address` in the module's data, or null.
function wordAt(data, address) {
  for (const { address: start, bytes } of data) {
    if (address >= start && address + 4 <= start + bytes.length) {
      return new DataView(bytes.buffer, bytes.byteOffset + address - start, 4).getUint32(0, true);
    }
  }
  return null;
}
