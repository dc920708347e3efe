// The page's terminal used as a person uses it: what the transcript rows
// do not show. The screen after a refused reply, boxes in cells, the end of
// the input, Backspace, Ctrl-C and running again, pastes of a dialogue and
// of a megabyte.
import assert from "node:assert/strict";
import { after, before, test } from "node:test";
import { startBrowser } from "./page.js";

let browser;
before(async () => {
  browser = await startBrowser();
});
after(() => browser?.close());

// Types each line when the program waits for it; returns the last status.
const typeLines = (page, lines, status) => page.typeLines(lines, status);

test("a refused reply clears the screen and its scrollback", async () => {
  await browser.withPage("enemy_registry", async (page, status) => {
    status = await typeLines(page, ["3"], status);
    assert.match((await page.screen()).lines.at(-2), /何かキーを入力してください/);
    await typeLines(page, [""], status);
    const screen = await page.screen();
    assert.equal(screen.scrollback, 0);
    assert.match(screen.lines[0], /^#=+#$/, "the first row is the menu's rule");
    assert.equal(screen.lines.at(-1), "タイプを入力してください > ");
  });
});

test("the boxes' closing characters stand in the border's column", async () => {
  for (const [program, lines] of [
    ["enemy_pair", ["1 2 3"]],
    ["enemy_registry", ["1"]],
  ]) {
    await browser.withPage(program, async (page, status) => {
      await typeLines(page, lines, status);
      const rows = await page.lastCellColumns();
      const titles = rows.flatMap((row, index) =>
        /^[|#] .* [|#]$/.test(row.text) ? [{ title: row, border: rows[index - 1] }] : [],
      );
      assert.ok(titles.length >= 2, `${program} shows its boxes`);
      for (const { title, border } of titles) {
        assert.equal(title.last, border.last, `${program}: "${title.text}" under "${border.text}"`);
      }
    });
  }
});

test("Ctrl-D on an empty line ends the input for good", async () => {
  // Every read after it finds the end: the entry ends, and so does the
  // final key wait, as with a pipe.
  await browser.withPage("enemy_registry", async (page) => {
    await page.control("d");
    await page.waitForEnd();
    const { lines } = await page.screen();
    assert.deepEqual(lines.slice(-4, -1), [
      "//////////////////////////",
      "/ 敵が登録されていません /",
      "//////////////////////////",
    ]);
  });
});

test("Backspace erases one character, two cells for a full-width one", async () => {
  await browser.withPage("enemy_one", async (page) => {
    await page.type("12");
    await page.press("Backspace");
    await page.typeLine("3");
    await page.waitForInput(1);

    // The cursor in cells after the prompt, once the echo is on screen.
    const prompt = (await page.screen()).cursor.x;
    const cursorAt = (cells) =>
      page.page.waitForFunction(
        (x) => window.enemyTerminal.buffer.active.cursorX === x,
        {},
        prompt + cells,
      );
    await page.type("5");
    await cursorAt(1);
    await page.type("敵");
    await cursorAt(3);
    await page.press("Backspace");
    await cursorAt(1);
    // A tab takes the cells to the next tab stop, and gives them back. The
    // Tab key leaves the terminal, so the tab is pasted.
    await page.paste("\t");
    await cursorAt(8 - ((prompt + 1) % 8) + 1);
    await page.press("Backspace");
    await cursorAt(1);
    await page.typeLine("0");
    const status = await page.waitForInput(2);
    await typeLines(page, ["7", ""], status);
    const { lines } = await page.screen();
    assert.ok(lines.includes("体力を入力してください > 13"), lines.join("\n"));
    assert.ok(lines.includes("攻撃力を入力してください > 50"), lines.join("\n"));
    assert.ok(lines.includes("攻撃力   : 50"), lines.join("\n"));
    assert.ok(lines.includes("体力     : 13"), lines.join("\n"));
  });
});

test("Ctrl-C ends the program at once; running again starts afresh", async () => {
  await browser.withPage("enemy_registry", async (page, status) => {
    await typeLines(page, ["1", "1 2 3"], status);
    await page.control("c");
    await page.waitForEnd();
    assert.match((await page.screen()).lines.at(-1), /\^C$/);

    // The class-wide counts start from zero in the new run.
    await page.page.click("#run-again");
    const again = await page.waitForInput(0);
    assert.equal((await typeLines(page, ["2", "4 5 6", "0", ""], again)).state, "ended");
    const { lines } = await page.screen();
    assert.ok(lines.includes("/ 1体の敵が登録されています /"), lines.join("\n"));
    assert.ok(lines.includes("[人型 :  0体]"), lines.join("\n"));

    // So does Enter once a program has ended.
    await page.press("Enter");
    assert.equal((await page.waitForInput(0)).state, "waiting");
  });
});

test("choosing another program stops the one that runs", async () => {
  await browser.withPage("enemy_registry", async (page, status) => {
    await typeLines(page, ["1"], status);
    await page.page.click('a[href="#enemy_human"]');
    status = await page.waitForInput(0, "enemy_human");
    assert.equal(status.reads, 1);
    const { lines } = await page.screen();
    assert.equal(lines[1], "| 敵(人型)を生成します |", "only the new program is on the screen");
    await typeLines(page, ["1 2 3", ""], status);
    assert.ok((await page.screen()).lines.includes("歩く速度 : 3"));
    assert.equal(await page.page.$eval("#program-name", (name) => name.textContent), "enemy_human");
  });
});

test("a pasted dialogue is typed line by line, as if typed", async () => {
  const lines = ["2", "1 2 3", "1", "4 5 6", "0", ""];
  let typed;
  await browser.withPage("enemy_roster", async (page, status) => {
    await typeLines(page, lines, status);
    typed = (await page.screen()).lines;
  });
  // Pasted line ends of any kind; control characters are not commands.
  for (const lineEnd of ["\n", "\r\n", "\x04\x03\x07\r"]) {
    const paste = lines.map((line) => line + lineEnd).join("");
    await browser.withPage("enemy_roster", async (page) => {
      await page.paste(paste);
      await page.waitForEnd();
      assert.deepEqual((await page.screen()).lines, typed, JSON.stringify(paste));
    });
  }
});

// Pastes `text` and waits until `done` holds, the page drawing frames
// meanwhile: each check waits for one. How long its longest task takes is
// the benchmark's to measure (scripts/benchmark-web.sh).
async function pasteAndStayResponsive(page, text, done) {
  await page.paste(text);
  while (!(await done())) {
    await page.page.evaluate(() => new Promise((resolve) => requestAnimationFrame(resolve)));
  }
}

test("a megabyte of pasted digits is one reply", async () => {
  await browser.withPage("enemy_one", async (page) => {
    await pasteAndStayResponsive(page, `${"1234567890".repeat(100_000)}\n`, async () => {
      const { state, reads } = await page.status();
      return state === "waiting" && reads === 2;
    });
    await typeLines(page, ["2 3", ""], await page.status());
    await page.waitForEnd();
    assert.ok((await page.screen()).lines.includes("体力     : 2147483647"));
  });
});

test("a megabyte of pasted junk neither freezes nor breaks the page", async () => {
  let seed = 14;
  const junk = Array.from({ length: 1 << 20 }, () => {
    seed = (seed * 1103515245 + 12345) % 2 ** 31;
    return String.fromCharCode((seed >> 16) & 0xff);
  }).join("");
  await browser.withPage("enemy_array", async (page, { reads }) => {
    await pasteAndStayResponsive(page, junk, async () => {
      const status = await page.status();
      return status.state === "ended" || status.reads > reads;
    });
    if ((await page.status()).state === "waiting") {
      await page.control("d");
      await page.control("d");
    }
    await page.waitForEnd();
  });
});
