// Writes programs.js, the page's module of the series' programs: their
// names in order, the files behind each one's ideas, and each one's idea
// in every language of the page, from its main.cpp's header comment, so
// that the page shows them at once, before any source has loaded:
//   node tools/programs_module.js <output> <source folder> <program>=<file>,<file>...
// Each program's files are paths in the source folder, its main.cpp first.
import { readFile, writeFile } from "node:fs/promises";
import { join } from "node:path";
import { fileURLToPath } from "node:url";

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
export function ideaOf(name, source, language) {
  const paragraphs = [[]];
  for (const line of source.split("\n")) {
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

async function main([output, root, ...programArguments]) {
  const programs = programArguments.map((argument) => {
    const [name, files] = argument.split("=");
    return { name, files: files.split(",") };
  });
  const ideas = {};
  for (const { name, files } of programs) {
    const source = await readFile(join(root, files[0]), "utf8");
    ideas[name] = Object.fromEntries(
      Object.keys(IDEA_PARAGRAPHS).map((language) => [language, ideaOf(name, source, language)]),
    );
  }
  const json = (value) => JSON.stringify(value, null, 2);
  await writeFile(
    output,
    `// The programs of the series, in order (ENEMY_PROGRAMS in CMakeLists.txt).
export default ${json(programs.map(({ name }) => name))};

// The files behind each program's ideas, main.cpp first, as the build found
// them from the includes (web/CMakeLists.txt); each is in sources/ under its
// path in the source tree.
export const files = ${json(Object.fromEntries(programs.map(({ name, files }) => [name, files])))};

// Each program's idea in each language of the page, from the header comment
// of its main.cpp.
export const ideas = ${json(ideas)};
`,
  );
}

if (process.argv[1] === fileURLToPath(import.meta.url)) {
  await main(process.argv.slice(2));
}
