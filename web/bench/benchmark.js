// Measures the web page as docs/benchmarks.md reports it, and prints the
// tables as Markdown:
//   1. the size of what the site serves: each program's WebAssembly,
//      Emscripten module and line table, xterm.js, the page's own files,
//      the source files it shows and the programs' transcript rows, as
//      stored (minified) and in the Brotli and gzip copies the server
//      sends, and the single file;
//   2. the bytes the browser receives for a program's first prompt, as the
//      site is served (web/serve.js, which sends Brotli to Chromium);
//   3. the time from navigation to the first prompt on screen in headless
//      Chromium, per program: the page's "enemy-first-prompt" mark, taken
//      in the frame that shows the prompt. Cold: a fresh browser context
//      (nothing cached); warm: opened again in it, from its service
//      worker; offline: once more with the network cut; and the single
//      file from the disk;
//   4. the longest task of the page's main thread while a megabyte pasted
//      into the terminal is worked through (Chromium's long tasks, those
//      over 50 ms; 0 for none);
//   5. Lighthouse's scores and metrics on a phone and on a desktop.
//   node web/bench/benchmark.js [runs per program] [Lighthouse runs]
// scripts/benchmark-web.sh builds the page first and runs this.
import { readFile, stat } from "node:fs/promises";
import { join } from "node:path";
import { FORM_FACTORS, audit, median } from "../test/lighthouse.js";
import { PROGRAMS, SINGLE_FILE, SITE, startBrowser } from "../test/page.js";
import { siteOf } from "../tools/build_site.js";
import { longestTask } from "./long_tasks.js";

const runs = Number(process.argv[2] ?? 15);
const lighthouseRuns = Number(process.argv[3] ?? 3);
const names = PROGRAMS.map((program) => program.name);
// The site's files as the build found them, from the page it gathered.
const { files } = await siteOf(join(SITE, "..", "page"));

const kib = (bytes) => (bytes / 1024).toFixed(1);
const row = (cells) => `| ${cells.join(" | ")} |`;
const size = async (path) =>
  (await stat(path).catch(() => stat(path.replace(/\.(br|gz)$/, "")))).size;

// The stored sizes of `group`'s files: raw (minified), Brotli, gzip.
async function sizes(group) {
  const total = async (suffix) => {
    let sum = 0;
    for (const file of group) {
      sum += await size(join(SITE, file + suffix));
    }
    return sum;
  };
  return [await total(""), await total(".br"), await total(".gz")];
}

console.log("Sizes in KiB (1024 bytes), as the site stores them: minified / Brotli / gzip.\n");
console.log(row(["what", "raw", "brotli", "gzip"]));
console.log(row(["---", "---:", "---:", "---:"]));
const programFiles = new Set();
for (const program of PROGRAMS) {
  for (const file of [program.wasm, program.lineTable]) {
    const name = file.slice(file.lastIndexOf("/") + 1);
    console.log(row([`\`${name}\``, ...(await sizes([file])).map(kib)]));
  }
  [program.module, program.wasm, program.lineTable, program.rows].forEach((file) =>
    programFiles.add(file),
  );
  program.files.forEach((file) => programFiles.add(file.address));
}
console.log(
  row([
    "each program's `.js` (Emscripten's module)",
    ...(await sizes([PROGRAMS.at(-1).module])).map(kib),
  ]),
);
const xterm = files.filter((file) => file.startsWith("vendor/xterm."));
const editor = files.filter((file) => file === "vendor/codemirror.mjs");
const pageFiles = files.filter(
  (file) => !programFiles.has(file) && !xterm.includes(file) && !editor.includes(file),
);
console.log(
  row(["the page's own files (HTML, CSS, modules)", ...(await sizes(pageFiles)).map(kib)]),
);
const shown = [...new Set(PROGRAMS.flatMap((program) => program.files.map((f) => f.address)))];
console.log(
  row(["the files the page shows, all programs' (`sources/`)", ...(await sizes(shown)).map(kib)]),
);
console.log(
  row([
    "the programs' transcript rows (`rows/`, loaded on the first check)",
    ...(await sizes(PROGRAMS.map((program) => program.rows))).map(kib),
  ]),
);
console.log(row(["xterm.js (`xterm.mjs`, `xterm.css`)", ...(await sizes(xterm)).map(kib)]));
console.log(
  row([
    "CodeMirror (`codemirror.mjs`, loaded on the first edit)",
    ...(await sizes(editor)).map(kib),
  ]),
);
const single = await readFile(SINGLE_FILE);
const { gzipSync } = await import("node:zlib");
console.log(
  row([
    "the single file, `enemy-series.html`",
    kib(single.length),
    "",
    kib(gzipSync(single).length),
  ]),
);

// Chromium finishes opening a new tab, and tears a closed context or a left
// page down, in processes of its own for a while after the call returns; on
// two cores that work would fall into the next measurement, as it falls
// into no visitor's page load (a person types the address into a tab that
// is already open). Each opening waits for a pause instead.
const SETTLE_MS = 1000;
const settle = () => new Promise((resolve) => setTimeout(resolve, SETTLE_MS));

// Opens `url` in `page`; resolves to the milliseconds from the navigation
// to the page's first-prompt mark, and the bytes received until then.
async function firstPrompt(page, url) {
  const client = await page.createCDPSession();
  await client.send("Network.enable");
  let bytes = 0;
  client.on("Network.loadingFinished", ({ encodedDataLength }) => (bytes += encodedDataLength));
  await settle();
  await page.goto(url);
  const time = await page.evaluate(async () => {
    for (;;) {
      const [mark] = performance.getEntriesByName("enemy-first-prompt");
      if (mark) {
        return mark.startTime;
      }
      await new Promise((resolve) => requestAnimationFrame(resolve));
    }
  });
  await client.detach();
  return { time, bytes };
}

