// Builds the site as it is served, and the single-file copy of the page,
// from the page's files as the build gathered them:
//   node tools/build_site.js <page folder> <site folder> <single file>
//
// What the site holds comes from the page itself, never from a list kept
// beside it: index.html; the style sheets it links; the modules its script
// imports, and theirs, as esbuild follows them; and each program's files,
// at the addresses programs.js gives the page. A module the page imports
// and the build lacks stops the build; so does a module of src/ that
// nothing imports, and a file of a kind the site does not serve
// (tools/file_types.js).
//
// index.html gets its words in its language (src/page/words.js), and preloads
// the modules that main.js imports statically or awaits as it starts, with
// theirs: those the page needs for the first prompt. Modules imported on
// demand, by main.js or later ones, load when they are.
//
// The site folder is made anew: each file copied, its JavaScript, CSS and
// HTML minified, and stored a second and third time compressed, with
// Brotli (.br) and gzip (.gz), for a server to send as the browser accepts.
// sw.js, the service worker, gets the list of files and a version made
// from their bytes. The compressed forms are kept in a folder of their
// own, by their content, so that a build makes again only those of the
// files that changed:
//   node tools/build_site.js <page folder> <site folder> <single file>
//        <compressed forms' folder>
import { createHash } from "node:crypto";
import { copyFile, mkdir, readFile, readdir, rename, rm, stat, writeFile } from "node:fs/promises";
import { dirname, extname, join, posix } from "node:path";
import { fileURLToPath, pathToFileURL } from "node:url";
import { promisify } from "node:util";
import { brotliCompress, constants, gzip } from "node:zlib";
import { build, transform } from "esbuild";
import { WORDS } from "../src/page/words.js";
import { fileType } from "./file_types.js";
import { buildSingleFile } from "./single_file.js";

// The service worker's source in the page folder; the site serves it as sw.js.
const WORKER = "src/page/service_worker.js";

// The text of each match of `pattern`'s first group in `html`.
const each = (html, pattern) => [...html.matchAll(pattern)].map((match) => match[1]);

