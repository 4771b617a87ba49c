/*
 * Turns HUD input into car commands and a tick-stamped record of them, from the countdown to the
 * finish. InitController expects a car already standing at the start and a HUD set through
 * SetDragHud; PrepareCountdown then opens a fresh record, and FixedTick consumes the pending flags
 * in the order accelerator, gear, nitro. Until the car has started, a rev target can stand between
 * the input and the pedal. A finish, a blown engine and an engine shutdown all meet in
 * OnFinishedEvent, which closes the record of a nitro still burning.
 */
#include "race/drivers/drag_player_controller.h"

#include "car_scene/physics/car_calculator.h"
#include "engine/vehicle/vehicle.h"
#include "race/hud/drag_hud.h"
#include "race/race_constants.h"
#include "race/rules/distance_utils.h"
#include "race/rules/race_state_hash.h"
#include "wire/RaceDetails.h"

#include <algorithm>

REFLECT(DragPlayerController, Component, FIELD(CurrentFixedTick), FIELD(PlayerFinished),
        FIELD(EngineBlown), FIELD(RaceStarted), FIELD(LaunchPressed), FIELD(CountdownBegun),
        FIELD(OptimalLaunchWidthInRpm), FIELD(OptimalShiftWidthInRpm));

DragPlayerController::DragPlayerController() : raceDetails_(New<wire::RaceDetails>()) {}

void DragPlayerController::SetDragHud(DragHud* hud) {
  dragHud_ = hud;
  if (!hud) return;
  hud->OnAcceleratorUp += {this, &DragPlayerController::OnAccelUp};
  hud->OnAcceleratorDown += {this, &DragPlayerController::OnAccelDown};
  hud->OnGear += {this, &DragPlayerController::OnGear};
  hud->OnNitro += {this, &DragPlayerController::OnNitro};
  hud->OnLaunch += {this, &DragPlayerController::OnLaunch};
  // Cheat presses are heard only in a development build; otherwise no handler is attached and the
  // HUD's cheat control is switched off.
  if (RaceRules::kDevelopmentBuild) {
    hud->OnCheat += {this, &DragPlayerController::OnCheat};
  } else {
    hud->SetCheatEnabled(false);
  }
}

void DragPlayerController::InitController(RacingCar* playerCar, float stockRevLimiter,
                                          RacingCar* opponentCar, wire::Distance distance,
                                          wire::Surface surface) {
  playerCar_ = playerCar;
  opponentCar_ = opponentCar;
  // The player's car must not be null. A null opponent is allowed and only hides the opponent's
  // path on the HUD.
  auto& physics = playerCar->Physics();
  launchAndShiftPoints_ =
      CarCalculator::OptimalLaunchAndShiftPointsRpm(physics.Desc(), stockRevLimiter);
  hasOverRev_ = false;
  // The course is measured from where the car's front stands now, so the car has to be placed
  // before this call.
  startX_ = playerCar->FrontX();
  finishX_ = startX_ + DistanceUtils::ToValue(distance);
  if (DragHud* hud = dragHud_.get()) {
    hud->SetRevLimiter(physics.RevLimiter(), stockRevLimiter, physics.IdleRpm(),
                       playerCar->IsElectric());
    hud->SetOptimalRpm(OptimalLaunchRpm(), OptimalLaunchWidthInRpm);
    hud->SetOpponentPathEnabled(opponentCar != nullptr);
    hud->SetDistance(distance);
    hud->SetGearsCount(physics.NumGears());
    hud->SetNitroTime(playerCar->NitroTime());
    hud->SetSurface(surface);
    hud->Show();
    hud->SetRaceTime(0);
    hud->SetSpeed(0);
  }
  RaceStarted = LaunchPressed = CountdownBegun = false;
  accelDown_ = gearUp_ = false;
  OnFinished += {this, &DragPlayerController::OnFinishedEvent};
}

void DragPlayerController::PrepareCountdown() {
  // These containers must exist before the first tick, because the accelerator and gear steps skip
  // recording while they are null. New ones also drop the entries of an earlier countdown.
  raceDetails_->SetPreparationFrames(New<Map<int32_t, int32_t>>());
  raceDetails_->SetGearFrames(New<List<int32_t>>());
  if (RacingCar* car = playerCar_.get()) {
    // The record keeps whole rpm: an idle of 850.7 becomes 850700 and then 850.
    int idle = static_cast<int>(car->Physics().IdleRpm() * 1000);
    raceDetails_->SetStartRPM(idle / 1000);
  }
  CurrentFixedTick = 0;
}

