/*
 * Turns input into UI events and sends each to the nearest object, from the one hit or selected
 * upwards, that handles its kind. Update reads the devices through ReadInput, which calls the
 * Inject methods; Hit finds the object under a pixel, HandlerOf climbs to its handler and Send
 * delivers. Press, drag and hover are kept between calls in the pointer's UiPointer, so down, move
 * and up have to come in that order with the same id. Moves, submits and cancels go to the one
 * selected object instead.
 */
#include "engine/ui/ui_event_system.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "engine/input/input.h"
#include "engine/runtime/runtime.h"
#include "engine/runtime/scene_object.h"
#include "engine/ui/toolkit/tk_input.h"
#include "engine/ui/ui_canvas.h"
#include "engine/ui/ui_controls.h"
#include "engine/ui/ui_rect.h"
#include "engine/ui/ui_selectable.h"

REFLECT(UiEventHandler, Component);
REFLECT(UiEventSystem, Component, FIELD(drag_threshold), FIELD(double_click), FIELD(navigation));

namespace {
UiEventSystem* g_current = nullptr;

double Now() {
  Runtime* r = Runtime::Current();
  return r ? r->UnscaledTime() : 0;
}

// An inactive object hides its whole subtree, while a disabled canvas does not: the search goes on
// into its children.
void CollectCanvases(SceneObject* o, std::vector<UiCanvas*>& out) {
  if (!o || !o->ActiveSelf()) return;
  if (auto* c = o->GetComponent<UiCanvas>(); c && c->Enabled()) {
    out.push_back(c);
    return;  // nested canvases draw as part of their parent's list
  }
  for (const auto& child : o->Children()) CollectCanvases(child.get(), out);
}
}  // namespace

UiEventSystem* UiEventSystem::Current() {
  return g_current;
}

void UiEventSystem::OnEnable() {
  g_current = this;
}
void UiEventSystem::OnDisable() {
  // Another system may have been enabled since and taken over; it must stay current.
  if (g_current == this) g_current = nullptr;
}

// Climbs from the target, passing over inactive objects and disabled handlers. A press on a
// button's label thus finds the button when the label itself handles nothing.
SceneObject* UiEventSystem::HandlerOf(SceneObject* target, UiEventKind kind) {
  for (SceneObject* o = target; o; o = o->Parent()) {
    if (!o->ActiveInHierarchy()) continue;
    for (const auto& c : o->Components()) {
      auto* h = dynamic_cast<UiEventHandler*>(c.get());
      if (h && h->Enabled() && h->Handles(kind)) return o;
    }
  }
  return nullptr;
}

SceneObject* UiEventSystem::Send(SceneObject* target, UiEventKind kind, UiPointer& pointer) {
  SceneObject* handler = HandlerOf(target, kind);
  if (!handler) return nullptr;
  Ptr<SceneObject> keep(handler);
  // Copy the list: a handler may add or remove components.
  std::vector<Ptr<Component>> components = handler->Components();
  for (const auto& c : components) {
    auto* h = dynamic_cast<UiEventHandler*>(c.get());
    // Checked again for each component, since an earlier handler may have disabled this one. All
    // matching components on the object get the event, but no object above it does.
    if (h && h->Enabled() && h->Handles(kind)) h->OnEvent(kind, pointer);
  }
  return handler;
}

SceneObject* UiEventSystem::Hit(glm::vec2 pixel) {
  canvases_.clear();
  if (Runtime* r = Runtime::Current()) {
    for (Scene* scene : {r->PersistentScene(), r->ActiveScene()}) {
      if (!scene) continue;
      for (const auto& root : scene->Roots()) CollectCanvases(root.get(), canvases_);
    }
  }
  // Highest order first; insertion sort keeps equal orders as found.
  for (size_t i = 1; i < canvases_.size(); ++i) {
    UiCanvas* v = canvases_[i];
    size_t j = i;
    while (j > 0 && canvases_[j - 1]->order < v->order) {
      canvases_[j] = canvases_[j - 1];
      --j;
    }
    canvases_[j] = v;
  }
  for (UiCanvas* c : canvases_) {
    // Rebuilt before the test so that it sees the current layout. The first canvas with a hit ends
    // the search, hiding those sorted after it.
    c->Rebuild();
    c->Raycast(pixel, hits_);
    if (!hits_.empty()) return hits_.front()->GameObject();
  }
  return nullptr;
}

