#include "ui/canvas/canvas_input_module.h"

#include "ui/widgets/button_highlighter.h"
#include "ui/widgets/gamepad_controls.h"
#include "ui/widgets/scroll_helper.h"

#include <algorithm>
#include <cmath>

#include "core/device/system_tools.h"
#include "engine/input/input.h"
#include "engine/runtime/runtime.h"
#include "engine/runtime/scene_object.h"
#include "engine/ui/ui_canvas.h"
#include "engine/ui/ui_controls.h"
#include "engine/ui/ui_event_system.h"
#include "engine/ui/ui_focus_look.h"
#include "engine/ui/ui_rect.h"
#include "engine/ui/ui_selectable.h"
#include "ui/canvas/canvas_group.h"
#include "ui/canvas/keys_reach_top_bar.h"
#include "ui/canvas/keys_see_choice_first.h"
#include "ui/screens/alert.h"
#include "ui/screens/screen_below_in_sight.h"
#include "ui/screens/screen_controller.h"
#include "ui/screens/screen_helpers.h"
#include "ui/screens/ui_manager.h"
#include "ui/screens/view_model_abstract.h"

REFLECT(CanvasInputModule, Component, FIELD(multitouch), FIELD(enableKeyboardAndGamepadNavigation),
        FIELD(buttonHighlighter));

namespace {

Input* g_default_input = nullptr;

double Now() {
  Runtime* r = Runtime::Current();
  return r ? r->UnscaledTime() : 0;
}

bool PadButtonState(const Input& in, PadButton b, bool up) {
  int n = in.Bindings().padButtons[size_t(b)];
  if (n < 0) return false;
  return up ? in.GetKeyUp(JoystickButton(n)) : in.GetKeyDown(JoystickButton(n));
}

// Whether `o` is `root` or lies below it.
bool Within(const SceneObject* o, const SceneObject* root) {
  for (; o; o = o->Parent())
    if (o == root) return true;
  return false;
}

// The top bar stands over every screen, but its controls may lie too far to the side of the
// screen's top row for an arrow to find them. Where the screen's template asks for it
// (KeysReachTopBar), up from that row goes to the bar's nearest control, and down from the bar
// to the screen's nearest. None when the arrow is neither, or `from` is in neither.
SceneObject* AcrossTheBar(SceneObject* from, glm::vec2 nav, SceneObject* bar, SceneObject* screen,
                          const std::function<bool(SceneObject*)>& reachable) {
  const bool up = nav.y > 0 && nav.y >= std::abs(nav.x);
  const bool down = nav.y < 0 && -nav.y >= std::abs(nav.x);
  UiRect* own = from ? from->GetComponent<UiRect>() : nullptr;
  if (!own || !bar || !screen || !bar->ActiveInHierarchy()) return nullptr;
  SceneObject* within = nullptr;
  if (up && Within(from, screen)) {
    for (SceneObject* o = from; o && o != screen->Parent() && !within; o = o->Parent())
      if (o->GetComponent<KeysReachTopBar>()) within = bar;
  } else if (down && Within(from, bar) && screen->GetComponentInChildren<KeysReachTopBar>()) {
    within = screen;
  }
  if (!within) return nullptr;
  const ui::Rect a = own->WorldRect();
  SceneObject* best = nullptr;
  float bestDistance = 0;
  for (UiSelectable* s : within->GetComponentsInChildren<UiSelectable>()) {
    SceneObject* o = s->GameObject();
    UiRect* r = o ? o->GetComponent<UiRect>() : nullptr;
    if (o == from || !r || !o->ActiveInHierarchy() || !s->IsActiveAndEnabled() || !s->TakesKeys() ||
        !reachable(o))
      continue;
    // The canvas's y runs down: above is a smaller y.
    const ui::Rect b = r->WorldRect();
    if (up ? b.y1 > a.y0 : b.y0 < a.y1) continue;
    const glm::vec2 d = b.Center() - a.Center();
    const float distance = d.x * d.x + d.y * d.y;
    if (!best || distance < bestDistance) {
      best = o;
      bestDistance = distance;
    }
  }
  return best;
}

bool GamepadPresent() {
  try {
    return DependencyInjector::Resolve<SystemTools>()->IsGamepadPresent();
  } catch (const std::exception&) {
    return false;
  }
}

}  // namespace

void CanvasInputModule::SetDefaultInput(Input* input) {
  g_default_input = input;
}

Input* CanvasInputModule::GetInput() const {
  // The game's own input unless a test gave the module one.
  if (input_) return input_;
  return g_default_input ? g_default_input : Input::Current();
}

