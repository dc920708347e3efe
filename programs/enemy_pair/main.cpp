// enemy_pair: the user enters one humanoid enemy and then one bird enemy,
// and sees both shown back under their kind labels.
//
// 人型の敵を一体、続けて鳥型の敵を一体入力すると、二体がそれぞれの種類の
// 見出しの下に表示されます。
//
// The build reads the two paragraphs above: the manual page and the web page
// show them as what the program is.
#include "console.h"
#include "enemy_stats.h"

namespace {

// Has the user enter the values of the humanoid enemy.
void InputHuman(CEnemyStats& human) {
  PrintCreateBanner(Human);
  InputStats(Human, human);
  Printf("\n");
}

// Has the user enter the values of the bird enemy.
void InputBird(CEnemyStats& bird) {
  PrintCreateBanner(Bird);
  InputStats(Bird, bird);
  Printf("\n");
}

// Shows one enemy under its kind label.
void ShowEnemy(EnemyKind kind, const CEnemyStats& stats) {
  PrintKindLabel(kind);
  PrintStatLines(kind, stats);
  Printf("\n");
}

}  // namespace

int main() {
  CEnemyStats human;
  CEnemyStats bird;
  InputHuman(human);
  InputBird(bird);

  ShowEnemy(Human, human);
  ShowEnemy(Bird, bird);

  WaitForKey();
  return 0;
}
