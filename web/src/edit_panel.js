// Editing a program's files in the page and building the edit, loaded
// when the learner first asks (src/editing.js): #edit opens the editor
// (src/editor.js) on the file shown, and #build (or Ctrl-Enter) builds the
// program with the edits in a worker (src/builder.js) and hands the build
// to the page to run (src/wasi_program.js). What the compiler
// says is listed in #diagnostics and marked on its lines; #build-status
// tells the build's state in data-state: "loading" (the compiler, with
// #build-progress), "compiling", "failed", "built", or "unavailable" where
// this page cannot build; data-stale="true" once the text has changed
// since the build that runs, whose lines the page still shows. #share
// makes a link that carries the edits (src/share.js), shows it in
// #share-link and copies it.
//
// #check builds the edit if it changed since the last build, and checks
// the build against the program's transcript rows (src/check.js), in the
// table #check-results (src/check_view.js), its summary said once by
// #check-summary. #exercise (aria-pressed) starts or ends the exercises:
// each program but the last is to be made into the next one
// (#exercise-task says so, and #model-answer links to the next program's
// own files), with the learner's work kept apart from the free edits
// (src/editing.js) and checked against the next program's rows; once they
// all hold, #next-step links to the next exercise.
import { EDIT_WORDS } from "./edit_words.js";
import { programAfter } from "./editing.js";
import { END_OF_INPUT, asPasted } from "./line_discipline.js";
import { addWords, currentLanguage, fillWords, onLanguageChange, say } from "./words.js";

addWords(EDIT_WORDS);

// The panel's style, in before its controls.
await new Promise((resolve) => {
  const style = document.createElement("link");
  style.rel = "stylesheet";
  style.href = new URL("../edit.css", import.meta.url).href;
  style.addEventListener("load", resolve);
  style.addEventListener("error", resolve); // unstyled, the controls still work
  document.head.append(style);
});

// Makes the panel's controls, beside those of `elements` ({ bar, edit,
// panel }, as src/editing.js has them): in the bar, under it and under the
// source's panel. Returns them all.
function makeControls({ bar, edit, panel }) {
  bar.insertAdjacentHTML(
    "beforeend",
    `<button id="build" type="button" data-words="build"></button>
     <button id="check" type="button" data-words="check"></button>
     <button id="share" type="button" data-words="share"></button>
     <button id="exercise" type="button" aria-pressed="false" hidden></button>
     <span id="build-status" role="status" data-state="idle"></span>
     <progress id="build-progress" data-words-label="buildLoading" hidden></progress>`,
  );
  bar.insertAdjacentHTML(
    "afterend",
    `<p id="share-note" role="status"></p>
     <input id="share-link" type="text" readonly data-words-label="shareLink" hidden />
     <p id="edit-keys" class="keys keyboard-only" data-words="editKeys" hidden></p>
     <div id="exercise-task" hidden><p id="exercise-goal"></p><a id="model-answer"></a></div>
     <p id="check-summary" role="status"></p>
     <a id="next-step" hidden></a>
     <table id="check-results" hidden></table>`,
  );
  panel.insertAdjacentHTML(
    "afterend",
    `<div id="editor" hidden></div>
     <ul id="diagnostics" data-words-label="diagnosticsTitle"></ul>`,
  );
  fillWords(bar.parentElement);
  const element = (id) => document.getElementById(id);
  return {
    edit,
    panel,
    build: element("build"),
    check: element("check"),
    share: element("share"),
    exercise: element("exercise"),
    exerciseTask: element("exercise-task"),
    exerciseGoal: element("exercise-goal"),
    modelAnswer: element("model-answer"),
    checkSummary: element("check-summary"),
    nextStep: element("next-step"),
    checkResults: element("check-results"),
    status: element("build-status"),
    progress: element("build-progress"),
    shareNote: element("share-note"),
    shareLink: element("share-link"),
    keys: element("edit-keys"),
    editor: element("editor"),
    diagnostics: element("diagnostics"),
  };
}

// Whether this browser can run a build that waits for its input
// (src/wasi_program.js).
const canRunBuilds =
  typeof WebAssembly.Suspending === "function" && typeof WebAssembly.promising === "function";

