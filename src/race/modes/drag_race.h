#pragma once

// The base of every drag mode: the fixed-step race loop in which everything the server later
// re-simulates happens in one fixed order, the countdown, the finish and the finish time, the
// engine checks, the stopping of a car that left the race early, and the player's race
// details for the end request.
//
// The loop, at every fixed step while `PhysicsEnabled` is set:
//   1. PrePhysicsUpdate: the player's start and inputs, then (two-car modes) the opponent's;
//   2. UpdateAccelarationAndTractionControl of the player's car, then the opponent's;
//   3. one step of the vehicle simulator;
//   4. Tick + 1;
//   5. PostPhysicsUpdate: the finish check, the race timer, the engine checks, the premature
//      stop, then the modes' own steps.
// HUD presses between two steps are acted on in the next step, which records its number.

#include "car_scene/audio/engine_blow_randomizer.h"
#include "race/hud/drag_hud.h"
#include "race/race.h"
#include "wire/Distance.h"
#include "wire/GearboxTuning.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

class DragPlayerController;
class FinishCheckerOnTick;
class FullPlayerStatistics;
class DragRaceEnvironment;
class FinishSound;
class RaceGraphicsController;
class PlayerCar;
class RaceResultScreen;
class RaceResultScreenController;
class ScreenController;
namespace vehicle {
class VehicleSimulator;
}
namespace wire {
class PlayerCarRecords;
class RaceDetails;
class GearboxTuning;
}  // namespace wire

class DragRace : public Race {
  REFLECTED;

 public:
  DragRace();
  ~DragRace() override;

  Callback<> OnCarPrematurelyStoped;
  bool PhysicsEnabled = false;
  int CarPrematurelyStopedTick = 0;
  int RaceStartTick = 225;
  int PreCountdownTick = 75;
  int SemaphoreLightLengthInTicks = 37;
  int CountdownIntervalInTicks = 50;
  Ptr<::PlayerCar> PlayerCar;
  Ptr<wire::GearboxTuning> PlayerCarGearboxTuning;
  RacingCarRef RaceCar;
  Ptr<wire::RaceDetails> RaceDetails;
  Ref<FinishCheckerOnTick> FinishChecker;
  std::unique_ptr<EngineBlowRandomizer> BlowRandomizer;
  Ref<FullPlayerStatistics> PlayerStatistics;
  Ref<DragPlayerController> PlayerController;
  // The result screen of this race's event type, made hidden while the race loads so that it
  // opens without a hitch: the older one or the newer one, never both.
  Ref<RaceResultScreenController> oldRaceResultScreen;
  Ref<RaceResultScreen> newRaceResultScreen;

  int Tick() const { return tick_; }
  // The race's state after the last tick: its tick, the cars it simulates, the player's
  // controller and the finish line. Two runs of the same race with the same presses give the
  // same hashes tick by tick, in every build.
  virtual uint64_t StateHash() const;
  // One state hash per tick run so far, the first after tick 0.
  const std::vector<uint64_t>& TickHashes() const { return tickHashes_; }
  const Ptr<::PlayerCar>& PlayerGarageCar() const { return PlayerCar; }
  RacingCar* PlayerRaceCar() const { return RaceCar.get(); }
  // The career's current stage and race, one-based; 0 without a career.
  int CurrentStage() const;
  int CurrentRace() const;
  bool IsRaceStarted() const { return tick_ >= RaceStartTick; }
  DragRaceEnvironment* Env() const;
  DragHud* GetDragHud() const { return hud.get(); }

  // The simulator that moves the scene's cars; the scene's car factory owns it.
  void SetSimulator(vehicle::VehicleSimulator* simulator) { simulator_ = simulator; }

  void SceneInitialized() override;
  Ref<DragHud> CreateHud() override;
  void FixedUpdate() override;

  virtual wire::Distance GetDistance() const { return wire::Distance::DISTANCE_1_4; }
  virtual void EnableRaceCameraControllers();
  virtual void UpdateAccelarationAndTractionControl();
  // CreateResultScreen in the drag race; modes add the screens they show.
  virtual void InstantiateRaceResultScreens();
  // Loads the racers' portraits into the result screen in use (the player's here).
  virtual void SetAvatarsForRaceResult();
  virtual void SetOldAvatarsForRaceResult();
  // Gives a result screen that is about to be filled the mode's own buttons.
  virtual void ConfigureResultScreen(RaceResultScreen& screen) {}
  virtual void InitRace();
  virtual Ptr<::PlayerCar> GetPlayerCar();
  virtual void InitStatistics();
  virtual void CreateFinishPoint(wire::Distance distance);
  virtual void PrePhysicsUpdate();
  virtual void PlayerStartLogic();
  virtual void PostPhysicsUpdate();
  virtual void CheckEngineShutdown();
  virtual void ReportEngineStalled();
  virtual void CheckOverRev();
  virtual void ReportCrash();
  virtual void ReportEngineBlown();
  virtual void ReportFinish(RacingCar* car, float time);
  virtual Ptr<wire::RaceDetails> FillRaceDetails(float time, wire::Distance distance);
  virtual void OnCarStopped(RacingCar* car) {}
  virtual void StartRace();
  virtual void OnCountdownStarted();
  virtual bool TracksGameStatsRaceCompleted() const { return true; }

  bool ShouldSkipApplicationPause() const override;
  void OnRaceInterrupted() override;
  void HideHud() override;
  void ClearRaceScene(Callback<> continuation) override;
  void ProcessAfterRace() override;

  void InitPlayerController();
  // Vibration on the player car's brake, accelerator, start, shifts, nitro and over-revving.
  void AttachVibration();
  void AttachOverRevVibration();
  bool vibrationAttached_ = false;
  void InitFinishSound();
  void InitFinish(RacingCar* playerCar, RacingCar* opponentCar);
  void ActivateCrashChecker();
  void ProccessCountdown();
  // Shows a countdown number on the HUD, or the start signal for 0.
  void AnimateCoundown(int number);
  // Seconds since `startTick` for display and analytics, with a random last digit or two.
  float GetTimeFromTick(int startTick) const;
  // The player car's rank as the race events report it; 0 without a car.
  int PlayerCarRank() const;
  void PrematurelyStopCar(Callback<> callback);
  void BlowEngine();
  bool IsPlayerFinishedCorrectly(RacingCar* car) const;
  void SendRaceCompletedGameStatsEvent();
  static bool IsNewRaceResultScreen(wire::EventType type);
  // The player car's records for this race's distance; null without any.
  Ptr<wire::PlayerCarRecords> GetRecords() const;
  // Makes the result screen of `RaceEventType` hidden and loads the portraits into it.
  void CreateResultScreen();
  RaceResultScreen* CreateNewResultScreen();
  RaceResultScreenController* CreateOldResultScreen();
  // The hidden result screen, made now if the race has none, activated for filling.
  RaceResultScreen* TakeNewResultScreen();
  RaceResultScreenController* TakeOldResultScreen();
  // Stock rev limiter and durability of a player car; the car's own limiter and no
  // durability when the records lack them.
  static float StockRevLimiter(const ::PlayerCar* car, float fallback);
  static int Durability(const ::PlayerCar* car);

 protected:
  int tick_ = 0;
  vehicle::VehicleSimulator* simulator_ = nullptr;

 private:
  Ref<FinishSound> finishSound_;
  std::vector<uint64_t> tickHashes_;
};
