// The list of the series' programs, in order, each with its idea, and the
// name and idea of the one shown over the terminal; the address's fragment
// (#enemy_one) says which one that is. The ideas are in the page's language.
import { programAddress } from "./series.js";
import { programNamed, programs } from "./series.js";
import { currentLanguage, onLanguageChange } from "./words.js";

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
