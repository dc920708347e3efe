// The code editor where the learner edits a program's files: CodeMirror 6,
// which works with screen readers, touch and input methods. The page loads
// it when the learner first edits, never before. Tab indents; Escape and
// then Tab leave the editor, as the key help says, so that the keyboard is
// never trapped; Ctrl-Enter builds and runs.
import {
  Decoration,
  EditorState,
  EditorView,
  HighlightStyle,
  cpp,
  defaultKeymap,
  highlightActiveLine,
  highlightActiveLineGutter,
  history,
  historyKeymap,
  indentUnit,
  indentWithTab,
  keymap,
  lineNumbers,
  lintGutter,
  setDiagnostics,
  StateEffect,
  StateField,
  syntaxHighlighting,
  tags,
} from "../../vendor/codemirror.mjs";

// The colours of C++'s parts: CodeMirror's own, darkened where they were
// too pale to read on white (at least 4.5 to 1).
const HIGHLIGHTS = HighlightStyle.define([
  { tag: tags.keyword, color: "#708" },
  { tag: [tags.atom, tags.bool, tags.labelName], color: "#219" },
  { tag: tags.literal, color: "#164" },
  { tag: tags.string, color: "#a11" },
  { tag: [tags.escape, tags.special(tags.string)], color: "#a33500" },
  { tag: tags.definition(tags.variableName), color: "#00f" },
  { tag: [tags.typeName, tags.namespace], color: "#006e45" },
  { tag: tags.className, color: "#167" },
  { tag: tags.macroName, color: "#256" },
  { tag: tags.comment, color: "#940" },
  { tag: tags.meta, color: "#404740" },
  { tag: tags.invalid, color: "#c00" },
]);

// The line where the program waits, as the source view marks it: the
// position of its start, or null for none.
const setLocation = StateEffect.define();
const WAITING_LINE = Decoration.line({
  attributes: { "aria-current": "location", class: "cm-location" },
});
const waitingLine = StateField.define({
  create: () => Decoration.none,
  update(marks, transaction) {
    let updated = marks.map(transaction.changes);
    for (const effect of transaction.effects) {
      if (effect.is(setLocation)) {
        updated =
          effect.value === null
            ? Decoration.none
            : Decoration.set([WAITING_LINE.range(effect.value)]);
      }
    }
    return updated;
  },
  provide: (field) => EditorView.decorations.from(field),
});

export class Editor {
  path = null; // the file shown
  #view;
  #extensions;
  #states = new Map(); // path -> the file's editor state, with its history

  // An editor in `parent`, named `label` for screen readers; `onChange`
  // hears of each change (path, text), and `onBuild` of Ctrl-Enter.
  constructor(parent, { label, onChange, onBuild }) {
    this.#view = new EditorView({
      parent,
      dispatch: (transaction) => {
        this.#view.update([transaction]);
        if (transaction.docChanged) {
          onChange(this.path, this.#view.state.doc.toString());
        }
      },
    });
    this.#view.contentDOM.setAttribute("aria-label", label);
    this.#extensions = [
      lineNumbers(),
      highlightActiveLineGutter(),
      highlightActiveLine(),
      history(),
      lintGutter(),
      waitingLine,
      indentUnit.of("  "),
      cpp(),
      syntaxHighlighting(HIGHLIGHTS),
      // Its scrolling box holds the text to edit, which takes the focus.
      EditorView.contentAttributes.of({ tabindex: "0" }),
      EditorView.lineWrapping,
      keymap.of([
        { key: "Mod-Enter", run: () => (onBuild(), true) },
        ...defaultKeymap,
        ...historyKeymap,
        indentWithTab,
      ]),
    ];
  }

  // Shows the file `path` with `text`, keeping each file's own history.
  show(path, text) {
    if (this.path !== null) {
      this.#states.set(this.path, this.#view.state);
    }
    this.path = path;
    let state = this.#states.get(path);
    if (!state || state.doc.toString() !== text) {
      state = EditorState.create({ doc: text, extensions: this.#extensions });
    }
    this.#view.setState(state);
  }

  // Puts the cursor at the start of `line` and brings it into view; the
  // editor takes the focus unless `focus` is false.
  goTo(line, focus = true) {
    const { doc } = this.#view.state;
    const at = doc.line(Math.min(Math.max(line, 1), doc.lines)).from;
    this.#view.dispatch({
      selection: { anchor: at },
      effects: EditorView.scrollIntoView(at, { y: "center" }),
    });
    if (focus) {
      this.#view.focus();
    }
  }

  // Marks `diagnostics` (each { line, column, severity, message }) on the
  // file shown.
  mark(diagnostics) {
    const { doc } = this.#view.state;
    const marks = diagnostics
      .filter(({ line }) => line >= 1 && line <= doc.lines)
      .map(({ line, column, severity, message }) => {
        const { from, to } = doc.line(line);
        const at = Math.min(from + Math.max(column - 1, 0), to);
        return { from: at, to: Math.max(at, to), severity, message };
      });
    this.#view.dispatch(setDiagnostics(this.#view.state, marks));
  }

  // Marks `line` of the file shown as the one where the program waits, or
  // none for null.
  markLocation(line) {
    const { doc } = this.#view.state;
    const at = line !== null && line >= 1 && line <= doc.lines ? doc.line(line).from : null;
    this.#view.dispatch({ effects: setLocation.of(at) });
  }

  focus() {
    this.#view.focus();
  }
}
