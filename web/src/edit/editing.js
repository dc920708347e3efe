// The learner's edits of the programs' files: kept across reloads
// (src/edit/edits.js), marked on their files' tabs, shown in the source in
// place of the originals, and put back by #restore; while the learner
// works on the exercises, the exercises' work in their place, kept apart
// from the free edits. The source panel loads this once the learner first
// edits, or where edits are kept; what edits and builds them, the edit
// panel (src/edit/edit_panel.js), loads with its controls when the learner
// asks for it (#edit) or opens a link that carries edits. So the page
// before the first edit loads what it loaded before.
//
// A link's edits are a guest: shown, their tabs marked as the link's, and
// kept only once the learner edits or builds them or asks to keep them
// (#keep-link). Keeping them in place of the learner's own saved edits of
// that program asks first; #leave-link, another program or a reload
// leaves the link, and the learner's own edits are there again. A save
// the browser refuses is said in #save-note.
import { programAfter } from "../page/series.js";
import { say } from "../page/words.js";
import { EXERCISES_KEY, Edits, SaveFailed } from "./edits.js";

export class Editing {
  #edits = new Edits();
  #exercises = new Edits(EXERCISES_KEY);
  #exercising = false; // whether the learner works on the exercises
  #guest = null; // a link's edits while shown: { name, edits, refused }
  #elements;
  #options;
  #panel = null; // the promise of the EditPanel, once asked for
  #program = null; // the program shown, an entry of programs.js

  // `elements` are { bar, edit, restore, panel }: the bar of editing's
  // controls, with the button that starts editing and the one that
  // restores the file shown, and the source's panel; `options` are
  // { sourcePanel, view, onBuilt, onBuilding }, as EditPanel takes them.
  constructor(elements, options) {
    this.#elements = elements;
    this.#options = options;
    elements.restore.addEventListener("click", () => this.#restore());
  }

  // Opens or closes the editor.
  async toggleEditing() {
    (await this.#loadPanel()).toggleEditing();
  }

  // The learner's edits of the program `name`: { path: text }: a link's
  // while it is shown; while the learner works on the exercises, those of
  // a program that leads to another are the exercise's, kept apart.
  editsOf(name) {
    if (this.#showsLink(name)) {
      return { ...this.#guest.edits };
    }
    return this.#storeFor(name).of(name);
  }

  // Whether a link's edits of the program `name` are shown.
  #showsLink(name) {
    return this.#guest !== null && this.#guest.name === name;
  }

  #storeFor(name) {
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

  // Shows `program`'s edits: its edited files marked. Another program
  // leaves a link's edits.
  showProgram(program) {
    if (this.#guest && this.#guest.name !== program.name) {
      this.#leaveLink();
    }
    this.#program = program;
    this.changed();
    this.#panel?.then((panel) => panel.showProgram(program));
  }

  // Shows where the program waits, in the editor if it is open: the line
  // of each file (path -> line).
  follow(locations) {
    this.#panel?.then((panel) => panel.follow(locations));
  }

  // The file `path` was selected.
  select(path) {
    this.#elements.restore.hidden = !(path in this.editsOf(this.#program?.name));
    this.#panel?.then((panel) => panel.select(path));
  }

  // Keeps `text` as the program's file `path`, whose original is
  // `original`. An edit of a link's files keeps them.
  async set(path, text, original) {
    const { name } = this.#program;
    if (this.#showsLink(name)) {
      const edits = this.#guest.edits;
      if (text === original) {
        delete edits[path];
      } else {
        edits[path] = text;
      }
      await this.keepLink();
    } else {
      this.#saving(() => this.#storeFor(name).set(name, path, text, original));
    }
    this.changed();
  }

  // Shows the program's edits as they now are on its tabs.
  changed() {
    const { view } = this.#options;
    const name = this.#program.name;
    const edited = Object.keys(this.editsOf(name));
    view.markEdited(edited, say(this.#showsLink(name) ? "linkEdited" : "edited"));
    this.#elements.restore.hidden = !edited.includes(view.selected);
  }

  // Shows the edits a link carries for `program` (src/edit/share.js),
  // `data` the address's part after the program's name, as the link's:
  // nothing is kept yet.
  async openShared(program, data) {
    const panel = await this.#loadPanel();
    const { readLink } = await import("./sharing.js");
    const edits = await readLink(program, data, panel.elements);
    if (edits !== null) {
      this.#guest = { name: program.name, edits, refused: false };
      panel.elements.shareNote.textContent = say("sharedOpened");
      panel.elements.linkActions.hidden = false;
    }
  }

  // Keeps the link's edits of the program shown, if it shows them, as the
  // learner's own: where the learner has saved edits of that program of
  // their own, only if they agree, asked once.
  async keepLink() {
    const guest = this.#guest;
    if (guest === null || guest.name !== this.#program?.name || guest.refused) {
      return;
    }
    const store = this.#storeFor(guest.name);
    const own = store.of(guest.name);
    const replaces =
      Object.keys(own).length > 0 && JSON.stringify(own) !== JSON.stringify(guest.edits);
    const panel = await this.#loadPanel();
    if (replaces && !window.confirm(say("keepLinkReplaces", guest.name))) {
      guest.refused = true;
      panel.elements.shareNote.textContent = say("linkNotKept");
      return;
    }
    this.#guest = null;
    panel.elements.linkActions.hidden = true;
    panel.elements.shareNote.textContent = say("linkKept");
    this.#saving(() => store.replace(guest.name, guest.edits));
    this.changed();
  }

  // Leaves the link's edits: the learner's own are shown again.
  #leaveLink() {
    this.#guest = null;
    this.#panel?.then(({ elements }) => {
      elements.linkActions.hidden = true;
      elements.shareNote.textContent = "";
    });
  }

  // Saves with `save`, and says where the browser refused to keep it (the
  // edit lives on in the page, and goes with the next save that works).
  #saving(save) {
    try {
      save();
    } catch (error) {
      if (!(error instanceof SaveFailed)) {
        throw error;
      }
      this.#loadPanel().then(({ elements }) => (elements.saveNote.textContent = say(error.key)));
      return;
    }
    this.#panel?.then(({ elements }) => (elements.saveNote.textContent = ""));
  }

  // Puts the file shown back to its original.
  async #restore() {
    const { sourcePanel, view } = this.#options;
    const path = view.selected;
    const original = (await sourcePanel.originalsOf(this.#program)).get(path);
    await this.set(path, original, original);
    sourcePanel.refresh();
    this.select(path);
  }

  #loadPanel() {
    this.#panel ??= import("./edit_panel.js").then(async ({ EditPanel }) => {
      const panel = await EditPanel.create(this.#elements, { ...this.#options, editing: this });
      const { keepLink, leaveLink } = panel.elements;
      keepLink.addEventListener("click", () => this.keepLink());
      leaveLink.addEventListener("click", () => {
        this.#leaveLink();
        this.changed();
        this.#options.sourcePanel.refresh();
        panel.select(this.#options.view.selected);
      });
      if (this.#program) {
        panel.showProgram(this.#program);
      }
      return panel;
    });
    return this.#panel;
  }
}
