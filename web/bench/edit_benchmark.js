// Measures building the learner's edits in the page, as docs/benchmarks.md
// reports it, and prints the tables as Markdown:
//   1. the compiler's bytes and the library's for builds (the site's
//      later files, fetched on the first build), as stored, with gzip and
//      with Brotli;
//   2. the compiler's first load and start in a new tab, its files in the
//      service worker's cache: from Build to the compiling state;
//   3. from Build to the edited program's first prompt once the compiler
//      is loaded, per program (an edit of main.cpp, which is compiled),
//      with the machine's own clang++ beside it: the same main.cpp
//      compiled with the same options and linked with the library,
//      compiled alike ahead (its POSIX platform part for the WASI one);
//   4. the longest main-thread task while an edit that prints without end
//      runs (Chromium reports the tasks over 50 ms; 0 for none).
//   node web/bench/edit_benchmark.js [runs]
// scripts/benchmark-web.sh runs it after web/bench/benchmark.js.
import { spawnSync } from "node:child_process";
import { mkdtemp, readFile, rm, stat } from "node:fs/promises";
import { tmpdir } from "node:os";
import { join, resolve } from "node:path";
import { pathToFileURL } from "node:url";
import { median } from "../test/lighthouse.js";
import { PROGRAMS, SITE, siteAddressOf, startBrowser } from "../test/page.js";
import { COMPILER_FLAGS } from "../src/building/wasi_compiler.js";
import { siteOf } from "../tools/build_site.js";
import { longestTask } from "./long_tasks.js";

const runs = Number(process.argv[2] ?? 5);
const { later } = await siteOf(join(SITE, "..", "page"));
const { FOLDERS } = await import(pathToFileURL(join(SITE, "programs.js")));

const kib = (bytes) => (bytes / 1024).toFixed(1);
const mib = (bytes) => (bytes / 1024 / 1024).toFixed(1);
const row = (cells) => `| ${cells.join(" | ")} |`;
const spread = (values) =>
  `${median(values).toFixed(0)} / ${Math.min(...values).toFixed(0)} / ${Math.max(...values).toFixed(0)}`;

// The bytes of `files` as stored, and as served to a browser that takes
// gzip alone and to one that takes Brotli: each file's smallest form.
async function sizes(files) {
  const total = { raw: 0, gzip: 0, brotli: 0 };
  for (const file of files) {
    const path = join(SITE, file);
    const size = (await stat(path)).size;
    const form = (suffix) =>
      stat(path + suffix).then(
        (info) => Math.min(size, info.size),
        () => size,
      );
    const gzip = await form(".gz");
    total.raw += size;
    total.gzip += gzip;
    total.brotli += Math.min(gzip, await form(".br"));
  }
  return total;
}

console.log("The files of the learner's builds, fetched on the first build:\n");
console.log(row(["what", "stored", "gzip", "Brotli"]));
console.log(row(["---", "---:", "---:", "---:"]));
const isCompiler = (file) => file.startsWith(`${FOLDERS.compiler}/`);
// The debug builds come with the objects' view, not with a build.
const isDebugBuild = (file) => file.startsWith(`${FOLDERS.debug}/`);
const compiler = await sizes(later.filter(isCompiler));
const library = await sizes(later.filter((file) => !isCompiler(file) && !isDebugBuild(file)));
console.log(
  row([
    `the compiler (\`${FOLDERS.compiler}/\`)`,
    ...[compiler.raw, compiler.gzip, compiler.brotli].map((bytes) => `${mib(bytes)} MiB`),
  ]),
);
console.log(
  row([
    `the library for builds (\`${FOLDERS.wasi}/\`, its headers and sources)`,
    ...[library.raw, library.gzip, library.brotli].map((bytes) => `${kib(bytes)} KiB`),
  ]),
);

const settle = () => new Promise((resolve) => setTimeout(resolve, 1000));
const session = await startBrowser();

// Presses Build on `page` (a ProgramPage) and waits until the build state
// is `state`; the milliseconds it took.
async function buildUntil(page, state) {
  await page.page.evaluate(() => {
    window.buildPressed = performance.now();
  });
  await page.page.click("#build");
  return page.page.evaluate(
    (wanted) =>
      new Promise((resolve) => {
        const check = () => {
          const { state: now } = document.getElementById("build-status").dataset;
          if (now === wanted || now === "failed") {
            resolve(performance.now() - window.buildPressed);
          } else {
            requestAnimationFrame(check);
          }
        };
        check();
      }),
    state,
  );
}

// A page of `context` on `program` with the editor open.
async function editing(program, context) {
  const page = await session.newPage({ context });
  await page.start(program);
  await page.page.click("#edit");
  await page.page.waitForSelector("#build");
  return page;
}

// The compiler loaded once, so that the service worker keeps it; then each
// new tab loads it from there.
const context = await session.browser.createBrowserContext();
const first = await editing("enemy_one", context);
await first.page.evaluate(() => navigator.serviceWorker.ready);
await first.page.waitForFunction(() => navigator.serviceWorker.controller !== null);
await buildUntil(first, "built");
const loads = [];
for (let run = 0; run < runs; run++) {
  await settle();
  const page = await editing("enemy_one", context);
  loads.push(await buildUntil(page, "compiling"));
  await page.buildEnded();
  await page.close();
}
console.log(
  `\nThe compiler's first load and start in a new tab, from the service worker's cache: from Build to compiling (ms, median / min / max of ${runs}): ${spread(loads)}\n`,
);

