// The program's objects as the page shows them at each wait, read from the
// shipped programs' debug builds, with no compiler fetched:
// enemy_one's stats with the hit points just typed, marked as changed at
// the next wait; enemy_roster's table of CEnemy pointers with a humanoid
// and a bird, each its own class with its own members and virtual
// functions, the third slot null; enemy_array's two fixed arrays;
// enemy_registry's global table, class-wide counts and `this` in
// CEnemyBird::Input; the view opened halfway through a dialogue, landing
// at the same wait with the same screen. And from a build made in the
// page: a learner's own struct and local, with the values as a screen
// reader and the keyboard reach them.
import assert from "node:assert/strict";
import { readFile } from "node:fs/promises";
import { after, before } from "node:test";
import { EVERY_BROWSER, test } from "./browsers.js";
import { BROWSER, siteAddressOf, startBrowser } from "./page.js";

let browser;
before(async () => (browser = await startBrowser()));
after(() => browser.close());

const mainOf = (program) => `programs/${program}/main.cpp`;

// A page of a fresh profile on `program`, built in the page (with main.cpp
// as `source`, where given), waiting for its first line, with the objects'
// view open.
async function builtPage(program, source = null) {
  const page = await browser.freshPage({ language: "en" });
  await page.start(program);
  if (source !== null) {
    await page.editFile(mainOf(program), source);
  }
  assert.equal(await page.build(), "built");
  const status = await page.startedBuild();
  await page.page.click("#objects");
  await page.page.focus(".xterm-helper-textarea");
  return { page, status };
}

// A page of a fresh profile on the shipped `program`, waiting for its
// first line, with the objects' view open; `fetched()` asserts that it
// fetched no part of the compiler.
async function shippedPage(program) {
  const page = await browser.freshPage({ language: "en" });
  const fetched = [];
  page.page.on("request", (request) => fetched.push(new URL(request.url()).pathname));
  const status = await page.start(program);
  await page.page.click("#objects");
  await page.page.focus(".xterm-helper-textarea");
  const noCompiler = () =>
    assert.deepEqual(
      fetched.filter((path) => path.includes("/compiler/")),
      [],
    );
  return { page, status, noCompiler };
}

// Waits until the view shows the wait `wait` (counted from 1) and returns
// what `read` reads of it in the page.
async function objectsAt(page, wait, read) {
  await page.waitForInput(wait - 1);
  await page.page.waitForSelector(`#objects-view[data-reads="${wait}"] [data-scope="main"]`);
  return page.page.evaluate(read);
}

test(
  "enemy_one's stats, with the hit points just typed marked as changed",
  EVERY_BROWSER,
  async () => {
    const { page, status, noCompiler } = await shippedPage("enemy_one");
    const stats = () => {
      const value = (name) =>
        document.querySelector(
          `#objects-view [data-scope="main"] [data-name="stats"] [data-name="${name}"]`,
        );
      return {
        type: document.querySelector('#objects-view [data-scope="main"] [data-name="stats"]')
          .dataset.type,
        hp: value("m_nHp").dataset.value,
        changed: value("m_nHp").dataset.changed ?? "false",
      };
    };
    assert.deepEqual(await objectsAt(page, status.reads, stats), {
      type: "CEnemyStats",
      hp: "0",
      changed: "false",
    });
    await page.typeLine("120");
    assert.deepEqual(await objectsAt(page, status.reads + 1, stats), {
      type: "CEnemyStats",
      hp: "120",
      changed: "true",
    });
    noCompiler();
    page.assertNoErrors();
    await page.close();
  },
);

