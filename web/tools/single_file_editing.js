// What stands in for src/edit/editing.js in the single file (tools/single_file.js):
// a page opened from a file cannot fetch the compiler, so it does not edit
// or build, and when asked it says, in the page's language, that editing
// needs the site. So the single file carries none of the editor's code.

const NEEDS_SITE = {
  ja: "編集とビルドは、サイトから開いたページでできます。このファイルではできません。",
  en: "Editing and building need the page opened from its site, not from this file.",
};

export class Editing {
  #bar;

  constructor({ bar }) {
    this.#bar = bar;
  }

  // Says, under the button, that editing needs the site.
  toggleEditing() {
    let note = this.#bar.querySelector("[role=status]");
    if (note === null) {
      note = document.createElement("span");
      note.setAttribute("role", "status");
      this.#bar.append(note);
    }
    note.textContent = NEEDS_SITE[document.documentElement.lang] ?? NEEDS_SITE.en;
  }

  // A link's edits, too, need the site.
  async openShared() {
    this.toggleEditing();
  }

  editsOf() {
    return {};
  }

  showProgram() {}

  select() {}
}
