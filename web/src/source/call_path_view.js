// The path from main down to the read where the program waits, shown as
// an ordered list (#call-path), outermost call first: a button per step
// that names its function, file and line, and opens the file there.

// Shows `steps` (src/source/call_path.js) in `list`; `open(path, line)` opens a
// step's file. No steps empty the list.
export function showCallPath(list, steps, open) {
  list.replaceChildren(
    ...steps.map(({ fn, file, line, declaration }) => {
      const button = document.createElement("button");
      button.type = "button";
      button.dataset.file = file;
      button.dataset.line = String(line);
      const name = document.createElement("code");
      name.textContent = fn;
      const where = document.createElement("span");
      where.className = "where";
      where.textContent = `${file.slice(file.lastIndexOf("/") + 1)}:${line}`;
      button.append(name, " ", where);
      button.addEventListener("click", () => open(file, line));
      const item = document.createElement("li");
      item.classList.toggle("declaration", Boolean(declaration));
      item.append(button);
      return item;
    }),
  );
}