test(
  "enemy_roster's table: a humanoid and a bird, each its own class, and a null",
  EVERY_BROWSER,
  async () => {
    const { page, status, noCompiler } = await shippedPage("enemy_roster");
    await page.typeLines(["1", "10 20 30", "2", "40 50 60"], status);
    const table = await objectsAt(page, status.reads + 4, () => {
      const slot = (index) =>
        document.querySelector(
          `#objects-view [data-scope="main"] [data-name="table"] > * [data-name="[${index}]"]`,
        ) ??
        document.querySelector(
          `#objects-view [data-scope="main"] [data-name="table"] [data-name="[${index}]"]`,
        );
      const member = (index, name) =>
        slot(index).querySelector(`[data-name="${name}"]`)?.dataset.value;
      return {
        types: [0, 1, 2].map((index) => slot(index).dataset.dynamicType ?? null),
        values: [0, 1, 2].map((index) => (index === 2 ? slot(index).dataset.value : null)),
        human: [member(0, "m_nHp"), member(0, "m_nWalkSpeed")],
        bird: [member(1, "m_nHp"), member(1, "m_nFlySpeed")],
        input: slot(1).querySelector('[data-virtual="Input"]')?.dataset.runs,
        counts: Object.fromEntries(
          [...document.querySelectorAll("#objects-view [data-class-members]")].map((part) => [
            part.dataset.classMembers,
            part.querySelector('[data-name="s_nCount"]')?.dataset.value ?? null,
          ]),
        ),
      };
    });
    assert.deepEqual(table.types, ["CEnemyHuman", "CEnemyBird", null]);
    assert.equal(table.values[2], "null");
    assert.deepEqual(table.human, ["10", "30"]);
    assert.deepEqual(table.bird, ["40", "60"]);
    assert.equal(table.input, "CEnemyBird::Input");
    noCompiler();
    page.assertNoErrors();
    await page.close();
  },
);

test("enemy_array's two fixed arrays in main, element by element", EVERY_BROWSER, async () => {
  const { page, status, noCompiler } = await shippedPage("enemy_array");
  const arrays = await objectsAt(page, status.reads, () =>
    ["humans", "birds"].map((name) => {
      const array = document.querySelector(
        `#objects-view [data-scope="main"] [data-name="${name}"]`,
      );
      return {
        type: array.dataset.type,
        elements: [...array.querySelectorAll(":scope > [role=group] > [role=treeitem]")].map(
          (element) => [
            element.dataset.name,
            element.dataset.type,
            element.querySelector('[data-name="m_nHp"]').dataset.value,
          ],
        ),
      };
    }),
  );
  const three = [0, 1, 2].map((index) => [`[${index}]`, "CEnemyStats", "0"]);
  assert.deepEqual(arrays, [
    { type: "CEnemyStats [3]", elements: three },
    { type: "CEnemyStats [3]", elements: three },
  ]);
  noCompiler();
  page.assertNoErrors();
  await page.close();
});

test(
  "enemy_registry's global table, the counts of each class, and this in CEnemyBird::Input",
  EVERY_BROWSER,
  async () => {
    const { page, status, noCompiler } = await shippedPage("enemy_registry");
    await page.typeLines(["1", "10 20 30", "2", "40 50"], status);
    // It waits for the bird's fly speed, in CEnemyBird::Input.
    const seen = await objectsAt(page, status.reads + 4, () => {
      const self = document.querySelector(
        '#objects-view [data-scope="CEnemyBird::Input"] [data-name="this"]',
      );
      const table = document.querySelector(
        '#objects-view [data-scope="globals"] [data-name="g_pEnemyTable"]',
      );
      const slot = (index) => table.querySelector(`[data-name="[${index}]"]`);
      const count = (name) =>
        document.querySelector(
          `#objects-view [data-class-members="${name}"] [data-name="s_nCount"]`,
        )?.dataset.value;
      return {
        self: [self.dataset.dynamicType, self.querySelector('[data-name="m_nHp"]').dataset.value],
        table: [0, 1, 2].map(
          (index) => slot(index).dataset.dynamicType ?? slot(index).dataset.value,
        ),
        counts: ["CEnemy", "CEnemyHuman", "CEnemyBird"].map(count),
      };
    });
    assert.deepEqual(seen, {
      self: ["CEnemyBird", "40"],
      table: ["CEnemyHuman", "CEnemyBird", "null"],
      counts: ["2", "1", "1"],
    });
    noCompiler();
    page.assertNoErrors();
    await page.close();
  },
);

