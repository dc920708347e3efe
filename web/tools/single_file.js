// The single-file copy of the page: one HTML file that holds the page's
// code, its style sheets and every file the page loads once it runs (the
// programs, their WebAssembly and sources), so that it opens from a disk
// or a mail's attachment with no server and no network. It is made from
// the page's own index.html and modules: esbuild bundles the module that
// index.html runs, with site_files.js replaced by one that holds the files.
import { createHash } from "node:crypto";
import { readFile, writeFile } from "node:fs/promises";
import { extname, join } from "node:path";
import { build } from "esbuild";
import { TYPES } from "../serve.js";

// The page's own code and style, which the bundle and the style element
// hold; the site's other files are what site_files.js hands out.
const PAGE_ITSELF = /^(index\.html|.*\.css|.*\.mjs|src\/.*\.js|programs\.js)$/;
// The programs' Emscripten modules, which the page imports.
const MODULE = /^programs\/.*\.js$/;
const AS_TEXT = [".cpp", ".h", ".json", ".txt"];

// The policy of the single file: its own scripts, which it names by their
// hash, the programs' WebAssembly, the style elements xterm.js makes, and
// nothing from a network.
function policy(scriptHash) {
  return [
    "default-src 'none'",
    `script-src 'sha256-${scriptHash}' 'wasm-unsafe-eval'`,
    "style-src 'unsafe-inline'",
    "img-src data:",
    "base-uri 'none'",
    "form-action 'none'",
  ].join("; ");
}

// The source of a module that stands in for src/site_files.js, with the
// site's `files` inside it.
function embeddedFiles(files) {
  const imports = [];
  const data = [];
  const modules = [];
  files.forEach((file, index) => {
    if (MODULE.test(file)) {
      imports.push(`import * as m${index} from ${JSON.stringify(`./${file}`)};`);
      modules.push(`[${JSON.stringify(file)}, m${index}]`);
    } else if (!PAGE_ITSELF.test(file)) {
      imports.push(`import d${index} from ${JSON.stringify(`./${file}`)};`);
      const type = TYPES[extname(file)] ?? "application/octet-stream";
      data.push(`[${JSON.stringify(file)}, [d${index}, ${JSON.stringify(type)}]]`);
    }
  });
  return `${imports.join("\n")}
const FILES = new Map([${data.join(", ")}]);
const MODULES = new Map([${modules.join(", ")}]);
function find(table, path) {
  if (!table.has(path)) throw new Error(path + ": not in this page");
  return table.get(path);
}
export async function siteFile(path) {
  const [content, type] = find(FILES, path);
  return new Response(content, { headers: { "Content-Type": type } });
}
export async function siteModule(path) {
  return find(MODULES, path);
}
`;
}

// The page's code bundled into one module, with the site's files inside.
async function bundle(page, entry, files) {
  const result = await build({
    entryPoints: [join(page, entry)],
    bundle: true,
    format: "esm",
    minify: true,
    write: false,
    charset: "utf8",
    loader: { ".wasm": "binary", ...Object.fromEntries(AS_TEXT.map((type) => [type, "text"])) },
    plugins: [
      {
        name: "embedded-files",
        setup(builder) {
          builder.onResolve({ filter: /\/site_files\.js$/ }, () => ({
            path: "site_files.js",
            namespace: "embedded",
          }));
          builder.onLoad({ filter: /.*/, namespace: "embedded" }, () => ({
            contents: embeddedFiles(files),
            resolveDir: page,
            loader: "js",
          }));
        },
      },
    ],
  });
  return result.outputFiles[0].text;
}

// The text of <tag>s in `html` that match `pattern`, in order, by `group`.
const each = (html, pattern) => [...html.matchAll(pattern)].map((match) => match[1]);

// Writes the single file `output`: the page's files as the build made them
// are in `page`, and `site` holds its index.html and style sheets as served.
export async function buildSingleFile(page, site, files, output) {
  let html = await readFile(join(site, "index.html"), "utf8");
  const sheets = each(html, /<link rel="stylesheet" href="([^"]+)"[^>]*>/g);
  const [entry] = each(html, /<script type="module" src="([^"]+)"><\/script>/g);
  const css = (await Promise.all(sheets.map((sheet) => readFile(join(site, sheet), "utf8")))).join(
    "\n",
  );
  const script = await bundle(page, entry, files);
  for (const [name, text] of [
    ["script", script],
    ["style", css],
  ]) {
    if (text.toLowerCase().includes(`</${name}`)) {
      throw new Error(`the single file's ${name} would end its element early`);
    }
  }
  const hash = createHash("sha256").update(script).digest("base64");
  html = html
    .replace(/\s*<meta http-equiv="Content-Security-Policy"[^>]*>/, "")
    .replace(/\s*<link rel="(stylesheet|modulepreload)"[^>]*>/g, "")
    .replace(/\s*<script type="module" src="[^"]+"><\/script>/, "")
    .replace(
      /<meta charset="utf-8" \/>/,
      (charset) =>
        `${charset}\n<meta http-equiv="Content-Security-Policy" content="${policy(hash)}" />`,
    )
    .replace(
      "</head>",
      () => `<style>${css}</style>\n<script type="module">${script}</script>\n</head>`,
    );
  await writeFile(output, html);
}
