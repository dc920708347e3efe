// ESLint's recommended rules over the page, its tests and its server.
import js from "@eslint/js";
import globals from "globals";

export default [
  { ignores: ["node_modules/"] },
  js.configs.recommended,
  { files: ["src/**/*.js"], languageOptions: { globals: globals.browser } },
  { files: ["src/service_worker.js"], languageOptions: { globals: globals.serviceworker } },
  {
    files: ["*.js", "test/**/*.js", "bench/**/*.js", "tools/**/*.js"],
    languageOptions: { globals: globals.node },
  },
  // The tests and benchmarks hand functions to the page, where they run;
  // the single file's stand-in for editing is a module of the page.
  {
    files: ["test/**/*.js", "bench/**/*.js", "tools/single_file_editing.js"],
    languageOptions: { globals: globals.browser },
  },
];
