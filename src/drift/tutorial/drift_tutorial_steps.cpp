/*
 * Places a tutorial step within its stage by comparing enum values, so the steps must stay
 * contiguous and in stage order.
 */
#include "drift/tutorial/drift_tutorial_steps.h"

namespace SeqExtension {

std::string Name(TutorialSequence step) {
  return std::string(EnumName(step));
}

// Stage 2 counts five messages, the other stages three. Stage2_5_MessageRaceLeftTurnFinish has the
// value 10, inside 6..12, and so gives {4, 5}.
std::pair<int, int> NumerateMessages(TutorialSequence step) {
  using S = TutorialSequence;
  const int value = static_cast<int>(step);
  const int count = value >= static_cast<int>(S::Stage2_1_BigPopupWelcome) &&
                            value <= static_cast<int>(S::Stage2_7_BigPopupFinish)
                        ? 5
                        : 3;
  switch (step) {
    case S::Stage1_2_MessageAccelerateControl:
    case S::Stage2_2_MessageRaceForward:
    case S::Stage3_2_MessageHighlightTrampoline:
      return {1, count};
    case S::Stage1_3_MessageSteeringControl:
    case S::Stage2_3_MessageRaceLeftTurn:
    case S::Stage3_3_RaceTrampoline:
      return {2, count};
    case S::Stage1_4_MessageBonusPoint:
    case S::Stage2_4_MessageBonus:
    case S::Stage3_4_MessageFreeRace:
      return {3, count};
    case S::Stage2_5_MessageRaceLeftTurnFinish:
      return {4, count};
    case S::Stage2_6_MessageRaceRightTurn:
      return {5, count};
    // Steps without a number of their own, such as the big popups, get 1 and their stage's count.
    default:
      return {1, count};
  }
}

int StageOf(TutorialSequence step) {
  const int value = static_cast<int>(step);
  // Each bound is the last step of its stage: 5 still gives 1, 6 gives 2 and 13 gives 3.
  if (value <= static_cast<int>(TutorialSequence::Stage1_6_BigPopupStageEnd)) return 1;
  if (value <= static_cast<int>(TutorialSequence::Stage2_7_BigPopupFinish)) return 2;
  return 3;
}

}  // namespace SeqExtension
