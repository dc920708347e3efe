// The parts of the values' dialogue that the CEnemy family shares with the
// functions of enemy_stats.h. The family keeps its values in members of its
// own, so it asks for them and shows them one by one.
#pragma once

#include "enemy_stats.h"

// Asks for hit points and attack power, the values every kind has.
void InputHpAndAttack(int& hp, int& attack);

// Asks for the speed value of `kind`.
void InputSpeed(EnemyKind kind, int& speed);

// Prints the hit point and attack power lines.
void PrintHpAndAttack(int hp, int attack);

// Prints the speed line of `kind`.
void PrintSpeedLine(EnemyKind kind, int speed);
