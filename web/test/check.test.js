// The learner's build checked in the page against the program's own
// transcript rows, and the series as exercises: each program's unedited
// source holds every row of its program; an edit that changes one prompt
// fails exactly the rows that reach it, each with that prompt as its first
// difference, and a failing row replays on the terminal; the model answer
// of each exercise (the next program's main.cpp entered as the learner's
// edit of this one) holds every row of the next program, kept apart from
// the free edits; an edit that loops fails each row by its time limit
// while the page answers; and a check whose program is left while it
// builds shows nothing on the program shown next. Chromium runs each
// whole; Firefox ESR, slow to build in, checks one program's source and
// one exercise, and leaves out what only costs more builds there (SCOPE).
import assert from "node:assert/strict";
import { mkdir, readFile } from "node:fs/promises";
import { join } from "node:path";
import { after, before } from "node:test";
import { EVERY_BROWSER, test } from "./browsers.js";
import { readRows } from "./dialogue.js";
import {
  BROWSER,
  PROGRAMS,
  SCREENSHOTS,
  expectedResults,
  siteAddressOf,
  startBrowser,
} from "./page.js";

const mainOf = (program) => `programs/${program}/main.cpp`;
const original = (path) => readFile(siteAddressOf(path), "utf8");

// How much of the scenarios below each browser runs: the programs whose
// unedited source is checked, how many exercises are worked through,
// whether a second edit is checked and replayed after the first, and
// whether axe-core's rules are run on the table. The README's picture is
// Chromium's.
const SCOPE = {
  chromium: {
    programs: PROGRAMS.map(({ name }) => name),
    exercises: PROGRAMS.length - 1,
    recheck: true,
    axe: true,
    screenshot: true,
  },
  firefox: {
    programs: ["enemy_human"],
    exercises: 1,
    recheck: false,
    axe: false,
    screenshot: false,
  },
}[BROWSER];

let browser;
before(async () => {
  browser = await startBrowser();
  await mkdir(SCREENSHOTS, { recursive: true });
});
after(() => browser.close());

// A page that meets no other test's edits, in English.
const newPage = () => browser.freshPage({ language: "en" });

test(
  "the unedited source of every program holds every one of its rows",
  EVERY_BROWSER,
  async () => {
    const page = await newPage();
    for (const name of SCOPE.programs) {
      await page.start(name);
      const rows = await readRows(name);
      const { results, summary } = await page.check();
      assert.deepEqual(
        results,
        expectedResults(rows, () => true),
        name,
      );
      assert.equal(summary, `${rows.length} of ${rows.length} hold`);
    }
    page.assertNoErrors();
    await page.close();
  },
);

test(
  "a changed prompt fails the rows that reach it, and there they first differ",
  EVERY_BROWSER,
  async () => {
    const prompt = "生成する数を指定してください";
    const page = await newPage();
    await page.start("enemy_array");
    const main = await original(mainOf("enemy_array"));
    assert.ok(main.includes(`"${prompt}(%d`));
    await page.editFile(mainOf("enemy_array"), main.replace(`"${prompt}(`, '"HOW MANY('));
    // The summary is said once, when the table is whole.
    await page.page.evaluate(() => {
      window.said = [];
      const summary = document.getElementById("check-summary");
      new MutationObserver(
        () => summary.textContent && window.said.push(summary.textContent),
      ).observe(summary, { childList: true, characterData: true, subtree: true });
    });
    const rows = await readRows("enemy_array");
    const { results, summary } = await page.check();
    const reaching = rows.filter((row) => row.dialogue.includes(prompt));
    assert.ok(reaching.length > 0 && reaching.length < rows.length);
    assert.deepEqual(
      results,
      expectedResults(rows, (row) => !reaching.includes(row)),
    );
    const held = rows.length - reaching.length;
    assert.equal(summary, `${held} of ${rows.length} hold`);
    assert.deepEqual(await page.page.evaluate(() => window.said), [summary]);

    for (const row of reaching) {
      await page.page.click(`#check-results tr[data-row="${row.name}"] .result button`);
      const marks = await page.page.$eval(`#difference-${row.name}`, (difference) => ({
        hidden: difference.hidden,
        expected: difference.querySelector(".expected mark").textContent,
        actual: difference.querySelector(".actual mark").textContent,
      }));
      assert.equal(marks.hidden, false);
      assert.ok(marks.expected.startsWith(prompt), `${row.name}: ${marks.expected}`);
      assert.ok(marks.actual.startsWith("HOW MANY(1～3) > "), `${row.name}: ${marks.actual}`);
      if (row === reaching[0] && SCOPE.screenshot) {
        // The README's picture: the first failing row opened.
        await page.page.$eval(`tr[data-row="${row.name}"]`, (line) => line.scrollIntoView());
        await page.screenshot(join(SCREENSHOTS, "check.png"));
      }
    }

    // The table and the opened rows break none of axe-core's rules.
    if (SCOPE.axe) {
      assert.deepEqual(await page.axeViolations(), []);
    }

    // A failing row replays on the terminal: the edited build, its input typed.
    const [replayed] = reaching;
    await page.page.click(`#difference-${replayed.name} .replay`);
    await page.page.waitForFunction(() => {
      const { build, state } = document.getElementById("status").dataset;
      return build === "edited" && state === "ended";
    });
    const shown = (await page.screen()).lines.join("\n");
    assert.ok(shown.includes("HOW MANY(1～3) > "), shown);
    if (SCOPE.recheck) {
      // After another edit's check, a replay runs that edit's build.
      await page.editFile(mainOf("enemy_array"), main.replace(`"${prompt}(`, '"COUNT('));
      await page.check();
      await page.page.click(`#check-results tr[data-row="${replayed.name}"] .result button`);
      await page.page.click(`#difference-${replayed.name} .replay`);
      await page.page.waitForFunction(() => {
        const { build, state } = document.getElementById("status").dataset;
        return build === "edited" && state === "ended";
      });
      assert.ok((await page.screen()).lines.join("\n").includes("COUNT(1～3) > "));
    }
    // Nor does the exercise's task.
    if (SCOPE.axe) {
      await page.page.click("#exercise");
      assert.deepEqual(await page.axeViolations(), []);
    }
    page.assertNoErrors();
    await page.close();
  },
);

