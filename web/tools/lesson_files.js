// The files behind each program's ideas, which the page shows beside it,
// from the compiler's own list of what each source includes (-MM):
//   node tools/lesson_files.js --compiler <c++> --root <source folder>
//        --include <folder>... --public <folder>... --library <source>...
//        --platform <header> <main.cpp>...
// The compiler finds the library's headers in the --include folders, its
// public ones in the --public folders.
// Prints a line per program, "<main.cpp>=<file>,<file>,...", its main.cpp
// first, then "read=<file>,..." with every file the lists depend on; all
// paths relative to the source folder.
//
// A program's files are its main.cpp; each of the library's public headers
// that it includes itself, or that a
// source shown includes itself; and each such header's source in the
// library (--library, of the same name), whose includes are followed in
// turn. A source that reaches the platform (--platform) is not shown: the
// dialogue's source only hands the dialogue to the platform, and its header
// shows what the programs call.
import { execFileSync } from "node:child_process";
import { readdirSync } from "node:fs";
import { basename, extname, isAbsolute, relative, resolve } from "node:path";
import { fileURLToPath } from "node:url";
import { parseArgs } from "node:util";

// The rules of a make-style dependency list, as -MM writes it: each
// source (the first prerequisite of its rule) -> what it includes, directly
// or not, in the order it first does.
export function parseDependencies(text) {
  const rules = new Map();
  for (const rule of text.replace(/\\\n/g, " ").split("\n")) {
    const colon = rule.search(/:(\s|$)/);
    if (colon < 0) {
      continue;
    }
    const [source, ...included] = rule
      .slice(colon + 1)
      .trim()
      .split(/(?<!\\)\s+/)
      .map((path) => path.replaceAll("\\ ", " "));
    rules.set(source, included);
  }
  return rules;
}

// The files of a program whose main source is `main`, by `includes`
// (parseDependencies of every source and public header), where `isPublic`
// tells a public header, `sourceOf` gives a header's source in the library
// (or undefined) and `platform` is the platform's header.
export function lessonFiles(main, { includes, isPublic, sourceOf, platform }) {
  const list = (file) => {
    if (!includes.has(file)) {
      throw new Error(`the compiler listed no includes of ${file}`);
    }
    return includes.get(file);
  };
  // The public headers `file` includes itself: those it includes that no
  // header it includes brings in.
  const ownHeaders = (file) => {
    const all = list(file).filter(isPublic);
    const broughtIn = new Set(all.flatMap((header) => list(header)));
    return all.filter((header) => !broughtIn.has(header));
  };
  const files = [main];
  const followed = [main]; // the sources whose includes are followed
  while (followed.length > 0) {
    for (const header of ownHeaders(followed.shift())) {
      if (files.includes(header)) {
        continue;
      }
      files.push(header);
      const source = sourceOf(header);
      if (source && !files.includes(source) && !list(source).includes(platform)) {
        files.push(source);
        followed.push(source);
      }
    }
  }
  return files;
}

function main() {
  const { values, positionals: mains } = parseArgs({
    allowPositionals: true,
    options: {
      compiler: { type: "string" },
      root: { type: "string" },
      include: { type: "string", multiple: true },
      public: { type: "string", multiple: true },
      library: { type: "string", multiple: true },
      platform: { type: "string" },
    },
  });
  const root = resolve(values.root);
  const path = (file) => relative(root, resolve(file)).split("\\").join("/");
  const folders = values.public.map(path);
  const isPublic = (file) => folders.some((folder) => file.startsWith(`${folder}/`));
  const library = values.library.map(path);
  const sourceOf = (header) =>
    library.find((source) => basename(source, extname(source)) === basename(header, ".h"));
  const platform = path(values.platform);

  // Each public header's includes as well, to tell its own from theirs.
  const headers = folders.flatMap((folder) =>
    readdirSync(resolve(root, folder), { recursive: true })
      .filter((file) => file.endsWith(".h"))
      .map((file) => `${folder}/${file}`),
  );
  const inputs = [...mains.map(path), ...library, ...headers];
  const includes = parseDependencies(
    execFileSync(
      values.compiler,
      ["-MM", ...values.include.map((folder) => `-I${path(folder)}`), "-x", "c++", ...inputs],
      { cwd: root, encoding: "utf8" },
    ),
  );
  const read = new Set(inputs);
  for (const main of mains.map(path)) {
    const files = lessonFiles(main, { includes, isPublic, sourceOf, platform });
    console.log(`${main}=${files.join(",")}`);
  }
  for (const included of includes.values()) {
    included.forEach((file) => read.add(file));
  }
  console.log(`read=${[...read].filter((file) => !isAbsolute(file)).join(",")}`);
}

if (process.argv[1] === fileURLToPath(import.meta.url)) {
  try {
    main();
  } catch (error) {
    console.error(`lesson_files: ${error.message}`);
    process.exit(1);
  }
}
