// The list of the series' programs, in order, each with its idea; the
// address's fragment (#enemy_one) says which one is shown.

// Fills `list` with a link per program and returns a function that marks
// the one shown.
export function showProgramList(list, names) {
  const items = new Map();
  for (const name of names) {
    const link = document.createElement("a");
    link.href = `#${name}`;
    const title = document.createElement("code");
    title.textContent = name;
    const idea = document.createElement("span");
    idea.className = "idea";
    link.append(title, idea);
    const item = document.createElement("li");
    item.append(link);
    list.append(item);
    items.set(name, { link, idea });
  }
  return {
    select(name) {
      for (const [each, { link }] of items) {
        if (each === name) {
          link.setAttribute("aria-current", "page");
        } else {
          link.removeAttribute("aria-current");
        }
      }
    },
    describe(name, idea) {
      items.get(name).idea.textContent = idea;
    },
  };
}
