// The learner's edits, built and run in the page: the page's build of each
// program's unedited source holds every row, as the shipped program does;
// an edit to main.cpp and one to a library file show in the dialogue, and
// stay across a reload until restored; a compile error is marked on its
// file and line and nothing runs; a program that loops or prints without
// end leaves the page answering, and Stop ends it; and after one visit a
// build works without a network. Chromium runs each; Firefox ESR, slow to
// build in and without Chromium's touch screens and network controls, the
// edits of two files, the compile error, the loop typed into the editor,
// the editor's keys and a browser without JavaScript Promise Integration.
import assert from "node:assert/strict";
import { mkdir, readFile } from "node:fs/promises";
import { join } from "node:path";
import { after, before } from "node:test";
import { EVERY_BROWSER, describe, test } from "./browsers.js";
import { readRows, untypable } from "./dialogue.js";
import { PHONE, PROGRAMS, SCREENSHOTS, siteAddressOf, startBrowser } from "./page.js";

const MAIN = "programs/enemy_one/main.cpp";
const STATS = "shared/src/enemy_stats.cpp";
const original = async (path) => readFile(siteAddressOf(path), "utf8");

// `text` with `from` replaced by `to`, which must be there.
function replaced(text, from, to) {
  assert.ok(text.includes(from), `no ${JSON.stringify(from)} to replace`);
  return text.replace(from, to);
}

// What the page had loaded of the source and the edits, for a wait for
// them that ran out: as JSON.
const whatLoaded = () =>
  JSON.stringify({
    marks: performance.getEntriesByType("mark").map((mark) => mark.name),
    visibility: document.visibilityState,
    controlled: navigator.serviceWorker.controller !== null,
    scrollY,
    source: document.getElementById("source").getBoundingClientRect().toJSON(),
    tabs: [...document.querySelectorAll("#source-tabs [data-path]")].map((tab) => tab.dataset),
    shown: document.getElementById("source-code").textContent.length,
    kept: Object.keys(JSON.parse(localStorage.getItem("enemy-edits") ?? "{}")),
    modules: performance
      .getEntriesByType("resource")
      .map((entry) => entry.name.replace(location.origin, ""))
      .filter((name) => name.endsWith(".js")),
  });

// The text of `status`'s element as the page shows it.
const statusOf = (page) =>
  page.page.$eval("#status", (status) => ({ ...status.dataset, text: status.textContent }));

let browser;
before(async () => (browser = await startBrowser()));
after(() => browser.close());

// A page that meets no other test's edits.
const newPage = (options = {}) => browser.freshPage(options);

describe("the page's build of the unedited source holds every row a keyboard can type", () => {
  for (const { name } of PROGRAMS) {
    test(name, async () => {
      await browser.withPage(name, async (page) => {
        // Build, with the editor up (it takes the focus) and nothing edited.
        assert.equal(await page.build(), "built");
        let started = false;
        const rows = (await readRows(name)).filter((row) => untypable(row.input) === null);
        for (const row of rows) {
          await page.playRow(name, row, {
            begin: async () => {
              if (started) {
                await page.page.click("#run-again");
              }
              started = true;
              return page.startedBuild();
            },
          });
        }
        assert.equal((await statusOf(page)).build, "edited");
      });
    });
  }
});

test(
  "an edit to main.cpp and one to a library file show in the dialogue, and stay",
  EVERY_BROWSER,
  async () => {
    const page = await newPage();
    await page.start("enemy_one");
    const main = replaced(await original(MAIN), "+++ 敵のパラメータ +++", "+++ edited +++");
    const stats = replaced(await original(STATS), "体力を入力してください > ", "HP? > ");
    await page.editFile(MAIN, main);
    await page.editFile(STATS, stats);
    // Ctrl-Enter in the editor builds and runs.
    await page.page.focus("#editor .cm-content");
    await page.control("Enter");
    assert.equal(await page.buildEnded(), "built");
    const status = await page.startedBuild();
    assert.deepEqual((await page.screen()).lines.at(-1), "HP? > ");
    await page.typeLines(["1", "2", "3"], status);
    assert.ok((await page.screen()).lines.includes("+++ edited +++"));

    // Both files are marked edited, and stay so across a reload.
    const edited = () =>
      page.page.$$eval("#source-tabs [data-edited=true]", (tabs) =>
        tabs.map((tab) => tab.dataset.path),
      );
    assert.deepEqual((await edited()).sort(), [MAIN, STATS].sort());
    await page.page.reload();
    await page.waitForInput(0, "enemy_one");
    // The marks come with the source's texts, once the first prompt is shown.
    await page.page
      .waitForFunction(
        () => document.querySelectorAll("#source-tabs [data-edited=true]").length === 2,
      )
      .catch(async (error) => {
        error.message += `; what the page had: ${await page.page.evaluate(whatLoaded)}`;
        throw error;
      });
    assert.deepEqual((await edited()).sort(), [MAIN, STATS].sort());
    const shows = (text) =>
      page.page.waitForFunction(
        (shown) => document.getElementById("source-code").textContent.includes(shown),
        {},
        text,
      );
    await page.page.click(`#source-tabs [data-path="${STATS}"]`);
    await shows("HP? > ");

    // Restore puts the file shown back.
    await page.page.click("#restore");
    await shows("体力を入力してください > ");
    assert.deepEqual(await edited(), [MAIN]);
    page.assertNoErrors();
    await page.close();
  },
);

