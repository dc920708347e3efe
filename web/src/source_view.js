// The source view: a program's main.cpp, with the lines it adds to the
// program before it in the series marked.
import { addedLines } from "./line_diff.js";
import { say } from "./words.js";

function linesOf(source) {
  return source.replace(/\n$/, "").split("\n");
}

// What a program's main.cpp says it is: the header comment at its top,
// after the program's name ("// enemy_one: the user enters ...").
export function ideaOf(name, source) {
  const comment = [];
  for (const line of linesOf(source)) {
    if (!line.startsWith("//")) {
      break;
    }
    comment.push(line.replace(/^\/\/\s?/, ""));
  }
  return comment.join(" ").replace(`${name}: `, "");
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
