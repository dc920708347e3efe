// A static server for the built site, on the loopback interface only:
//   node web/serve.js <site folder> [port]
// prints the address it serves as its first line and serves until
// interrupted. The browser tests start one of their own on a free port.
import { createReadStream } from "node:fs";
import { stat } from "node:fs/promises";
import { createServer } from "node:http";
import { extname, resolve, sep } from "node:path";
import { fileURLToPath } from "node:url";

const TYPES = {
  ".html": "text/html; charset=utf-8",
  ".js": "text/javascript; charset=utf-8",
  ".mjs": "text/javascript; charset=utf-8",
  ".css": "text/css; charset=utf-8",
  ".json": "application/json",
  ".wasm": "application/wasm",
  ".cpp": "text/plain; charset=utf-8",
  ".h": "text/plain; charset=utf-8",
  ".png": "image/png",
};

// The file under `root` that `url` names, or null for one outside it.
function fileFor(root, url) {
  let path;
  try {
    path = decodeURIComponent(new URL(url, "http://localhost").pathname);
  } catch {
    return null;
  }
  const file = resolve(root, `.${path.endsWith("/") ? `${path}index.html` : path}`);
  return file === root || file.startsWith(root + sep) ? file : null;
}

// Whether the browser's copy, of the time it names, is still the file's.
function notModifiedSince(request, modified) {
  const since = Date.parse(request.headers["if-modified-since"] ?? "");
  return since >= Math.floor(modified.getTime() / 1000) * 1000;
}

// Serves `root` at http://127.0.0.1:<port>/ (a free port for 0); resolves
// to { url, close }.
export function serveSite(root, port = 0) {
  const folder = resolve(root);
  const server = createServer(async (request, response) => {
    const file = fileFor(folder, request.url);
    const info = file && (await stat(file).catch(() => null));
    if (request.method !== "GET" && request.method !== "HEAD") {
      response.writeHead(405, { Allow: "GET, HEAD" }).end();
    } else if (!info?.isFile()) {
      response.writeHead(404, { "Content-Type": "text/plain; charset=utf-8" }).end("not found\n");
    } else if (notModifiedSince(request, info.mtime)) {
      response.writeHead(304).end();
    } else {
      response.writeHead(200, {
        "Content-Type": TYPES[extname(file)] ?? "application/octet-stream",
        "Content-Length": info.size,
        // Browsers may keep a copy, and ask each time whether it still holds.
        "Cache-Control": "no-cache",
        "Last-Modified": info.mtime.toUTCString(),
      });
      if (request.method === "HEAD") {
        response.end();
      } else {
        createReadStream(file).pipe(response);
      }
    }
  });
  return new Promise((done, fail) => {
    server.once("error", fail);
    server.listen(port, "127.0.0.1", () => {
      done({
        url: `http://127.0.0.1:${server.address().port}/`,
        close: () => new Promise((closed) => server.close(closed)),
      });
    });
  });
}

if (process.argv[1] === fileURLToPath(import.meta.url)) {
  const [root, port = "8000"] = process.argv.slice(2);
  if (!root) {
    console.error("usage: node web/serve.js <site folder> [port]");
    process.exit(2);
  }
  const { url } = await serveSite(root, Number(port));
  console.log(url);
}
