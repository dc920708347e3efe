// The learner's edits in Firefox ESR (Debian's), driven through WebDriver
// BiDi as a person uses the page: the editor opened with its button, the
// edit typed, built and run with live input in the terminal; a compile
// error marked on its line, with nothing run; and a program that loops
// without end leaving the page answering until Stop ends it. And the check
// against the rows: the unedited source holds every row, a changed prompt
// fails exactly the rows that reach it, there first, the model answer of
// an exercise holds every row of the next program, and an edit that loops
// fails each row by its time while the page answers.
import assert from "node:assert/strict";
import { mkdtemp, rm } from "node:fs/promises";
import { tmpdir } from "node:os";
import { join } from "node:path";
import { readFile } from "node:fs/promises";
import { after, before, test } from "node:test";
import puppeteer from "puppeteer-core";
import { serveSite } from "../serve.js";
import { readRows } from "./dialogue.js";
import { SITE, checkTable, expectedResults, siteAddressOf } from "./page.js";

const FIREFOX = process.env.ENEMY_FIREFOX ?? "/usr/bin/firefox-esr";
const BUILD_TIMEOUT_MS = 180_000;

let server;
let browser;
let profile;
before(async () => {
  server = await serveSite(SITE);
  profile = await mkdtemp(join(tmpdir(), "enemy-firefox-"));
  browser = await puppeteer.launch({
    browser: "firefox",
    executablePath: FIREFOX,
    headless: true,
    userDataDir: profile,
    extraPrefsFirefox: { "intl.accept_languages": "ja" },
  });
});
after(async () => {
  await browser?.close();
  await server?.close();
  await rm(profile, { recursive: true, force: true });
});

// A page on `program`, waiting for its first line, with the editor open on
// main.cpp; and the errors it reports.
async function editingPage(program) {
  const page = await browser.newPage();
  const errors = [];
  page.on("pageerror", (error) => errors.push(error.message));
  await page.goto(`${server.url}#${program}`);
  await page.waitForFunction(() => document.getElementById("status").dataset.state === "waiting");
  await page.click("#edit");
  await page.waitForSelector("#editor .cm-content");
  return { page, errors };
}

// Selects the whole text of the editor.
async function selectAll(page) {
  await page.focus("#editor .cm-content"); // a click may fall outside a long text
  await page.keyboard.down("Control");
  await page.keyboard.press("a");
  await page.keyboard.up("Control");
}

// editingPage, with main.cpp's text replaced by `source`, typed.
async function editedPage(program, source) {
  const { page, errors } = await editingPage(program);
  await selectAll(page);
  await page.keyboard.type(source);
  return { page, errors };
}

// Replaces the editor's whole text with `text` at once, as an input method
// commits a text (and as puppeteer sends a character), and waits for the
// page to keep it as an edit of the file, its tab marked.
async function replaceText(page, text) {
  await selectAll(page);
  await page.evaluate((inserted) => document.execCommand("insertText", false, inserted), text);
  await page.waitForSelector("#source-tabs [aria-selected=true][data-edited=true]");
}

// editingPage, with main.cpp's text replaced by `source` at once.
async function replacedPage(program, source) {
  const { page, errors } = await editingPage(program);
  await replaceText(page, source);
  return { page, errors };
}

// Checks the edit with the button, and waits for the whole table:
// { results: { row: "pass" or "fail" }, summary }.
async function check(page) {
  await page.click("#check");
  await page.waitForFunction(
    () => document.getElementById("check-results").dataset.state === "done",
    { timeout: BUILD_TIMEOUT_MS },
  );
  return page.evaluate(checkTable);
}

const mainOf = (program) => `programs/${program}/main.cpp`;
const original = (path) => readFile(siteAddressOf(path), "utf8");

async function build(page) {
  await page.click("#build");
  await page.waitForFunction(
    () => ["built", "failed"].includes(document.getElementById("build-status").dataset.state),
    { timeout: BUILD_TIMEOUT_MS },
  );
  return page.$eval("#build-status", (status) => status.dataset.state);
}

const status = (page) => page.$eval("#status", (element) => ({ ...element.dataset }));
const screenText = (page) =>
  page.evaluate(() => {
    const buffer = window.enemyTerminal.buffer.active;
    const lines = [];
    for (let y = 0; y <= buffer.baseY + buffer.cursorY; y++) {
      lines.push(buffer.getLine(y).translateToString(true));
    }
    return lines.join("\n");
  });

test("an edit of main.cpp is built and runs with live input", async () => {
  const { page, errors } = await editedPage(
    "enemy_one",
    '#include "console.h"\nint main() {\nPrintf("firefox > ");\nWaitForKey();\nreturn 0;\n}\n',
  );
  assert.equal(await build(page), "built");
  await page.waitForFunction(() => {
    const { build, state } = document.getElementById("status").dataset;
    return build === "edited" && state === "waiting";
  });
  assert.match(await screenText(page), /firefox > $/m);
  await page.focus(".xterm-helper-textarea");
  await page.keyboard.press("Enter");
  await page.waitForFunction(() => document.getElementById("status").dataset.state === "ended");
  assert.equal((await status(page)).build, "edited");
  assert.deepEqual(errors, []);
  await page.close();
});