test("on a phone, an edit is made by touch and an input method, built and run", async () => {
  const page = await newPage({ viewport: PHONE });
  await page.start("enemy_one");
  await page.editFile(
    MAIN,
    replaced(await original(MAIN), "+++ 敵のパラメータ +++", "+++ phone +++"),
  );
  assert.equal(await page.build(), "built");
  const status = await page.startedBuild();
  await page.typeLines(["1", "2", "3"], status);
  assert.ok((await page.screen()).lines.includes("+++ phone +++"));
  page.assertNoErrors();
  await page.close();
});

test("a function the learner adds is in the call path at its own line, marked in the editor", async () => {
  const page = await newPage();
  await page.start("enemy_one");
  const main = replaced(
    replaced(await original(MAIN), "  InputEnemy(stats);\n", "  Ask(stats);\n"),
    "int main() {",
    "void Ask(CEnemyStats& stats) {\n  InputEnemy(stats);\n}\n\nint main() {",
  );
  const lines = main.split("\n");
  const lineOf = (text) => String(lines.indexOf(text) + 1);
  await page.editFile(MAIN, main);
  assert.equal(await page.build(), "built");
  await page.startedBuild();
  await page.page.waitForFunction(() => document.querySelectorAll("#call-path button").length > 2);
  const path = await page.page.$$eval("#call-path button", (steps) =>
    steps.map((step) => ({ ...step.dataset })),
  );
  const names = await page.page.$$eval("#call-path button code", (steps) =>
    steps.map((step) => step.textContent),
  );
  assert.deepEqual(names.slice(0, 3), ["main", "Ask", "InputEnemy"]);
  assert.deepEqual(path.slice(0, 3), [
    { file: MAIN, line: lineOf("  Ask(stats);") },
    { file: MAIN, line: lineOf("  InputEnemy(stats);") },
    { file: MAIN, line: lineOf("  InputStats(Generic, stats);") },
  ]);
  // The editor, open, marks the line of main.cpp where it waits, as the
  // source view does.
  const marked = await page.page.waitForSelector("#editor .cm-line[aria-current=location]");
  assert.equal(await marked.evaluate((line) => line.textContent), "  InputStats(Generic, stats);");
  // Once the text changes, the page says the lines are the build's.
  await page.page.focus("#editor .cm-content");
  await page.type("x");
  await page.page.waitForSelector('#build-status[data-stale="true"]');
  page.assertNoErrors();
  await page.close();
});

test(
  "a compile error is marked on its file and line, and nothing runs",
  EVERY_BROWSER,
  async () => {
    const page = await newPage();
    await page.start("enemy_one");
    const broken = replaced(
      await original(MAIN),
      "int main() {\n",
      "int main() {\n  undeclared = 1;\n",
    );
    const line = broken.split("\n").indexOf("  undeclared = 1;") + 1;
    await page.editFile(MAIN, broken);
    assert.equal(await page.build(), "failed");
    const diagnostics = await page.page.$$eval("#diagnostics li", (items) =>
      items.map((item) => ({ ...item.dataset })),
    );
    assert.deepEqual(diagnostics[0], { file: MAIN, line: String(line), severity: "error" });
    assert.equal((await statusOf(page)).build, "original", "the shipped program still runs");
    // The line is marked in the editor, and choosing the error goes there.
    await page.page.waitForSelector("#editor .cm-lintRange-error");
    await page.page.click("#diagnostics li button");
    const cursorLine = await page.page.evaluate(() => {
      const active = document.querySelector("#editor .cm-activeLine");
      return [...active.parentElement.children].indexOf(active) + 1;
    });
    assert.equal(cursorLine, line);
    page.assertNoErrors();
    await page.close();
  },
);

