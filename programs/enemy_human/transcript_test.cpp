#include <string>

#include "transcript.h"

namespace {

// The whole dialogue of one run that shows the three values given.
std::string Dialogue(const std::string& hp, const std::string& attack,
                     const std::string& walkSpeed) {
  return "+----------------------+\n"
         "| 敵(人型)を生成します |\n"
         "+----------------------+\n"
         "体力を入力してください > 攻撃力を入力してください > 歩く速度を入力してください > \n"
         "+++ 敵(人型)のパラメータ +++\n"
         "体力     : " +
         hp +
         "\n"
         "攻撃力   : " +
         attack +
         "\n"
         "歩く速度 : " +
         walkSpeed +
         "\n"
         "\n";
}

const Transcript kTranscripts[] = {
    {"OneReplyPerLine", "50\n12\n3\n\n", Dialogue("50", "12", "3")},
    {"NegativeValues", "-50 -12 -2147483648\n\n", Dialogue("-50", "-12", "-2147483648")},
    {"TextDefeatsEveryRead", "abc\n\n", Dialogue("0", "0", "0")},
    {"TextAfterTheFirstValue", "50 x12 3\n\n", Dialogue("50", "0", "0")},
    {"EmptyInput", "", Dialogue("0", "0", "0")},
};

INSTANTIATE_TRANSCRIPTS(EnemyHuman, kTranscripts);

}  // namespace
