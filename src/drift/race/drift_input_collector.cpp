/*
 * Merges touch controls, keyboard and gamepad into one set of driving inputs per frame. The Setup
 * methods wire touch controls to source functions or flags; Update polls the pad, lets OnUpdate
 * ramp the manual-steering values, then sums and clamps everything into inputs_, which Inputs()
 * hands out. With automatic steering presses act at full strength at once, while in manual mode
 * the arrows and gas build up and fall back over time.
 */
#include "drift/race/drift_input_collector.h"
#include "wire/DriftControlsConfig.h"

#include <algorithm>
#include <cmath>

#include "core/input/gamepad_input.h"
#include "drift/controls/drift_control_manager.h"
#include "drift/controls/touch_controls.h"
#include "engine/input/input.h"
#include "engine/runtime/runtime.h"

REFLECT(DriftInputCollector, Component, FIELD(enable), FIELD(manual));

namespace {

// Tags of the sources a press adds and its release removes.
constexpr int kLeftArrow = 1, kRightArrow = 2, kBrakePedal = 3, kOther = 0;

// An empty source counts as 0. The sum is not limited here, so callers clamp it; both arrows held
// give 1 - 1 = 0.
float Sum(const auto& list) {
  float sum = 0;
  for (const auto& t : list) sum += t.source ? t.source() : 0;
  return sum;
}

}  // namespace

Ptr<wire::DriftControlsConfig> DriftInputCollector::Config() const {
  DriftControlManager* m = controlManager.get();
  return m ? m->DriftControlsConfig() : nullptr;
}

bool DriftInputCollector::AutoSteering() const {
  // The override wins over the config, and with neither the answer is true.
  if (autoSteeringOverride_) return *autoSteeringOverride_;
  Ptr<wire::DriftControlsConfig> c = Config();
  return c ? c->AutoSteering() : true;
}

int DriftInputCollector::TractionControl() const {
  Ptr<wire::DriftControlsConfig> c = Config();
  return c ? c->TractionControlLevel() : 0;
}

float DriftInputCollector::KeyAxis(const char* name) const {
  const Input* input = Input::Current();
  return input ? input->GetAxisRaw(name) : 0;
}

// The wheel, slider and gyroscope setups append their sources, so wiring them again without this
// would count them twice.
void DriftInputCollector::Reset() {
  accelerationFunc_ = nullptr;
  directions_ = Directions::Forward;
  steeringFuncs_.clear();
  brakeInput_.clear();
  handBrakeInput_ = 0;
  accelInput_ = 0;
  steeringInput_ = 0;
}

// Takes out one entry per call, so a second press with the same tag stays until its own release.
// An absent tag changes nothing.
void DriftInputCollector::RemoveOne(std::vector<Tagged>& list, int tag) {
  auto it = std::find_if(list.begin(), list.end(), [tag](const Tagged& t) { return t.tag == tag; });
  if (it != list.end()) list.erase(it);
}

// ---- wiring ----

void DriftInputCollector::SetupGenericControl(wire::DriftHudControl kind,
                                              AppearingTouchControl& control) {
  using K = wire::DriftHudControl;
  // Read once, at wiring time: the handlers below stay in this mode, so a change of mode needs the
  // controls wired again.
  const bool automatic = AutoSteering();
  switch (kind) {
    case K::LEFT_ARROW:
    case K::RIGHT_ARROW: {
      const bool left = kind == K::LEFT_ARROW;
      const int tag = left ? kLeftArrow : kRightArrow;
      if (automatic) {
        control.OnDown +=
            {this, [this, tag, left](const UiPointer&) {
               steeringFuncs_.push_back({tag, [left] { return left ? 1.0f : -1.0f; }});
             }};
        control.OnUp += {this, [this, tag] { RemoveOne(steeringFuncs_, tag); }};
      } else {
        control.OnDown += {this, [this, left](const UiPointer&) {
                             // In manual mode a press only names a direction, the latest press
                             // winning; OnUpdate moves the steering that way.
                             directions_ = left ? Directions::Left : Directions::Right;
                           }};
        control.OnUp += {this, [this] { directions_ = Directions::Forward; }};
      }
      break;
    }
    case K::ACCELERATION_PEDAL:
      if (automatic) {
        control.OnDown +=
            {this, [this](const UiPointer&) { accelerationFunc_ = [] { return 1.0f; }; }};
        control.OnUp += {this, [this] { accelerationFunc_ = nullptr; }};
      } else {
        // Only a flag here, because OnUpdate ramps the gas in manual mode.
        control.OnDown += {this, [this](const UiPointer&) { accel_ = true; }};
        control.OnUp += {this, [this] { accel_ = false; }};
      }
      break;
    case K::BRAKE_PEDAL:
      control.OnDown += {this, [this](const UiPointer&) {
                           // The brake is a list, unlike the gas, so a pedal press adds to a
                           // slider's brake instead of replacing it.
                           brakeInput_.push_back({kBrakePedal, [] { return 1.0f; }});
                         }};
      control.OnUp += {this, [this] { RemoveOne(brakeInput_, kBrakePedal); }};
      break;
    case K::HANDBRAKE:
      control.OnDown += {this, [this](const UiPointer&) { handBrakeInput_ = 1; }};
      control.OnUp += {this, [this] { handBrakeInput_ = 0; }};
      break;
    default:
      break;
  }
}

