// The three values of an enemy, the kinds of enemy, and the texts with which
// the dialogue asks for the values and shows them.
#pragma once

// The kinds of enemy. The humanoid is number 1 in the menus, the bird 2.
// Each kind has its row in the table of texts in enemy_stats.cpp.
enum EnemyKind { Generic, Human, Bird };

// An enemy's values; which kind it is, the program knows.
class CEnemyStats {
public:
  // Every value starts at 0.
  CEnemyStats();
  // Does nothing; arrays of stats are torn down element by element.
  ~CEnemyStats() = default;

  // Sets every value back to 0.
  void Init();

  int m_nHp;      // hit points
  int m_nAttack;  // attack power
  int m_nSpeed;   // agility, walk speed or fly speed, by kind
};

// Prints the box that announces the creation of an enemy of `kind`.
void PrintCreateBanner(EnemyKind kind);

// Prints the line that names `kind`, such as "( 人型 )"; the generic enemy has none.
void PrintKindLabel(EnemyKind kind);

// Asks for all three values of `stats`; no line end follows the last reply.
void InputStats(EnemyKind kind, CEnemyStats& stats);

// Prints the three value lines of `stats`.
void PrintStatLines(EnemyKind kind, const CEnemyStats& stats);
