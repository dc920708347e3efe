/*
 * Runs enemy_one on fixed inputs and compares its whole output with the expected dialogue,
 * covering how a reply is read: white space is skipped, signs and leading zeros are taken, and
 * values beyond the int range become the nearer limit.
 */
#include <string>

#include "transcript.h"

namespace {

// The whole dialogue of one run that shows the three values given.
std::string Dialogue(const std::string& hp, const std::string& attack, const std::string& agility) {
  // The replies are not part of the output, so the three prompts share one line, ended by the line
  // end printed after the last read.
  return "+----------------+\n"
         "| 敵を生成します |\n"
         "+----------------+\n"
         "体力を入力してください > 攻撃力を入力してください > すばやさを入力してください > \n"
         "+++ 敵のパラメータ +++\n"
         "体力     : " +
         hp +
         "\n"
         "攻撃力   : " +
         attack +
         "\n"
         "すばやさ : " +
         agility +
         "\n"
         "\n";
}

// Text stops a read without being taken and so blocks every later read, while a lone sign is
// taken, so "- 5 6" still yields 5 and 6.
const Transcript kTranscripts[] = {
    {"OneReplyPerLine", "120\n35\n7\n\n", Dialogue("120", "35", "7")},
    {"ThreeNumbersOnOneLine", "120 35 7\n\n", Dialogue("120", "35", "7")},
    {"NoFinalKeyOrLineEnd", "120 35 7", Dialogue("120", "35", "7")},
    {"BlankLinesAndTabsBeforeReplies", "\n\n\t 120\r\n\n35\n 7\n\n", Dialogue("120", "35", "7")},
    {"SignsZeroAndLeadingZeros", "-5 +0 007\n\n", Dialogue("-5", "0", "7")},
    {"TextDefeatsEveryRead", "abc\n\n", Dialogue("0", "0", "0")},
    {"TextAfterFirstNumber", "12abc 5 6\n\n", Dialogue("12", "0", "0")},
    {"SignWithoutDigitStoresNothing", "- 5 6\n\n", Dialogue("0", "5", "6")},
    {"NumberRunsIntoText", "12-3 4\n", Dialogue("12", "-3", "4")},
    {"ClampsBeyondTheIntRange", "2147483648 -2147483649 99999999999999999999999\n",
     Dialogue("2147483647", "-2147483648", "2147483647")},
    {"KeepsTheIntLimits", "2147483647 -2147483648 -0\n",
     Dialogue("2147483647", "-2147483648", "0")},
    {"EmptyInput", "", Dialogue("0", "0", "0")},
    {"OnlyWhiteSpace", " \n\n \n", Dialogue("0", "0", "0")},
    {"EndsInsideTheReplies", "120 35", Dialogue("120", "35", "0")},
};

INSTANTIATE_TRANSCRIPTS(EnemyOne, kTranscripts);

}  // namespace