void DragPlayerController::FixedTick(int tick) {
  CurrentFixedTick = tick;
  AcceleratorStep();
  GearStep();
  NitroStep();
}

void DragPlayerController::AcceleratorStep() {
  RacingCar* car = playerCar_.get();
  // Each handler clears the other's flag, so the latest input between two ticks decides.
  if (accelDown_) {
    accelDown_ = false;
    accel_ = true;
  } else if (accelUp_) {
    accel_ = false;
    accelUp_ = false;
  }
  bool started = car && car->CarStarted();
  DragHud* hud = dragHud_.get();
  bool pedal = accel_;
  if (car && !started) pedal = KeyPedal(*car, hud && hud->AcceleratorHeld());
  // Presses are recorded as the car gets them, so that a re-simulation sees the same revs.
  auto& frames = raceDetails_->PreparationFrames();
  // Only a change of the pedal is recorded: going down notes the tick, going up stores the pair. A
  // press from tick 40 to tick 55 becomes the entry 40 to 55.
  if (pedal && !pedalDown_) {
    accelStartTick_ = CurrentFixedTick;
  } else if (!pedal && pedalDown_) {
    if (accelStartTick_ >= 0 && frames && !frames->Contains(accelStartTick_)) {
      frames->Set(accelStartTick_, CurrentFixedTick);
    }
  }
  pedalDown_ = pedal;
  if (!car) return;
  // After the start the pedal command is no longer sent from here. A press held across the start
  // gets the current tick as its end.
  if (!started) {
    car->PressAccelerator(pedal);
  } else {
    CloseOpenPress();
  }
}

// A key, the trigger and the on-screen pedal are each either down or up, and with the clutch
// pressed a free engine gains some 30,000 rpm a second at full throttle: held, it would pass
// the launch window within a tick. So before the start the player's control asks for revs
// instead, which climb at a pace the eye can follow while it is held and sink back once it is
// let go, and the pedal is pressed in each tick in which the engine is below them. A held
// control brings the needle up to the window; short taps keep it there. A press that no
// control of the player's made (a scripted driver's) reaches the pedal directly.
bool DragPlayerController::KeyPedal(RacingCar& car, bool byKey) {
  // A target below 0 means that nobody is asking for revs through a held control.
  if (!byKey && keyRevTarget_ < 0) return accel_;
  const vehicle::Vehicle& physics = car.Physics();
  float rpm = physics.EngineRpm();
  // The target starts from the engine's real rpm, so a press causes no jump. Held for 1.5 s from
  // 1000 rpm it climbs by 3000 to 4000, unless the rev limiter caps it; let go, it is back at 1000
  // after 1.2 s.
  if (byKey && accel_) {
    if (keyRevTarget_ < 0) keyRevTarget_ = rpm;
    keyRevTarget_ += kKeyRevRise * vehicle::kFixedStep;
    keyRevTarget_ = std::min(keyRevTarget_, physics.RevLimiter());
  } else {
    keyRevTarget_ -= kKeyRevFall * vehicle::kFixedStep;
    // At idle the target is dropped, and the next press starts again from the rpm of that moment.
    if (keyRevTarget_ <= physics.IdleRpm()) {
      keyRevTarget_ = -1;
      return accel_;
    }
  }
  return rpm < keyRevTarget_;
}

void DragPlayerController::CloseOpenPress() {
  auto& frames = raceDetails_->PreparationFrames();
  // An entry already stored is kept, so repeated calls do no harm: once 40 to 55 is in the map,
  // tick 56 cannot stretch it. A start tick of -1 means there has been no press yet.
  if (accelStartTick_ >= 0 && frames && !frames->Contains(accelStartTick_)) {
    frames->Set(accelStartTick_, CurrentFixedTick);
  }
}

void DragPlayerController::GearStep() {
  if (!gearUp_) return;
  gearUp_ = false;
  RacingCar* car = playerCar_.get();
  if (!car) return;
  auto& physics = car->Physics();
  // In top gear the press is used up without a record, so GearFrames holds just the ticks at which
  // GearUp was called.
  if (physics.Gear() >= physics.NumGears()) return;
  if (auto& gears = raceDetails_->GearFrames()) gears->Add(CurrentFixedTick);
  car->GearUp();
  DragHud* hud = dragHud_.get();
  // The grade is of the rpm shown for the gear just left, against its own window.
  ShiftGradeOnLastGearShift = hud ? hud->RpmGrade() : Grade::EARLY;
  // The HUD may move on only after the grade is taken, since SetMarker replaces the window it was
  // measured against.
  if (hud) hud->SetGear(physics.Gear());
  SetMarker(physics.Gear());
  if (ShiftGradeOnLastGearShift == Grade::OVERREV) OnOverRev.Fire();
}

