// Which browsers run a scenario: node:test's test and describe, taking
// beside its options `browsers`, the browsers that run it (Chromium alone
// if it names none). In the browser the tests drive (ENEMY_BROWSER, see
// page.js) a scenario that is not for it is skipped, and says so.
import { describe as nodeDescribe, test as nodeTest } from "node:test";
import { BROWSER, BROWSERS } from "./page.js";

// The scenarios every browser runs.
export const EVERY_BROWSER = { browsers: BROWSERS };

function forBrowser(args) {
  const [options, body] = args.length === 1 ? [{}, args[0]] : args;
  const { browsers = ["chromium"], ...rest } = options;
  return browsers.includes(BROWSER)
    ? [rest, body]
    : [{ ...rest, skip: `${browsers.join(" and ")} only` }, body];
}

export const test = (name, ...args) => nodeTest(name, ...forBrowser(args));
export const describe = (name, ...args) => nodeDescribe(name, ...forBrowser(args));