void CanvasInputModule::Awake() {
  events_ = GetComponent<UiEventSystem>();
  if (!events_) events_ = GameObject()->AddComponent<UiEventSystem>().get();
  // The module feeds the event system; it must not read input on its own as well.
  events_->SetInput(nullptr);
  // Nothing has been pressed yet: a control chosen for a pad player shows its ring.
  UiFocusLook::SetShown(true);
  if (DependencyInjector::Has<UIManager>())
    uiManager_ = DependencyInjector::Resolve<UIManager>().get();
}

void CanvasInputModule::OnDestroy() {
  // A mouse press took the look off for the player of this UI; that player leaves with it.
  UiFocusLook::SetShown(true);
}

SceneObject* CanvasInputModule::Selected() const {
  return events_ ? events_->Selected() : nullptr;
}

void CanvasInputModule::SetSelected(SceneObject* object) {
  if (events_) events_->SetSelected(object);
  if (ButtonHighlighter* frame = buttonHighlighter.get()) frame->Highlight(object);
}

void CanvasInputModule::SetEnableKeyboardAndGamepadNavigation(bool enabled) {
  enableKeyboardAndGamepadNavigation = enabled;
  if (ButtonHighlighter* frame = buttonHighlighter.get()) frame->Hide();
}

bool CanvasInputModule::BackReleased() const {
  Input* in = GetInput();
  if (!in) return false;
  // An open list takes the key for itself, also in the frame it closed on it.
  if ((events_ && events_->BackTaker()) || backTakenFrame_ == Time::frameCount()) return false;
  // A field being edited takes back for itself (its edit ends when the keys are read).
  SceneObject* sel = events_ ? events_->Selected() : nullptr;
  if (auto* field = sel ? sel->GetComponent<UiInputField>() : nullptr; field && field->Editing())
    return false;
  return in->GetKeyUp(Key::Escape) || PadButtonState(*in, PadButton::B, true);
}

bool CanvasInputModule::ContinueReleased() const {
  Input* in = GetInput();
  if (!in) return false;
  return in->GetKeyUp(Key::Return) || in->GetKeyUp(Key::KeypadEnter) || in->GetKeyUp(Key::Space) ||
         PadButtonState(*in, PadButton::A, true);
}

bool CanvasInputModule::InputAllowed() {
  if (!uiManager_ && DependencyInjector::Has<UIManager>())
    uiManager_ = DependencyInjector::Resolve<UIManager>().get();
  return !uiManager_ || uiManager_->IsInputEnabled();
}

glm::vec2 CanvasInputModule::Flip(glm::vec2 p) const {
  float height = 0;
  UiCanvas* c = GameObject()->GetComponentInChildren<UiCanvas>();
  // A module placed under the canvas it serves (a screen that brings its own) looks up.
  if (!c) c = GameObject()->GetComponentInParent<UiCanvas>();
  if (c) {
    height = static_cast<float>(c->ScreenPixels().y);
  }
  return {p.x, height - p.y};
}

SceneObject* CanvasInputModule::ControlAt(glm::vec2 pixel) const {
  SceneObject* over = events_ ? events_->Hit(pixel) : nullptr;
  return over ? UiEventSystem::HandlerOf(over, UiEventKind::Click) : nullptr;
}

bool CanvasInputModule::PressAllowed(glm::vec2 pixel) const {
  if (multitouch || lastReleaseTime_ < 0 || Now() - lastReleaseTime_ > 0.2) return true;
  // Within the double-tap time only a second press of the control just let go is a double
  // tap. A press on another control is the player's next choice (a tab, then an entry of the
  // tab's list), however quick, and goes through.
  SceneObject* control = ControlAt(pixel);
  return !control || control != lastReleased_.get();
}

void CanvasInputModule::NoteRelease(glm::vec2 pixel) {
  lastReleaseTime_ = Now();
  lastReleased_ = ControlAt(pixel);
}

bool CanvasInputModule::PressLandsOnInteractable(glm::vec2 pixel) {
  SceneObject* hit = events_->Hit(pixel);
  return !hit || CanvasGroup::TakesInput(hit);
}

