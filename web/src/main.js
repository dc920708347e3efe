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
//                                    data-program names its program, and
//                                    data-build says whether it is the
//                                    "original" or the learner's "edited"
//                                    build.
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
//                                    where it cannot, and for a learner's
//                                    build.
//   #edit, #restore, #build,         Editing and building the program's
//   #build-status, #diagnostics,     files, what the compiler said, and
//   #share, #share-link,             the link that carries the edits
//   #share-note                      (src/editing.js); the fragment
//                                    #enemy_one:<edits> opens one.
//   #check, #check-results,          Checking the learner's build against
//   #check-summary                   the program's transcript rows: the
//                                    table has a row per transcript row
//                                    (data-row, data-result "pass" or
//                                    "fail"), data-state "running" or
//                                    "done" (src/check_view.js).
//   #exercise, #exercise-task,       The exercises: each program made into
//   #model-answer, #next-step        the next one (src/edit_panel.js).
//   #stop                            While a learner's build runs, ends it
//                                    at once.
import programs from "../programs.js";
import { wireLanguageSwitch } from "./language_switch.js";
import { ENTER } from "./line_discipline.js";
import { wireLineInput } from "./line_input.js";
import { loadProgram } from "./program_runner.js";
import { showProgramList } from "./program_list.js";
import { Run } from "./run.js";
import { Screen } from "./screen.js";
import { SourcePanel } from "./source_panel.js";
import { SourceView } from "./source_view.js";
import { ROWS, fitTerminal, measureCell, roomForCells } from "./terminal_fit.js";
import { Transcript } from "./transcript.js";
import { currentLanguage, onLanguageChange, say, setLanguage, startingLanguage } from "./words.js";

const names = programs.map((program) => program.name);
const programNamed = (name) => programs.find((program) => program.name === name);
const programBefore = (name) => programs[names.indexOf(name) - 1] ?? null;

// The page's own words in the reader's language, and the programs with
// their ideas, first of all.
setLanguage(startingLanguage());
const programList = showProgramList(document.getElementById("programs"), names);
describePrograms();
// The address's fragment names the program, and after a colon may carry a
// learner's edits (src/share.js).
const selected = () => {
  const name = location.hash.slice(1).split(":")[0];
  return names.includes(name) ? name : names[0];
};
nameProgram(selected());
// The program downloads and compiles while xterm.js loads.
loadProgram(programNamed(selected()));
const { Terminal } = await import("../vendor/xterm.mjs");

const status = document.getElementById("status");
const runAgain = document.getElementById("run-again");
const stop = document.getElementById("stop");
const lineInput = document.getElementById("line-input");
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

