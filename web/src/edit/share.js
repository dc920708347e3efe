// A link that carries a learner's edits: the edited files of a program,
// as JSON ({ path: text }), compressed (deflate) and written in base64url
// in the address's fragment after the program's name:
// #enemy_one:<edits>. No server holds them.

// The most a link's edits may hold once inflated.
const MOST_BYTES = 4 * 1024 * 1024;

// A link that cannot be read: `reason` says why.
export class MalformedLink extends Error {
  constructor(reason) {
    super(reason);
    this.reason = reason;
  }
}

const toBase64Url = (bytes) =>
  btoa(Array.from(bytes, (byte) => String.fromCharCode(byte)).join(""))
    .replaceAll("+", "-")
    .replaceAll("/", "_")
    .replace(/=+$/, "");

function fromBase64Url(text) {
  if (!/^[A-Za-z0-9_-]*$/.test(text)) {
    throw new MalformedLink("base64");
  }
  try {
    return Uint8Array.from(atob(text.replaceAll("-", "+").replaceAll("_", "/")), (character) =>
      character.charCodeAt(0),
    );
  } catch {
    throw new MalformedLink("base64");
  }
}

// The fragment that carries `edits` of the program `name`.
export async function shareFragment(name, edits) {
  const json = new TextEncoder().encode(JSON.stringify(edits));
  const stream = new Blob([json]).stream().pipeThrough(new CompressionStream("deflate-raw"));
  const compressed = new Uint8Array(await new Response(stream).arrayBuffer());
  return `${name}:${toBase64Url(compressed)}`;
}

// The edits that `data`, the fragment's part after the program's name,
// carries for a program that shows the files `paths`: { path: text }.
// A link that cannot be read throws MalformedLink.
export async function readShared(data, paths) {
  const compressed = fromBase64Url(data);
  const stream = new Blob([compressed])
    .stream()
    .pipeThrough(new DecompressionStream("deflate-raw"));
  const chunks = [];
  let size = 0;
  try {
    for await (const chunk of stream) {
      size += chunk.length;
      if (size > MOST_BYTES) {
        throw new MalformedLink("size");
      }
      chunks.push(chunk);
    }
  } catch (error) {
    throw error instanceof MalformedLink ? error : new MalformedLink("compression");
  }
  let edits;
  try {
    edits = JSON.parse(
      new TextDecoder("utf-8", { fatal: true }).decode(await new Blob(chunks).arrayBuffer()),
    );
  } catch {
    throw new MalformedLink("content");
  }
  const valid =
    edits !== null &&
    typeof edits === "object" &&
    !Array.isArray(edits) &&
    Object.entries(edits).every(([path, text]) => paths.includes(path) && typeof text === "string");
  if (!valid) {
    throw new MalformedLink("content");
  }
  return edits;
}
