// The learner's edits: each program's edited files, by path, kept in
// localStorage so that they outlive a reload: the free edits in
// "enemy-edits", the work of the exercises apart in "enemy-exercises". A
// file edited back to its original is no longer an edit.
//
// A save changes what is kept of one program, over what is kept now: the
// page may be open in other tabs, and their saves of other programs stay.
// A save the browser refuses throws SaveFailed, for the page to say; the
// edit lives on in the page until it closes, and goes with the next save
// that the browser takes.
const KEY = "enemy-edits";
export const EXERCISES_KEY = "enemy-exercises";

// The names of the error that says the browser's storage is full.
const FULL = ["QuotaExceededError", "NS_ERROR_DOM_QUOTA_REACHED"];

// A save the browser refused, for the reason `cause`: `key` is the page's
// words for it (src/words.js).
export class SaveFailed extends Error {
  constructor(cause) {
    super("The edits could not be kept", { cause });
    this.name = "SaveFailed";
    this.key = FULL.includes(cause?.name) ? "saveFull" : "saveRefused";
  }
}

export class Edits {
  #key;
  #all;
  #unsaved = new Map(); // program -> its files not yet kept, or null for none

  // The edits kept under `key`.
  constructor(key = KEY) {
    this.#key = key;
    this.#all = Edits.#stored(key);
  }

  // Whether any free edits are kept.
  static kept() {
    return Object.keys(Edits.#stored(KEY)).length > 0;
  }

  static #stored(key) {
    try {
      const stored = JSON.parse(localStorage.getItem(key) ?? "{}");
      return stored && typeof stored === "object" && !Array.isArray(stored) ? stored : {};
    } catch {
      return {}; // storage refused or spoilt: no edits
    }
  }

  // The edited files of `program`: { path: text }.
  of(program) {
    return { ...this.#all[program] };
  }

  // Keeps `text` as the file `path` of `program`, whose original is
  // `original`. Throws SaveFailed where the browser does not keep it.
  set(program, path, text, original) {
    this.#save(program, (files) => {
      if (text === original) {
        delete files[path];
      } else {
        files[path] = text;
      }
      return files;
    });
  }

  // Puts `files` ({ path: text }) in place of all of `program`'s edits:
  // only on the learner's word, as when they keep the edits a link brought
  // over their own. Throws SaveFailed where the browser does not keep them.
  replace(program, files) {
    this.#save(program, () => ({ ...files }));
  }

  // Saves `program`'s files as `change` makes them of those it has now.
  #save(program, change) {
    const all = Edits.#stored(this.#key);
    const put = (name, files) => {
      if (files === null) {
        delete all[name];
      } else {
        all[name] = files;
      }
    };
    for (const [name, files] of this.#unsaved) {
      put(name, files);
    }
    const files = change({ ...all[program] });
    this.#unsaved.set(program, Object.keys(files).length > 0 ? files : null);
    put(program, this.#unsaved.get(program));
    this.#all = all;
    try {
      localStorage.setItem(this.#key, JSON.stringify(all));
    } catch (error) {
      throw new SaveFailed(error);
    }
    this.#unsaved.clear();
  }
}
