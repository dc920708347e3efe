// The objects of a running program, read from its memory with its own
// debug information: the frame each function's prologue takes, on small
// hand-made modules; and on a small program built without optimisation by
// the compiler a browser can run, in both versions of DWARF it writes, the
// view table's types, functions, globals and vtables, and the values read
// while the program waits for input under Node.js's WASI.
import assert from "node:assert/strict";
import { mkdtemp, open, rm } from "node:fs/promises";
import { tmpdir } from "node:os";
import { join } from "node:path";
import { after, before, describe, test } from "node:test";
import { WASI } from "node:wasi";
import { compilerIn } from "../tools/wasi_build.js";
import { readModule } from "../src/source/wasm_module.js";
import { wasmFrames } from "../src/source/call_path.js";
import { viewTable } from "../src/objects/view_table.js";
import { readObjects } from "../src/objects/read_objects.js";

// The compiler as the site serves it (ENEMY_COMPILER).
assert.ok(process.env.ENEMY_COMPILER, "ENEMY_COMPILER names the folder of the site's compiler");
const compiler = await compilerIn(process.env.ENEMY_COMPILER);

// A module of one function, (func (local i32 i32) <code>), and a global.
function moduleWith(code) {
  const body = [0x01, 0x02, 0x7f, ...code, 0x0b];
  return new Uint8Array([
    ...[0x00, 0x61, 0x73, 0x6d, 0x01, 0x00, 0x00, 0x00],
    ...[0x01, 0x04, 0x01, 0x60, 0x00, 0x00], // types: () -> ()
    ...[0x03, 0x02, 0x01, 0x00], // functions
    ...[0x06, 0x06, 0x01, 0x7f, 0x01, 0x41, 0x00, 0x0b], // (global (mut i32) (i32.const 0))
    ...[0x0a, body.length + 2, 0x01, body.length, ...body], // code
  ]);
}

test("a function's frame is what its prologue takes off the stack pointer", () => {
  const [get, set, tee, get0] = [0x23, 0x24, 0x22, 0x20];
  const [constant, sub, add, drop] = [0x41, 0x6b, 0x6a, 0x1a];
  for (const [what, code, frame] of [
    [
      "unoptimised, through locals",
      [get, 0, 0x21, 0, constant, 32, 0x21, 1, get0, 0, get0, 1, sub, 0x21, 1, get0, 1, set, 0],
      { global: 0, size: 32, sets: true },
    ],
    [
      "optimised, kept in a local",
      [get, 0, constant, 16, sub, tee, 0, set, 0],
      { global: 0, size: 16, sets: true },
    ],
    [
      "a leaf, which uses it without storing it",
      [get, 0, constant, 16, sub, 0x21, 0],
      { global: 0, size: 16, sets: false },
    ],
    // 0xe0 0x00 is 96 as a signed LEB128: two bytes.
    [
      "a larger frame",
      [get, 0, constant, 0xe0, 0x00, sub, tee, 0, set, 0],
      { global: 0, size: 96, sets: true },
    ],
    ["none, when the stack pointer is only restored", [get0, 0, constant, 16, add, set, 0], null],
    [
      "none, when what is stored was not taken off it",
      [constant, 16, get, 0, drop, sub, set, 0],
      null,
    ],
  ]) {
    assert.deepEqual(readModule(moduleWith(code)).functions[0].frame, frame, what);
  }
});

