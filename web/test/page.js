// What the browser tests share: the built site on a free loopback port,
// Debian's Chromium (over the DevTools protocol) or Firefox ESR (over
// WebDriver BiDi) driven by puppeteer-core, and the page used as a person
// uses it, through the hooks src/main.js documents: keys in, the terminal's
// screen out. ENEMY_BROWSER names the browser, "chromium" by default or
// "firefox"; a test says which run it (browsers.js).
import assert from "node:assert/strict";
import { mkdtemp, readFile, rm } from "node:fs/promises";
import { createRequire } from "node:module";
import { tmpdir } from "node:os";
import { join, resolve } from "node:path";
import { pathToFileURL } from "node:url";
import puppeteer from "puppeteer-core";
import { serveSite } from "../serve.js";
import { follower, typedLines } from "./dialogue.js";

// The check's table as a page shows it, read in the page: { results: {
// row: "pass" or "fail" }, summary }.
export const checkTable = () => ({
  results: Object.fromEntries(
    [...document.querySelectorAll("#check-results tr[data-row]")].map((row) => [
      row.dataset.row,
      row.dataset.result,
    ]),
  ),
  summary: document.getElementById("check-summary").textContent,
});

// The table of `rows` when each holds exactly if `holds(row)`.
export const expectedResults = (rows, holds) =>
  Object.fromEntries(rows.map((row) => [row.name, holds(row) ? "pass" : "fail"]));

// axe-core's rules, put into a page to run (ProgramPage.axeViolations).
const AXE = await readFile(createRequire(import.meta.url).resolve("axe-core/axe.min.js"), "utf8");

// Set by the CMake test registration (web/test/); the defaults fit a run
// from web/ after the web preset's build.
export const SITE = resolve(process.env.ENEMY_SITE ?? "../build/web/site");
export const SINGLE_FILE = resolve(
  process.env.ENEMY_SINGLE_FILE ?? "../build/web/enemy-series.html",
);
export const SCREENSHOTS = resolve(process.env.ENEMY_SCREENSHOTS ?? "../build/web/screenshots");

// The programs as the built site describes them to the page (programs.js),
// and where in the site it keeps each file it shows.
export const { default: PROGRAMS } = await import(pathToFileURL(join(SITE, "programs.js")));
export function siteAddressOf(path) {
  const file = PROGRAMS.flatMap((program) => program.files).find((each) => each.path === path);
  assert.ok(file, `the site shows no file ${path}`);
  return join(SITE, file.address);
}
const CHROMIUM = process.env.ENEMY_CHROMIUM ?? "/usr/bin/chromium";
const FIREFOX = process.env.ENEMY_FIREFOX ?? "/usr/bin/firefox-esr";

// The browser the tests drive, and the browsers there are.
export const BROWSERS = ["chromium", "firefox"];
export const BROWSER = process.env.ENEMY_BROWSER ?? "chromium";
assert.ok(BROWSERS.includes(BROWSER), `ENEMY_BROWSER is ${BROWSER}, not one of ${BROWSERS}`);

// How long a program may take to answer a line.
const ANSWER_TIMEOUT_MS = 30_000;
// How long a build may take, with the compiler's first load.
const BUILD_TIMEOUT_MS = 180_000;

// The browser `name` with a fresh profile, and the page it opens: by
// default the site, served beside it; with `copy` "single-file" (or
// ENEMY_PAGE set to it) the single file, opened from the disk, where a
// request for anything but a file, data: or blob: is an error.
export async function startBrowser({
  copy = process.env.ENEMY_PAGE ?? "site",
  name = BROWSER,
} = {}) {
  const singleFile = copy === "single-file";
  const server = singleFile ? null : await serveSite(SITE);
  const url = singleFile ? pathToFileURL(SINGLE_FILE).href : server.url;
  const profile = await mkdtemp(join(tmpdir(), `enemy-${name}-`));
  const browser = await puppeteer.launch(
    name === "firefox" ? firefoxOptions(profile) : chromiumOptions(profile),
  );
  return {
    url,
    browser,
    newPage: (options) =>
      ProgramPage.open(browser, url, { localOnly: singleFile, browserName: name, ...options }),
    // A page (with `options`, as ProgramPage.open takes them) that meets
    // no other test's edits or choice of language. In Chromium it has a
    // browser context of its own. Firefox gives each context a cache of its
    // own, where the compiler would load and compile anew for each test, so
    // there it shares the browser's, and the site's storage, where the page
    // keeps them, is emptied first.
    async freshPage(options = {}) {
      if (name !== "firefox") {
        return this.newPage({ context: await browser.createBrowserContext(), ...options });
      }
      const page = await this.newPage(options);
      await page.page.goto(new URL("programs.js", url).href);
      await page.page.evaluate(() => localStorage.clear());
      return page;
    },
    // Opens `program` in a new page (with `options`, as ProgramPage.open
    // takes them, if given), runs `body(page, status)` on it, checks that
    // the page reported no error, and closes it.
    async withPage(program, options, body) {
      if (typeof options === "function") {
        [options, body] = [{}, options];
      }
      const page = await this.newPage(options);
      const status = await page.start(program);
      await body(page, status);
      page.assertNoErrors();
      await page.close();
    },
    async close() {
      await browser.close();
      await server?.close();
      await rm(profile, { recursive: true, force: true });
    },
  };
}

