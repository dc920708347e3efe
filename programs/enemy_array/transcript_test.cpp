#include <string>

#include "enemy_texts.h"
#include "transcript.h"

namespace {

// The kind menu, with the line end printed after the reply.
const std::string kKindMenu = "+----------------------------+\n"
                              "| 生成する敵を選んでください |\n"
                              "+----------------------------+\n"
                              "+---------+\n"
                              "| 1.人型  |\n"
                              "| 2.鳥型  |\n"
                              "+---------+\n"
                              "番号を選択してください > \n";

// The count menu under the chosen kind's box, with the line end printed after
// the reply.
const std::string kHumanCountMenu = "+----------+\n"
                                    "| 人型の敵 |\n"
                                    "+----------+\n"
                                    "生成する数を指定してください(1～3) > \n";
const std::string kBirdCountMenu = "+----------+\n"
                                   "| 鳥型の敵 |\n"
                                   "+----------+\n"
                                   "生成する数を指定してください(1～3) > \n";

const std::string kRefused = Refused("違うわー");

// The entry of enemy `number`: its heading, creation box and prompts.
std::string HumanEntry(const std::string& number) {
  return "< " + number + "体目 >\n" + kHumanEntry;
}

std::string BirdEntry(const std::string& number) { return "< " + number + "体目 >\n" + kBirdEntry; }

// The display of enemy `number`.
std::string HumanShown(const std::string& number, const std::string& hp, const std::string& attack,
                       const std::string& walkSpeed) {
  return "< " + number + "体目 >\n" + HumanValues(hp, attack, walkSpeed);
}

std::string BirdShown(const std::string& number, const std::string& hp, const std::string& attack,
                      const std::string& flySpeed) {
  return "< " + number + "体目 >\n" + BirdValues(hp, attack, flySpeed);
}

// Two humanoids entered after the count menu, with 1 2 3 and 4 5 6.
const std::string kTwoHumans = HumanEntry("1") + HumanEntry("2") + HumanShown("1", "1", "2", "3") +
                               HumanShown("2", "4", "5", "6");

// An accepted kind clears the screen; an accepted count does not.
const Transcript kTranscripts[] = {
    {"ThreeBirds", "2\n3\n1 2 3\n4 5 6\n7 8 9\n\n",
     kKindMenu + "\f" + kBirdCountMenu + BirdEntry("1") + BirdEntry("2") + BirdEntry("3") +
         BirdShown("1", "1", "2", "3") + BirdShown("2", "4", "5", "6") +
         BirdShown("3", "7", "8", "9")},
    {"OneHumanoid", "1\n1\n-5 0 2147483647\n\n",
     kKindMenu + "\f" + kHumanCountMenu + HumanEntry("1") +
         HumanShown("1", "-5", "0", "2147483647")},
    // The count question comes again under its kind box, not the kind menu.
    {"CountFourIsRefused", "1\n4\n\n2\n1 2 3\n4 5 6\n\n",
     kKindMenu + "\f" + kHumanCountMenu + kRefused + kHumanCountMenu + kTwoHumans},
    // Wrapped to 32 bits the last would be 1, and accepted.
    {"CountsZeroNegativeAndHugeAreRefused", "2\n0\n\n-1\n\n4294967297\n\n1\n5 6 7\n\n",
     kKindMenu + "\f" + kBirdCountMenu + kRefused + kBirdCountMenu + kRefused + kBirdCountMenu +
         kRefused + kBirdCountMenu + BirdEntry("1") + BirdShown("1", "5", "6", "7")},
    // Wrapped to 32 bits the last would be 2, and accepted.
    {"ChoicesOtherThanOneAndTwoAreRefused", "3\n\n0\n\n-1\n\n4294967298\n\n2\n1\n5 6 7\n\n",
     kKindMenu + kRefused + kKindMenu + kRefused + kKindMenu + kRefused + kKindMenu + kRefused +
         kKindMenu + "\f" + kBirdCountMenu + BirdEntry("1") + BirdShown("1", "5", "6", "7")},
    // The letters defeat the count question at once; the notice's wait discards them.
    {"LettersAfterTheKind", "1abc\n\n2\n1 2 3\n4 5 6\n\n",
     kKindMenu + "\f" + kHumanCountMenu + kRefused + kHumanCountMenu + kTwoHumans},
    {"KindAndCountOnOneLine", "1 2\n1 2 3\n4 5 6\n\n",
     kKindMenu + "\f" + kHumanCountMenu + kTwoHumans},
    {"TextAtTheKindMenuIsRefused", "abc\n\n1\n2\n1 2 3\n4 5 6\n\n",
     kKindMenu + kRefused + kKindMenu + "\f" + kHumanCountMenu + kTwoHumans},
    // The wait takes only the "1"; the "2" answers the question shown after it.
    {"LineTypedAtTheNoticeAnswersTheNextQuestion", "1\n9\n12\n1 2 3\n4 5 6\n\n",
     kKindMenu + "\f" + kHumanCountMenu + kRefused + kHumanCountMenu + kTwoHumans},
    // The input ends in either menu: straight to the final wait.
    {"EmptyInput", "", kKindMenu},
    {"EndOfInputAfterARefusedKind", "5\n", kKindMenu + kRefused + kKindMenu},
    {"EndOfInputAtTheCountMenu", "2\n", kKindMenu + "\f" + kBirdCountMenu},
    {"EndOfInputAfterARefusedCount", "2\n9\n",
     kKindMenu + "\f" + kBirdCountMenu + kRefused + kBirdCountMenu},
    // A sign at the very end is a reply that is not a number, refused like
    // any other; only the question after the notice finds the input ended.
    {"SignAtTheEndIsRefused", "+", kKindMenu + kRefused + kKindMenu},
    {"EndOfInputInsideTheEntries", "1\n2\n1 2 3\n4",
     kKindMenu + "\f" + kHumanCountMenu + HumanEntry("1") + HumanEntry("2") +
         HumanShown("1", "1", "2", "3") + HumanShown("2", "4", "0", "0")},
};

INSTANTIATE_TRANSCRIPTS(EnemyArray, kTranscripts);

}  // namespace
