// The objects of a running program, read from its memory by its view table
// (src/objects/view_table.js): the parameters and variables of each frame
// of the stack, its globals and each class's static members, as a plain
// tree the page can show.
//
// Each value is { name, type, value, children }, and more where it has it:
//   name      the variable's, member's or element's ("[2]"), a base class's
//             part named for its class, what a pointer points to "*name"
//   type      its type's name as the source writes it
//   value     text: a number ("42", "-1.5"), a character ("65 'A'"),
//             "true"/"false", a pointer's address ("0x10cb0") or null for a
//             null pointer; absent for an object or an array
//   children  an object's base parts then members, an array's elements, a
//             pointer's or reference's object (one)
//   text      what a pointer to characters or an array of them holds, up
//             to its first zero (the pointer then has no children, nor an
//             array longer than a string is read)
//   enumerator  the name of an enumeration's value, where it has one
//   function  for a function pointer, the function it calls, by its call
//             path name
//   dynamicType  for a pointer or reference to a polymorphic class, the
//             class its object really is, by its vtable pointer; the object
//             is then shown as that class
//   virtuals  with it, [{ name, runs }]: each virtual function of the
//             pointer's class and the function a call of it runs
//   note      why a value could not be read: "outside memory", "not
//             followed" (deeper than `depth` pointers), "shown above" (an
//             object already open on the way here)

const MAX_ELEMENTS = 100; // an array's elements shown at most
const MAX_TEXT = 256; // a string's characters read at most
const CHARACTERS = new Set(["signed_char", "unsigned_char"]);

class ObjectReader {
  constructor(table, memory, depth) {
    this.table = table;
    this.bytes = memory instanceof Uint8Array ? memory : new Uint8Array(memory.buffer ?? memory);
    this.view = new DataView(this.bytes.buffer, this.bytes.byteOffset, this.bytes.byteLength);
    this.depth = depth;
  }

  // The type of `id` with its aliases (typedefs, const) seen through.
  actual(id) {
    let type = this.table.types[id];
    while (type?.kind === "alias") {
      type = this.table.types[type.target];
    }
    return type ?? { name: "void", kind: "void", size: 0 };
  }

  fits(address, size) {
    return address > 0 && address + size <= this.bytes.length;
  }

  // The value named `name` of type `id` at `address`. `open` holds the
  // objects on the way here, `hops` the pointers followed to reach it.
  value(name, id, address, open = new Set(), hops = 0) {
    const declared = this.table.types[id];
    const type = this.actual(id);
    const shown = { name, type: declared?.name ?? "void" };
    if (!this.fits(address, Math.max(type.size, 1))) {
      return { ...shown, value: null, children: [], note: "outside memory" };
    }
    if (type.kind === "base") {
      return { ...shown, value: this.number(type, address), children: [] };
    }
    if (type.kind === "enum") {
      const value = this.number(type, address);
      const enumerator = type.enumerators[value];
      return { ...shown, value, children: [], ...(enumerator ? { enumerator } : {}) };
    }
    if (type.kind === "pointer" || type.kind === "reference") {
      return this.pointer(shown, type, address, open, hops);
    }
    if (type.kind === "array") {
      return this.array(shown, type, address, open, hops);
    }
    if (type.kind === "class") {
      return { ...shown, children: this.parts(type, address, open, hops) };
    }
    return { ...shown, value: null, children: [] };
  }

  number({ size, encoding }, address) {
    const view = this.view;
    if (encoding === "float") {
      return String(size === 4 ? view.getFloat32(address, true) : view.getFloat64(address, true));
    }
    if (encoding === "boolean") {
      return view.getUint8(address) === 0 ? "false" : "true";
    }
    const signed = encoding === "signed" || encoding === "signed_char";
    const read = {
      1: () => (signed ? view.getInt8(address) : view.getUint8(address)),
      2: () => (signed ? view.getInt16(address, true) : view.getUint16(address, true)),
      4: () => (signed ? view.getInt32(address, true) : view.getUint32(address, true)),
      8: () => (signed ? view.getBigInt64(address, true) : view.getBigUint64(address, true)),
    }[size];
    if (read === undefined) {
      return null;
    }
    const number = read();
    if (CHARACTERS.has(encoding) && number >= 0x20 && number < 0x7f) {
      return `${number} '${String.fromCharCode(number)}'`;
    }
    return String(number);
  }

  // The characters from `address` up to the first zero (at most `limit`).
  text(address, limit) {
    const end = Math.min(address + limit, this.bytes.length);
    const zero = this.bytes.subarray(address, end).indexOf(0);
    const bytes = this.bytes.subarray(address, zero === -1 ? end : address + zero);
    return new TextDecoder().decode(bytes);
  }