void CanvasInputModule::Update() {
  Input* in = GetInput();
  if (!in || !events_) return;
  // Whatever this frame's keys did, the control they chose wears the focus look; a pointer
  // press takes it off (below).
  // The frame the press took off comes back on the control the keys stand on, which may be the
  // same one (an arrow that led nowhere).
  struct FocusLookFollowsTheKeys {
    CanvasInputModule& module;
    ~FocusLookFollowsTheKeys() {
      if (!module.keysInUse_ || UiFocusLook::Shown()) return;
      UiFocusLook::SetShown(true);
      ButtonHighlighter* frame = module.buttonHighlighter.get();
      SceneObject* chosen = module.Selected();
      if (frame && !frame->CurrentItem() && chosen && chosen->ActiveInHierarchy())
        frame->Highlight(chosen);
    }
  } focusLook{*this};
  // Back by a key or the pad is driving the UI by keys too: the screen a popup left by it
  // uncovers shows where its keys stand.
  if (in->GetKeyUp(Key::Escape) || PadButtonState(*in, PadButton::B, true)) keysInUse_ = true;
  // While the UI is locked, a control that a tutorial points at still takes presses; the
  // others are dropped by their groups.
  bool allowed = InputAllowed();
  if (allowed) ReleaseHeldPress();
  if (allowed || CanvasGroup::AnyIgnoringParents()) {
    Pointers(*in);
  } else {
    HoldPresses(*in);
  }
  // A press may close the screen that carries this module, and the module with it.
  if (!events_) return;
  if (SceneObject* taker = events_->BackTaker();
      taker && allowed && (in->GetKeyUp(Key::Escape) || PadButtonState(*in, PadButton::B, true))) {
    UiPointer p;
    backTakenFrame_ = Time::frameCount();
    UiEventSystem::Send(taker, UiEventKind::Cancel, p);
  }
  if (enableKeyboardAndGamepadNavigation && events_) Navigate(*in);
}

void CanvasInputModule::Pointers(Input& in) {
  const auto& touches = in.Touches();
  auto dropped = [&](int id) {
    return std::find(droppedPointers_.begin(), droppedPointers_.end(), id) !=
           droppedPointers_.end();
  };
  auto forget = [&](int id) {
    droppedPointers_.erase(std::remove(droppedPointers_.begin(), droppedPointers_.end(), id),
                           droppedPointers_.end());
  };
  auto down = [&](int id, glm::vec2 at, int button) {
    if (!PressAllowed(at) || !PressLandsOnInteractable(at)) {
      droppedPointers_.push_back(id);
      return;
    }
    keysInUse_ = false;
    // The press chooses what it lands on, so the next key starts there, but a player on the
    // mouse or a finger sees no focus ring: neither the style's nor the frame.
    UiFocusLook::SetShown(false);
    events_->InjectPointerDown(id, at, button);
    ButtonHighlighter* frame = buttonHighlighter.get();
    if (frame && frame->CurrentItem()) frame->Highlight(nullptr);
  };
  auto up = [&](int id, glm::vec2 at, int button) {
    if (dropped(id)) {
      forget(id);
      return;
    }
    NoteRelease(at);
    events_->InjectPointerUp(id, at, button);
  };
  size_t count = multitouch ? touches.size() : std::min<size_t>(touches.size(), 1);
  for (size_t i = 0; i < count; ++i) {
    const Touch& t = touches[i];
    glm::vec2 at = Flip(t.position);
    switch (t.phase) {
      case TouchPhase::Began:
        down(t.fingerId, at, 0);
        break;
      case TouchPhase::Moved:
        if (!dropped(t.fingerId)) events_->InjectPointerMove(t.fingerId, at);
        break;
      case TouchPhase::Ended:
      case TouchPhase::Canceled:
        up(t.fingerId, at, 0);
        break;
      case TouchPhase::Stationary:
        break;
    }
  }
  if (!touches.empty() || !in.MousePresent()) return;
  glm::vec2 at = Flip(in.MousePosition());
  for (int b = 0; b < 3; ++b) {
    if (in.GetMouseButtonDown(b)) down(-1, at, b);
  }
  if (in.MouseDelta() != glm::vec2(0) && !dropped(-1)) events_->InjectPointerMove(-1, at);
  for (int b = 0; b < 3; ++b) {
    if (in.GetMouseButtonUp(b)) up(-1, at, b);
  }
  glm::vec2 scroll = in.MouseScrollDelta();
  if (scroll.x * scroll.x + scroll.y * scroll.y > 1e-6f && PressLandsOnInteractable(at)) {
    events_->InjectScroll(at, scroll);
  }
}

bool CanvasInputModule::KeysReach(const SceneObject* object) {
  if (!object || !object->ActiveInHierarchy()) return false;
  if (auto* screen = object->GetComponentInParent<ScreenController>()) {
    const ScreenController::State state = screen->GetState();
    if (state != ScreenController::State::SHOWN && state != ScreenController::State::SHOWING)
      return false;
  }
  return CanvasGroup::TakesInput(object);
}

