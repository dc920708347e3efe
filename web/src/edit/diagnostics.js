// What the compiler said, as a list of diagnostics on their lines: the
// #diagnostics list, each item naming its file and line.

// The severities of clang's diagnostics, as the page names them.
const SEVERITIES = { error: "error", "fatal error": "error", warning: "warning", note: "info" };

// The diagnostics in `said`, clang's output: each { file, line, column,
// severity, message }, in its order.
export function parseDiagnostics(said) {
  const pattern = /^([^\s:][^:\n]*):(\d+):(\d+): (fatal error|error|warning|note): (.*)$/gm;
  return [...said.matchAll(pattern)].map(([, file, line, column, severity, message]) => ({
    file,
    line: Number(line),
    column: Number(column),
    severity: SEVERITIES[severity],
    message,
  }));
}

// Shows `diagnostics` in `list`: an item each, a button that calls
// `open(file, line)`.
export function showDiagnostics(list, diagnostics, open) {
  list.replaceChildren(
    ...diagnostics.map(({ file, line, column, severity, message }) => {
      const item = document.createElement("li");
      Object.assign(item.dataset, { file, line: String(line), severity });
      const button = document.createElement("button");
      button.type = "button";
      button.className = severity;
      button.textContent = `${file.split("/").pop()}:${line}:${column}: ${severity}: ${message}`;
      button.addEventListener("click", () => open(file, line));
      item.append(button);
      return item;
    }),
  );
}
