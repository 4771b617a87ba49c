#pragma once

// The drift tutorial's script: its 19 steps over three stages, each step's name being the
// text key of its message, and the numbering of the messages within a stage ("2/3").

#include <cstdint>
#include <string>
#include <utility>

#include "engine/runtime/reflection.h"

enum class TutorialSequence : int32_t {
  Stage1_1_BigPopupWelcome = 0,
  Stage1_2_MessageAccelerateControl = 1,
  Stage1_3_MessageSteeringControl = 2,
  Stage1_4_MessageBonusPoint = 3,
  Stage1_5_Race = 4,
  Stage1_6_BigPopupStageEnd = 5,
  Stage2_1_BigPopupWelcome = 6,
  Stage2_2_MessageRaceForward = 7,
  Stage2_3_MessageRaceLeftTurn = 8,
  Stage2_4_MessageBonus = 9,
  Stage2_5_MessageRaceLeftTurnFinish = 10,
  Stage2_6_MessageRaceRightTurn = 11,
  Stage2_7_BigPopupFinish = 12,
  Stage3_1_BigPopupWelcome = 13,
  Stage3_2_MessageHighlightTrampoline = 14,
  Stage3_3_RaceTrampoline = 15,
  Stage3_4_MessageFreeRace = 16,
  Stage3_5_RaceFree = 17,
  Stage3_6_BigPopupTutorEnd = 18,
};
REFLECT_ENUM(TutorialSequence, Stage1_1_BigPopupWelcome, Stage1_2_MessageAccelerateControl,
             Stage1_3_MessageSteeringControl, Stage1_4_MessageBonusPoint, Stage1_5_Race,
             Stage1_6_BigPopupStageEnd, Stage2_1_BigPopupWelcome, Stage2_2_MessageRaceForward,
             Stage2_3_MessageRaceLeftTurn, Stage2_4_MessageBonus,
             Stage2_5_MessageRaceLeftTurnFinish, Stage2_6_MessageRaceRightTurn,
             Stage2_7_BigPopupFinish, Stage3_1_BigPopupWelcome, Stage3_2_MessageHighlightTrampoline,
             Stage3_3_RaceTrampoline, Stage3_4_MessageFreeRace, Stage3_5_RaceFree,
             Stage3_6_BigPopupTutorEnd);

namespace SeqExtension {

// The step's name, which is also the key of its text.
std::string Name(TutorialSequence step);
// The message's number within its stage and the stage's message count.
std::pair<int, int> NumerateMessages(TutorialSequence step);
// 1, 2 or 3.
int StageOf(TutorialSequence step);

}  // namespace SeqExtension
