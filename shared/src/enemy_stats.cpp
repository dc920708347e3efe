#include "enemy_stats.h"

#include <iterator>

#include "console.h"
#include "enemy_stats_internal.h"

namespace {

// The texts in which the kinds of enemy differ; what they share is written
// in the functions below. These are text, not formats: they are printed
// through "%s", so that every format is a literal the compiler checks
// against its arguments.
struct KindTexts {
  const char* boxBorder;    // the top and bottom line of the creation box
  const char* boxTitle;     // the creation box's middle line, as wide as its border
  const char* speedPrompt;  // asks for the third value
  const char* label;        // the line above the values; empty for the generic enemy
  const char* speedName;    // names the third value in its line, eight columns wide
};

// One row per kind, in the order of EnemyKind: a new kind is a new row.
constexpr KindTexts kKindTexts[] = {
    {
        // Generic
        "+----------------+\n",
        "| 敵を生成します |\n",
        "すばやさを入力してください > ",
        "",
        "すばやさ",
    },
    {
        // Human
        "+----------------------+\n",
        "| 人型の敵を生成します |\n",
        "歩く速度を入力してください > ",
        "( 人型 )\n",
        "歩く速度",
    },
    {
        // Bird
        "+----------------------+\n",
        "| 鳥型の敵を生成します |\n",
        "飛ぶ速度を入力してください > ",
        "( 鳥型 )\n",
        "飛ぶ速度",
    },
};
static_assert(std::size(kKindTexts) == Bird + 1, "a row for each EnemyKind, Generic to Bird");

const KindTexts& TextsOf(EnemyKind kind) { return kKindTexts[kind]; }

}  // namespace

CEnemyStats::CEnemyStats() : m_nHp(0), m_nAttack(0), m_nSpeed(0) {}

void CEnemyStats::Init() {
  m_nHp = 0;
  m_nAttack = 0;
  m_nSpeed = 0;
}

void PrintCreateBanner(EnemyKind kind) {
  const KindTexts& texts = TextsOf(kind);
  Printf("%s", texts.boxBorder);
  Printf("%s", texts.boxTitle);
  Printf("%s", texts.boxBorder);
}

void PrintKindLabel(EnemyKind kind) { Printf("%s", TextsOf(kind).label); }

void InputStats(EnemyKind kind, CEnemyStats& stats) {
  InputHpAndAttack(stats.m_nHp, stats.m_nAttack);
  InputSpeed(kind, stats.m_nSpeed);
}

void PrintStatLines(EnemyKind kind, const CEnemyStats& stats) {
  PrintHpAndAttack(stats.m_nHp, stats.m_nAttack);
  PrintSpeedLine(kind, stats.m_nSpeed);
}

void InputHpAndAttack(int& hp, int& attack) {
  Printf("体力を入力してください > ");
  ReadNumber(hp);
  Printf("攻撃力を入力してください > ");
  ReadNumber(attack);
}

void InputSpeed(EnemyKind kind, int& speed) {
  Printf("%s", TextsOf(kind).speedPrompt);
  ReadNumber(speed);
}

// The names before the colons are padded to eight columns, so that every
// colon stands in column 10.
void PrintHpAndAttack(int hp, int attack) {
  Printf("体力     : %d\n", hp);
  Printf("攻撃力   : %d\n", attack);
}

void PrintSpeedLine(EnemyKind kind, int speed) {
  Printf("%s : %d\n", TextsOf(kind).speedName, speed);
}
