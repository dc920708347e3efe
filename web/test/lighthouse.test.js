// The page held to the web's own bars, as Lighthouse measures them on the
// fullest program, on a phone and on a desktop: what no machine's load
// moves, accessibility, best practices and SEO at 100, a layout shift
// under 0.1, and the bytes loaded. The performance score, a timing, is the
// benchmark's (scripts/benchmark-web.sh).
import assert from "node:assert/strict";
import { after, before, test } from "node:test";
import { FORM_FACTORS, audit } from "./lighthouse.js";
import { startBrowser } from "./page.js";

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
    const result = await audit(session.browser, `${session.url}#enemy_registry`, formFactor);
    const { performance, ...others } = result.scores;
    const problems = `lost points: ${result.failing.join(", ") || "none"}`;
    for (const [category, score] of Object.entries(others)) {
      assert.equal(score, 100, `${category}; ${problems}`);
    }
    const shift = result.metrics["cumulative-layout-shift"];
    assert.ok(shift < LAYOUT_SHIFT, `layout shift ${shift}`);
    assert.ok(result.bytes <= BYTES[formFactor], `${result.bytes} bytes loaded`);
    console.log(`${formFactor}: performance ${performance} (the benchmark's to judge)`);
  });
}
