// The learner's edits as localStorage keeps them: a save the browser
// refuses is said, and a save changes no more than its own program.
import assert from "node:assert/strict";
import { test } from "node:test";
import { Edits, SaveFailed } from "../src/edit/edits.js";
import { EDIT_WORDS } from "../src/page/edit_words.js";

// A localStorage of the page's origin, shared by its tabs; while `refusal`
// names an error, setItem throws it, as a full or refusing browser does.
class FakeStorage {
  refusal = null;
  #items = new Map();

  getItem(key) {
    return this.#items.get(key) ?? null;
  }

  setItem(key, value) {
    if (this.refusal !== null) {
      throw new DOMException("refused", this.refusal);
    }
    this.#items.set(key, String(value));
  }

  kept(key) {
    return JSON.parse(this.getItem(key));
  }
}

test("a save the browser refuses is said, and the edit lives on until a save is taken", () => {
  for (const [refusal, key] of [
    ["QuotaExceededError", "saveFull"],
    ["NS_ERROR_DOM_QUOTA_REACHED", "saveFull"],
    ["SecurityError", "saveRefused"],
  ]) {
    const storage = (globalThis.localStorage = new FakeStorage());
    const edits = new Edits();
    edits.set("enemy_one", "main.cpp", "kept", "original");
    storage.refusal = refusal;
    assert.throws(
      () => edits.set("enemy_one", "main.cpp", "not kept", "original"),
      (error) => error instanceof SaveFailed && error.key === key && error.cause.name === refusal,
    );
    for (const words of Object.values(EDIT_WORDS)) {
      assert.equal(typeof words[key], "string", key);
    }
    assert.deepEqual(edits.of("enemy_one"), { "main.cpp": "not kept" }, refusal);
    assert.deepEqual(storage.kept("enemy-edits"), { enemy_one: { "main.cpp": "kept" } });

    // Once the browser takes a save again, it takes the edit that waited.
    storage.refusal = null;
    edits.set("enemy_two", "main.cpp", "two", "original");
    assert.deepEqual(storage.kept("enemy-edits"), {
      enemy_one: { "main.cpp": "not kept" },
      enemy_two: { "main.cpp": "two" },
    });
  }
});

test("a save changes its own program's files, and keeps another tab's saves", () => {
  const storage = (globalThis.localStorage = new FakeStorage());
  const tab = new Edits();
  const other = new Edits();
  tab.set("enemy_one", "main.cpp", "one", "original");
  other.set("enemy_two", "main.cpp", "two", "original");
  other.set("enemy_one", "enemy.h", "header", "original");
  tab.set("enemy_three", "main.cpp", "three", "original");
  assert.deepEqual(storage.kept("enemy-edits"), {
    enemy_one: { "main.cpp": "one", "enemy.h": "header" },
    enemy_two: { "main.cpp": "two" },
    enemy_three: { "main.cpp": "three" },
  });

  // A file put back to its original is no longer an edit, nor a program
  // with none.
  tab.set("enemy_two", "main.cpp", "original", "original");
  other.replace("enemy_three", {});
  tab.replace("enemy_one", { "main.cpp": "the link's" });
  assert.deepEqual(storage.kept("enemy-edits"), { enemy_one: { "main.cpp": "the link's" } });
  assert.deepEqual(new Edits("enemy-exercises").of("enemy_one"), {});
});
