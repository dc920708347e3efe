// Where the page gets the files it loads once it runs (the programs, their
// sources): from the site it was served from. The single-file copy of the
// page (tools/single_file.js) puts a module of its own in this one's place,
// with every file inside it.

// The response for the site's file at `path`, relative to the page.
export async function siteFile(path) {
  const response = await fetch(new URL(path, document.baseURI));
  if (!response.ok) {
    throw new Error(`${path}: ${response.status} ${response.statusText}`);
  }
  return response;
}

// The ES module at `path`, relative to the page.
export function siteModule(path) {
  return import(new URL(path, document.baseURI).href);
}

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
