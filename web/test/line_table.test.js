// The line tables, on small fixtures: how the build reads a module's calls
// and matches the shipped calls to their sources, and how the page turns a
// read's stack into the path from main.
import assert from "node:assert/strict";
import { test } from "node:test";
import { callPath, locations, wasmFrames } from "../src/source/call_path.js";
import { decodeLineTable, encodeLineTable } from "../src/source/line_table_format.js";
import { buildLineTable, displayName } from "../src/source/line_table_build.js";
import { readModule } from "../src/source/wasm_module.js";

test("a module's calls: offsets in the module, imports counted first, names", () => {
  // (import "m" "f" (func)) (table 1 funcref)
  // (func $main (call 0) (call_indirect (i32.const 0)))
  const module = Buffer.from([
    ...[0x00, 0x61, 0x73, 0x6d, 0x01, 0x00, 0x00, 0x00],
    ...[0x01, 0x04, 0x01, 0x60, 0x00, 0x00], // types
    ...[0x02, 0x07, 0x01, 0x01, 0x6d, 0x01, 0x66, 0x00, 0x00], // imports
    ...[0x03, 0x02, 0x01, 0x00], // functions
    ...[0x04, 0x04, 0x01, 0x70, 0x00, 0x01], // tables
    ...[0x0a, 0x0b, 0x01, 0x09, 0x00, 0x10, 0x00, 0x41, 0x00, 0x11, 0x00, 0x00, 0x0b], // code
    ...[
      0x00,
      0x0e,
      0x04,
      ...Buffer.from("name"),
      0x01,
      0x07,
      0x01,
      0x01,
      0x04,
      ...Buffer.from("main"),
    ],
  ]);
  const { codeStart, functions, names } = readModule(module);
  assert.equal(codeStart, 35);
  assert.deepEqual(functions, [
    {
      index: 1,
      start: 37,
      end: 46,
      calls: [
        { offset: 38, callee: 0 },
        { offset: 42, callee: null },
      ],
      frame: null,
    },
  ]);
  assert.equal(names.get(1), "main");
  const unknown = Buffer.from(module);
  unknown[40] = 0xfe; // i32.const becomes an opcode the reader does not know
  assert.throws(() => readModule(unknown), /unknown opcode 0xfe/);
});

test("display names drop the parameters and the anonymous namespace", () => {
  for (const [demangled, shown] of [
    ["main", "main"],
    ["(anonymous namespace)::EntryEnemies()", "EntryEnemies"],
    ["CEnemy::Print() const", "CEnemy::Print"],
    ["InputSpeed(EnemyKind, int&)", "InputSpeed"],
    ["Console::Console(ByteSource&, ByteSink&, void (*)(int))", "Console::Console"],
  ]) {
    assert.equal(displayName(demangled), shown);
  }
});

// A program whose main calls Entry and WaitForKey, both of which the
// optimiser inlined into main; Entry reads twice and calls one function
// indirectly. ReadNumber stays a function of its own.
const at = (fn, file, line) => ({ fn, file, line });
const SOURCE_CALLS = new Map([
  [
    "main",
    [
      { callee: "Entry()", chain: [at("main", "main.cpp", 10)] },
      { callee: "WaitForKey()", chain: [at("main", "main.cpp", 12)] },
    ],
  ],
  [
    "Entry()",
    [
      { callee: "ReadNumber(int&)", chain: [at("Entry()", "main.cpp", 3)] },
      { callee: null, chain: [at("Entry()", "main.cpp", 5)] },
      { callee: "ReadNumber(int&)", chain: [at("Entry()", "main.cpp", 7)] },
      { callee: "Printf(char const*, ...)", chain: null }, // merged by the compiler
    ],
  ],
  [
    "WaitForKey()",
    [{ callee: "Console::WaitForKey()", chain: [at("WaitForKey()", "console.cpp", 20)] }],
  ],
  [
    "ReadNumber(int&)",
    [{ callee: "Console::ReadNumber(int&)", chain: [at("ReadNumber(int&)", "console.cpp", 9)] }],
  ],
]);
const SHIPPED = [
  {
    name: "main",
    calls: [
      { offset: 100, callee: "ReadNumber(int&)" },
      { offset: 110, callee: null },
      { offset: 120, callee: "ReadNumber(int&)" },
      { offset: 125, callee: "Printf(char const*, ...)" },
      { offset: 130, callee: "Console::WaitForKey()" },
    ],
  },
  { name: "ReadNumber(int&)", calls: [{ offset: 200, callee: "Console::ReadNumber(int&)" }] },
];
const LESSON = new Set(["main.cpp", "console.h"]);
const DECLARATIONS = new Map([
  ["ReadNumber(int&)", { file: "console.h", line: 16 }],
  ["WaitForKey()", { file: "console.h", line: 20 }],
  ["Console::WaitForKey()", { file: "console_session.h", line: 26 }],
]);
const TABLE = buildLineTable({
  sourceCalls: SOURCE_CALLS,
  shippedFunctions: SHIPPED,
  lessonFiles: LESSON,
  declarations: DECLARATIONS,
});