namespace {

// The control a press at this point would click, when it belongs to a screen fading in.
SceneObject* ArrivingControl(UiEventSystem& events, glm::vec2 at) {
  SceneObject* over = events.Hit(at);
  SceneObject* control = over ? UiEventSystem::HandlerOf(over, UiEventKind::Click) : nullptr;
  auto* screen = control ? control->GetComponentInParent<ScreenController>() : nullptr;
  if (!screen || screen->GetState() != ScreenController::State::SHOWING) return nullptr;
  return control;
}

}  // namespace

void CanvasInputModule::HoldPresses(Input& in) {
  auto press = [&](int id, glm::vec2 at, int button) {
    if (!PressAllowed(at)) return;
    SceneObject* control = ArrivingControl(*events_, at);
    if (!control) return;
    std::erase_if(held_, [id](const HeldPress& h) { return h.id == id; });
    HeldPress h;
    h.id = id;
    h.button = button;
    h.at = at;
    h.control = control;
    held_.push_back(h);
  };
  auto release = [&](int id, glm::vec2 at) {
    for (HeldPress& h : held_) {
      if (h.id != id || h.released) continue;
      h.released = true;
      h.releasedAt = at;
    }
  };
  const auto& touches = in.Touches();
  size_t count = multitouch ? touches.size() : std::min<size_t>(touches.size(), 1);
  for (size_t i = 0; i < count; ++i) {
    const Touch& t = touches[i];
    if (t.phase == TouchPhase::Began) press(t.fingerId, Flip(t.position), 0);
    if (t.phase == TouchPhase::Ended) release(t.fingerId, Flip(t.position));
    // A cancelled touch clicks nothing.
    if (t.phase == TouchPhase::Canceled) {
      std::erase_if(held_, [&](const HeldPress& h) { return h.id == t.fingerId; });
    }
  }
  if (!touches.empty() || !in.MousePresent()) return;
  glm::vec2 at = Flip(in.MousePosition());
  for (int b = 0; b < 3; ++b) {
    if (in.GetMouseButtonDown(b)) press(-1, at, b);
    if (in.GetMouseButtonUp(b)) release(-1, at);
  }
}

void CanvasInputModule::ReleaseHeldPress() {
  if (held_.empty()) return;
  std::vector<HeldPress> held;
  held.swap(held_);
  for (const HeldPress& h : held) {
    // The screen is up now: the press goes on only if it still lands on the same control.
    SceneObject* over = events_->Hit(h.at);
    SceneObject* control = over ? UiEventSystem::HandlerOf(over, UiEventKind::Click) : nullptr;
    if (!control || control != h.control.get() || !CanvasGroup::TakesInput(over)) continue;
    events_->InjectPointerDown(h.id, h.at, h.button);
    if (h.released) {
      NoteRelease(h.releasedAt);
      events_->InjectPointerUp(h.id, h.releasedAt, h.button);
    }
  }
}

glm::vec2 CanvasInputModule::NavigationVector(Input& in) {
  glm::vec2 nav{0, 0};
  if (in.GetKeyDown(Key::LeftArrow) || PadButtonState(in, PadButton::DpadLeft, false)) nav.x -= 1;
  if (in.GetKeyDown(Key::RightArrow) || PadButtonState(in, PadButton::DpadRight, false)) {
    nav.x += 1;
  }
  if (in.GetKeyDown(Key::UpArrow) || PadButtonState(in, PadButton::DpadUp, false)) nav.y += 1;
  if (in.GetKeyDown(Key::DownArrow) || PadButtonState(in, PadButton::DpadDown, false)) nav.y -= 1;
  // The stick moves once per push.
  glm::vec2 pad{in.PadAxisValue(PadAxis::LeftX), -in.PadAxisValue(PadAxis::LeftY)};
  glm::vec2 step{std::abs(pad.x) > 0.5f ? (pad.x > 0 ? 1.0f : -1.0f) : 0.0f,
                 std::abs(pad.y) > 0.5f ? (pad.y > 0 ? 1.0f : -1.0f) : 0.0f};
  if (step != lastPad_) nav += step;
  lastPad_ = step;
  return nav;
}

void CanvasInputModule::TakeTextFor(const ScreenController* opening) {
  Input* in = GetInput();
  SceneObject* offered = opening ? opening->SelectedItem.get() : nullptr;
  if (in && !in->TextInputActive() && offered && offered->GetComponent<UiInputField>())
    in->StartTextInput();
}

bool CanvasInputModule::ScreenOpening() const {
  if (!uiManager_) return false;
  ScreenController* active = uiManager_->ActiveScreen();
  return active && active->GetState() == ScreenController::State::SHOWING;
}

