// Lighthouse on the page, as the browser tests and the benchmark run it: on
// a phone (its default, with a slow 4G network and a slow CPU simulated)
// and on a desktop, each run in a fresh tab with an empty cache.
import lighthouse from "lighthouse";
import desktopConfig from "lighthouse/core/config/desktop-config.js";

export const FORM_FACTORS = ["mobile", "desktop"];
const CATEGORIES = ["performance", "accessibility", "best-practices", "seo"];
const METRICS = [
  "first-contentful-paint",
  "largest-contentful-paint",
  "total-blocking-time",
  "cumulative-layout-shift",
  "speed-index",
];

// One Lighthouse run on `url` in a new tab of `browser` (puppeteer):
// { scores: { category: 0..100 }, metrics: { audit: number }, bytes,
//   failing: [audit ids that lost points] }.
export async function audit(browser, url, formFactor) {
  const page = await browser.newPage();
  try {
    const { lhr } = await lighthouse(
      url,
      { output: "json", logLevel: "error", onlyCategories: CATEGORIES },
      formFactor === "desktop" ? desktopConfig : undefined,
      page,
    );
    if (lhr.runtimeError) {
      throw new Error(`Lighthouse: ${lhr.runtimeError.message}`);
    }
    const scores = Object.fromEntries(
      CATEGORIES.map((category) => [category, Math.round(lhr.categories[category].score * 100)]),
    );
    const metrics = Object.fromEntries(METRICS.map((id) => [id, lhr.audits[id].numericValue]));
    const failing = CATEGORIES.flatMap((category) =>
      lhr.categories[category].auditRefs
        .filter(({ id, weight }) => weight > 0 && lhr.audits[id].score !== null)
        .filter(({ id }) => lhr.audits[id].score < 1)
        .map(({ id }) => `${id} (${lhr.audits[id].displayValue ?? lhr.audits[id].score})`),
    );
    return { scores, metrics, bytes: lhr.audits["total-byte-weight"].numericValue, failing };
  } finally {
    await page.close();
  }
}

export const median = (values) => [...values].sort((a, b) => a - b)[Math.floor(values.length / 2)];