// The program: two units, so that the one with main only declares the
// classes whose virtual functions the other defines, and the table must
// find their layout there; a base and a derived class with virtual
// functions and a static member; arrays, pointers null and not, a pointer
// to a derived object through its base, a string, a double, a ring of
// pointers; a function pointer; and a function that waits for input in an
// inner block, with another block after it.
const HEADER = `#pragma once
class Base {
public:
  Base();
  virtual ~Base();
  virtual void Show() const;
  virtual int Power() const;
  static int s_nCount;
  int m_nHp;
  int m_nAttack;
};
class Derived : public Base {
public:
  Derived();
  void Show() const override;
  int m_nSpeed;
};
`;
const CLASSES = `#include <stdio.h>
#include "fixture.h"
namespace {
struct Local { int a; };
Local g_local = {11};
}
int Base::s_nCount = 0;
Base::Base() : m_nHp(0), m_nAttack(0) { ++s_nCount; }
Base::~Base() {}
void Base::Show() const { printf("%d %d\\n", m_nHp, g_local.a); }
int Base::Power() const { return m_nAttack; }
Derived::Derived() : m_nSpeed(7) {}
void Derived::Show() const { printf("%d %d\\n", m_nHp, m_nSpeed); }
`;
const MAIN = `#include <stdio.h>
#include "fixture.h"
struct Point { short x; short y; };
struct Node { int value; Node* next; };
enum Kind { kHuman = 1, kBird = 2 };
namespace {
struct Local { double b; };
Local g_local = {2.5};
}
Kind g_eKind = kBird;
Base g_aEnemies[2];
Base* g_apTable[2];
Base* g_pNothing = nullptr;
Point g_aPoints[3] = {{1, -2}, {3, 4}, {5, 6}};
const char* g_pszName = "abc";
char g_acBuffer[4096] = "hello";
double g_dRate = 1.5;
Node g_ring = {1, &g_ring};
int Wait(const Base* enemy, int times);
int (*g_pfnWait)(const Base*, int) = Wait;
int Wait(const Base* enemy, int times) {
  char line[8] = "xy";
  int read = 0;
  for (int i = 0; i < times; ++i) {
    read += static_cast<int>(fread(line, 1, sizeof line, stdin));
  }
  {
    int later = 5;
    read += later;
  }
  return read + enemy->Power();
}
int main() {
  Derived derived;
  derived.m_nHp = 42;
  g_apTable[0] = new Derived;
  g_aEnemies[1].m_nAttack = 9;
  Base& ref = derived;
  printf("%p %d %s %s %g %d %d %g\\n", static_cast<void*>(g_pNothing), g_aPoints[1].y, g_pszName,
         g_acBuffer, g_dRate, g_ring.value, g_eKind, g_local.b);
  return g_pfnWait(&ref, 1) > 1000;
}
`;

const encoder = new TextEncoder();
const TREE = {
  "fixture.h": encoder.encode(HEADER),
  "classes.cpp": encoder.encode(CLASSES),
  "main.cpp": encoder.encode(MAIN),
};

async function build(flags) {
  const objects = {};
  for (const source of ["classes.cpp", "main.cpp"]) {
    const build = { includes: [], flags: ["-std=c++17", "-O0", ...flags] };
    objects[source.replace(".cpp", ".o")] = (await compiler.compile(TREE, source, build)).object;
  }
  return compiler.link(objects);
}

let folder;
before(async () => (folder = await mkdtemp(join(tmpdir(), "enemy-objects-"))));
after(() => rm(folder, { recursive: true }));

// Runs `wasm` with a line on its standard input, and reads its objects,
// by `table`, at its first read: what readObjects returns.
async function objectsAtWait(wasm, table) {
  const inputFile = join(folder, "input");
  const input = await open(inputFile, "w+");
  try {
    await input.write("hi\n", 0);
    const wasi = new WASI({ version: "preview1", stdin: input.fd, returnOnExit: true });
    let instance;
    let objects = null;
    const system = {
      ...wasi.wasiImport,
      fd_read(...args) {
        if (objects === null) {
          const limit = Error.stackTraceLimit;
          Error.stackTraceLimit = 100;
          const { stack } = new Error();
          Error.stackTraceLimit = limit;
          objects = readObjects(table, {
            memory: instance.exports.memory.buffer,
            stackPointer: instance.exports.__stack_pointer.value,
            frames: wasmFrames(stack),
          });
        }
        return wasi.wasiImport.fd_read(...args);
      },
    };
    instance = await WebAssembly.instantiate(await WebAssembly.compile(wasm), {
      wasi_snapshot_preview1: system,
    });
    assert.equal(wasi.start(instance), 0);
    return objects;
  } finally {
    await input.close();
  }
}

