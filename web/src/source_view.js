// The source view: a program's main.cpp, with the lines it adds to the
// program before it in the series marked.
import { addedLines } from "./line_diff.js";
import { say } from "./words.js";

function linesOf(source) {
  return source.replace(/\n$/, "").split("\n");
}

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

// Shows `program`'s source in `code` and says in `note` what is marked;
// `previous` is the program before it, or undefined for the first.
export function showSource(code, note, program, previous) {
  const lines = linesOf(program.source);
  const added = previous ? addedLines(linesOf(previous.source), lines) : new Set();
  code.replaceChildren(
    ...lines.map((text, index) => {
      const line = document.createElement("span");
      line.className = added.has(index) ? "line added" : "line";
      line.textContent = `${text}\n`;
      return line;
    }),
  );
  note.textContent = previous ? say("addedLines", previous.name, added.size) : say("firstProgram");
}
