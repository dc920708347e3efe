// The check's table, #check-results: a row of the table for each
// transcript row, named as the tests name it, with the replies it types
// and, once run, whether it holds (data-result "pass" or "fail"). A
// failing row opens the expected and the actual dialogue side by side,
// the first difference marked, and can be replayed on the terminal.
// data-state on the table is "running" until every row has a result, then
// "done"; the summary is said once, at the end, by #check-summary.
import { firstDifference } from "./check.js";
import { say, sayEnd } from "../page/words.js";

/* eslint-disable no-control-regex -- control characters are what is shown */

// The longest run of replies the table shows of a row.
const LONGEST_REPLIES = 60;

// `text` with its line ends, tabs, clears and other control characters
// made visible.
const visible = (text) =>
  text
    .replace(/\n/g, "⏎")
    .replace(/\t/g, "⇥")
    .replace(/[\0-\x1f\x7f]/g, (character) =>
      String.fromCodePoint(0x2400 + (character === "\x7f" ? 0x21 : character.charCodeAt(0))),
    );

// The replies a row types, as the table shows them.
function replies(input) {
  const text = visible(new TextDecoder().decode(input));
  return text.length > LONGEST_REPLIES ? `${text.slice(0, LONGEST_REPLIES)}…` : text;
}

// An element `tag` with `attributes` and `children` (text or elements).
function element(tag, attributes = {}, ...children) {
  const made = document.createElement(tag);
  for (const [name, value] of Object.entries(attributes)) {
    made.setAttribute(name, value);
  }
  made.append(...children);
  return made;
}

// Why a row that does not hold fails, in the page's words: how its run
// ended, or that its dialogue differs from the row's.
function reason({ end, output }, row, name) {
  const differs = "status" in end && output !== row.dialogue;
  return differs ? say("rowDiffers") : say("rowShow", sayEnd(end, name));
}

// A dialogue of the row `name` under its caption, the words of `kind`
// ("expected" or "actual"): a <pre>, a clear shown as "␌" at the start of
// its line, with the part from `at` to the end of its line marked.
function dialogue(kind, name, text, at) {
  const lineEnd = text.indexOf("\n", at);
  const end = lineEnd < 0 ? text.length : lineEnd;
  const shown = (part) => part.replace(/\f/g, "␌");
  const mark = element("mark", {}, shown(text.slice(at, end)));
  if (at === end) {
    mark.dataset.end = "true"; // the difference is that nothing comes here
    mark.title = say("endOfOutput");
  }
  // It scrolls, so the keyboard can reach it, and says what it is there.
  const caption = say(kind);
  return element(
    "figure",
    {},
    element("figcaption", {}, caption),
    element(
      "pre",
      { class: kind, tabindex: "0", role: "region", "aria-label": `${caption}: ${name}` },
      shown(text.slice(0, at)),
      mark,
      shown(text.slice(end)),
    ),
  );
}

export class CheckView {
  #table;
  #summary;
  #body;
  #onReplay;
  #results = new Map(); // row name -> the table's row

  // The table `table` and the status `summary`, which the panel made;
  // `onReplay(row)` replays a row on the terminal.
  constructor(table, summary, onReplay) {
    this.#table = table;
    this.#summary = summary;
    this.#onReplay = onReplay;
  }

  // Starts the table anew for `rows` of the program `name`.
  start(name, rows) {
    this.#summary.textContent = "";
    this.#results.clear();
    this.#table.hidden = false;
    this.#table.dataset.state = "running";
    this.#table.dataset.program = name;
    this.#table.setAttribute("aria-busy", "true");
    this.#body = element("tbody");
    for (const row of rows) {
      const name = element("th", { scope: "row" }, element("span", { lang: "en" }, row.name));
      if (row.note) {
        name.append(element("span", { class: "note", lang: "en" }, row.note));
      }
      const line = element(
        "tr",
        { "data-row": row.name },
        name,
        element("td", {}, element("code", {}, replies(row.input))),
        element("td", { class: "result" }, say("rowPending")),
      );
      this.#results.set(row.name, line);
      this.#body.append(line);
    }
    this.#table.replaceChildren(
      element("caption", {}, say("checkCaption", name)),
      element(
        "thead",
        {},
        element(
          "tr",
          {},
          ...["rowName", "rowReplies", "rowResult"].map((key) =>
            element("th", { scope: "col" }, say(key)),
          ),
        ),
      ),
      this.#body,
    );
  }

  // Shows the result of `row`, as checkRow gives it.
  show(row, result) {
    const line = this.#results.get(row.name);
    line.dataset.result = result.holds ? "pass" : "fail";
    const cell = line.querySelector(".result");
    if (result.holds) {
      cell.textContent = say("rowHolds");
      return;
    }
    const id = `difference-${row.name}`;
    const toggle = element(
      "button",
      { type: "button", "aria-expanded": "false", "aria-controls": id },
      reason(result, row, this.#table.dataset.program),
    );
    cell.replaceChildren(toggle);
    const at = firstDifference(row.dialogue, result.output);
    const lineNumber = row.dialogue.slice(0, at).split("\n").length;
    const replay = element("button", { type: "button", class: "replay" }, say("replay"));
    replay.addEventListener("click", () => this.#onReplay(row));
    const difference = element(
      "tr",
      { id, class: "difference", hidden: "" },
      element(
        "td",
        { colspan: "3" },
        element("p", {}, say("firstDifference", lineNumber)),
        element(
          "div",
          { class: "dialogues" },
          dialogue("expected", row.name, row.dialogue, at),
          dialogue("actual", row.name, result.output, at),
        ),
        replay,
      ),
    );
    toggle.addEventListener("click", () => {
      const open = toggle.getAttribute("aria-expanded") !== "true";
      toggle.setAttribute("aria-expanded", String(open));
      difference.hidden = !open;
      if (open) {
        for (const pre of difference.querySelectorAll("pre")) {
          const mark = pre.querySelector("mark");
          const below = mark.getBoundingClientRect().top - pre.getBoundingClientRect().top;
          pre.scrollTop += below - pre.clientHeight / 3;
        }
      }
    });
    line.after(difference);
  }

  // Ends the table, and says once how many rows hold: `done`, when given,
  // in place of the count.
  finish(held, total, done = null) {
    this.#table.dataset.state = "done";
    this.#table.removeAttribute("aria-busy");
    this.#summary.textContent = done ?? say("checkSummary", held, total);
  }
}
