// The page for every reader: phones and tablets from 320 px wide, touch
// screens and input methods, screen readers (through Chromium's
// accessibility tree), the keyboard alone, axe-core's rules and both of
// the page's languages. Screenshots of the page at each width go to
// ENEMY_SCREENSHOTS.
import assert from "node:assert/strict";
import { mkdir } from "node:fs/promises";
import { join } from "node:path";
import { after, before, test } from "node:test";
import { DESKTOP, PHONE, PHONE_TURNED, SCREENSHOTS, phone, startBrowser } from "./page.js";

// Below this width the page is one column (style.css).
const ONE_COLUMN_BELOW = 880;

let browser;
before(async () => {
  browser = await startBrowser();
  await mkdir(SCREENSHOTS, { recursive: true });
});
after(() => browser?.close());

// What the page and its terminal measure, in CSS pixels.
function measure(page) {
  return page.page.evaluate(() => {
    const rect = (selector) => document.querySelector(selector).getBoundingClientRect().toJSON();
    const box = document.getElementById("terminal");
    const padding = parseFloat(getComputedStyle(box).paddingRight);
    const buffer = window.enemyTerminal.buffer.active;
    const rows = Array.from({ length: buffer.length }, (_, y) => buffer.getLine(y));
    return {
      pageWidth: document.documentElement.scrollWidth,
      screenWidth: innerWidth,
      cols: window.enemyTerminal.cols,
      fontSize: window.enemyTerminal.options.fontSize,
      // The cells end where the scroll bar starts, or before; it ends in
      // the terminal's box.
      cellsEnd: rect(".xterm-screen").right,
      scrollbar: rect(".xterm-scrollable-element > .scrollbar.vertical"),
      boxEnd: rect("#terminal").right - padding,
      wrapped: rows.some((row) => row.isWrapped),
      terminal: rect("#terminal"),
      source: rect("#source"),
      programs: rect("nav"),
      ideasShown: getComputedStyle(document.querySelector("nav .idea")).display !== "none",
    };
  });
}

// A screenshot of the whole page as a reader who scrolled down it sees it:
// the source loaded, which it does once in view, and the terminal's rows
// drawn (xterm.js draws nothing while it is out of view).
async function screenshotOf(page, name) {
  await page.page.$eval("#source", (source) => source.scrollIntoView());
  await page.page.waitForSelector("#source-code .line");
  await page.page.$eval("#terminal", (terminal) => terminal.scrollIntoView({ block: "center" }));
  await page.page.evaluate(() => new Promise((resolve) => requestAnimationFrame(resolve)));
  await page.screenshot(join(SCREENSHOTS, `${name}.png`), true);
}

test("from a 320 px phone to a desktop the page fits the screen, the terminal 40 columns or more", async (t) => {
  for (const [name, viewport] of [
    ["width-320", phone(320, 640)],
    ["width-390", PHONE],
    ["width-768", phone(768, 1024)],
    ["desktop", DESKTOP],
  ]) {
    await browser.withPage("enemy_registry", { viewport }, async (page, status) => {
      await page.typeLines(["1", "120", "35", "7"], status);
      const layout = await measure(page);
      t.diagnostic(`${name}: ${layout.cols} columns at ${layout.fontSize} px`);
      assert.ok(
        layout.pageWidth <= layout.screenWidth,
        `${name}: the page is ${layout.pageWidth} px wide on a ${layout.screenWidth} px screen`,
      );
      assert.ok(layout.cols >= 40, `${name}: ${layout.cols} columns`);
      assert.ok(layout.fontSize >= 12, `${name}: a ${layout.fontSize} px font`);
      assert.ok(
        layout.cellsEnd <= layout.scrollbar.left && layout.scrollbar.right <= layout.boxEnd + 0.5,
        `${name}: the cells end at ${layout.cellsEnd}, the scroll bar stands from ` +
          `${layout.scrollbar.left} to ${layout.scrollbar.right}, the box ends at ${layout.boxEnd}`,
      );
      assert.ok(!layout.wrapped, `${name}: a line of the dialogue wrapped`);
      if (viewport.width < ONE_COLUMN_BELOW) {
        assert.ok(layout.source.top >= layout.terminal.bottom, `${name}: the source is below`);
        assert.ok(!layout.ideasShown, `${name}: the list shows the programs' names only`);
        assert.ok(
          layout.programs.height <= 160,
          `${name}: the list is ${layout.programs.height} px`,
        );
      } else {
        assert.ok(layout.source.left >= layout.terminal.right, `${name}: the source is beside`);
      }
      await screenshotOf(page, name);
    });
  }
});

