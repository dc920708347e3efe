// The static server, without a browser: each file in the stored form the
// request accepts, with its type and Vary, and nothing outside the site.
import assert from "node:assert/strict";
import { mkdtemp, mkdir, rm, utimes, writeFile } from "node:fs/promises";
import { request } from "node:http";
import { tmpdir } from "node:os";
import { join } from "node:path";
import { after, before, test } from "node:test";
import { serveSite } from "../serve.js";

let folder;
let server;
before(async () => {
  folder = await mkdtemp(join(tmpdir(), "enemy-serve-"));
  await mkdir(join(folder, "site"));
  const site = join(folder, "site");
  // The stored forms say which one is sent.
  await writeFile(join(site, "page.js"), "raw");
  await writeFile(join(site, "page.js.br"), "brotli");
  await writeFile(join(site, "page.js.gz"), "gzip");
  await writeFile(join(site, "index.html"), "<p>index</p>");
  await writeFile(join(site, "index.html.gz"), "gzipped index");
  await writeFile(join(site, "plain.wasm"), "wasm");
  await writeFile(join(folder, "secret.txt"), "outside");
  const past = new Date("2026-01-01T00:00:00Z");
  await utimes(join(site, "page.js"), past, past);
  server = await serveSite(site);
});
after(async () => {
  await server?.close();
  await rm(folder, { recursive: true, force: true });
});

// The answer to `method` `path` with `headers`: { status, headers, body }.
function get(path, headers = {}, method = "GET") {
  return new Promise((resolve, reject) => {
    const url = new URL(server.url);
    request({ host: url.hostname, port: url.port, path, method, headers }, (response) => {
      let body = "";
      response.setEncoding("utf8");
      response.on("data", (chunk) => (body += chunk));
      response.on("end", () =>
        resolve({ status: response.statusCode, headers: response.headers, body }),
      );
    })
      .on("error", reject)
      .end();
  });
}

for (const [name, path, accepted, body, encoding, type] of [
  [
    "Brotli where the browser takes it",
    "/page.js",
    "gzip, deflate, br",
    "brotli",
    "br",
    "text/javascript; charset=utf-8",
  ],
  [
    "gzip where it takes no Brotli",
    "/page.js",
    "gzip, deflate",
    "gzip",
    "gzip",
    "text/javascript; charset=utf-8",
  ],
  [
    "Brotli refused with q=0",
    "/page.js",
    "br;q=0, gzip",
    "gzip",
    "gzip",
    "text/javascript; charset=utf-8",
  ],
  [
    "the file itself where it takes neither",
    "/page.js",
    "",
    "raw",
    undefined,
    "text/javascript; charset=utf-8",
  ],
  [
    "the file itself where no smaller form is stored",
    "/plain.wasm",
    "br, gzip",
    "wasm",
    undefined,
    "application/wasm",
  ],
  [
    "the site's address is its index.html",
    "/",
    "br, gzip",
    "gzipped index",
    "gzip",
    "text/html; charset=utf-8",
  ],
]) {
  test(name, async () => {
    const answer = await get(path, accepted ? { "Accept-Encoding": accepted } : {});
    assert.equal(answer.status, 200);
    assert.equal(answer.body, body);
    assert.equal(answer.headers["content-encoding"], encoding);
    assert.equal(answer.headers["content-type"], type);
    assert.equal(answer.headers["content-length"], String(Buffer.byteLength(body)));
    assert.equal(answer.headers.vary, "Accept-Encoding");
  });
}

test("HEAD answers with the headers of the form GET would send", async () => {
  const answer = await get("/page.js", { "Accept-Encoding": "br" }, "HEAD");
  assert.equal(answer.headers["content-encoding"], "br");
  assert.equal(answer.headers["content-length"], "6");
  assert.equal(answer.body, "");
});

test("a copy as new as the file is still good", async () => {
  const since = { "If-Modified-Since": new Date("2026-01-02T00:00:00Z").toUTCString() };
  assert.equal((await get("/page.js", since)).status, 304);
});

test("nothing outside the site, and nothing but GET and HEAD", async () => {
  for (const path of ["/../secret.txt", "/%2e%2e/secret.txt", "/missing.js", "/%zz"]) {
    assert.equal((await get(path)).status, 404, path);
  }
  assert.equal((await get("/page.js", {}, "POST")).status, 405);
});
