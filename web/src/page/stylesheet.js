// A style sheet of a part of the page that loads later, loaded once: the
// promise that it is in, or could not be (the part works unstyled).
const loaded = new Map(); // address -> the promise of its load

export function loadStyle(url) {
  if (!loaded.has(url.href)) {
    loaded.set(
      url.href,
      new Promise((resolve) => {
        const style = document.createElement("link");
        style.rel = "stylesheet";
        style.href = url.href;
        style.addEventListener("load", resolve);
        style.addEventListener("error", resolve);
        document.head.append(style);
      }),
    );
  }
  return loaded.get(url.href);
}
