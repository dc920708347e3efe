// The library built ahead with the compiler a browser can run
// (src/building/wasi_compiler.js, @yowasp/clang), for the builds that link
// it: the page's builds of the learner's edits, and the tests'.
//   node tools/wasi_build.js --compiler=<folder> --project=<folder>
//        --output=<folder> --include=<folder>... --flag=<option>...
//        <library source>...
// compiles the library's sources with the compiler as the site serves it
// (tools/compiler_files.js), each to <output>/<its name>.o, with the
// include folders and options the build gives (paths from the project's
// folder), and writes how to <output>/build.json: { includes, flags,
// headers, objects }, the include folders and options for the builds that
// link the library to compile their own files alike, the paths of the
// headers in those folders, and each source's object by the source's path.
import { mkdir, readdir, readFile, rm, writeFile } from "node:fs/promises";
import { basename, join, resolve } from "node:path";
import { fileURLToPath, pathToFileURL } from "node:url";
import { parseArgs } from "node:util";
import { Compiler, withFile } from "../src/building/wasi_compiler.js";

// The compiler in `folder`, as the site keeps it.
export async function compilerIn(folder) {
  return new Compiler(await import(pathToFileURL(join(resolve(folder), "bundle.js")).href));
}

// The paths of the headers in `includes`, folders of `project`.
async function headerPaths(project, includes) {
  const paths = [];
  for (const folder of includes) {
    const names = (await readdir(join(project, folder))).filter((name) => /\.h$/.test(name));
    paths.push(...names.sort().map((name) => `${folder}/${name}`));
  }
  return paths;
}

// The headers in `includes`, folders of `project`, as a tree.
export async function headersOf(project, includes) {
  let tree = {};
  for (const path of await headerPaths(project, includes)) {
    tree = withFile(tree, path, await readFile(join(project, path)));
  }
  return tree;
}

async function main(args) {
  const { values, positionals: sources } = parseArgs({
    args,
    allowPositionals: true,
    options: {
      compiler: { type: "string" },
      project: { type: "string" },
      output: { type: "string" },
      include: { type: "string", multiple: true, default: [] },
      flag: { type: "string", multiple: true, default: [] },
    },
  });
  const { project, output } = values;
  const build = {
    includes: values.include,
    flags: values.flag,
    headers: await headerPaths(project, values.include),
    objects: Object.fromEntries(sources.map((path) => [path, `${basename(path, ".cpp")}.o`])),
  };
  const compiler = await compilerIn(values.compiler);
  let tree = await headersOf(project, build.includes);
  for (const source of sources) {
    tree = withFile(tree, source, await readFile(join(project, source)));
  }
  // A source the library no longer has leaves no object behind.
  await rm(output, { recursive: true, force: true });
  await mkdir(output, { recursive: true });
  for (const source of sources) {
    const { object, said } = await compiler.compile(tree, source, build);
    process.stderr.write(said);
    await writeFile(join(output, build.objects[source]), object);
  }
  await writeFile(join(output, "build.json"), `${JSON.stringify(build, null, 2)}\n`);
}

if (process.argv[1] === fileURLToPath(import.meta.url)) {
  await main(process.argv.slice(2));
}
