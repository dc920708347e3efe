// The page of the Enemy series: each program, built from the same C++ as at
// a console, runs in a terminal beside its main.cpp. Tab leaves the
// terminal for the page's other controls.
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
//   #line-input                      On a touch screen ((pointer: coarse)),
//                                    the text field where the user types a
//                                    line; Enter or its form's button sends
//                                    it whole, Ctrl-D and Ctrl-C work as in
//                                    the terminal. A tap on the terminal
//                                    focuses it.
//   #transcript                      The dialogue for screen readers, a live
//                                    log (src/transcript.js) of what the
//                                    program wrote and the lines sent to it.
//   #languages                       The switch of the page's own words,
//                                    Japanese or English; the choice stays
//                                    in localStorage "enemy-language".
//   performance mark "enemy-first-prompt"
//                                    The frame that first showed a program
//                                    waiting for input.
import names from "../programs.js";
import { wireLanguageSwitch } from "./language_switch.js";
import { ENTER } from "./line_discipline.js";
import { wireLineInput } from "./line_input.js";
import { loadProgram } from "./program_runner.js";
import { showProgramList } from "./program_list.js";
import { Run } from "./run.js";
import { Screen } from "./screen.js";
import { siteFile } from "./site_files.js";
import { ideaOf, showSource } from "./source_view.js";
import { ROWS, fitTerminal, measureCell, roomForCells } from "./terminal_fit.js";
import { Transcript } from "./transcript.js";
import { currentLanguage, onLanguageChange, say, setLanguage, startingLanguage } from "./words.js";

// The page's own words in the reader's language, first of all.
setLanguage(startingLanguage());
const selected = () => (names.includes(location.hash.slice(1)) ? location.hash.slice(1) : names[0]);
// The program downloads and compiles while xterm.js loads.
loadProgram(selected());
const { Terminal } = await import("../vendor/xterm.mjs");

const status = document.getElementById("status");
const runAgain = document.getElementById("run-again");
const lineInput = document.getElementById("line-input");
const programList = showProgramList(document.getElementById("programs"), names);
const transcript = new Transcript(document.getElementById("transcript"));
// A touch screen types into the input line; the terminal only shows.
const touch = matchMedia("(pointer: coarse)");

// The terminal takes the columns its box has room for (src/terminal_fit.js),
// and takes them again whenever the box changes, as when a phone turns.
const box = document.getElementById("terminal");
const fontFamily = getComputedStyle(document.documentElement)
  .getPropertyValue("--code-font")
  .trim();
const cellWidth = measureCell(fontFamily);
const size = fitTerminal(roomForCells(box), cellWidth);
Terminal.strings.promptLabel = say("terminal");
const terminal = new Terminal({
  cols: size.cols,
  rows: ROWS,
  convertEol: true, // "\n" starts a new line, as a terminal's output processing does
  fontFamily,
  fontSize: size.fontSize,
  scrollback: 1000,
  disableStdin: touch.matches,
});
terminal.open(box);
window.enemyTerminal = terminal;
const screen = new Screen(terminal);
new ResizeObserver(() => {
  const { cols, fontSize } = fitTerminal(roomForCells(box), cellWidth);
  if (fontSize !== terminal.options.fontSize) {
    terminal.options.fontSize = fontSize;
  }
  if (cols !== terminal.cols) {
    terminal.resize(cols, ROWS);
  }
}).observe(box);
touch.addEventListener("change", () => (terminal.options.disableStdin = touch.matches));

// Tab and Shift-Tab leave the terminal for the page's other controls: the
// programs never ask for a tab, and a pasted one still arrives.
terminal.attachCustomKeyEventHandler((event) => event.key !== "Tab");

// Where the user types: the terminal, or the input line on a touch screen.
function focusInput() {
  if (touch.matches) {
    lineInput.focus();
  } else {
    terminal.focus();
  }
}
box.addEventListener("click", () => {
  if (touch.matches) {
    lineInput.focus(); // a tap on the terminal opens the on-screen keyboard
  }
});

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

// Starts `name` on the terminal, and gives the place to type the focus
// unless `focus` is false.
function start(name, focus = true) {
  current?.stop();
  current = new Run(name, screen, show, (text) => transcript.write(text));
  programList.select(name);
  document.getElementById("program-name").textContent = name;
  showSourceOf(name);
  if (focus) {
    focusInput();
  }
  current.start();
}

// Keys from the terminal or the input line.
function receive(data) {
  if (!current.ended) {
    current.receive(data);
  } else if (data.includes(ENTER)) {
    start(current.name);
  }
}
terminal.onData(receive);
wireLineInput(document.getElementById("line-form"), lineInput, receive);
runAgain.addEventListener("click", () => start(current.name));
// A program chosen on a touch screen opens no keyboard over its idea.
window.addEventListener("hashchange", () => start(selected(), !touch.matches));

// The sources, for the ideas in the list and for the source view. They
// load once the first prompt is on screen: the program comes first.
const sources = firstPrompt.then(() =>
  Promise.all(
    names.map(async (name) => {
      const response = await siteFile(`programs/${name}.cpp`);
      return { name, source: await response.text() };
    }),
  ),
);
// The site keeps itself for use without a network (src/service_worker.js),
// once the program has what it needs. A page opened from a file has no site.
if (location.protocol.startsWith("http") && "serviceWorker" in navigator) {
  firstPrompt
    .then(() => navigator.serviceWorker.register("sw.js"))
    .catch((error) => console.warn(`the page cannot keep itself offline: ${error.message}`));
}

async function describePrograms() {
  for (const { name, source } of await sources) {
    programList.describe(name, ideaOf(name, source, currentLanguage()));
  }
}

async function showSourceOf(name) {
  const programs = await sources;
  const index = names.indexOf(name);
  if (current?.name === name) {
    document.getElementById("program-idea").textContent = ideaOf(
      name,
      programs[index].source,
      currentLanguage(),
    );
    showSource(
      document.getElementById("source-code"),
      document.getElementById("source-note"),
      programs[index],
      programs[index - 1],
    );
  }
}

// What the page says in words of its own, again in a newly chosen language.
wireLanguageSwitch(document.getElementById("languages"));
onLanguageChange(() => {
  terminal.textarea.setAttribute("aria-label", say("terminal"));
  status.textContent = statusText(current);
  describePrograms();
  showSourceOf(current.name);
});

// A touch screen's keyboard opens when the reader taps, not at once.
start(selected(), !touch.matches);
describePrograms();