bool CanvasInputModule::CtrlA(Input& in) {
  // A quick hand lets Ctrl go within the frame A went down in: it counts as held then too.
  auto ctrl = [&in](Key k) { return in.GetKey(k) || in.GetKeyDown(k) || in.GetKeyUp(k); };
  return in.GetKeyDown(Key::A) && (ctrl(Key::LeftControl) || ctrl(Key::RightControl));
}

float CanvasInputModule::TabStep(Input& in) {
  if (!in.GetKeyDown(Key::Tab)) return 0;
  const bool shift = in.GetKey(Key::LeftShift) || in.GetKey(Key::RightShift);
  return shift ? 1.0f : -1.0f;
}

bool CanvasInputModule::SelectReleased(Input& in) const {
  return in.GetKeyUp(Key::Return) || in.GetKeyUp(Key::KeypadEnter) ||
         PadButtonState(in, PadButton::A, true);
}

void CanvasInputModule::Navigate(Input& in) {
  glm::vec2 nav = NavigationVector(in);
  bool select = SelectReleased(in);
  // The Return that ended an edit is done with when it is let go: its release presses nothing,
  // neither the field again nor the control the screen moved the keys to.
  if (returnEndedEdit_ && (in.GetKeyUp(Key::Return) || in.GetKeyUp(Key::KeypadEnter))) {
    returnEndedEdit_ = false;
    select = false;
  }
  if (select && keysOfTheRace && keysOfTheRace(in)) select = false;
  if (!restrictedTargets_.empty()) {
    // A tutorial's framed controls reached by the keys are driving the UI by keys as well.
    if (select || nav.x * nav.x + nav.y * nav.y >= 9.9999994e-11f) keysInUse_ = true;
    RestrictedNavigate(nav, select);
    return;
  }
  // The platform makes letters of the keys only while the game takes text: a popup that offers
  // a field takes it from the frame it begins to come in, so that letters typed at once after
  // the click that opened it are not lost.
  const bool opening = ScreenOpening();
  SceneObject* openingOffer = opening ? uiManager_->ActiveScreen()->SelectedItem.get() : nullptr;
  const bool openingField = openingOffer && openingOffer->GetComponent<UiInputField>();
  if (openingField && !in.TextInputActive()) in.StartTextInput();
  if (!InputAllowed()) {
    // A popup opened by a click locks the input while it comes in; what the player types at its
    // field meanwhile is kept for the field, and dropped behind any other lock.
    if (opening && heldTyped_.size() < kHeldTypedMax) heldTyped_ += in.InputString();
    return;
  }
  const std::string typedNow = heldTyped_ + in.InputString();
  heldTyped_.clear();
  // Text typed into the field being edited.
  SceneObject* sel = Selected();
  if (auto* field = sel ? sel->GetComponent<UiInputField>() : nullptr; field && field->Editing()) {
    if (!in.TextInputActive()) in.StartTextInput();
    // A Return let go within the same frame has had its release already.
    for (Key enter : {Key::Return, Key::KeypadEnter})
      if (in.GetKeyDown(enter) && in.GetKey(enter)) returnEndedEdit_ = true;
    if (CtrlA(in)) field->SelectAll();
    if (!typedNow.empty()) field->Type(typedNow);
    // Back while editing ends the edit and nothing else: the field takes its text back, and
    // only the next back leaves the screen.
    if (in.GetKeyUp(Key::Escape) || PadButtonState(in, PadButton::B, true)) {
      UiPointer p;
      backTakenFrame_ = Time::frameCount();
      UiEventSystem::Send(sel, UiEventKind::Cancel, p);
      return;
    }
    // Up and down, Tab and Shift+Tab end the edit and take the keys on from the field, as from
    // any other control, so that the next letters go to the next field. Left and right stay in
    // the field.
    glm::vec2 leave{0, nav.y + TabStep(in)};
    if (leave.y == 0) return;
    field->EndEdit();
    nav = leave;
    select = false;
  } else if (sel && sel->GetComponent<UiInputField>()) {
    // Tab leads on from a field the keys rest on as well.
    nav.y += TabStep(in);
  }
  ScreenController* active = uiManager_ ? uiManager_->ActiveScreen() : nullptr;
  if (sel && !sel->ActiveInHierarchy()) {
    SetSelected(nullptr);
    sel = nullptr;
  }
  // A field the keys rest on, or the one the screen offers them first, takes what is typed at
  // it: the first letters begin its edit, as a click on it would, instead of being lost. A
  // control that a popup offering a field now covers (the button the mouse opened it with) no
  // longer holds the keys: the popup's field takes the letters.
  SceneObject* offered = active ? active->SelectedItem.get() : nullptr;
  SceneObject* fieldObject = sel ? sel : offered;
  if (sel && offered && offered != sel && offered->GetComponent<UiInputField>() &&
      !sel->GetComponent<UiInputField>() && !IsRaycastable(sel))
    fieldObject = offered;
  auto* idle = fieldObject && fieldObject->ActiveInHierarchy()
                   ? fieldObject->GetComponent<UiInputField>()
                   : nullptr;
  if (idle && idle->Interactable() && (fieldObject == sel || IsRaycastable(fieldObject))) {
    if (!in.TextInputActive()) in.StartTextInput();
    // BackSpace and Ctrl+A begin the edit too (the field where an alert handed the keys back
    // erases and marks as it takes letters); Return is left to press the field.
    std::string typed;
    for (char c : typedNow)
      if (c == '\b' || (static_cast<unsigned char>(c) >= 0x20 && c != 0x7F)) typed += c;
    const bool selectAll = CtrlA(in);
    if (!typed.empty() || selectAll) {
      // Tab on a field the keys rest on is in `nav` already.
      const float tab = sel && sel->GetComponent<UiInputField>() ? 0.0f : TabStep(in);
      keysInUse_ = true;
      SetSelected(fieldObject);
      UiPointer p;
      UiEventSystem::Send(fieldObject, UiEventKind::Submit, p);
      if (idle->Editing()) {
        if (selectAll) idle->SelectAll();
        idle->Type(typed);
      }
      // Up, Down or Tab in the frame that brings the letters kept while a popup came in end
      // the edit they began and take the keys on, as from a field being edited.
      const float leave = nav.y + tab;
      if (leave == 0 || !idle->Editing()) return;
      idle->EndEdit();
      nav = {0, leave};
      select = false;
      sel = Selected();
    }
  } else if (in.TextInputActive() && !openingField) {
    in.StopTextInput();
  }
  bool moved = nav.x * nav.x + nav.y * nav.y >= 9.9999994e-11f;
  if (!moved && !select) return;
  // The mouse or a finger was last: whatever it left chosen wears no ring yet.
  const bool ringUnseen = !keysInUse_ && !UiFocusLook::Shown();
  keysInUse_ = true;
  // The alert over the screen has a default of its own.
  Alert* alert = uiManager_ ? uiManager_->GetAlert() : nullptr;
  const bool alertShown = alert && alert->Shown();
  // With no screen open (a race, whose HUD is no screen) there is no screen's choice to start
  // from: the arrows and Return ring and press nothing, or the race's own keys (Up is the
  // throttle) would ring and press the HUD's buttons. An overlay that chose a control of its
  // own (the developer console) keeps the keys moving from it.
  if (uiManager_ && uiManager_->IsInitialized() && !active && !alertShown && !sel) return;
  // A popup keeps the keys to itself, of the toolkit or of the canvas (the naming of a car
  // bought, over the dealer): the top bar shown over it (which may be fading out for a popup
  // without it) is left to the mouse and to back, or Up from the popup's top control would
  // ring a button of the bar that leads away from its question. A screen that takes the whole
  // view leaves its top bar within reach: its own button there (the storage's filter) has no
  // other way in by keys.
  SceneObject* keysScreen =
      !alertShown && active && ScreenBelowInSight::Marks(active) ? active->GameObject() : nullptr;
  auto inScope = [keysScreen](SceneObject* o) { return !keysScreen || Within(o, keysScreen); };
  // A choice that a popup or the alert now covers cannot be pressed: the keys start again
  // from one that can.
  if (sel && (!IsRaycastable(sel) || !inScope(sel))) {
    SetSelected(nullptr);
    sel = nullptr;
  }
  SceneObject* preferred = alertShown ? alert->DefaultChoice()
                           : active   ? active->SelectedItem.get()
                                      : nullptr;
  SceneObject* screenChoice = preferred && IsRaycastable(preferred) ? preferred : nullptr;
  if (moved && !sel && screenChoice) {
    SetSelected(screenChoice);
    sel = Selected();
  }
  // A chosen slider takes left and right itself: they step its value instead of leaving it. A
  // row chosen as a whole, a toggle that holds a value's slider, hands them on to that slider,
  // so that the keys stay on the row rather than step into the slider beside its name.
  UiSlider* slider = moved && sel ? sel->GetComponent<UiSlider>() : nullptr;
  if (!slider && moved && sel && sel->GetComponent<UiToggle>())
    slider = sel->GetComponentInChildren<UiSlider>();
  if (slider && slider->Interactable() && std::abs(nav.x) > std::abs(nav.y)) {
    UiPointer p;
    p.move = nav;
    UiEventSystem::Send(slider->GameObject(), UiEventKind::Move, p);
    return;
  }
  if (moved && sel) {
    if (auto* s = sel->GetComponent<UiSelectable>()) {
      // Among the controls a press would reach: one under a popup or the alert is passed over.
      // The next tile a strip links this one to may lie past the strip's visible edge: while
      // the strip itself can be pressed, the keys go on to it and the strip brings it into view.
      SceneObject* linked = SelectableExtensions::GetExplicitSelectable(s, nav);
      auto reachable = [this, linked, &inScope](SceneObject* o) {
        if (!inScope(o)) return false;
        if (IsRaycastable(o)) return true;
        UiRect* own = o && o == linked ? o->GetComponent<UiRect>() : nullptr;
        for (SceneObject* p = o ? o->Parent() : nullptr; own && p; p = p->Parent()) {
          if (!p->GetComponent<UiScrollRect>()) continue;
          UiRect* view = p->GetComponent<UiRect>();
          if (!view || view->WorldRect().Contains(own->WorldRect().Center())) return false;
          return IsRaycastable(p) && CanvasGroup::TakesInput(o);
        }
        return false;
      };
      // The top bar is one row: left and right along it stay in it while it has a control that
      // way, rather than drop to a control of the screen below that lies a little nearer (left
      // from the plus, past the money plate, which takes no keys, is the car plate).
      SceneObject* bar =
          uiManager_ && uiManager_->Root() ? uiManager_->Root()->Find("Canvas/TopPanel") : nullptr;
      UiSelectable* next = nullptr;
      if (!linked && bar && Within(sel, bar) && std::abs(nav.x) > std::abs(nav.y)) {
        auto alongTheBar = [&reachable, bar](SceneObject* o) {
          return Within(o, bar) && reachable(o);
        };
        next = SelectableExtensions::FindNextSelectable(s, nav, alongTheBar);
      }
      if (!next) next = SelectableExtensions::FindNextSelectable(s, nav, reachable);
      // From a control the mouse pressed outside the screen now shown (the shared top bar's back,
      // which brought this screen up) an arrow that leads nowhere starts on the screen's choice.
      auto onScreen = [active](SceneObject* o) {
        for (; o && active; o = o->Parent())
          if (o == active->GameObject()) return true;
        return false;
      };
      if (!next && screenChoice && !UiFocusLook::Shown() && !onScreen(sel))
        next = screenChoice->GetComponent<UiSelectable>();
      // The screen's top row that its template marks leads up to the top bar.
      if (!next && active && !alertShown && !keysScreen) {
        if (SceneObject* o = AcrossTheBar(sel, nav, bar, active->GameObject(), reachable))
          next = o->GetComponent<UiSelectable>();
      }
      if (next) {
        SetSelected(next->GameObject());
        // Brought into view at once, or the next key would find it out of reach.
        if (next->GameObject() == linked && !IsRaycastable(linked))
          for (SceneObject* p = linked->Parent(); p; p = p->Parent())
            if (auto* scroll = p->GetComponent<UiScrollRect>()) {
              if (auto* rect = linked->GetComponent<UiRect>()) {
                if (scroll->horizontal)
                  ScrollHelper::ScrollToCenterForce(*scroll, *rect);
                else
                  UIExtensions::ScrollToCenter(*scroll, *rect, 1);
              }
              break;
            }
      }
    }
  }
  // With no choice of the screen's own, the keys start on its first control, before the top
  // bar's and the rest of the UI's.
  auto firstOnScreen = [&]() -> SceneObject* {
    SceneObject* own = active && !alertShown ? FirstReachable(active->GameObject()) : nullptr;
    return own || keysScreen ? own : FirstReachable();
  };
  if (moved && !Selected()) SetSelected(firstOnScreen());
  // Return with nothing chosen yet (a keyboard, no pad, or a popup the mouse opened) shows the
  // screen's default choice and the next Return presses it: a canvas control is pressed only once
  // chosen. A popup of the toolkit presses its own choice at once, as its navigation does with no
  // ring in sight, unless its choice cannot be taken back and is to be seen first.
  auto pressNow = [&](SceneObject* first) {
    return first == screenChoice && !alertShown && dynamic_cast<ToolkitScreenController*>(active) &&
           ScreenBelowInSight::Marks(active) && !active->GetComponent<KeysSeeChoiceFirst>();
  };
  if (select && !sel) {
    if (SceneObject* first = screenChoice ? screenChoice : firstOnScreen()) {
      SetSelected(first);
      if (!pressNow(first)) return;
    }
  } else if (select && ringUnseen && !moved) {
    // The same for a control the mouse left chosen (the button it pressed, or the one the screen
    // moved the choice to after that press): the first Return shows the ring on it, and only the
    // next one presses what the player can now see.
    SetSelected(sel);
    if (!pressNow(sel)) return;
  }
  sel = Selected();
  // A slider the pad's second stick moves takes no press: A would otherwise click through it.
  if (select && sel && IsRaycastable(sel) && !sel->GetComponent<GamepadSlider>()) {
    UiPointer p;
    UiEventSystem::Send(sel, UiEventKind::Submit, p);
  }
}

