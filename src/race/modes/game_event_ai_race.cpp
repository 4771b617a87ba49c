/*
 * When the switch is on, InitAiController puts an extra controller on the player's car, loaded
 * with the opponent's race details, and PrePhysicsUpdate steps it once per call with the race's
 * tick, after the base has done its own work.
 */
#include "race/modes/game_event_ai_race.h"

#include "engine/runtime/scene_object.h"
#include "events/game_event_manager.h"
#include "player/player_cars.h"
#include "player/profile/game_event.h"
#include "race/drivers/ai_controller.h"
#include "wire/OpponentGame.h"
#include "wire/RaceAwards.h"
#include "wire/RaceDetails.h"

REFLECT(GameEventAIRace, GameEventRace, FIELD(UseAIForPlayerCar));

void GameEventAIRace::InitAiController() {
  GameEventRace::InitAiController();
  if (!UseAIForPlayerCar) return;
  RacingCar* car = RaceCar.get();
  if (!car) return;
  // The car's owner may be the scene object itself or a component attached to one, so both are
  // tried.
  SceneObject* object = dynamic_cast<SceneObject*>(&car->Owner());
  if (!object) {
    if (auto* component = dynamic_cast<Component*>(&car->Owner())) object = component->GameObject();
  }
  if (!object) return;
  Ptr<AiEventController> ai = object->AddComponent<AiEventController>();
  ai->Init(car);
  ai->SetRaceData(OpponentGame ? OpponentGame->RaceDetails() : nullptr);
  aiPlayerCar = ai.get();
}

void GameEventAIRace::PrePhysicsUpdate() {
  GameEventRace::PrePhysicsUpdate();
  if (!UseAIForPlayerCar) return;
  if (::AiController* ai = aiPlayerCar.get()) ai->FixedTick(Tick());
}
