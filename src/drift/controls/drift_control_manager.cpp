/*
 * Keeps the player's drift control layout in the profile and decides whether it can be used.
 * Lookups, swaps and checks go through DriftControlsConfig, which creates the profile's config on
 * first use, so changes land straight in the profile. Swaps keep the steering and acceleration
 * groups consistent, and new entries get a default rectangle based on the canvas size. Validation
 * replaces an incomplete or badly placed layout with the default scheme.
 */
#include "drift/controls/drift_control_manager.h"
#include "car_scene/car_drift_race.h"
#include "core/injector.h"
#include "drift/controls/drift_controls_auto_steering.h"
#include "player/profile.h"
#include "player/settings.h"
#include "ui/screens/ui_manager.h"
#include "wire/DriftControlSetup.h"
#include "wire/DriftControlsConfig.h"
#include "wire/Rect2I.h"
#include "wire/Vector2I.h"

#include <stdexcept>

#include <glm/vec2.hpp>

#include "core/log.h"
#include "engine/runtime/format.h"

REFLECT(DriftControlManager, Object);
SERVICE(DriftControlManager)
REFLECT(DriftControlsAutoSteering, AutoSteeringChoice);
SERVICE(DriftControlsAutoSteering)

bool DriftControlsAutoSteering::AutoSteeringChosen() {
  // Asking can create the config, and a new one has auto steering on, so a fresh profile answers
  // true. Without a profile the answer is false.
  Ptr<wire::DriftControlsConfig> config =
      DependencyInjector::Resolve<DriftControlManager>()->DriftControlsConfig();
  return config && config->AutoSteering();
}

using wire::DriftHudControl;

namespace {

constexpr float kDefaultCanvasWidth = 1920, kDefaultCanvasHeight = 1080;

Ptr<wire::Vector2I> Vec(int x, int y) {
  auto v = New<wire::Vector2I>();
  v->SetX(x);
  v->SetY(y);
  return v;
}

struct Box {
  glm::vec2 min, max;
};

// A missing rectangle, position or size counts as zero, so such a setup becomes a point or a box
// at the origin instead of failing.
Box BoxOf(const wire::DriftControlSetup& setup) {
  const Ptr<wire::Rect2I>& r = setup.Rect();
  const Ptr<wire::Vector2I>& p = r ? r->Position() : nullptr;
  const Ptr<wire::Vector2I>& s = r ? r->Size() : nullptr;
  const glm::vec2 pos = p ? glm::vec2(p->X(), p->Y()) : glm::vec2(0);
  const glm::vec2 size = s ? glm::vec2(s->X(), s->Y()) : glm::vec2(0);
  return {pos, pos + size};
}

std::string Describe(const Box& b) {
  return Format("({0}, {1})-({2}, {3})", b.min.x, b.min.y, b.max.x, b.max.y);
}

std::string NameOf(DriftHudControl c) {
  return std::string(wire::EnumName(c));
}

}  // namespace

// These two kinds take no part in placement: the check below skips their rectangles and the editor
// screen spawns nothing for them.
bool ControlsExtension::IsHidden(DriftHudControl control) {
  return control == DriftHudControl::GYROSCOPE || control == DriftHudControl::AUTO_ACCELERATION;
}

// Returns the profile's own config, or null when there are no settings or no profile, so callers
// must test it. A non-null result has a control list, which callers dereference without a further
// test.
Ptr<wire::DriftControlsConfig> DriftControlManager::DriftControlsConfig() {
  const Ptr<::Profile>& profile = settings ? settings->Profile() : nullptr;
  if (!profile) return nullptr;
  if (!profile->DriftControlsConfig) {
    auto config = New<wire::DriftControlsConfig>();
    config->SetAutoSteering(true);
    config->SetTractionControlLevel(0);
    config->SetSensitivityMultiplyer(5);
    config->SetGravityMultiplyer(5);
    config->SetAccelUpMultiplyer(5);
    config->SetAccelDownMultiplyer(5);
    profile->DriftControlsConfig = config;
  }
  // Also covers an existing config that has no list. The new list is empty, so it fails validation
  // and is then filled with the default scheme.
  if (!profile->DriftControlsConfig->Controls())
    profile->DriftControlsConfig->SetControls(New<List<Ptr<wire::DriftControlSetup>>>());
  return profile->DriftControlsConfig;
}

