// The page's address: its fragment names the program shown, "#enemy_one",
// and a shared link carries a learner's edits after a colon,
// "#enemy_one:<edits>" (src/edit/share.js). This module alone reads and
// writes it.
import { names } from "./series.js";

// What the address `hash` (location.hash) names: { name, shared }, the
// program (the first of the series where it names none it has), and the
// data of a link's edits, or undefined where it carries none.
export function readAddress(hash = location.hash) {
  const [name, shared] = hash.slice(1).split(/:(.*)/s);
  return { name: names.includes(name) ? name : names[0], shared };
}

// The address of the program `name`: "#enemy_one".
export const programAddress = (name) => `#${name}`;

// The address of a link that carries `data`, edits of the program `name`.
export const sharedAddress = (name, data) => `#${name}:${data}`;

// Names the program `name` alone in the address, in place: a reload then
// shows it without the link's edits.
export function forgetShared(name) {
  history.replaceState(null, "", programAddress(name));
}