UiPointer& UiEventSystem::PointerOf(int id) {
  for (UiPointer& p : pointers_) {
    if (p.id == id) return p;
  }
  pointers_.push_back(UiPointer{});
  pointers_.back().id = id;
  return pointers_.back();
}

void UiEventSystem::Enter(UiPointer& p, SceneObject* over) {
  if (p.entered.get() == over) return;
  if (SceneObject* old = p.entered.get()) Send(old, UiEventKind::PointerExit, p);
  // Set between the two events, so the Exit handler still sees the old object in the pointer and
  // the Enter handler the new one.
  p.entered = over;
  if (over) Send(over, UiEventKind::PointerEnter, p);
}

void UiEventSystem::InjectPointerDown(int id, glm::vec2 pixel, int button) {
  UiPointer& p = PointerOf(id);
  p.button = button;
  p.delta = pixel - p.position;
  p.position = p.press_position = pixel;
  p.dragging = false;
  p.eligible_for_click = true;
  SceneObject* over = Hit(pixel);
  p.hit = over;
  Enter(p, over);
  // Fired before PointerDown, and with null for empty space, so that listeners such as an open
  // dropdown can close before the pressed control reacts.
  pressed.Fire(over);
  // Pressing elsewhere than the selection drops it.
  if (selected_ && over != selected_.get()) {
    SceneObject* sel = HandlerOf(over, UiEventKind::Select);
    // A press on a part of the selected control, such as its label, leads back to it and keeps the
    // selection. Otherwise it is only cleared here; no new one is chosen.
    if (sel != selected_.get()) SetSelected(nullptr);
  }
  SceneObject* handler = Send(over, UiEventKind::PointerDown, p);
  // When nothing takes PointerDown, the Click handler is remembered as pressed, which
  // InjectPointerUp needs to send its Click.
  if (!handler) handler = HandlerOf(over, UiEventKind::Click);
  double now = Now();
  if (handler && handler == p.press.get() && now - p.press_time < double_click) {
    ++p.click_count;
  } else {
    p.click_count = 1;
  }
  p.press_time = now;
  p.press = handler;
  p.raw_press = over;
  // Fixed at the press, so the drag stays with this object even when the pointer leaves it. It may
  // differ from the pressed one, as with a button inside a scroll rectangle.
  p.drag = HandlerOf(over, UiEventKind::Drag);
}

void UiEventSystem::InjectPointerMove(int id, glm::vec2 pixel) {
  UiPointer& p = PointerOf(id);
  p.delta = pixel - p.position;
  p.position = pixel;
  SceneObject* over = Hit(pixel);
  p.hit = over;
  Enter(p, over);
  if (SceneObject* d = p.drag.get()) {
    glm::vec2 moved = pixel - p.press_position;
    // The straight distance from the press counts, not the path: with a threshold of 10, a move by
    // (6, 8) starts the drag. That move sends BeginDrag and then Drag, and the click stays lost
    // even if the pointer comes back.
    if (!p.dragging && std::sqrt(moved.x * moved.x + moved.y * moved.y) >= drag_threshold) {
      p.dragging = true;
      p.eligible_for_click = false;
      Send(d, UiEventKind::BeginDrag, p);
    }
    if (p.dragging) Send(d, UiEventKind::Drag, p);
  }
}

