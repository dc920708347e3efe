// The page's own words, in each language the page speaks. The programs'
// dialogue is not among them: it is the programs' own, and stays as it is.
// In index.html an element with data-words="key" takes its text from here,
// and one with data-words-label="key" its accessible name, in the page's
// language or in the element's own (lang): the build writes them into the
// page in its first language (tools/build_site.js), and the page again in
// the one it speaks. A text that stands there in both languages
// (.both-languages) shows the one spoken.
// The page speaks the reader's choice if there is one (remembered in
// localStorage), else the first of the browser's languages that it speaks,
// else English.

export const WORDS = {
  ja: {
    title: "Enemy series — 敵をクラスで作る",
    intro:
      "ゲームの敵を C++ のクラスで作る六つのプログラムです。それぞれが前のプログラムに一つの考えを加えます。端末で数字を入力して動かし、ソースで加わった行を確かめてください。",
    programs: "プログラム",
    language: "言語",
    keys: "Enter で送信、Backspace で一文字消去、行頭の Ctrl-D で入力の終わり、Ctrl-C で中断。Tab で端末から次の操作へ移ります。",
    touchKeys:
      "端末をタップすると下の入力行にキーボードが開きます。入力行は Enter か「送信」で一行ずつ送ります。",
    terminal: "端末の入力",
    dialogue: "対話",
    lineInput: "入力行",
    send: "送信",
    runAgain: "もう一度実行",
    loading: "読み込んでいます…",
    running: "実行中",
    waiting: "入力を待っています",
    ended: "終了しました — Enter かボタンでもう一度実行できます",
    endedWithStatus: (status) => `終了しました (終了状態 ${status})`,
    couldNotRun: (name, message) => `${name} を実行できませんでした: ${message}`,
    stopped: "停止しました",
    trapped: (fn, message) => `異常終了しました: ${fn} で ${message}`,
    outOfMemory: "メモリが足りなくなって終了しました",
    addedLines: (previous, count) => `${previous} から加わった ${count} 行に印を付けています。`,
    firstProgram: "シリーズの最初のプログラムです。",
    newFile: (file, previous) =>
      `${file} は ${previous} が使っていなかったファイルで、全体が新しく加わりました。`,
    sameFile: (file, previous) => `${file} は ${previous} が使っていたときのままです。`,
    sourceTitle: "ソース",
    files: "ファイル",
    callPathTitle: "入力を待っている場所",
    edit: "編集",
    restore: "元に戻す",
    edited: "編集済み",
    stop: "停止",
    objects: "オブジェクト",
  },
  en: {
    title: "Enemy series — enemies as C++ classes",
    intro:
      "Six programs that model a game's enemies as C++ classes, each adding one idea to the one before it. Run them by typing numbers into the terminal, and see the lines each one adds in its source.",
    programs: "Programs",
    language: "Language",
    keys: "Enter sends the line, Backspace erases a character, Ctrl-D on an empty line ends the input, Ctrl-C stops the program. Tab leaves the terminal for the next control.",
    touchKeys:
      "Tap the terminal to open the keyboard on the input line below it; Enter or Send sends the line.",
    terminal: "Terminal input",
    dialogue: "Dialogue",
    lineInput: "Input line",
    send: "Send",
    runAgain: "Run again",
    loading: "Loading…",
    running: "Running",
    waiting: "Waiting for input",
    ended: "Ended — Enter or the button runs it again",
    endedWithStatus: (status) => `Ended (exit status ${status})`,
    couldNotRun: (name, message) => `${name} could not run: ${message}`,
    stopped: "Stopped",
    trapped: (fn, message) => `Ended by a trap in ${fn}: ${message}`,
    outOfMemory: "Ended: out of memory",
    addedLines: (previous, count) =>
      `The ${count} line${count === 1 ? "" : "s"} added since ${previous} are marked.`,
    firstProgram: "The first program of the series.",
    newFile: (file, previous) => `${file} is new: ${previous} did not use it, so all of it is new.`,
    sameFile: (file, previous) => `${file} is as ${previous} used it.`,
    sourceTitle: "Source",
    files: "Files",
    callPathTitle: "Where the program waits for input",
    edit: "Edit",
    restore: "Restore",
    edited: "edited",
    stop: "Stop",
    objects: "Objects",
  },
};

