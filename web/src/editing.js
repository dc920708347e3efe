// The learner's edits of the programs' files: kept across reloads
// (src/edits.js), marked on their files' tabs, shown in the source in place
// of the originals, and put back by #restore; while the learner works on
// the exercises, the exercises' work in their place, kept apart from the
// free edits. The source panel loads this once the learner first edits,
// or where edits are kept (src/source_panel.js); what edits and builds
// them, the edit panel (src/edit_panel.js), loads with its controls when
// the learner asks for it (#edit) or opens a link that carries edits. So
// the page before the first edit loads what it loaded before.
import programs from "../programs.js";
import { EXERCISES_KEY, Edits } from "./edits.js";
import { say } from "./words.js";

// The program after the one named `name` in the series, or null.
export const programAfter = (name) =>
  programs[programs.findIndex((program) => program.name === name) + 1] ?? null;

export class Editing {
  #edits = new Edits();
  #exercises = new Edits(EXERCISES_KEY);
  #exercising = false; // whether the learner works on the exercises
  #elements;
  #options;
  #panel = null; // the promise of the EditPanel, once asked for
  #program = null; // the program shown, an entry of programs.js

  // `elements` are { bar, edit, restore, panel }: the bar of editing's
  // controls, with the button that starts editing and the one that
  // restores the file shown, and the source's panel; `options` are
  // { sourcePanel, view, onBuilt }, as EditPanel takes them.
  constructor(elements, options) {
    this.#elements = elements;
    this.#options = options;
    elements.restore.addEventListener("click", () => this.#restore());
  }

  // Opens or closes the editor.
  async toggleEditing() {
    (await this.#loadPanel()).toggleEditing();
  }

  // The learner's edits of the program `name`: { path: text }. While the
  // learner works on the exercises, those of a program that leads to
  // another are the exercise's, kept apart.
  editsOf(name) {
    return this.#editsFor(name).of(name);
  }

  #editsFor(name) {
    return this.exercise(name) ? this.#exercises : this.#edits;
  }

  // The program that the exercise of the program `name` makes of it (an
  // entry of programs.js) while the learner works on the exercises, or null.
  exercise(name) {
    return this.#exercising ? programAfter(name) : null;
  }

  // Starts or ends the work on the exercises: the files show the
  // exercise's edits in place of the free ones, or back.
  setExercising(exercising) {
    this.#exercising = exercising;
    this.changed();
  }

  // Shows `program`'s edits: its edited files marked.
  showProgram(program) {
    this.#program = program;
    this.changed();
    this.#panel?.then((panel) => panel.showProgram(program));
  }

  // The file `path` was selected.
  select(path) {
    this.#elements.restore.hidden = !(path in this.editsOf(this.#program?.name));
    this.#panel?.then((panel) => panel.select(path));
  }

  // Keeps `text` as the program's file `path`, whose original is `original`.
  set(path, text, original) {
    this.#editsFor(this.#program.name).set(this.#program.name, path, text, original);
    this.changed();
  }

  // Shows the program's edits as they now are on its tabs.
  changed() {
    const { view } = this.#options;
    const edited = Object.keys(this.editsOf(this.#program.name));
    view.markEdited(edited, say("edited"));
    this.#elements.restore.hidden = !edited.includes(view.selected);
  }

  // Takes the edits a link carries for `program` (src/share.js), `data`
  // the address's fragment after the program's name.
  async openShared(program, data) {
    const edits = await (await this.#loadPanel()).readShared(program, data);
    if (edits !== null) {
      this.#editsFor(program.name).replace(program.name, edits);
    }
  }

  // Puts the file shown back to its original.
  async #restore() {
    const { sourcePanel, view } = this.#options;
    const path = view.selected;
    const original = (await sourcePanel.originalsOf(this.#program)).get(path);
    this.set(path, original, original);
    sourcePanel.refresh();
    this.select(path);
  }

  #loadPanel() {
    this.#panel ??= import("./edit_panel.js").then(({ EditPanel }) => {
      const panel = new EditPanel(this.#elements, { ...this.#options, editing: this });
      if (this.#program) {
        panel.showProgram(this.#program);
      }
      return panel;
    });
    return this.#panel;
  }
}
