#include <string>

#include "enemy_texts.h"
#include "transcript.h"

namespace {

const std::string kBanner = EntryBanner("3");

// The type menu for the enemy numbered `number`.
std::string Menu(const std::string& number) {
  return TypeMenu("#===================================#\n", number);
}

const std::string kRefused = Refused("違うわー");

// Both summary boxes are followed by a blank line.
const std::string kNone = kNoneRegistered + "\n";

std::string Summary(const std::string& count) { return Registered(count) + "\n"; }

const Transcript kTranscripts[] = {
    {"HumanoidThenBird", "1\n10 20 30\n2\n40 50 60\n0\n\n",
     kBanner + Menu("1") + kHumanEntry + Menu("2") + kBirdEntry + Menu("3") + Summary("2") +
         HumanInSlot(" 1", "10", "20", "30") + BirdInSlot(" 2", "40", "50", "60")},
    {"ZeroAtOnce", "0\n\n", kBanner + Menu("1") + kNone},
    {"ThreeEnemiesFillTheTableWithoutAFourthMenu", "2\n1 1 1\n1\n2 2 2\n2\n3 3 3\n0\n",
     kBanner + Menu("1") + kBirdEntry + Menu("2") + kHumanEntry + Menu("3") + kBirdEntry +
         Summary("3") + BirdInSlot(" 1", "1", "1", "1") + HumanInSlot(" 2", "2", "2", "2") +
         BirdInSlot(" 3", "3", "3", "3")},
    // The nearest refused values on either side, before and after an enemy:
    // the same enemy number is asked again, without the banner.
    {"ThreeAndMinusOneAreRefused", "3\n\n2\n1 2 3\n-1\n\n0\n\n",
     kBanner + Menu("1") + kRefused + Menu("1") + kBirdEntry + Menu("2") + kRefused + Menu("2") +
         Summary("1") + BirdInSlot(" 1", "1", "2", "3")},
    // The wait takes only the "1"; the "2" answers the menu shown after it.
    {"LineTypedAtTheNoticeAnswersTheNextMenu", "9\n12\n1 2 3\n0\n\n",
     kBanner + Menu("1") + kRefused + Menu("1") + kBirdEntry + Menu("2") + Summary("1") +
         BirdInSlot(" 1", "1", "2", "3")},
    // The type stays 1, so the table fills with humanoids whose reads all fail.
    {"TextAfterAnAcceptedTypeRepeatsIt", "1\n7 8 9\nabc\n",
     kBanner + Menu("1") + kHumanEntry + Menu("2") + kHumanEntry + Menu("3") + kHumanEntry +
         Summary("3") + HumanInSlot(" 1", "7", "8", "9") + HumanInSlot(" 2", "0", "0", "0") +
         HumanInSlot(" 3", "0", "0", "0")},
    // A sign at the very end is a reply that is not a number: the type stays
    // 2 for one more bird, and only the next menu finds the input ended.
    {"SignAtTheEndRepeatsTheAcceptedType", "2\n1 2 3\n-",
     kBanner + Menu("1") + kBirdEntry + Menu("2") + kBirdEntry + Menu("3") + Summary("2") +
         BirdInSlot(" 1", "1", "2", "3") + BirdInSlot(" 2", "0", "0", "0")},
    {"TextAsTheFirstReplyEndsTheEntry", "abc\n\n", kBanner + Menu("1") + kNone},
    {"TextAfterARefusedTypeIsRefusedAgain", "5\n\nabc\n\n0\n\n",
     kBanner + Menu("1") + kRefused + Menu("1") + kRefused + Menu("1") + kNone},
    {"EmptyInput", "", kBanner + Menu("1") + kNone},
    // The input ends while a refused type is held: the menu after the notice ends the entry.
    {"EndOfInputAfterARefusedType", "2\n1 2 3\n7\n",
     kBanner + Menu("1") + kBirdEntry + Menu("2") + kRefused + Menu("2") + Summary("1") +
         BirdInSlot(" 1", "1", "2", "3")},
    // The input ends while an accepted type is held: no enemy of zeros follows.
    {"EndOfInputAfterAnAcceptedType", "1\n10 20 30\n",
     kBanner + Menu("1") + kHumanEntry + Menu("2") + Summary("1") +
         HumanInSlot(" 1", "10", "20", "30")},
    {"EndOfInputInsideTheValues", "2\n1 2 3\n1\n10",
     kBanner + Menu("1") + kBirdEntry + Menu("2") + kHumanEntry + Menu("3") + Summary("2") +
         BirdInSlot(" 1", "1", "2", "3") + HumanInSlot(" 2", "10", "0", "0")},
};

INSTANTIATE_TRANSCRIPTS(EnemyRoster, kTranscripts);

}  // namespace
