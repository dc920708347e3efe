// Builds the site as it is served from the page's files as the build made
// them, and the single-file copy of the page:
//   node tools/build_site.js <page folder> <file list> <site folder> <single file>
// The file list names the site's files, one per line, relative to the page
// folder: the build's own list. Each is copied into the site folder, which
// is made anew, its JavaScript, CSS and HTML minified; every text file and
// the WebAssembly is stored a second and third time compressed, with Brotli
// (.br) and gzip (.gz), for a server to send as the browser accepts.
// sw.js, the service worker, gets the list and a version made from the
// files' bytes.
import { createHash } from "node:crypto";
import { mkdir, readFile, rm, writeFile } from "node:fs/promises";
import { dirname, extname, join } from "node:path";
import { brotliCompressSync, constants, gzipSync } from "node:zlib";
import { transform } from "esbuild";
import { buildSingleFile } from "./single_file.js";

const WORKER = new URL("../src/service_worker.js", import.meta.url);
const COMPRESSED = new Set([
  ".html",
  ".js",
  ".mjs",
  ".css",
  ".wasm",
  ".cpp",
  ".h",
  ".json",
  ".txt",
]);

// An HTML page without its comments and the white space of its layout.
export function minifyHtml(html) {
  return html
    .replace(/<!--[\s\S]*?-->/g, "")
    .replace(/>\s*\n\s*</g, "><")
    .replace(/\s*\n\s*/g, " ")
    .trim();
}

// `content` of a file named `file`, minified where it is code.
async function minified(file, content) {
  switch (extname(file)) {
    case ".js":
    case ".mjs":
      return (await transform(content, { loader: "js", minify: true })).code;
    case ".css":
      return (await transform(content, { loader: "css", minify: true })).code;
    case ".html":
      return minifyHtml(content.toString());
    default:
      return content;
  }
}

// Writes `content` as `path`, and beside it each compressed form that is
// smaller.
async function store(path, content) {
  const bytes = Buffer.from(content);
  await mkdir(dirname(path), { recursive: true });
  await writeFile(path, bytes);
  if (!COMPRESSED.has(extname(path))) {
    return;
  }
  const forms = [
    [".br", brotliCompressSync(bytes, { params: { [constants.BROTLI_PARAM_QUALITY]: 11 } })],
    [".gz", gzipSync(bytes, { level: 9 })],
  ];
  for (const [suffix, compressed] of forms) {
    if (compressed.length < bytes.length) {
      await writeFile(path + suffix, compressed);
    }
  }
}

async function main([page, list, site, singleFile]) {
  const files = (await readFile(list, "utf8")).split("\n").filter((line) => line !== "");
  await rm(site, { recursive: true, force: true });
  const version = createHash("sha256");
  for (const file of files) {
    const content = await minified(file, await readFile(join(page, file)));
    version.update(`${file}\0`).update(content).update("\0");
    await store(join(site, file), content);
  }
  const manifest = { version: version.digest("hex").slice(0, 16), files };
  const worker = await minified("sw.js", await readFile(WORKER));
  await store(join(site, "sw.js"), `const SITE=${JSON.stringify(manifest)};\n${worker}`);
  await buildSingleFile(page, site, files, singleFile);
}

await main(process.argv.slice(2));
