// The source beside the terminal: the files behind the program on it
// (src/source/source_view.js), and while the program waits, the path of calls
// from main down to the read (#call-path) with the line of each file where
// it waits. What it shows loads once it is wanted (after the first prompt,
// with the panel in view), and once only: the files' texts, each program's
// line table, and the modules that show the path. Where a table cannot
// load, the panel shows no path. The learner's edits (src/edit/editing.js)
// load once asked for (editing()), or with the texts where edits are kept,
// and show in place of the files.
import { siteFile } from "../page/site_files.js";
import { onLanguageChange } from "../page/words.js";

export class SourcePanel {
  #view;
  #pathList;
  #wanted;
  #texts = new Map(); // address -> the promise of the file's text
  #tables = new Map(); // program name -> { table }: its table once loaded, or null
  #builtTables = new WeakMap(); // a learner's build -> its table, decoded
  #pathCode = null; // the functions of the modules that show the path, once loaded
  #pathCodeLoaded;
  #program = null; // the program shown
  #before = null; // the program before it, or null
  #run = null; // the run last shown
  #loadEditing;
  #editsKept;
  #editing = null; // the promise of the learner's editing, once loaded

  // `view` shows the files (a SourceView), `pathList` is the list that shows
  // the path, and the panel loads what it shows once `wanted` resolves and
  // `section`, the element that holds it, is near the screen;
  // `editing` is { edit, load, kept }: the button that starts editing,
  // load(panel), the promise of the learner's editing of this panel's
  // files (src/edit/editing.js), and kept(), the promise of whether the
  // learner has edits kept.
  constructor({ view, pathList, wanted, section, editing }) {
    this.#view = view;
    this.#loadEditing = editing.load;
    this.#editsKept = editing.kept;
    editing.edit.addEventListener("click", async () => (await this.editing()).toggleEditing());
    this.#pathList = pathList;
    this.#wanted = wanted.then(() => inView(section));
    this.#pathCodeLoaded = this.#wanted
      .then(() =>
        Promise.all([
          import("./call_path.js"),
          import("./call_path_view.js"),
          import("./line_table_format.js"),
        ]),
      )
      .then((modules) => (this.#pathCode = Object.assign({}, ...modules)));
    // The notes on what is marked, in the page's new language.
    onLanguageChange(() => this.#program && this.#fill(this.#program));
  }

  // Shows `program` (an entry of programs.js) with its files' tabs at once,
  // their texts and the marks against `before` (the program before it, or
  // null) once they are in, and no path until a run of it waits.
  showProgram(program, before) {
    this.#program = program;
    this.#before = before;
    this.#run = null;
    this.#view.show(program.files, before === null);
    this.#editing?.then((editing) => editing.showProgram(program));
    this.#loadTable(program);
    this.#fill(program);
  }

  // The learner's editing, loaded once.
  editing() {
    this.#editing ??= this.#loadEditing(this).then((editing) => {
      if (this.#program) {
        editing.showProgram(this.#program);
      }
      return editing;
    });
    return this.#editing;
  }

  // The file `path` was selected.
  select(path) {
    this.#editing?.then((editing) => editing.select(path));
  }

  // The learner's edits of the program `name`: none unless edits are kept,
  // and then editing loads to show them.
  async #editsOf(name) {
    if (this.#editing === null && !(await this.#editsKept())) {
      return {};
    }
    return (await this.editing()).editsOf(name);
  }

  // Shows the program shown again, with the learner's edits as they are now.
  refresh() {
    if (this.#program) {
      this.#fill(this.#program);
    }
  }

  // The texts of `program`'s files as the site has them: path -> text.
  originalsOf(program) {
    return this.#textsOf(program, {});
  }

  // Shows where `run` (src/run/run.js), a run of the program shown, is, in the
  // same moment as its state: while it waits, the path and lines of its
  // read; while it works, those of its last wait; none before its first
  // wait (or its program's line table) or once it has ended. A learner's
  // build brings its own table.
  update(run) {
    this.#run = run;
    if (run.state === "running") {
      return;
    }
    const table = run.state === "waiting" ? this.#tableOf(run.program) : null;
    const code = this.#pathCode;
    const steps = table
      ? code.callPath(
          code.wasmFrames(run.stack),
          table,
          this.#program.files.map((file) => file.path),
        )
      : [];
    if (steps.length === 0 && this.#pathList.childElementCount === 0) {
      return; // nothing shown, nothing to show (nor, before the table, a way to)
    }
    this.#pathList.dataset.reads = String(steps.length > 0 ? run.reads : 0);
    code.showCallPath(this.#pathList, steps, (file, line) => this.#view.open(file, line));
    const locations = code.locations(steps);
    this.#view.follow(locations);
    this.#editing?.then((editing) => editing.follow(locations));
  }

  // The line table of `program`'s run, decoded, or null while it cannot be.
  // A learner's build, and a program's debug one, bring the promise
  // of their own, which comes after the build: the path is shown once it
  // is in.
  #tableOf(program) {
    if (program.builtLineTable === undefined) {
      return this.#tables.get(program.name)?.table ?? null;
    }
    if (!this.#builtTables.has(program)) {
      this.#builtTables.set(program, null);
      Promise.all([this.#pathCodeLoaded, program.builtLineTable])
        .then(([code, table]) => {
          this.#builtTables.set(program, code.decodeLineTable(table));
          if (this.#run?.program === program) {
            this.update(this.#run);
          }
        })
        .catch(() => {}); // no table: no path
    }
    return this.#builtTables.get(program);
  }

  // Gives the view the texts of `program`'s files and of the program before
  // it once they are in, if it still shows `program`.
  async #fill(program) {
    const before = this.#before;
    await this.#wanted;
    const [own, previous] = await Promise.all([
      this.#editsOf(program.name).then((edits) => this.#textsOf(program, edits)),
      before && this.#textsOf(before, {}),
    ]);
    await new Promise((resolve) => setTimeout(resolve)); // a task of its own
    if (this.#program === program) {
      this.#view.fill(own, before && { name: before.name, texts: previous });
    }
  }

  // The texts of `program`'s files, with `edits` ({ path: text }) in place
  // of the site's: path -> text, each fetched once.
  async #textsOf(program, edits) {
    const text = (address) => {
      if (!this.#texts.has(address)) {
        this.#texts.set(
          address,
          siteFile(address).then((response) => response.text()),
        );
      }
      return this.#texts.get(address);
    };
    return new Map(
      await Promise.all(
        program.files.map(async (file) => [
          file.path,
          edits[file.path] ?? (await text(file.address)),
        ]),
      ),
    );
  }

  // Loads `program`'s line table once it is wanted, and once only, and then
  // shows the path of its run: the table decoded, or null where it cannot
  // load.
  #loadTable(program) {
    if (this.#tables.has(program.name)) {
      return;
    }
    const entry = { table: undefined };
    this.#tables.set(program.name, entry);
    const stored = this.#wanted
      .then(() => siteFile(program.lineTable))
      .then((response) => response.json());
    Promise.all([this.#pathCodeLoaded, stored])
      .then(([code, table]) => code.decodeLineTable(table))
      .catch(() => null)
      .then((table) => {
        entry.table = table;
        if (this.#run?.name === program.name) {
          this.update(this.#run);
        }
      });
  }
}

// Resolves once `element` is near the screen.
function inView(element) {
  return new Promise((resolve) => {
    const observer = new IntersectionObserver((entries) => {
      if (entries.some((entry) => entry.isIntersecting)) {
        observer.disconnect();
        resolve();
      }
    });
    observer.observe(element);
  });
}
