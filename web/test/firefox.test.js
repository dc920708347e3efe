// The learner's edits in Firefox ESR (Debian's), driven through WebDriver
// BiDi as a person uses the page: the editor opened with its button, the
// edit typed, built and run with live input in the terminal; a compile
// error marked on its line, with nothing run; and a program that loops
// without end leaving the page answering until Stop ends it.
import assert from "node:assert/strict";
import { mkdtemp, rm } from "node:fs/promises";
import { tmpdir } from "node:os";
import { join } from "node:path";
import { after, before, test } from "node:test";
import puppeteer from "puppeteer-core";
import { serveSite } from "../serve.js";
import { SITE } from "./page.js";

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
// main.cpp and its text replaced by `source`, typed; and the errors it
// reports.
async function editedPage(program, source) {
  const page = await browser.newPage();
  const errors = [];
  page.on("pageerror", (error) => errors.push(error.message));
  await page.goto(`${server.url}#${program}`);
  await page.waitForFunction(() => document.getElementById("status").dataset.state === "waiting");
  await page.click("#edit");
  await page.waitForSelector("#editor .cm-content");
  await page.click("#editor .cm-content");
  await page.keyboard.down("Control");
  await page.keyboard.press("a");
  await page.keyboard.up("Control");
  await page.keyboard.type(source);
  return { page, errors };
}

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
