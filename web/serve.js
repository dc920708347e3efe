// A static server for the built site, on the loopback interface only:
//   node web/serve.js <site folder> [port]
// prints the address it serves as its first line and serves until
// interrupted. The browser tests start one of their own on a free port.
import { createReadStream } from "node:fs";
import { stat } from "node:fs/promises";
import { createServer } from "node:http";
import { extname, resolve, sep } from "node:path";
import { fileURLToPath } from "node:url";
import { FILE_TYPES } from "./tools/file_types.js";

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

// The compressed copies the site's build stores beside each text file, in
// the order they are preferred, with the name each has in Accept-Encoding.
const ENCODINGS = [
  ["br", ".br"],
  ["gzip", ".gz"],
];

// Which of `file`'s stored forms to send to a browser that accepts
// `accepted`: { path, info, encoding } of the smallest it takes.
async function chooseForm(file, info, accepted = "") {
  const takes = (name) =>
    accepted.split(",").some((part) => {
      const [coding, ...parameters] = part.trim().split(";");
      return coding.trim() === name && !parameters.some((p) => /^\s*q=0(\.0*)?\s*$/.test(p));
    });
  for (const [name, suffix] of ENCODINGS) {
    if (takes(name)) {
      const compressed = await stat(file + suffix).catch(() => null);
      if (compressed?.isFile()) {
        return { path: file + suffix, info: compressed, encoding: name };
      }
    }
  }
  return { path: file, info, encoding: null };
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
      response.writeHead(304, { Vary: "Accept-Encoding" }).end();
    } else {
      const form = await chooseForm(file, info, request.headers["accept-encoding"]);
      response.writeHead(200, {
        "Content-Type": FILE_TYPES[extname(file)]?.contentType ?? "application/octet-stream",
        "Content-Length": form.info.size,
        ...(form.encoding && { "Content-Encoding": form.encoding }),
        // A cache keeps each encoding apart.
        Vary: "Accept-Encoding",
        // Browsers may keep a copy, and ask each time whether it still holds.
        "Cache-Control": "no-cache",
        "Last-Modified": info.mtime.toUTCString(),
      });
      if (request.method === "HEAD") {
        response.end();
      } else {
        createReadStream(form.path).pipe(response);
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
