// Every transcript row of one program (ENEMY_PROGRAM), typed into the page
// a line at a time, each when the program waits for it, as a person would:
// at a desktop's keyboard, or with ENEMY_INPUT=touch on a phone (touch,
// 390 x 844), where a tap opens the input line, each line is inserted as
// an on-screen keyboard does and sent with Enter, and a hardware keyboard's
// Ctrl-D ends the input.
// At each wait the screen must show the dialogue so far, with the typed
// lines echoed where they were typed; a clear leaves only what follows it.
// The dialogue must be used up when the program ends. The row that shows
// the most is kept as a screenshot of the page (ENEMY_SCREENSHOTS), taken
// at its last wait with nothing scrolled out of view.
import assert from "node:assert/strict";
import { mkdir } from "node:fs/promises";
import { join } from "node:path";
import { after, before, test } from "node:test";
import { follower, readRows, typedLines, untypable } from "./dialogue.js";
import { DESKTOP, PHONE, ROWS, SCREENSHOTS, startBrowser } from "./page.js";

const program = process.env.ENEMY_PROGRAM;
assert.ok(program, "ENEMY_PROGRAM names the program whose rows are typed");
const touch = process.env.ENEMY_INPUT === "touch";
const rows = await readRows(ROWS, program);
const typable = rows.filter((row) => untypable(row.input) === null);
const showcase = typable.reduce((most, row) =>
  row.dialogue.length > most.dialogue.length ? row : most,
);

let browser;
before(async () => {
  browser = await startBrowser();
  await mkdir(SCREENSHOTS, { recursive: true });
});
after(() => browser?.close());

for (const row of rows) {
  test(row.name, { skip: untypable(row.input) ?? false }, async () => {
    const page = await browser.newPage({ viewport: touch ? PHONE : DESKTOP });
    const screenshot = row === showcase && !touch ? join(SCREENSHOTS, `${program}.png`) : null;
    const dialogue = follower(row.dialogue);
    const { lines, rest } = typedLines(row.input);
    // Ctrl-D sends a last line that has no line end, and then ends the input.
    const keys = [...lines.map((line) => ({ line })), ...(rest ? [{ rest }] : []), { end: true }];

    let status = await page.start(program);
    for (const key of keys) {
      if (status.state === "ended") {
        break; // the program did not read the rest, as it would not from a pipe
      }
      const screen = await page.screen();
      dialogue.check(screen, `before typing ${JSON.stringify(key)}`);
      if (screenshot && screen.scrollback === 0) {
        await page.screenshot(screenshot); // the last wait with all of the dialogue in view
      }
      if (key.line !== undefined) {
        await page.typeLine(key.line);
        dialogue.echo(`${key.line}\n`);
      } else if (key.rest !== undefined) {
        await page.type(key.rest);
        await page.control("d");
        dialogue.echo(key.rest);
      } else {
        await page.control("d");
      }
      status = await page.waitForInput(status.reads);
    }
    // After the end of the input every read finds it: nothing waits.
    assert.equal(status.state, "ended", "the program still waits after the end of the input");
    dialogue.checkEnd(await page.screen());
    page.assertNoErrors();
    await page.close();
  });
}