void DragPlayerController::SetMarker(int index) {
  // Index 0 is the launch rpm and index n the shift point of gear n. A gear without a point leaves
  // the previous marker and red line in place.
  if (index < 0 || index >= static_cast<int>(launchAndShiftPoints_.size())) return;
  float rpm = launchAndShiftPoints_[static_cast<size_t>(index)];
  if (DragHud* hud = dragHud_.get()) hud->SetOptimalRpm(rpm, OptimalShiftWidthInRpm);
  if (RacingCar* car = playerCar_.get()) car->SetRedLineRpm(rpm);
}

void DragPlayerController::NitroStep() {
  RacingCar* car = playerCar_.get();
  if (!car) return;
  if (turnNitroOn_) {
    turnNitroOn_ = false;
    car->ApplyNitro(true);
    // The cast drops a partial step: a nitro time worth 10.7 steps ends 10 ticks later. The end is
    // found by an exact match below, so ticks must not be skipped.
    nitroTickEnd_ = CurrentFixedTick + static_cast<int>(car->NitroTime() / vehicle::kFixedStep);
    raceDetails_->SetNitroStart(CurrentFixedTick);
  } else if (CurrentFixedTick == nitroTickEnd_) {
    car->ApplyNitro(false);
    raceDetails_->SetNitroEnd(CurrentFixedTick);
  }
}

void DragPlayerController::StartRace() {
  if (DragHud* hud = dragHud_.get()) hud->StartRace(static_cast<int>(launchAndShiftPoints_.size()));
  onLaunch.Fire();
  // A list holding just the launch point has no shift to mark, so the launch marker stays.
  if (launchAndShiftPoints_.size() >= 2) SetMarker(1);
  raceDetails_->SetStartTick(CurrentFixedTick + 1);
  RaceStarted = true;
}

bool DragPlayerController::NitroBurning() const {
  // Nitro counts as burning while its recorded end lies before its recorded start. Starts earlier
  // than the first tick after the preparation do not count.
  return raceDetails_->NitroStart() >= RaceRules::PREPARATION_TICKS + 1 &&
         raceDetails_->NitroEnd() < raceDetails_->NitroStart();
}

void DragPlayerController::OnFinishedEvent() {
  // More than one kind of ending can fire OnFinished in the same race; only the first is handled.
  // The end tick set below also makes NitroBurning false, so GetRaceDetails does not overwrite it.
  if (finishedHandled_) return;
  finishedHandled_ = true;
  OnFinished -= {this, &DragPlayerController::OnFinishedEvent};
  if (NitroBurning()) {
    if (RacingCar* car = playerCar_.get()) car->ApplyNitro(false);
    raceDetails_->SetNitroEnd(CurrentFixedTick + 1);
  }
  if (DragHud* hud = dragHud_.get()) hud->PlayerFinished();
}

Ptr<wire::RaceDetails> DragPlayerController::GetRaceDetails() {
  // This flag also freezes the gauges in LateUpdate. The caller gets the controller's own record,
  // not a copy.
  PlayerFinished = true;
  if (NitroBurning()) raceDetails_->SetNitroEnd(CurrentFixedTick);
  return raceDetails_;
}

void DragPlayerController::SetFinished(bool value) {
  finished_ = value;
  if (value) OnFinished.Fire();
}

void DragPlayerController::Disqualify() {
  // Unlike the other endings, a disqualification raises no OnFinished.
  disqualified_ = true;
  if (DragHud* hud = dragHud_.get()) hud->Disqualify();
}

void DragPlayerController::BlowEngine() {
  // A press still held when the engine blows needs its end tick, or the record would lack that
  // press.
  CloseOpenPress();
  EngineBlown = true;
  if (DragHud* hud = dragHud_.get()) hud->EngineBlown();
  OnFinished.Fire();
}

void DragPlayerController::OnEngineShutdown() {
  engineShutdown_ = true;
  if (DragHud* hud = dragHud_.get()) hud->EngineStalled();
  OnFinished.Fire();
}

void DragPlayerController::ActivateSemaphore() {
  if (DragHud* hud = dragHud_.get()) hud->ActivateSemaphore();
  CountdownBegun = true;
}

