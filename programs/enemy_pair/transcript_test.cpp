#include <string>

#include "transcript.h"

namespace {

// The whole dialogue of one run that shows the six values given, the
// humanoid's first.
std::string Dialogue(const std::string& humanHp, const std::string& humanAttack,
                     const std::string& walkSpeed, const std::string& birdHp,
                     const std::string& birdAttack, const std::string& flySpeed) {
  return "+----------------------+\n"
         "| 人型の敵を生成します |\n"
         "+----------------------+\n"
         "体力を入力してください > 攻撃力を入力してください > 歩く速度を入力してください > \n"
         "+----------------------+\n"
         "| 鳥型の敵を生成します |\n"
         "+----------------------+\n"
         "体力を入力してください > 攻撃力を入力してください > 飛ぶ速度を入力してください > \n"
         "( 人型 )\n"
         "体力     : " +
         humanHp +
         "\n"
         "攻撃力   : " +
         humanAttack +
         "\n"
         "歩く速度 : " +
         walkSpeed +
         "\n"
         "\n"
         "( 鳥型 )\n"
         "体力     : " +
         birdHp +
         "\n"
         "攻撃力   : " +
         birdAttack +
         "\n"
         "飛ぶ速度 : " +
         flySpeed +
         "\n"
         "\n";
}

const Transcript kTranscripts[] = {
    {"OneReplyPerLine", "10\n2\n3\n8\n4\n9\n\n", Dialogue("10", "2", "3", "8", "4", "9")},
    {"EachEnemyOnOneLine", "10 2 3\n8 4 9\n\n", Dialogue("10", "2", "3", "8", "4", "9")},
    // The text stays pending through the bird's prompts too.
    {"TextAtTheFirstPromptLeavesEveryValueZero", "abc\n\n", Dialogue("0", "0", "0", "0", "0", "0")},
    {"TextAtTheBirdsPromptsKeepsTheHumanoid", "10 2 3\n-8 x\n\n",
     Dialogue("10", "2", "3", "-8", "0", "0")},
    {"EndsInsideTheHumanoid", "10 2", Dialogue("10", "2", "0", "0", "0", "0")},
    {"EndsInsideTheBird", "10 2 3\n8\n", Dialogue("10", "2", "3", "8", "0", "0")},
};

INSTANTIATE_TRANSCRIPTS(EnemyPair, kTranscripts);

}  // namespace