void DriftInputCollector::SetupWheel(WheelControl& wheel) {
  // The captured Ref lets the source read 0 once the wheel is gone. Presses never remove kOther
  // entries; Reset does.
  steeringFuncs_.push_back(
      {kOther, [w = Ref<WheelControl>(&wheel)] { return w.get() ? w->Steering() : 0.0f; }});
}

void DriftInputCollector::SetupSteeringSlider(SteeringSliderControl& slider) {
  steeringFuncs_.push_back({kOther, [s = Ref<SteeringSliderControl>(&slider)] {
                              return s.get() ? s->Steering() : 0.0f;
                            }});
}

void DriftInputCollector::SetupGyroscope(GyroscopeControl& gyroscope) {
  steeringFuncs_.push_back(
      {kOther, [g = Ref<GyroscopeControl>(&gyroscope)] { return g.get() ? g->Steering() : 0.0f; }});
}

void DriftInputCollector::SetupAccelerationSlider(AccelerationBrakeControl& slider) {
  Ref<AccelerationBrakeControl> s(&slider);
  accelerationFunc_ = [s] { return s.get() ? s->Acceleration() : 0.0f; };
  brakeInput_.push_back({kOther, [s] { return s.get() ? s->Brake() : 0.0f; }});
}

void DriftInputCollector::SetupAutoAcceleration() {
  // Goes through Brake(), so a key or the pad cuts the gas too, and even a brake of 0.1 drops it
  // from 1 to 0.
  accelerationFunc_ = [this] { return Brake() > 0 ? 0.0f : 1.0f; };
}

// ---- the frame ----

void DriftInputCollector::OnUpdate(float dt) {
  Ptr<wire::DriftControlsConfig> c = Config();
  // With automatic steering or while disabled the ramped values are left as they are, neither
  // rising nor falling.
  if (!c || AutoSteering() || !enable) return;
  const float up = static_cast<float>(c->AccelUpMultiplyer());
  const float down = static_cast<float>(c->AccelDownMultiplyer());
  const float gravity = static_cast<float>(c->GravityMultiplyer());
  const float sens = static_cast<float>(c->SensitivityMultiplyer());
  // Held gas climbs and released gas falls, each at its own rate: with an up multiplier of 2 and
  // dt 0.02, a frame adds 0.04.
  const float rate = accel_ || KeyAxis("KeyboardGas") >= 1 ? up : -down;
  accelInput_ = std::clamp(accelInput_ + rate * dt, 0.0f, 1.0f);
  const float keySteer = KeyAxis("KeyboardSteer");
  // At the limit a held direction matches none of the branches, so full lock is kept until
  // release.
  if ((directions_ == Directions::Left || keySteer >= 1) && steeringInput_ < 1) {
    steeringInput_ += sens * dt;
  } else if ((directions_ == Directions::Right || keySteer <= -1) && steeringInput_ > -1) {
    steeringInput_ -= sens * dt;
  } else if (directions_ == Directions::Forward && keySteer == 0) {
    // The last step goes straight to zero, since a full one would overshoot and make the wheel
    // swing about the centre: 0.03 left with a step of 0.04 becomes 0.
    if (std::abs(steeringInput_) > gravity * dt)
      steeringInput_ -= std::copysign(gravity * dt, steeringInput_);
    else
      steeringInput_ = 0;
  }
  steeringInput_ = std::clamp(steeringInput_, -1.0f, 1.0f);
}

