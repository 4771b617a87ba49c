#pragma once

// A drag race scene for tests: an environment with start points and a finish line, a race
// mode whose cars are simulated drag cars, and a scripted driver that presses the HUD's
// buttons between frames the way a player would.

#include "engine/runtime/runtime.h"
#include "player/player_cars.h"
#include "race/drag_race_environment.h"
#include "race/drivers/drag_player_controller.h"
#include "race/hud/drag_hud.h"
#include "race/modes/two_car_race.h"
#include "race/results/race_statistics.h"
#include "race/rules/finish_checker_on_tick.h"
#include "race/rules/photo_finish_tracker.h"
#include "sim_drag_car.h"
#include "wire/OpponentGame.h"
#include "wire/PlayerCarModifications.h"
#include "wire/RaceDetails.h"
#include "wire/RaceResult.h"

#include <functional>

namespace race_testing {

// A two-car race whose cars are simulated here and whose end request is answered at once.
class TestTwoCarRace : public TwoCarRace {
  REFLECTED;

 public:
  using TwoCarRace::BeginEndRequest;
  vehicle::VehicleDesc playerDesc, opponentDesc;
  float nitroTorque = 0, nitroTime = 0;
  bool endRequestFails = false;
  int endRequests = 0;
  Ptr<wire::RaceDetails> sentDetails;

  void SceneInitialized() override {
    TwoCarRace::SceneInitialized();
    PrepareRaceAsync();
  }
  void CreateCarsAsync(Callback<> onComplete) override {
    auto opponent = SceneObject::Create("Opponent", GameObject());
    auto opponentCar = opponent->AddComponent<SimDragCar>();
    opponentCar->Build(opponentDesc, simulator, true, nitroTorque, nitroTime);
    RaceCarOpponent = opponentCar.get();
    auto player = SceneObject::Create("Player", GameObject());
    auto playerCar = player->AddComponent<SimDragCar>();
    playerCar->Build(playerDesc, simulator, false, nitroTorque, nitroTime);
    RaceCar = playerCar.get();
    SetSimulator(&simulator);
    InitCars();
    onComplete.Fire();
  }
  bool ReportsRaceEnd() const override { return true; }
  void SendEndRace() override {
    ++endRequests;
    sentDetails = RaceDetails;
    if (endRequestFails) {
      LoadLobby();
    } else {
      OnRaceEndSuccess(nullptr, false, nullptr);
    }
  }
  void OpenResultView() override { ShowResultScreen(RaceEventType, false, true); }
  SimDragCar* Player() const { return dynamic_cast<SimDragCar*>(RaceCar.get()); }
  SimDragCar* Opponent() const { return dynamic_cast<SimDragCar*>(RaceCarOpponent.get()); }

  vehicle::VehicleSimulator simulator;
};

// The same race with the scene cars the car factory builds.
class FactoryTwoCarRace : public TestTwoCarRace {
  REFLECTED;

 public:
  void CreateCarsAsync(Callback<> onComplete) override { TwoCarRace::CreateCarsAsync(onComplete); }
};

// The same race with a traffic light: the player launches with the launch control, and a
// launch before the green light is a jump start.
class TestReactionRace : public TestTwoCarRace {
  REFLECTED;

 public:
  void InitPlayerController() override {
    TestTwoCarRace::InitPlayerController();
    InitReactionPlayerController(true);
  }
  void PlayerStartLogic() override {
    ReactionPlayerStart();
    DragPlayerController* c = PlayerController.get();
    if (c && !c->IsEnded() && !c->RaceStarted && c->LaunchPressed && Tick() >= RaceStartTick) {
      PlayerStart();
    }
  }
  void OpponentStartLogic() override { ReactionOpponentStartLogic(); }
};

// Presses the HUD's buttons once per frame: the accelerator from the first frame on the
// controller accepts it, shifts at the optimal point shown on the tachometer, and one nitro
// shot from a tick on.
class ScriptedDriver : public Component {
  REFLECTED;

 public:
  Ref<TestTwoCarRace> race;
  bool drive = true;  // shift and fire nitro; false: only start the countdown
  int nitroFromTick = -1;

  void Update() override {
    TestTwoCarRace* r = race.get();
    DragHud* hud = r ? r->GetDragHud() : nullptr;
    DragPlayerController* c = r ? r->PlayerController.get() : nullptr;
    if (!r || !hud || !c) return;
    if (!pressed_ && c->FirstAccelCallback) {
      pressed_ = true;
      hud->OnAcceleratorDown.Fire();
      if (!drive) hud->OnAcceleratorUp.Fire();
      return;
    }
    if (!drive || !c->RaceStarted || c->IsEnded()) return;
    if (hud->ShownRpm() >= hud->OptimalRpm() - 150) hud->OnGear.Fire();
    if (nitroFromTick >= 0 && !nitroFired_ && r->Tick() >= nitroFromTick) {
      nitroFired_ = true;
      hud->OnNitro.Fire();
    }
  }

 private:
  bool pressed_ = false, nitroFired_ = false;
};

// The scene: environment, start points 4 m apart, the finish line; the race object.
struct RaceScene {
  Ptr<SceneObject> environment;
  Ptr<SceneObject> raceObject;
  Ref<TestTwoCarRace> race;
  Ref<ScriptedDriver> driver;

  explicit RaceScene(const Ptr<wire::OpponentGame>& opponent,
                     const std::function<void(TestTwoCarRace&)>& configure, bool reaction = false,
                     bool factoryCars = false) {
    environment = SceneObject::Create("Environment");
    auto env = environment->AddComponent<DragRaceEnvironment>();
    auto start = SceneObject::Create("StartPoint", environment.get());
    auto startOpponent = SceneObject::Create("StartPointOpponent", environment.get());
    startOpponent->SetPosition({0, 0, 4});
    auto finish = SceneObject::Create("Finish", environment.get());
    env->startPoint = start.get();
    env->startPointOpponent = startOpponent.get();
    env->finishChecker = finish->AddComponent<FinishCheckerOnTick>().get();
    env->photoFinishTracker = environment->AddComponent<PhotoFinishTracker>().get();
    raceObject = SceneObject::Create("TestTwoCarRace");
    raceObject->SetActive(false);
    Ptr<TestTwoCarRace> r;
    if (factoryCars) {
      r = raceObject->AddComponent<FactoryTwoCarRace>();
    } else if (reaction) {
      r = raceObject->AddComponent<TestReactionRace>();
    } else {
      r = raceObject->AddComponent<TestTwoCarRace>();
    }
    r->OpponentGame = opponent;
    configure(*r);
    race = r.get();
    driver = raceObject->AddComponent<ScriptedDriver>().get();
    driver->race = race;
    raceObject->SetActive(true);
  }
};

inline Ptr<wire::OpponentGame> OpponentWithRun(Ptr<wire::RaceDetails> run) {
  auto game = New<wire::OpponentGame>();
  if (!run) {
    run = New<wire::RaceDetails>();
    run->SetDistance(wire::Distance::DISTANCE_1_4);
  }
  game->SetRaceDetails(run);
  return game;
}

}  // namespace race_testing
