// What the page knows of a WASI build of a program besides its code, both
// derived from the build's own debug information: its line table, which
// the call path reads (src/source/line_table_format.js), and its view
// table, which the view of its objects reads (src/objects/view_table.js).
// The build worker derives them for each build of the learner's, and
// tools/debug_builds.js ahead for the shipped programs, alike.
import {
  buildLineTable,
  linesOfCalls,
  namedFunctions,
  symbolizerAddresses,
} from "../source/line_table_build.js";
import { encodeLineTable } from "../source/line_table_format.js";
import { readModule } from "../source/wasm_module.js";
import { viewTable } from "../objects/view_table.js";

// The line table of `wasm`, a build by `compiler` (src/building/wasi_compiler.js)
// whose sources are the paths `sources` (a Set), for the page that shows
// the files `lesson`.
export async function lineTableOf(compiler, wasm, sources, lesson) {
  const module = readModule(wasm);
  const tree = { "program.wasm": wasm };
  // The compiler ran in "/", on the sources' paths.
  const projectPath = (file) => {
    const path = file.replace(/^\/+/, "");
    return sources.has(path) ? path : null;
  };
  const symbolized = await compiler.tool(
    "symbolizer",
    ["--obj=program.wasm", "--output-style=JSON", ...symbolizerAddresses(module)],
    tree,
  );
  const table = buildLineTable({
    sourceCalls: linesOfCalls(module, symbolized, projectPath),
    shippedFunctions: namedFunctions(module, (index) => module.names.get(index)),
    lessonFiles: new Set(lesson),
    declarations: new Map(),
  });
  return encodeLineTable(table);
}

// The view table of `wasm`, or null: a build whose debug information the
// reader does not follow still runs, without its objects shown.
export function viewTableOf(wasm) {
  try {
    return viewTable(wasm);
  } catch {
    return null;
  }
}
