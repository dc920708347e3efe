// Measures the check of a learner's build against the programs' rows, as
// docs/benchmarks.md reports it, and prints the table as Markdown: each
// program's rows, their bytes as stored and as served (Brotli), and the
// time from Check to the whole table, the program built (each run checks
// the same build; the first Check, which builds, is not counted).
//   node web/bench/check_benchmark.js [runs]
// scripts/benchmark-web.sh runs it after web/bench/edit_benchmark.js.
import { stat } from "node:fs/promises";
import { join } from "node:path";
import { median } from "../test/lighthouse.js";
import { PROGRAMS, SITE, startBrowser } from "../test/page.js";

const runs = Number(process.argv[2] ?? 5);
const kib = (bytes) => (bytes / 1024).toFixed(1);
const row = (cells) => `| ${cells.join(" | ")} |`;
const spread = (values) =>
  `${median(values).toFixed(0)} / ${Math.min(...values).toFixed(0)} / ${Math.max(...values).toFixed(0)}`;
const settle = () => new Promise((resolve) => setTimeout(resolve, 1000));

// The milliseconds from Check on `page` to its whole table.
function checkToTable(page) {
  return page.page.evaluate(
    () =>
      new Promise((resolve) => {
        const table = document.getElementById("check-results");
        const pressed = performance.now();
        const observer = new MutationObserver(() => {
          if (table.dataset.state === "done") {
            observer.disconnect();
            resolve(performance.now() - pressed);
          }
        });
        observer.observe(table, { attributes: true });
        document.getElementById("check").click();
      }),
  );
}

const session = await startBrowser();
console.log(
  `The check against the rows, the program built: from Check to the whole table (ms, median / min / max of ${runs}), and the rows' bytes:\n`,
);
console.log(row(["program", "rows", "stored (KiB)", "served (KiB)", "Check to the whole table"]));
console.log(row(["---", "---:", "---:", "---:", "---:"]));
const medians = [];
for (const program of PROGRAMS) {
  const file = join(SITE, program.rows);
  const [stored, served] = await Promise.all([stat(file), stat(`${file}.br`)]);
  const page = await session.newPage();
  await page.start(program.name);
  const { results } = await page.check(); // builds, and loads the rows
  const times = [];
  for (let run = 0; run < runs; run++) {
    await settle();
    times.push(await checkToTable(page));
  }
  await page.close();
  medians.push(median(times));
  console.log(
    row([
      `\`${program.name}\``,
      Object.keys(results).length,
      kib(stored.size),
      kib(served.size),
      spread(times),
    ]),
  );
}
console.log(`\nMedian over the six programs: ${median(medians).toFixed(0)} ms.`);
await session.close();