// The first prompt on screen: what the page loads after it waits for it.
let showedFirstPrompt;
const firstPrompt = new Promise((resolve) => (showedFirstPrompt = resolve));
let firstPromptShown = false;
function noteFirstPrompt(run) {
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

// A task of its own, so that the page answers between the steps before it
// and after it.
const nextTask = () => new Promise((resolve) => setTimeout(resolve));

// The source beside the terminal. What it shows loads only once the first
// prompt is on screen (the program comes first) and the source section is
// near the screen, so that a phone, where it is under the terminal, spends
// nothing on it before the reader scrolls there.
const sourceView = new SourceView({
  tabs: document.getElementById("source-tabs"),
  note: document.getElementById("source-note"),
  panel: document.getElementById("source-panel"),
  code: document.getElementById("source-code"),
  onSelect: (path) => sourcePanel.select(path),
});
const sourcePanel = new SourcePanel({
  view: sourceView,
  pathList: document.getElementById("call-path"),
  wanted: firstPrompt.then(() => inView(document.getElementById("source"))),
  editing: {
    elements: {
      bar: document.getElementById("edit-bar"),
      edit: document.getElementById("edit"),
      restore: document.getElementById("restore"),
      panel: document.getElementById("source-panel"),
    },
    // A learner's build runs on the terminal as the programs do, with
    // `keys` typed, if any, as a replay of a row types them.
    onBuilt: (build, keys = []) => {
      start(build);
      keys.forEach((each) => current.receive(each));
    },
  },
});

// Resolves once `element` is near the screen.
function inView(element) {
  return new Promise((resolve) => {
    const observer = new IntersectionObserver((entries) => {
      if (entries.some((entry) => entry.isIntersecting)) {
        observer.disconnect();
        resolve();
      }
    });
    observer.observe(element);
  });
}

// The site keeps itself for use without a network (src/service_worker.js),
// once the page has what it shows first. A page opened from a file has no
// site.
if (location.protocol.startsWith("http") && "serviceWorker" in navigator) {
  firstPrompt
    .then(nextTask)
    .then(() => navigator.serviceWorker.register("sw.js"))
    .catch((error) => console.warn(`the page cannot keep itself offline: ${error.message}`));
}

// What the status says of a run.
function statusText({ state, end, name }) {
  if (state !== "ended") {
    return say(state);
  }
  if (end.error) {
    return say("couldNotRun", name, end.error.message);
  }
  if (end.stopped) {
    return say("stopped");
  }
  if (end.trap) {
    return say("trapped", end.fn || "?", end.trap);
  }
  if (end.outOfMemory) {
    return say("outOfMemory");
  }
  return end.status ? say("endedWithStatus", end.status) : say("ended");
}

// Shows each change of a run's state: the status, the button that runs it
// again, and where it waits.
function showRun(run) {
  status.dataset.program = run.name;
  status.dataset.build = run.program.build ?? "original";
  status.dataset.state = run.state;
  status.dataset.reads = String(run.reads);
  status.textContent = statusText(run);
  runAgain.hidden = !run.ended;
  stop.hidden = run.ended || run.program.build !== "edited";
  sourcePanel.update(run);
  noteFirstPrompt(run);
}

let current = null; // the run on the terminal

// Starts `program` (an entry of programs.js, or a learner's build of one)
// on the terminal, and gives the place to type the focus unless `focus` is
// false. A build of the program shown keeps the source as it is.
function start(program, focus = true) {
  const { name } = program;
  const shown = current?.name === name && program.build === "edited";
  current?.stop();
  current = new Run(program, screen, showRun, (text) => transcript.write(text));
  nameProgram(name);
  if (!shown) {
    sourcePanel.showProgram(programNamed(name), programBefore(name));
  }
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
    start(current.program);
  }
}
terminal.onData(receive);
wireLineInput(document.getElementById("line-form"), lineInput, receive);
runAgain.addEventListener("click", () => start(current.program));
stop.addEventListener("click", () => {
  current.kill();
  focusInput();
});
// A program chosen on a touch screen opens no keyboard over its idea.
window.addEventListener("hashchange", () => openAddress(!touch.matches));

// The program `name` as the one shown: marked in the list, with its name
// and idea over the terminal.
function nameProgram(name) {
  programList.select(name);
  document.getElementById("program-name").textContent = name;
  document.getElementById("program-idea").textContent = programNamed(name).idea[currentLanguage()];
}

// Each program's idea in the list, in the page's language.
function describePrograms() {
  for (const { name, idea } of programs) {
    programList.describe(name, idea[currentLanguage()]);
  }
}

// What the page says in words of its own, again in a newly chosen language.
wireLanguageSwitch(document.getElementById("languages"));
onLanguageChange(() => {
  terminal.textarea.setAttribute("aria-label", say("terminal"));
  status.textContent = statusText(current);
  describePrograms();
  nameProgram(current.name);
});

// Starts the program the address names, with the edits a link carries, if
// it carries any: they are shown, and not built until the learner asks.
// The address then names the program alone, so that a reload keeps the
// learner's own edits since.
async function openAddress(focus) {
  const program = programNamed(selected());
  const [, shared] = location.hash.slice(1).split(/:(.*)/s);
  if (shared !== undefined) {
    history.replaceState(null, "", `#${program.name}`);
    await (await sourcePanel.editing()).openShared(program, shared);
  }
  start(program, focus);
}

// A touch screen's keyboard opens when the reader taps, not at once.
openAddress(!touch.matches);
