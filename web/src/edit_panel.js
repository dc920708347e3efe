// Editing a program's files in the page and building the edit, loaded
// when the learner first asks (src/editing.js): #edit opens the editor
// (src/editor.js) on the file shown, and #build (or Ctrl-Enter) builds the
// program with the edits in a worker (src/builder.js) and hands the build
// to the page to run (src/wasi_program.js). What the compiler
// says is listed in #diagnostics and marked on its lines; #build-status
// tells the build's state in data-state: "loading" (the compiler, with
// #build-progress), "compiling", "failed", "built", or "unavailable" where
// this page cannot build; data-stale="true" once the text has changed
// since the build that runs, whose lines the page still shows. #share makes a link that carries the edits
// (src/share.js), shows it in #share-link and copies it.
import { EDIT_WORDS } from "./edit_words.js";
import { addWords, fillWords, say } from "./words.js";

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
     <button id="share" type="button" data-words="share"></button>
     <span id="build-status" role="status" data-state="idle"></span>
     <progress id="build-progress" data-words-label="buildLoading" hidden></progress>`,
  );
  bar.insertAdjacentHTML(
    "afterend",
    `<p id="share-note" role="status"></p>
     <input id="share-link" type="text" readonly data-words-label="shareLink" hidden />
     <p id="edit-keys" class="keys keyboard-only" data-words="editKeys" hidden></p>`,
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
    share: element("share"),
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
  #built = null; // { name, edits } of the last build, the edits as JSON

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
    if (["loading", "compiling"].includes(this.#state)) {
      return;
    }
    if (location.protocol === "file:") {
      this.#setState("unavailable", say("buildNeedsSite"));
      return;
    }
    if (!canRunBuilds) {
      this.#setState("unavailable", say("buildUnsupported"));
      return;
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
        this.#built = { name: program.name, edits: JSON.stringify(edits) };
        this.#setState("built", say("buildBuilt"));
        this.#onBuilt({
          ...program,
          build: "edited",
          builtLineTable: lineTable,
          load: () => import("./wasi_program.js").then((module) => module.wasiProgram(wasm)),
        });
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
