// The program's objects as it waits, in #objects-view: a part for each
// frame of the call path, innermost last as the path lists them
// ([data-scope="<function>"]), one for the globals ([data-scope="globals"])
// and one for each class's class-wide members ([data-class-members]). Each
// value is an element with data-name, data-type and data-value (a number,
// a pointer's address or "null"), and data-dynamic-type on a pointer or
// reference to a polymorphic class, with what it holds inside it: an
// object's base part and members, an array's elements, the object a
// pointer points to. A value that changed since the previous wait is
// marked (data-changed). Each part is a tree (the ARIA tree pattern): a
// screen reader names each value by its line ("m_nHp 120 int"); the arrow
// keys move through the values, and open and close an object (Right and
// Left, or Enter), Home and End go to the first and last; what the reader
// closed stays closed from one wait to the next. data-reads on the view tells which wait it
// shows, as #call-path's does. The view and its style load when it is
// first opened.
import { OBJECTS_WORDS } from "../page/objects_words.js";
import { loadStyle } from "../page/stylesheet.js";
import { addWords, say } from "../page/words.js";

addWords(OBJECTS_WORDS);

// An element `tag` with `attributes` and `children` (text or elements).
function element(tag, attributes = {}, ...children) {
  const made = document.createElement(tag);
  for (const [name, value] of Object.entries(attributes)) {
    if (value !== undefined) {
      made.setAttribute(name, value);
    }
  }
  made.append(...children);
  return made;
}

export class ObjectsView {
  #root;
  #previous = new Map(); // the values shown at the previous wait, by their paths
  #closed = new Set(); // the paths of the objects the reader closed
  #ids = 0; // the last id given to a value's line

  // Shows the objects in `root`, once its style is in: create() gives the
  // view.
  static async create(root) {
    await loadStyle(new URL("../../objects.css", import.meta.url));
    return new ObjectsView(root);
  }

