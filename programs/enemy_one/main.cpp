// enemy_one: the user enters one enemy's hit points, attack power and
// agility, and sees them shown back.
//
// 敵一体の体力、攻撃力、すばやさを入力すると、それがそのまま表示されます。
//
// The build reads the two paragraphs above: the manual page and the web page
// show them as what the program is.
#include "console.h"
#include "enemy_stats.h"

namespace {

// Has the user enter the values of one enemy.
void InputEnemy(CEnemyStats& stats) {
  PrintCreateBanner(Generic);
  InputStats(Generic, stats);
  Printf("\n");
}

}  // namespace

int main() {
  CEnemyStats stats;
  InputEnemy(stats);

  Printf("+++ 敵のパラメータ +++\n");
  PrintStatLines(Generic, stats);
  Printf("\n");

  WaitForKey();
  return 0;
}
