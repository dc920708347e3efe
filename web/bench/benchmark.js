// Measures the web page as docs/benchmarks.md reports it, and prints the
// tables as Markdown:
//   1. the size of what the browser loads: each program's WebAssembly,
//      Emscripten module and line table, xterm.js, the page's own files and
//      the source files it shows, raw and compressed with gzip and brotli
//      (Node's zlib, best compression);
//   2. the time from navigation to the first prompt on screen in headless
//      Chromium, per program: the page's "enemy-first-prompt" mark, taken
//      in the frame that shows the prompt; opened in a fresh browser
//      context (an empty cache), and then once more.
//   node web/bench/benchmark.js [runs per program]   (from the source folder)
// scripts/benchmark-web.sh builds the page first and runs this.
import { readdir, readFile } from "node:fs/promises";
import { join } from "node:path";
import { pathToFileURL } from "node:url";
import { brotliCompressSync, constants, gzipSync } from "node:zlib";
import { SITE, startBrowser } from "../test/page.js";

const runs = Number(process.argv[2] ?? 15);
const { default: names, files } = await import(pathToFileURL(join(SITE, "programs.js")));

async function sizes(paths) {
  const contents = await Promise.all(paths.map((path) => readFile(join(SITE, path))));
  const total = (measure) => contents.reduce((sum, content) => sum + measure(content), 0);
  return [
    total((content) => content.length),
    total((content) => gzipSync(content, { level: 9 }).length),
    total(
      (content) =>
        brotliCompressSync(content, {
          params: { [constants.BROTLI_PARAM_QUALITY]: constants.BROTLI_MAX_QUALITY },
        }).length,
    ),
  ];
}

const kib = (bytes) => (bytes / 1024).toFixed(1);
const row = (cells) => `| ${cells.join(" | ")} |`;

console.log("Sizes in KiB (1024 bytes): raw / gzip -9 / brotli at best quality.\n");
console.log(row(["what", "raw", "gzip", "brotli"]));
console.log(row(["---", "---:", "---:", "---:"]));
for (const name of names) {
  for (const kind of ["wasm", "js", "lines.json"]) {
    console.log(
      row([`\`${name}.${kind}\``, ...(await sizes([`programs/${name}.${kind}`])).map(kib)]),
    );
  }
}
const modules = await readdir(join(SITE, "src"));
const pageFiles = [
  "index.html",
  "style.css",
  "programs.js",
  ...modules.map((file) => `src/${file}`),
];
console.log(
  row(["the page's own files (HTML, CSS, modules)", ...(await sizes(pageFiles)).map(kib)]),
);
const shown = [...new Set(Object.values(files).flat())].map((path) => `sources/${path}`);
console.log(
  row(["the files the page shows, all programs' (`sources/`)", ...(await sizes(shown)).map(kib)]),
);
console.log(
  row([
    "xterm.js (`xterm.mjs`, `xterm.css`)",
    ...(await sizes(["vendor/xterm.mjs", "vendor/xterm.css"])).map(kib),
  ]),
);
// Before the first prompt the page loads its script and the modules
// index.html preloads (xterm.js and programs.js among them); the rest, like
// the line tables, come after it.
const html = await readFile(join(SITE, "index.html"), "utf8");
const preloaded = [...html.matchAll(/rel="modulepreload" href="([^"]+)"/g)].map((m) => m[1]);
console.log(
  row([
    "everything for the first program's first prompt",
    ...(
      await sizes([
        ...new Set(["index.html", "style.css", "src/main.js", "vendor/xterm.mjs", ...preloaded]),
        "vendor/xterm.css",
        `programs/${names[0]}.js`,
        `programs/${names[0]}.wasm`,
      ])
    ).map(kib),
  ]),
);

const median = (values) => [...values].sort((a, b) => a - b)[Math.floor(values.length / 2)];

// Milliseconds from the navigation to the page's first-prompt mark.
async function firstPrompt(page, url) {
  await page.goto(url);
  return page.evaluate(async () => {
    for (;;) {
      const [mark] = performance.getEntriesByName("enemy-first-prompt");
      if (mark) {
        return mark.startTime;
      }
      await new Promise((resolve) => requestAnimationFrame(resolve));
    }
  });
}

// Chromium finishes opening a new tab, and tears a closed context or a left
// page down, in processes of its own for a while after the call returns; on
// two cores that work would fall into the next measurement, as it falls
// into no visitor's page load (a person types the address into a tab that
// is already open). Each opening waits for a pause instead.
const SETTLE_MS = 1000;
const settle = () => new Promise((resolve) => setTimeout(resolve, SETTLE_MS));

// Each run opens the page in a fresh browser context (cold: nothing cached),
// then once more in the same context (warm: the files and compiled code
// cached, as for a returning visitor).
const session = await startBrowser();
const results = [];
for (const name of names) {
  const cold = [];
  const warm = [];
  for (let run = 0; run < runs; run++) {
    const context = await session.browser.createBrowserContext();
    const page = await context.newPage();
    const url = `${session.url}#${name}`;
    await settle();
    cold.push(await firstPrompt(page, url));
    await page.goto("about:blank");
    await settle();
    warm.push(await firstPrompt(page, url));
    await context.close();
  }
  results.push({ name, cold, warm });
}
await session.close();

const spread = (times) =>
  [median(times), Math.min(...times), Math.max(...times)].map((t) => t.toFixed(0)).join(" / ");
console.log(
  `\nNavigation to the first prompt on screen (ms, median / min / max of ${runs} runs a program):\n`,
);
console.log(row(["program", "cold: a fresh browser context", "warm: opened again"]));
console.log(row(["---", "---:", "---:"]));
for (const { name, cold, warm } of results) {
  console.log(row([`\`${name}\``, spread(cold), spread(warm)]));
}
console.log(
  row([
    "all",
    spread(results.flatMap(({ cold }) => cold)),
    spread(results.flatMap(({ warm }) => warm)),
  ]),
);