export class EditPanel {
  #elements; // the controls, as makeControls gives them
  #sourcePanel;
  #view;
  #onBuilt;
  #editing;
  #program = null; // the program shown, an entry of programs.js
  #editor = null; // the promise of the Editor, once editing began
  #diagnostics = []; // of the last build, each with its file and line
  #state = "idle";
  #built = null; // the last build: { name, edits (as JSON), wasm, lineTable }
  #checking = false;
  #checkView = null; // the CheckView, once a check began
  #checked = null; // the build the table shows the rows of
  #checks = 0; // how many checks began, so that one outdone shows nothing

  // `elements` are those of editing (src/editing.js), beside which the
  // panel makes its own; `sourcePanel` and `view` the source panel and view
  // it edits in; `editing` keeps the edits; and `onBuilt(build)` runs
  // `build`, an entry of programs.js as a learner's build (src/run.js).
  constructor(elements, { sourcePanel, view, onBuilt, editing }) {
    this.#elements = makeControls(elements);
    this.#sourcePanel = sourcePanel;
    this.#view = view;
    this.#onBuilt = onBuilt;
    this.#editing = editing;
    this.#elements.build.addEventListener("click", () => this.build());
    this.#elements.share.addEventListener("click", () => this.share());
    this.#elements.check.addEventListener("click", () => this.check());
    this.#elements.exercise.addEventListener("click", () => this.toggleExercise());
    onLanguageChange(() => this.#program && this.#showExercise());
  }

  // The edits a link carries for `program`, `data` its fragment's part
  // after the program's name, or null for a link that cannot be read, and
  // the page says why.
  async readShared(program, data) {
    const { MalformedLink, readShared } = await import("./share.js");
    const note = this.#elements.shareNote;
    try {
      const edits = await readShared(
        data,
        program.files.map((file) => file.path),
      );
      note.textContent = say("sharedOpened");
      return edits;
    } catch (error) {
      if (!(error instanceof MalformedLink)) {
        throw error;
      }
      const reason = `link${error.reason[0].toUpperCase()}${error.reason.slice(1)}`;
      note.textContent = say("linkMalformed", say(reason));
      return null;
    }
  }

  // Makes the link that carries the program's edits, shows it and copies it.
  async share() {
    const { shareFragment } = await import("./share.js");
    const { shareLink, shareNote } = this.#elements;
    const fragment = await shareFragment(this.#program.name, this.editsOf(this.#program.name));
    shareLink.value = new URL(`#${fragment}`, location.href).href;
    shareLink.hidden = false;
    shareLink.select();
    try {
      await navigator.clipboard.writeText(shareLink.value);
      shareNote.textContent = say("shareCopied");
    } catch {
      shareNote.textContent = say("shareMade"); // the field holds it, selected
    }
  }

  // The learner's edits of the program `name`: { path: text }.
  editsOf(name) {
    return this.#editing.editsOf(name);
  }

  // Shows `program`, in the editor if it is open.
  showProgram(program) {
    this.#program = program;
    this.#diagnostics = [];
    this.#showDiagnostics();
    this.#clearCheck();
    this.#showExercise();
    this.select(this.#view.selected);
  }

  // The file `path` was selected: the editor, if open, shows it.
  async select(path) {
    if (this.#editor === null || !this.#program) {
      return;
    }
    const program = this.#program;
    const text = await this.#textOf(program, path);
    const editor = await this.#editor;
    if (this.#program === program && this.#view.selected === path) {
      editor.show(path, text);
      editor.mark(this.#diagnostics.filter(({ file }) => file === path));
    }
  }

  // The text of `program`'s file `path`: the learner's, or the original.
  async #textOf(program, path) {
    return (
      this.editsOf(program.name)[path] ?? (await this.#sourcePanel.originalsOf(program)).get(path)
    );
  }

  async toggleEditing() {
    const { edit, panel, editor, keys } = this.#elements;
    const editing = edit.getAttribute("aria-pressed") !== "true";
    edit.setAttribute("aria-pressed", String(editing));
    panel.hidden = editing;
    editor.hidden = !editing;
    keys.hidden = !editing;
    if (!editing) {
      this.#sourcePanel.refresh();
      return;
    }
    this.#editor ??= import("./editor.js").then(
      ({ Editor }) =>
        new Editor(editor, {
          label: say("editor"),
          onChange: (path, text) => this.#change(path, text),
          onBuild: () => this.build(),
        }),
    );
    await this.select(this.#view.selected);
    (await this.#editor).focus();
  }

  async #change(path, text) {
    const program = this.#program;
    const original = (await this.#sourcePanel.originalsOf(program)).get(path);
    this.#editing.set(path, text, original);
    // Once the text is not the build's, the lines shown are still the build's.
    if (this.#state === "built" && this.#built?.name === program.name) {
      const stale = JSON.stringify(this.editsOf(program.name)) !== this.#built.edits;
      this.#elements.status.dataset.stale = String(stale);
      this.#elements.status.textContent = say(stale ? "buildStale" : "buildBuilt");
    }
  }

  // Builds the program shown with its edits, and runs the build.
  async build() {
    const built = await this.#build(say("buildBuilt"));
    if (built !== null) {
      this.#onBuilt(this.#runnable(built));
    }
  }

  // Builds the program shown with its edits, saying `builtText` once it is
  // built: the build, or null where it failed, could not be made or another
  // was under way, as the status says.
  async #build(builtText) {
    if (["loading", "compiling"].includes(this.#state)) {
      return null;
    }
    if (location.protocol === "file:") {
      this.#setState("unavailable", say("buildNeedsSite"));
      return null;
    }
    if (!canRunBuilds) {
      this.#setState("unavailable", say("buildUnsupported"));
      return null;
    }
    const program = this.#program;
    const { progress } = this.#elements;
    this.#setState("loading", say("buildLoading"));
    try {
      const { build, BuildFailed } = await import("./builder.js");
      try {
        const edits = this.editsOf(program.name);
        const lesson = program.files.map((file) => file.path);
        const { wasm, lineTable, said } = await build(
          { main: lesson[0], edits, lesson },
          {
            onProgress: ({ doneLength, totalLength }) => {
              progress.hidden = false;
              progress.max = totalLength;
              progress.value = doneLength;
            },
            onCompiling: () => this.#setState("compiling", say("buildCompiling")),
          },
        );
        await this.#showBuild(said); // listed before the state says so
        this.#built = { name: program.name, edits: JSON.stringify(edits), wasm, lineTable };
        this.#setState("built", builtText);
        return this.#built;
      } catch (error) {
        if (!(error instanceof BuildFailed)) {
          throw error;
        }
        await this.#showBuild(error.said);
        this.#setState("failed", say("buildFailed"));
      }
    } catch (error) {
      console.error(error);
      this.#setState("failed", say("buildCouldNotLoad", error.message));
    }
    return null;
  }

  // `built`, a build of the program shown, as the page runs it (src/run.js).
  #runnable(built) {
    return {
      ...this.#program,
      build: "edited",
      builtLineTable: built.lineTable,
      load: () => import("./wasi_program.js").then((module) => module.wasiProgram(built.wasm)),
    };
  }

  // The last build, if it is of the program shown with its edits as they
  // are now, or null.
  #currentBuild() {
    const { name } = this.#program;
    const edits = JSON.stringify(this.editsOf(name));
    return this.#built?.name === name && this.#built.edits === edits ? this.#built : null;
  }

  // Checks the program shown, built with its edits, against the
  // transcript rows of the program it must be: itself, or in an exercise
  // the program the exercise makes of it.
  async check() {
    if (this.#checking) {
      return;
    }
    this.#checking = true;
    const check = this.#clearCheck();
    try {
      const target = this.#editing.exercise(this.#program.name) ?? this.#program;
      const built = this.#currentBuild() ?? (await this.#build(say("checkBuilt")));
      if (built !== null) {
        await this.#checkBuild(built, target, check);
      }
    } catch (error) {
      console.error(error);
      this.#elements.checkSummary.textContent = say("rowError", error.message);
    } finally {
      this.#checking = false;
    }
  }

  // Checks `built` against the rows of `target`, and says how many hold;
  // in an exercise whose rows all hold, that it is done. `check` is the
  // check's number: once another program or the exercise is shown, it
  // shows nothing more.
  async #checkBuild(built, target, check) {
    const { checkSummary, checkResults, nextStep } = this.#elements;
    const [{ checkRows, rowsOf }, { CheckView }, { wasiProgram }] = await Promise.all([
      import("./check.js"),
      import("./check_view.js"),
      import("./wasi_program.js"),
    ]);
    const [rows, program] = await Promise.all([rowsOf(target), wasiProgram(built.wasm)]);
    const current = () => check === this.#checks;
    if (!current()) {
      return;
    }
    this.#checkView ??= new CheckView(checkResults, checkSummary, (row) =>
      this.#replay(this.#checked, row),
    );
    this.#checked = built;
    this.#checkView.start(target.name, rows);
    let held = 0;
    await checkRows(program, rows, (row, result) => {
      held += result.holds ? 1 : 0;
      if (current()) {
        this.#checkView.show(row, result);
      }
    });
    if (!current()) {
      return;
    }
    const done = target !== this.#program && held === rows.length;
    this.#checkView.finish(held, rows.length, done ? say("exerciseDone", target.name) : null);
    if (done) {
      const last = this.#editing.exercise(target.name) === null;
      nextStep.hidden = false;
      nextStep.href = `#${target.name}`;
      nextStep.textContent = say(last ? "lastStep" : "nextStep", target.name);
    }
  }

  // Takes the last check's table away: the rows are another program's,
  // or the build another's. Returns the number of the check to come, which
  // another program or the exercise shown makes out of date.
  #clearCheck() {
    const { checkSummary, checkResults, nextStep } = this.#elements;
    checkResults.hidden = true;
    delete checkResults.dataset.state;
    checkSummary.textContent = "";
    nextStep.hidden = true;
    this.#checks += 1;
    return this.#checks;
  }

