// Sharing as the page shows it: #share makes a link that carries the
// program's edits (src/edit/share.js), shows it in #share-link and copies
// it; a link opened is read here, and #share-note says how it went.
import { sharedAddress } from "../page/series.js";
import { say } from "../page/words.js";

// Makes the link that carries `edits` of the program `name`, shows it in
// `shareLink`, selected, and copies it, saying so in `shareNote`.
export async function share(name, edits, { shareLink, shareNote }) {
  const { shareData, TooLargeToShare } = await import("./share.js");
  let data;
  try {
    data = await shareData(edits);
  } catch (error) {
    if (!(error instanceof TooLargeToShare)) {
      throw error;
    }
    shareLink.hidden = true;
    shareNote.textContent = say(error.key);
    return;
  }
  shareLink.value = new URL(sharedAddress(name, data), location.href).href;
  shareLink.hidden = false;
  shareLink.select();
  try {
    await navigator.clipboard.writeText(shareLink.value);
    shareNote.textContent = say("shareCopied");
  } catch {
    shareNote.textContent = say("shareMade"); // the field holds it, selected
  }
}

// The edits a link carries for `program`, `data` its address's part after
// the program's name, or null for a link that cannot be read, and
// `shareNote` says why.
export async function readLink(program, data, { shareNote }) {
  const { MalformedLink, readShared } = await import("./share.js");
  try {
    return await readShared(
      data,
      program.files.map((file) => file.path),
    );
  } catch (error) {
    if (!(error instanceof MalformedLink)) {
      throw error;
    }
    shareNote.textContent = say("linkMalformed", say(error.key));
    return null;
  }
}
