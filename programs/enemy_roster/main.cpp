// enemy_roster: for each enemy in turn the user picks a kind (humanoid, bird,
// or end); up to three enemies of mixed kinds are created, entered, shown
// and released, each through a CEnemy pointer.
//
// 敵を一体ずつ、種類 (人型、鳥型、終わり) を選んで作ります。種類の混じった
// 敵を三体まで作り、入力し、表示して解放します。どの敵も CEnemy のポインタを
// 通して扱います。
//
// The build reads the two paragraphs above: the manual page and the web page
// show them as what the program is.
#include "console.h"
#include "enemy.h"

namespace {

constexpr int ENEMY_MAX = 3;
constexpr const char* kComplaint = "違うわー\n\n";
constexpr const char* kClearCommand = "cls";

// Releases every enemy in the table and empties its slot.
void ClearEnemyTable(CEnemy* table[]) {
  for (int slot = 0; slot < ENEMY_MAX; ++slot) {
    if (table[slot] != nullptr) {
      table[slot]->Finalize();
      delete table[slot];
      table[slot] = nullptr;
    }
  }
}

}  // namespace

int main() {
  // Each enemy is created with new and owned by its slot until
  // ClearEnemyTable deletes it.
  CEnemy* table[ENEMY_MAX] = {};
  int type = 0;
  int entered = 0;

  ClearEnemyTable(table);

  // The entry: one type menu per enemy until 0 is chosen or the table is full.
  Printf("+-------------------------------------+\n");
  Printf("| 敵のデータを入力します(最大%d体まで) |\n", ENEMY_MAX);
  Printf("+-------------------------------------+\n");
  while (entered < ENEMY_MAX) {
    Printf("#===================================#\n");
    Printf("# %d体目の敵はどのタイプにしますか？ #\n", entered + 1);
    Printf("#===================================#\n");
    Printf("%d.人型\n", 1);
    Printf("%d.鳥型\n", 2);
    Printf("0.終了\n");
    Printf("タイプを入力してください > ");
    const bool inputLeft = ReadNumber(type);
    Printf("\n");
    if (!inputLeft || type == 0) {
      break;  // 0 ends the entry, and so does the end of the input
    }
    if (type != 1 && type != 2) {
      ShowRetryNotice(kComplaint, kClearCommand);
      continue;
    }
    if (type == 1) {
      table[entered] = new CEnemyHuman;
    } else {
      table[entered] = new CEnemyBird;
    }
    table[entered]->Init();
    table[entered]->Input();
    ++entered;
    Printf("\n");
  }

  // The summary and every enemy, each shown by its own kind.
  if (entered == 0) {
    Printf("//////////////////////////\n");
    Printf("/ 敵が登録されていません /\n");
    Printf("//////////////////////////\n");
  } else {
    Printf("//////////////////////////////\n");
    Printf("/ %d体の敵が登録されています /\n", entered);
    Printf("//////////////////////////////\n");
  }
  Printf("\n");
  for (int slot = 0; slot < entered; ++slot) {
    Printf("< %2d体目の敵 >\n", slot + 1);
    table[slot]->Print();
    Printf("\n");
  }

  ClearEnemyTable(table);

  WaitForKey();
  return 0;
}