bool DriftControlManager::Contains(DriftHudControl control) {
  return FindFirstControl(control) != nullptr;
}

Ptr<wire::DriftControlSetup> DriftControlManager::FindFirstControl(DriftHudControl control) {
  // The braces select the list overload; a plain argument would make this call itself forever.
  return FindFirstControl({control});
}

Ptr<wire::DriftControlSetup> DriftControlManager::FindFirstControl(
    std::initializer_list<DriftHudControl> kinds) {
  Ptr<wire::DriftControlsConfig> config = DriftControlsConfig();
  if (!config) return nullptr;
  // The order of the kinds decides, not the order of the layout. For a layout holding the left
  // arrow and then the wheel, CurrentSteering returns the wheel.
  for (DriftHudControl kind : kinds)
    for (const Ptr<wire::DriftControlSetup>& setup : *config->Controls())
      if (setup && setup->Control() == kind) return setup;
  return nullptr;
}

Ptr<wire::DriftControlSetup> DriftControlManager::CurrentSteering() {
  // The right arrow never stands for the steering on its own.
  return FindFirstControl({DriftHudControl::WHEEL, DriftHudControl::STEERING_SLIDER,
                           DriftHudControl::GYROSCOPE, DriftHudControl::LEFT_ARROW});
}

Ptr<wire::DriftControlSetup> DriftControlManager::CurrentAcceleration() {
  return FindFirstControl({DriftHudControl::ACCELERATION_PEDAL,
                           DriftHudControl::ACCELERATION_SLIDER,
                           DriftHudControl::AUTO_ACCELERATION});
}

// A usable layout needs steering, acceleration, a handbrake and a valid placement, plus a brake
// pedal unless acceleration is the slider. This matches SwapAccelerationControl, which removes the
// brake pedal for the slider.
void DriftControlManager::ValidateConfigSetup() {
  Ptr<wire::DriftControlSetup> acceleration = CurrentAcceleration();
  const bool valid = acceleration && CurrentSteering() && Contains(DriftHudControl::HANDBRAKE) &&
                     (acceleration->Control() == DriftHudControl::ACCELERATION_SLIDER ||
                      Contains(DriftHudControl::BRAKE_PEDAL)) &&
                     IsPlacementConfigValid();
  if (!valid) PushDefaultScheme();
}

// Checks the stored rectangles against the current canvas and stops at the first problem, which it
// logs. A layout stored on a wider canvas can fail: a pedal spanning x 2030 to 2320 fits a width
// of 2400 but not 1920.
bool DriftControlManager::IsPlacementConfigValid() {
  Ptr<wire::DriftControlsConfig> config = DriftControlsConfig();
  if (!config || !config->Controls() || config->Controls()->empty()) return false;
  const Box screen{{0, 0}, {CanvasWidth(), CanvasHeight()}};
  std::vector<std::pair<DriftHudControl, Box>> kept;
  std::vector<DriftHudControl> seen;
  for (const Ptr<wire::DriftControlSetup>& setup : *config->Controls()) {
    if (!setup || ControlsExtension::IsHidden(setup->Control())) continue;
    // One built control per kind: a layout naming a kind twice cannot be built as it stands.
    for (DriftHudControl s : seen)
      if (s == setup->Control()) {
        Log::InfoFormat("Control {0} is in the layout twice", NameOf(s));
        return false;
      }
    seen.push_back(setup->Control());
    const Box b = BoxOf(*setup);
    auto inside = [&](glm::vec2 p) {
      return p.x >= screen.min.x && p.y >= screen.min.y && p.x <= screen.max.x &&
             p.y <= screen.max.y;
    };
    // The bounds are inclusive, so a control may touch the screen's edge. Testing two opposite
    // corners is enough for an upright rectangle.
    if (!inside(b.min) || !inside(b.max)) {
      Log::InfoFormat(
          "Control {0} is out of screen. Screen bounds {1}, control min {2} control "
          "max {3}",
          NameOf(setup->Control()), Describe(screen), Format("({0}, {1})", b.min.x, b.min.y),
          Format("({0}, {1})", b.max.x, b.max.y));
      return false;
    }
    kept.emplace_back(setup->Control(), b);
  }
  for (size_t i = 0; i < kept.size(); ++i)
    for (size_t j = i + 1; j < kept.size(); ++j) {
      const Box& a = kept[i].second;
      const Box& b = kept[j].second;
      // Closed rectangles: controls that only share an edge overlap.
      if (a.min.x <= b.max.x && b.min.x <= a.max.x && a.min.y <= b.max.y && b.min.y <= a.max.y) {
        Log::InfoFormat("Control bounds are intersecting. i bounds : {0}, j bounds {1}",
                        NameOf(kept[i].first), NameOf(kept[j].first));
        return false;
      }
    }
  return true;
}

