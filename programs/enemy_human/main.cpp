// enemy_human: the user enters one humanoid enemy's hit points, attack power
// and walk speed, and sees them shown back.
//
// 人型の敵一体の体力、攻撃力、歩く速度を入力すると、それがそのまま表示されます。
//
// The build reads the two paragraphs above: the manual page and the web page
// show them as what the program is.
#include "console.h"
#include "enemy_stats.h"

namespace {

// Has the user enter the values of one humanoid enemy.
void InputEnemy(CEnemyStats& stats) {
  Printf("+----------------------+\n");
  Printf("| 敵(人型)を生成します |\n");
  Printf("+----------------------+\n");
  InputStats(Human, stats);
  Printf("\n");
}

}  // namespace

int main() {
  CEnemyStats stats;
  InputEnemy(stats);

  Printf("+++ 敵(人型)のパラメータ +++\n");
  PrintStatLines(Human, stats);
  Printf("\n");

  WaitForKey();
  return 0;
}
