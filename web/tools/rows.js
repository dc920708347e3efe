// Writes a program's transcript rows as the page's check reads them: the
// rows the native and browser tests read, from the same folder, as one
// JSON file. Each row is { name, input, dialogue, note }: its name, the
// bytes on standard input in base64 (they may be any bytes), the whole
// expected dialogue with "\f" for a clear, and what the row is about, or
// null.
//   node tools/rows.js <programs/<name>/transcripts> <output.json>
import { mkdir, readFile, readdir, writeFile } from "node:fs/promises";
import { dirname, join } from "node:path";
import { fileURLToPath } from "node:url";

const ROW_FILE = /^([A-Za-z0-9]+)\.(input|dialogue|note)$/;

// The rows of `folder`, in the order of their names. A folder without a
// row, or whose rows are all empty, holds nothing to check against, and is
// refused as the native tests' reader refuses it
// (cmake/EmbedTranscripts.cmake).
export async function readRowFiles(folder) {
  const files = (await readdir(folder)).sort();
  const names = new Set();
  for (const file of files) {
    const match = file.match(ROW_FILE);
    if (!match) {
      throw new Error(
        `${join(folder, file)}: a row's files are <Row>.input, <Row>.dialogue and <Row>.note`,
      );
    }
    names.add(match[1]);
  }
  if (names.size === 0) {
    throw new Error(`${folder}: no transcript rows`);
  }
  const read = (name, kind) => readFile(join(folder, `${name}.${kind}`));
  const rows = await Promise.all(
    [...names].map(async (name) => {
      if (!files.includes(`${name}.input`) || !files.includes(`${name}.dialogue`)) {
        throw new Error(`${join(folder, name)}: a row needs its .input and its .dialogue`);
      }
      const note = files.includes(`${name}.note`)
        ? (await read(name, "note")).toString().trim()
        : null;
      return {
        name,
        input: (await read(name, "input")).toString("base64"),
        dialogue: (await read(name, "dialogue")).toString("utf8"),
        note,
      };
    }),
  );
  if (rows.every((row) => row.input === "" && row.dialogue === "")) {
    throw new Error(`${folder}: every transcript row is empty`);
  }
  return rows;
}

if (process.argv[1] === fileURLToPath(import.meta.url)) {
  const [folder, output] = process.argv.slice(2);
  try {
    await mkdir(dirname(output), { recursive: true });
    await writeFile(output, JSON.stringify(await readRowFiles(folder)));
  } catch (error) {
    console.error(`rows: ${error.message}`);
    process.exit(1);
  }
}
