// A Web Worker that builds the learner's edit of a program, off the page's
// thread: it loads the compiler (src/building/wasi_compiler.js) on its
// first build and keeps it, with the library as the site's build compiled
// it ahead (wasi/build.json and its objects), so that a build compiles
// only what the edit changed, and links.
//
// The page posts { build: { main, edits, lesson } }: the path of the
// program's main.cpp, the edited files' texts by path, and the paths of the
// files the page shows. The worker posts { progress: { doneLength,
// totalLength } } while the compiler loads, { compiling: true } once it
// compiles, { built: bytes, said } once it is built (the program and the
// compiler's warnings), then { viewTable } (as src/objects/view_table.js
// describes it, or null) and { lineTable } (as
// src/source/line_table_format.js encodes it), both tables derived from
// the build's own debug information; or { failed: said }.
import { BuildFailed, Compiler, fileAt, withFile } from "./wasi_compiler.js";
import { lineTableOf, viewTableOf } from "./program_tables.js";
import { FOLDERS } from "../../programs.js";

// Where the site keeps the compiler, the library's objects and its sources.
const COMPILER = new URL(`../../${FOLDERS.compiler}/bundle.js`, import.meta.url);
const LIBRARY = new URL(`../../${FOLDERS.wasi}/`, import.meta.url);
const SOURCES = new URL(`../../${FOLDERS.sources}/`, import.meta.url);

let compiler = null;
let library = null; // { build, sources: tree, objects: { name: bytes } }
const compiled = new Map(); // each source's text, with its object, as last compiled

async function fetched(url) {
  const response = await fetch(url);
  if (!response.ok) {
    throw new Error(`${url}: ${response.status} ${response.statusText}`);
  }
  return new Uint8Array(await response.arrayBuffer());
}

// The library: how it was built, its headers and sources, and its objects.
async function loadLibrary() {
  const build = JSON.parse(new TextDecoder().decode(await fetched(new URL("build.json", LIBRARY))));
  const paths = [...build.headers, ...Object.keys(build.objects)];
  const texts = await Promise.all(paths.map((path) => fetched(new URL(path, SOURCES))));
  const sources = paths.reduce((tree, path, index) => withFile(tree, path, texts[index]), {});
  const objects = {};
  for (const [source, name] of Object.entries(build.objects)) {
    objects[source] = await fetched(new URL(name, LIBRARY));
  }
  return { build, sources, objects };
}

// The object of `source` in `tree`, compiled again only if its text or
// a header changed since it was last.
async function objectOf(tree, source, headersKey, said) {
  const text = new TextDecoder().decode(fileAt(tree, source));
  const key = `${headersKey}\0${text}`;
  if (compiled.get(source)?.key !== key) {
    const result = await compiler.compile(tree, source, library.build);
    said.push(result.said);
    compiled.set(source, { key, object: result.object });
  }
  return compiled.get(source).object;
}

async function build({ main, edits, lesson }) {
  if (compiler === null) {
    const yowasp = await import(COMPILER.href);
    compiler = new Compiler(yowasp);
  }
  await Promise.all([
    compiler.load(({ doneLength, totalLength }) =>
      self.postMessage({ progress: { doneLength, totalLength } }),
    ),
    (async () => (library ??= await loadLibrary()))(),
  ]);
  self.postMessage({ compiling: true });
  const encoder = new TextEncoder();
  let tree = library.sources;
  if (!(main in edits)) {
    tree = withFile(tree, main, await fetched(new URL(main, SOURCES)));
  }
  for (const [path, text] of Object.entries(edits)) {
    tree = withFile(tree, path, encoder.encode(text));
  }
  // An edited header may change any source; an edited source only itself.
  const editedHeaders = Object.keys(edits).filter((path) => library.build.headers.includes(path));
  const headersKey = editedHeaders.map((path) => `${path}\0${edits[path]}`).join("\0");
  const said = [];
  const objects = { "main.o": await objectOf(tree, main, headersKey, said) };
  for (const [source, object] of Object.entries(library.objects)) {
    const name = library.build.objects[source];
    const changed = source in edits || editedHeaders.length > 0;
    objects[name] = changed ? await objectOf(tree, source, headersKey, said) : object;
  }
  const wasm = await compiler.link(objects);
  // The program goes to the page first, to start, then its view table,
  // which its first wait reads its objects by, and its line table, which
  // only the call path needs, last.
  self.postMessage({ built: wasm.slice(), said: said.join("") });
  self.postMessage({ viewTable: viewTableOf(wasm) });
  const sources = new Set([main, ...library.build.headers, ...Object.keys(library.objects)]);
  self.postMessage({ lineTable: await lineTableOf(compiler, wasm, sources, lesson) });
}

self.addEventListener("message", async ({ data }) => {
  try {
    await build(data.build);
  } catch (error) {
    if (error instanceof BuildFailed) {
      self.postMessage({ failed: error.said });
    } else {
      self.postMessage({ error: error.message });
    }
  }
});
