// The learner's edits: each program's edited files, by path, kept in
// localStorage so that they outlive a reload: the free edits in
// "enemy-edits", the work of the exercises apart in "enemy-exercises". A
// file edited back to its original is no longer an edit.
const KEY = "enemy-edits";
export const EXERCISES_KEY = "enemy-exercises";

export class Edits {
  #key;
  #all;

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
      return stored && typeof stored === "object" ? stored : {};
    } catch {
      return {}; // storage refused or spoilt: no edits
    }
  }

  // The edited files of `program`: { path: text }.
  of(program) {
    return { ...this.#all[program] };
  }

  // Keeps `text` as the file `path` of `program`, whose original is
  // `original`.
  set(program, path, text, original) {
    const files = { ...this.#all[program] };
    if (text === original) {
      delete files[path];
    } else {
      files[path] = text;
    }
    this.#replace(program, files);
  }

  // Puts all of `program`'s files as `files` ({ path: text }), as a link
  // carries them.
  replace(program, files) {
    this.#replace(program, { ...files });
  }

  #replace(program, files) {
    if (Object.keys(files).length === 0) {
      delete this.#all[program];
    } else {
      this.#all[program] = files;
    }
    try {
      localStorage.setItem(this.#key, JSON.stringify(this.#all));
    } catch {
      // full or refused: the edit lives as long as the page
    }
  }
}
