// Every transcript row of one program (ENEMY_PROGRAM), typed into the page
// a line at a time, each when the program waits for it, as a person would
// (ProgramPage.playRow): at a desktop's keyboard, or with ENEMY_INPUT=touch
// on a phone (touch, 390 x 844), where a tap opens the input line, each
// line is inserted as an on-screen keyboard does and sent with Enter, and a
// hardware keyboard's Ctrl-D ends the input; in the site, or with
// ENEMY_PAGE=single-file in the single file. The row that shows the most
// is kept as a screenshot of the page (ENEMY_SCREENSHOTS), taken at its
// last wait with nothing scrolled out of view.
import assert from "node:assert/strict";
import { mkdir } from "node:fs/promises";
import { join } from "node:path";
import { after, before, test } from "node:test";
import { longestTypableRow, readRows, untypable } from "./dialogue.js";
import { DESKTOP, PHONE, SCREENSHOTS, startBrowser } from "./page.js";

const program = process.env.ENEMY_PROGRAM;
assert.ok(program, "ENEMY_PROGRAM names the program whose rows are typed");
const touch = process.env.ENEMY_INPUT === "touch";
const copy = process.env.ENEMY_PAGE ?? "site";
const rows = await readRows(program);
const showcase = longestTypableRow(rows);

let browser;
before(async () => {
  browser = await startBrowser({ copy });
  await mkdir(SCREENSHOTS, { recursive: true });
});
after(() => browser?.close());

for (const row of rows) {
  test(row.name, { skip: untypable(row.input) ?? false }, async () => {
    const page = await browser.newPage({ viewport: touch ? PHONE : DESKTOP });
    const name = copy === "site" ? program : `${program}-${copy}`;
    const screenshot = row === showcase && !touch ? join(SCREENSHOTS, `${name}.png`) : null;
    await page.playRow(program, row, { screenshot });
    page.assertNoErrors();
    await page.close();
  });
}
