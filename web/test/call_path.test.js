// Where each program waits, as the page shows it beside the terminal: at
// every wait of a dialogue, the path from main down to the read and the
// highlighted line of main.cpp, checked against the sources they point
// into; the path's steps and the files' tabs used by mouse and keyboard;
// and the page without its line tables.
import assert from "node:assert/strict";
import { mkdir, readFile } from "node:fs/promises";
import { join } from "node:path";
import { after, before, test } from "node:test";
import { SCREENSHOTS, siteAddressOf, startBrowser } from "./page.js";

let browser;
before(async () => {
  browser = await startBrowser();
  await mkdir(SCREENSHOTS, { recursive: true });
});
after(() => browser?.close());

const sources = new Map();
async function sourceLine(file, line) {
  if (!sources.has(file)) {
    sources.set(file, (await readFile(siteAddressOf(file), "utf8")).split("\n"));
  }
  return sources.get(file)[line - 1];
}

// "CEnemyBird::Input" is called as "Input(".
const called = (fn) => `${fn.slice(fn.lastIndexOf("::") + 2)}(`;

// What the page shows of where the program waits, read in one go with the
// status, so that they belong to the same moment.
function whereItWaits(page) {
  return page.page.evaluate(() => {
    const list = document.getElementById("call-path");
    const tab = document.querySelector('#source [role="tab"][aria-selected="true"]');
    return {
      reads: Number(document.getElementById("status").dataset.reads),
      pathReads: Number(list.dataset.reads),
      steps: [...list.querySelectorAll("li > button")].map((button) => ({
        fn: button.querySelector("code").textContent,
        file: button.dataset.file,
        line: Number(button.dataset.line),
      })),
      shown: tab?.dataset.path,
      highlighted: [...document.querySelectorAll('#source-code [aria-current="location"]')].map(
        (line) => line.textContent.replace(/\n$/, ""),
      ),
    };
  });
}

// Waits until the path and the line of the current wait are shown: at the
// first wait they come with the line table and the sources, after the
// prompt.
async function pathShown(page) {
  await page.page.waitForFunction(
    () =>
      document.getElementById("call-path").dataset.reads ===
        document.getElementById("status").dataset.reads &&
      document.querySelector('#source-code [aria-current="location"]') !== null,
    { timeout: 10_000 },
  );
}

// Each program's dialogue: at each wait, the function the path must end
// with (the one that reads), a function it must pass through, and the
// line then typed. Each has a refusal's key wait where its menus allow.
const DIALOGUES = {
  enemy_one: [
    { reads: "ReadNumber", via: "InputHpAndAttack", type: "120" },
    { reads: "ReadNumber", via: "InputHpAndAttack", type: "35" },
    { reads: "ReadNumber", via: "InputSpeed", type: "7" },
    { reads: "WaitForKey", type: "" },
  ],
  enemy_human: [
    { reads: "ReadNumber", via: "InputEnemy", type: "1 2" },
    { reads: "ReadNumber", via: "InputSpeed", type: "3" },
    { reads: "WaitForKey", type: "" },
  ],
  enemy_pair: [
    { reads: "ReadNumber", via: "InputHuman", type: "1 2 3" },
    { reads: "ReadNumber", via: "InputBird", type: "4" },
    { reads: "ReadNumber", via: "InputBird", type: "5 6" },
    { reads: "WaitForKey", type: "" },
  ],
  enemy_array: [
    { reads: "ReadNumber", via: "ChooseKind", type: "3" },
    { reads: "ShowRetryNotice", via: "ChooseKind", type: "" },
    { reads: "ReadNumber", via: "ChooseKind", type: "2" },
    { reads: "ReadNumber", via: "ChooseCount", type: "4" },
    { reads: "ShowRetryNotice", via: "ChooseCount", type: "" },
    { reads: "ReadNumber", via: "ChooseCount", type: "1" },
    { reads: "ReadNumber", via: "InputEnemies", type: "1 2 3" },
    { reads: "WaitForKey", type: "" },
  ],
  enemy_roster: [
    { reads: "ReadNumber", type: "7" },
    { reads: "ShowRetryNotice", type: "" },
    { reads: "ReadNumber", type: "1" },
    { reads: "ReadNumber", via: "CEnemyHuman::Input", type: "10 20" },
    { reads: "ReadNumber", via: "CEnemyHuman::Input", type: "30" },
    { reads: "ReadNumber", type: "2" },
    { reads: "ReadNumber", via: "CEnemyBird::Input", type: "40" },
    { reads: "ReadNumber", via: "CEnemyBird::Input", type: "50 60" },
    { reads: "ReadNumber", type: "0" },
    { reads: "WaitForKey", type: "" },
  ],
  enemy_registry: [
    { reads: "ReadNumber", via: "EntryEnemies", type: "2" },
    { reads: "ReadNumber", via: "CEnemyBird::Input", type: "1 2" },
    { reads: "ReadNumber", via: "CEnemyBird::Input", type: "3" },
    { reads: "ReadNumber", via: "EntryEnemies", type: "5" },
    { reads: "ShowRetryNotice", via: "EntryEnemies", type: "" },
    { reads: "ReadNumber", via: "EntryEnemies", type: "1" },
    { reads: "ReadNumber", via: "CEnemyHuman::Input", type: "4 5 6" },
    { reads: "ReadNumber", via: "EntryEnemies", type: "0" },
    { reads: "WaitForKey", type: "" },
  ],
};
const OTHER_KIND = {
  "CEnemyHuman::Input": "CEnemyBird::Input",
  "CEnemyBird::Input": "CEnemyHuman::Input",
};

