// The page of the Enemy series: each program, built from the same C++ as at
// a console, runs in a terminal beside its main.cpp.
//
// Hooks for links and tests:
//   #enemy_one ... #enemy_registry   The address's fragment selects the
//                                    program (the first one without it).
//   window.enemyTerminal             The xterm.js Terminal.
//   #status                          Shows the state of the run on the
//                                    terminal (src/run.js), to people in its
//                                    text and to tests in data-state:
//                                    "loading", "running", "waiting" (for a
//                                    line, with everything written before
//                                    the read already on the terminal) or
//                                    "ended" (and all its output shown).
//                                    data-reads counts the reads of the
//                                    run that waited for the user;
//                                    data-program names its program.
//   #run-again                       Runs the program again; so does Enter
//                                    once it has ended.
//   performance mark "enemy-first-prompt"
//                                    The frame that first showed a program
//                                    waiting for input.
import names, { files } from "../programs.js";
import { ENTER } from "./line_discipline.js";
import { loadProgram } from "./program_runner.js";
import { showProgramList } from "./program_list.js";
import { Run } from "./run.js";
import { Screen } from "./screen.js";
import { ideaOf, showSource } from "./source_view.js";
import { say, setLanguage } from "./words.js";

const selected = () => (names.includes(location.hash.slice(1)) ? location.hash.slice(1) : names[0]);
// The program downloads and compiles while xterm.js loads.
loadProgram(selected());
const { Terminal } = await import("../vendor/xterm.mjs");

setLanguage(document.documentElement.lang);
const status = document.getElementById("status");
const runAgain = document.getElementById("run-again");
const programList = showProgramList(document.getElementById("programs"), names);

const terminal = new Terminal({
  cols: 80,
  rows: 24,
  convertEol: true, // "\n" starts a new line, as a terminal's output processing does
  fontFamily: getComputedStyle(document.documentElement).getPropertyValue("--code-font").trim(),
  fontSize: 14,
  scrollback: 1000,
});
terminal.open(document.getElementById("terminal"));
window.enemyTerminal = terminal;
const screen = new Screen(terminal);

// What the status says of a run.
function statusText({ state, end, name }) {
  if (state !== "ended") {
    return say(state);
  }
  if (end.error) {
    return say("couldNotRun", name, end.error.message);
  }
  return end.status ? say("endedWithStatus", end.status) : say("ended");
}

let showedFirstPrompt;
const firstPrompt = new Promise((resolve) => (showedFirstPrompt = resolve));
let firstPromptShown = false;

function show(run) {
  status.dataset.program = run.name;
  status.dataset.state = run.state;
  status.dataset.reads = String(run.reads);
  status.textContent = statusText(run);
  runAgain.hidden = !run.ended;
  if (!firstPromptShown && run.state === "waiting") {
    firstPromptShown = true;
    requestAnimationFrame(() => {
      performance.mark("enemy-first-prompt");
      showedFirstPrompt();
    });
  } else if (run.ended) {
    showedFirstPrompt(); // a program that never asked for input
  }
}

let current = null; // the run on the terminal

function start(name) {
  current?.stop();
  current = new Run(name, screen, show);
  programList.select(name);
  document.getElementById("program-name").textContent = name;
  showSourceOf(name);
  terminal.focus();
  current.start();
}

terminal.onData((data) => {
  if (!current.ended) {
    current.receive(data);
  } else if (data.includes(ENTER)) {
    start(current.name);
  }
});
runAgain.addEventListener("click", () => start(current.name));
window.addEventListener("hashchange", () => start(selected()));

// The sources, for the ideas in the list and for the source view. They
// load once the first prompt is on screen: the program comes first.
const sources = firstPrompt.then(() =>
  Promise.all(
    names.map(async (name) => {
      const response = await fetch(`sources/${files[name][0]}`);
      return { name, source: await response.text() };
    }),
  ),
);
sources.then((programs) => {
  for (const { name, source } of programs) {
    programList.describe(name, ideaOf(name, source));
  }
});

async function showSourceOf(name) {
  const programs = await sources;
  const index = names.indexOf(name);
  if (current?.name === name) {
    document.getElementById("program-idea").textContent = ideaOf(name, programs[index].source);
    showSource(
      document.getElementById("source-code"),
      document.getElementById("source-note"),
      programs[index],
      programs[index - 1],
    );
  }
}

start(selected());