// Replaces the list of controls but leaves the config's other settings, such as auto steering,
// alone.
void DriftControlManager::PushDefaultScheme() {
  Ptr<wire::DriftControlsConfig> config = DriftControlsConfig();
  if (!config) return;
  // Must come first: SetupControl skips kinds that are present and SwapAccelerationControl reuses
  // an entry, so bad rectangles would otherwise survive.
  config->Controls()->clear();
  SwapSteeringControl(DriftHudControl::LEFT_ARROW);
  SwapAccelerationControl(DriftHudControl::ACCELERATION_PEDAL);
  // The pedal swap has already added the brake pedal, so this call finds it and changes nothing.
  SetupControl(DriftHudControl::BRAKE_PEDAL);
  SetupControl(DriftHudControl::HANDBRAKE);
}

void DriftControlManager::SwapSteeringControl(DriftHudControl control) {
  switch (control) {
    case DriftHudControl::WHEEL:
    case DriftHudControl::STEERING_SLIDER:
    case DriftHudControl::GYROSCOPE:
      // The old steering goes before the new one is added. The other way round, replacing the
      // slider with the wheel would make CurrentSteering find the new wheel and remove that.
      // Choosing the current kind again rebuilds it with its default rectangle.
      Remove(CurrentSteering());
      SetupControl(control);
      // When the arrows were in use, CurrentSteering returned the left one, so the right one is
      // still here to be removed.
      Remove(FindFirstControl({DriftHudControl::LEFT_ARROW, DriftHudControl::RIGHT_ARROW}));
      break;
    case DriftHudControl::LEFT_ARROW:
    case DriftHudControl::RIGHT_ARROW:
      // Asking for either arrow gives both. Other steering is cleared first, so the arrows don't
      // end up beside a wheel or slider.
      for (DriftHudControl kind : steeringControls) Remove(kind);
      SetupControl(DriftHudControl::LEFT_ARROW);
      SetupControl(DriftHudControl::RIGHT_ARROW);
      break;
    default:
      break;
  }
}

// Changes the kind of the existing entry in place, so a player's position and size carry over
// from, say, the pedal to the slider. A kind outside accelerationControls is ignored.
void DriftControlManager::SwapAccelerationControl(DriftHudControl control) {
  bool known = false;
  for (DriftHudControl kind : accelerationControls) known = known || kind == control;
  Ptr<wire::DriftControlsConfig> config = DriftControlsConfig();
  if (!known || !config) return;
  Ptr<wire::DriftControlSetup> current = CurrentAcceleration();
  if (!current) {
    current = Create(control);
    config->Controls()->Add(current);
  }
  current->SetControl(control);
  // The brake pedal exists alongside the other acceleration kinds but not the slider. Coming back
  // from the slider gives it a new default rectangle, not the one it had before.
  if (control == DriftHudControl::ACCELERATION_SLIDER)
    Remove(DriftHudControl::BRAKE_PEDAL);
  else
    SetupControl(DriftHudControl::BRAKE_PEDAL);
}

// Adding a kind that is already present does nothing, which keeps the layout to one entry per
// kind, as the placement check demands.
void DriftControlManager::SetupControl(DriftHudControl control) {
  Ptr<wire::DriftControlsConfig> config = DriftControlsConfig();
  if (!config || Contains(control)) return;
  config->Controls()->Add(Create(control));
}