// Sends PointerUp, then Click or Drop, then EndDrag, and only then lets go of the drag, so a Drop
// handler can still read from the pointer what is being dragged.
void UiEventSystem::InjectPointerUp(int id, glm::vec2 pixel, int button) {
  UiPointer& p = PointerOf(id);
  p.delta = pixel - p.position;
  p.position = pixel;
  p.button = button;
  SceneObject* over = Hit(pixel);
  p.hit = over;
  if (SceneObject* pressed = p.press.get()) Send(pressed, UiEventKind::PointerUp, p);
  SceneObject* clicker = HandlerOf(over, UiEventKind::Click);
  if (p.press && clicker == p.press.get() && p.eligible_for_click) {
    Send(clicker, UiEventKind::Click, p);
  } else if (p.drag && p.dragging) {
    Send(over, UiEventKind::Drop, p);
  }
  p.eligible_for_click = false;
  p.press = nullptr;
  p.raw_press = nullptr;
  if (p.dragging) {
    if (SceneObject* d = p.drag.get()) Send(d, UiEventKind::EndDrag, p);
  }
  p.dragging = false;
  p.drag = nullptr;
  if (id >= 0) {
    // A lifted finger is over nothing.
    if (SceneObject* e = p.entered.get()) Send(e, UiEventKind::PointerExit, p);
    p.entered = nullptr;
  } else {
    Enter(p, over);
  }
}

void UiEventSystem::InjectScroll(glm::vec2 pixel, glm::vec2 steps) {
  UiPointer& p = PointerOf(-1);
  p.position = pixel;
  p.scroll = steps;
  Send(Hit(pixel), UiEventKind::Scroll, p);
  p.scroll = {0, 0};
}

// Deselect goes out while the old object is still selected, Select once the new one is.
void UiEventSystem::SetSelected(SceneObject* object) {
  if (object == selected_.get()) return;
  UiPointer p;
  if (SceneObject* old = selected_.get()) Send(old, UiEventKind::Deselect, p);
  selected_ = object;
  if (object) Send(object, UiEventKind::Select, p);
}

void UiEventSystem::InjectMove(glm::vec2 direction) {
  if (direction.x * direction.x + direction.y * direction.y < 1e-10f) return;
  UiPointer p;
  p.move = direction;
  SceneObject* sel = selected_.get();
  if (!sel || !sel->ActiveInHierarchy()) {
    // With nothing usable selected, the move only picks a starting control and is used up.
    SetSelected(UiSelectable::FirstSelectable());
    return;
  }
  Send(sel, UiEventKind::Move, p);
}

void UiEventSystem::InjectSubmit() {
  UiPointer p;
  if (SceneObject* sel = selected_.get()) Send(sel, UiEventKind::Submit, p);
}

void UiEventSystem::InjectCancel() {
  UiPointer p;
  if (SceneObject* sel = selected_.get()) Send(sel, UiEventKind::Cancel, p);
}

