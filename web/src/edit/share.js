// A link that carries a learner's edits: the edited files of a program,
// as JSON ({ path: text }), compressed (deflate) and written in base64url
// in the address's fragment after the program's name:
// #enemy_one:<edits>. No server holds them.
//
// A link holds no more than a lesson's files could: the largest is a few
// kilobytes, so a file's text may have at most 64 KiB (in UTF-8) and the
// JSON at most 256 KiB. The page makes no link beyond that, and reads
// none: it stops inflating one as soon as it passes the bound.

// The most bytes of UTF-8 a file's text may have in a link.
export const MOST_FILE_BYTES = 64 * 1024;
// The most bytes a link's edits may inflate to: their JSON's.
export const MOST_BYTES = 256 * 1024;

// The link's data goes into the inflater in slices this long, one at a
// time as what it inflates is read: a browser may inflate all of a chunk
// at once, and deflate turns a byte into at most about 1,032, so a slice
// inflates to at most about 129 KiB and not much more than the bound is
// ever inflated.
const SLICE_BYTES = 128;

// The most characters of base64url a link's data may have. Deflate at
// worst keeps bytes as they are, a few bytes a block added, so the data of
// edits within the bound is never twice as long as the bound: longer data
// is refused before it is decoded.
const MOST_DATA_CHARS = Math.ceil((2 * MOST_BYTES) / 3) * 4;

const capitalized = (word) => word[0].toUpperCase() + word.slice(1);

// A link that cannot be read: `reason` says why ("base64", "compression",
// "size", "fileSize", "content" or "path"), and `key` is the page's words
// for it (src/edit_words.js).
export class MalformedLink extends Error {
  constructor(reason) {
    super(`The link cannot be read: ${reason}`);
    this.name = "MalformedLink";
    this.reason = reason;
    this.key = `link${capitalized(reason)}`;
  }
}

// Edits too large for a link: `key` is the page's words for it, and
// `path` the file over its bound, or null where all of them together are.
export class TooLargeToShare extends Error {
  constructor(path) {
    super(path === null ? "The edits are too large for a link" : `${path} is too large for a link`);
    this.name = "TooLargeToShare";
    this.path = path;
    this.key = path === null ? "shareTooLarge" : "shareFileTooLarge";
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
  let binary;
  try {
    binary = atob(text.replaceAll("-", "+").replaceAll("_", "/"));
  } catch {
    throw new MalformedLink("base64");
  }
  const bytes = new Uint8Array(binary.length);
  for (let at = 0; at < binary.length; at++) {
    bytes[at] = binary.charCodeAt(at);
  }
  return bytes;
}

// The path of the first of `edits`' files whose text is over its bound,
// or null.
const fileTooLarge = (edits) =>
  Object.keys(edits).find(
    (path) => new TextEncoder().encode(edits[path]).length > MOST_FILE_BYTES,
  ) ?? null;

// The data of a link that carries `edits`, for the address after the
// program's name (src/page/series.js). Edits that a link may not carry
// throw TooLargeToShare.
export async function shareData(edits) {
  const tooLarge = fileTooLarge(edits);
  if (tooLarge !== null) {
    throw new TooLargeToShare(tooLarge);
  }
  const json = new TextEncoder().encode(JSON.stringify(edits));
  if (json.length > MOST_BYTES) {
    throw new TooLargeToShare(null);
  }
  const stream = new Blob([json]).stream().pipeThrough(new CompressionStream("deflate-raw"));
  const compressed = new Uint8Array(await new Response(stream).arrayBuffer());
  return toBase64Url(compressed);
}

// `bytes` as a stream of short slices, each made only once it is read.
function slicesOf(bytes) {
  let at = 0;
  return new ReadableStream(
    {
      pull(controller) {
        if (at >= bytes.length) {
          controller.close();
        } else {
          controller.enqueue(bytes.slice(at, at + SLICE_BYTES));
          at += SLICE_BYTES;
        }
      },
    },
    { highWaterMark: 0 },
  );
}

// `compressed` inflated, as long as it is within MOST_BYTES. The stream is
// read chunk by chunk (no async iteration: Safari lacks it for streams)
// and cancelled once past the bound.
async function inflate(compressed) {
  const reader = slicesOf(compressed)
    .pipeThrough(new DecompressionStream("deflate-raw"))
    .getReader();
  const chunks = [];
  let size = 0;
  for (;;) {
    let read;
    try {
      read = await reader.read();
    } catch {
      throw new MalformedLink("compression");
    }
    if (read.done) {
      break;
    }
    size += read.value.length;
    if (size > MOST_BYTES) {
      await reader.cancel().catch(() => {});
      throw new MalformedLink("size");
    }
    chunks.push(read.value);
  }
  const inflated = new Uint8Array(size);
  let at = 0;
  for (const chunk of chunks) {
    inflated.set(chunk, at);
    at += chunk.length;
  }
  return inflated;
}

// The edits that `data`, the fragment's part after the program's name,
// carries for a program that shows the files `paths`: { path: text }.
// A link that cannot be read throws MalformedLink.
export async function readShared(data, paths) {
  if (data.length > MOST_DATA_CHARS) {
    throw new MalformedLink("size");
  }
  const inflated = await inflate(fromBase64Url(data));
  let edits;
  try {
    edits = JSON.parse(new TextDecoder("utf-8", { fatal: true }).decode(inflated));
  } catch {
    throw new MalformedLink("content");
  }
  if (edits === null || typeof edits !== "object" || Array.isArray(edits)) {
    throw new MalformedLink("content");
  }
  if (Object.values(edits).some((text) => typeof text !== "string")) {
    throw new MalformedLink("content");
  }
  if (Object.keys(edits).some((path) => !paths.includes(path))) {
    throw new MalformedLink("path");
  }
  if (fileTooLarge(edits) !== null) {
    throw new MalformedLink("fileSize");
  }
  return edits;
}