// What `modules` of `page` name by their own address: { workers,
// stylesheets }, the modules they start as Web Workers
// (new Worker(new URL("./name.js", import.meta.url))) and the style sheets
// they link (new URL("../name.css", import.meta.url)), by their paths in
// `page`.
async function namedBy(page, modules) {
  const workers = [];
  const stylesheets = [];
  for (const module of modules) {
    const source = await readFile(join(page, module), "utf8");
    const named = (pattern) =>
      [...source.matchAll(pattern)].map(([, name]) => join(dirname(module), name));
    workers.push(...named(/new Worker\(\s*new URL\("([^"]+)", import\.meta\.url\)/g));
    stylesheets.push(...named(/new URL\("([^"]+\.css)", import\.meta\.url\)/g));
  }
  return { workers, stylesheets };
}

// The modules of the page that `entry` starts: all that it reaches (paths
// in `page`), with the workers they start and theirs; those to preload
// with it; and the style sheets they link.
async function moduleGraph(page, entry) {
  let entries = [entry];
  for (;;) {
    const { metafile, imports } = await graphOf(page, entries);
    const reached = Object.keys(metafile.inputs);
    const { workers, stylesheets } = await namedBy(page, reached);
    const more = [...new Set([entry, ...workers])];
    if (more.length === entries.length) {
      const awaited = awaitedBy(entry, await readFile(join(page, entry), "utf8"));
      return { modules: reached, preloads: preloadsOf(entry, imports, awaited), stylesheets };
    }
    entries = more;
  }
}

// esbuild's graph of the modules `entries` reach: { metafile, imports },
// where imports(module) lists the imports of a module reached.
async function graphOf(page, entries) {
  const { metafile } = await build({
    entryPoints: entries,
    absWorkingDir: page,
    bundle: true,
    splitting: true,
    format: "esm",
    outdir: "graph",
    write: false,
    metafile: true,
    logLevel: "silent",
  });
  const imports = (module) => metafile.inputs[module].imports.filter((each) => !each.external);
  return { metafile, imports };
}

// The modules `entry`'s source (`source`) awaits as it starts: the dynamic
// imports of its top level, "const { x } = await import(...)", which it
// needs before it goes on; a dynamic import anywhere else loads when asked.
function awaitedBy(entry, source) {
  const pattern = /^(?:(?:const|let|var)\s[^=\n]*=\s*)?await import\("([^"]+)"\)/gm;
  return [...source.matchAll(pattern)].map(([, name]) => posix.join(posix.dirname(entry), name));
}

// The modules to preload with `entry`: those it imports at once, statically
// or awaited as it starts (`awaited`), with those they import statically.
function preloadsOf(entry, imports, awaited) {
  const staticClosure = (roots) => {
    const reached = [];
    const pending = [...roots];
    while (pending.length > 0) {
      const module = pending.shift();
      if (!reached.includes(module)) {
        reached.push(module);
        pending.push(
          ...imports(module)
            .filter((each) => each.kind === "import-statement")
            .map((each) => each.path),
        );
      }
    }
    return reached;
  };
  const atOnce = imports(entry)
    .filter((each) => each.kind === "dynamic-import" && awaited.includes(each.path))
    .map((each) => each.path);
  return staticClosure([entry, ...atOnce]).filter((module) => module !== entry);
}

// The site's folder `name` as programs.js names it (FOLDERS), which the
// build writes; no other file spells it.
function folderOf(folders, name) {
  if (typeof folders?.[name] !== "string") {
    throw new Error(`programs.js names no folder "${name}" in its FOLDERS`);
  }
  return folders[name];
}

// What the site of the page in `page` holds: { html, entry, stylesheets,
// preloads, programs, files, later }: its index.html as written, the
// module its script runs, the style sheets it links, the modules to
// preload, programs.js's programs, all the site's files and those it
// serves only once they are asked for (laterFiles), relative to the page
// folder.
export async function siteOf(page) {
  const html = await readFile(join(page, "index.html"), "utf8");
  const stylesheets = each(html, /<link rel="stylesheet" href="([^"]+)"/g);
  const [entry] = each(html, /<script type="module" src="([^"]+)"><\/script>/g);
  const graph = await moduleGraph(page, entry);
  const { modules, preloads } = graph;
  const unused = (await readdir(join(page, "src"), { recursive: true }))
    .filter((file) => file.endsWith(".js"))
    .map((file) => `src/${file}`)
    .filter((module) => module !== WORKER && !modules.includes(module));
  if (unused.length > 0) {
    throw new Error(`no module of the page imports ${unused.join(", ")}`);
  }
  const { default: programs, FOLDERS } = await import(pathToFileURL(join(page, "programs.js")));
  const programFiles = programs.flatMap((program) => [
    program.module,
    program.wasm,
    program.lineTable,
    program.rows,
    ...program.files.map((file) => file.address),
  ]);
  // Programs share the library's files, and a service worker's cache
  // refuses to be filled with one file twice.
  const files = [
    ...new Set(["index.html", ...stylesheets, ...graph.stylesheets, ...modules, ...programFiles]),
  ];
  const later = (await laterFiles(page, FOLDERS, programs)).filter((file) => !files.includes(file));
  [...files, ...later].forEach(fileType);
  return { html, entry, stylesheets, preloads, programs, files, later };
}