void DragPlayerController::UpdateRaceTimer(float time) {
  DragHud* hud = dragHud_.get();
  if (hud && hud->IsActiveAndEnabled()) hud->SetRaceTime(time);
}

void DragPlayerController::UpdateReactionTimer(float time) {
  DragHud* hud = dragHud_.get();
  if (hud && hud->IsActiveAndEnabled()) hud->SetReactionTime(time);
}

uint64_t DragPlayerController::StateHash() const {
  // Values and their order both shape the hash, so a new field that steers later ticks belongs
  // here too. Null lists add nothing.
  RaceStateHash h;
  h.Add(CurrentFixedTick).Add(RaceStarted).Add(EngineBlown).Add(LaunchPressed);
  h.Add(accel_).Add(pedalDown_).Add(keyRevTarget_).Add(accelStartTick_);
  h.Add(gearUp_).Add(turnNitroOn_).Add(nitroTickEnd_);
  h.Add(finished_).Add(disqualified_).Add(engineShutdown_);
  h.Add(ShiftGradeOnLastGearShift);
  const wire::RaceDetails& d = *raceDetails_;
  h.Add(d.StartTick()).Add(d.NitroStart()).Add(d.NitroEnd());
  if (const auto& gears = d.GearFrames()) {
    for (int32_t t : *gears) h.Add(t);
  }
  if (const auto& frames = d.PreparationFrames()) {
    for (auto [from, to] : *frames) h.Add(from).Add(to);
  }
  return h.Value();
}

void DragPlayerController::OnAccelDown() {
  accelUp_ = false;
  accelDown_ = true;
  if (FirstAccelCallback) {
    // Copied and cleared before it fires, so it runs once and the handler may set a new callback
    // without losing it.
    Callback<> first = FirstAccelCallback;
    FirstAccelCallback.Clear();
    first.Fire();
  }
}

void DragPlayerController::OnAccelUp() {
  accelUp_ = true;
  accelDown_ = false;
}

void DragPlayerController::OnGear() {
  RacingCar* car = playerCar_.get();
  // A second press before the next tick, or one during a running shift, is ignored and never
  // reaches the record.
  if (finished_ || gearUp_ || (car && car->Physics().Shifting())) return;
  gearUp_ = true;
}

void DragPlayerController::OnNitro() {
  turnNitroOn_ = true;
}

Grade DragPlayerController::ShiftGrade() const {
  DragHud* hud = dragHud_.get();
  return hud ? hud->RpmGrade() : Grade::EARLY;
}

float DragPlayerController::OptimalLaunchRpm() const {
  return launchAndShiftPoints_.empty() ? 0.0f : launchAndShiftPoints_[0];
}

float DragPlayerController::CurrentGaugeRpm() const {
  RacingCar* car = playerCar_.get();
  if (!car) return 0;
  auto& physics = car->Physics();
  if (!physics.EngineRunning()) return 0;
  float rpm = car->TachometerRpm();
  if (car->IsElectric()) {
    // With idle at 1000, a reading of 1600 shows 600, while 1006 leaves 6 and is shown as 0.
    rpm = std::max(0.0f, rpm - physics.IdleRpm());
    if (rpm < 10) rpm = 0;
  }
  return rpm;
}

void DragPlayerController::LateUpdate() {
  RacingCar* car = playerCar_.get();
  DragHud* hud = dragHud_.get();
  if (!car || !hud) return;
  if (!PlayerFinished) {
    hud->SetRpm(CurrentGaugeRpm());
    float span = finishX_ - startX_;
    // Share of the course covered: with the start at 10, the finish at 410 and the front at 110 it
    // is 0.25. The span is 0 until InitController has run, hence the test.
    if (span != 0) hud->SetPlayerPathPosition((car->FrontX() - startX_) / span);
    hud->SetSpeed(car->Speed());
    hud->SetTractionControl(!car->Physics().Shifting() && car->IsUsingTc());
    if (RacingCar* opponent = opponentCar_.get(); opponent && span != 0) {
      hud->SetOpponentPathPosition((opponent->FrontX() - startX_) / span);
    }
  }
  if (finished_ || disqualified_ || engineShutdown_) return;
  bool over = hud->RpmGrade() == Grade::OVERREV;
  // The event fires on entering the over-rev zone, not in each frame spent there; leaving the zone
  // arms it again.
  if (hasOverRev_) {
    if (!over) hasOverRev_ = false;
  } else if (over) {
    hasOverRev_ = true;
    OnOverRev.Fire();
  }
}