test("turning a phone re-lays the page and keeps the run", async () => {
  await browser.withPage("enemy_pair", { viewport: PHONE }, async (page, status) => {
    status = await page.typeLines(["1 2 3"], status);
    const upright = { ...(await measure(page)), lines: (await page.screen()).lines };
    await page.page.setViewport(PHONE_TURNED);
    await page.page.waitForFunction((cols) => window.enemyTerminal.cols !== cols, {}, upright.cols);
    const turned = await measure(page);
    assert.ok(turned.cols > upright.cols, `${upright.cols} columns, then ${turned.cols}`);
    assert.ok(turned.pageWidth <= turned.screenWidth);
    assert.deepEqual(await page.status(), status, "the run goes on where it was");
    assert.deepEqual((await page.screen()).lines, upright.lines);

    status = await page.typeLines(["4 5 6", ""], status);
    assert.equal(status.state, "ended");
    const { lines } = await page.screen();
    assert.ok(lines.includes("歩く速度 : 3") && lines.includes("飛ぶ速度 : 6"), lines.join("\n"));
  });
});

test("on a phone the source loads once the reader scrolls to it, with the path", async () => {
  // Opened without a tap, which would scroll the terminal's whole box into
  // view.
  const page = await browser.newPage({ viewport: PHONE });
  const asked = []; // the sources and the line table, as the page asks for them
  page.page.on("request", (request) => {
    if (/\/sources\/|\.lines\.json$/.test(request.url())) {
      asked.push(request.url());
    }
  });
  await page.page.goto(`${page.url}#enemy_registry`);
  await page.waitForInput(0, "enemy_registry");
  const shown = () =>
    page.page.evaluate(() => ({
      lines: document.querySelectorAll("#source-code .line").length,
      steps: document.querySelectorAll("#call-path li").length,
    }));
  // The page looks whether the source is near the screen in the task after
  // the frame that showed the first prompt (its performance mark); an
  // observer of the test's own, begun in a task after that one, is told
  // after the page's, once the page would have asked for the source.
  await page.page.waitForFunction(
    () => performance.getEntriesByName("enemy-first-prompt").length > 0,
  );
  await page.page.evaluate(
    () =>
      new Promise((resolve) =>
        setTimeout(() => {
          const observer = new IntersectionObserver(() => {
            observer.disconnect();
            resolve();
          });
          observer.observe(document.getElementById("source"));
        }),
      ),
  );
  assert.deepEqual(
    { ...(await shown()), asked },
    { lines: 0, steps: 0, asked: [] },
    "nothing under the terminal loads",
  );
  await page.page.$eval("#source", (source) => source.scrollIntoView());
  await page.page.waitForSelector('#source-code [aria-current="location"]');
  const { lines, steps } = await shown();
  assert.ok(lines > 0 && steps >= 3, `${lines} lines and ${steps} steps shown`);
  page.assertNoErrors();
  await page.close();
});

test("a tap opens the input line; an input method's text, a keyboard's and a correction arrive once", async () => {
  await browser.withPage("enemy_one", { viewport: PHONE }, async (page, status) => {
    const field = () =>
      page.page.evaluate(() => ({
        focused: document.activeElement.id,
        value: document.getElementById("line-input").value,
      }));
    assert.deepEqual(await field(), { focused: "line-input", value: "" }, "a tap on the terminal");

    // An input method composes "12" and commits it; an on-screen keyboard
    // inserts the rest; autocorrection replaces a word it selected.
    await page.compose("1");
    await page.compose("12");
    await page.insertText("12");
    await page.insertText("0 53");
    await page.page.$eval("#line-input", (input) => input.setSelectionRange(4, 6));
    await page.insertText("35");
    assert.deepEqual(await field(), { focused: "line-input", value: "120 35" });
    await page.tap("#line-form button");
    await page.waitForInput(status.reads);
    assert.deepEqual(await field(), { focused: "line-input", value: "" }, "the line went whole");

    await page.typeLine("7");
    // The key wait, answered with kana composed into a kanji.
    await page.compose("て");
    await page.compose("てき");
    await page.insertText("敵");
    await page.press("Enter");
    await page.waitForEnd();
    const { lines } = await page.screen();
    assert.deepEqual(lines.slice(3, 5), [
      "体力を入力してください > 120 35",
      "攻撃力を入力してください > すばやさを入力してください > 7",
    ]);
    // The kanji alone, once, and no kana of its composition.
    assert.deepEqual(lines.slice(-4), ["すばやさ : 7", "", "敵", ""]);
  });
});

