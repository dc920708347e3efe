// What the build derives rather than keeps in lists: the files behind each
// program's ideas, from the compiler's dependency lists; the site's files
// and preloads, from the page's own imports and programs.js, its folders
// from programs.js alone; and the words of index.html, from
// src/page/words.js. Each on a small fixture.
import assert from "node:assert/strict";
import { mkdir, mkdtemp, rm, writeFile } from "node:fs/promises";
import { tmpdir } from "node:os";
import { dirname, join } from "node:path";
import { test } from "node:test";
import { siteOf, withWords } from "../tools/build_site.js";
import { lessonFiles, parseDependencies } from "../tools/lesson_files.js";

test("a program's files: the public headers each shown source includes itself, and theirs", () => {
  // As -MM lists them: every header reached, directly or not, once.
  const includes = parseDependencies(
    [
      "main.o: programs/p/main.cpp lib/console.h lib/format.h \\",
      "  lib/enemy.h",
      "console.o: lib/console.cpp lib/console.h lib/format.h src/platform.h",
      "enemy.o: lib/enemy.cpp lib/enemy.h lib/stats.h src/internal.h",
      "stats.o: lib/stats.cpp lib/stats.h",
      "console.o: lib/console.h lib/format.h",
      "format.o: lib/format.h",
      "enemy.o: lib/enemy.h",
      "stats.o: lib/stats.h",
    ].join("\n"),
  );
  assert.deepEqual(includes.get("programs/p/main.cpp"), [
    "lib/console.h",
    "lib/format.h",
    "lib/enemy.h",
  ]);
  const files = lessonFiles("programs/p/main.cpp", {
    includes,
    isPublic: (file) => file.startsWith("lib/") && file.endsWith(".h"),
    sourceOf: (header) => header.replace(/\.h$/, ".cpp"),
    platform: "src/platform.h",
  });
  // format.h only through console.h; console.cpp reaches the platform;
  // stats.h through enemy.cpp, which is shown.
  assert.deepEqual(files, [
    "programs/p/main.cpp",
    "lib/console.h",
    "lib/enemy.h",
    "lib/enemy.cpp",
    "lib/stats.h",
    "lib/stats.cpp",
  ]);
});

test("index.html's words: each element's, in its language or the page's, written once", () => {
  const words = { ja: { send: "送信", files: "ファイル" }, en: { send: "Send & go" } };
  const html = [
    '<html lang="ja">',
    '<button type="submit" data-words="send"></button>',
    '<span lang="en" data-words="send"></span>',
    '<div role="tablist" data-words-label="files"></div>',
    '<input id="x" data-words-label="files" />',
  ].join("\n");
  assert.equal(
    withWords(html, words),
    [
      '<html lang="ja">',
      '<button type="submit" data-words="send">送信</button>',
      '<span lang="en" data-words="send">Send &#38; go</span>',
      '<div role="tablist" data-words-label="files" aria-label="ファイル"></div>',
      '<input id="x" data-words-label="files" aria-label="ファイル" />',
    ].join("\n"),
  );
  for (const [wrong, refusal] of [
    ['<p data-words="send">送信</p>', /holds a text of its own/],
    ['<p data-words="nothing"></p>', /no word "nothing" in ja/],
    ['<nav aria-label="x" data-words-label="files"></nav>', /names itself/],
  ]) {
    assert.throws(() => withWords(`<html lang="ja">${wrong}`, words), refusal);
  }
});

// A page folder as the build gathers one, with `files` (path -> text).
async function pageWith(files) {
  const page = await mkdtemp(join(tmpdir(), "enemy-page-"));
  for (const [path, text] of Object.entries(files)) {
    await mkdir(dirname(join(page, path)), { recursive: true });
    await writeFile(join(page, path), text);
  }
  return page;
}

// The site's folders: not the build's names, so that a name written
// anywhere but programs.js shows.
const FOLDERS = {
  programs: "built",
  sources: "shown",
  rows: "checked",
  wasi: "library",
  compiler: "clang",
  debug: "looked",
};
// Two programs that share a library's header.
const PROGRAMS = ["p", "q"].map((name) => ({
  name,
  module: `built/${name}.js`,
  wasm: `built/${name}.wasm`,
  lineTable: `built/${name}.lines.json`,
  rows: `checked/${name}.json`,
  debugBuild: {
    wasm: `looked/${name}.wasm`,
    viewTable: `looked/${name}.view.json`,
    lineTable: `looked/${name}.lines.json`,
  },
  files: [
    { path: `programs/${name}/main.cpp`, address: `shown/programs/${name}/main.cpp` },
    { path: "shared/x.h", address: "shown/shared/x.h" },
  ],
}));
const programsJs = (programs, folders = FOLDERS) =>
  `export default ${JSON.stringify(programs)};\nexport const FOLDERS = ${JSON.stringify(folders)};`;
