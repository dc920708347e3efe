#include "enemy.h"

#include <memory>
#include <ostream>
#include <string>

#include <gtest/gtest.h>

#include "fake_console.h"
#include "test_names.h"

namespace {

// One kind of enemy: how it is made and what it prints when its values are
// entered as 10, -20 and 30.
struct Kind {
  const char* name;
  std::unique_ptr<CEnemy> (*make)();
  const char* input;  // the creation box and the three prompts
  const char* print;  // the label and the three value lines
  const char* zeros;  // the label and the three value lines of a zeroed enemy
};

const Kind kHuman = {
    "Human",
    [] { return std::unique_ptr<CEnemy>(new CEnemyHuman); },
    "+----------------------+\n"
    "| 人型の敵を生成します |\n"
    "+----------------------+\n"
    "体力を入力してください > 攻撃力を入力してください > 歩く速度を入力してください > ",
    "( 人型 )\n"
    "体力     : 10\n"
    "攻撃力   : -20\n"
    "歩く速度 : 30\n",
    "( 人型 )\n"
    "体力     : 0\n"
    "攻撃力   : 0\n"
    "歩く速度 : 0\n",
};

const Kind kBird = {
    "Bird",
    [] { return std::unique_ptr<CEnemy>(new CEnemyBird); },
    "+----------------------+\n"
    "| 鳥型の敵を生成します |\n"
    "+----------------------+\n"
    "体力を入力してください > 攻撃力を入力してください > 飛ぶ速度を入力してください > ",
    "( 鳥型 )\n"
    "体力     : 10\n"
    "攻撃力   : -20\n"
    "飛ぶ速度 : 30\n",
    "( 鳥型 )\n"
    "体力     : 0\n"
    "攻撃力   : 0\n"
    "飛ぶ速度 : 0\n",
};

// Names the kind in a failure report, in place of its bytes.
void PrintTo(const Kind& kind, std::ostream* out) { *out << kind.name; }

class EnemyTest : public ::testing::TestWithParam<Kind> {};

// Every value must be read into its own member and shown from it, the speed
// through the kind's own operations as well as the base's values.
TEST_P(EnemyTest, InputReadsWhatPrintShows) {
  const std::unique_ptr<CEnemy> enemy = GetParam().make();
  FakeConsole console("10 -20 30\n");
  enemy->Input();
  EXPECT_EQ(console.Output(), GetParam().input)
      << "the box comes first, and no line end follows the last reply";
  enemy->Print();
  EXPECT_EQ(console.Output(), std::string(GetParam().input) + GetParam().print);
}

TEST_P(EnemyTest, StartsAtZero) {
  const std::unique_ptr<CEnemy> enemy = GetParam().make();
  FakeConsole console("");
  enemy->Print();
  EXPECT_EQ(console.Output(), GetParam().zeros);
}

// Init must zero the kind's speed as well as the base's values.
TEST_P(EnemyTest, InitZeroesEveryValue) {
  const std::unique_ptr<CEnemy> enemy = GetParam().make();
  FakeConsole console("10 -20 30\n");
  enemy->Input();
  const std::string entered = console.Output();
  enemy->Init();
  enemy->Print();
  EXPECT_EQ(console.Output(), entered + GetParam().zeros);
}

INSTANTIATE_TEST_SUITE_P(Kinds, EnemyTest, ::testing::Values(kHuman, kBird), RowName());

// The counts tell how many were ever constructed: deleting must not lower
// them, and each kind counts only itself. Other tests construct enemies too,
// so only the differences are checked.
TEST(EnemyCountTest, CountsConstructionsAndKeepsThemAfterDeletion) {
  const int enemies = CEnemy::Count();
  const int humans = CEnemyHuman::Count();
  const int birds = CEnemyBird::Count();

  CEnemy* table[] = {new CEnemyHuman, new CEnemyBird, new CEnemyBird};
  EXPECT_EQ(CEnemy::Count() - enemies, 3);
  EXPECT_EQ(CEnemyHuman::Count() - humans, 1);
  EXPECT_EQ(CEnemyBird::Count() - birds, 2);

  for (CEnemy*& enemy : table) {
    enemy->Finalize();
    delete enemy;
    enemy = nullptr;
  }
  EXPECT_EQ(CEnemy::Count() - enemies, 3);
  EXPECT_EQ(CEnemyHuman::Count() - humans, 1);
  EXPECT_EQ(CEnemyBird::Count() - birds, 2);
}

}  // namespace
