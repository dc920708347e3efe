// The page held to the web's own bars, as Lighthouse measures them on the
// fullest program, on a phone and on a desktop, three runs each. What does
// not move with the machine's load holds in every run: accessibility, best
// practices and SEO at 100, a layout shift under 0.1, and the bytes
// loaded. Performance, which moves with it, is taken as the median.
import assert from "node:assert/strict";
import { after, before, test } from "node:test";
import { FORM_FACTORS, audit, median } from "./lighthouse.js";
import { startBrowser } from "./page.js";

const RUNS = 3;
const PERFORMANCE = { mobile: 95, desktop: 100 };
const LAYOUT_SHIFT = 0.1;
// What the page loads, compressed as it is served: on a phone what the
// first prompt needs, the source under the terminal being out of view; on
// a desktop the source beside it as well.
const BYTES = { mobile: 110 * 1024, desktop: 120 * 1024 };

let session;
before(async () => {
  session = await startBrowser();
});
after(() => session?.close());

for (const formFactor of FORM_FACTORS) {
  test(`Lighthouse on a ${formFactor}`, async () => {
    const runs = [];
    for (let run = 0; run < RUNS; run++) {
      const result = await audit(session.browser, `${session.url}#enemy_registry`, formFactor);
      const { performance, ...others } = result.scores;
      const { "cumulative-layout-shift": shift } = result.metrics;
      const problems = `lost points: ${result.failing.join(", ") || "none"}`;
      for (const [category, score] of Object.entries(others)) {
        assert.equal(score, 100, `${category}, run ${run + 1}; ${problems}`);
      }
      assert.ok(shift < LAYOUT_SHIFT, `layout shift ${shift}, run ${run + 1}`);
      assert.ok(result.bytes <= BYTES[formFactor], `${result.bytes} bytes loaded, run ${run + 1}`);
      runs.push({ performance, problems });
    }
    const score = median(runs.map(({ performance }) => performance));
    assert.ok(
      score >= PERFORMANCE[formFactor],
      `performance ${score} (runs: ${runs.map(({ performance }) => performance).join(", ")}); ` +
        runs.map(({ problems }) => problems).join("; "),
    );
  });
}
