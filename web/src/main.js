// The page of the Enemy series: each program, built from the same C++ as at
// a console, runs in a terminal beside its main.cpp.
//
// Hooks for links and tests:
//   #enemy_one ... #enemy_registry   The address's fragment selects the
//                                    program (the first one without it).
//   window.enemyTerminal             The xterm.js Terminal.
//   #status                          Says what the program does, to people
//                                    in its text and to tests in data-state:
//                                    "loading", "running", "waiting" (for a
//                                    line, with everything written before
//                                    the read already on the terminal) or
//                                    "ended" (and all its output shown).
//                                    data-reads counts the reads of the
//                                    current run that waited for the user;
//                                    data-program names its program.
//   #run-again                       Runs the program again; so does Enter
//                                    once it has ended.
//   performance mark "enemy-first-prompt"
//                                    The frame that first showed a program
//                                    waiting for input.
import names from "../programs.js";
import { BRACKETED_PASTE_ON, ENTER, LineDiscipline } from "./line_discipline.js";
import { loadProgram, runProgram } from "./program_runner.js";
import { showProgramList } from "./program_list.js";
import { Screen } from "./screen.js";
import { ideaOf, showSource } from "./source_view.js";

const STATUS_TEXT = {
  loading: "読み込んでいます…",
  running: "実行中",
  waiting: "入力を待っています",
  ended: "終了しました — Enter かボタンでもう一度実行できます",
};

const selected = () => (names.includes(location.hash.slice(1)) ? location.hash.slice(1) : names[0]);
// The program downloads and compiles while xterm.js loads.
loadProgram(selected());
const { Terminal } = await import("../vendor/xterm.mjs");

const status = document.getElementById("status");
const runAgain = document.getElementById("run-again");
const programList = showProgramList(document.getElementById("programs"), names);

const terminal = new Terminal({
  cols: 80,
  rows: 24,
  convertEol: true, // "\n" starts a new line, as a terminal's output processing does
  fontFamily: '"Noto Sans Mono CJK JP", "Noto Sans Mono CJK", "MS Gothic", "Osaka-Mono", monospace',
  fontSize: 14,
  scrollback: 1000,
});
terminal.open(document.getElementById("terminal"));
window.enemyTerminal = terminal;
const screen = new Screen(terminal);

let current = null; // the run on the terminal: { name, discipline, stopped, stop }
let reads = 0;
let firstPromptShown = false;
let showedFirstPrompt;
const firstPrompt = new Promise((resolve) => (showedFirstPrompt = resolve));

function setState(state, text = STATUS_TEXT[state]) {
  status.dataset.program = current?.name ?? "";
  status.dataset.state = state;
  status.dataset.reads = String(reads);
  status.textContent = text;
  runAgain.hidden = state !== "ended";
}

function waiting() {
  reads += 1;
  setState("waiting");
  if (!firstPromptShown) {
    firstPromptShown = true;
    requestAnimationFrame(() => {
      performance.mark("enemy-first-prompt");
      showedFirstPrompt();
    });
  }
}

async function ended(run, text) {
  run.stop();
  if (current !== run) {
    return;
  }
  screen.write("\x1b[?25l"); // no cursor where nothing is read
  await screen.drained();
  if (current === run) {
    setState("ended", text);
    showedFirstPrompt(); // a program that never asked for input
  }
}

async function start(name) {
  current?.stop();
  const discipline = new LineDiscipline(screen, {
    onWait: waiting,
    onInterrupt: () => ended(run),
  });
  let stopProgram = () => {};
  const run = {
    name,
    discipline,
    stopped: false,
    stop() {
      run.stopped = true;
      discipline.close();
      stopProgram();
    },
  };
  current = run;
  // A full reset, in line with what the terminal still has to show.
  screen.write(`\x1bc${BRACKETED_PASTE_ON}`);
  reads = 0;
  setState("loading");
  programList.select(name);
  document.getElementById("program-name").textContent = name;
  showSourceOf(name);
  terminal.focus();
  try {
    const program = await loadProgram(name);
    if (run.stopped) {
      return; // another program was chosen, or Ctrl-C came, while it loaded
    }
    setState("running");
    const execution = runProgram(program, {
      write: (text) => screen.write(text),
      async read(capacity) {
        const bytes = await discipline.read(capacity);
        if (current === run) {
          setState("running");
        }
        return bytes;
      },
    });
    stopProgram = execution.stop;
    const exitStatus = await execution.status;
    await ended(run, exitStatus === 0 ? undefined : `終了しました (終了状態 ${exitStatus})`);
  } catch (error) {
    console.error(error);
    await ended(run, `${name} を実行できませんでした: ${error.message}`);
  }
}

terminal.onData((data) => {
  if (status.dataset.state === "ended") {
    if (data.includes(ENTER)) {
      start(current.name);
    }
    return;
  }
  current?.discipline.receive(data);
});
runAgain.addEventListener("click", () => start(current.name));
window.addEventListener("hashchange", () => start(selected()));

// The sources, for the ideas in the list and for the source view. They
// load once the first prompt is on screen: the program comes first.
const sources = firstPrompt.then(() =>
  Promise.all(
    names.map(async (name) => {
      const response = await fetch(`programs/${name}.cpp`);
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
