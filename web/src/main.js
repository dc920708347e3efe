// The page of the Enemy series: each program, built from the same C++ as at
// a console, runs in a terminal beside the files behind its ideas. Tab
// leaves the terminal for the page's other controls.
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
//   #source [role=tab]               A button per file shown beside the
//                                    program (main.cpp first), its text the
//                                    file's name ("enemy.h"), aria-selected
//                                    on the one shown; data-path is the
//                                    file's path in the source tree.
//   #source-code [aria-current=location]
//                                    The highlighted line of the file shown:
//                                    where the program waits, or the step
//                                    of #call-path last opened. While a
//                                    program waits, main.cpp is shown with
//                                    its line.
//   #call-path                       While a program waits, the calls from
//                                    main down to the read, outermost first,
//                                    as an ordered list; data-reads tells
//                                    which wait it shows. Each step is a
//                                    button naming the function, its file
//                                    and line, in data-file (a path) and
//                                    data-line, where it calls the next
//                                    step's function; the last names the
//                                    function that reads, at its
//                                    declaration. A click opens the file at
//                                    that line. Empty until the program's
//                                    line table loads, after the first
//                                    prompt once #source is in view, and
//                                    where it cannot.
import names, { files, ideas } from "../programs.js";
import { wireLanguageSwitch } from "./language_switch.js";
import { ENTER } from "./line_discipline.js";
import { wireLineInput } from "./line_input.js";
import { loadProgram } from "./program_runner.js";
import { showProgramList } from "./program_list.js";
import { Run } from "./run.js";
import { Screen } from "./screen.js";
import { siteFile } from "./site_files.js";
import { SourceView } from "./source_view.js";
import { ROWS, fitTerminal, measureCell, roomForCells } from "./terminal_fit.js";
import { Transcript } from "./transcript.js";
import { currentLanguage, onLanguageChange, say, setLanguage, startingLanguage } from "./words.js";

// The page's own words in the reader's language, and the programs with
// their ideas, first of all.
setLanguage(startingLanguage());
const programList = showProgramList(document.getElementById("programs"), names);
describePrograms();
const selected = () => (names.includes(location.hash.slice(1)) ? location.hash.slice(1) : names[0]);
nameProgram(selected());
// The program downloads and compiles while xterm.js loads.
loadProgram(selected());
const { Terminal } = await import("../vendor/xterm.mjs");