const LANGUAGES = Object.keys(WORDS);
const FALLBACK = "en";
const STORAGE_KEY = "enemy-language";
let language = LANGUAGES[0];
const listeners = [];

// The language to speak: `stored`, the reader's own choice, if the page
// speaks it; else the first of `preferred` (the browser's, as "en-GB") whose
// language it speaks; else English.
export function chooseLanguage(stored, preferred) {
  if (LANGUAGES.includes(stored)) {
    return stored;
  }
  const spoken = preferred
    .map((tag) => tag.toLowerCase().split("-")[0])
    .find((each) => LANGUAGES.includes(each));
  return spoken ?? FALLBACK;
}

// The reader's choice as remembered, or null; storage may be refused.
function storedLanguage() {
  try {
    return localStorage.getItem(STORAGE_KEY);
  } catch {
    return null;
  }
}

// The language the page starts in.
export function startingLanguage() {
  return chooseLanguage(storedLanguage(), navigator.languages ?? [navigator.language]);
}

// Speaks `chosen` from now on and remembers it as the reader's choice.
export function chooseAndRemember(chosen) {
  try {
    localStorage.setItem(STORAGE_KEY, chosen);
  } catch {
    // Not remembered, as in a private window that refuses storage.
  }
  setLanguage(chosen);
}

// Calls `listener` with the language each time the page's changes.
export function onLanguageChange(listener) {
  listeners.push(listener);
}

// The page's words for `key`, with `args` put in where it takes any. A
// key the page lacks is a fault of the page, never a blank to show.
export function say(key, ...args) {
  const word = WORDS[language][key];
  if (word === undefined) {
    throw new Error(`the page has no words "${key}" in ${language}`);
  }
  return typeof word === "function" ? word(...args) : word;
}

// How a run ended (`end`, as src/run/run.js and src/check/check.js tell
// it), in the page's words; `name` is its program's. The ends only a check
// makes, timedOut and tooLong, are said in words that load with the edit
// panel (src/page/edit_words.js), as the check does.
export function sayEnd(end, name) {
  if (end.error) {
    return say("couldNotRun", name, end.error.message);
  }
  if (end.stopped) {
    return say("stopped");
  }
  if (end.trap) {
    return say("trapped", end.fn || "?", end.trap);
  }
  if (end.outOfMemory) {
    return say("outOfMemory");
  }
  if (end.timedOut) {
    return say("timedOut", end.timedOut / 1000);
  }
  if (end.tooLong) {
    return say("tooLong");
  }
  return end.status ? say("endedWithStatus", end.status) : say("ended");
}

// The language of `element`'s words: its own, or else the page's.
const languageOf = (element) => (LANGUAGES.includes(element.lang) ? element.lang : language);

export function currentLanguage() {
  return language;
}

// Adds `more` ({ language: { key: word } }) to the page's words: those of
// a part of the page that loads later.
export function addWords(more) {
  for (const each of LANGUAGES) {
    Object.assign(WORDS[each], more[each]);
  }
}

// Speaks `chosen` from now on, and puts index.html's words in it.
export function setLanguage(chosen) {
  language = LANGUAGES.includes(chosen) ? chosen : LANGUAGES[0];
  document.documentElement.lang = language;
  fillWords(document);
  for (const listener of listeners) {
    listener(language);
  }
}

// Puts the words of the elements in `root` in the page's language.
export function fillWords(root) {
  for (const element of root.querySelectorAll("[data-words]")) {
    element.textContent = WORDS[languageOf(element)][element.dataset.words];
  }
  for (const element of document.querySelectorAll("[data-words-label]")) {
    element.setAttribute("aria-label", WORDS[languageOf(element)][element.dataset.wordsLabel]);
  }
}

// The switch between the page's languages: index.html's buttons, one per
// language and named in it, the one spoken pressed. A choice is remembered.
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
