#include <string>

#include "enemy_texts.h"
#include "transcript.h"

namespace {

// The whole dialogue of one run that shows the six values given, the
// humanoid's first.
std::string Dialogue(const std::string& humanHp, const std::string& humanAttack,
                     const std::string& walkSpeed, const std::string& birdHp,
                     const std::string& birdAttack, const std::string& flySpeed) {
  return kHumanEntry + kBirdEntry + HumanValues(humanHp, humanAttack, walkSpeed) +
         BirdValues(birdHp, birdAttack, flySpeed);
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