test("at a keyboard an input method's text reaches the terminal once", async () => {
  await browser.withPage("enemy_one", async (page, status) => {
    // Text inserted without keys (dictation, an emoji panel), then an input
    // method's composition and commit, then keys. xterm.js hands a commit
    // on a tick later; the next key's keydown hands it on first.
    await page.insertText("1");
    await page.compose("2");
    await page.compose("20");
    await page.insertText("20");
    await page.typeLine(" 35 7");
    await page.waitForInput(status.reads);
    const { lines } = await page.screen();
    assert.ok(lines.includes("体力を入力してください > 120 35 7"), lines.join("\n"));
  });
});

test("the dialogue is in the accessibility tree, each new piece added once to a live log", async () => {
  await browser.withPage("enemy_registry", async (page, status) => {
    const prompt = "タイプを入力してください >";
    let spoken = await page.spokenDialogue();
    assert.deepEqual([spoken.name, spoken.live], ["対話", "polite"]);
    assert.ok(spoken.lines.includes("| 敵のデータを入力します(最大5体まで) |"), spoken.lines);
    assert.equal(spoken.lines.at(-1).trimEnd(), prompt);

    // Between clears the log only grows: what it held stays as it was, and
    // the reply and what follows it are added after it, once.
    const grows = (before, after) => {
      const kept = before.slice(0, -1);
      assert.deepEqual(after.slice(0, kept.length), kept, "the log was rewritten");
      assert.ok(after[kept.length].startsWith(before.at(-1)));
    };
    status = await page.typeLines(["3"], status);
    const refused = await page.spokenDialogue();
    grows(spoken.lines, refused.lines);
    const added = refused.lines.slice(spoken.lines.length - 1);
    assert.deepEqual(added, [
      `${prompt} 3`,
      "*** ちげーよ！ ***",
      "*** 何かキーを入力してください ***",
    ]);

    // The key clears the screen, and the log with it.
    status = await page.typeLines([""], status);
    spoken = await page.spokenDialogue();
    assert.equal(spoken.lines[0], "#====================================#");
    assert.equal(spoken.lines.filter((line) => line.startsWith(prompt)).length, 1);

    await page.typeLines(["1"], status);
    const next = await page.spokenDialogue();
    grows(spoken.lines, next.lines);
    assert.deepEqual(next.lines.slice(spoken.lines.length - 1), [
      `${prompt} 1`,
      "+----------------------+",
      "| 人型の敵を生成します |",
      "+----------------------+",
      "体力を入力してください >",
    ]);
  });
});

// What has the focus, and whether it shows: its own outline, or for the
// terminal's hidden text area the terminal's.
function focused(page) {
  return page.page.evaluate(() => {
    const element = document.activeElement;
    const terminal = element.classList.contains("xterm-helper-textarea");
    const style = getComputedStyle(terminal ? document.getElementById("terminal") : element);
    const labelledBy = element.getAttribute("aria-labelledby");
    return {
      name:
        element.getAttribute("aria-label") ??
        (labelledBy && document.getElementById(labelledBy).textContent.trim()) ??
        (element.querySelector("code") ?? element).textContent.trim(),
      shown:
        element.matches(":focus-visible") &&
        style.outlineStyle !== "none" &&
        parseFloat(style.outlineWidth) >= 2,
    };
  });
}

