#include <string>

#include "enemy_texts.h"
#include "transcript.h"

namespace {

// Printed once, before the first type menu.
const std::string kBanner = "+-------------------------------------+\n"
                            "| 敵のデータを入力します(最大3体まで) |\n"
                            "+-------------------------------------+\n";

// The type menu for the enemy numbered `number`, with the line end printed
// after the reply.
std::string Menu(const std::string& number) {
  return "#===================================#\n"
         "# " +
         number +
         "体目の敵はどのタイプにしますか？ #\n"
         "#===================================#\n"
         "1.人型\n"
         "2.鳥型\n"
         "0.終了\n"
         "タイプを入力してください > \n";
}

// The notice for a refused type, up to the cleared screen.
const std::string kRefused = "違うわー\n"
                             "\n"
                             "*** 何かキーを入力してください ***\n"
                             "\f";

// Both summary boxes are followed by a blank line.
const std::string kNoneRegistered = "//////////////////////////\n"
                                    "/ 敵が登録されていません /\n"
                                    "//////////////////////////\n"
                                    "\n";

std::string Registered(const std::string& count) {
  return "//////////////////////////////\n"
         "/ " +
         count +
         "体の敵が登録されています /\n"
         "//////////////////////////////\n"
         "\n";
}

// The display of the enemy in slot `slot` (two columns wide).
std::string Human(const std::string& slot, const std::string& hp, const std::string& attack,
                  const std::string& walkSpeed) {
  return "< " + slot + "体目の敵 >\n" + HumanValues(hp, attack, walkSpeed);
}

std::string Bird(const std::string& slot, const std::string& hp, const std::string& attack,
                 const std::string& flySpeed) {
  return "< " + slot + "体目の敵 >\n" + BirdValues(hp, attack, flySpeed);
}

// Ends with a bird entered and the input exhausted at the second menu.
const std::string kOneBirdThenEnd =
    kBanner + Menu("1") + kBirdEntry + Menu("2") + Registered("1") + Bird(" 1", "1", "2", "3");

const Transcript kTranscripts[] = {
    {"HumanoidThenBird", "1\n10 20 30\n2\n40 50 60\n0\n\n",
     kBanner + Menu("1") + kHumanEntry + Menu("2") + kBirdEntry + Menu("3") + Registered("2") +
         Human(" 1", "10", "20", "30") + Bird(" 2", "40", "50", "60")},
    {"ZeroAtOnce", "0\n\n", kBanner + Menu("1") + kNoneRegistered},
    {"ThreeEnemiesFillTheTableWithoutAFourthMenu", "2\n1 1 1\n1\n2 2 2\n2\n3 3 3\n0\n",
     kBanner + Menu("1") + kBirdEntry + Menu("2") + kHumanEntry + Menu("3") + kBirdEntry +
         Registered("3") + Bird(" 1", "1", "1", "1") + Human(" 2", "2", "2", "2") +
         Bird(" 3", "3", "3", "3")},
    // The nearest refused values on either side, before and after an enemy:
    // the same enemy number is asked again, without the banner.
    {"ThreeAndMinusOneAreRefused", "3\n\n2\n1 2 3\n-1\n\n0\n\n",
     kBanner + Menu("1") + kRefused + Menu("1") + kBirdEntry + Menu("2") + kRefused + Menu("2") +
         Registered("1") + Bird(" 1", "1", "2", "3")},
    // The wait takes only the "1"; the "2" answers the menu shown after it.
    {"LineTypedAtTheNoticeAnswersTheNextMenu", "9\n12\n1 2 3\n0\n\n",
     kBanner + Menu("1") + kRefused + Menu("1") + kBirdEntry + Menu("2") + Registered("1") +
         Bird(" 1", "1", "2", "3")},
    // Wrapped to 32 bits these would be 1 and 2, and accepted.
    {"HugeNumbersAreRefused", "4294967297\n\n-4294967294\n\n0\n\n",
     kBanner + Menu("1") + kRefused + Menu("1") + kRefused + Menu("1") + kNoneRegistered},
    // The type stays 1, so the table fills with humanoids whose reads all fail.
    {"TextAfterAnAcceptedTypeRepeatsIt", "1\n7 8 9\nabc\n",
     kBanner + Menu("1") + kHumanEntry + Menu("2") + kHumanEntry + Menu("3") + kHumanEntry +
         Registered("3") + Human(" 1", "7", "8", "9") + Human(" 2", "0", "0", "0") +
         Human(" 3", "0", "0", "0")},
    {"TextAsTheFirstReplyEndsTheEntry", "abc\n\n", kBanner + Menu("1") + kNoneRegistered},
    {"TextAfterARefusedTypeIsRefusedAgain", "5\n\nabc\n\n0\n\n",
     kBanner + Menu("1") + kRefused + Menu("1") + kRefused + Menu("1") + kNoneRegistered},
    {"EmptyInput", "", kBanner + Menu("1") + kNoneRegistered},
    // The input ends while a refused type is held: the menu after the notice ends the entry.
    {"EndOfInputAfterARefusedType", "2\n1 2 3\n7\n",
     kBanner + Menu("1") + kBirdEntry + Menu("2") + kRefused + Menu("2") + Registered("1") +
         Bird(" 1", "1", "2", "3")},
    // The input ends while an accepted type is held: no enemy of zeros follows.
    {"EndOfInputAfterAnAcceptedType", "1\n10 20 30\n",
     kBanner + Menu("1") + kHumanEntry + Menu("2") + Registered("1") +
         Human(" 1", "10", "20", "30")},
    {"OnlyWhiteSpaceLeftAtTheMenu", "2\n1 2 3\n \t\n\n", kOneBirdThenEnd},
    {"LoneSignLeftAtTheMenu", "2\n1 2 3\n-", kOneBirdThenEnd},
    {"EndOfInputInsideTheValues", "2\n1 2 3\n1\n10",
     kBanner + Menu("1") + kBirdEntry + Menu("2") + kHumanEntry + Menu("3") + Registered("2") +
         Bird(" 1", "1", "2", "3") + Human(" 2", "10", "0", "0")},
};

INSTANTIATE_TRANSCRIPTS(EnemyRoster, kTranscripts);

}  // namespace
