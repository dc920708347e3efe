// The single-file copy of the page: one HTML file that holds the page's
// code, its style sheets and every file the page loads once it runs (the
// programs, their WebAssembly and sources), so that it opens from a disk
// or a mail's attachment with no server and no network. It is made from
// the page's own index.html and modules: esbuild bundles the module that
// index.html runs, with site_files.js replaced by one that holds the files.
import { createHash } from "node:crypto";
import { readFile, writeFile } from "node:fs/promises";
import { extname, join } from "node:path";
import { fileURLToPath } from "node:url";
import { build } from "esbuild";
import { fileType } from "./file_types.js";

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

// The files the page loads once it runs, by their addresses in the site:
// each program's module, and its other files as data (its WebAssembly, its
// line table, the files it shows).
function filesLoaded(programs) {
  return {
    modules: programs.map((program) => program.module),
    data: programs.flatMap((program) => [
      program.wasm,
      program.lineTable,
      ...program.files.map((file) => file.address),
    ]),
  };
}

// The source of a module that stands in for src/page/site_files.js, with the
// files of `programs` inside it.
function embeddedFiles(programs) {
  const { modules, data } = filesLoaded(programs);
  const imports = [];
  const moduleEntries = modules.map((file, index) => {
    imports.push(`import * as m${index} from ${JSON.stringify(`./${file}`)};`);
    return `[${JSON.stringify(file)}, m${index}]`;
  });
  const dataEntries = data.map((file, index) => {
    imports.push(`import d${index} from ${JSON.stringify(`./${file}`)};`);
    return `[${JSON.stringify(file)}, [d${index}, ${JSON.stringify(fileType(file).contentType)}]]`;
  });
  return `${imports.join("\n")}
const FILES = new Map([${dataEntries.join(", ")}]);
const MODULES = new Map([${moduleEntries.join(", ")}]);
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
export function keepOffline() {} // a page from a file has no site to keep
`;
}

// The page's code bundled into one module, with the files of `programs`
// inside: the data as text or bytes, as their kinds are.
async function bundle(page, entry, programs) {
  const { data } = filesLoaded(programs);
  const loader = Object.fromEntries(
    data.map((file) => [extname(file), fileType(file).text ? "text" : "binary"]),
  );
  const result = await build({
    entryPoints: [join(page, entry)],
    bundle: true,
    format: "esm",
    minify: true,
    write: false,
    charset: "utf8",
    loader,
    plugins: [
      {
        name: "embedded-files",
        setup(builder) {
          builder.onResolve({ filter: /\/site_files\.js$/ }, () => ({
            path: "site_files.js",
            namespace: "embedded",
          }));
          // The page from a file does not edit: editing needs the site.
          builder.onResolve({ filter: /\/editing\.js$/ }, () => ({
            path: fileURLToPath(new URL("./single_file_editing.js", import.meta.url)),
          }));
          // Nor does it show the objects: they need the site.
          builder.onResolve({ filter: /\/object_watch\.js$/ }, () => ({
            path: fileURLToPath(new URL("./single_file_object_watch.js", import.meta.url)),
          }));
          builder.onLoad({ filter: /.*/, namespace: "embedded" }, () => ({
            contents: embeddedFiles(programs),
            resolveDir: page,
            loader: "js",
          }));
        },
      },
    ],
  });
  return result.outputFiles[0].text;
}

// Writes the single file `output`: the page's files as the build made them
// are in `page`, `siteFolder` holds its index.html and style sheets as
// served, and `site` is what tools/build_site.js found the site holds.
export async function buildSingleFile(page, siteFolder, site, output) {
  let html = await readFile(join(siteFolder, "index.html"), "utf8");
  const css = (
    await Promise.all(site.stylesheets.map((sheet) => readFile(join(siteFolder, sheet), "utf8")))
  ).join("\n");
  const script = await bundle(page, site.entry, site.programs);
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
