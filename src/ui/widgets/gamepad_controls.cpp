/*
 * Turns the second stick into scroll velocity or slider steps, for the object the UI event system
 * has selected while input is on. Update feeds the stick to Step, which does nothing for an
 * unselected control. Whether a pad is present is checked in Awake and again whenever the help
 * icon is asked for.
 */
#include "ui/widgets/gamepad_controls.h"

#include <algorithm>
#include <cmath>

#include "core/device/system_tools.h"
#include "core/input/gamepad_input.h"
#include "engine/runtime/runtime.h"
#include "engine/runtime/scene_object.h"
#include "engine/ui/ui_controls.h"
#include "engine/ui/ui_event_system.h"
#include "engine/ui/ui_graphic.h"
#include "engine/ui/ui_plate.h"
#include "ui/screens/ui_manager.h"

REFLECT(GamepadScroll, Component, FIELD(scrollVelocity));
REFLECT(GamepadSlider, Component, FIELD(Sensitivity));

namespace {
bool SelectedIn(UIManager* ui, const SceneObject* object) {
  if (!ui || !ui->IsInputEnabled()) return false;
  UiEventSystem* events = UiEventSystem::Current();
  return events && events->Selected() == object;
}

// Asking for the icon also sets the enabled state, so a control switched off in Awake comes back
// once a pad is present.
std::string RightStickIcon(Component& owner, SystemTools* tools) {
  const bool pad = tools && tools->IsGamepadPresent();
  owner.SetEnabled(pad);
  return pad ? GamepadInput::GetSpriteName(GamepadInput::Button::RightStick) : std::string();
}
}  // namespace

// --- scroll ---

void GamepadScroll::Awake() {
  // Injection comes first, because the enabled state below depends on systemTools.
  DependencyInjector::InjectObject(*this);
  scrollRect_ = GetComponent<UiScrollRect>();
  SetEnabled(systemTools && systemTools->IsGamepadPresent());
}

std::string GamepadScroll::GetHelpIcon() {
  return RightStickIcon(*this, systemTools.get());
}

bool GamepadScroll::Selected() {
  return SelectedIn(uiManager.get(), GameObject());
}

void GamepadScroll::Step(glm::vec2 stick) {
  UiScrollRect* scroll = scrollRect_.get();
  if (!scroll || !Selected()) return;
  const float y = stick.y;
  // Only the stick's sign counts: 0.1 and 1 scroll equally fast, and a centred stick stops the
  // scroll.
  scroll->SetVelocity(y == 0 ? glm::vec2(0) : scrollVelocity * (y > 0 ? 1.0f : -1.0f));
}

void GamepadScroll::Update() {
  Step(GamepadInput::GetDrag2());
}

// --- slider ---

void GamepadSlider::Awake() {
  DependencyInjector::InjectObject(*this);
  slider_ = GetComponent<UiSlider>();
  SetEnabled(systemTools && systemTools->IsGamepadPresent());
}

void GamepadSlider::OnEnable() {
  // A control without a graphic could not be hit or selected.
  if (!GetComponent<UiGraphic>()) GameObject()->AddComponent<UiPlate>()->SetColor(UiColor{0});
}

std::string GamepadSlider::GetHelpIcon() {
  return RightStickIcon(*this, systemTools.get());
}

bool GamepadSlider::Selected() {
  return SelectedIn(uiManager.get(), GameObject());
}

void GamepadSlider::Step(glm::vec2 stick, float deltaTime) {
  UiSlider* slider = slider_.get();
  if (!slider || !Selected() || stick.x == 0) return;
  // Sensitivity is a divisor, so a larger value moves slower; zero would divide by zero and counts
  // as 1.
  const float sensitivity = Sensitivity != 0 ? Sensitivity : 1;
  // A share of the whole range: stick 0.3 for 0.02 s at sensitivity 0.5 gives 0.04.
  float step = stick.x / 0.3f * (deltaTime / sensitivity);
  // Whole-number sliders move at least one unit a frame, since less could round away: on 0 to 10,
  // a step of 0.04 becomes 0.1.
  if (slider->whole_numbers && slider->max != slider->min) {
    const float unit = 1.0f / std::fabs(slider->max - slider->min);
    step = std::copysign(std::clamp(std::fabs(step), unit, 1.0f), stick.x);
  }
  const float normalized = slider->Normalized() + step;
  slider->SetValue(slider->min + normalized * (slider->max - slider->min));
}

void GamepadSlider::Update() {
  Step(GamepadInput::GetDrag2(), static_cast<float>(Time::deltaTime()));
}