test("an edited program runs while another file's error is marked (the screenshot)", async () => {
  const page = await newPage();
  await page.start("enemy_one");
  await page.editFile(
    MAIN,
    replaced(await original(MAIN), "+++ 敵のパラメータ +++", "+++ edited +++"),
  );
  assert.equal(await page.build(), "built");
  const status = await page.typeLines(["120", "35"], await page.startedBuild());
  const broken = replaced(
    await original(STATS),
    "void InputStats(",
    "int Unused() { return missing; }\n\nvoid InputStats(",
  );
  await page.editFile(STATS, broken);
  assert.equal(await page.build(), "failed");
  assert.equal(await page.page.$eval("#diagnostics li", (item) => item.dataset.file), STATS);
  // The edited program goes on where it waits.
  assert.deepEqual(await page.status(), status);
  await page.page.waitForSelector("#editor .cm-lintRange-error");
  await page.page.click("#diagnostics li button");
  await page.page.evaluate(() => window.scrollTo(0, 0));
  await mkdir(SCREENSHOTS, { recursive: true });
  await page.screenshot(join(SCREENSHOTS, "edit.png"));
  page.assertNoErrors();
  await page.close();
});

// Each program with how it is entered and the browsers that run it; the
// loop is typed a key at a time, and the editor indents it.
for (const [kind, body, typed, browsers] of [
  ["loops", "int main() {\nfor (;;) {\n}\n}\n", true, ["chromium", "firefox"]],
  [
    "prints",
    '#include "console.h"\nint main() {\n  for (;;) {\n    Printf("x");\n  }\n}\n',
    false,
    ["chromium"],
  ],
]) {
  test(
    `a program that ${kind} without end leaves the page answering, and Stop ends it`,
    { browsers },
    async () => {
      const page = await newPage();
      await page.start("enemy_one");
      await page.editFile(MAIN, body, { typed });
      assert.equal(await page.build(), "built");
      await page.page.waitForFunction(() => {
        const { build, state } = document.getElementById("status").dataset;
        return build === "edited" && state === "running";
      });
      // The page's controls work while it runs: the language changes, and
      // keys reach the terminal.
      await page.page.click('#languages button[lang="en"]');
      await page.page.waitForFunction(() => document.documentElement.lang === "en");
      await page.page.focus(".xterm-helper-textarea");
      await page.type("typed ahead");
      await page.page.click("#stop");
      await page.page.waitForFunction(
        () => document.getElementById("status").dataset.state === "ended",
      );
      assert.equal((await statusOf(page)).text, "Stopped");
      page.assertNoErrors();
      await page.close();
    },
  );
}