test("the keyboard alone reaches every control, its focus shown, and leaves the terminal with Tab", async () => {
  await browser.withPage("enemy_registry", async (page) => {
    await page.page.waitForSelector("#source-code .line");
    // Tab leaves the terminal for where the program waits; Shift-Tab comes
    // back.
    await page.page.waitForSelector("#call-path button");
    await page.press("Tab");
    assert.deepEqual(await focused(page), { name: "main", shown: true });
    await page.page.keyboard.down("Shift");
    await page.press("Tab");
    await page.page.keyboard.up("Shift");
    assert.deepEqual(await focused(page), { name: "端末の入力", shown: true });
    assert.equal((await page.screen()).lines.at(-1), "タイプを入力してください > ", "no tab");

    // From the top of the page, every control in order.
    await page.page.mouse.click(2, 2);
    const order = [];
    for (let count = 0; count < 16; count++) {
      await page.press("Tab");
      const { name, shown } = await focused(page);
      assert.ok(shown, `the focus on ${name} is not shown`);
      order.push(name);
    }
    assert.deepEqual(order, [
      "日本語",
      "English",
      ..."one human pair array roster registry".split(" ").map((name) => `enemy_${name}`),
      "端末の入力",
      // The path where the program waits, the button that opens the
      // objects, the one that starts editing, the tab of the file shown,
      // and the file, which the tab names.
      "main",
      "EntryEnemies",
      "ReadNumber",
      "オブジェクト",
      "編集",
      "main.cpp",
      "main.cpp",
    ]);

    // The source scrolls with the keys.
    await page.press("PageDown");
    await page.page.waitForFunction(() => document.querySelector("#source pre").scrollTop > 0);

    // A program chosen with Enter runs, with the focus on its terminal.
    await page.page.focus('a[href="#enemy_human"]');
    await page.press("Enter");
    let status = await page.waitForInput(0, "enemy_human");
    assert.equal((await focused(page)).name, "端末の入力");
    status = await page.typeLines(["1 2 3", ""], status);
    assert.equal(status.state, "ended");

    // Once it has ended, Tab reaches the button that runs it again.
    await page.press("Tab");
    assert.deepEqual(await focused(page), { name: "もう一度実行", shown: true });
    await page.press("Enter");
    assert.equal((await page.waitForInput(0)).state, "waiting");
    assert.equal((await focused(page)).name, "端末の入力");
  });
});

test("axe-core finds no violation on a desktop or a phone, in either language, while a program waits and once it ended", async () => {
  for (const language of ["ja", "en"]) {
    for (const viewport of [DESKTOP, PHONE]) {
      const where = `${viewport.width} px, ${language}`;
      await browser.withPage("enemy_registry", { viewport, language }, async (page) => {
        assert.deepEqual(await page.axeViolations(), [], `${where}, waiting`);
        await page.control("d");
        await page.waitForEnd();
        assert.deepEqual(await page.axeViolations(), [], `${where}, ended`);
      });
    }
  }
});

// The page's own words as shown: its language, the key help, the status,
// the idea of the program, the terminal's name and the switch's state.
function words(page) {
  return page.page.evaluate(() => ({
    lang: document.documentElement.lang,
    keys: document.querySelector(".keys").textContent.slice(0, 12),
    status: document.getElementById("status").textContent,
    idea: document.getElementById("program-idea").textContent.slice(0, 12),
    terminal: document.querySelector(".xterm-helper-textarea").getAttribute("aria-label"),
    pressed: document.querySelector('#languages [aria-pressed="true"]').lang,
  }));
}

const JAPANESE = {
  lang: "ja",
  keys: "Enter で送信、Ba",
  status: "入力を待っています",
  idea: "敵一体の体力、攻撃力、す",
  terminal: "端末の入力",
  pressed: "ja",
};
const ENGLISH = {
  lang: "en",
  keys: "Enter sends ",
  status: "Waiting for input",
  idea: "the user ent",
  terminal: "Terminal input",
  pressed: "en",
};

test("the page speaks the browser's language, Japanese or English, and remembers a switch", async () => {
  const context = await browser.browser.createBrowserContext();
  try {
    const open = async (language) => {
      const page = await browser.newPage({ language, context });
      await page.start("enemy_one");
      await page.page.waitForFunction(() => document.getElementById("program-idea").textContent);
      return page;
    };
    const english = await open("en-GB,en");
    assert.deepEqual(await words(english), ENGLISH);
    await english.close();
    const other = await open("fr-FR,ja");
    assert.deepEqual(await words(other), JAPANESE, "the first language the page speaks");

    // Switched with the keyboard, in the middle of a run that goes on.
    const status = await other.typeLines(["120"], await other.status());
    await other.page.focus('#languages [lang="en"]');
    await other.press("Space");
    assert.deepEqual(await words(other), { ...ENGLISH, status: "Waiting for input" });
    assert.deepEqual(await other.status(), status);
    other.assertNoErrors();
    await other.close();

    // The choice is remembered over the browser's language.
    const again = await open("ja");
    assert.deepEqual(await words(again), ENGLISH);
    await screenshotOf(again, "english");
    again.assertNoErrors();
    await again.close();
  } finally {
    await context.close();
  }
});
