// The kinds of file the site holds, by their extension: the type a server
// sends each as (Content-Type), and whether it is text, which the single
// file holds as text and not as bytes. Every kind is stored compressed
// beside itself as well (tools/build_site.js). The build refuses a site
// file of a kind not listed here.
import { extname } from "node:path";

const TEXT = "text/plain; charset=utf-8";

export const FILE_TYPES = {
  ".html": { contentType: "text/html; charset=utf-8", text: true },
  ".js": { contentType: "text/javascript; charset=utf-8", text: true },
  ".mjs": { contentType: "text/javascript; charset=utf-8", text: true },
  ".css": { contentType: "text/css; charset=utf-8", text: true },
  ".json": { contentType: "application/json", text: true },
  ".wasm": { contentType: "application/wasm", text: false },
  ".cpp": { contentType: TEXT, text: true },
  ".h": { contentType: TEXT, text: true },
  ".txt": { contentType: TEXT, text: true },
  ".o": { contentType: "application/octet-stream", text: false },
  ".tar": { contentType: "application/x-tar", text: false },
};

// The kind of the site's file at `path`.
export function fileType(path) {
  const type = FILE_TYPES[extname(path)];
  if (type === undefined) {
    throw new Error(`${path}: the site holds no file of this kind (tools/file_types.js)`);
  }
  return type;
}
