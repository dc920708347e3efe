// The source view: the files behind a program's ideas, one at a time under
// a tab each (the WAI-ARIA tabs pattern), with the lines the program adds
// to what the program before it used marked (addedLines, below), and the
// line where it waits.
import { say } from "../page/words.js";

function linesOf(source) {
  return source.replace(/\n$/, "").split("\n");
}

const nameOf = (path) => path.slice(path.lastIndexOf("/") + 1);

// What is marked in a program's file `file` ({ path, before }, as
// programs.js gives it): { added, note }, where `texts` maps the program's
// files' paths to their texts and `previous` is the program before it
// ({ name, texts }), or null for the first. A file the previous program did
// not use (no `before`) is new as a whole: the note says so, and no line is
// marked.
export function changesOf(file, texts, previous) {
  const name = nameOf(file.path);
  if (!previous) {
    return { added: new Set(), note: say("firstProgram") };
  }
  if (file.before === null) {
    return { added: new Set(), note: say("newFile", name, previous.name) };
  }
  const added = addedLines(linesOf(previous.texts.get(file.before)), linesOf(texts.get(file.path)));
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
  #files = []; // the program's files, { path, before }
  #texts = null; // path -> text, once loaded
  #previous = null; // { name, texts } of the program before, once loaded
  #selected = "";
  #locations = new Map(); // path -> the line where the program is
  #shown = null; // { path, lines, note } of the file on show, once built
  #highlighted = null; // its highlighted line's element
  #scrollTo = null; // the line to bring into view once the panel is rendered
  #onSelect;

  // `tabs` holds the tabs, `note` says what is marked, `panel` (a <pre>)
  // scrolls the source in `code`; `onSelect` hears of the path of each file
  // selected.
  constructor({ tabs, note, panel, code, onSelect = () => {} }) {
    this.#onSelect = onSelect;
    this.#tabs = tabs;
    this.#note = note;
    this.#panel = panel;
    this.#code = code;
    tabs.addEventListener("keydown", (event) => this.#moveBetweenTabs(event));
    // The panel's lines are laid out only while it is in view (its style's
    // content-visibility); a line to scroll to waits for that.
    panel.addEventListener("contentvisibilityautostatechange", (event) => {
      if (!event.skipped) {
        this.#scroll();
      }
    });
  }

  // Shows the tabs of a program's files (programs.js's, main.cpp first)
  // before their texts are in; a file the program before used none of is
  // marked new, unless the program is the series' first.
  show(files, first) {
    this.#files = files;
    this.#texts = null;
    this.#previous = null;
    this.#shown = null;
    this.#locations = new Map();
    this.#tabs.replaceChildren(
      ...files.map(({ path, before: counterpart }) => {
        const tab = document.createElement("button");
        tab.type = "button";
        tab.id = `tab-${path.replaceAll("/", "-")}`;
        tab.setAttribute("role", "tab");
        tab.setAttribute("aria-controls", this.#panel.id);
        tab.dataset.path = path;
        tab.textContent = nameOf(path);
        tab.classList.toggle("new", !first && counterpart === null);
        tab.addEventListener("click", () => this.#select(path));
        return tab;
      }),
    );
    this.#select(files[0].path);
  }

  // Takes the texts of the program's files (path -> text) and those of the
  // program before it ({ name, texts }, by their paths), or null for the
  // first.
  fill(texts, previous) {
    this.#texts = texts;
    this.#previous = previous;
    this.#shown = null;
    this.#render();
  }

  // Shows where the program is: the line in each file (path -> line), and
  // main.cpp with its line in view; no lines clear the highlights.
  follow(locations) {
    this.#locations = locations;
    this.#select(locations.size > 0 ? this.#files[0].path : this.#selected);
  }

  // Opens the file `path` at `line`, which becomes its highlighted line.
  open(path, line) {
    this.#locations.set(path, line);
    this.#select(path);
  }

  // The path of the file shown.
  get selected() {
    return this.#selected;
  }

  // Marks the tabs of the files in `paths` as edited, named so by
  // `description`.
  markEdited(paths, description) {
    for (const tab of this.#tabs.children) {
      const edited = paths.includes(tab.dataset.path);
      tab.dataset.edited = String(edited);
      if (edited) {
        tab.setAttribute("aria-description", description);
      } else {
        tab.removeAttribute("aria-description");
      }
    }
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
    this.#onSelect(path);
  }

  // Shows the selected file, built once for as long as it stays selected,
  // with its highlighted line; `another` says it was not the one shown.
  #render(another = false) {
    const file = this.#files.find(({ path }) => path === this.#selected);
    if (this.#texts === null || !file) {
      this.#code.replaceChildren();
      this.#note.textContent = "";
      this.#shown = null;
      return;
    }
    if (this.#shown?.path !== file.path) {
      const { added, note } = changesOf(file, this.#texts, this.#previous);
      const lines = linesOf(this.#texts.get(file.path)).map((text, index) => {
        const line = document.createElement("span");
        line.className = added.has(index) ? "line added" : "line";
        line.textContent = `${text}\n`;
        return line;
      });
      // Put in one by one: spread into one call, the lines of a text of a
      // few hundred thousand would be more arguments than a call may take.
      const code = document.createDocumentFragment();
      for (const line of lines) {
        code.append(line);
      }
      this.#code.replaceChildren(code);
      this.#shown = { path: file.path, lines, note };
      this.#highlighted = null;
    }
    this.#note.textContent = this.#shown.note;
    this.#highlight(this.#shown.lines[this.#locations.get(this.#selected) - 1] ?? null);
    // Only the panel scrolls: the line a third of the way down, below the
    // lines that lead to it; another file without one from its top.
    if (this.#highlighted) {
      this.#scrollTo = this.#highlighted;
      this.#scroll();
    } else if (another) {
      this.#scrollTo = null;
      this.#panel.scrollTop = 0;
    }
  }

  #highlight(line) {
    if (line === this.#highlighted) {
      return;
    }
    this.#highlighted?.classList.remove("location");
    this.#highlighted?.removeAttribute("aria-current");
    line?.classList.add("location");
    line?.setAttribute("aria-current", "location");
    this.#highlighted = line;
  }

  // Scrolls the panel to the line waiting for it, once the panel is laid
  // out: measuring a line out of view would lay out all the lines at once.
  #scroll() {
    const line = this.#scrollTo;
    if (line && this.#panel.checkVisibility({ contentVisibilityAuto: true })) {
      this.#scrollTo = null;
      this.#panel.scrollTop = line.offsetTop - this.#panel.clientHeight / 3;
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

// Which lines of a text are new against an earlier one: those outside a
// longest common subsequence of the two texts' lines, past the lines the
// two share at their start and their end. That takes a table of a cell for
// each line of the one against each line of the other, so texts too large
// or too far apart for it are matched line for line instead.
// The most cells of the table: 4 MiB, some milliseconds on the page's
// thread. A lesson's files have a few hundred lines, so the edits a
// learner makes of one need far fewer; a text pasted over one whole, of
// thousands of lines, may not.
const MOST_CELLS = 1 << 20;

// The marked lines of a text, by their indexes, as a Set holds them (has,
// size, and the indexes in order), kept as a flag a line: a text of
// millions of added lines is marked in milliseconds, where a Set of their
// indexes takes the best part of a second.
class LineMarks {
  #flags;
  size = 0;

  constructor(lines) {
    this.#flags = new Uint8Array(lines);
  }

  add(index) {
    this.size += 1 - this.#flags[index];
    this.#flags[index] = 1;
  }

  has(index) {
    return this.#flags[index] === 1;
  }

  *[Symbol.iterator]() {
    for (let index = 0; index < this.#flags.length; index++) {
      if (this.#flags[index] === 1) {
        yield index;
      }
    }
  }
}

// The indexes of the lines of `after` that are not in `before`, as a
// LineMarks.
export function addedLines(before, after) {
  let start = 0;
  while (start < before.length && start < after.length && before[start] === after[start]) {
    start++;
  }
  let end = 0;
  while (
    end < before.length - start &&
    end < after.length - start &&
    before[before.length - 1 - end] === after[after.length - 1 - end]
  ) {
    end++;
  }
  const earlier = before.slice(start, before.length - end);
  const later = after.slice(start, after.length - end);
  const added = new LineMarks(after.length);
  const mark = (index) => added.add(start + index);
  if (earlier.length * later.length > MOST_CELLS) {
    markUnmatched(earlier, later, mark);
  } else {
    markUncommon(earlier, later, mark);
  }
  return added;
}

// Marks the lines of `after` outside a longest common subsequence with
// `before`.
function markUncommon(before, after, mark) {
  // common[i][j]: how many lines before[i..] and after[j..] have in common.
  const common = Array.from({ length: before.length + 1 }, () => new Int32Array(after.length + 1));
  for (let i = before.length - 1; i >= 0; i--) {
    for (let j = after.length - 1; j >= 0; j--) {
      common[i][j] =
        before[i] === after[j]
          ? common[i + 1][j + 1] + 1
          : Math.max(common[i + 1][j], common[i][j + 1]);
    }
  }
  let i = 0;
  for (let j = 0; j < after.length;) {
    if (i < before.length && before[i] === after[j]) {
      i++;
      j++;
    } else if (i < before.length && common[i + 1][j] >= common[i][j + 1]) {
      i++;
    } else {
      mark(j++);
    }
  }
}

// Marks the lines of `after` that `before` has fewer of, in one pass each:
// a line that only moved is not marked.
function markUnmatched(before, after, mark) {
  const left = new Map(); // line -> how many of it in `before` are not yet matched
  for (const line of before) {
    left.set(line, (left.get(line) ?? 0) + 1);
  }
  after.forEach((line, index) => {
    const count = left.get(line) ?? 0;
    if (count > 0) {
      left.set(line, count - 1);
    } else {
      mark(index);
    }
  });
}
