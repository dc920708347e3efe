// The texts that several programs of the series write the same way: the
// enemy entries and values, the retry notice, and the type menu, summary and
// slots of the programs that hold enemies through CEnemy pointers. Texts
// only one program writes stay in its own transcript table.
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

// The notice for a refused menu reply after the program's complaint, up to
// the cleared screen.
inline std::string Refused(const std::string& complaint) {
  return complaint + "\n\n*** 何かキーを入力してください ***\n\f";
}

// The banner before the first type menu, with the size of the table.
inline std::string EntryBanner(const std::string& limit) {
  return "+-------------------------------------+\n"
         "| 敵のデータを入力します(最大" +
         limit +
         "体まで) |\n"
         "+-------------------------------------+\n";
}

// The type menu for the enemy numbered `number` between two rules, with the
// line end printed after the reply.
inline std::string TypeMenu(const std::string& rule, const std::string& number) {
  return rule + "# " + number + "体目の敵はどのタイプにしますか？ #\n" + rule +
         "1.人型\n"
         "2.鳥型\n"
         "0.終了\n"
         "タイプを入力してください > \n";
}

// The summary box of no enemies, and the first lines of that of `count`.
inline const std::string kNoneRegistered = "//////////////////////////\n"
                                           "/ 敵が登録されていません /\n"
                                           "//////////////////////////\n";

inline std::string Registered(const std::string& count) {
  return "//////////////////////////////\n"
         "/ " +
         count +
         "体の敵が登録されています /\n"
         "//////////////////////////////\n";
}

// The display of the enemy in slot `slot` (two columns wide).
inline std::string HumanInSlot(const std::string& slot, const std::string& hp,
                               const std::string& attack, const std::string& walkSpeed) {
  return "< " + slot + "体目の敵 >\n" + HumanValues(hp, attack, walkSpeed);
}

inline std::string BirdInSlot(const std::string& slot, const std::string& hp,
                              const std::string& attack, const std::string& flySpeed) {
  return "< " + slot + "体目の敵 >\n" + BirdValues(hp, attack, flySpeed);
}