// A value's child by name, down a path of names.
function at(value, ...names) {
  return names.reduce((found, name) => {
    const child = found.children.find((each) => each.name === name);
    assert.ok(child, `${found.name} has ${name}`);
    return child;
  }, value);
}

for (const [dwarf, flags] of [
  ["DWARF 4", []],
  ["DWARF 5", ["-gdwarf-5"]],
]) {
  describe(`a program built with ${dwarf}`, () => {
    let table;
    let objects;
    before(async () => {
      const wasm = await build(flags);
      table = viewTable(wasm);
      objects = await objectsAtWait(wasm, table);
    });

    const typeNamed = (name) => {
      const type = table.types.find((each) => each.name === name);
      assert.ok(type, `a type named ${name}`);
      return type;
    };
    const nameOf = (id) => table.types[id].name;

    test("classes have their members, bases, static members and virtual functions", () => {
      const base = typeNamed("Base");
      assert.equal(base.size, 12);
      assert.equal(base.vptr, 0);
      assert.deepEqual(
        base.members.map((member) => [member.name, member.offset, nameOf(member.type)]),
        [
          ["m_nHp", 4, "int"],
          ["m_nAttack", 8, "int"],
        ],
      );
      assert.deepEqual(base.virtuals, [
        { name: "~Base", slot: 0 },
        { name: "Show", slot: 2 },
        { name: "Power", slot: 3 },
      ]);
      assert.deepEqual(
        base.statics.map((member) => member.name),
        ["s_nCount"],
      );
      const derived = typeNamed("Derived");
      assert.deepEqual(
        derived.bases.map((each) => [nameOf(each.type), each.offset]),
        [["Base", 0]],
      );
      assert.deepEqual(
        derived.members.map((member) => [member.name, member.offset]),
        [["m_nSpeed", 12]],
      );
      assert.equal(derived.vptr, 0);
      // The same type in both units is one.
      assert.equal(table.types.filter((each) => each.name === "Base").length, 1);
    });

    test("types are named as the source writes them", () => {
      const names = new Map(table.globals.map((global) => [global.name, nameOf(global.type)]));
      assert.deepEqual(Object.fromEntries(names), {
        g_aEnemies: "Base [2]",
        g_apTable: "Base *[2]",
        g_pNothing: "Base *",
        g_aPoints: "Point [3]",
        g_pszName: "const char *",
        g_acBuffer: "char [4096]",
        g_dRate: "double",
        g_ring: "Node",
        g_pfnWait: "int (*)(const Base *, int)",
        g_eKind: "Kind",
        g_local: "Local",
      });
      const wait = table.functions.find((fn) => fn.name === "Wait");
      assert.deepEqual(
        wait.variables.map((variable) => [variable.name, nameOf(variable.type)]),
        [
          ["enemy", "const Base *"],
          ["times", "int"],
          ["line", "char [8]"],
          ["read", "int"],
          ["i", "int"],
          ["later", "int"],
        ],
      );
      const main = table.functions.find((fn) => fn.name === "main");
      assert.deepEqual(
        main.variables.map((variable) => nameOf(variable.type)),
        ["Derived", "Base &"],
      );
    });

    test("each vtable names its class and the function of each slot", () => {
      const byClass = Object.fromEntries(
        Object.values(table.vtables).map((vtable) => [nameOf(vtable.class), vtable.slots]),
      );
      assert.deepEqual(byClass, {
        Base: ["Base::~Base", "Base::~Base", "Base::Show", "Base::Power"],
        Derived: ["Derived::~Derived", "Derived::~Derived", "Derived::Show", "Base::Power"],
      });
    });

    test("each frame of the wait has its parameters and variables", () => {
      assert.deepEqual(
        objects.scopes.map((scope) => scope.function),
        ["Wait", "main"],
      );
      const [wait, main] = objects.scopes.map(
        (scope) => new Map(scope.values.map((value) => [value.name, value])),
      );
      assert.equal(wait.get("times").value, "1");
      assert.equal(wait.get("read").value, "0");
      assert.equal(wait.get("i").value, "0");
      assert.ok(!wait.has("later"), "a block the wait is not in has no values");
      assert.equal(wait.get("line").text, "xy");
      assert.equal(at(wait.get("line"), "[1]").value, "121 'y'");
      const derived = main.get("derived");
      assert.equal(at(derived, "Base", "m_nHp").value, "42");
      assert.equal(at(derived, "m_nSpeed").value, "7");
      // The pointer and the reference lead to the same object.
      assert.equal(wait.get("enemy").value, main.get("ref").value);
    });

    test("a pointer to a base shows the class its object really is", () => {
      const wait = objects.scopes[0].values;
      const enemy = wait.find((value) => value.name === "enemy");
      assert.equal(enemy.type, "const Base *");
      assert.equal(enemy.dynamicType, "Derived");
      assert.deepEqual(enemy.virtuals, [
        { name: "~Base", runs: "Derived::~Derived" },
        { name: "Show", runs: "Derived::Show" },
        { name: "Power", runs: "Base::Power" },
      ]);
      assert.equal(at(enemy, "*enemy").type, "Derived");
      assert.equal(at(enemy, "*enemy", "Base", "m_nHp").value, "42");
      assert.equal(at(enemy, "*enemy", "m_nSpeed").value, "7");
    });

    test("globals and static members are read from memory", () => {
      const globals = new Map(objects.globals.map((value) => [value.name, value]));
      assert.equal(at(globals.get("g_aEnemies"), "[1]", "m_nAttack").value, "9");
      assert.equal(at(globals.get("g_aEnemies"), "[0]", "m_nAttack").value, "0");
      assert.equal(at(globals.get("g_aPoints"), "[0]", "y").value, "-2");
      assert.equal(globals.get("g_pNothing").value, null);
      assert.deepEqual(globals.get("g_pNothing").children, []);
      assert.equal(globals.get("g_pszName").text, "abc");
      // A buffer of characters longer than a string is read shows its text alone.
      assert.equal(globals.get("g_acBuffer").text, "hello");
      assert.deepEqual(globals.get("g_acBuffer").children, []);
      assert.equal(globals.get("g_pfnWait").function, "Wait");
      assert.equal(globals.get("g_eKind").value, "2");
      assert.equal(globals.get("g_eKind").enumerator, "kBird");
      // A class of an anonymous namespace is its own unit's: each of the
      // two named Local has its own members.
      const locals = objects.globals.filter((value) => value.name === "g_local");
      assert.deepEqual(
        locals.map((local) => local.children.map((member) => [member.name, member.value])),
        [[["a", "11"]], [["b", "2.5"]]],
      );
      assert.equal(globals.get("g_dRate").value, "1.5");
      const table0 = at(globals.get("g_apTable"), "[0]");
      assert.equal(table0.dynamicType, "Derived");
      assert.equal(at(table0, "*[0]", "m_nSpeed").value, "7");
      assert.equal(at(globals.get("g_apTable"), "[1]").value, null);
      // Two in the array, the one on the stack and the one on the heap.
      assert.deepEqual(objects.classMembers, {
        Base: [{ name: "s_nCount", type: "int", value: "4", children: [] }],
      });
    });

    test("a ring of pointers is cut where it comes back", () => {
      const ring = objects.globals.find((value) => value.name === "g_ring");
      const next = at(ring, "next", "*next");
      assert.equal(at(next, "value").value, "1");
      assert.equal(at(next, "next", "*next").note, "shown above");
    });
  });
}
