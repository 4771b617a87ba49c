#pragma once

// A new player's very first race: a half-mile run alone in the tutorial car on the night
// street, driven step by step. It waits for the opening message to be accepted, plays the
// intro, asks for the throttle, slows time almost to a stop to ask for the first gear shift,
// and after the finish hands over to the login flow, which shows what comes next. Nothing is
// sent to the server and no result screen is shown; pausing never interrupts it.
//
// Lifetime: the root component of the race scene, made from the template "tutorials/
// RaceTutorial" once the track has loaded.

#include <functional>

#include "offline/garage/offline_test_car_manager.h"
#include "race/modes/single_car_race.h"

class LoginManager;
class MusicController;
class RaceFpsSampler;
class RaceTutorialHelper;

class RaceTutorial : public SingleCarRace {
  REFLECTED;

 public:
  static constexpr const char* TutorialCarAsset = "golf_gti";
  // The car the tutorial race is driven in; set in the scene, the tutorial car by default.
  OfflineTestCarManager::TestPlayerCar offlineCar{{.assetName = TutorialCarAsset}};
  static constexpr float GradeWindowScale = 1.5f;
  static constexpr const char* RaceStartMessage = "tutorial-raceStart";
  static constexpr const char* ShiftGearsMessage = "tutorial-shiftGears";

  Inject<LoginManager> loginManager{this};

  wire::Distance GetDistance() const override { return wire::Distance::DISTANCE_1_2; }
  void InitRace() override;
  void InstantiateRaceResultScreens() override {}
  Ptr<::PlayerCar> GetPlayerCar() override;
  void PrePhysicsUpdate() override;
  void ReportFinish(RacingCar* car, float time) override;
  void StartRace() override;
  void CheckOverRev() override {}
  void CheckEngineShutdown() override {}
  void OnApplicationPause(bool) override {}

  // The tutorial's own car: a catalogue car of id -1 of the tutorial asset, with its physics.
  Ptr<::PlayerCar> CreateTutorialCar();

  bool Finished() const { return finished_; }

 protected:
  void Awake() override;
  void OnDestroy() override;

 private:
  // The tutorial's music, made by InitMusic and faded out at the countdown.
  void InitMusic();
  Ref<MusicController> music_;
  Ref<RaceFpsSampler> fpsSampler_;
  [[nodiscard]] Routine WaitTutorialMessage();
  void StartUserInteraction();
  void ShowTutorialMessage(const std::string& id);
  void Countdown();
  void ShowShiftGearMessage();
  [[nodiscard]] Routine StopTimeAndShowTutorialMessage();
  [[nodiscard]] Routine PauseRace(float target, float speed);
  [[nodiscard]] Routine ShowRaceEndMessage();

  std::unique_ptr<RaceTutorialHelper> tutorialHelper_;
  bool finished_ = false;
};

// The pointers that guide the player during a race, and the one-time trigger of the
// shift-gears message: the first shift graded perfect or over-rev, after the launch.
class RaceTutorialHelper {
 public:
  static constexpr float DEFAULT_NITRO_TUTORDELAY = 1.5f;
  static constexpr int TickThreshold = 276;
  static constexpr float AcceleratorThreshold = 0.9f;

  RaceTutorialHelper(DragRace& race, std::function<void()> showShiftGearsMessage);

  // Once per physics tick, from the race: works the pointers out and shows them on the HUD.
  void Update();

 private:
  void UpdatePointers();
  void UpdateNitrotutor();

  DragRace& race_;
  std::function<void()> showShiftGearsMessage_;
  bool shiftGearsMessageWasShown_ = false;
  bool acceleratorPointer_ = false, gearUpPointer_ = false, nitroPointer_ = false;
  float nitroTutorDelay_ = DEFAULT_NITRO_TUTORDELAY;
};
