// The page of the Enemy series: each program, built from the same C++ as at
// a console, runs in a terminal beside the files behind its ideas. This
// module wires the page's rooms together (README.md beside it tells what
// each holds, and lists the hooks that links and tests use).
import {
  ProgramList,
  forgetShared,
  programBefore,
  programNamed,
  readAddress,
} from "./page/series.js";
import { keepOffline } from "./page/site_files.js";
import {
  onLanguageChange,
  say,
  setLanguage,
  startingLanguage,
  wireLanguageSwitch,
} from "./page/words.js";
import { loadProgram } from "./run/program_runner.js";
import { FirstPrompt, Run, RunStatus } from "./run/run.js";
import { SourcePanel } from "./source/source_panel.js";
import { SourceView } from "./source/source_view.js";
import { ENTER } from "./terminal/line_discipline.js";
import { Screen, Transcript, openTerminal, wireLineInput } from "./terminal/terminal_view.js";

const element = (id) => document.getElementById(id);

// The page's own words in the reader's language, and the programs with
// their ideas, first of all; the program the address names downloads and
// compiles while xterm.js loads.
setLanguage(startingLanguage());
wireLanguageSwitch(element("languages"));
const programList = new ProgramList(element("programs"), {
  name: element("program-name"),
  idea: element("program-idea"),
});
programList.select(readAddress().name);
loadProgram(programNamed(readAddress().name));
const { Terminal } = await import("../vendor/xterm.mjs");

// The terminal, the dialogue for screen readers, and the run's state.
const { terminal, focus, touch } = openTerminal(Terminal, {
  box: element("terminal"),
  lineInput: element("line-input"),
  label: say("terminal"),
});
window.enemyTerminal = terminal;
onLanguageChange(() => terminal.textarea.setAttribute("aria-label", say("terminal")));
const screen = new Screen(terminal);
const transcript = new Transcript(element("transcript"));
const runStatus = new RunStatus({ status: element("status"), runAgain: element("run-again") });
const firstPrompt = new FirstPrompt();
keepOffline(firstPrompt.shown);

// The source beside the terminal. What it shows loads only once the first
// prompt is on screen (the program comes first) and the source section is
// near the screen, so that a phone, where it is under the terminal, spends
// nothing on it before the reader scrolls there. Editing loads when the
// learner first asks, or where edits are kept.
const sourceView = new SourceView({
  tabs: element("source-tabs"),
  note: element("source-note"),
  panel: element("source-panel"),
  code: element("source-code"),
  onSelect: (path) => sourcePanel.select(path),
});
const sourcePanel = new SourcePanel({
  view: sourceView,
  pathList: element("call-path"),
  wanted: firstPrompt.shown,
  section: element("source"),
  editing: {
    edit: element("edit"),
    kept: () => import("./edit/edits.js").then(({ Edits }) => Edits.kept()),
    load: (panel) =>
      import("./edit/editing.js").then(
        ({ Editing }) =>
          new Editing(
            {
              bar: element("edit-bar"),
              edit: element("edit"),
              restore: element("restore"),
              panel: element("source-panel"),
            },
            {
              sourcePanel: panel,
              view: sourceView,
              // A learner's build runs on the terminal as the programs do,
              // with `keys` typed, if any, as a replay of a row types them.
              onBuilt: (build, keys = []) => {
                start(build);
                keys.forEach((each) => current.receive(each));
              },
              onBuilding: (stopBuild) => {
                stopping = stopBuild;
                showStop();
              },
            },
          ),
      ),
  },
});

let current = null; // the run on the terminal
let stopping = null; // while a learner's edit builds, what stops the build

// #stop ends the build under way, or else the learner's build running.
const stop = element("stop");
function showStop() {
  const running = current && !current.ended && current.program.build === "edited";
  stop.hidden = !(stopping || running);
}
stop.addEventListener("click", () => {
  if (stopping) {
    stopping();
  } else {
    current.kill();
    focus();
  }
});

// The program's objects as it waits, under #objects: what shows them
// loads when the view is first opened (src/run/object_watch.js), and from
// then on has its say in what each run of a shipped program runs.
const objectsButton = element("objects");
let watching = null; // the promise of the ObjectWatch, once asked for
let objectWatch = null; // the ObjectWatch, once loaded
objectsButton.addEventListener("click", async () => {
  const open = objectsButton.getAttribute("aria-pressed") !== "true";
  objectsButton.setAttribute("aria-pressed", String(open));
  element("objects-view").hidden = !open;
  watching ??= import("./run/object_watch.js").then(({ ObjectWatch }) =>
    ObjectWatch.create(element("objects-view")),
  );
  objectWatch = await watching;
  objectWatch.show(objectsButton.getAttribute("aria-pressed") === "true", current);
});

// Shows each change of a run's state.
function showRun(run) {
  runStatus.show(run);
  showStop();
  sourcePanel.update(run);
  objectWatch?.showRun(run);
  firstPrompt.note(run);
}

// Starts `program` (an entry of programs.js, or a learner's build of one)
// on the terminal, and gives the place to type the focus unless `focus` is
// false. A build of the program shown keeps the source as it is.
function start(entry, focusInput = true) {
  const program = objectWatch?.asRun(entry) ?? entry;
  const { name } = program;
  const shown = current?.name === name && program.build === "edited";
  current?.stop();
  current = new Run(program, screen, showRun, (text) => transcript.write(text));
  programList.select(name);
  if (!shown) {
    sourcePanel.showProgram(programNamed(name), programBefore(name));
  }
  if (focusInput) {
    focus();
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
wireLineInput(element("line-form"), element("line-input"), receive);
element("run-again").addEventListener("click", () => start(current.program));

// Starts the program the address names, with the edits a link carries, if
// it carries any: they are shown as the link's, and neither built nor kept
// until the learner asks. The address then names the program alone.
async function openAddress(focusInput) {
  const { name, shared } = readAddress();
  const program = programNamed(name);
  if (shared !== undefined) {
    forgetShared(name);
    await (await sourcePanel.editing()).openShared(program, shared);
  }
  start(program, focusInput);
}

// A program chosen on a touch screen opens no keyboard over its idea, nor
// does the first one: its keyboard opens when the reader taps.
window.addEventListener("hashchange", () => openAddress(!touch.matches));
openAddress(!touch.matches);
