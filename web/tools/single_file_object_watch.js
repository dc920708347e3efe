// What stands in for src/run/object_watch.js in the single file
// (tools/single_file.js): a page opened from a file has no debug
// builds to read a program's objects from, nor workers to run them in, so
// its view says, in the page's language, that the objects need the site.
// So the single file carries none of the view's code.

const NEEDS_SITE = {
  ja: "オブジェクトは、サイトから開いたページで表示できます。このファイルではできません。",
  en: "The objects are shown in the page opened from its site, not from this file.",
};

export class ObjectWatch {
  #root;

  static async create(root) {
    return new ObjectWatch(root);
  }

  constructor(root) {
    this.#root = root;
  }

  // Says, in the view, that the objects need the site.
  show(open) {
    if (open) {
      const note = document.createElement("p");
      note.textContent = NEEDS_SITE[document.documentElement.lang] ?? NEEDS_SITE.en;
      this.#root.replaceChildren(note);
    }
  }

  showRun() {}

  asRun(program) {
    return program;
  }
}
