// The page's service worker: it keeps the whole site, every program with
// its sources, so that after one visit the page runs without a network.
//
// The build puts SITE before this code, as sw.js at the site's root:
// { version, files, later }, the site's files (relative to the worker) and
// a version that changes with any byte of them, and in `later` the
// version of the files only a learner's build needs (the compiler, tens of
// megabytes) and the folders that hold them: any file of those folders
// that is not among the site's files. A worker keeps its files in a cache
// of its own version, filled whole before it starts to serve, and the
// later files in a cache of theirs, each as it is first fetched. A new
// build's worker takes over once no page uses the old one, and then drops
// the old caches, so a page never gets a mix of two builds' files.
/* global SITE */

const PREFIX = "enemy-series-";
const CACHE = PREFIX + SITE.version;
const LATER_CACHE = `${PREFIX}later-${SITE.later.version}`;
const FILES = new Set(SITE.files);
const isLater = (path) => SITE.later.folders.some((folder) => path?.startsWith(folder));

self.addEventListener("install", (event) => {
  // Past the browser's HTTP cache, which may hold the files of another build.
  const requests = SITE.files.map((file) => new Request(file, { cache: "no-cache" }));
  event.waitUntil(caches.open(CACHE).then((cache) => cache.addAll(requests)));
});

self.addEventListener("activate", (event) => {
  event.waitUntil(
    (async () => {
      for (const name of await caches.keys()) {
        if (name.startsWith(PREFIX) && name !== CACHE && name !== LATER_CACHE) {
          await caches.delete(name);
        }
      }
      await self.clients.claim();
    })(),
  );
});

// The path in the site that `url` names, or null outside it: the page's
// address names index.html.
function pathOf(url) {
  const { scope } = self.registration;
  if (!url.startsWith(scope)) {
    return null;
  }
  const path = url.slice(scope.length).replace(/[?#].*$/s, "");
  return path === "" ? "index.html" : path;
}

// The response for the later file `file`: kept, or fetched and kept.
async function later(request, file) {
  const cache = await caches.open(LATER_CACHE);
  const kept = await cache.match(file);
  if (kept) {
    return kept;
  }
  const response = await fetch(request);
  if (response.ok) {
    await cache.put(file, response.clone());
  }
  return response;
}

self.addEventListener("fetch", (event) => {
  const file = event.request.method === "GET" ? pathOf(event.request.url) : null;
  if (FILES.has(file)) {
    event.respondWith(
      caches
        .open(CACHE)
        .then((cache) => cache.match(file))
        .then((kept) => kept ?? fetch(event.request)),
    );
  } else if (isLater(file)) {
    event.respondWith(later(event.request, file));
  }
});
