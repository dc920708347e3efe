// Which lines of a text are new against an earlier one: those outside a
// longest common subsequence of the two texts' lines, past the lines the
// two share at their start and their end. That takes a table of a cell for
// each line of the one against each line of the other, so texts too large
// or too far apart for it are matched line for line instead.

// The most cells of the table: 4 MiB, some milliseconds on the page's
// thread. A lesson's files have a few hundred lines, so the edits a
// learner makes of one need far fewer; a text pasted over one whole, of
// thousands of lines, may not.
const MOST_CELLS = 1 << 20;

// The marked lines of a text, by their indexes, as a Set holds them (has,
// size, and the indexes in order), kept as a flag a line: a text of
// millions of added lines is marked in milliseconds, where a Set of their
// indexes takes the best part of a second.
class LineMarks {
  #flags;
  size = 0;

  constructor(lines) {
    this.#flags = new Uint8Array(lines);
  }

  add(index) {
    this.size += 1 - this.#flags[index];
    this.#flags[index] = 1;
  }

  has(index) {
    return this.#flags[index] === 1;
  }

  *[Symbol.iterator]() {
    for (let index = 0; index < this.#flags.length; index++) {
      if (this.#flags[index] === 1) {
        yield index;
      }
    }
  }
}

// The indexes of the lines of `after` that are not in `before`, as a
// LineMarks.
export function addedLines(before, after) {
  let start = 0;
  while (start < before.length && start < after.length && before[start] === after[start]) {
    start++;
  }
  let end = 0;
  while (
    end < before.length - start &&
    end < after.length - start &&
    before[before.length - 1 - end] === after[after.length - 1 - end]
  ) {
    end++;
  }
  const earlier = before.slice(start, before.length - end);
  const later = after.slice(start, after.length - end);
  const added = new LineMarks(after.length);
  const mark = (index) => added.add(start + index);
  if (earlier.length * later.length > MOST_CELLS) {
    markUnmatched(earlier, later, mark);
  } else {
    markUncommon(earlier, later, mark);
  }
  return added;
}

// Marks the lines of `after` outside a longest common subsequence with
// `before`.
function markUncommon(before, after, mark) {
  // common[i][j]: how many lines before[i..] and after[j..] have in common.
  const common = Array.from({ length: before.length + 1 }, () => new Int32Array(after.length + 1));
  for (let i = before.length - 1; i >= 0; i--) {
    for (let j = after.length - 1; j >= 0; j--) {
      common[i][j] =
        before[i] === after[j]
          ? common[i + 1][j + 1] + 1
          : Math.max(common[i + 1][j], common[i][j + 1]);
    }
  }
  let i = 0;
  for (let j = 0; j < after.length;) {
    if (i < before.length && before[i] === after[j]) {
      i++;
      j++;
    } else if (i < before.length && common[i + 1][j] >= common[i][j + 1]) {
      i++;
    } else {
      mark(j++);
    }
  }
}

// Marks the lines of `after` that `before` has fewer of, in one pass each:
// a line that only moved is not marked.
function markUnmatched(before, after, mark) {
  const left = new Map(); // line -> how many of it in `before` are not yet matched
  for (const line of before) {
    left.set(line, (left.get(line) ?? 0) + 1);
  }
  after.forEach((line, index) => {
    const count = left.get(line) ?? 0;
    if (count > 0) {
      left.set(line, count - 1);
    } else {
      mark(index);
    }
  });
}
