// The series' order: its programs as programs.js lists them, the simplest
// first, each adding one idea to the one before it; and the page's address,
// whose fragment names the program shown, "#enemy_one", and in a shared
// link carries a learner's edits after a colon, "#enemy_one:<edits>"
// (src/edit/share.js). This module alone reads and writes the address.
import programs from "../../programs.js";

export { programs };

// The programs' names, in the series' order.
export const names = programs.map((program) => program.name);

// The program named `name` (an entry of programs.js), or undefined.
export const programNamed = (name) => programs.find((program) => program.name === name);

// The program before the one named `name`, or null for the first.
export const programBefore = (name) => programs[names.indexOf(name) - 1] ?? null;

// The program after the one named `name`, or null for the last.
export const programAfter = (name) => {
  const index = names.indexOf(name);
  return index < 0 ? null : (programs[index + 1] ?? null);
};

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