test("a compile error is marked on its line, and nothing runs", async () => {
  const { page, errors } = await editedPage("enemy_one", "int main() {\nundeclared = 1;\n}\n");
  assert.equal(await build(page), "failed");
  const item = await page.$eval("#diagnostics li", (element) => ({ ...element.dataset }));
  assert.deepEqual(item, { file: "programs/enemy_one/main.cpp", line: "2", severity: "error" });
  await page.waitForSelector("#editor .cm-lintRange-error");
  assert.equal((await status(page)).build, "original");
  assert.deepEqual(errors, []);
  await page.close();
});

test("a program that loops without end leaves the page answering, and Stop ends it", async () => {
  const { page, errors } = await editedPage("enemy_one", "int main() {\nfor (;;) {\n}\n}\n");
  assert.equal(await build(page), "built");
  await page.waitForFunction(() => {
    const { build, state } = document.getElementById("status").dataset;
    return build === "edited" && state === "running";
  });
  await page.click('#languages button[lang="en"]');
  await page.waitForFunction(() => document.documentElement.lang === "en");
  await page.click("#stop");
  await page.waitForFunction(() => document.getElementById("status").dataset.state === "ended");
  assert.equal(await page.$eval("#status", (element) => element.textContent), "Stopped");
  // Firefox reports the end of a worker stopped inside its WebAssembly as
  // an uncaught exception of no value, in that worker: no error of the page.
  assert.deepEqual(
    errors.filter((error) => error !== "uncaught exception: undefined"),
    [],
  );
  await page.close();
});

test("the unedited source holds every row of its program", async () => {
  const { page, errors } = await editingPage("enemy_human");
  await page.click('#languages button[lang="en"]');
  const rows = await readRows("enemy_human");
  const { results, summary } = await check(page);
  assert.deepEqual(
    results,
    expectedResults(rows, () => true),
  );
  assert.equal(summary, `${rows.length} of ${rows.length} hold`);
  assert.deepEqual(errors, []);
  await page.close();
});

test("a changed prompt fails the rows that reach it, and there they first differ", async () => {
  const prompt = "生成する数を指定してください";
  const main = await original(mainOf("enemy_array"));
  assert.ok(main.includes(`"${prompt}(`));
  const { page, errors } = await replacedPage(
    "enemy_array",
    main.replace(`"${prompt}(`, '"HOW MANY('),
  );
  const rows = await readRows("enemy_array");
  const reaching = rows.filter((row) => row.dialogue.includes(prompt));
  const { results } = await check(page);
  assert.deepEqual(
    results,
    expectedResults(rows, (row) => !reaching.includes(row)),
  );
  const [row] = reaching;
  await page.click(`#check-results tr[data-row="${row.name}"] .result button`);
  const marks = await page.$eval(`#difference-${row.name}`, (difference) => ({
    expected: difference.querySelector(".expected mark").textContent,
    actual: difference.querySelector(".actual mark").textContent,
  }));
  assert.ok(marks.expected.startsWith(prompt), marks.expected);
  assert.ok(marks.actual.startsWith("HOW MANY(1～3) > "), marks.actual);
  assert.deepEqual(errors, []);
  await page.close();
});

test("the model answer holds every row of the exercise", async () => {
  const { page, errors } = await editingPage("enemy_one");
  await page.click("#exercise");
  await replaceText(page, await original(mainOf("enemy_human")));
  const rows = await readRows("enemy_human");
  const { results } = await check(page);
  assert.deepEqual(
    results,
    expectedResults(rows, () => true),
  );
  assert.equal(await page.$eval("#next-step", (link) => link.getAttribute("href")), "#enemy_human");
  assert.deepEqual(errors, []);
  await page.close();
});

test("an edit that loops fails every row by its time, and the page answers", async () => {
  const { page, errors } = await replacedPage(
    "enemy_human",
    "int main() {\n  for (;;) {\n  }\n}\n",
  );
  await page.click("#check");
  await page.waitForFunction(
    () => document.getElementById("check-results").dataset.state === "running",
    { timeout: BUILD_TIMEOUT_MS },
  );
  await page.click('#languages button[lang="ja"]');
  await page.waitForFunction(() => document.documentElement.lang === "ja", { timeout: 1000 });
  const rows = await readRows("enemy_human");
  const { results, summary } = await check(page);
  assert.deepEqual(
    results,
    expectedResults(rows, () => false),
  );
  assert.equal(summary, `${rows.length} 行のうち 0 行が合います`);
  assert.deepEqual(
    errors.filter((error) => error !== "uncaught exception: undefined"),
    [],
  );
  await page.close();
});
