/*
 * Defines the enemy family. Each constructor bumps its class's counter, so a humanoid or bird
 * counts in both its own counter and CEnemy's. Each derived Input and Print wraps the base's hit
 * point and attack dialogue between its kind's texts and its speed value.
 */
#include "enemy.h"

#include "enemy_stats.h"
#include "enemy_stats_internal.h"

int CEnemy::s_nCount = 0;
int CEnemyHuman::s_nCount = 0;
int CEnemyBird::s_nCount = 0;

CEnemy::CEnemy() : m_nHp(0), m_nAttack(0) { ++s_nCount; }

CEnemy::~CEnemy() = default;

void CEnemy::Init() {
  m_nHp = 0;
  m_nAttack = 0;
}

void CEnemy::Finalize() {}

void CEnemy::Input() { InputHpAndAttack(m_nHp, m_nAttack); }

void CEnemy::Print() const { PrintHpAndAttack(m_nHp, m_nAttack); }

// Each kind adds its own texts, its row of the kinds' table, around the
// values every enemy has.

CEnemyHuman::CEnemyHuman() : m_nWalkSpeed(0) { ++s_nCount; }

CEnemyHuman::~CEnemyHuman() = default;

void CEnemyHuman::Init() {
  CEnemy::Init();
  m_nWalkSpeed = 0;
}

// The banner comes first, then the two shared values, then the kind's speed, so the prompts appear
// in that order.
void CEnemyHuman::Input() {
  PrintCreateBanner(Human);
  CEnemy::Input();
  InputSpeed(Human, m_nWalkSpeed);
}

void CEnemyHuman::Print() const {
  PrintKindLabel(Human);
  CEnemy::Print();
  PrintSpeedLine(Human, m_nWalkSpeed);
}

CEnemyBird::CEnemyBird() : m_nFlySpeed(0) { ++s_nCount; }

CEnemyBird::~CEnemyBird() = default;

void CEnemyBird::Init() {
  CEnemy::Init();
  m_nFlySpeed = 0;
}

void CEnemyBird::Input() {
  PrintCreateBanner(Bird);
  CEnemy::Input();
  InputSpeed(Bird, m_nFlySpeed);
}

void CEnemyBird::Print() const {
  PrintKindLabel(Bird);
  CEnemy::Print();
  PrintSpeedLine(Bird, m_nFlySpeed);
}
