// The source beside the terminal: the files behind the program on it
// (src/source_view.js), and while the program waits, the path of calls
// from main down to the read (#call-path) with the line of each file where
// it waits. What it shows loads once it is wanted (after the first prompt,
// with the panel in view), and once only: the files' texts, each program's
// line table, and the modules that show the path. Where a table cannot
// load, the panel shows no path.
import { siteFile } from "./site_files.js";
import { onLanguageChange } from "./words.js";

export class SourcePanel {
  #view;
  #pathList;
  #wanted;
  #texts = new Map(); // address -> the promise of the file's text
  #tables = new Map(); // program name -> { table }: its table once loaded, or null
  #pathCode = null; // the functions of the modules that show the path, once loaded
  #pathCodeLoaded;
  #program = null; // the program shown
  #before = null; // the program before it, or null
  #run = null; // the run last shown

  // `view` shows the files (a SourceView), `pathList` is the list that shows
  // the path, and `wanted` a promise that the panel may load what it shows.
  constructor({ view, pathList, wanted }) {
    this.#view = view;
    this.#pathList = pathList;
    this.#wanted = wanted;
    this.#pathCodeLoaded = wanted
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
    this.#loadTable(program);
    this.#fill(program);
  }

  // Shows where `run` (src/run.js), a run of the program shown, is, in the
  // same moment as its state: while it waits, the path and lines of its
  // read; while it works, those of its last wait; none before its first
  // wait (or its program's line table) or once it has ended.
  update(run) {
    this.#run = run;
    if (run.state === "running") {
      return;
    }
    const table = run.state === "waiting" ? this.#tables.get(run.name)?.table : null;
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
    this.#view.follow(code.locations(steps));
  }

  // Gives the view the texts of `program`'s files and of the program before
  // it once they are in, if it still shows `program`.
  async #fill(program) {
    const before = this.#before;
    await this.#wanted;
    const [own, previous] = await Promise.all([
      this.#textsOf(program),
      before && this.#textsOf(before),
    ]);
    await new Promise((resolve) => setTimeout(resolve)); // a task of its own
    if (this.#program === program) {
      this.#view.fill(own, before && { name: before.name, texts: previous });
    }
  }

  // The texts of `program`'s files: path -> text, each fetched once.
  async #textsOf(program) {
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
      await Promise.all(program.files.map(async (file) => [file.path, await text(file.address)])),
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
