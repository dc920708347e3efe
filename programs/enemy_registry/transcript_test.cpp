#include <string>

#include "enemy_texts.h"
#include "transcript.h"

namespace {

const std::string kBanner = EntryBanner("5");

// The type menu for the enemy numbered `number` (two columns wide, under a
// rule one column wider than the roster's).
std::string Menu(const std::string& number) {
  return TypeMenu("#====================================#\n", number);
}

const std::string kRefused = Refused("*** ちげーよ！ ***");

// The empty box has no blank line after it, unlike the roster's; the other
// counts the enemies of each kind.
std::string Summary(const std::string& total, const std::string& humans, const std::string& birds) {
  return Registered(total) + "[人型 : " + humans + "体]\n[鳥型 : " + birds + "体]\n\n";
}

const Transcript kTranscripts[] = {
    {"TwoBirdsThenAHumanoid", "2\n1 2 3\n2\n4 5 6\n1\n7 8 9\n0\n\n",
     kBanner + Menu(" 1") + kBirdEntry + Menu(" 2") + kBirdEntry + Menu(" 3") + kHumanEntry +
         Menu(" 4") + Summary("3", " 1", " 2") + BirdInSlot(" 1", "1", "2", "3") +
         BirdInSlot(" 2", "4", "5", "6") + HumanInSlot(" 3", "7", "8", "9")},
    {"ZeroAtOnce", "0\n\n", kBanner + Menu(" 1") + kNoneRegistered},
    {"FiveEnemiesFillTheTableWithoutASixthMenu",
     "1\n1 1 1\n2\n2 2 2\n1\n3 3 3\n2\n4 4 4\n1\n5 5 5\n0\n",
     kBanner + Menu(" 1") + kHumanEntry + Menu(" 2") + kBirdEntry + Menu(" 3") + kHumanEntry +
         Menu(" 4") + kBirdEntry + Menu(" 5") + kHumanEntry + Summary("5", " 3", " 2") +
         HumanInSlot(" 1", "1", "1", "1") + BirdInSlot(" 2", "2", "2", "2") +
         HumanInSlot(" 3", "3", "3", "3") + BirdInSlot(" 4", "4", "4", "4") +
         HumanInSlot(" 5", "5", "5", "5")},
    // The nearest refused values on either side, before and after an enemy:
    // the same enemy number is asked again, without the banner.
    {"ThreeAndMinusOneAreRefused", "3\n\n2\n1 2 3\n-1\n\n0\n\n",
     kBanner + Menu(" 1") + kRefused + Menu(" 1") + kBirdEntry + Menu(" 2") + kRefused +
         Menu(" 2") + Summary("1", " 0", " 1") + BirdInSlot(" 1", "1", "2", "3")},
    // The wait takes only the "1"; the "2" answers the menu shown after it.
    {"LineTypedAtTheNoticeAnswersTheNextMenu", "9\n12\n1 2 3\n0\n\n",
     kBanner + Menu(" 1") + kRefused + Menu(" 1") + kBirdEntry + Menu(" 2") +
         Summary("1", " 0", " 1") + BirdInSlot(" 1", "1", "2", "3")},
    // The type stays 2, so the table fills with birds whose reads all fail.
    {"TextAfterAnAcceptedTypeRepeatsIt", "2\n7 8 9\nabc\n",
     kBanner + Menu(" 1") + kBirdEntry + Menu(" 2") + kBirdEntry + Menu(" 3") + kBirdEntry +
         Menu(" 4") + kBirdEntry + Menu(" 5") + kBirdEntry + Summary("5", " 0", " 5") +
         BirdInSlot(" 1", "7", "8", "9") + BirdInSlot(" 2", "0", "0", "0") +
         BirdInSlot(" 3", "0", "0", "0") + BirdInSlot(" 4", "0", "0", "0") +
         BirdInSlot(" 5", "0", "0", "0")},
    // A sign at the very end is a reply that is not a number: the type stays
    // 2 for one more bird, and only the next menu finds the input ended.
    {"SignAtTheEndRepeatsTheAcceptedType", "2\n1 2 3\n-",
     kBanner + Menu(" 1") + kBirdEntry + Menu(" 2") + kBirdEntry + Menu(" 3") +
         Summary("2", " 0", " 2") + BirdInSlot(" 1", "1", "2", "3") +
         BirdInSlot(" 2", "0", "0", "0")},
    {"TextAsTheFirstReplyEndsTheEntry", "abc\n\n", kBanner + Menu(" 1") + kNoneRegistered},
    {"TextAfterARefusedTypeIsRefusedAgain", "5\n\nabc\n\n0\n\n",
     kBanner + Menu(" 1") + kRefused + Menu(" 1") + kRefused + Menu(" 1") + kNoneRegistered},
    {"EmptyInput", "", kBanner + Menu(" 1") + kNoneRegistered},
    // The input ends while a refused type is held: the menu after the notice ends the entry.
    {"EndOfInputAfterARefusedType", "2\n1 2 3\n7\n",
     kBanner + Menu(" 1") + kBirdEntry + Menu(" 2") + kRefused + Menu(" 2") +
         Summary("1", " 0", " 1") + BirdInSlot(" 1", "1", "2", "3")},
    // The input ends while an accepted type is held: no enemy of zeros follows.
    {"EndOfInputAfterAnAcceptedType", "1\n10 20 30\n",
     kBanner + Menu(" 1") + kHumanEntry + Menu(" 2") + Summary("1", " 1", " 0") +
         HumanInSlot(" 1", "10", "20", "30")},
    {"EndOfInputInsideTheValues", "2\n1 2 3\n1\n10",
     kBanner + Menu(" 1") + kBirdEntry + Menu(" 2") + kHumanEntry + Menu(" 3") +
         Summary("2", " 1", " 1") + BirdInSlot(" 1", "1", "2", "3") +
         HumanInSlot(" 2", "10", "0", "0")},
};

INSTANTIATE_TRANSCRIPTS(EnemyRegistry, kTranscripts);

}  // namespace
