/*
 * Turns pad and arrow-key pushes into focus moves and presses on the emoji strip. Update reads one
 * direction per frame, then either follows the UI input module's focus or moves the focus itself
 * through Navigate, depending on the module's navigation flag. Select keeps currentSelectable and
 * the module's selection in step. The press at the end of Update acts on currentSelectable,
 * whichever way it was set.
 */
#include "race/hud/drag_hud_smiles_navigation.h"

#include <cmath>

#include "engine/input/input.h"
#include "engine/input/input_bindings.h"
#include "engine/input/keys.h"
#include "engine/runtime/scene_object.h"
#include "engine/ui/ui_controls.h"
#include "engine/ui/ui_selectable.h"
#include "ui/canvas/canvas_input_module.h"
#include "ui/screens/ui_manager.h"

REFLECT(DragHudSmilesNavigation, Component);

namespace {

// A negative binding means the button is not mapped and reads as idle. With `up` the release is
// reported, otherwise the press.
bool PadState(const Input& in, PadButton b, bool up) {
  int n = in.Bindings().padButtons[static_cast<size_t>(b)];
  if (n < 0) return false;
  return up ? in.GetKeyUp(JoystickButton(n)) : in.GetKeyDown(JoystickButton(n));
}

bool Usable(const UiSelectable* s) {
  return s && s->Interactable() && s->GameObject() && s->GameObject()->ActiveInHierarchy();
}

}  // namespace

void DragHudSmilesNavigation::Awake() {
  // Fills uiManager, which Update and Select read.
  DependencyInjector::InjectObject(*this);
}

// Call it once per frame: it overwrites lastStick_, so a second call in the same frame would miss
// the stick's push.
glm::vec2 DragHudSmilesNavigation::PadDirection(const Input& in) {
  glm::vec2 nav{0, 0};
  if (PadState(in, PadButton::DpadLeft, false)) nav.x -= 1;
  if (PadState(in, PadButton::DpadRight, false)) nav.x += 1;
  if (PadState(in, PadButton::DpadUp, false)) nav.y += 1;
  if (PadState(in, PadButton::DpadDown, false)) nav.y -= 1;
  // On a keyboard the side arrows walk the strip; the up arrow is the race's accelerator.
  if (in.GetKeyDown(Key::LeftArrow)) nav.x -= 1;
  if (in.GetKeyDown(Key::RightArrow)) nav.x += 1;
  // The stick's y is negated so that up is positive, as it is for the cross.
  glm::vec2 stick{in.PadAxisValue(PadAxis::LeftX), -in.PadAxisValue(PadAxis::LeftY)};
  glm::vec2 step{std::abs(stick.x) > 0.5f ? (stick.x > 0 ? 1.0f : -1.0f) : 0.0f,
                 std::abs(stick.y) > 0.5f ? (stick.y > 0 ? 1.0f : -1.0f) : 0.0f};
  // A step counts only when it changes. Pushing x to 0.8 gives (1, 0) and adds 1; holding it there
  // adds nothing; letting go gives (0, 0), which differs but adds zero and arms the next push.
  if (step != lastStick_) nav += step;
  lastStick_ = step;
  return nav;
}

// Climbs the parents until it meets this panel; the panel's own object counts as inside, and null
// as outside.
bool DragHudSmilesNavigation::InPanel(const UiSelectable* selectable) const {
  for (SceneObject* o = selectable ? selectable->GameObject() : nullptr; o; o = o->Parent()) {
    if (o == GameObject()) return true;
  }
  return false;
}

UiSelectable* DragHudSmilesNavigation::FirstSelectable() const {
  for (UiSelectable* s : GameObject()->GetComponentsInChildren<UiSelectable>()) {
    if (Usable(s)) return s;
  }
  return nullptr;
}

UiSelectable* DragHudSmilesNavigation::Neighbour(const UiSelectable& from,
                                                 glm::vec2 direction) const {
  // The larger part of the push decides between across and along.
  Ref<SceneObject> named;
  // A tie goes to the vertical side: (1, 1) looks up, (-1, 0) looks left.
  if (std::abs(direction.x) > std::abs(direction.y)) {
    named = direction.x > 0 ? from.nav_right : from.nav_left;
  } else {
    named = direction.y > 0 ? from.nav_up : from.nav_down;
  }
  if (SceneObject* o = named.get()) {
    auto* s = o->GetComponent<UiSelectable>();
    // A named neighbour that is hidden or disabled ends the search here, with no fallback to the
    // nearest button, so the focus stays put.
    return Usable(s) ? s : nullptr;
  }
  // Buttons without named neighbours reach the nearest one of the strip in that direction.
  UiSelectable* nearest = from.FindNeighbour(direction);
  return Usable(nearest) && InPanel(nearest) ? nearest : nullptr;
}

void DragHudSmilesNavigation::Select(UiSelectable* selectable) {
  currentSelectable = selectable;
  UIManager* ui = uiManager.get();
  if (CanvasInputModule* module = ui ? ui->InputModule() : nullptr)
    module->SetSelected(selectable ? selectable->GameObject() : nullptr);
}

void DragHudSmilesNavigation::Navigate(glm::vec2 direction) {
  // Filters out frames without a push; a real step has a squared length of at least 1.
  if (direction.x * direction.x + direction.y * direction.y < 1e-10f) return;
  UiSelectable* current = currentSelectable.get();
  // Covers both the first push and a focused button that has since been hidden or disabled: the
  // focus starts again at the first usable button.
  if (!Usable(current)) {
    Select(FirstSelectable());
    return;
  }
  if (UiSelectable* next = Neighbour(*current, direction)) Select(next);
}

void DragHudSmilesNavigation::Update() {
  UIManager* ui = uiManager.get();
  CanvasInputModule* module = ui ? ui->InputModule() : nullptr;
  Input* in = module ? module->GetInput() : nullptr;
  if (!ui || !in || !ui->IsInputEnabled()) return;
  // Read before the branch so that lastStick_ stays current in both modes.
  const glm::vec2 direction = PadDirection(*in);
  SceneObject* chosen = module->Selected();
  auto* chosenSelectable = chosen ? chosen->GetComponent<UiSelectable>() : nullptr;
  if (module->enableKeyboardAndGamepadNavigation) {
    // The input module moves the focus between controls and presses it with A; the strip
    // takes the first push for its own first button and follows the module from there.
    if (InPanel(chosenSelectable)) {
      currentSelectable = chosenSelectable;
    } else if (direction.x * direction.x + direction.y * direction.y >= 1e-10f) {
      Select(FirstSelectable());
    }
  } else {
    Navigate(direction);
  }
  // Read again because either branch above may have changed it.
  UiSelectable* current = currentSelectable.get();
  if (!Usable(current)) return;
  // Return counts only while the module's navigation is off; otherwise the module presses the
  // button itself and one key would press it twice.
  if (PadState(*in, PadButton::LeftStick, true) ||
      (!module->enableKeyboardAndGamepadNavigation && in->GetKeyUp(Key::Return))) {
    if (auto* button = dynamic_cast<UiButton*>(current)) button->Press();
  }
}