// The files the site serves only once the learner builds an edit or opens
// the view of a program's objects, which the service worker keeps as they
// are first fetched rather than all at once: the compiler, as its folder
// holds it; the library as the compiler built it ahead (wasi/build.json),
// with its objects, headers and sources; and each program's debug
// build with its tables.
async function laterFiles(page, folders, programs) {
  const [compiler, wasi, sources] = ["compiler", "wasi", "sources"].map((name) =>
    folderOf(folders, name),
  );
  const compilerFiles = (await readdir(join(page, compiler))).sort();
  const library = JSON.parse(await readFile(join(page, wasi, "build.json"), "utf8"));
  return [
    ...compilerFiles.map((file) => `${compiler}/${file}`),
    `${wasi}/build.json`,
    ...Object.values(library.objects).map((object) => `${wasi}/${object}`),
    ...[...library.headers, ...Object.keys(library.objects)].map((path) => `${sources}/${path}`),
    ...programs.flatMap(({ debugBuild }) => Object.values(debugBuild)),
  ];
}

// `html` with its words in its language, or each element's own: the text
// of each element with data-words="key", the accessible name of each with
// data-words-label="key". The page's words are written once, in
// src/page/words.js; index.html names them by their keys alone.
export function withWords(html, words) {
  const escape = (text) => text.replace(/[&<>"]/g, (character) => `&#${character.charCodeAt(0)};`);
  const pageLanguage = html.match(/<html lang="([^"]+)"/)[1];
  const word = (attributes, key) => {
    const language = attributes.match(/\slang="([^"]+)"/)?.[1] ?? pageLanguage;
    const text = words[language]?.[key];
    if (typeof text !== "string") {
      throw new Error(`index.html: no word "${key}" in ${language}`);
    }
    return escape(text);
  };
  const filled = html
    .replace(
      /<(\w+)((?:\s[^>]*)?\sdata-words="([^"]+)"[^>]*)>([^<]*)<\/\1>/g,
      (element, tag, attributes, key, content) => {
        if (content.trim() !== "") {
          throw new Error(`index.html: the element of "${key}" holds a text of its own`);
        }
        return `<${tag}${attributes}>${word(attributes, key)}</${tag}>`;
      },
    )
    .replace(/<(\w+)((?:\s[^>]*)?\sdata-words-label="([^"]+)"[^>]*?)(\s*\/?)>/g, (...match) => {
      const [, tag, attributes, key, end] = match;
      if (/\saria-label=/.test(attributes)) {
        throw new Error(`index.html: the element of "${key}" names itself`);
      }
      return `<${tag}${attributes} aria-label="${word(attributes, key)}"${end}>`;
    });
  const unfilled = filled.match(/<\w+[^>]*\sdata-words="[^"]+"[^>]*><\/\w+>/);
  if (unfilled) {
    throw new Error(`index.html: ${unfilled[0]} was not filled`);
  }
  return filled;
}

// The site's index.html: with its words, and its modules preloaded.
function pageHtml({ html, entry, preloads }) {
  const links = preloads.map((module) => `<link rel="modulepreload" href="${module}" />`);
  const script = `<script type="module" src="${entry}"></script>`;
  return withWords(html, WORDS).replace(script, () => [...links, script].join("\n    "));
}

// An HTML page without its comments and the white space of its layout.
function minifyHtml(html) {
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
      return (await transform(content, { loader: "js", minify: true, charset: "utf8" })).code;
    case ".css":
      return (await transform(content, { loader: "css", minify: true })).code;
    case ".html":
      return minifyHtml(content.toString());
    default:
      return content;
  }
}

// How each file is stored compressed: the site's own files with Brotli's
// and gzip's best. Brotli's best would take some twenty minutes on the
// compiler's tens of megabytes (the files beyond LARGE), and gzip's best
// a third longer than its default for a thousandth less, so those are
// compressed with Brotli at quality 10, in minutes, with the largest
// window a browser takes (16 MiB), and with gzip at its default.
const LARGE = 4 * 1024 * 1024;
const brotli = (quality, size) => ({
  params: {
    [constants.BROTLI_PARAM_QUALITY]: quality,
    [constants.BROTLI_PARAM_LGWIN]: constants.BROTLI_MAX_WINDOW_BITS,
    [constants.BROTLI_PARAM_SIZE_HINT]: size,
  },
});
const formsOf = (size) =>
  size > LARGE
    ? [
        [".br", "br", brotli(10, size)],
        [".gz", "gzip", {}],
      ]
    : [
        [".br", "br", brotli(11, size)],
        [".gz", "gzip", { level: 9 }],
      ];
