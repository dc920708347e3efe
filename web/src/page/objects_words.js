// The words of the objects' view, in each language of the page
// (src/page/words.js): they load with the view (src/objects/objects_view.js).

// What the reader notes of a value it could not show, in each language.
const NOTES = {
  ja: {
    "outside memory": "メモリの外",
    "not followed": "ここから先はたどりません",
    "shown above": "上に表示",
  },
  en: {
    "outside memory": "outside memory",
    "not followed": "not followed further",
    "shown above": "shown above",
  },
};

export const OBJECTS_WORDS = {
  ja: {
    objectsGlobals: "大域変数",
    objectsClass: (name) => `${name} のクラス全体のメンバー`,
    objectsIs: (name) => `実体は ${name}`,
    objectsNote: (note) => `(${NOTES.ja[note] ?? note})`,
    objectsAtWait: "プログラムが入力を待つたびに、そのときのオブジェクトを表示します。",
    objectsLoading: "オブジェクトを読むためのビルドを読み込んでいます…",
    objectsUnavailable:
      "オブジェクトを読むためのビルドを読み込めませんでした。表示を開き直すと、もう一度読み込みます。",
    objectsNone: "このビルドからはオブジェクトを読めません。",
  },
  en: {
    objectsGlobals: "Globals",
    objectsClass: (name) => `Class-wide members of ${name}`,
    objectsIs: (name) => `really a ${name}`,
    objectsNote: (note) => `(${NOTES.en[note] ?? note})`,
    objectsAtWait: "Whenever the program waits for input, its objects are shown here.",
    objectsLoading: "Loading the build the objects are read from…",
    objectsUnavailable:
      "The build the objects are read from could not load. Open the view again to try once more.",
    objectsNone: "No objects can be read from this build.",
  },
};