// Resets rectangles without adding or removing controls. Kinds missing from the layout come back
// as null and are skipped by ResetControlRect.
void DriftControlManager::ResetPlacements() {
  ResetControlRect(FindFirstControl(DriftHudControl::BRAKE_PEDAL));
  ResetControlRect(FindFirstControl(DriftHudControl::HANDBRAKE));
  ResetControlRect(CurrentAcceleration());
  Ptr<wire::DriftControlSetup> steering = CurrentSteering();
  ResetControlRect(steering);
  // CurrentSteering returns one entry, so the other half of the arrow pair has to be reset
  // separately.
  if (steering && steering->Control() == DriftHudControl::LEFT_ARROW) {
    Ptr<wire::DriftControlSetup> right = FindFirstControl(DriftHudControl::RIGHT_ARROW);
    Log::Assert(right != nullptr);
    ResetControlRect(right);
  }
}

// Left-hand controls have fixed positions, while right-hand ones are measured from the canvas
// width. At 1920 the pedal starts at x 1550 and the handbrake at 1250, so the handbrake ends at
// 1540. The gap of 10 matters because rectangles that share an edge count as overlapping.
void DriftControlManager::ResetControlRect(const Ptr<wire::DriftControlSetup>& setup) {
  if (!setup) return;
  const float w = CanvasWidth();
  // Computed in floats in this order, then truncated.
  const int right = static_cast<int>(w - 290.0f - 80.0f);
  const int second = static_cast<int>(w - 580.0f - 80.0f - 10.0f);
  int x = 0, y = 0, width = 290, height = 290;
  switch (setup->Control()) {
    case DriftHudControl::WHEEL:
    case DriftHudControl::STEERING_SLIDER:
      x = 80, y = 80, width = 825, height = 780;
      break;
    case DriftHudControl::GYROSCOPE:
      // An empty rectangle is enough for the gyroscope, as it is hidden and left out of the
      // placement check.
      x = 80, y = 80, width = 0, height = 0;
      break;
    case DriftHudControl::LEFT_ARROW:
      x = 80, y = 80;
      break;
    case DriftHudControl::RIGHT_ARROW:
      x = 380, y = 80;
      break;
    case DriftHudControl::ACCELERATION_PEDAL:
    case DriftHudControl::ACCELERATION_SLIDER:
    case DriftHudControl::AUTO_ACCELERATION:
      x = right, y = 80;
      break;
    case DriftHudControl::BRAKE_PEDAL:
      // Sits above the pedal, which spans y 80 to 370, again with a gap of 10.
      x = right, y = 380;
      break;
    case DriftHudControl::HANDBRAKE:
      x = second, y = 80;
      break;
    default:
      // A kind without a default rectangle throws, and since Create calls this method, such a kind
      // can't be added to a layout either.
      throw std::out_of_range("hudControl");
  }
  auto rect = New<wire::Rect2I>();
  rect->SetPosition(Vec(x, y));
  rect->SetSize(Vec(width, height));
  setup->SetRect(rect);
}

// Accepts null, so callers can pass the result of a lookup directly.
void DriftControlManager::Remove(const Ptr<wire::DriftControlSetup>& setup) {
  Ptr<wire::DriftControlsConfig> config = DriftControlsConfig();
  if (!setup || !config) return;
  config->Controls()->Remove(setup);
}

// Removes the first entry of this kind; a second one would stay.
void DriftControlManager::Remove(DriftHudControl control) {
  Remove(FindFirstControl(control));
}

Ptr<wire::DriftControlSetup> DriftControlManager::Create(DriftHudControl control) {
  auto setup = New<wire::DriftControlSetup>();
  // The kind has to be set before ResetControlRect, which picks the rectangle by it.
  setup->SetControl(control);
  auto rect = New<wire::Rect2I>();
  rect->SetPosition(Vec(0, 0));
  rect->SetSize(Vec(0, 0));
  setup->SetRect(rect);
  ResetControlRect(setup);
  return setup;
}

// Read on each call, so defaults and checks follow the current canvas. Until the UI manager is
// initialised, the fixed default size stands in.
float DriftControlManager::CanvasWidth() {
  UIManager* ui = uiManager.get();
  return ui && ui->IsInitialized() ? ui->CanvasSize().x : kDefaultCanvasWidth;
}

float DriftControlManager::CanvasHeight() {
  UIManager* ui = uiManager.get();
  return ui && ui->IsInitialized() ? ui->CanvasSize().y : kDefaultCanvasHeight;
}
