#include "enemy_stats.h"

#include "console.h"

CEnemyStats::CEnemyStats() : m_nHp(0), m_nAttack(0), m_nSpeed(0) {}

void CEnemyStats::Init() {
  m_nHp = 0;
  m_nAttack = 0;
  m_nSpeed = 0;
}

void PrintCreateBanner(EnemyKind kind) {
  switch (kind) {
  case Generic:
    Printf("+----------------+\n");
    Printf("| 敵を生成します |\n");
    Printf("+----------------+\n");
    break;
  case Human:
    Printf("+----------------------+\n");
    Printf("| 人型の敵を生成します |\n");
    Printf("+----------------------+\n");
    break;
  case Bird:
    Printf("+----------------------+\n");
    Printf("| 鳥型の敵を生成します |\n");
    Printf("+----------------------+\n");
    break;
  }
}

void PrintKindLabel(EnemyKind kind) {
  switch (kind) {
  case Generic:
    break;
  case Human:
    Printf("( 人型 )\n");
    break;
  case Bird:
    Printf("( 鳥型 )\n");
    break;
  }
}

void InputHpAndAttack(int& hp, int& attack) {
  Printf("体力を入力してください > ");
  ReadNumber(hp);
  Printf("攻撃力を入力してください > ");
  ReadNumber(attack);
}

void InputSpeed(EnemyKind kind, int& speed) {
  switch (kind) {
  case Generic:
    Printf("すばやさを入力してください > ");
    break;
  case Human:
    Printf("歩く速度を入力してください > ");
    break;
  case Bird:
    Printf("飛ぶ速度を入力してください > ");
    break;
  }
  ReadNumber(speed);
}

void InputStats(EnemyKind kind, CEnemyStats& stats) {
  InputHpAndAttack(stats.m_nHp, stats.m_nAttack);
  InputSpeed(kind, stats.m_nSpeed);
}

void PrintHpAndAttack(int hp, int attack) {
  Printf("体力     : %d\n", hp);
  Printf("攻撃力   : %d\n", attack);
}

void PrintSpeedLine(EnemyKind kind, int speed) {
  switch (kind) {
  case Generic:
    Printf("すばやさ : %d\n", speed);
    break;
  case Human:
    Printf("歩く速度 : %d\n", speed);
    break;
  case Bird:
    Printf("飛ぶ速度 : %d\n", speed);
    break;
  }
}

void PrintStatLines(EnemyKind kind, const CEnemyStats& stats) {
  PrintHpAndAttack(stats.m_nHp, stats.m_nAttack);
  PrintSpeedLine(kind, stats.m_nSpeed);
}
