// The site keeps itself for use without a network (src/page/service_worker.js)
// once `ready` resolves, in a task of its own. A page opened from a file
// has no site to keep.
export function keepOffline(ready) {
  if (location.protocol.startsWith("http") && "serviceWorker" in navigator) {
    ready
      .then(() => new Promise((resolve) => setTimeout(resolve)))
      .then(() => navigator.serviceWorker.register("sw.js"))
      .catch((error) => console.warn(`the page cannot keep itself offline: ${error.message}`));
  }
}