// The milliseconds from Build on `page` to the first prompt of the run it
// starts.
function buildToFirstPrompt(page) {
  return page.page.evaluate(
    () =>
      new Promise((resolve) => {
        const status = document.getElementById("status");
        let started = false;
        const pressed = performance.now();
        // Every change of the status, so that a short "loading" is seen.
        const observer = new MutationObserver(() => {
          const { state, build } = status.dataset;
          started ||= state === "loading";
          if (started && build === "edited" && state === "waiting") {
            observer.disconnect();
            resolve(performance.now() - pressed);
          }
        });
        observer.observe(status, { attributes: true });
        document.getElementById("build").click();
      }),
  );
}

// The machine's own clang++ on the same sources, with the same options:
// nativeBuild(main) times the compile of `main` (a path in the project)
// and the link of its object with the library's, in ms.
const PROJECT = resolve(SITE, "../../..");
const wasiBuild = JSON.parse(await readFile(join(SITE, FOLDERS.wasi, "build.json"), "utf8"));
const nativeOptions = [
  ...COMPILER_FLAGS,
  ...wasiBuild.includes.map((folder) => `-I${join(PROJECT, folder)}`),
  ...wasiBuild.flags,
];
const scratch = await mkdtemp(join(tmpdir(), "enemy-native-"));
const clang = (args) => {
  const started = performance.now();
  const run = spawnSync("clang++", args, { encoding: "utf8" });
  if (run.status !== 0) {
    throw new Error(`clang++ ${args.join(" ")}:\n${run.stderr}`);
  }
  return performance.now() - started;
};
const libraryObjects = Object.keys(wasiBuild.objects).map((source, index) => {
  const object = join(scratch, `${index}.o`);
  const native = source.replace("platform_wasi.cpp", "platform_posix.cpp");
  clang([...nativeOptions, "-c", join(PROJECT, native), "-o", object]);
  return object;
});
function nativeBuild(main) {
  const object = join(scratch, "main.o");
  const compile = clang([...nativeOptions, "-c", join(PROJECT, main), "-o", object]);
  const link = clang([object, ...libraryObjects, "-o", join(scratch, "program")]);
  return { compile, link };
}

// From Build to the first prompt, the compiler loaded: each program's
// main.cpp edited (a comment added), so that the build compiles it; and
// the native compile and link of the same main.cpp.
console.log(
  `From Build to the edited program's first prompt, the compiler loaded (ms, median / min / max of ${runs}), and the machine's own clang++ (${spawnSync("clang++", ["--version"], { encoding: "utf8" }).stdout.split("\n")[0]}) compiling the same main.cpp with the same options and linking it with the library (ms, median of 7):\n`,
);
console.log(row(["program", "Build to first prompt in the page", "native: compile + link"]));
console.log(row(["---", "---:", "---:"]));
const medians = [];
const nativeMedians = [];
for (const { name, files } of PROGRAMS) {
  const page = await editing(name, context);
  await buildUntil(page, "built"); // the compiler loaded, and the library
  const main = await readFile(siteAddressOf(files[0].path), "utf8");
  const times = [];
  for (let run = 0; run < runs; run++) {
    await page.editFile(files[0].path, `${main}// run ${run}\n`);
    await settle();
    times.push(await buildToFirstPrompt(page));
  }
  await page.close();
  const native = Array.from({ length: 7 }, () => nativeBuild(files[0].path));
  const [compile, link] = ["compile", "link"].map((step) =>
    median(native.map((each) => each[step])),
  );
  const total = median(native.map((each) => each.compile + each.link));
  medians.push(median(times));
  nativeMedians.push(total);
  console.log(
    row([
      `\`${name}\``,
      spread(times),
      `${total.toFixed(0)} (${compile.toFixed(0)} + ${link.toFixed(0)})`,
    ]),
  );
}
await rm(scratch, { recursive: true });
console.log(
  `\nMedian over the six programs: ${median(medians).toFixed(0)} ms in the page, ${median(nativeMedians).toFixed(0)} ms natively (${(median(medians) / median(nativeMedians)).toFixed(1)} times).`,
);

// The longest main-thread task while an endless print runs, five seconds.
const page = await editing("enemy_one", context);
const longest = [];
const printer = '#include "console.h"\nint main() {\n  for (;;) {\n    Printf("x");\n  }\n}\n';
for (let run = 0; run < runs; run++) {
  await page.page.goto(`${session.url}#enemy_one`);
  await page.waitForInput(0, "enemy_one");
  await page.editFile(PROGRAMS[0].files[0].path, printer);
  longest.push(
    await longestTask(page, async () => {
      await page.page.click("#build");
      await page.page.waitForFunction(
        () => document.getElementById("status").dataset.build === "edited",
        { timeout: 60_000 },
      );
      await new Promise((resolve) => setTimeout(resolve, 5000));
    }),
  );
  await page.page.click("#stop");
}
console.log(
  `\nThe longest main-thread task while an edit prints without end, five seconds (ms, median / min / max of ${runs}; Chromium reports only tasks over 50 ms): ${spread(longest)}`,
);
await session.close();
