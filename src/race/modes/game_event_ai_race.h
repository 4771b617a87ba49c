#pragma once

// A game-event race whose scene can let the opponent's recorded run drive the player's car as
// well (`UseAIForPlayerCar`, set in the scene): both cars then replay the same run tick by tick,
// as the server would re-simulate it. Without the switch it is the plain game-event race.
//
// Lifetime: the root component of a race scene that carries it.

#include "race/modes/game_event_race.h"

class GameEventAIRace : public GameEventRace {
  REFLECTED;

 public:
  bool UseAIForPlayerCar = false;
  Ref<::AiController> aiPlayerCar;

  void InitAiController() override;
  void PrePhysicsUpdate() override;
};
