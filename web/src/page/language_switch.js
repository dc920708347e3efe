// The switch between the page's languages: index.html's buttons, one per
// language and named in it, the one spoken pressed. A choice is remembered.
import { chooseAndRemember, currentLanguage, onLanguageChange } from "./words.js";

// Wires the buttons in `group`, each with its language in `lang`.
export function wireLanguageSwitch(group) {
  const buttons = [...group.querySelectorAll("button[lang]")];
  for (const button of buttons) {
    button.addEventListener("click", () => chooseAndRemember(button.lang));
  }
  const show = (spoken) => {
    for (const button of buttons) {
      button.setAttribute("aria-pressed", String(button.lang === spoken));
    }
  };
  show(currentLanguage());
  onLanguageChange(show);
}
