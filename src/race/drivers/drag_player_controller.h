#pragma once

// Drives the player's car in a drag race. HUD presses only set flags; the race's next fixed
// tick acts on them and records that tick's number into the player's race details, which the
// server re-simulates. Once per rendered frame it updates the HUD's gauges; it grades shifts
// against the optimal shift rpm, handles nitro, and carries the player's end states.
//
// Lifetime: one per race, on the race object. The cars and the HUD are the scene's.

#include "car_scene/racing_car.h"
#include "engine/runtime/component.h"
#include "engine/runtime/delegate.h"
#include "race/hud/drag_hud.h"
#include "race/results/statistics_utils.h"
#include "wire/Distance.h"
#include "wire/Surface.h"

#include <optional>
#include <vector>

namespace wire {
class RaceDetails;
}

class DragPlayerController : public Component {
  REFLECTED;

 public:
  DragPlayerController();

  Callback<> FirstAccelCallback;  // fired once at the first accelerator press
  Event<> OnFinished;             // finished, engine shut down or engine blown
  Event<> onLaunch;
  Event<> OnOverRev;

  void SetDragHud(DragHud* hud);
  DragHud* GetDragHud() const { return dragHud_.get(); }

  void InitController(RacingCar* playerCar, float stockRevLimiter, RacingCar* opponentCar,
                      wire::Distance distance, wire::Surface surface);
  void PrepareCountdown();
  void FixedTick(int tick);
  void StartRace();
  Ptr<wire::RaceDetails> GetRaceDetails();
  void Disqualify();
  void BlowEngine();
  void OnEngineShutdown();
  void OnCountdownStarted() { CountdownBegun = true; }
  void ActivateSemaphore();
  void OnRaceInterrupted() { RaceInterrupted = true; }
  void UpdateRaceTimer(float time);
  void UpdateReactionTimer(float time);

  // HUD presses; they only set flags for the next tick.
  void OnAccelDown();
  void OnAccelUp();
  void OnGear();
  void OnNitro();
  void OnLaunch() { LaunchPressed = true; }
  void OnCheat() { CheatWin = true; }

  bool IsEnded() const { return finished_ || disqualified_ || engineShutdown_; }
  bool PrematureEnded() const { return disqualified_ || engineShutdown_; }
  bool Finished() const { return finished_; }
  void SetFinished(bool value);
  Grade ShiftGrade() const;
  float OptimalLaunchRpm() const;
  const std::vector<float>& LaunchAndShiftPoints() const { return launchAndShiftPoints_; }
  const Ptr<wire::RaceDetails>& RaceDetailsRecord() const { return raceDetails_; }

  // The controller's own state as of the last tick, for the race's state hash.
  uint64_t StateHash() const;

  // The rpm the gauge shows: 0 with a dead engine; electric cars show it above idle.
  float CurrentGaugeRpm() const;

  void LateUpdate() override;

  int CurrentFixedTick = 0;
  bool PlayerFinished = false;
  bool EngineBlown = false;
  bool RaceStarted = false;
  bool LaunchPressed = false;
  bool CountdownBegun = false;
  bool RaceInterrupted = false;
  Grade ShiftGradeOnLastGearShift = Grade::EARLY;
  float OptimalLaunchWidthInRpm = 750.0f;
  float OptimalShiftWidthInRpm = 333.333f;
  // Before the start, how fast a held key raises the revs it asks for and how fast they sink
  // back once it is let go, rpm/s.
  static constexpr float kKeyRevRise = 2000;
  static constexpr float kKeyRevFall = 2500;
  std::optional<bool> CheatWin;

 private:
  void AcceleratorStep();
  void GearStep();
  void NitroStep();
  void CloseOpenPress();
  bool KeyPedal(RacingCar& car, bool byKey);
  bool NitroBurning() const;
  void OnFinishedEvent();
  void SetMarker(int index);

  Ref<DragHud> dragHud_;
  RacingCarRef playerCar_;
  RacingCarRef opponentCar_;
  Ptr<wire::RaceDetails> raceDetails_;
  bool accel_ = false, accelUp_ = false, accelDown_ = false;
  bool gearUp_ = false, turnNitroOn_ = false;
  bool finished_ = false, disqualified_ = false, engineShutdown_ = false;
  bool hasOverRev_ = false;
  bool finishedHandled_ = false;
  float startX_ = 0, finishX_ = 0;
  int nitroTickEnd_ = -1;
  int accelStartTick_ = -1;
  bool pedalDown_ = false;   // the car's accelerator as of the last tick
  float keyRevTarget_ = -1;  // the revs a key asks for before the start; -1: none
  std::vector<float> launchAndShiftPoints_;
};
