#include <string>

#include "enemy_texts.h"
#include "transcript.h"

namespace {

// Printed once, before the first type menu.
const std::string kBanner = "+-------------------------------------+\n"
                            "| 敵のデータを入力します(最大5体まで) |\n"
                            "+-------------------------------------+\n";

// The type menu for the enemy numbered `number` (two columns wide), with the
// line end printed after the reply.
std::string Menu(const std::string& number) {
  return "#====================================#\n"
         "# " +
         number +
         "体目の敵はどのタイプにしますか？ #\n"
         "#====================================#\n"
         "1.人型\n"
         "2.鳥型\n"
         "0.終了\n"
         "タイプを入力してください > \n";
}

// The notice for a refused type, up to the cleared screen.
const std::string kRefused = "*** ちげーよ！ ***\n"
                             "\n"
                             "*** 何かキーを入力してください ***\n"
                             "\f";

const std::string kNoneRegistered = "//////////////////////////\n"
                                    "/ 敵が登録されていません /\n"
                                    "//////////////////////////\n";

std::string Registered(const std::string& total, const std::string& humans,
                       const std::string& birds) {
  return "//////////////////////////////\n"
         "/ " +
         total +
         "体の敵が登録されています /\n"
         "//////////////////////////////\n"
         "[人型 : " +
         humans +
         "体]\n"
         "[鳥型 : " +
         birds +
         "体]\n"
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
const std::string kOneBirdThenEnd = kBanner + Menu(" 1") + kBirdEntry + Menu(" 2") +
                                    Registered("1", " 0", " 1") + Bird(" 1", "1", "2", "3");

const Transcript kTranscripts[] = {
    {"TwoBirdsThenAHumanoid", "2\n1 2 3\n2\n4 5 6\n1\n7 8 9\n0\n\n",
     kBanner + Menu(" 1") + kBirdEntry + Menu(" 2") + kBirdEntry + Menu(" 3") + kHumanEntry +
         Menu(" 4") + Registered("3", " 1", " 2") + Bird(" 1", "1", "2", "3") +
         Bird(" 2", "4", "5", "6") + Human(" 3", "7", "8", "9")},
    // The empty box has no blank line after it, unlike the roster's.
    {"ZeroAtOnce", "0\n\n", kBanner + Menu(" 1") + kNoneRegistered},
    {"FiveEnemiesFillTheTableWithoutASixthMenu",
     "1\n1 1 1\n2\n2 2 2\n1\n3 3 3\n2\n4 4 4\n1\n5 5 5\n0\n",
     kBanner + Menu(" 1") + kHumanEntry + Menu(" 2") + kBirdEntry + Menu(" 3") + kHumanEntry +
         Menu(" 4") + kBirdEntry + Menu(" 5") + kHumanEntry + Registered("5", " 3", " 2") +
         Human(" 1", "1", "1", "1") + Bird(" 2", "2", "2", "2") + Human(" 3", "3", "3", "3") +
         Bird(" 4", "4", "4", "4") + Human(" 5", "5", "5", "5")},
    // The nearest refused values on either side, before and after an enemy:
    // the same enemy number is asked again, without the banner.
    {"ThreeAndMinusOneAreRefused", "3\n\n2\n1 2 3\n-1\n\n0\n\n",
     kBanner + Menu(" 1") + kRefused + Menu(" 1") + kBirdEntry + Menu(" 2") + kRefused +
         Menu(" 2") + Registered("1", " 0", " 1") + Bird(" 1", "1", "2", "3")},
    // The wait takes only the "1"; the "2" answers the menu shown after it.
    {"LineTypedAtTheNoticeAnswersTheNextMenu", "9\n12\n1 2 3\n0\n\n",
     kBanner + Menu(" 1") + kRefused + Menu(" 1") + kBirdEntry + Menu(" 2") +
         Registered("1", " 0", " 1") + Bird(" 1", "1", "2", "3")},
    // Wrapped to 32 bits these would be 1 and 2, and accepted.
    {"HugeNumbersAreRefused", "4294967297\n\n-4294967294\n\n0\n\n",
     kBanner + Menu(" 1") + kRefused + Menu(" 1") + kRefused + Menu(" 1") + kNoneRegistered},
    // The type stays 2, so the table fills with birds whose reads all fail.
    {"TextAfterAnAcceptedTypeRepeatsIt", "2\n7 8 9\nabc\n",
     kBanner + Menu(" 1") + kBirdEntry + Menu(" 2") + kBirdEntry + Menu(" 3") + kBirdEntry +
         Menu(" 4") + kBirdEntry + Menu(" 5") + kBirdEntry + Registered("5", " 0", " 5") +
         Bird(" 1", "7", "8", "9") + Bird(" 2", "0", "0", "0") + Bird(" 3", "0", "0", "0") +
         Bird(" 4", "0", "0", "0") + Bird(" 5", "0", "0", "0")},
    {"TextAsTheFirstReplyEndsTheEntry", "abc\n\n", kBanner + Menu(" 1") + kNoneRegistered},
    {"TextAfterARefusedTypeIsRefusedAgain", "5\n\nabc\n\n0\n\n",
     kBanner + Menu(" 1") + kRefused + Menu(" 1") + kRefused + Menu(" 1") + kNoneRegistered},
    {"EmptyInput", "", kBanner + Menu(" 1") + kNoneRegistered},
    // The input ends while a refused type is held: the menu after the notice ends the entry.
    {"EndOfInputAfterARefusedType", "2\n1 2 3\n7\n",
     kBanner + Menu(" 1") + kBirdEntry + Menu(" 2") + kRefused + Menu(" 2") +
         Registered("1", " 0", " 1") + Bird(" 1", "1", "2", "3")},
    // The input ends while an accepted type is held: no enemy of zeros follows.
    {"EndOfInputAfterAnAcceptedType", "1\n10 20 30\n",
     kBanner + Menu(" 1") + kHumanEntry + Menu(" 2") + Registered("1", " 1", " 0") +
         Human(" 1", "10", "20", "30")},
    {"OnlyWhiteSpaceLeftAtTheMenu", "2\n1 2 3\n \t\n\n", kOneBirdThenEnd},
    {"LoneSignLeftAtTheMenu", "2\n1 2 3\n-", kOneBirdThenEnd},
    {"EndOfInputInsideTheValues", "2\n1 2 3\n1\n10",
     kBanner + Menu(" 1") + kBirdEntry + Menu(" 2") + kHumanEntry + Menu(" 3") +
         Registered("2", " 1", " 1") + Bird(" 1", "1", "2", "3") + Human(" 2", "10", "0", "0")},
};

INSTANTIATE_TRANSCRIPTS(EnemyRegistry, kTranscripts);

}  // namespace
