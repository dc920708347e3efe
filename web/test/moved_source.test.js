// A change to a program's source moves its line table with it, with no
// number kept by hand: the build's variant of enemy_one (web/CMakeLists.txt)
// has three comment lines before main. Its shipped code is enemy_one's,
// byte for byte, and in its line table every step of main.cpp from main on
// is three lines further down, while the steps before main and in the
// library's files stay where they were.
import assert from "node:assert/strict";
import { readFile } from "node:fs/promises";
import { join } from "node:path";
import { test } from "node:test";
import { decodeLineTable } from "../src/source/line_table_format.js";
import { PROGRAMS, SITE, siteAddressOf } from "./page.js";

const MOVED = process.env.ENEMY_MOVED;
const MAIN = "programs/enemy_one/main.cpp";

test("three lines put before main move main's steps down by three", async (t) => {
  if (!MOVED) {
    t.skip("ENEMY_MOVED names the variant's build folder");
    return;
  }
  const table = async (path) => decodeLineTable(JSON.parse(await readFile(path, "utf8")));
  const enemyOne = PROGRAMS.find((program) => program.name === "enemy_one");
  const original = await table(join(SITE, enemyOne.lineTable));
  const moved = await table(join(MOVED, "enemy_one_moved.lines.json"));
  assert.ok(
    (await readFile(join(MOVED, "enemy_one_moved.wasm"))).equals(
      await readFile(join(SITE, enemyOne.wasm)),
    ),
    "the shipped code is the same",
  );
  const lines = (await readFile(siteAddressOf(MAIN), "utf8")).split("\n");
  const mainAt = lines.findIndex((line) => line.startsWith("int main(")) + 1;
  let before = 0;
  let after = 0;
  const expected = new Map(
    [...original.calls].map(([offset, { callee, steps }]) => [
      offset,
      {
        callee,
        steps: steps.map((step) => {
          if (step.file !== MAIN) {
            return step;
          }
          step.line < mainAt ? before++ : after++;
          return { ...step, line: step.line < mainAt ? step.line : step.line + 3 };
        }),
      },
    ]),
  );
  assert.ok(before > 0 && after > 0, "main.cpp has steps both before main and in it");
  assert.deepEqual(moved, { ...original, calls: expected });
});
