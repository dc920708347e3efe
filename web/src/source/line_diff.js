// Which lines of a text are new against an earlier one: those outside a
// longest common subsequence of the two texts' lines.

// The indexes of the lines of `after` that are not in `before`.
export function addedLines(before, after) {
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
  const added = new Set();
  let i = 0;
  for (let j = 0; j < after.length;) {
    if (i < before.length && before[i] === after[j]) {
      i++;
      j++;
    } else if (i < before.length && common[i + 1][j] >= common[i][j + 1]) {
      i++;
    } else {
      added.add(j++);
    }
  }
  return added;
}
