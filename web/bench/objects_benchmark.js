// Measures the view of a program's objects, as docs/benchmarks.md reports
// it, and prints the tables as Markdown:
//   1. what the view's first opening on a shipped program fetches, as the
//      browser receives it (Brotli): the view's own files, and the
//      program's debug build with its view and line tables;
//   2. the switch: from a press of Objects on a shipped program waiting at
//      its first prompt to the frame that shows its objects drawn, in a
//      fresh browser context (the debug build fetched from the local
//      server, and the view's modules with it);
//   3. from a wait to the view filled: from the status turning to waiting
//      to the frame that shows that wait's objects drawn, at each of
//      the first waits of each program, every reply "1".
//   node web/bench/objects_benchmark.js [runs]
// scripts/benchmark-web.sh runs it after the builds' benchmark.
import { median } from "../test/lighthouse.js";
import { PROGRAMS, startBrowser } from "../test/page.js";

const runs = Number(process.argv[2] ?? 5);
const WAITS = 8; // the waits timed in each run of a program
const kib = (bytes) => (bytes / 1024).toFixed(1);
const row = (cells) => `| ${cells.join(" | ")} |`;
const spread = (values) =>
  `${median(values).toFixed(1)} / ${Math.min(...values).toFixed(1)} / ${Math.max(...values).toFixed(1)}`;

const session = await startBrowser();

// In the page: resolves, once the view shows the objects of the wait after
// `reads` waits, to the milliseconds from `since()` to the frame after.
function viewFilled(reads, since) {
  return new Promise((resolve) => {
    const view = document.getElementById("objects-view");
    const check = () => {
      const shown = view.dataset.reads === String(reads + 1) && view.querySelector("[data-scope]");
      if (shown) {
        observer.disconnect();
        // The frame that shows it, drawn: the task after its callbacks.
        requestAnimationFrame(() => setTimeout(() => resolve(performance.now() - since())));
      }
    };
    const observer = new MutationObserver(check);
    observer.observe(view, { attributes: true, childList: true, subtree: true });
    check();
  });
}

const switches = {};
const fetched = {};
const fills = {};
for (const { name } of PROGRAMS) {
  switches[name] = [];
  fills[name] = [];
  for (let run = 0; run < runs; run++) {
    const page = await session.freshPage({ language: "en" });
    let status = await page.start(name);
    const client = await page.page.createCDPSession();
    await client.send("Network.enable");
    const files = new Map();
    client.on("Network.responseReceived", ({ requestId, response }) =>
      files.set(requestId, { url: response.url, bytes: 0 }),
    );
    client.on("Network.loadingFinished", ({ requestId, encodedDataLength }) => {
      if (files.has(requestId)) {
        files.get(requestId).bytes = encodedDataLength;
      }
    });
    switches[name].push(
      await page.page.evaluate(
        `new Promise((resolve) => {
          const pressed = performance.now();
          (${viewFilled})(${status.reads - 1}, () => pressed).then(resolve);
          document.getElementById("objects").click();
        })`,
      ),
    );
    if (run === 0) {
      fetched[name] = [...files.values()];
    }
    await page.page.focus(".xterm-helper-textarea");
    for (let wait = 0; wait < WAITS && status.state === "waiting"; wait++) {
      const filled = page.page.evaluate(
        `new Promise((resolve) => {
          let waited = null;
          const status = document.getElementById("status");
          const observer = new MutationObserver(() => {
            if (status.dataset.state === "waiting" && status.dataset.reads === "${status.reads + 1}") {
              waited ??= performance.now();
            } else if (status.dataset.state === "ended") {
              resolve(null); // no wait after this reply
            }
          });
          observer.observe(status, { attributes: true });
          (${viewFilled})(${status.reads}, () => waited).then((time) => {
            observer.disconnect();
            resolve(time);
          });
        })`,
      );
      await page.typeLine("1");
      const time = await filled;
      if (time !== null) {
        fills[name].push(time);
      }
      status = await page.waitForInput(status.reads);
    }
    await page.close();
  }
}
await session.close();

console.log("What the view's first opening on a shipped program fetches, as received (KiB):\n");
console.log(row(["program", "the view's files", "the debug build", "all"]));
console.log(row(["---", "---:", "---:", "---:"]));
for (const [name, files] of Object.entries(fetched)) {
  const build = files.filter((file) => /\/debug\//.test(file.url));
  const sum = (list) => list.reduce((total, file) => total + file.bytes, 0);
  const view = files.filter((file) => !build.includes(file));
  console.log(row([`\`${name}\``, kib(sum(view)), kib(sum(build)), kib(sum(files))]));
}
console.log(
  `\nFrom Objects pressed at the first prompt to the objects drawn, a fresh context (ms, median / min / max of ${runs}):\n`,
);
console.log(row(["program", "the switch"]));
console.log(row(["---", "---:"]));
for (const [name, times] of Object.entries(switches)) {
  console.log(row([`\`${name}\``, spread(times)]));
}
console.log(
  `\nFrom a wait to the view filled, drawn (ms, median / min / max over ${runs} runs of up to ${WAITS} waits):\n`,
);
console.log(row(["program", "wait to view filled"]));
console.log(row(["---", "---:"]));
for (const [name, times] of Object.entries(fills)) {
  console.log(row([`\`${name}\``, spread(times)]));
}
