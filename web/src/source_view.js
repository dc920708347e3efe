// The source view: the files behind a program's ideas, one at a time under
// a tab each (the WAI-ARIA tabs pattern), with the lines the program adds
// to what the program before it used marked, and the line where it waits.
import { addedLines } from "./line_diff.js";
import { say } from "./words.js";

function linesOf(source) {
  return source.replace(/\n$/, "").split("\n");
}

const nameOf = (path) => path.slice(path.lastIndexOf("/") + 1);

// The paragraph of a program's idea in each language, in its main.cpp's
// header comment: the first in English, the second, after an empty "//"
// line, in Japanese.
const IDEA_PARAGRAPHS = { en: 0, ja: 1 };

// Joins the lines of a comment's paragraph: with a space, but none where a
// line breaks between Japanese characters, which have no spaces.
function joinLines(lines) {
  return lines.reduce((text, line) =>
    /[^ -~]$/.test(text) && /^[^ -~]/.test(line) ? text + line : `${text} ${line}`,
  );
}

// What a program's main.cpp says it is, in `language`: that paragraph of
// the header comment at its top, without the program's name
// ("// enemy_one: the user enters ..."); the English one where it has no
// other.
export function ideaOf(name, source, language = "en") {
  const paragraphs = [[]];
  for (const line of linesOf(source)) {
    if (!line.startsWith("//")) {
      break;
    }
    const text = line.replace(/^\/\/\s?/, "");
    if (text === "") {
      paragraphs.push([]);
    } else {
      paragraphs.at(-1).push(text);
    }
  }
  const chosen = paragraphs[IDEA_PARAGRAPHS[language]];
  const paragraph = chosen?.length ? chosen : paragraphs[0];
  return paragraph.length !== 0 ? joinLines(paragraph).replace(`${name}: `, "") : "";
}

// What is marked in a program's file `name`: { added, note }, where
// `files` maps the program's file names to their texts and `previous` is
// the program before it ({ name, files }), or undefined for the first. A
// file the previous program did not use is new as a whole: the note says
// so, and no line is marked.
export function changesOf(name, files, previous) {
  if (!previous) {
    return { added: new Set(), note: say("firstProgram") };
  }
  if (!previous.files.has(name)) {
    return { added: new Set(), note: say("newFile", name, previous.name) };
  }
  const added = addedLines(linesOf(previous.files.get(name)), linesOf(files.get(name)));
  return {
    added,
    note:
      added.size > 0
        ? say("addedLines", previous.name, added.size)
        : say("sameFile", name, previous.name),
  };
}

export class SourceView {
  #tabs;
  #note;
  #panel;
  #code;
  #paths = [];
  #texts = null; // file name -> text, once loaded
  #previous; // { name, files } of the program before, once loaded
  #selected = "";
  #locations = new Map(); // path -> the line where the program is

  // `tabs` holds the tabs, `note` says what is marked, `panel` (a <pre>)
  // scrolls the source in `code`.
  constructor({ tabs, note, panel, code }) {
    this.#tabs = tabs;
    this.#note = note;
    this.#panel = panel;
    this.#code = code;
    tabs.addEventListener("keydown", (event) => this.#moveBetweenTabs(event));
  }

  // Shows the tabs of a program's files (paths, main.cpp first), before
  // their texts are in.
  show(paths) {
    this.#paths = paths;
    this.#texts = null;
    this.#locations = new Map();
    this.#tabs.replaceChildren(
      ...paths.map((path) => {
        const tab = document.createElement("button");
        tab.type = "button";
        tab.id = `tab-${path.replaceAll("/", "-")}`;
        tab.setAttribute("role", "tab");
        tab.setAttribute("aria-controls", this.#panel.id);
        tab.dataset.path = path;
        tab.textContent = nameOf(path);
        tab.addEventListener("click", () => this.#select(path));
        return tab;
      }),
    );
    this.#select(paths[0]);
  }

  // Takes the texts of the program's files (path -> text) and those of the
  // program before it ({ name, texts }), or undefined for the first.
  fill(texts, previous) {
    const byName = (all) => new Map([...all].map(([path, text]) => [nameOf(path), text]));
    this.#texts = byName(texts);
    this.#previous = previous && { name: previous.name, files: byName(previous.texts) };
    for (const tab of this.#tabs.children) {
      tab.classList.toggle("new", Boolean(previous) && !this.#previous.files.has(tab.textContent));
    }
    this.#render();
  }

  // Shows where the program is: the line in each file (path -> line), and
  // main.cpp with its line in view; no lines clear the highlights.
  follow(locations) {
    this.#locations = locations;
    this.#select(locations.size > 0 ? this.#paths[0] : this.#selected);
  }

  // Opens the file `path` at `line`, which becomes its highlighted line.
  open(path, line) {
    this.#locations.set(path, line);
    this.#select(path);
  }

  #select(path) {
    const another = path !== this.#selected;
    this.#selected = path;
    for (const tab of this.#tabs.children) {
      const selected = tab.dataset.path === path;
      tab.setAttribute("aria-selected", String(selected));
      tab.tabIndex = selected ? 0 : -1;
      if (selected) {
        this.#panel.setAttribute("aria-labelledby", tab.id);
      }
    }
    this.#render(another);
  }

  // Shows the selected file; `another` says it was not the one shown.
  #render(another = false) {
    const name = nameOf(this.#selected);
    if (this.#texts === null || !this.#texts.has(name)) {
      this.#code.replaceChildren();
      this.#note.textContent = "";
      return;
    }
    const { added, note } = changesOf(name, this.#texts, this.#previous);
    const here = this.#locations.get(this.#selected);
    let location = null;
    this.#code.replaceChildren(
      ...linesOf(this.#texts.get(name)).map((text, index) => {
        const line = document.createElement("span");
        line.className = added.has(index) ? "line added" : "line";
        line.textContent = `${text}\n`;
        if (index + 1 === here) {
          line.classList.add("location");
          line.setAttribute("aria-current", "location");
          location = line;
        }
        return line;
      }),
    );
    this.#note.textContent = note;
    // Only the panel scrolls: the line a third of the way down, below the
    // lines that lead to it; another file without one from its top.
    if (location) {
      this.#panel.scrollTop = location.offsetTop - this.#panel.clientHeight / 3;
    } else if (another) {
      this.#panel.scrollTop = 0;
    }
  }

  // Left and Right move to the previous and next tab, Home and End to the
  // first and last, as in any tab list.
  #moveBetweenTabs(event) {
    const tabs = [...this.#tabs.children];
    const at = tabs.findIndex((tab) => tab.dataset.path === this.#selected);
    const to = {
      ArrowLeft: (at - 1 + tabs.length) % tabs.length,
      ArrowRight: (at + 1) % tabs.length,
      Home: 0,
      End: tabs.length - 1,
    }[event.key];
    if (to !== undefined) {
      event.preventDefault();
      this.#select(tabs[to].dataset.path);
      tabs[to].focus();
    }
  }
}