// Without the background networking flags a closed network refuses
// Chromium's connections many at a time.
const chromiumOptions = (profile) => ({
  executablePath: CHROMIUM,
  headless: true,
  userDataDir: profile,
  args: [
    "--no-sandbox",
    "--disable-gpu",
    "--disable-quic",
    "--no-first-run",
    "--disable-background-networking",
    "--disable-component-update",
    "--disable-sync",
  ],
});

const firefoxOptions = (profile) => ({
  browser: "firefox",
  executablePath: FIREFOX,
  headless: true,
  userDataDir: profile,
});

// The screens the page is tried on: a desktop's, a phone's in either
// orientation (touch, 390 x 844 CSS pixels) and others of their kinds.
export const DESKTOP = { width: 1440, height: 860 };
export const PHONE = {
  width: 390,
  height: 844,
  isMobile: true,
  hasTouch: true,
  deviceScaleFactor: 2,
};
export const PHONE_TURNED = { ...PHONE, width: PHONE.height, height: PHONE.width };
export const phone = (width, height) => ({ ...PHONE, width, height });

export class ProgramPage {
  page;
  errors = [];
  touch;
  browserName; // "chromium" or "firefox"
  #input = null; // the DevTools session that types as a platform's keyboard does

  // A page of `browser` (or of `context`, a browser context) on `viewport`,
  // its browser (`browserName`) speaking `language` first. With
  // `localOnly`, a request that would leave the machine fails the test.
  static async open(
    browser,
    url,
    {
      viewport = DESKTOP,
      language = "ja",
      context = browser,
      localOnly = false,
      browserName = BROWSER,
    } = {},
  ) {
    const page = new ProgramPage(await context.newPage(), url, {
      touch: viewport.hasTouch === true,
      browserName,
    });
    await page.page.setViewport(viewport);
    await page.#speak(browser, language);
    if (localOnly) {
      await page.page.setRequestInterception(true);
      page.page.on("request", (request) => {
        if (/^(file|data|blob):/.test(request.url())) {
          request.continue();
        } else {
          page.errors.push(`a request beyond the disk: ${request.url()}`);
          request.abort();
        }
      });
    }
    return page;
  }

  // Cuts the tab's network: from now on, what the page's service worker
  // does not answer fails the test.
  async goOffline() {
    await this.page.setOfflineMode(true);
    this.page.on("response", (response) => {
      if (!response.fromServiceWorker()) {
        this.errors.push(`answered by no service worker: ${response.url()}`);
      }
    });
  }

  constructor(page, url, { touch = false, browserName = BROWSER } = {}) {
    this.page = page;
    this.url = url;
    this.touch = touch;
    this.browserName = browserName;
    page.on("pageerror", (error) => {
      // Firefox reports the end of a worker stopped inside its WebAssembly
      // as an uncaught exception of no value, in that worker: no error of
      // the page.
      if (!(browserName === "firefox" && error.message === "uncaught exception: undefined")) {
        this.errors.push(`page error: ${error.message}`);
      }
    });
    page.on("console", (message) => {
      if (message.type() === "error") {
        this.errors.push(`console error: ${message.text()}`);
      }
    });
  }