for (const [program, dialogue] of Object.entries(DIALOGUES)) {
  test(`${program}: at every wait, the path to the read and main.cpp's line`, async () => {
    const page = await browser.newPage();
    const main = `programs/${program}/main.cpp`;
    let status = await page.start(program);
    await pathShown(page);
    for (const [index, { reads, via, type }] of dialogue.entries()) {
      const wait = `${program}, wait ${index + 1}`;
      assert.equal(status.state, "waiting", `${wait}: the program still waits`);
      // Shown with the prompt, in the same moment as the status.
      const where = await whereItWaits(page);
      assert.equal(where.pathReads, where.reads, `${wait}: the path is this wait's`);
      const { steps } = where;
      const names = steps.map((step) => step.fn);
      assert.equal(names[0], "main", `${wait}: ${names.join(" > ")}`);
      assert.equal(names.at(-1), reads, `${wait}: ${names.join(" > ")}`);
      if (via) {
        assert.ok(names.includes(via), `${wait}: ${names.join(" > ")} passes through ${via}`);
        assert.ok(!names.includes(OTHER_KIND[via]), `${wait}: not through ${OTHER_KIND[via]}`);
      }
      // Each step's line calls the next step's function; the last is the
      // reader's declaration.
      for (const [at, step] of steps.entries()) {
        const text = await sourceLine(step.file, step.line);
        const callee = steps[at + 1]?.fn ?? step.fn;
        assert.ok(
          text.includes(called(callee)),
          `${wait}: ${step.file}:${step.line} "${text}" calls ${callee}`,
        );
      }
      // main.cpp is shown, its line highlighted: the deepest step in it,
      // whose line calls the step that follows.
      const deepest = steps.findLastIndex((step) => step.file === main);
      assert.equal(where.shown, main);
      assert.deepEqual(where.highlighted, [await sourceLine(main, steps[deepest].line)]);
      assert.ok(
        where.highlighted[0].includes(called(steps[deepest + 1].fn)),
        `${wait}: ${where.highlighted[0]}`,
      );
      if (program === "enemy_registry" && via === "CEnemyBird::Input" && type === "3") {
        await page.screenshot(join(SCREENSHOTS, "web-call-path.png"));
      }
      await page.typeLine(type);
      status = await page.waitForInput(status.reads);
    }
    assert.equal(status.state, "ended");
    const end = await whereItWaits(page);
    assert.deepEqual(
      [end.steps, end.highlighted],
      [[], []],
      "nothing waits once the program has ended",
    );
    page.assertNoErrors();
    await page.close();
  });
}

