// The edit panel's controls: made when the learner first edits, in the
// bar beside #edit and #restore, under it and under the source's panel,
// with their style (edit.css) loaded first.
import { loadStyle } from "../page/stylesheet.js";

// Makes the controls beside those of `elements` ({ bar, edit, panel }, as
// src/edit/editing.js has them), once their style is in, with their words
// filled in by `fillWords`. Resolves to them all, by name.
export async function makeControls({ bar, edit, panel }, fillWords) {
  await loadStyle(new URL("../../edit.css", import.meta.url));
  bar.insertAdjacentHTML(
    "beforeend",
    `<button id="build" type="button" data-words="build"></button>
     <button id="check" type="button" data-words="check"></button>
     <button id="share" type="button" data-words="share"></button>
     <button id="exercise" type="button" aria-pressed="false" hidden></button>
     <span id="build-status" role="status" data-state="idle"></span>
     <progress id="build-progress" data-words-label="buildLoading" hidden></progress>`,
  );
  bar.insertAdjacentHTML(
    "afterend",
    `<p id="share-note" role="status"></p>
     <p id="link-actions" hidden>
       <button id="keep-link" type="button" data-words="keepLink"></button>
       <button id="leave-link" type="button" data-words="leaveLink"></button>
     </p>
     <p id="save-note" role="status"></p>
     <input id="share-link" type="text" readonly data-words-label="shareLink" hidden />
     <p id="edit-keys" class="keys keyboard-only" data-words="editKeys" hidden></p>
     <div id="exercise-task" hidden><p id="exercise-goal"></p><a id="model-answer"></a></div>
     <p id="check-summary" role="status"></p>
     <a id="next-step" hidden></a>
     <table id="check-results" hidden></table>`,
  );
  panel.insertAdjacentHTML(
    "afterend",
    `<div id="editor" hidden></div>
     <ul id="diagnostics" data-words-label="diagnosticsTitle"></ul>`,
  );
  fillWords(bar.parentElement);
  const element = (id) => document.getElementById(id);
  const ids = {
    build: "build",
    check: "check",
    share: "share",
    exercise: "exercise",
    exerciseTask: "exercise-task",
    exerciseGoal: "exercise-goal",
    modelAnswer: "model-answer",
    checkSummary: "check-summary",
    nextStep: "next-step",
    checkResults: "check-results",
    status: "build-status",
    progress: "build-progress",
    shareNote: "share-note",
    linkActions: "link-actions",
    keepLink: "keep-link",
    leaveLink: "leave-link",
    saveNote: "save-note",
    shareLink: "share-link",
    keys: "edit-keys",
    editor: "editor",
    diagnostics: "diagnostics",
  };
  const controls = { edit, panel };
  for (const [name, id] of Object.entries(ids)) {
    controls[name] = element(id);
  }
  return controls;
}
