// The edit panel, loaded when the learner first asks (src/edit/editing.js):
// #edit opens the editor (src/edit/editor.js) on the file shown; #build (or
// Ctrl-Enter) builds the program with the edits (src/building/build_control.js)
// and hands the build to the page to run; what the compiler says is listed
// in #diagnostics and marked on its lines, and after a failed build the
// editor shows the first error's line. #share makes a link of the edits
// (src/edit/sharing.js). #check builds the edit if it changed since the
// last build and checks it against the program's rows
// (src/check/check_control.js); #exercise starts or ends the exercises
// (src/check/exercise_view.js), whose work is checked against the next
// program's rows.
import { BuildControl, runnable } from "../building/build_control.js";
import { CheckControl } from "../check/check_control.js";
import { showExercise } from "../check/exercise_view.js";
import { addWords, fillWords, onLanguageChange, say } from "../page/words.js";
import { EDIT_WORDS } from "../page/edit_words.js";
import { END_OF_INPUT, asPasted } from "../terminal/line_discipline.js";
import { makeControls } from "./controls.js";
import { share } from "./sharing.js";

addWords(EDIT_WORDS);

export class EditPanel {
  #elements; // the controls, as makeControls gives them
  #sourcePanel;
  #view;
  #onBuilt;
  #editing;
  #builder;
  #checker;
  #program = null; // the program shown, an entry of programs.js
  #editor = null; // the promise of the Editor, once editing began
  #diagnostics = []; // of the last build, each with its file and line
  #built = null; // the last build: { name, edits (as JSON), wasm, lineTable }
  #checking = false;
  #locations = new Map(); // where the program waits: path -> line

  // The panel's controls are made beside `elements` (those of
  // src/edit/editing.js), with their style: create() gives the panel once
  // they are. `sourcePanel` and `view` are the source panel and view it
  // edits in; `editing` keeps the edits; `onBuilt(build, keys)` runs
  // `build`, an entry of programs.js as a learner's build (src/run/run.js),
  // with `keys` typed; and `onBuilding(stop)` hears of each build as it
  // starts, with what stops it, and as it ends, with null.
  static async create(elements, options) {
    return new EditPanel(await makeControls(elements, fillWords), options);
  }

  constructor(elements, { sourcePanel, view, onBuilt, onBuilding, editing }) {
    this.#elements = elements;
    this.#sourcePanel = sourcePanel;
    this.#view = view;
    this.#onBuilt = onBuilt;
    this.#editing = editing;
    this.#builder = new BuildControl(elements, onBuilding);
    this.#checker = new CheckControl(elements, (built, row) => this.#replay(built, row));
    elements.build.addEventListener("click", () => this.build());
    elements.share.addEventListener("click", () =>
      share(this.#program.name, this.#editing.editsOf(this.#program.name), elements),
    );
    elements.check.addEventListener("click", () => this.check());
    elements.exercise.addEventListener("click", () => this.toggleExercise());
    onLanguageChange(() => this.#program && this.#showExercise());
  }

  // The panel's controls, by name.
  get elements() {
    return this.#elements;
  }

  // Shows `program`, in the editor if it is open.
  showProgram(program) {
    this.#program = program;
    this.#diagnostics = [];
    this.#showDiagnostics();
    this.#checker.clear();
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
      editor.markLocation(this.#locations.get(path) ?? null);
    }
  }

  // Marks where the program waits (path -> line) in the editor, as the
  // source view does.
  async follow(locations) {
    this.#locations = locations;
    if (this.#editor !== null) {
      const editor = await this.#editor;
      editor.markLocation(locations.get(editor.path) ?? null);
    }
  }

  // The text of `program`'s file `path`: the learner's, or the original.
  async #textOf(program, path) {
    return (
      this.#editing.editsOf(program.name)[path] ??
      (await this.#sourcePanel.originalsOf(program)).get(path)
    );
  }

  // Opens or closes the editor; an editor opened takes the focus unless
  // `focus` is false.
  async toggleEditing(focus = true) {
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
    if (focus) {
      (await this.#editor).focus();
    }
  }

  #isEditing() {
    return this.#elements.edit.getAttribute("aria-pressed") === "true";
  }

  async #change(path, text) {
    const program = this.#program;
    const original = (await this.#sourcePanel.originalsOf(program)).get(path);
    await this.#editing.set(path, text, original);
    // Once the text is not the build's, the lines shown are still the build's.
    if (this.#built?.name === program.name) {
      const edits = JSON.stringify(this.#editing.editsOf(program.name));
      this.#builder.showStale(edits !== this.#built.edits);
    }
  }

  // Builds the program shown with its edits, and runs the build.
  async build() {
    const built = await this.#build(say("buildBuilt"));
    if (built !== null) {
      this.#onBuilt(runnable(this.#program, built));
    }
  }

  // Builds the program shown with its edits, which a link's are kept as
  // then, saying `builtText` once it is built: the build, or null.
  async #build(builtText) {
    const program = this.#program;
    await this.#editing.keepLink();
    const built = await this.#builder.build(program, this.#editing.editsOf(program.name), {
      builtText,
      onSaid: (said) => this.#showBuild(said),
    });
    if (built !== null) {
      this.#built = built;
    }
    return built;
  }

