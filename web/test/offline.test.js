// The page in every place: kept by its service worker, after one visit,
// for use without a network; and held to its Content-Security-Policy, as
// the site and as the single file.
import assert from "node:assert/strict";
import { test } from "node:test";
import { longestTypableRow, readRows } from "./dialogue.js";
import { PROGRAMS, startBrowser } from "./page.js";

const names = PROGRAMS.map((program) => program.name);

test("after one visit, every program runs without a network", async () => {
  const browser = await startBrowser();
  try {
    const page = await browser.newPage();
    await page.start(names[0]);
    // The worker keeps the whole site before it starts to serve.
    await page.page.evaluate(() => navigator.serviceWorker.ready);
    await page.goOffline();
    await page.page.reload();
    for (const program of names) {
      await page.playRow(program, longestTypableRow(await readRows(program)));
    }
    page.assertNoErrors();
  } finally {
    await browser.close();
  }
});

test("after a visit that opened the objects' view, it shows a shipped program's objects without a network", async () => {
  const browser = await startBrowser();
  try {
    const page = await browser.newPage();
    await page.start("enemy_registry");
    await page.page.evaluate(() => navigator.serviceWorker.ready);
    await page.page.waitForFunction(() => navigator.serviceWorker.controller !== null);
    await page.page.click("#objects");
    await page.page.waitForSelector('#objects-view [data-scope="main"]');
    await page.goOffline();
    await page.page.reload();
    await page.start("enemy_registry");
    await page.page.click("#objects");
    await page.page.waitForSelector(
      '#objects-view [data-scope="globals"] [data-name="g_pEnemyTable"]',
    );
    page.assertNoErrors();
  } finally {
    await browser.close();
  }
});

test("the single file's objects' view says that the objects need the site, and the program goes on", async () => {
  const browser = await startBrowser({ copy: "single-file" });
  try {
    const page = await browser.newPage({ language: "en" });
    const status = await page.start("enemy_one");
    await page.page.click("#objects");
    await page.page.waitForFunction(() =>
      document.getElementById("objects-view").textContent.includes("opened from its site"),
    );
    await page.page.focus(".xterm-helper-textarea");
    assert.equal((await page.typeLines(["120"], status)).state, "waiting");
    page.assertNoErrors();
  } finally {
    await browser.close();
  }
});

// Chromium's report of each refusal, which the page's errors hold.
const REFUSAL = /violates the following Content Security Policy directive/;

for (const copy of ["site", "single-file"]) {
  test(`the ${copy}'s policy lets in no script and no connection from elsewhere`, async () => {
    const browser = await startBrowser({ copy });
    try {
      const page = await browser.newPage();
      await page.start(names[0]);
      await page.page.evaluate(async () => {
        window.refused = [];
        document.addEventListener("securitypolicyviolation", (event) =>
          window.refused.push(event.effectiveDirective),
        );
        const script = document.createElement("script");
        script.textContent = "window.injected = true;";
        document.head.append(script);
        const remote = document.createElement("script");
        remote.src = "https://example.org/script.js";
        document.head.append(remote);
        await fetch("https://example.org/").catch(() => {});
      });
      // The three tries are refused, each reported; what was let in instead
      // shows below.
      await page.page.waitForFunction(() => window.refused.length >= 3).catch(() => {});
      const tried = await page.page.evaluate(() => ({
        refused: [...new Set(window.refused)].sort(),
        injected: window.injected === true,
      }));
      assert.deepEqual(tried, {
        refused: ["connect-src", "script-src-elem"],
        injected: false,
      });
      // What was refused is reported, and nothing else went wrong.
      assert.ok(page.errors.some((error) => REFUSAL.test(error)));
      page.errors = page.errors.filter(
        (error) => !REFUSAL.test(error) && !/example\.org/.test(error),
      );
      page.assertNoErrors();
    } finally {
      await browser.close();
    }
  });
}
