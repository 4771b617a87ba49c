#pragma once

// A development game-event race: the scene that carries it sets its switches. It can race a
// test car as the opponent, fix the graphics quality, the surface and the distance, keep the
// scene's own environment instead of the track's, start the countdown at once, skip the intro,
// give both cars nitro, arm the crash checker, keep the player's run details and let the
// opponent's run drive the player's car. No engine blows in it.
//
// Lifetime: the root component of a development race scene that carries it.

#include "race/modes/game_event_race.h"
#include "render/quality_settings.h"
#include "ui/screens/scene_test_car.h"

class RaceEnvironment;

class GameEventRaceDebug : public GameEventRace {
  REFLECTED;

 public:
  Ref<RaceEnvironment> environmentManager;
  SceneTestPlayerCar offlineOpponentCar;
  bool _createCutScene = true;
  bool _saveRaceDetails = false;
  bool _setManualDistance = false;
  wire::Distance _raceDistance = wire::Distance::DISTANCE_1_4;
  bool _useFakeCrash = false;
  bool _useFakeNitro = false;
  bool createTrack = true;
  bool _autoStart = false;
  bool _useAiControllerForPlayer = false;
  wire::Surface debugSurface = wire::Surface::ASPHALT;
  QualityLevel qualityLevel = QualityLevel::Medium;
  Ref<::AiController> aiControllerPlayer;

  void InitRace() override;
  void CreateTrack() override;
  // The opponent from the scene's test car; the player keeps the scene's own car.
  void CreateCarsAsync(Callback<> onComplete) override;
  void PrePhysicsUpdate() override;
  void InitAiController() override;
  void InitCountdown() override;
  void CheckOverRev() override {}
  void ReportFinish(RacingCar* car, float time) override;
  void CreateFinishPoint(wire::Distance distance) override;
  void StartCutScene() override;
};