const session = await startBrowser();
const singleFile = await startBrowser({ copy: "single-file" });
const results = [];
for (const name of names) {
  const times = { cold: [], warm: [], offline: [], single: [] };
  let bytes;
  for (let run = 0; run < runs; run++) {
    const context = await session.browser.createBrowserContext();
    const page = await context.newPage();
    const url = `${session.url}#${name}`;
    const cold = await firstPrompt(page, url);
    times.cold.push(cold.time);
    bytes = cold.bytes;
    await page.evaluate(() => navigator.serviceWorker.ready);
    await page.goto("about:blank");
    times.warm.push((await firstPrompt(page, url)).time);
    await page.goto("about:blank");
    await page.setOfflineMode(true);
    times.offline.push((await firstPrompt(page, url)).time);
    await context.close();
    const local = await singleFile.browser.newPage();
    times.single.push((await firstPrompt(local, `${singleFile.url}#${name}`)).time);
    await local.close();
  }
  results.push({ name, times, bytes });
}
await singleFile.close();

console.log("\nBytes received for the first prompt, as served (Brotli), by a first visit:\n");
console.log(row(["program", "KiB"]));
console.log(row(["---", "---:"]));
for (const { name, bytes } of results) {
  console.log(row([`\`${name}\``, kib(bytes)]));
}

const spread = (times) =>
  [median(times), Math.min(...times), Math.max(...times)].map((t) => t.toFixed(0)).join(" / ");
const kinds = ["cold", "warm", "offline", "single"];
console.log(
  `\nNavigation to the first prompt on screen (ms, median / min / max of ${runs} runs a program):\n`,
);
console.log(
  row([
    "program",
    "cold: a fresh browser context",
    "warm: again, from the service worker",
    "offline",
    "the single file, from the disk",
  ]),
);
console.log(row(["---", "---:", "---:", "---:", "---:"]));
for (const { name, times } of results) {
  console.log(row([`\`${name}\``, ...kinds.map((kind) => spread(times[kind]))]));
}
console.log(
  row(["all", ...kinds.map((kind) => spread(results.flatMap(({ times }) => times[kind])))]),
);

// A megabyte of digits pasted as one reply into enemy_one, and a megabyte
// of junk bytes into enemy_array's menu, each worked through to its wait.
const pastes = {
  "a megabyte of digits, one reply (`enemy_one`)": [
    "enemy_one",
    `${"1234567890".repeat(100_000)}\n`,
  ],
  "a megabyte of junk, refused replies (`enemy_array`)": [
    "enemy_array",
    Array.from({ length: 1 << 20 }, (_, at) => String.fromCharCode((at * 7919) % 256)).join(""),
  ],
};
console.log(
  `\nThe longest main-thread task while a paste is worked through (ms, median / min / max of ${runs} runs; Chromium reports only tasks over 50 ms, so 0 is none as long):\n`,
);
console.log(row(["paste", "longest task"]));
console.log(row(["---", "---:"]));
for (const [label, [program, text]] of Object.entries(pastes)) {
  const longest = [];
  for (let run = 0; run < runs; run++) {
    await settle();
    const page = await session.newPage();
    const status = await page.start(program);
    longest.push(
      await longestTask(page, async () => {
        await page.paste(text);
        await page.page.waitForFunction(
          (reads) => {
            const { state, reads: now } = document.getElementById("status").dataset;
            return state === "ended" || Number(now) > reads;
          },
          { timeout: 60_000 },
          status.reads,
        );
      }),
    );
    await page.close();
  }
  console.log(row([label, spread(longest)]));
}

console.log(`\nLighthouse on \`enemy_registry\`, median of ${lighthouseRuns} runs:\n`);
const metricNames = {
  "first-contentful-paint": ["first contentful paint", "s"],
  "largest-contentful-paint": ["largest contentful paint", "s"],
  "total-blocking-time": ["total blocking time", "ms"],
  "cumulative-layout-shift": ["cumulative layout shift", ""],
  "speed-index": ["speed index", "s"],
};
const lighthouse = {};
for (const formFactor of FORM_FACTORS) {
  const audits = [];
  for (let run = 0; run < lighthouseRuns; run++) {
    await settle();
    audits.push(await audit(session.browser, `${session.url}#enemy_registry`, formFactor));
  }
  lighthouse[formFactor] = audits;
}
await session.close();
console.log(row(["", ...FORM_FACTORS]));
console.log(row(["---", ...FORM_FACTORS.map(() => "---:")]));
for (const category of Object.keys(lighthouse.mobile[0].scores)) {
  console.log(
    row([
      category,
      ...FORM_FACTORS.map((form) => median(lighthouse[form].map(({ scores }) => scores[category]))),
    ]),
  );
}
for (const [id, [label, unit]] of Object.entries(metricNames)) {
  const shown = (value) =>
    unit === "s"
      ? `${(value / 1000).toFixed(2)} s`
      : unit
        ? `${value.toFixed(0)} ${unit}`
        : value.toFixed(3);
  console.log(
    row([
      label,
      ...FORM_FACTORS.map((form) =>
        shown(median(lighthouse[form].map(({ metrics }) => metrics[id]))),
      ),
    ]),
  );
}
