// The exercises as the page shows them: #exercise (aria-pressed) starts or
// ends the work on them, on every program but the last; while it is on,
// #exercise-task says what makes this program into the next one, and
// #model-answer links to the next program's own files.
import { programAddress } from "../page/series.js";
import { programAfter } from "../page/series.js";
import { currentLanguage, say } from "../page/words.js";

// Shows, in `elements` ({ exercise, exerciseTask, exerciseGoal,
// modelAnswer }), the exercise of the program `name`: `next` is the program
// the exercise makes of it while the learner works on it, or null.
export function showExercise(elements, name, next) {
  const { exercise, exerciseTask, exerciseGoal, modelAnswer } = elements;
  const offered = programAfter(name);
  exercise.hidden = offered === null;
  exercise.setAttribute("aria-pressed", String(next !== null));
  exercise.textContent = offered && say("exercise", offered.name);
  exerciseTask.hidden = next === null;
  if (next !== null) {
    exerciseGoal.textContent = say("exerciseTask", name, next.name, next.idea[currentLanguage()]);
    modelAnswer.href = programAddress(next.name);
    modelAnswer.textContent = say("modelAnswer", next.name);
  }
}