test("a link carries the edit to another browser, which shows it and runs it when asked", async () => {
  const page = await newPage();
  await page.start("enemy_one");
  await page.editFile(
    MAIN,
    replaced(await original(MAIN), "+++ 敵のパラメータ +++", "+++ shared +++"),
  );
  await page.page.click("#share");
  await page.page.waitForFunction(() => document.getElementById("share-link").value !== "");
  const link = await page.page.$eval("#share-link", (field) => field.value);
  assert.match(link, /#enemy_one:[A-Za-z0-9_-]+$/);
  await page.close();

  // Another profile's page: it shows the edit, and runs the original.
  const other = await newPage();
  await other.page.goto(link);
  await other.waitForInput(0, "enemy_one");
  assert.equal((await statusOf(other)).build, "original");
  await other.page.waitForSelector(`#source-tabs [data-path="${MAIN}"][data-edited=true]`);
  await other.page.waitForFunction(() =>
    document.getElementById("source-code").textContent.includes("+++ shared +++"),
  );
  assert.equal(await other.build(), "built");
  const status = await other.startedBuild();
  await other.typeLines(["1", "2", "3"], status);
  assert.ok((await other.screen()).lines.includes("+++ shared +++"));
  other.assertNoErrors();

  // A link that cannot be read shows the original, and says why.
  for (const [data, reason] of [
    ["not*base64", "its data is not base64url"],
    ["AAAA", "its data does not inflate"],
  ]) {
    const fresh = await newPage({ language: "en" });
    await fresh.page.goto(`${browser.url}#enemy_one:${data}`);
    await fresh.waitForInput(0, "enemy_one");
    assert.equal(
      await fresh.page.$eval("#share-note", (note) => note.textContent),
      `The link could not be read, so the original is shown: ${reason}`,
    );
    assert.equal(
      await fresh.page.$$eval("#source-tabs [data-edited=true]", (tabs) => tabs.length),
      0,
    );
    fresh.assertNoErrors();
    await fresh.page.close();
  }
  await other.close();
});

// How a learner's program ends, as the page says it in English.
for (const [kind, body, said] of [
  ["exits with a status", "int main() {\n  return 3;\n}\n", /^Ended \(exit status 3\)$/],
  [
    "recurses too deep",
    [
      "namespace {",
      "int Deep(int depth) {",
      "  volatile char frame[256];",
      "  frame[0] = static_cast<char>(depth);",
      "  if (depth < 0) {",
      "    return 0;",
      "  }",
      "  return Deep(depth + 1) + frame[0];",
      "}",
      "}  // namespace",
      "int main() {",
      "  return Deep(0);",
      "}",
      "",
    ].join("\n"),
    /^Ended by a trap in .*Deep.*: /,
  ],
  [
    "takes memory without end",
    [
      "#include <vector>",
      "int main() {",
      "  std::vector<char*> blocks;",
      "  for (;;) {",
      "    blocks.push_back(new char[1 << 20]);",
      "    blocks.back()[0] = 1;",
      "  }",
      "}",
      "",
    ].join("\n"),
    /^Ended: out of memory$/,
  ],
]) {
  test(`a program that ${kind} ends, and the page says why`, async () => {
    const page = await newPage({ language: "en" });
    await page.start("enemy_one");
    await page.editFile(MAIN, body);
    assert.equal(await page.build(), "built");
    await page.page.waitForFunction(
      () => {
        const { build, state } = document.getElementById("status").dataset;
        return build === "edited" && state === "ended";
      },
      { timeout: 60_000 },
    );
    assert.match((await statusOf(page)).text, said);
    page.assertNoErrors();
    await page.close();
  });
}

test("in the editor Tab indents, and Escape then Tab leaves it", EVERY_BROWSER, async () => {
  const page = await newPage();
  await page.start("enemy_one");
  await page.page.click("#edit");
  await page.page.waitForSelector("#editor .cm-content");
  await page.page.focus("#editor .cm-content");
  const inEditor = () =>
    page.page.evaluate(() => document.getElementById("editor").contains(document.activeElement));
  await page.press("Tab");
  assert.ok(await inEditor(), "Tab indents in the editor");
  await page.press("Escape");
  await page.press("Tab");
  assert.ok(!(await inEditor()), "Escape then Tab leaves the editor");
  page.assertNoErrors();
  await page.close();
});

test(
  "a browser without JavaScript Promise Integration runs the programs, and says that building needs a newer one",
  EVERY_BROWSER,
  async () => {
    const page = await newPage({ language: "en" });
    await page.page.evaluateOnNewDocument(() => {
      delete WebAssembly.Suspending;
      delete WebAssembly.promising;
    });
    const status = await page.start("enemy_one");
    assert.equal(await page.build(), "unavailable");
    assert.equal(
      await page.page.$eval("#build-status", (note) => note.textContent),
      "Building needs a newer browser (JavaScript Promise Integration).",
    );
    await page.page.focus(".xterm-helper-textarea");
    assert.equal((await page.typeLines(["120"], status)).state, "waiting");
    page.assertNoErrors();
    await page.close();
  },
);

test("the single file, opened from the disk, says that editing needs the site", async () => {
  const single = await startBrowser({ copy: "single-file" });
  try {
    const page = await single.newPage({ language: "en" });
    await page.start("enemy_one");
    await page.page.click("#edit");
    await page.page.waitForSelector("#edit-bar [role=status]");
    assert.equal(
      await page.page.$eval("#edit-bar [role=status]", (note) => note.textContent),
      "Editing and building need the page opened from its site, not from this file.",
    );
    page.assertNoErrors();
  } finally {
    await single.close();
  }
});

test("after one visit, a build works without a network", async () => {
  const page = await newPage();
  await page.start("enemy_one");
  await page.page.evaluate(() => navigator.serviceWorker.ready);
  await page.page.waitForFunction(() => navigator.serviceWorker.controller !== null);
  assert.equal(await page.build(), "built");
  await page.goOffline();
  await page.page.reload();
  await page.waitForInput(0, "enemy_one");
  await page.editFile(
    MAIN,
    replaced(await original(MAIN), "+++ 敵のパラメータ +++", "+++ offline +++"),
  );
  assert.equal(await page.build(), "built");
  const status = await page.startedBuild();
  await page.typeLines(["1", "2", "3"], status);
  assert.ok((await page.screen()).lines.includes("+++ offline +++"));
  page.assertNoErrors();
  await page.close();
});