test("a step opens its file at its line, by mouse or keyboard; the tabs move by arrow keys", async () => {
  const page = await browser.newPage();
  await page.start("enemy_registry");
  await pathShown(page);
  await page.typeLine("1");
  await page.waitForInput(1);
  const tabs = () =>
    page.page.$$eval('#source [role="tab"]', (all) =>
      all.map((tab) => [tab.textContent, tab.getAttribute("aria-selected"), tab.tabIndex]),
    );
  const highlighted = () =>
    page.page.$$eval('#source-code [aria-current="location"]', (lines) =>
      lines.map((line) => line.textContent.trim()),
    );
  // The number beside the highlighted line, as a screen reader reads it
  // (the CSS draws it), against the line the step names.
  const numbered = async (step) => {
    const line = await page.page.$('#source-code [aria-current="location"]');
    const tree = await page.page.accessibility.snapshot({ root: line, interestingOnly: false });
    const firstText = (node) =>
      node.role === "StaticText" ? node.name : (node.children ?? []).map(firstText).find(Boolean);
    const named = await page.page.$eval(step, (button) => button.dataset.line);
    assert.equal(firstText(tree), named, `the number shown beside ${step}'s line`);
  };
  assert.deepEqual(
    (await tabs()).map(([name]) => name),
    ["main.cpp", "console.h", "enemy.h", "enemy.cpp", "enemy_stats.h", "enemy_stats.cpp"],
  );

  // A click on CEnemyHuman::Input's step: enemy.cpp, at the call it makes.
  await page.page.click('#call-path button[data-file="shared/src/enemy.cpp"]');
  assert.deepEqual(
    (await tabs()).find(([name]) => name === "enemy.cpp"),
    ["enemy.cpp", "true", 0],
  );
  assert.deepEqual(await highlighted(), ["CEnemy::Input();"]);
  await numbered('#call-path button[data-file="shared/src/enemy.cpp"]');

  // Enter on the last step, the read's declaration in console.h.
  await page.page.focus("#call-path li:last-child button");
  await page.press("Enter");
  assert.deepEqual(await highlighted(), ["bool ReadNumber(int& target);"]);
  await numbered("#call-path li:last-child button");
  assert.equal((await tabs()).find(([, selected]) => selected === "true")[0], "console.h");

  // From the selected tab, the arrow keys, Home and End choose the file.
  await page.page.focus('#source [role="tab"][aria-selected="true"]');
  await page.press("ArrowRight");
  assert.equal((await tabs()).find(([, selected]) => selected === "true")[0], "enemy.h");
  await page.press("End");
  await page.press("ArrowRight");
  assert.equal((await tabs()).find(([, selected]) => selected === "true")[0], "main.cpp");
  assert.equal(
    await page.page.evaluate(() => document.activeElement.textContent),
    "main.cpp",
    "the focus moves with the selection",
  );
  // The next wait shows main.cpp again, at the line that waits.
  await page.page.focus(".xterm-helper-textarea");
  await page.typeLine("1 2 3");
  await page.waitForInput(2);
  assert.equal((await tabs()).find(([, selected]) => selected === "true")[0], "main.cpp");
  assert.deepEqual(await highlighted(), ["const bool inputLeft = ReadNumber(type);"]);
  page.assertNoErrors();
  await page.close();
});

test("without its line tables the page runs, shows the files, and no path", async () => {
  const page = await browser.newPage();
  // Past the service worker, which would answer from the site it keeps.
  await page.page.setBypassServiceWorker(true);
  await page.page.setRequestInterception(true);
  page.page.on("request", (request) =>
    request.url().endsWith(".lines.json")
      ? request.respond({ status: 404, body: "" })
      : request.continue(),
  );
  let status = await page.start("enemy_roster");
  // The sources come after the first prompt, as the table would.
  await page.page.waitForFunction(() => document.querySelectorAll("#source-code .line").length > 0);
  await page.typeLine("2");
  status = await page.waitForInput(status.reads);
  const where = await whereItWaits(page);
  assert.deepEqual(
    [where.steps, where.highlighted, where.shown],
    [[], [], "programs/enemy_roster/main.cpp"],
  );
  assert.equal(status.state, "waiting");
  const missing = page.errors.filter((error) => !/status of 404/.test(error));
  assert.deepEqual(missing, [], "no error but the table's absence");
  await page.close();
});