test(
  "a learner's own struct and local, read as a screen reader reads them",
  EVERY_BROWSER,
  async () => {
    const source = (await readFile(siteAddressOf(mainOf("enemy_one")), "utf8")).replace(
      "int main() {\n",
      "struct Point {\n  int x;\n  int y;\n};\n\nint main() {\n  Point spot{3, 4};\n  (void)spot;\n",
    );
    const { page, status } = await builtPage("enemy_one", source);
    const spot = await objectsAt(page, status.reads, () => {
      const value = document.querySelector('#objects-view [data-scope="main"] [data-name="spot"]');
      return {
        type: value.dataset.type,
        x: value.querySelector('[data-name="x"]').dataset.value,
        y: value.querySelector('[data-name="y"]').dataset.value,
      };
    });
    assert.deepEqual(spot, { type: "Point", x: "3", y: "4" });
    // Chromium's accessibility tree names each value by its line.
    if (BROWSER === "chromium") {
      const snapshot = await page.page.accessibility.snapshot({
        root: await page.page.$("#objects-view"),
        interestingOnly: false,
      });
      const names = [];
      const walk = (node) => {
        names.push(node.name ?? "");
        (node.children ?? []).forEach(walk);
      };
      walk(snapshot);
      assert.ok(
        names.some((name) => /^x 3\b/.test(name)),
        `no value read as "x 3": ${JSON.stringify(names.slice(0, 40))}`,
      );
    }
    // By keyboard: Left closes an object, Right opens it, Down goes into it.
    const spotItem = '#objects-view [data-scope="main"] [data-name="spot"]';
    await page.page.focus(spotItem);
    const states = [];
    for (const key of ["ArrowLeft", "ArrowRight", "ArrowDown"]) {
      await page.page.keyboard.press(key);
      states.push(
        await page.page.evaluate(
          (selector) => [
            document.querySelector(selector).getAttribute("aria-expanded"),
            document.activeElement.dataset.name,
          ],
          spotItem,
        ),
      );
    }
    assert.deepEqual(states, [
      ["false", "spot"],
      ["true", "spot"],
      ["true", "x"],
    ]);
    page.assertNoErrors();
    await page.close();
  },
);

test(
  "the view opened halfway through a dialogue lands at the same wait with the same screen, and the next run starts there",
  EVERY_BROWSER,
  async () => {
    const lines = ["1", "10 20 30", "2", "40 50 60"];
    // The dialogue as the shipped program alone shows it.
    const alone = await browser.freshPage({ language: "en" });
    let status = await alone.typeLines(lines.slice(0, 2), await alone.start("enemy_roster"));
    const screenAt = await alone.screen();
    status = await alone.typeLines(lines.slice(2), status);
    const screenAfter = await alone.screen();
    await alone.close();

    const page = await browser.freshPage({ language: "en" });
    const fetched = [];
    page.page.on("request", (request) => fetched.push(new URL(request.url()).pathname));
    const atWait = await page.typeLines(lines.slice(0, 2), await page.start("enemy_roster"));
    const callPath = (reads) =>
      page.page.waitForFunction(
        (wait) => {
          const path = document.querySelector(`#call-path[data-reads="${wait}"]`);
          const steps = [...(path?.querySelectorAll("button") ?? [])];
          return steps.length > 0 && steps.map((step) => step.textContent).join(" > ");
        },
        {},
        reads,
      );
    const shippedPath = await (await callPath(atWait.reads)).jsonValue();
    await page.page.click("#objects");
    await page.page.focus(".xterm-helper-textarea");
    const human = await objectsAt(
      page,
      atWait.reads,
      () =>
        document.querySelector(
          '#objects-view [data-scope="main"] [data-name="table"] [data-name="[0]"]',
        ).dataset.dynamicType,
    );
    assert.equal(human, "CEnemyHuman");
    assert.deepEqual(await page.status(), atWait);
    assert.deepEqual(await page.screen(), screenAt);
    // The call path reads the debug build's own line table.
    assert.equal(await (await callPath(atWait.reads)).jsonValue(), shippedPath);
    // The run goes on from there on the debug build.
    const end = await page.typeLines(lines.slice(2), atWait);
    assert.deepEqual(await page.screen(), screenAfter);
    assert.equal(end.reads, status.reads);
    const bird = await objectsAt(
      page,
      end.reads,
      () =>
        document.querySelector(
          '#objects-view [data-scope="main"] [data-name="table"] [data-name="[1]"]',
        ).dataset.dynamicType,
    );
    assert.equal(bird, "CEnemyBird");
    // Run again, the program starts on it: the first wait shows its objects.
    await page.control("c");
    await page.waitForEnd();
    await page.press("Enter");
    await objectsAt(page, 1, () => true);
    assert.equal(await page.page.$eval("#status", (element) => element.dataset.build), "original");
    assert.deepEqual(
      fetched.filter((path) => path.includes("/compiler/")),
      [],
    );
    assert.ok(fetched.some((path) => path.endsWith("/enemy_roster.view.json")));
    page.assertNoErrors();
    await page.close();
  },
);
