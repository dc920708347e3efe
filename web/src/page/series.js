// The series' order: its programs as programs.js lists them, the simplest
// first, each adding one idea to the one before it; and the page's address,
// whose fragment names the program shown, "#enemy_one", and in a shared
// link carries a learner's edits after a colon, "#enemy_one:<edits>"
// (src/edit/share.js). This module alone reads and writes the address. The
// list of the programs that the page shows is here too.
import programs from "../../programs.js";
import { currentLanguage, onLanguageChange } from "./words.js";

export { programs };

// The programs' names, in the series' order.
export const names = programs.map((program) => program.name);

// The program named `name` (an entry of programs.js), or undefined.
export const programNamed = (name) => programs.find((program) => program.name === name);

// The program before the one named `name`, or null for the first.
export const programBefore = (name) => programs[names.indexOf(name) - 1] ?? null;

// The program after the one named `name`, or null for the last.
export const programAfter = (name) => {
  const index = names.indexOf(name);
  return index < 0 ? null : (programs[index + 1] ?? null);
};

// What the address `hash` (location.hash) names: { name, shared }, the
// program (the first of the series where it names none it has), and the
// data of a link's edits, or undefined where it carries none.
export function readAddress(hash = location.hash) {
  const [name, shared] = hash.slice(1).split(/:(.*)/s);
  return { name: names.includes(name) ? name : names[0], shared };
}

// The address of the program `name`: "#enemy_one".
export const programAddress = (name) => `#${name}`;

// The address of a link that carries `data`, edits of the program `name`.
export const sharedAddress = (name, data) => `#${name}:${data}`;

// Names the program `name` alone in the address, in place: a reload then
// shows it without the link's edits.
export function forgetShared(name) {
  history.replaceState(null, "", programAddress(name));
}

// The list of the series' programs, in order, each with its idea, and the
// name and idea of the one shown over the terminal; the address's fragment
// (#enemy_one) says which one that is. The ideas are in the page's language.
export class ProgramList {
  #items = new Map(); // name -> { link, idea }
  #heading;
  #shown = null;

  // Fills `list` with a link per program; `heading` is { name, idea }, the
  // elements that name the program shown and tell its idea.
  constructor(list, heading) {
    this.#heading = heading;
    for (const { name } of programs) {
      const link = document.createElement("a");
      link.href = programAddress(name);
      const title = document.createElement("code");
      title.textContent = name;
      const idea = document.createElement("span");
      idea.className = "idea";
      link.append(title, idea);
      const item = document.createElement("li");
      item.append(link);
      list.append(item);
      this.#items.set(name, { link, idea });
    }
    this.#describe();
    onLanguageChange(() => this.#describe());
  }

  // Marks the program `name` as the one shown, and names it over the
  // terminal.
  select(name) {
    this.#shown = name;
    for (const [each, { link }] of this.#items) {
      if (each === name) {
        link.setAttribute("aria-current", "page");
      } else {
        link.removeAttribute("aria-current");
      }
    }
    this.#heading.name.textContent = name;
    this.#heading.idea.textContent = programNamed(name).idea[currentLanguage()];
  }

  // Each program's idea in the page's language.
  #describe() {
    for (const { name, idea } of programs) {
      this.#items.get(name).idea.textContent = idea[currentLanguage()];
    }
    if (this.#shown !== null) {
      this.select(this.#shown);
    }
  }
}
