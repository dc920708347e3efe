// enemy_array: the user picks a kind of enemy and how many (one to three),
// enters that many enemies of that kind and sees them all, numbered. The
// enemies live in two fixed arrays, one per kind, for the whole run.
//
// 敵の種類と数 (一から三) を選び、その種類の敵をその数だけ入力すると、
// 番号付きですべて表示されます。敵は種類ごとの二つの固定長の配列に、
// 実行の間ずっと置かれます。
//
// The build reads the two paragraphs above: the manual page and the web page
// show them as what the program is.
#include "console.h"
#include "enemy_stats.h"

namespace {

constexpr int ARRAY_MAX = 3;
constexpr const char* kComplaint = "違うわー\n\n";
constexpr const char* kClearCommand = "CLS";

// Asks for the kind until the reply is 1 (humanoid) or 2 (bird), then clears
// the screen. Returns false if the input ends first.
bool ChooseKind(EnemyKind& kind) {
  int choice = 0;
  for (;;) {
    Printf("+----------------------------+\n");
    Printf("| 生成する敵を選んでください |\n");
    Printf("+----------------------------+\n");
    Printf("+---------+\n");
    Printf("| %d.人型  |\n", 1);
    Printf("| %d.鳥型  |\n", 2);
    Printf("+---------+\n");
    Printf("番号を選択してください > ");
    const bool inputLeft = ReadNumber(choice);
    Printf("\n");
    if (!inputLeft) {
      return false;
    }
    if (choice == 1 || choice == 2) {
      ClearScreen(kClearCommand);
      kind = choice == 1 ? Human : Bird;
      return true;
    }
    ShowRetryNotice(kComplaint, kClearCommand);
  }
}

// Asks how many enemies of `kind` to create until the reply is 1 to
// ARRAY_MAX. Returns false if the input ends first.
bool ChooseCount(EnemyKind kind, int& count) {
  for (;;) {
    Printf("+----------+\n");
    Printf(kind == Human ? "| 人型の敵 |\n" : "| 鳥型の敵 |\n");
    Printf("+----------+\n");
    Printf("生成する数を指定してください(%d～%d) > ", 1, ARRAY_MAX);
    const bool inputLeft = ReadNumber(count);
    Printf("\n");
    if (!inputLeft) {
      return false;
    }
    if (count >= 1 && count <= ARRAY_MAX) {
      return true;
    }
    ShowRetryNotice(kComplaint, kClearCommand);
  }
}

// Has the user enter the first `count` enemies of `enemies`.
void InputEnemies(EnemyKind kind, CEnemyStats enemies[], int count) {
  for (int i = 0; i < count; ++i) {
    enemies[i].Init();
  }
  for (int i = 0; i < count; ++i) {
    Printf("< %d体目 >\n", i + 1);
    PrintCreateBanner(kind);
    InputStats(kind, enemies[i]);
    Printf("\n");
  }
}

// Shows the first `count` enemies of `enemies`.
void ShowEnemies(EnemyKind kind, const CEnemyStats enemies[], int count) {
  for (int i = 0; i < count; ++i) {
    Printf("< %d体目 >\n", i + 1);
    PrintKindLabel(kind);
    PrintStatLines(kind, enemies[i]);
    Printf("\n");
  }
}

}  // namespace

int main() {
  CEnemyStats humans[ARRAY_MAX];
  CEnemyStats birds[ARRAY_MAX];

  EnemyKind kind = Human;
  int count = 0;

  // The end of the input during either menu leads straight to the last wait.
  if (ChooseKind(kind) && ChooseCount(kind, count)) {
    CEnemyStats* enemies = kind == Human ? humans : birds;
    InputEnemies(kind, enemies, count);
    ShowEnemies(kind, enemies, count);
  }

  WaitForKey();
  return 0;
}