void CanvasInputModule::RestrictedNavigate(glm::vec2 nav, bool select) {
  restrictedTargets_.erase(std::remove_if(restrictedTargets_.begin(), restrictedTargets_.end(),
                                          [](const Ref<SceneObject>& r) { return !r; }),
                           restrictedTargets_.end());
  std::vector<SceneObject*> active;
  for (const auto& t : restrictedTargets_) {
    if (t->ActiveInHierarchy()) active.push_back(t.get());
  }
  if (active.empty()) return;
  int count = static_cast<int>(active.size());
  auto it = std::find(active.begin(), active.end(), restrictedFocused_.get());
  int pos = it == active.end() ? -1 : static_cast<int>(it - active.begin());
  bool moved = nav.x * nav.x + nav.y * nav.y >= 9.9999994e-11f;
  auto focus = [&](SceneObject* o) {
    restrictedFocused_ = o;
    SetSelected(o);
  };
  // A screen that picks its own control for the keys meanwhile does not take the frame from the
  // focused target.
  if (pos >= 0 && Selected() != active[pos]) focus(active[pos]);
  if (pos < 0) {
    if (!moved && !select) return;
    pos = 0;
    focus(active[0]);
    moved = false;
  }
  if (moved && count >= 2) {
    bool forward = std::abs(nav.x) > std::abs(nav.y) ? nav.x > 0 : nav.y < 0;
    pos = (pos + (forward ? 1 : count - 1)) % count;
    focus(active[pos]);
  }
  if (select) {
    UiPointer p;
    UiEventSystem::Send(active[pos], UiEventKind::PointerDown, p);
    UiEventSystem::Send(active[pos], UiEventKind::Click, p);
  }
}