const PAGE = {
  "index.html": [
    '<html lang="ja"><link rel="stylesheet" href="style.css" />',
    '<script type="module" src="src/main.js"></script></html>',
  ].join("\n"),
  "style.css": "",
  "programs.js": programsJs(PROGRAMS),
  "src/main.js": [
    'import "./a.js";',
    'import programs from "../programs.js";',
    'const { b } = await import("./b.js");',
    'export const asked = () => import("./f.js");',
  ].join("\n"),
  "src/a.js": 'import "./c.js";',
  "src/b.js": "",
  "src/f.js": "",
  "src/c.js": [
    'export const late = () => import("./d.js");',
    'export const worker = () => new Worker(new URL("./w.js", import.meta.url), { type: "module" });',
  ].join("\n"),
  "src/d.js": 'export const style = new URL("../d.css", import.meta.url);',
  "d.css": "",
  "src/w.js": 'import "./e.js";',
  "src/e.js": "",
  "src/page/service_worker.js": "",
  // What only a learner's build fetches: the compiler, and the library
  // built ahead with its headers and sources; and what only the view of a
  // program's objects fetches.
  "clang/bundle.js": "",
  "clang/llvm.wasm": "",
  "library/build.json": JSON.stringify({
    headers: ["shared/x.h", "shared/z.h"],
    objects: { "shared/y.cpp": "y.o" },
  }),
  "library/y.o": "",
};

test("the site: the page's modules as they import each other, with the workers they start, and each program's files once", async () => {
  const page = await pageWith(PAGE);
  try {
    const site = await siteOf(page);
    // What main.js imports statically or awaits as it starts, and theirs,
    // loads with it; what it or a later module imports on demand, when it
    // does.
    assert.deepEqual(site.preloads, ["src/b.js", "src/a.js", "programs.js", "src/c.js"]);
    assert.deepEqual(site.files.sort(), [
      "built/p.js",
      "built/p.lines.json",
      "built/p.wasm",
      "built/q.js",
      "built/q.lines.json",
      "built/q.wasm",
      "checked/p.json",
      "checked/q.json",
      "d.css",
      "index.html",
      "programs.js",
      "shown/programs/p/main.cpp",
      "shown/programs/q/main.cpp",
      "shown/shared/x.h",
      "src/a.js",
      "src/b.js",
      "src/c.js",
      "src/d.js",
      "src/e.js",
      "src/f.js",
      "src/main.js",
      "src/w.js",
      "style.css",
    ]);
    // Those come later, and a file the site holds already comes once.
    assert.deepEqual(site.later, [
      "clang/bundle.js",
      "clang/llvm.wasm",
      "library/build.json",
      "library/y.o",
      "shown/shared/z.h",
      "shown/shared/y.cpp",
      "looked/p.wasm",
      "looked/p.view.json",
      "looked/p.lines.json",
      "looked/q.wasm",
      "looked/q.view.json",
      "looked/q.lines.json",
    ]);
  } finally {
    await rm(page, { recursive: true });
  }
});

test("a module missing, a module nothing imports, a file of no known kind and a folder not named stop the build", async () => {
  for (const [change, refusal] of [
    [{ "src/a.js": 'import "./gone.js";' }, /gone\.js/],
    [{ "src/unused.js": "" }, /no module of the page imports src\/unused\.js/],
    [
      { "programs.js": programsJs([{ ...PROGRAMS[0], wasm: "p.bin" }]) },
      /p\.bin: the site holds no file of this kind/,
    ],
    [
      { "programs.js": programsJs(PROGRAMS, { ...FOLDERS, compiler: undefined }) },
      /programs\.js names no folder "compiler"/,
    ],
  ]) {
    const page = await pageWith({ ...PAGE, ...change });
    try {
      await assert.rejects(siteOf(page), refusal);
    } finally {
      await rm(page, { recursive: true });
    }
  }
});