  // The last build, if it is of the program shown with its edits as they
  // are now, or null.
  #currentBuild() {
    const { name } = this.#program;
    const edits = JSON.stringify(this.#editing.editsOf(name));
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
    const check = this.#checker.clear();
    try {
      const next = this.#editing.exercise(this.#program.name);
      const built = this.#currentBuild() ?? (await this.#build(say("checkBuilt")));
      if (built !== null) {
        await this.#checker.check(check, built, next ?? this.#program, next !== null);
      }
    } catch (error) {
      this.#checker.fail(check, error);
    } finally {
      this.#checking = false;
    }
  }

  // Runs `built` on the terminal with `row`'s input typed, pasted, and
  // then its end: Ctrl-D sends a last line that has no line end, and
  // Ctrl-D on an empty line ends the input.
  #replay(built, row) {
    const text = new TextDecoder().decode(row.input);
    this.#onBuilt(runnable(this.#program, built), [asPasted(text), END_OF_INPUT + END_OF_INPUT]);
  }

  // Starts or ends the work on the exercises.
  async toggleExercise() {
    this.#editing.setExercising(!this.#editing.exercise(this.#program.name));
    this.#checker.clear();
    this.#showExercise();
    this.#sourcePanel.refresh();
    await this.select(this.#view.selected);
  }

  #showExercise() {
    const { name } = this.#program;
    showExercise(this.#elements, name, this.#editing.exercise(name));
  }

  // Shows what the compiler said of a build: listed, marked on its lines,
  // and where it failed, the first error's line in the editor, without
  // taking the focus from where the learner has it. Returns how many
  // errors and warnings it said.
  async #showBuild(said) {
    const { parseDiagnostics } = await import("./diagnostics.js");
    this.#diagnostics = parseDiagnostics(said);
    await this.#showDiagnostics();
    const first = this.#diagnostics.find(({ severity }) => severity === "error");
    if (first && this.#program.files.some((file) => file.path === first.file)) {
      await this.#open(first.file, first.line, false);
    } else {
      await this.select(this.#view.selected);
    }
    const count = (severity) => this.#diagnostics.filter((each) => each.severity === severity);
    return { errors: count("error").length, warnings: count("warning").length };
  }

  async #showDiagnostics() {
    const list = this.#elements.diagnostics;
    if (this.#diagnostics.length === 0 && list.childElementCount === 0) {
      return;
    }
    const { showDiagnostics } = await import("./diagnostics.js");
    showDiagnostics(list, this.#diagnostics, (file, line) => this.#open(file, line));
  }

  // Opens the file `file` at `line` in the editor, which takes the focus
  // unless `focus` is false.
  async #open(file, line, focus = true) {
    if (!this.#isEditing()) {
      await this.toggleEditing(focus);
    }
    this.#view.open(file, line);
    await this.select(file);
    (await this.#editor).goTo(line, focus);
  }
}
