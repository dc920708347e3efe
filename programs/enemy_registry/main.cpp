// enemy_registry: up to five enemies of mixed kinds are created from a type
// menu into a static table, then the program tells how many of each kind
// were made, shows every enemy and releases them all.
//
// 種類のメニューから、種類の混じった敵を五体まで作って静的な表に登録し、
// 種類ごとに作られた数を示してから、すべての敵を表示して解放します。
//
// The build reads the two paragraphs above: the manual page and the web page
// show them as what the program is.
#include "console.h"
#include "enemy.h"

namespace {

constexpr int ENEMY_MAX = 5;
constexpr const char* kComplaint = "*** ちげーよ！ ***\n\n";
constexpr const char* kClearCommand = "cls";

// The registered enemies. Each is created with new and owned by its slot
// until ClearEnemyTable deletes it.
CEnemy* g_pEnemyTable[ENEMY_MAX];

// Releases every enemy in the table and empties its slot.
void ClearEnemyTable() {
  for (CEnemy*& enemy : g_pEnemyTable) {
    if (enemy != nullptr) {
      enemy->Finalize();
      delete enemy;
      enemy = nullptr;
    }
  }
}

// Lets the user create enemies until 0 is chosen or the table is full.
void EntryEnemies() {
  Printf("+-------------------------------------+\n");
  Printf("| 敵のデータを入力します(最大%d体まで) |\n", ENEMY_MAX);
  Printf("+-------------------------------------+\n");
  int type = 0;
  int entered = 0;
  while (entered < ENEMY_MAX) {
    Printf("#====================================#\n");
    Printf("# %2d体目の敵はどのタイプにしますか？ #\n", entered + 1);
    Printf("#====================================#\n");
    Printf("%d.人型\n", 1);
    Printf("%d.鳥型\n", 2);
    Printf("0.終了\n");
    Printf("タイプを入力してください > ");
    const bool inputLeft = ReadNumber(type);
    Printf("\n");
    if (!inputLeft || type == 0) {
      return;  // 0 ends the entry, and so does the end of the input
    }
    if (type != 1 && type != 2) {
      ShowRetryNotice(kComplaint, kClearCommand);
      continue;
    }
    if (type == 1) {
      g_pEnemyTable[entered] = new CEnemyHuman;
    } else {
      g_pEnemyTable[entered] = new CEnemyBird;
    }
    g_pEnemyTable[entered]->Init();
    g_pEnemyTable[entered]->Input();
    ++entered;
    Printf("\n");
  }
}

// Tells how many enemies of each kind were made and shows every one.
void ShowEnemies() {
  const int total = CEnemy::Count();
  if (total == 0) {
    Printf("//////////////////////////\n");
    Printf("/ 敵が登録されていません /\n");
    Printf("//////////////////////////\n");
  } else {
    Printf("//////////////////////////////\n");
    Printf("/ %d体の敵が登録されています /\n", total);
    Printf("//////////////////////////////\n");
    Printf("[人型 : %2d体]\n", CEnemyHuman::Count());
    Printf("[鳥型 : %2d体]\n", CEnemyBird::Count());
    Printf("\n");
  }
  for (int slot = 0; slot < ENEMY_MAX; ++slot) {
    if (const CEnemy* enemy = g_pEnemyTable[slot]) {
      Printf("< %2d体目の敵 >\n", slot + 1);
      enemy->Print();
      Printf("\n");
    }
  }
}

}  // namespace

int main() {
  ClearEnemyTable();
  EntryEnemies();
  ShowEnemies();
  ClearEnemyTable();

  WaitForKey();
  return 0;
}
