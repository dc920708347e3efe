// What the benchmarks measure of the page's main thread.

// The longest task of the page's main thread while `work` runs on `page`
// (a ProgramPage), in ms: Chromium reports the tasks over 50 ms.
export async function longestTask(page, work) {
  await page.page.evaluate(() => {
    window.longestTask = 0;
    new PerformanceObserver((list) => {
      for (const task of list.getEntries()) {
        window.longestTask = Math.max(window.longestTask, task.duration);
      }
    }).observe({ type: "longtask" });
  });
  await work();
  return page.page.evaluate(() => window.longestTask);
}