const status = document.getElementById("status");
const runAgain = document.getElementById("run-again");
const lineInput = document.getElementById("line-input");
const transcript = new Transcript(document.getElementById("transcript"));
// A touch screen types into the input line; the terminal only shows.
const touch = matchMedia("(pointer: coarse)");
const sourceView = new SourceView({
  tabs: document.getElementById("source-tabs"),
  note: document.getElementById("source-note"),
  panel: document.getElementById("source-panel"),
  code: document.getElementById("source-code"),
});
const callPathList = document.getElementById("call-path");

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
  showWhereItWaits(run);
  if (!firstPromptShown && run.state === "waiting") {
    firstPromptShown = true;
    requestAnimationFrame(() => {
      performance.mark("enemy-first-prompt");
      setTimeout(showedFirstPrompt); // what waits for it, in a task of its own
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
  nameProgram(name);
  sourceView.show(files[name]);
  showTableOf(name);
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

// A task of its own, so that the page answers between the steps before it
// and after it.
const nextTask = () => new Promise((resolve) => setTimeout(resolve));

// The source section near the screen. What it shows loads only then (and
// once the first prompt is on screen: the program comes first), so that a
// phone, where it is under the terminal, spends nothing on it before the
// reader scrolls there.
const sourceWanted = firstPrompt.then(
  () =>
    new Promise((resolve) => {
      const observer = new IntersectionObserver((entries) => {
        if (entries.some((entry) => entry.isIntersecting)) {
          observer.disconnect();
          resolve();
        }
      });
      observer.observe(document.getElementById("source"));
    }),
);

// The site keeps itself for use without a network (src/service_worker.js),
// once the page has what it shows first. A page opened from a file has no
// site.
if (location.protocol.startsWith("http") && "serviceWorker" in navigator) {
  firstPrompt
    .then(nextTask)
    .then(() => navigator.serviceWorker.register("sw.js"))
    .catch((error) => console.warn(`the page cannot keep itself offline: ${error.message}`));
}

// The texts of the files behind the programs, for the source view, each
// fetched once: the program's own line table first, then its files.
const texts = new Map(); // path -> the promise of its text
function textOf(path) {
  if (!texts.has(path)) {
    texts.set(
      path,
      siteFile(`sources/${path}`).then((response) => response.text()),
    );
  }
  return texts.get(path);
}
const textsOf = async (name) =>
  new Map(await Promise.all(files[name].map(async (path) => [path, await textOf(path)])));

// The program `name` as the one shown: marked in the list, with its name
// and idea over the terminal.
function nameProgram(name) {
  programList.select(name);
  document.getElementById("program-name").textContent = name;
  document.getElementById("program-idea").textContent = ideas[name][currentLanguage()];
}

// Each program's idea in the list, in the page's language.
function describePrograms() {
  for (const name of names) {
    programList.describe(name, ideas[name][currentLanguage()]);
  }
}

async function showSourceOf(name) {
  await sourceWanted;
  const previous = names[names.indexOf(name) - 1];
  const [own, before] = await Promise.all([textsOf(name), previous && textsOf(previous)]);
  await nextTask();
  if (current?.name === name) {
    sourceView.fill(own, previous && { name: previous, texts: before });
  }
}

// Each program's line table, which maps the frames of its reads to the
// lines of its files, and the modules that show the path with it
// (src/call_path.js, src/call_path_view.js), loaded with the source
// section. Where a table cannot load, the page goes on without the path.
const pathModules = sourceWanted.then(() =>
  Promise.all([import("./call_path.js"), import("./call_path_view.js")]),
);
let callPaths = null; // those modules' functions, once loaded
const tables = new Map(); // name -> the promise of its table, or of null
const loadedTables = new Map(); // name -> its table, or null, once loaded

async function showTableOf(name) {
  if (!tables.has(name)) {
    const table = sourceWanted
      .then(() => siteFile(`programs/${name}.lines.json`))
      .then((response) => response.json())
      .catch(() => null);
    tables.set(
      name,
      Promise.all([table, pathModules]).then(
        ([loaded, modules]) => {
          callPaths = Object.assign({}, ...modules);
          loadedTables.set(name, loaded);
        },
        () => loadedTables.set(name, null),
      ),
    );
  }
  await tables.get(name);
  if (current?.name === name) {
    showWhereItWaits(current);
  }
}

// While a run waits, the path and the highlighted lines of its read, in
// the frame that shows the prompt; while it works, those of its last wait;
// none before its first or once it has ended.
function showWhereItWaits(run) {
  if (run.state === "running") {
    return;
  }
  const table = run.state === "waiting" ? loadedTables.get(run.name) : null;
  const steps = table
    ? callPaths.callPath(callPaths.wasmFrames(run.stack), table, files[run.name])
    : [];
  if (steps.length === 0 && callPathList.childElementCount === 0) {
    return; // nothing shown, nothing to show (nor, before the table, a way to)
  }
  callPathList.dataset.reads = String(steps.length > 0 ? run.reads : 0);
  callPaths.showCallPath(callPathList, steps, (file, line) => sourceView.open(file, line));
  sourceView.follow(callPaths.locations(steps));
}

// What the page says in words of its own, again in a newly chosen language.
wireLanguageSwitch(document.getElementById("languages"));
onLanguageChange(() => {
  terminal.textarea.setAttribute("aria-label", say("terminal"));
  status.textContent = statusText(current);
  describePrograms();
  nameProgram(current.name);
  showSourceOf(current.name);
  showWhereItWaits(current);
});

// A touch screen's keyboard opens when the reader taps, not at once.
start(selected(), !touch.matches);
