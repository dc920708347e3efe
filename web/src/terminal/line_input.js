// The input line of touch screens: the platform's own text field under the
// terminal, where an on-screen keyboard, an input method and autocorrection
// edit the line as they do anywhere else. Enter or the button sends it to
// the terminal whole, as if typed there; with a hardware keyboard Ctrl-D
// and Ctrl-C work as in the terminal.
import { END_OF_INPUT, ENTER, INTERRUPT, pastedKeys } from "./line_discipline.js";

// Wires `form`, which holds the text field `input` and a submit button;
// `send` takes the keys as the terminal would report them.
export function wireLineInput(form, input, send) {
  const sendLine = (command) => {
    const keys = pastedKeys(input.value) + command;
    input.value = "";
    send(keys);
  };
  form.addEventListener("submit", (event) => {
    event.preventDefault();
    sendLine(ENTER);
    input.focus(); // after the button too: the keyboard stays open
  });
  input.addEventListener("keydown", (event) => {
    if (event.isComposing || !event.ctrlKey || event.altKey || event.metaKey) {
      return;
    }
    const key = event.key.toLowerCase();
    if (key === "d") {
      event.preventDefault();
      sendLine(END_OF_INPUT);
    } else if (key === "c" && input.selectionStart === input.selectionEnd) {
      event.preventDefault(); // with a selection, Ctrl-C copies it
      input.value = "";
      send(INTERRUPT);
    }
  });
}