  // Has the browser ask for `language` first, as its settings would.
  // Chromium sends it in Accept-Language and in navigator.languages, where
  // the page looks; Firefox's profile holds one list for all its contexts,
  // so the page is told it in navigator.languages before its scripts run.
  async #speak(browser, language) {
    if (this.browserName === "chromium") {
      await (
        await this.input()
      ).send("Network.setUserAgentOverride", {
        userAgent: await browser.userAgent(),
        acceptLanguage: language,
      });
    } else {
      await this.page.evaluateOnNewDocument((preferred) => {
        Object.defineProperty(Navigator.prototype, "languages", { get: () => [preferred] });
        Object.defineProperty(Navigator.prototype, "language", { get: () => preferred });
      }, language);
    }
  }

  // Opens the page on `program` and waits for its first read; then puts the
  // focus where the user types: on the terminal, or with a touch screen, a
  // tap on the terminal opens the input line.
  async start(program) {
    await this.page.goto(`${this.url}#${program}`);
    const status = await this.waitForInput(0, program);
    if (this.touch) {
      await this.tap("#terminal");
    } else {
      await this.page.focus(".xterm-helper-textarea");
    }
    return status;
  }

  // The DevTools session, for Chromium's own input paths: Chromium only.
  async input() {
    this.#input ??= await this.page.createCDPSession();
    return this.#input;
  }

  // A touch on the element `selector` finds, scrolled into view.
  async tap(selector) {
    const element = await this.page.$(selector);
    await element.tap();
    await element.dispose();
  }

  // Inserts `text` as an on-screen keyboard or an input method commits it,
  // without key events: in Chromium through its input, in Firefox as
  // puppeteer sends a character there, by the editing command.
  async insertText(text) {
    if (this.browserName === "chromium") {
      await (await this.input()).send("Input.insertText", { text });
    } else {
      await this.page.evaluate(
        (inserted) => document.execCommand("insertText", false, inserted),
        text,
      );
    }
  }

  // An input method's composition, not yet committed.
  async compose(text) {
    await (
      await this.input()
    ).send("Input.imeSetComposition", {
      text,
      selectionStart: text.length,
      selectionEnd: text.length,
    });
    await this.#afterTimers();
  }

  // Waits until the timers the page set while it took an input have run,
  // as they have by a person's next input. xterm.js notes how far a
  // composition reaches in a timer at each change; Chromium runs input
  // before timers, so on a busy machine a commit and a key sent at once
  // could find the note not yet taken, and the key would hand on the
  // wrong text.
  #afterTimers() {
    return this.page.evaluate(() => new Promise((resolve) => setTimeout(resolve)));
  }

  async close() {
    await this.page.close();
  }

  // The status: { state, reads }.
  status() {
    return this.page.$eval("#status", (status) => ({
      state: status.dataset.state,
      reads: Number(status.dataset.reads),
    }));
  }

  // Waits until the program waits for a line for the first time after
  // `reads` waits, or has ended; returns the status. With `program`, only
  // that program's run counts.
  async waitForInput(reads, program = null) {
    await this.page.waitForFunction(
      (after, name) => {
        const { state, reads: now, program: running } = document.getElementById("status").dataset;
        return (
          (name === null || running === name) &&
          (state === "ended" || (state === "waiting" && Number(now) > after))
        );
      },
      { timeout: ANSWER_TIMEOUT_MS },
      reads,
      program,
    );
    return this.status();
  }

  async waitForEnd() {
    await this.page.waitForFunction(
      () => document.getElementById("status").dataset.state === "ended",
      { timeout: ANSWER_TIMEOUT_MS },
    );
  }

  // Types `text` and Enter, as a person does: on a touch screen as its
  // keyboard does, the text inserted and Enter a key.
  async typeLine(text) {
    await this.type(text);
    await this.page.keyboard.press("Enter");
  }

  // Types each line when the program waits for it, from `status` on;
  // returns the last status.
  async typeLines(lines, status) {
    for (const line of lines) {
      assert.equal(status.state, "waiting", `the program ended before ${JSON.stringify(line)}`);
      await this.typeLine(line);
      status = await this.waitForInput(status.reads);
    }
    return status;
  }

  async type(text) {
    if (!this.touch) {
      await this.page.keyboard.type(text);
    } else if (text !== "") {
      await this.insertText(text);
    }
  }

  async press(key) {
    await this.page.keyboard.press(key);
  }

  // Ctrl with a letter key, as "d" for Ctrl-D.
  async control(letter) {
    await this.page.keyboard.down("Control");
    await this.page.keyboard.press(letter);
    await this.page.keyboard.up("Control");
  }

  // Pastes `text` as the browser does: a paste event on the terminal.
  async paste(text) {
    await this.page.evaluate((pasted) => {
      const clipboardData = new DataTransfer();
      clipboardData.setData("text/plain", pasted);
      document
        .querySelector(".xterm-helper-textarea")
        .dispatchEvent(new ClipboardEvent("paste", { clipboardData, bubbles: true }));
    }, text);
  }

  // The screen as a person reads it: the rows from the top to the cursor's,
  // a wrapped row joined to the one before it, each trimmed on the right
  // except the cursor's row, which is taken up to the cursor (so that a
  // prompt's closing space counts). With the cursor's cell position.
  screen() {
    return this.page.evaluate(() => {
      const buffer = window.enemyTerminal.buffer.active;
      const cursorRow = buffer.baseY + buffer.cursorY;
      const lines = [];
      for (let y = 0; y <= cursorRow; y++) {
        const row = buffer.getLine(y);
        const text =
          y === cursorRow
            ? row.translateToString(false, 0, buffer.cursorX)
            : row.translateToString(true);
        if (row.isWrapped && lines.length !== 0) {
          lines[lines.length - 1] += text;
        } else {
          lines.push(text);
        }
      }
      return {
        lines,
        cursor: { x: buffer.cursorX, y: cursorRow },
        scrollback: buffer.baseY,
      };
    });
  }

  // The column of the last cell that holds a character in each of the
  // screen's rows, counted in cells (a wide character takes two).
  lastCellColumns() {
    return this.page.evaluate(() => {
      const terminal = window.enemyTerminal;
      const buffer = terminal.buffer.active;
      const columns = [];
      for (let y = 0; y < buffer.length; y++) {
        const row = buffer.getLine(y);
        let last = -1;
        for (let x = 0; x < terminal.cols; x++) {
          if (row.getCell(x).getChars() !== "") {
            last = x;
          }
        }
        columns.push({ text: row.translateToString(true), last });
      }
      return columns;
    });
  }

  // Types the transcript `row` of `program` into the page a line at a time,
  // each when the program waits for it, as a person would. At each wait the
  // screen must show the dialogue so far, with the typed lines echoed where
  // they were typed; a clear leaves only what follows it. The dialogue must
  // be used up when the program ends. With `screenshot`, the last wait that
  // shows all of the dialogue is kept there.
  async playRow(program, row, { screenshot = null, begin = () => this.start(program) } = {}) {
    const dialogue = follower(row.dialogue);
    const { lines, rest } = typedLines(row.input);
    // Ctrl-D sends a last line that has no line end, and then ends the input.
    const keys = [...lines.map((line) => ({ line })), ...(rest ? [{ rest }] : []), { end: true }];

    let status = await begin();
    for (const key of keys) {
      if (status.state === "ended") {
        break; // the program did not read the rest, as it would not from a pipe
      }
      const screen = await this.screen();
      dialogue.check(screen, `before typing ${JSON.stringify(key)}`);
      if (screenshot && screen.scrollback === 0) {
        await this.screenshot(screenshot);
      }
      if (key.line !== undefined) {
        await this.typeLine(key.line);
        dialogue.echo(`${key.line}\n`);
      } else if (key.rest !== undefined) {
        await this.type(key.rest);
        await this.control("d");
        dialogue.echo(key.rest);
      } else {
        await this.control("d");
      }
      status = await this.waitForInput(status.reads);
    }
    // After the end of the input every read finds it: nothing waits.
    assert.equal(status.state, "ended", "the program still waits after the end of the input");
    dialogue.checkEnd(await this.screen());
  }

  // Edits the file `path` of the program shown: opens the editor if it is
  // not open, selects the file's tab, and replaces its whole text with
  // `text`, as Ctrl-A and an input method's commit do, or with `typed` a key
  // at a time (the editor indents each new line as it comes); then waits
  // for the page to keep it as an edit, its tab marked.
  async editFile(path, text, { typed = false } = {}) {
    const choose = (selector) => (this.touch ? this.tap(selector) : this.page.click(selector));
    if ((await this.page.$eval("#edit", (edit) => edit.getAttribute("aria-pressed"))) !== "true") {
      await choose("#edit");
    }
    await choose(`#source-tabs [data-path="${path}"]`);
    await this.page.waitForFunction(
      (shown) =>
        document.querySelector("#source-tabs [aria-selected=true]")?.dataset.path === shown,
      {},
      path,
    );
    await this.page.waitForSelector("#editor .cm-content");
    if (this.touch) {
      await this.tap("#editor .cm-content");
    } else {
      await this.page.focus("#editor .cm-content");
    }
    await this.control("a");
    await (typed ? this.page.keyboard.type(text) : this.insertText(text));
    await this.page.waitForSelector(`#source-tabs [data-path="${path}"][data-edited=true]`);
  }

  // Builds the program shown with its edits, by the button, and waits for
  // the build to end: its state, "built" or "failed".
  async build() {
    await this.#openEditing();
    await (this.touch ? this.tap("#build") : this.page.click("#build"));
    return this.buildEnded();
  }

  // Opens the editor, unless the controls of building are there: they come
  // with it, and it takes the focus once it is up.
  async #openEditing() {
    if ((await this.page.$("#build")) === null) {
      await (this.touch ? this.tap("#edit") : this.page.click("#edit"));
      await this.page.waitForFunction(() =>
        document.getElementById("editor")?.contains(document.activeElement),
      );
    }
  }

  // Checks the program shown, with its edits, against its rows (or in an
  // exercise, the next program's) by the button, and waits for the whole
  // table: { results: { row: "pass" or "fail" }, summary }.
  async check() {
    await this.#openEditing();
    await this.page.click("#check");
    return this.checkEnded();
  }

  // Checks the program shown as check() does, but waits only until the
  // table shows its rows running.
  async startCheck() {
    await this.#openEditing();
    await this.page.click("#check");
    await this.page.waitForFunction(
      () => document.getElementById("check-results").dataset.state === "running",
      { timeout: BUILD_TIMEOUT_MS },
    );
  }

  // Waits for the check under way to end, and returns its table as check()
  // does.
  async checkEnded() {
    await this.page.waitForFunction(
      () => document.getElementById("check-results").dataset.state === "done",
      { timeout: BUILD_TIMEOUT_MS },
    );
    return this.page.evaluate(checkTable);
  }

  async buildEnded() {
    const state = () => document.getElementById("build-status").dataset.state;
    await this.page.waitForFunction(
      (ended) => ended.includes(document.getElementById("build-status").dataset.state),
      { timeout: BUILD_TIMEOUT_MS },
      ["built", "failed", "stopped", "unavailable"],
    );
    return this.page.evaluate(state);
  }

  // Waits for the learner's build to wait for its first line, or end,
  // after the page started it; then focuses the terminal, and returns the
  // status.
  async startedBuild() {
    await this.page.waitForFunction(
      () => {
        const { state, reads, build } = document.getElementById("status").dataset;
        return build === "edited" && (state === "ended" || (state === "waiting" && reads > 0));
      },
      { timeout: ANSWER_TIMEOUT_MS },
    );
    if (this.touch) {
      await this.tap("#terminal");
    } else {
      await this.page.focus(".xterm-helper-textarea");
    }
    return this.status();
  }

  // The dialogue as assistive technology gets it, from Chromium's
  // accessibility tree, not the DOM: the live region that holds it, with
  // its liveness ("polite", "assertive" or null) and the text of each of
  // its lines.
  async spokenDialogue() {
    const session = await this.input();
    const { nodes } = await session.send("Accessibility.getFullAXTree");
    const byId = new Map(nodes.map((node) => [node.nodeId, node]));
    const text = (node) =>
      node.role?.value === "StaticText"
        ? node.name.value
        : (node.childIds ?? []).map((id) => text(byId.get(id))).join("");
    const regions = nodes.filter((node) => node.role?.value === "log" && !node.ignored);
    assert.equal(regions.length, 1, "one log holds the dialogue");
    const [log] = regions;
    const property = (name) => log.properties?.find((each) => each.name === name)?.value.value;
    return {
      name: log.name?.value,
      live: property("live") ?? null,
      lines: (log.childIds ?? []).map((id) => text(byId.get(id))).filter((line) => line !== ""),
    };
  }

  async screenshot(path, fullPage = false) {
    await this.page.screenshot({ path, fullPage });
  }

  // Runs axe-core's rules on the page; each violation as its rule and where.
  async axeViolations() {
    await this.page.waitForSelector("#source-code .line");
    await this.page.evaluate(AXE);
    return this.page.evaluate(async () => {
      const { violations } = await window.axe.run(document, { resultTypes: ["violations"] });
      return violations.map(({ id, nodes }) => `${id}: ${nodes.map(({ target }) => target)}`);
    });
  }

  assertNoErrors() {
    assert.deepEqual(this.errors, [], "the page reported errors");
  }
}