  // Runs `built` on the terminal with `row`'s input typed, pasted, and
  // then its end: Ctrl-D sends a last line that has no line end, and
  // Ctrl-D on an empty line ends the input.
  #replay(built, row) {
    const text = new TextDecoder().decode(row.input);
    this.#onBuilt(this.#runnable(built), [asPasted(text), END_OF_INPUT + END_OF_INPUT]);
  }

  // Starts or ends the work on the exercises.
  async toggleExercise() {
    this.#editing.setExercising(!this.#editing.exercise(this.#program.name));
    this.#clearCheck();
    this.#showExercise();
    this.#sourcePanel.refresh();
    await this.select(this.#view.selected);
  }

  // Shows the exercise of the program shown, if the learner works on it,
  // or the button that starts it, if it has one.
  #showExercise() {
    const { exercise, exerciseTask, exerciseGoal, modelAnswer } = this.#elements;
    const { name } = this.#program;
    const next = this.#editing.exercise(name);
    const offered = programAfter(name);
    exercise.hidden = offered === null;
    exercise.setAttribute("aria-pressed", String(next !== null));
    exercise.textContent = offered && say("exercise", offered.name);
    exerciseTask.hidden = next === null;
    if (next !== null) {
      exerciseGoal.textContent = say("exerciseTask", name, next.name, next.idea[currentLanguage()]);
      modelAnswer.href = `#${next.name}`;
      modelAnswer.textContent = say("modelAnswer", next.name);
    }
  }

  // Shows what the compiler said of a build.
  async #showBuild(said) {
    const { parseDiagnostics } = await import("./diagnostics.js");
    this.#diagnostics = parseDiagnostics(said);
    await this.#showDiagnostics();
    await this.select(this.#view.selected);
  }

  async #showDiagnostics() {
    const list = this.#elements.diagnostics;
    if (this.#diagnostics.length === 0 && list.childElementCount === 0) {
      return;
    }
    const { showDiagnostics } = await import("./diagnostics.js");
    showDiagnostics(list, this.#diagnostics, (file, line) => this.#open(file, line));
  }

  // Opens the file `file` at `line`, in the editor.
  async #open(file, line) {
    if (this.#elements.edit.getAttribute("aria-pressed") !== "true") {
      await this.toggleEditing();
    }
    this.#view.open(file, line);
    await this.select(file);
    (await this.#editor).goTo(line);
  }

  #setState(state, text) {
    this.#state = state;
    const { status, progress } = this.#elements;
    status.dataset.state = state;
    status.dataset.stale = "false";
    status.textContent = text;
    if (state !== "loading") {
      progress.hidden = true;
    }
  }
}
