// The series' shared enemy texts: what every program that creates a humanoid
// or a bird writes the same way. Each program's own texts (menus, banners,
// summaries, notices, titles) stay in its own transcript table.
#pragma once

#include <string>

// A humanoid's three prompts, closed by the line end printed after the replies.
inline const std::string kHumanPrompts =
    "体力を入力してください > 攻撃力を入力してください > 歩く速度を入力してください > \n";

// A humanoid's or a bird's creation box and prompts.
inline const std::string kHumanEntry = "+----------------------+\n"
                                       "| 人型の敵を生成します |\n"
                                       "+----------------------+\n" +
                                       kHumanPrompts;
inline const std::string kBirdEntry =
    "+----------------------+\n"
    "| 鳥型の敵を生成します |\n"
    "+----------------------+\n"
    "体力を入力してください > 攻撃力を入力してください > 飛ぶ速度を入力してください > \n";

// A humanoid's three value lines and the blank line after them.
inline std::string HumanLines(const std::string& hp, const std::string& attack,
                              const std::string& walkSpeed) {
  return "体力     : " + hp + "\n" + "攻撃力   : " + attack + "\n" + "歩く速度 : " + walkSpeed +
         "\n\n";
}

// The values of a humanoid or a bird under their kind label.
inline std::string HumanValues(const std::string& hp, const std::string& attack,
                               const std::string& walkSpeed) {
  return "( 人型 )\n" + HumanLines(hp, attack, walkSpeed);
}

inline std::string BirdValues(const std::string& hp, const std::string& attack,
                              const std::string& flySpeed) {
  return "( 鳥型 )\n"
         "体力     : " +
         hp + "\n" + "攻撃力   : " + attack + "\n" + "飛ぶ速度 : " + flySpeed + "\n\n";
}
