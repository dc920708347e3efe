// ESLint's recommended rules over the page, its tests and its server, and
// the page's rooms held in their order.
import js from "@eslint/js";
import importPlugin from "eslint-plugin-import";
import globals from "globals";

// The rooms of src/ from the bottom up (src/README.md): a module imports
// from its own room or from the rooms below it, never from one above, and
// only main.js, over them all, wires them together.
const ROOMS = ["page", "terminal", "source", "objects", "run", "building", "check", "edit"];
const roomZones = ROOMS.map((room, index) => ({
  target: `./src/${room}`,
  from: [...ROOMS.slice(index + 1).map((above) => `./src/${above}`), "./src/main.js"],
  message: `the ${room} room imports only from itself and the rooms below it`,
}));

export default [
  { ignores: ["node_modules/"] },
  js.configs.recommended,
  {
    files: ["src/**/*.js"],
    plugins: { import: importPlugin },
    languageOptions: { globals: globals.browser },
    rules: {
      "import/no-cycle": ["error", { ignoreExternal: true }],
      "import/no-restricted-paths": ["error", { zones: roomZones }],
    },
  },
  { files: ["src/page/service_worker.js"], languageOptions: { globals: globals.serviceworker } },
  {
    files: ["*.js", "test/**/*.js", "bench/**/*.js", "tools/**/*.js"],
    languageOptions: { globals: globals.node },
  },
  // The tests and benchmarks hand functions to the page, where they run;
  // the single file's stand-ins for editing and for the objects' view are
  // modules of the page.
  {
    files: ["test/**/*.js", "bench/**/*.js", "tools/single_file_*.js"],
    languageOptions: { globals: globals.browser },
  },
];