const COMPRESS = { br: promisify(brotliCompress), gzip: promisify(gzip) };

// The compressed forms made, kept in a folder by what they were made of
// and how, so that an unchanged file is not compressed again; the build
// drops those it no longer uses.
class CompressedForms {
  #folder;
  #used = new Set();

  constructor(folder) {
    this.#folder = folder;
  }

  // The path in the folder of `bytes` compressed `how`, made if need be.
  async of(bytes, how, options) {
    const key = createHash("sha256")
      .update(`${how}\0${JSON.stringify(options)}\0`)
      .update(bytes)
      .digest("hex");
    const path = join(this.#folder, key);
    this.#used.add(key);
    const made = await stat(path).catch(() => null);
    if (made === null) {
      await mkdir(this.#folder, { recursive: true });
      // Written whole under another name first, so that a build stopped
      // halfway leaves no half a form behind.
      await writeFile(`${path}.part`, await COMPRESS[how](bytes, options));
      await rename(`${path}.part`, path);
    }
    return path;
  }

  // Drops the forms this build did not use.
  async prune() {
    const names = await readdir(this.#folder).catch(() => []);
    await Promise.all(
      names
        .filter((name) => !this.#used.has(name))
        .map((name) => rm(join(this.#folder, name), { force: true })),
    );
  }
}

// Writes `content` as `path`, and beside it each compressed form that is
// smaller, from `forms`.
async function store(path, content, forms) {
  const bytes = Buffer.from(content);
  await mkdir(dirname(path), { recursive: true });
  await writeFile(path, bytes);
  await Promise.all(
    formsOf(bytes.length).map(async ([suffix, how, options]) => {
      const form = await forms.of(bytes, how, options);
      if ((await stat(form)).size < bytes.length) {
        await copyFile(form, path + suffix);
      }
    }),
  );
}

async function main([page, siteFolder, singleFile, formsFolder]) {
  const site = await siteOf(page);
  const forms = new CompressedForms(formsFolder);
  await rm(siteFolder, { recursive: true, force: true });
  // Every file is read and versioned in order, and stored, its forms made
  // in Node's pool of threads, all at once.
  const stored = [];
  const version = createHash("sha256");
  for (const file of site.files) {
    const source = file === "index.html" ? pageHtml(site) : await readFile(join(page, file));
    const content = await minified(file, source);
    version.update(`${file}\0`).update(content).update("\0");
    stored.push(store(join(siteFolder, file), content, forms));
  }
  // The files kept later are stored as they are, and versioned apart, so
  // that a new build of the page keeps the compiler a reader already has.
  const laterVersion = createHash("sha256");
  for (const file of site.later) {
    const content = await readFile(join(page, file));
    laterVersion.update(`${file}\0`).update(content).update("\0");
    stored.push(store(join(siteFolder, file), content, forms));
  }
  const laterFolders = [...new Set(site.later.map((file) => file.replace(/\/.*/s, "/")))];
  const manifest = {
    version: version.digest("hex").slice(0, 16),
    files: site.files,
    later: { version: laterVersion.digest("hex").slice(0, 16), folders: laterFolders },
  };
  const worker = await minified("sw.js", await readFile(join(page, WORKER)));
  stored.push(
    store(join(siteFolder, "sw.js"), `const SITE=${JSON.stringify(manifest)};\n${worker}`, forms),
  );
  await Promise.all(stored);
  await forms.prune();
  await buildSingleFile(page, siteFolder, site, singleFile);
}

if (process.argv[1] === fileURLToPath(import.meta.url)) {
  try {
    await main(process.argv.slice(2));
  } catch (error) {
    console.error(`build_site: ${error.message}`);
    process.exit(1);
  }
}