  constructor(root) {
    this.#root = root;
    root.addEventListener("keydown", (event) => this.#key(event));
    root.addEventListener("click", (event) => {
      const line = event.target.closest(".entry");
      if (line) {
        this.#focus(line.parentElement);
        this.#toggle(line.parentElement);
      }
    });
  }

  // Shows the objects of `run` (src/run/run.js) where it waits: those its
  // program read as it began to wait, where it can; else why there are
  // none: a shipped program's are read once its debug build takes
  // its place. While it works, the last wait's stay.
  showRun(run) {
    if (run.state === "waiting") {
      this.#root.dataset.reads = String(run.reads);
    }
    if (run.state === "waiting" && run.objects) {
      this.show(run.objects);
    } else if (run.state === "waiting") {
      const readable = run.program.build === "edited" || run.program.shipped;
      this.show(null, say(readable ? "objectsNone" : "objectsLoading"));
    } else if (this.#previous.size === 0) {
      this.show(null, say("objectsAtWait"));
    }
  }

  // Says that the build the objects are read from could not load.
  unavailable() {
    this.show(null, say("objectsUnavailable"));
  }

  // Shows `objects`, read at a wait ({ scopes, globals, classMembers }, as
  // src/objects/read_objects.js reads them), or where there are none to
  // show, `note`, the words that say why.
  show(objects, note = null) {
    const focused = this.#root.contains(document.activeElement)
      ? document.activeElement.dataset.path
      : null;
    const shown = new Map();
    if (objects === null) {
      this.#root.replaceChildren(element("p", { class: "objects-note" }, note ?? ""));
      this.#previous = shown;
      return;
    }
    const parts = [
      // The call path's order: the outermost frame first.
      ...[...objects.scopes]
        .reverse()
        .map((scope) =>
          this.#part({ "data-scope": scope.function }, scope.function, scope.values, shown),
        ),
      this.#part({ "data-scope": "globals" }, say("objectsGlobals"), objects.globals, shown),
      ...Object.entries(objects.classMembers).map(([name, values]) =>
        this.#part({ "data-class-members": name }, say("objectsClass", name), values, shown),
      ),
    ];
    this.#root.replaceChildren(...parts);
    this.#previous = shown;
    const again = [...this.#root.querySelectorAll("[role=treeitem]")].find(
      (item) => item.dataset.path === focused,
    );
    if (again) {
      this.#focus(again);
      again.focus();
    }
  }

  // A part of the view headed `title`: a tree of `values`, each keyed in
  // `shown` by its path under `attributes`' scope.
  #part(attributes, title, values, shown) {
    const key = Object.entries(attributes)[0].join("=");
    const id = `objects-${(this.#ids += 1)}`;
    const tree = element("ul", { role: "tree", "aria-labelledby": id });
    tree.append(...values.map((value) => this.#value(value, key, shown)));
    tree.querySelector("[role=treeitem]")?.setAttribute("tabindex", "0");
    return element("section", attributes, element("h4", { id }, title), tree);
  }

  // The tree item of `value`, its path under `parent`'s.
  #value(value, parent, shown) {
    const path = `${parent}/${value.name}`;
    const text = value.value === undefined ? null : (value.value ?? "null");
    shown.set(path, text);
    const changed = this.#previous.size > 0 && this.#previous.get(path) !== text;
    const id = `objects-${(this.#ids += 1)}`;
    const line = element(
      "span",
      { id, class: "entry" },
      element("span", { class: "name" }, value.name),
      " ",
      ...(text === null ? [] : [element("span", { class: "value" }, text), " "]),
      element("span", { class: "type" }, value.type),
    );
    if (value.dynamicType) {
      line.append(" ", element("span", { class: "dynamic" }, say("objectsIs", value.dynamicType)));
    }
    if (value.text !== undefined) {
      line.append(" ", element("span", { class: "text" }, JSON.stringify(value.text)));
    }
    if (value.note) {
      line.append(" ", element("span", { class: "note" }, say("objectsNote", value.note)));
    }
    const inside = [
      ...(value.virtuals ?? []).map(({ name, runs }) => {
        const virtualId = `objects-${(this.#ids += 1)}`;
        return element(
          "li",
          {
            role: "treeitem",
            tabindex: "-1",
            "aria-labelledby": virtualId,
            "data-virtual": name,
            "data-runs": runs,
            "data-path": `${path}/${name}()`,
          },
          element("span", { id: virtualId, class: "entry virtual" }, `${name} → ${runs}`),
        );
      }),
      ...(value.children ?? []).map((child) => this.#value(child, path, shown)),
    ];
    const open = !this.#closed.has(path);
    const item = element(
      "li",
      {
        role: "treeitem",
        tabindex: "-1",
        "aria-labelledby": id,
        "aria-expanded": inside.length > 0 ? String(open) : undefined,
        "data-path": path,
        "data-name": value.name,
        "data-type": value.type,
        "data-value": text ?? undefined,
        "data-dynamic-type": value.dynamicType,
        "data-changed": changed ? "true" : undefined,
      },
      line,
    );
    if (inside.length > 0) {
      const group = element("ul", { role: "group" }, ...inside);
      group.hidden = !open;
      item.append(group);
    }
    return item;
  }

  // The tree items a reader can reach in `tree`: those of no closed object.
  #reachable(tree) {
    return [...tree.querySelectorAll("[role=treeitem]")].filter(
      (item) => !item.parentElement.closest("[role=group][hidden]"),
    );
  }

  // Makes `item` the one of its tree that Tab reaches.
  #focus(item) {
    const tree = item.closest("[role=tree]");
    for (const each of tree.querySelectorAll("[role=treeitem][tabindex='0']")) {
      each.setAttribute("tabindex", "-1");
    }
    item.setAttribute("tabindex", "0");
  }

  // Opens a closed object, or closes an open one; `open` says which, where
  // given.
  #toggle(item, open = item.getAttribute("aria-expanded") !== "true") {
    if (!item.hasAttribute("aria-expanded")) {
      return;
    }
    item.setAttribute("aria-expanded", String(open));
    item.querySelector(":scope > [role=group]").hidden = !open;
    if (open) {
      this.#closed.delete(item.dataset.path);
    } else {
      this.#closed.add(item.dataset.path);
    }
  }

  #key(event) {
    const item = event.target.closest("[role=treeitem]");
    if (!item || event.altKey || event.ctrlKey || event.metaKey) {
      return;
    }
    const items = this.#reachable(item.closest("[role=tree]"));
    const at = items.indexOf(item);
    const expanded = item.getAttribute("aria-expanded");
    const moves = {
      ArrowDown: () => items[at + 1],
      ArrowUp: () => items[at - 1],
      Home: () => items[0],
      End: () => items.at(-1),
      ArrowRight: () =>
        expanded === "false"
          ? (this.#toggle(item, true), item)
          : expanded === "true"
            ? items[at + 1]
            : item,
      ArrowLeft: () =>
        expanded === "true"
          ? (this.#toggle(item, false), item)
          : (item.parentElement.closest("[role=treeitem]") ?? item),
      Enter: () => (this.#toggle(item), item),
      " ": () => (this.#toggle(item), item),
    };
    if (!(event.key in moves)) {
      return;
    }
    event.preventDefault();
    const next = moves[event.key]();
    if (next) {
      this.#focus(next);
      next.focus();
    }
  }
}
