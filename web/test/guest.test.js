// A link is a guest, and a build answers to the learner: a link's edits
// are shown as the link's and never replace the learner's own saved edits
// unless the learner agrees, and those are there again once the link is
// left; a link beyond a lesson's size is refused with its reason; a build
// stopped while it compiles says so, and the next one runs; and after a
// failed build the editor shows the first error's line, the focus stays
// where the learner had it, and the count is said once.
import assert from "node:assert/strict";
import { readFile } from "node:fs/promises";
import { deflateRawSync } from "node:zlib";
import { after, before, test } from "node:test";
import { shareData } from "../src/edit/share.js";
import { EDIT_WORDS } from "../src/page/edit_words.js";
import { siteAddressOf, startBrowser } from "./page.js";

const MAIN = "programs/enemy_one/main.cpp";
const EDITS_KEY = "enemy-edits";
const original = () => readFile(siteAddressOf(MAIN), "utf8");
const withTitle = (text, title) => text.replace("+++ 敵のパラメータ +++", `+++ ${title} +++`);

let browser;
before(async () => (browser = await startBrowser()));
after(() => browser.close());

// A page of a fresh profile of its own, in English, on enemy_one.
async function freshPage() {
  const page = await browser.freshPage({ language: "en" });
  await page.start("enemy_one");
  return page;
}

const stored = (page) => page.page.evaluate((key) => localStorage.getItem(key), EDITS_KEY);

// Waits until the source shown holds `text`.
const shows = (page, text) =>
  page.page.waitForFunction(
    (shown) => document.getElementById("source-code").textContent.includes(shown),
    {},
    text,
  );

// Opens the link that carries `data` for enemy_one in the page.
async function openLink(page, data) {
  await page.page.evaluate((hash) => (location.hash = hash), `#enemy_one:${data}`);
  await page.waitForInput(0, "enemy_one");
}

test("a link's edits are a guest: the learner's own stay, and come back when it is left", async () => {
  const page = await freshPage();
  await page.editFile(MAIN, withTitle(await original(), "mine"));
  await page.page.waitForSelector("#source-tabs [data-edited=true]");
  await page.page.click("#edit"); // the source as it is shown, not the editor
  const mine = await stored(page);
  assert.match(mine, /\+\+\+ mine \+\+\+/);
  const data = await shareData({ [MAIN]: withTitle(await original(), "link") });

  // Shown as the link's, nothing stored; leaving it shows the learner's own.
  await openLink(page, data);
  await shows(page, "+++ link +++");
  assert.equal(await stored(page), mine);
  assert.equal(
    await page.page.$eval(`#source-tabs [data-path="${MAIN}"]`, (tab) =>
      tab.getAttribute("aria-description"),
    ),
    EDIT_WORDS.en.linkEdited,
  );
  await page.page.click("#leave-link");
  await shows(page, "+++ mine +++");
  assert.equal(await stored(page), mine);

  // Keeping it asks first: refused, nothing changes; agreed, it is kept.
  for (const [answer, kept] of [
    ["dismiss", mine],
    ["accept", null],
  ]) {
    await openLink(page, data);
    await shows(page, "+++ link +++");
    const asked = new Promise((resolve) =>
      page.page.once("dialog", async (dialog) => {
        await dialog[answer]();
        resolve(dialog.message());
      }),
    );
    await page.page.click("#keep-link");
    assert.equal(await asked, EDIT_WORDS.en.keepLinkReplaces("enemy_one"));
    await page.page.waitForFunction(
      (note) => document.getElementById("share-note")?.textContent === note,
      {},
      answer === "accept" ? EDIT_WORDS.en.linkKept : EDIT_WORDS.en.linkNotKept,
    );
    if (kept !== null) {
      assert.equal(await stored(page), kept);
    } else {
      assert.match(await stored(page), /\+\+\+ link \+\+\+/);
    }
  }
  page.assertNoErrors();
  await page.close();
});

test("a link beyond a lesson's size is refused, and the page says why", async () => {
  const page = await freshPage();
  const huge = JSON.stringify({ [MAIN]: "\n".repeat(64 * 1024 + 1) });
  const data = deflateRawSync(huge).toString("base64url");
  await openLink(page, data);
  await page.page.waitForFunction(
    (note) => document.getElementById("share-note")?.textContent === note,
    {},
    EDIT_WORDS.en.linkMalformed(EDIT_WORDS.en.linkFileSize),
  );
  assert.equal(await stored(page), null);
  assert.equal(await page.page.$$eval("#source-tabs [data-edited=true]", (tabs) => tabs.length), 0);
  page.assertNoErrors();
  await page.close();
});

test("a build stopped while it compiles says so, and the next one runs", async () => {
  const page = await freshPage();
  await page.editFile(MAIN, withTitle(await original(), "stopped"));
  // #stop is pressed the moment the build compiles.
  await page.page.evaluate(() => {
    const status = document.getElementById("build-status");
    new MutationObserver((changes, observer) => {
      if (status.dataset.state === "compiling") {
        observer.disconnect();
        document.getElementById("stop").click();
      }
    }).observe(status, { attributes: true });
  });
  assert.equal(await page.build(), "stopped");
  assert.equal(await page.page.$eval("#stop", (stop) => stop.hidden), true);
  assert.equal(await page.build(), "built");
  const status = await page.startedBuild();
  await page.typeLines(["1", "2", "3"], status);
  assert.ok((await page.screen()).lines.includes("+++ stopped +++"));
  page.assertNoErrors();
  await page.close();
});

test("after a failed build the first error's line is in view, and the focus stays", async () => {
  const page = await freshPage();
  // The error is far down a long file, out of the editor's view.
  const text = (await original()).replace(
    "int main() {\n",
    `${"// a line of comment\n".repeat(120)}int main() {\n  undeclared = 1;\n`,
  );
  const line = text.split("\n").indexOf("  undeclared = 1;") + 1;
  await page.editFile(MAIN, text);
  await page.page.evaluate(() => document.querySelector("#editor .cm-scroller").scrollTo(0, 0));
  assert.equal(await page.build(), "failed");
  const shown = await page.page.evaluate(() => {
    const scroller = document.querySelector("#editor .cm-scroller").getBoundingClientRect();
    const mark = document.querySelector("#editor .cm-lintRange-error").getBoundingClientRect();
    const gutter = document.querySelector("#editor .cm-activeLineGutter");
    return {
      focused: document.activeElement.id,
      inView: mark.top >= scroller.top && mark.bottom <= scroller.bottom,
      cursorLine: Number(gutter.textContent),
      said: document.getElementById("build-status").textContent,
    };
  });
  assert.deepEqual(shown, {
    focused: "build",
    inView: true,
    cursorLine: line,
    said: EDIT_WORDS.en.buildFailed(1, 0),
  });
  page.assertNoErrors();
  await page.close();
});