  pointer(shown, type, address, open, hops) {
    const target = this.view.getUint32(address, true);
    const value = target === 0 ? null : `0x${target.toString(16)}`;
    const pointee = this.actual(type.target);
    const result = { ...shown, value, children: [] };
    if (target === 0 || type.target === null) {
      return result;
    }
    if (pointee.kind === "function") {
      result.function = this.table.functionPointers[target] ?? null;
      return result;
    }
    if (pointee.kind === "base" && CHARACTERS.has(pointee.encoding)) {
      // A string: its characters stand for the one it points to.
      result.text = this.text(target, MAX_TEXT);
      return result;
    }
    let objectType = type.target;
    if (pointee.kind === "class" && pointee.vptr !== undefined) {
      const vtable = this.fits(target + pointee.vptr, 4)
        ? this.table.vtables[this.view.getUint32(target + pointee.vptr, true)]
        : undefined;
      if (vtable !== undefined) {
        result.dynamicType = this.table.types[vtable.class].name;
        result.virtuals = this.virtuals(pointee).map(({ name, slot }) => ({
          name,
          runs: vtable.slots[slot] ?? null,
        }));
        objectType = vtable.class;
      }
    }
    const key = `${target}:${this.actual(objectType).name}`;
    const name = `*${shown.name}`;
    if (open.has(key)) {
      result.children.push({ name, type: this.table.types[objectType].name, note: "shown above" });
    } else if (hops >= this.depth) {
      result.children.push({ name, type: this.table.types[objectType].name, note: "not followed" });
    } else {
      const inner = new Set(open).add(key);
      result.children.push(this.value(name, objectType, target, inner, hops + 1));
    }
    return result;
  }

  // The virtual functions of a class and its bases, one per slot, the
  // class's own name for a slot its base also has.
  virtuals(type) {
    const bySlot = new Map();
    const collect = (each) => {
      for (const base of each.bases) {
        collect(this.actual(base.type));
      }
      for (const virtual of each.virtuals) {
        bySlot.set(virtual.slot, virtual);
      }
    };
    collect(type);
    return [...bySlot.values()].sort((a, b) => a.slot - b.slot);
  }

  // An array, element by element; one of characters with its text too,
  // and a buffer of them longer than a string is read (a console's, say)
  // with its text alone.
  array(shown, type, address, open, hops) {
    const element = this.actual(type.target);
    const characters = element.kind === "base" && CHARACTERS.has(element.encoding);
    const count = characters && type.count > MAX_TEXT ? 0 : Math.min(type.count, MAX_ELEMENTS);
    const children = Array.from({ length: count }, (_, at) =>
      this.value(`[${at}]`, type.target, address + at * element.size, open, hops),
    );
    const result = { ...shown, children };
    if (characters) {
      result.text = this.text(address, Math.min(type.count, MAX_TEXT));
    }
    return result;
  }

  parts(type, address, open, hops) {
    const bases = type.bases.map((base) => ({
      ...this.value(this.actual(base.type).name, base.type, address + base.offset, open, hops),
    }));
    const members = type.members.map((member) =>
      this.value(member.name, member.type, address + member.offset, open, hops),
    );
    return [...bases, ...members];
  }
}

// The objects of a program that waits, by its view table `table`:
//   memory        its memory (bytes, a DataView or the WebAssembly.Memory's buffer)
//   stackPointer  the value of its stack pointer at the wait
//   frames        the WebAssembly frames of the wait, innermost first, each
//                 { index, offset }: the function's index in the module and
//                 the offset of the call it makes (src/source/call_path.js's
//                 wasmFrames), which tells which inner blocks' variables are
//                 in scope
//   depth         how many pointers are followed from a variable, at most
// Returns { scopes, globals, classMembers }: a scope per frame of a
// function with debug information, innermost first, { function, values };
// the globals' values; and by class name, the values of its static members.
// A frame's base is found by walking up from the stack pointer: each
// function's frame lies just above the one it calls, as large as its
// prologue took off the stack pointer.
export function readObjects(table, { memory, stackPointer, frames, depth = 3 }) {
  const reader = new ObjectReader(table, memory, depth);
  const functions = new Map(table.functions.map((fn) => [fn.index, fn]));
  const scopes = [];
  let below = stackPointer; // the stack pointer while the frame calls the next
  for (const { index, offset } of frames) {
    const entry = below + (table.frames[index] ?? 0); // the stack pointer as it was called
    const fn = functions.get(index);
    if (fn !== undefined) {
      const base = fn.base === "local" ? entry - fn.frame : below;
      const inScope = ({ scope }) =>
        scope === undefined || offset === undefined || (offset >= scope[0] && offset < scope[1]);
      const values = fn.variables
        .filter(inScope)
        .map((variable) =>
          reader.value(variable.name, variable.type, variable.address ?? base + variable.offset),
        );
      scopes.push({ function: fn.name, values });
    }
    below = entry;
  }
  const globals = table.globals.map((global) =>
    reader.value(global.name, global.type, global.address),
  );
  const classMembers = {};
  for (const type of table.types) {
    if (type.kind === "class" && type.statics.length > 0) {
      classMembers[type.name] = type.statics.map((member) =>
        reader.value(member.name, member.type, member.address),
      );
    }
  }
  return { scopes, globals, classMembers };
}