void UiEventSystem::ReadInput() {
  Input& in = *input_;
  // Input's positions are y up from the bottom left; the UI's y down from the top left.
  float height = 0;
  for (UiCanvas* c : canvases_) height = std::max(height, static_cast<float>(c->ScreenPixels().y));
  if (height == 0) {
    // No canvas has been collected yet, or none has a height; Hit gathers them afresh in
    // `canvases_`.
    Hit({-1, -1});
    for (UiCanvas* c : canvases_)
      height = std::max(height, static_cast<float>(c->ScreenPixels().y));
  }
  auto flip = [&](glm::vec2 p) { return glm::vec2{p.x, height - p.y}; };
  const auto& touches = in.Touches();
  for (const Touch& t : touches) {
    glm::vec2 at = flip(t.position);
    switch (t.phase) {
      case TouchPhase::Began:
        InjectPointerDown(t.fingerId, at);
        break;
      case TouchPhase::Moved:
        InjectPointerMove(t.fingerId, at);
        break;
      case TouchPhase::Ended:
      case TouchPhase::Canceled:
        InjectPointerUp(t.fingerId, at);
        break;
      case TouchPhase::Stationary:
        break;
    }
  }
  if (touches.empty() && in.MousePresent()) {
    glm::vec2 at = flip(in.MousePosition());
    // A button released and pressed again within one frame (it is held now) lets go of its
    // earlier press before the new one, so that the earlier one is not left held.
    std::array<bool, 3> reup{};
    for (int b = 0; b < 3; ++b) {
      // Down and up without the button held now is a quick click instead: the press goes out in
      // this loop and the release in the last one, with any move between them.
      reup[b] = in.GetMouseButtonDown(b) && in.GetMouseButtonUp(b) && in.GetMouseButton(b);
      if (reup[b]) InjectPointerUp(-1, at, b);
      if (in.GetMouseButtonDown(b)) InjectPointerDown(-1, at, b);
    }
    if (in.MouseDelta() != glm::vec2(0)) InjectPointerMove(-1, at);
    for (int b = 0; b < 3; ++b) {
      if (in.GetMouseButtonUp(b) && !reup[b]) InjectPointerUp(-1, at, b);
    }
    if (in.MouseScrollDelta() != glm::vec2(0)) InjectScroll(at, in.MouseScrollDelta());
  }
  // Typed text goes to the field being edited; the platform's text entry is on only then.
  SceneObject* sel = selected_.get();
  UiInputField* field = sel ? sel->GetComponent<UiInputField>() : nullptr;
  if (field && field->Editing()) {
    if (!in.TextInputActive()) in.StartTextInput();
    // Ctrl+A marks the whole text; a Ctrl let go within A's frame was held for it too.
    auto ctrl = [&in](Key k) { return in.GetKey(k) || in.GetKeyDown(k) || in.GetKeyUp(k); };
    if (in.GetKeyDown(Key::A) && (ctrl(Key::LeftControl) || ctrl(Key::RightControl)))
      field->SelectAll();
    // Comes after SelectAll, so a character typed in the same frame replaces the marked text.
    if (!in.InputString().empty()) field->Type(in.InputString());
    // Escape ends the edit, dropping what was typed in it.
    if (in.GetKeyDown(Key::Escape) || in.GetKeyDown(JoystickButton(1))) {
      UiPointer p;
      Send(sel, UiEventKind::Cancel, p);
    }
    return;  // keys belong to the field while it is edited
  }
  if (TkInput* tk_field = TkInput::Selected()) {
    if (!in.TextInputActive()) in.StartTextInput();
    if (!in.InputString().empty()) tk_field->Type(in.InputString());
    return;
  }
  if (in.TextInputActive()) in.StopTextInput();
  // Turns off submit and cancel too, not just the arrows and the stick.
  if (!navigation) return;
  glm::vec2 nav{0, 0};
  if (in.GetKeyDown(Key::LeftArrow)) nav.x -= 1;
  if (in.GetKeyDown(Key::RightArrow)) nav.x += 1;
  if (in.GetKeyDown(Key::UpArrow)) nav.y += 1;
  if (in.GetKeyDown(Key::DownArrow)) nav.y -= 1;
  // The pad's stick and cross move once per push.
  glm::vec2 pad{in.PadAxisValue(PadAxis::LeftX), -in.PadAxisValue(PadAxis::LeftY)};
  glm::vec2 pad_step{std::abs(pad.x) > 0.5f ? (pad.x > 0 ? 1.0f : -1.0f) : 0.0f,
                     std::abs(pad.y) > 0.5f ? (pad.y > 0 ? 1.0f : -1.0f) : 0.0f};
  // A stick pushed to 0.8 gives a step of 1 and moves once; held there, it equals `last_nav_` and
  // adds nothing. Back under 0.5 the step is 0, which readies the next push.
  if (pad_step != last_nav_) nav += pad_step;
  last_nav_ = pad_step;
  if (nav != glm::vec2(0)) InjectMove(nav);
  if (in.GetKeyDown(Key::Return) || in.GetKeyDown(JoystickButton(0))) InjectSubmit();
  if (in.GetKeyDown(Key::Escape) || in.GetKeyDown(JoystickButton(1))) InjectCancel();
}

SceneObject* UiEventSystem::BackTaker() const {
  SceneObject* o = back_taker_.get();
  // A taker that was hidden without giving back the key no longer counts.
  return o && o->ActiveInHierarchy() ? o : nullptr;
}

void UiEventSystem::Update() {
  if (input_) ReadInput();
  UiPointer p;
  if (SceneObject* sel = selected_.get()) {
    if (!sel->ActiveInHierarchy()) {
      SetSelected(nullptr);
    } else {
      // Sent after the input was read, so it reaches the selection this frame's input made.
      Send(sel, UiEventKind::UpdateSelected, p);
    }
  }
}
