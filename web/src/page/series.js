// The series' order: its programs as programs.js lists them, the simplest
// first, each adding one idea to the one before it.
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
