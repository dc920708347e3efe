/*
 * Compares enemy_human's whole output with expected transcripts: each entry names a case and gives
 * the standard input and the output wanted, which Dialogue builds from the shared texts of
 * enemy_texts.h.
 */
#include <string>

#include "enemy_texts.h"
#include "transcript.h"

namespace {

// The whole dialogue of one run that shows the three values given.
std::string Dialogue(const std::string& hp, const std::string& attack,
                     const std::string& walkSpeed) {
  return "+----------------------+\n"
         "| 敵(人型)を生成します |\n"
         "+----------------------+\n" +
         kHumanPrompts + "+++ 敵(人型)のパラメータ +++\n" + HumanLines(hp, attack, walkSpeed);
}

// Text left unread makes every later read fail, so those values show as 0.
const Transcript kTranscripts[] = {
    {"OneReplyPerLine", "50\n12\n3\n\n", Dialogue("50", "12", "3")},
    {"NegativeValues", "-50 -12 -2147483648\n\n", Dialogue("-50", "-12", "-2147483648")},
    {"TextDefeatsEveryRead", "abc\n\n", Dialogue("0", "0", "0")},
    {"TextAfterTheFirstValue", "50 x12 3\n\n", Dialogue("50", "0", "0")},
    {"EmptyInput", "", Dialogue("0", "0", "0")},
};

INSTANTIATE_TRANSCRIPTS(EnemyHuman, kTranscripts);

}  // namespace
