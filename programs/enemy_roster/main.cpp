// enemy_roster: for each enemy in turn the user picks a kind (humanoid, bird,
// or end); up to three enemies of mixed kinds are created, entered, shown
// and released, each through a CEnemy pointer.
#include "console.h"
#include "enemy.h"

namespace {

constexpr int ENEMY_MAX = 3;
constexpr const char* kComplaint = "違うわー\n\n";
constexpr const char* kClearCommand = "cls";

using EnemyTable = CEnemy* [ENEMY_MAX];

// Releases every enemy in the table and empties its slot.
void ClearEnemyTable(EnemyTable& table) {
  for (CEnemy*& enemy : table) {
    if (enemy != nullptr) {
      enemy->Finalize();
      delete enemy;
      enemy = nullptr;
    }
  }
}

// Lets the user create enemies until 0 is chosen or the table is full.
// Returns how many were created.
int EntryEnemies(EnemyTable& table) {
  Printf("+-------------------------------------+\n");
  Printf("| 敵のデータを入力します(最大%d体まで) |\n", ENEMY_MAX);
  Printf("+-------------------------------------+\n");
  int type = 0;
  int entered = 0;
  while (entered < ENEMY_MAX) {
    Printf("#===================================#\n");
    Printf("# %d体目の敵はどのタイプにしますか？ #\n", entered + 1);
    Printf("#===================================#\n");
    Printf("%d.人型\n", 1);
    Printf("%d.鳥型\n", 2);
    Printf("0.終了\n");
    Printf("タイプを入力してください > ");
    const bool answered = ReadNumber(type);
    Printf("\n");
    if (!answered || type == 0) {
      break;  // 0 ends the entry, and so does the end of the input
    }
    if (type != 1 && type != 2) {
      ShowRetryNotice(kComplaint, kClearCommand);
      continue;
    }
    CEnemy* enemy = type == 1 ? static_cast<CEnemy*>(new CEnemyHuman) : new CEnemyBird;
    table[entered] = enemy;
    enemy->Init();
    enemy->Input();
    ++entered;
    Printf("\n");
  }
  return entered;
}

// Says how many enemies were registered and shows each of them.
void ShowEnemies(const EnemyTable& table, int entered) {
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
}

}  // namespace

int main() {
  EnemyTable table = {};
  ClearEnemyTable(table);
  const int entered = EntryEnemies(table);
  ShowEnemies(table, entered);
  ClearEnemyTable(table);

  WaitForKey();
  return 0;
}