test("shipped calls take their sources' lines, inlined functions expanded", () => {
  const readable = Object.fromEntries(
    [...TABLE.calls].map(([offset, { callee, steps }]) => [
      offset,
      [callee, ...steps.map(({ fn, file, line }) => `${fn} ${file}:${line}`)],
    ]),
  );
  assert.deepEqual(readable, {
    // the k-th call of a callee is the k-th in the source
    100: ["ReadNumber", "main main.cpp:10", "Entry main.cpp:3"],
    110: [null, "main main.cpp:10", "Entry main.cpp:5"],
    120: ["ReadNumber", "main main.cpp:10", "Entry main.cpp:7"],
    // a chain stops at the first function outside the files shown
    130: [null, "main main.cpp:12", "WaitForKey console.cpp:20"],
  });
  // ReadNumber's own calls are not the lesson's: its file is not shown.
  assert.deepEqual(
    TABLE.declarations,
    new Map([
      ["ReadNumber", { file: "console.h", line: 16 }],
      ["WaitForKey", { file: "console.h", line: 20 }],
    ]),
  );
});

test("a table is stored with each name and file once, and read back whole", () => {
  const stored = encodeLineTable(TABLE);
  assert.deepEqual(stored.files, ["main.cpp", "console.cpp", "console.h"]);
  assert.deepEqual(stored.functions, ["main", "Entry", "ReadNumber", "WaitForKey"]);
  assert.deepEqual(stored.calls[110], [-1, [0, 0, 10], [1, 0, 5]]);
  assert.deepEqual(decodeLineTable(JSON.parse(JSON.stringify(stored))), TABLE);
});

test("a table that cannot match its sources is refused", () => {
  const extra = structuredClone(SHIPPED);
  extra[0].calls.push({ offset: 140, callee: "ReadNumber(int&)" });
  assert.throws(
    () =>
      buildLineTable({
        sourceCalls: SOURCE_CALLS,
        shippedFunctions: extra,
        lessonFiles: LESSON,
        declarations: DECLARATIONS,
      }),
    /main: 3 call\(s\) of ReadNumber\(int&\), against 2/,
  );
});

test("frames of Chromium's and Firefox's stack traces, innermost first", () => {
  const chromium = [
    "Error",
    "    at Object.enemyRead (http://x/src/program_runner.js:46:64)",
    "    at ReadNumber(int&) (http://x/programs/p.wasm:wasm-function[19]:0xc8)",
    "    at http://x/programs/p.wasm:wasm-function[55]:0x64",
  ].join("\n");
  const firefox =
    "enemyRead@http://x/src/program_runner.js:46:64\n@http://x/p.wasm:wasm-function[19]:0xc8\n";
  assert.deepEqual(wasmFrames(chromium), [
    { index: 19, offset: 200 },
    { index: 55, offset: 100 },
  ]);
  assert.deepEqual(wasmFrames(firefox), [{ index: 19, offset: 200 }]);
  assert.deepEqual(wasmFrames("Error\n    at <anonymous>"), []);
});

test("the path from main to the read ends at the reader's declaration", () => {
  const path = (...offsets) =>
    callPath(
      offsets.map((offset) => ({ index: 0, offset })),
      TABLE,
      [...LESSON],
    ).map((step) => `${step.fn} ${step.file}:${step.line}${step.declaration ? " (declared)" : ""}`);
  // frames innermost first: ReadNumber's own call, then main's
  assert.deepEqual(path(200, 120), [
    "main main.cpp:10",
    "Entry main.cpp:7",
    "ReadNumber console.h:16 (declared)",
  ]);
  assert.deepEqual(path(999, 130, 888), ["main main.cpp:12", "WaitForKey console.h:20 (declared)"]);
  assert.deepEqual(path(200), [], "no frame of the files shown");
  const steps = callPath([{ index: 0, offset: 100 }], TABLE, [...LESSON]);
  assert.deepEqual(
    locations(steps),
    new Map([
      ["main.cpp", 3],
      ["console.h", 16],
    ]),
    "each file's line is its deepest step's",
  );
});