void CanvasInputModule::SetRestrictedNavigationTargets(const std::vector<SceneObject*>& targets) {
  restrictedTargets_.clear();
  for (SceneObject* t : targets) {
    if (t) restrictedTargets_.emplace_back(t);
  }
  restrictedFocused_ = nullptr;
  // A player on the keys is treated as one with a pad: the frame leaves the control the keys
  // stood on, which the restriction no longer lets them press.
  if (!restrictedTargets_.empty() && (GamepadPresent() || keysInUse_)) {
    // Focused as a push would: chosen and framed, so a pad player sees where A will land.
    restrictedFocused_ = restrictedTargets_.front();
    SetSelected(restrictedFocused_.get());
  }
}

void CanvasInputModule::ClearRestrictedNavigationTargets() {
  if (restrictedTargets_.empty()) return;
  // The target the keys stood on (pressed, as the tutorial lifts the restriction on a press)
  // becomes its screen's remembered control: a screen it opened, or a race it started, brings
  // the keys back to it rather than to the screen's first control.
  if (SceneObject* focused = restrictedFocused_.get(); focused && focused->ActiveInHierarchy())
    if (auto* screen = focused->GetComponentInParent<ScreenController>())
      screen->SelectedItem = focused;
  restrictedTargets_.clear();
  restrictedFocused_ = nullptr;
  SetSelected(nullptr);
  if (ButtonHighlighter* frame = buttonHighlighter.get()) frame->Hide();
}

SceneObject* CanvasInputModule::FirstReachable(const SceneObject* within) {
  for (UiSelectable* s : UiSelectable::All()) {
    SceneObject* o = s->GameObject();
    if (o && o->ActiveInHierarchy() && s->Interactable() && (!within || Within(o, within)) &&
        IsRaycastable(o))
      return o;
  }
  return nullptr;
}

bool CanvasInputModule::IsRaycastable(SceneObject* object) {
  if (!object || !events_) return false;
  auto* rect = object->GetComponent<UiRect>();
  auto* canvas = rect ? rect->Canvas() : nullptr;
  if (!canvas) return true;
  canvas->Rebuild();
  glm::vec2 pixel = canvas->ToPixels(rect->WorldRect().Center());
  SceneObject* hit = events_->Hit(pixel);
  for (SceneObject* o = hit; o; o = o->Parent()) {
    if (o == object) return CanvasGroup::TakesInput(object);
  }
  return false;
}
