// The program's objects as it waits, in #objects-view: a part for each
// frame of the call path, innermost last as the path lists them
// ([data-scope="<function>"]), one for the globals ([data-scope="globals"])
// and one for each class's class-wide members ([data-class-members]). Each
// value is an element with data-name, data-type and data-value (a number,
// a pointer's address or "null"), and data-dynamic-type on a pointer or
// reference to a polymorphic class, with what it holds inside it: an
// object's base part and members, an array's elements, the object a
// pointer points to. A value that changed since the previous wait is
// marked (data-changed). An object opens and closes as a disclosure, so
// that a screen reader names each value by its text ("m_nHp 120") and the
// keyboard reaches every one. The view and its style load when it is
// first opened.
import { OBJECTS_WORDS } from "../page/objects_words.js";
import { addWords, say } from "../page/words.js";

addWords(OBJECTS_WORDS);

// Loads the view's style once; resolves when it is in, or could not be.
let styled = null;
function loadStyle() {
  styled ??= new Promise((resolve) => {
    const style = document.createElement("link");
    style.rel = "stylesheet";
    style.href = new URL("../../objects.css", import.meta.url).href;
    style.addEventListener("load", resolve);
    style.addEventListener("error", resolve);
    document.head.append(style);
  });
  return styled;
}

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

  // Shows the objects in `root`, once its style is in: create() gives the
  // view.
  static async create(root) {
    await loadStyle();
    return new ObjectsView(root);
  }

  constructor(root) {
    this.#root = root;
  }

  // Shows the objects of `run` (src/run/run.js) where it waits: those its
  // program read as it began to wait, where it can; else why there are
  // none. While it works, the last wait's stay.
  showRun(run) {
    if (run.state === "waiting" && run.objects) {
      this.show(run.objects);
    } else if (run.state === "waiting") {
      this.show(null, say(run.program.build === "edited" ? "objectsNone" : "objectsNeedBuild"));
    } else if (this.#previous.size === 0) {
      this.show(null, say("objectsAtWait"));
    }
  }

  // Shows `objects`, read at a wait ({ scopes, globals, classMembers }, as
  // src/objects/read_objects.js reads them), or where there are none to
  // show, `note`, the words that say why.
  show(objects, note = null) {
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
  }

  // A part of the view headed `title`, holding `values`, each keyed in
  // `shown` by its path under `attributes`' scope.
  #part(attributes, title, values, shown) {
    const scope = Object.values(attributes)[0];
    const key = `${Object.keys(attributes)[0]}=${scope}`;
    return element("section", attributes, element("h4", {}, title), this.#list(values, key, shown));
  }

  #list(values, path, shown) {
    return element("ul", {}, ...values.map((value) => this.#value(value, path, shown)));
  }

  // The element of `value`, its path `path` under its parent's.
  #value(value, parent, shown) {
    const path = `${parent}/${value.name}`;
    const text = value.value === undefined ? null : (value.value ?? "null");
    shown.set(path, text);
    const changed = this.#previous.size > 0 && this.#previous.get(path) !== text;
    const line = [
      element("span", { class: "name" }, value.name),
      " ",
      ...(text === null ? [] : [element("span", { class: "value" }, text), " "]),
      element("span", { class: "type" }, value.type),
    ];
    if (value.dynamicType) {
      line.push(" ", element("span", { class: "dynamic" }, say("objectsIs", value.dynamicType)));
    }
    if (value.text !== undefined) {
      line.push(" ", element("span", { class: "text" }, JSON.stringify(value.text)));
    }
    if (value.note) {
      line.push(" ", element("span", { class: "note" }, say("objectsNote", value.note)));
    }
    const item = element("li", {
      "data-name": value.name,
      "data-type": value.type,
      "data-value": text ?? undefined,
      "data-dynamic-type": value.dynamicType,
      "data-changed": changed ? "true" : undefined,
    });
    const inside = [];
    if (value.virtuals?.length > 0) {
      inside.push(
        element(
          "ul",
          { class: "virtuals" },
          ...value.virtuals.map(({ name, runs }) =>
            element("li", { "data-virtual": name, "data-runs": runs }, `${name} → ${runs}`),
          ),
        ),
      );
    }
    if (value.children?.length > 0) {
      inside.push(this.#list(value.children, path, shown));
    }
    if (inside.length === 0) {
      item.append(...line);
    } else {
      item.append(element("details", { open: "" }, element("summary", {}, ...line), ...inside));
    }
    return item;
  }
}