test(
  "the model answers work through the series, kept apart from the free edits",
  EVERY_BROWSER,
  async () => {
    const page = await newPage();
    await page.start(PROGRAMS[0].name);
    const freeEdit = (await original(mainOf(PROGRAMS[0].name))) + "// a free edit\n";
    await page.editFile(mainOf(PROGRAMS[0].name), freeEdit);
    await page.page.click("#exercise");
    for (const [index, { name }] of PROGRAMS.slice(0, SCOPE.exercises).entries()) {
      const next = PROGRAMS[index + 1].name;
      assert.equal(
        await page.page.$eval("#exercise", (button) => button.getAttribute("aria-pressed")),
        "true",
      );
      assert.equal(
        await page.page.$eval("#model-answer", (link) => link.getAttribute("href")),
        `#${next}`,
      );
      // The exercise starts from this program's own files.
      await page.page.waitForFunction(
        (free) => !document.getElementById("source-code").textContent.includes(free),
        {},
        "// a free edit",
      );
      await page.editFile(mainOf(name), await original(mainOf(next)));
      const rows = await readRows(next);
      const { results, summary } = await page.check();
      assert.deepEqual(
        results,
        expectedResults(rows, () => true),
        `${name} into ${next}`,
      );
      assert.equal(summary, `Every row of ${next} holds: the exercise is done.`);
      await page.page.click("#next-step");
      await page.waitForInput(0, next);
    }
    // The last program is no exercise; the first one's free edit is kept.
    if (SCOPE.exercises === PROGRAMS.length - 1) {
      assert.equal(await page.page.$eval("#exercise", (button) => button.hidden), true);
    }
    await page.start(PROGRAMS[0].name);
    await page.page.click("#exercise");
    await page.page.waitForFunction(
      (free) => document.getElementById("source-code").textContent.includes(free),
      {},
      "// a free edit",
    );
    page.assertNoErrors();
    await page.close();
  },
);

test(
  "an edit that loops fails every row by its time, and the page answers",
  EVERY_BROWSER,
  async () => {
    const page = await newPage();
    await page.start("enemy_human");
    await page.editFile(mainOf("enemy_human"), "int main() {\n  for (;;) {\n  }\n}\n");
    await page.startCheck();
    // The page's words change while the rows still run: the table says so
    // when they have.
    const english = await page.page.$eval("#check", (button) => button.textContent);
    await page.page.click('#languages button[lang="ja"]');
    const changed = await page.page.waitForFunction(
      (before) =>
        document.documentElement.lang === "ja" &&
        document.getElementById("check").textContent !== before &&
        document.getElementById("check-results").dataset.state,
      {},
      english,
    );
    assert.equal(await changed.jsonValue(), "running", "the words changed once the rows had run");
    const rows = await readRows("enemy_human");
    const { results, summary } = await page.checkEnded();
    assert.deepEqual(
      results,
      expectedResults(rows, () => false),
    );
    assert.equal(summary, `${rows.length} 行のうち 0 行が合います`);
    const reasons = await page.page.$$eval("#check-results .result button", (buttons) =>
      buttons.map((button) => button.textContent),
    );
    assert.deepEqual(
      reasons,
      rows.map(() => "3 秒で終わらない — 表示"),
    );
    page.assertNoErrors();
    await page.close();
  },
);

test("a check whose program is left while it builds shows nothing on the next", async () => {
  const page = await newPage();
  await page.start("enemy_one");
  await page.editFile(mainOf("enemy_one"), `${await original(mainOf("enemy_one"))}// edited\n`);
  await page.page.click("#check");
  await page.start("enemy_human");
  // From here on, each time the table or its summary shows anything.
  await page.page.evaluate(() => {
    window.checkShown = [];
    const table = document.getElementById("check-results");
    const summary = document.getElementById("check-summary");
    const note = () => {
      if (!table.hidden || summary.textContent !== "") {
        window.checkShown.push({
          rows: table.querySelectorAll("tr[data-row]").length,
          summary: summary.textContent,
        });
      }
    };
    const observer = new MutationObserver(note);
    for (const element of [table, summary]) {
      observer.observe(element, {
        attributes: true,
        childList: true,
        characterData: true,
        subtree: true,
      });
    }
  });
  assert.equal(await page.buildEnded(), "built");
  // #check does nothing until the check under way has ended, shown or not:
  // it is pressed until a check of enemy_human begins, its build loading.
  const shown = await page.page.waitForFunction(() => {
    document.getElementById("check").click();
    return document.getElementById("build-status").dataset.state === "loading" && window.checkShown;
  });
  assert.deepEqual(await shown.jsonValue(), []);
  page.assertNoErrors();
  await page.close();
});