float DriftInputCollector::Steering() const {
  if (!enable) return 0;
  // In manual mode OnUpdate has already worked the keys into steeringInput_, so adding them here
  // would count them twice.
  const float keys = AutoSteering() ? KeyAxis("KeyboardSteer") : 0;
  return std::clamp(Sum(steeringFuncs_) + padSteer_ + steeringInput_ + keys, -1.0f, 1.0f);
}

float DriftInputCollector::Acceleration() const {
  if (!enable) return 0;
  const float keys = AutoSteering() ? KeyAxis("KeyboardGas") : 0;
  const float source = accelerationFunc_ ? accelerationFunc_() : 0;
  // Sources add up before the clamp, so a pedal at 1 with the pad at 0.5 still gives 1.
  return std::clamp(source + padGas_ + accelInput_ + keys, 0.0f, 1.0f);
}

float DriftInputCollector::Brake() const {
  if (!enable) return 0;
  // The brake has no ramp, so its key is added directly in both modes.
  return std::clamp(Sum(brakeInput_) + KeyAxis("KeyboardBrake") + padBrake_, 0.0f, 1.0f);
}

float DriftInputCollector::HandBrake() const {
  if (!enable) return 0;
  return std::clamp(handBrakeInput_ + KeyAxis("KeyboardHandbrake") + padHandbrake_, 0.0f, 1.0f);
}

bool DriftInputCollector::DeviceDrives(wire::DriftHudControl kind) const {
  // Keeps a stick or trigger resting slightly off zero from counting as use: 0.03 does not, 0.06
  // does.
  constexpr float kPadDead = 0.05f;
  switch (kind) {
    case wire::DriftHudControl::ACCELERATION_PEDAL:
      return KeyAxis("KeyboardGas") > 0 || padGas_ > kPadDead;
    case wire::DriftHudControl::BRAKE_PEDAL:
      return KeyAxis("KeyboardBrake") > 0 || padBrake_ > kPadDead;
    case wire::DriftHudControl::HANDBRAKE:
      return KeyAxis("KeyboardHandbrake") > 0 || padHandbrake_ > 0;
    case wire::DriftHudControl::LEFT_ARROW:
      return KeyAxis("KeyboardSteer") > 0 || padSteer_ > kPadDead;
    case wire::DriftHudControl::RIGHT_ARROW:
      return KeyAxis("KeyboardSteer") < 0 || padSteer_ < -kPadDead;
    default:
      return false;
  }
}

void DriftInputCollector::Update() {
  // In manual mode nothing is polled and inputs_ keeps its last contents.
  if (manual) return;
  Input* input = Input::Current();
  Runtime* runtime = Runtime::Current();
  if (input) {
    // The pad's race controls, as every race reads them: the stick steers (positive to the
    // left, as the race's steering), the triggers are the pedals, X is the handbrake; all 0
    // without a pad. Whichever device was used last names the HUD's hints.
    padSteer_ = GamepadInput::GetSteer();
    padGas_ = GamepadInput::GetAcceleration();
    padBrake_ = GamepadInput::GetBrake();
    padHandbrake_ = GamepadInput::GetHandbrake();
    if (std::abs(padSteer_) > 0.05f || padGas_ > 0.05f || padBrake_ > 0.05f || padHandbrake_ > 0)
      pad_ = true;
    // Tested after the pad, so the keyboard wins when both are used in one frame.
    if (std::abs(input->GetAxisRaw("KeyboardSteer")) > 0 || input->GetAxisRaw("KeyboardGas") > 0)
      pad_ = false;
  }
  // Runs before the reads below so that this frame's ramp is in the snapshot. Without a runtime dt
  // is 0 and the ramps stand still.
  OnUpdate(runtime ? static_cast<float>(runtime->DeltaTime()) : 0);
  // Disabled, the pedals and the steering give nothing (the four read 0), while the car keeps
  // the steering aids it is set up with.
  inputs_.steering = Steering();
  inputs_.acceleration = Acceleration();
  inputs_.brake = Brake();
  inputs_.handBrake = HandBrake();
  inputs_.autoSteering = AutoSteering();
  inputs_.tractionControlLevel = TractionControl();
}

DriftInputs DriftInputCollector::Inputs() const {
  // Fixed ticks between two frames read the same snapshot. Disabling takes effect at once, without
  // waiting for the next Update, because the stored pedals are bypassed.
  if (enable) return inputs_;
  DriftInputs aids;
  aids.autoSteering = AutoSteering();
  aids.tractionControlLevel = TractionControl();
  return aids;
}
