// The three value lines an enemy is shown with, and the blank line after
// them, for each kind: the generic enemy's speed is its agility, a
// humanoid's its walking speed and a bird's its flying speed.
#pragma once

#include <string>

// The value lines of an enemy whose speed is called `speedName`.
inline std::string ValueLines(const std::string& speedName, const std::string& hp,
                              const std::string& attack, const std::string& speed) {
  return "体力     : " + hp + "\n攻撃力   : " + attack + "\n" + speedName + " : " + speed + "\n\n";
}

inline std::string GenericLines(const std::string& hp, const std::string& attack,
                                const std::string& agility) {
  return ValueLines("すばやさ", hp, attack, agility);
}

inline std::string HumanLines(const std::string& hp, const std::string& attack,
                              const std::string& walkSpeed) {
  return ValueLines("歩く速度", hp, attack, walkSpeed);
}

inline std::string BirdLines(const std::string& hp, const std::string& attack,
                             const std::string& flySpeed) {
  return ValueLines("飛ぶ速度", hp, attack, flySpeed);
}
