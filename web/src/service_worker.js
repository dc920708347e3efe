// The page's service worker: it keeps the whole site, every program with
// its sources, so that after one visit the page runs without a network.
//
// The build puts SITE before this code, as sw.js at the site's root:
// { version, files }, the site's files (relative to the worker) and a
// version that changes with any byte of them. A worker keeps its files in
// a cache of its own version, filled whole before it starts to serve. A new
// build's worker takes over once no page uses the old one, and then drops
// the old cache, so a page never gets a mix of two builds' files.
/* global SITE */

const PREFIX = "enemy-series-";
const CACHE = PREFIX + SITE.version;
const FILES = new Set(SITE.files);

self.addEventListener("install", (event) => {
  // Past the browser's HTTP cache, which may hold the files of another build.
  const requests = SITE.files.map((file) => new Request(file, { cache: "no-cache" }));
  event.waitUntil(caches.open(CACHE).then((cache) => cache.addAll(requests)));
});

self.addEventListener("activate", (event) => {
  event.waitUntil(
    (async () => {
      for (const name of await caches.keys()) {
        if (name.startsWith(PREFIX) && name !== CACHE) {
          await caches.delete(name);
        }
      }
      await self.clients.claim();
    })(),
  );
});

// The site's file that `url` names, or null: the page's address names
// index.html.
function siteFileOf(url) {
  const { scope } = self.registration;
  if (!url.startsWith(scope)) {
    return null;
  }
  const path = url.slice(scope.length).replace(/[?#].*$/s, "");
  const file = path === "" ? "index.html" : path;
  return FILES.has(file) ? file : null;
}

self.addEventListener("fetch", (event) => {
  const file = event.request.method === "GET" ? siteFileOf(event.request.url) : null;
  if (file !== null) {
    event.respondWith(
      caches
        .open(CACHE)
        .then((cache) => cache.match(file))
        .then((kept) => kept ?? fetch(event.request)),
    );
  }
});
