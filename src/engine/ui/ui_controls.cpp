#include "engine/ui/ui_controls.h"

#include <algorithm>
#include <cmath>

#include "engine/input/input.h"
#include "engine/runtime/log_sink.h"
#include "engine/runtime/optional_reference.h"
#include "engine/runtime/runtime.h"
#include "engine/runtime/scene_object.h"
#include "engine/text/utf8_text.h"
#include "engine/ui/ui_canvas.h"
#include "engine/ui/ui_event_system.h"
#include "engine/ui/ui_picture.h"
#include "engine/ui/ui_plate.h"
#include "engine/ui/ui_rect.h"
#include "engine/ui/ui_styled.h"
#include "engine/ui/ui_text.h"

REFLECT(UiButton, UiSelectable, FIELD(on_click), METHOD(Press));
REFLECT(UiToggle, UiSelectable, FIELD(is_on), OPTIONAL(group), PROPERTY(IsOn));
REFLECT(UiToggleGroup, Component, FIELD(allow_switch_off));
REFLECT(UiSlider, UiSelectable, FIELD(min), FIELD(max), FIELD(value), FIELD(whole_numbers),
        FIELD(step));
REFLECT(UiScrollRect, UiEventHandler, FIELD(content), FIELD(horizontal), FIELD(vertical),
        FIELD(elasticity), FIELD(inertia), FIELD(deceleration), FIELD(wheel));
REFLECT(UiInputField, UiSelectable, FIELD(text), FIELD(placeholder), FIELD(character_limit),
        FIELD(content), FIELD(masked), PROPERTY(Text));
REFLECT(UiEventTrigger, UiEventHandler, FIELD(on_down), FIELD(on_up), FIELD(on_click),
        FIELD(on_enter), FIELD(on_exit), FIELD(on_begin_drag), FIELD(on_drag), FIELD(on_end_drag),
        FIELD(on_scroll), FIELD(on_select), FIELD(on_submit));

namespace {

float DeltaTime() {
  Runtime* r = Runtime::Current();
  return r ? static_cast<float>(r->UnscaledDeltaTime()) : 0.0f;
}

float PixelScale(const Component& c) {
  SceneObject* o = c.GameObject();
  UiCanvas* canvas = o ? o->GetComponentInParent<UiCanvas>() : nullptr;
  return canvas ? canvas->Scale() : 1.0f;
}

// Calls `method` on the components of the nearest object, `from` or above it, that has a
// component with it; the search stops there. The caller itself is passed over: a button whose
// `on_click` names one of its own methods ("Press") reaches the component meant, not itself
// again and again.
void CallNearest(SceneObject& from, const std::string& method, const Component* caller) {
  for (SceneObject* o = &from; o; o = o->Parent()) {
    bool found = false;
    std::vector<Ptr<Component>> components(o->Components().begin(), o->Components().end());
    for (const Ptr<Component>& c : components) {
      if (!c || c.get() == caller) continue;
      if (const MethodInfo* m = c->Type().FindMethod(method)) {
        found = true;
        m->invoke(*c, {});
      }
    }
    if (found) return;
  }
  LogSink::Write(LogLevel::Warning, "UiButton: no component of " + from.Path() +
                                        " or above it has the method '" + method + "'");
}

}  // namespace

// Button.

bool UiButton::Handles(UiEventKind kind) const {
  return kind == UiEventKind::Click || kind == UiEventKind::Submit || UiSelectable::Handles(kind);
}

void UiButton::Press() {
  if (!interactable || !IsActiveAndEnabled()) return;
  clicked.Fire();
  if (!on_click.empty()) CallNearest(*GameObject(), on_click, this);
}

void UiButton::OnEvent(UiEventKind kind, UiPointer& p) {
  if (kind == UiEventKind::Click || kind == UiEventKind::Submit) {
    Press();
    return;
  }
  UiSelectable::OnEvent(kind, p);
}

// Toggle and group.

void UiToggle::OnEnable() {
  // A toggle without a group joins the one on its parent, if any.
  if (!group) {
    SceneObject* parent = GameObject() ? GameObject()->Parent() : nullptr;
    if (parent) group = parent->GetComponent<UiToggleGroup>();
  }
  if (UiToggleGroup* g = group.get()) g->Register(this);
  UiSelectable::OnEnable();
  PlaceKnob();
}

void UiToggle::OnDisable() {
  if (UiToggleGroup* g = group.get()) g->Unregister(this);
  UiSelectable::OnDisable();
}

void UiToggle::SetIsOn(bool on) {
  Apply(on, true);
}
void UiToggle::SetIsOnSilently(bool on) {
  Apply(on, false);
}

void UiToggle::Apply(bool on, bool notify) {
  if (on == is_on) return;
  UiToggleGroup* g = group.get();
  if (!on && g && !g->allow_switch_off && g->Active() == this) return;
  is_on = on;
  // A change of value shows at once, even on a toggle nobody has touched yet.
  interacted_ = true;
  if (on && g) g->NotifyOn(this);
  Refresh();
  PlaceKnob();
  if (notify) changed.Fire(on);
}

void UiToggle::SwitchedOffByGroup() {
  // Past the group's rule that one stays on: another is on now. The look follows at once.
  is_on = false;
  interacted_ = true;
  Refresh();
  PlaceKnob();
  changed.Fire(false);
}

void UiToggle::PlaceKnob() {
  SceneObject* o = GameObject();
  SceneObject* knob = o ? o->Find("Knob") : nullptr;
  UiRect* k = knob ? knob->GetComponent<UiRect>() : nullptr;
  UiRect* self = GetComponent<UiRect>();
  if (!k || !self) return;
  float travel = (self->size.x - k->size.x) / 2 - 6;
  k->SetPos({is_on ? travel : -travel, 0});
  if (SceneObject* tick = knob->Find("Icon")) tick->SetActive(is_on);
}

bool UiToggle::Handles(UiEventKind kind) const {
  return kind == UiEventKind::Click || kind == UiEventKind::Submit || UiSelectable::Handles(kind);
}

void UiToggle::OnEvent(UiEventKind kind, UiPointer& p) {
  if (kind == UiEventKind::Click || kind == UiEventKind::Submit) {
    if (interactable) SetIsOn(!is_on);
    return;
  }
  UiSelectable::OnEvent(kind, p);
}

UiToggle* UiToggleGroup::Active() const {
  for (const auto& t : toggles_) {
    if (t && t->is_on) return t.get();
  }
  return nullptr;
}

void UiToggleGroup::Register(UiToggle* t) {
  for (const auto& x : toggles_) {
    if (x.get() == t) return;
  }
  toggles_.emplace_back(t);
  if (t->is_on) NotifyOn(t);
}

void UiToggleGroup::Unregister(UiToggle* t) {
  std::erase_if(toggles_, [&](const Ref<UiToggle>& x) { return !x || x.get() == t; });
}

void UiToggleGroup::NotifyOn(UiToggle* on) {
  for (const auto& t : toggles_) {
    if (t && t.get() != on && t->is_on) {
      t->SwitchedOffByGroup();
    }
  }
}

// Slider.

float UiSlider::Normalized() const {
  return max > min ? (value - min) / (max - min) : 0.0f;
}

void UiSlider::SetValue(float v) {
  Set(v, false);
}

void UiSlider::Set(float v, bool by_user) {
  v = std::clamp(v, std::min(min, max), std::max(min, max));
  if (whole_numbers) v = std::round(v);
  if (v == value) return;
  value = v;
  PlaceParts();
  changed.Fire(value);
  if (by_user) changed_by_user.Fire(value);
}

void UiSlider::OnEnable() {
  UiSelectable::OnEnable();
  PlaceParts();
}

void UiSlider::PlaceParts() {
  SceneObject* o = GameObject();
  if (!o) return;
  float t = Normalized();
  if (SceneObject* fill = o->Find("Fill")) {
    if (auto* plate = fill->GetComponent<UiPlate>()) plate->SetFillAmount(t);
  }
  // The knob stands at its share of the track, however wide a stretched slider is laid out.
  if (SceneObject* knob = o->Find("Knob")) {
    if (auto* k = knob->GetComponent<UiRect>()) {
      k->anchor_min = k->anchor_max = {t, 0.5f};
      k->SetPos({0, 0});
      k->SetAnchor(Anchor::custom);
    }
  }
}

void UiSlider::FromPointer(const UiPointer& p) {
  UiRect* self = GetComponent<UiRect>();
  if (!self) return;
  ui::Rect r = self->WorldRect();
  glm::vec2 at = p.position / PixelScale(*this);
  if (held_) {
    // Back at the press, the value is the one the knob stood at, to the last bit.
    const float moved = (p.position.x - p.press_position.x) / PixelScale(*this);
    Set(moved == 0 || r.Width() <= 0 ? heldValue_ : heldValue_ + moved / r.Width() * (max - min),
        true);
    return;
  }
  float t = r.Width() > 0 ? (at.x - r.x0) / r.Width() : 0;
  Set(min + std::clamp(t, 0.0f, 1.0f) * (max - min), true);
}

bool UiSlider::Handles(UiEventKind kind) const {
  return kind == UiEventKind::Drag || kind == UiEventKind::BeginDrag || UiSelectable::Handles(kind);
}

void UiSlider::OnEvent(UiEventKind kind, UiPointer& p) {
  if (!interactable) {
    UiSelectable::OnEvent(kind, p);
    return;
  }
  switch (kind) {
    case UiEventKind::PointerDown: {
      SceneObject* knob = GameObject() ? GameObject()->Find("Knob") : nullptr;
      UiRect* k = knob && knob->ActiveInHierarchy() ? knob->GetComponent<UiRect>() : nullptr;
      held_ = k && k->WorldRect().Contains(p.position / PixelScale(*this));
      heldValue_ = value;
      FromPointer(p);
      break;
    }
    case UiEventKind::Drag:
      FromPointer(p);
      break;
    case UiEventKind::Move:
      if (std::abs(p.move.x) > std::abs(p.move.y)) {
        float s = (max - min) * step;
        if (whole_numbers) s = std::max(1.0f, std::round(s));
        Set(value + (p.move.x > 0 ? s : -s), true);
        return;
      }
      break;
    default:
      break;
  }
  if (kind != UiEventKind::Drag && kind != UiEventKind::BeginDrag) UiSelectable::OnEvent(kind, p);
}

// Scroll rectangle.

glm::vec2 UiScrollRect::Range() const {
  UiRect* view = GetComponent<UiRect>();
  UiRect* c = content.get();
  if (!view || !c) return {0, 0};
  return glm::max(c->size - view->LocalRect().Size(), glm::vec2(0));
}

glm::vec2 UiScrollRect::Overshoot(glm::vec2 pos) const {
  // Content positions run from 0 (start) to -range (end).
  glm::vec2 range = Range(), out{0, 0};
  for (int a = 0; a < 2; ++a) {
    if (pos[a] > 0) out[a] = pos[a];
    if (pos[a] < -range[a]) out[a] = pos[a] + range[a];
  }
  return out;
}

void UiScrollRect::SetContentPos(glm::vec2 pos) {
  UiRect* c = content.get();
  if (!c) return;
  if (!horizontal) pos.x = c->pos.x;
  if (!vertical) pos.y = c->pos.y;
  if (pos == c->pos) return;
  c->SetPos(pos);
  scrolled.Fire(NormalizedPosition());
}

glm::vec2 UiScrollRect::NormalizedPosition() const {
  UiRect* c = content.get();
  glm::vec2 range = Range();
  if (!c) return {0, 0};
  return {range.x > 0 ? std::clamp(-c->pos.x / range.x, 0.0f, 1.0f) : 0.0f,
          range.y > 0 ? std::clamp(-c->pos.y / range.y, 0.0f, 1.0f) : 0.0f};
}

void UiScrollRect::SetNormalizedPosition(glm::vec2 p) {
  glm::vec2 range = Range();
  velocity_ = {0, 0};
  SetContentPos(-glm::clamp(p, glm::vec2(0), glm::vec2(1)) * range);
}

void UiScrollRect::MoveRelative(glm::vec2 offset) {
  if (UiRect* c = content.get()) SetContentPos(c->pos + offset);
}

bool UiScrollRect::Handles(UiEventKind kind) const {
  return kind == UiEventKind::BeginDrag || kind == UiEventKind::Drag ||
         kind == UiEventKind::EndDrag || kind == UiEventKind::Scroll ||
         kind == UiEventKind::PointerDown;
}

void UiScrollRect::OnEvent(UiEventKind kind, UiPointer& p) {
  UiRect* c = content.get();
  if (!c) return;
  const float scale = PixelScale(*this);
  switch (kind) {
    case UiEventKind::PointerDown:
      velocity_ = {0, 0};
      break;
    case UiEventKind::BeginDrag:
      dragging_ = true;
      drag_start_ = p.position / scale;
      content_start_ = c->pos;
      velocity_ = {0, 0};
      break;
    case UiEventKind::Drag: {
      glm::vec2 target = content_start_ + (p.position / scale - drag_start_);
      // Past the ends the content follows at half speed, growing stiffer.
      glm::vec2 over = Overshoot(target);
      target -= over * 0.5f;
      float dt = std::max(DeltaTime(), 1e-3f);
      velocity_ = velocity_ * 0.5f + (target - c->pos) / dt * 0.5f;
      SetContentPos(target);
      break;
    }
    case UiEventKind::EndDrag:
      dragging_ = false;
      if (!inertia) velocity_ = {0, 0};
      break;
    case UiEventKind::Scroll: {
      velocity_ = {0, 0};
      glm::vec2 step(-p.scroll.x, p.scroll.y);
      // A row that only scrolls sideways takes a mouse's plain wheel as a sideways turn.
      if (horizontal && !vertical && p.scroll.x == 0) step = {p.scroll.y, 0};
      SetContentPos(c->pos + step * wheel);
      SetContentPos(c->pos - Overshoot(c->pos));
      break;
    }
    default:
      break;
  }
  if (kind == UiEventKind::BeginDrag || kind == UiEventKind::Drag || kind == UiEventKind::EndDrag)
    dragged.Fire(kind);
}

void UiScrollRect::Update() {
  UiRect* c = content.get();
  if (!c || dragging_) return;
  float dt = DeltaTime();
  if (dt <= 0) return;
  glm::vec2 pos = c->pos;
  glm::vec2 over = Overshoot(pos);
  for (int a = 0; a < 2; ++a) {
    if (over[a] != 0) {
      // Spring back: close most of the gap within `elasticity` seconds.
      float k = std::min(1.0f, dt / std::max(elasticity, 1e-3f));
      pos[a] -= over[a] * k;
      if (std::abs(over[a]) < 0.5f) pos[a] -= Overshoot(pos)[a];
      velocity_[a] = 0;
    } else if (velocity_[a] != 0) {
      pos[a] += velocity_[a] * dt;
      velocity_[a] *= std::pow(deceleration, dt);
      if (std::abs(velocity_[a]) < 1) velocity_[a] = 0;
    }
  }
  SetContentPos(pos);
}

// Input field.

void UiInputField::SetText(std::string t) {
  std::u32string cps = text::DecodeUtf8(t);
  if (character_limit > 0 && cps.size() > static_cast<size_t>(character_limit)) {
    cps.resize(character_limit);
  }
  std::string clean = text::EncodeUtf8(cps);
  // During an edit the caret keeps its place counted from the end, so that a screen taking a
  // refused character back out leaves the caret where the character was; else it goes to the end.
  const size_t old_size = text::DecodeUtf8(text).size();
  const size_t from_end = editing_ ? old_size - std::min(caret_, old_size) : 0;
  caret_ = cps.size() - std::min(from_end, cps.size());
  if (all_selected_) {
    all_selected_ = false;
    Show();
  }
  if (clean == text) return;
  text = std::move(clean);
  Show();
  changed.Fire(text);
}

bool UiInputField::Accepts(char32_t c, const std::u32string& current, size_t at) const {
  if (c < 0x20 || c == 0x7F) return false;
  // A sign only leads the number, and only once.
  const bool sign = c == '-' && at == 0 && current.find(U'-') == std::u32string::npos;
  auto digit = [](char32_t x) { return x >= '0' && x <= '9'; };
  auto letter = [](char32_t x) {
    return (x >= 'a' && x <= 'z') || (x >= 'A' && x <= 'Z') ||
           (x >= 0xC0 && x != 0xD7 && x != 0xF7);
  };
  switch (content) {
    case InputContent::integer:
      return digit(c) || sign;
    case InputContent::decimal:
      return digit(c) || sign ||
             ((c == '.' || c == ',') && current.find_first_of(U".,") == std::u32string::npos);
    case InputContent::alphanumeric:
      return digit(c) || letter(c);
    case InputContent::name:
      return letter(c) || c == ' ' || c == '\'' || c == '-';
    case InputContent::email:
      return c > ' ' && c != '<' && c != '>' && c != '"' && c != '\\';
    case InputContent::standard:
    default:
      return true;
  }
}

void UiInputField::SelectAll() {
  if (!editing_ || text.empty() || all_selected_) return;
  all_selected_ = true;
  Show();
}

void UiInputField::EndEdit() {
  if (!editing_) return;
  editing_ = false;
  all_selected_ = false;
  before_edit_.clear();
  Show();
}

void UiInputField::Type(std::string_view typed) {
  std::u32string cps = text::DecodeUtf8(text);
  caret_ = std::min(caret_, cps.size());
  const size_t caret_before = caret_;
  const bool was_marked = all_selected_;
  bool submit = false;
  for (char32_t c : text::DecodeUtf8(typed)) {
    if (all_selected_) {
      // The marked text goes with the first erase or character that the field takes; a caret
      // key unmarks it and puts the caret at the side it points to.
      if (c == TypedKey::kErase || c == TypedKey::kDelete || Accepts(c, U"", 0)) {
        all_selected_ = false;
        cps.clear();
        caret_ = 0;
        if (c == TypedKey::kErase || c == TypedKey::kDelete) continue;
      } else if (c == TypedKey::kLeft || c == TypedKey::kHome) {
        all_selected_ = false;
        caret_ = 0;
        continue;
      } else if (c == TypedKey::kRight || c == TypedKey::kEnd) {
        all_selected_ = false;
        caret_ = cps.size();
        continue;
      }
    }
    switch (c) {
      case TypedKey::kErase:
        if (caret_ > 0) cps.erase(--caret_, 1);
        break;
      case TypedKey::kDelete:
        if (caret_ < cps.size()) cps.erase(caret_, 1);
        break;
      case TypedKey::kLeft:
        if (caret_ > 0) --caret_;
        break;
      case TypedKey::kRight:
        if (caret_ < cps.size()) ++caret_;
        break;
      case TypedKey::kHome:
        caret_ = 0;
        break;
      case TypedKey::kEnd:
        caret_ = cps.size();
        break;
      case '\n':
      case '\r':
        submit = true;
        break;
      default:
        if (Accepts(c, cps, caret_) &&
            (character_limit <= 0 || cps.size() < static_cast<size_t>(character_limit)))
          cps.insert(caret_++, 1, c);
        break;
    }
  }
  std::string next = text::EncodeUtf8(cps);
  const bool edited = next != text;
  const bool unmarked = was_marked && !all_selected_;
  if (edited) text = std::move(next);
  // Return ends the edit, so that the keys move on from the field as from any other control.
  if (submit) {
    editing_ = false;
    all_selected_ = false;
  }
  if (edited || submit || unmarked || caret_ != caret_before) Show();
  if (edited) changed.Fire(text);
  if (submit) submitted.Fire(text);
}

// The gap between characters nearest a click, read from where the label laid its glyphs out.
size_t UiInputField::CaretAt(glm::vec2 pixel) const {
  const size_t count = text::DecodeUtf8(text).size();
  SceneObject* o = GameObject();
  SceneObject* l = o ? o->Find("Label") : nullptr;
  auto* label = l ? l->GetComponent<UiText>() : nullptr;
  auto* rect = l ? l->GetComponent<UiRect>() : nullptr;
  if (!label || !rect || text.empty() || rect->LocalRect().Width() <= 0) return count;
  const ui::Rect world = rect->WorldRect();
  const float scale = world.Width() / rect->LocalRect().Width();
  const float x = pixel.x / PixelScale(*this);
  // While the field is edited its label shows the caret as a character of its own.
  const bool caret_shown = editing_ && !all_selected_;
  size_t caret = 0;
  for (const text::GlyphQuad& g : label->Mesh().glyphs) {
    size_t index = g.source;
    if (caret_shown && index == caret_) continue;
    if (caret_shown && index > caret_) --index;
    if (index >= count) continue;
    const float middle = world.x0 + (g.corner[0].x + g.corner[1].x) * 0.5f * scale;
    if (middle < x) caret = std::max(caret, index + 1);
  }
  return caret;
}

void UiInputField::Show() {
  SceneObject* o = GameObject();
  if (!o) return;
  const bool hint = text.empty() && !editing_ && !placeholder.empty();
  if (SceneObject* l = o->Find("Label")) {
    if (auto* t = l->GetComponent<UiText>()) {
      t->rich = false;  // what a player types is shown as typed
      std::u32string shown = text::DecodeUtf8(text);
      // One dot per character, never the typed text itself.
      if (masked) shown.assign(shown.size(), U'\u2022');
      // The marked text stands without the caret, which comes back once the mark goes.
      if (editing_ && !all_selected_) shown.insert(std::min(caret_, shown.size()), 1, U'|');
      t->SetText(hint ? placeholder : text::EncodeUtf8(shown));
    }
  }
  // The hint reads softer than typed text, under whatever state the control is in; marked
  // text lies on the marked fill.
  if (auto* styled = GetComponent<UiStyled>())
    styled->SetRestState(hint ? "hint" : all_selected_ ? "marked" : "");
}

void UiInputField::SetPlaceholder(std::string p) {
  placeholder = std::move(p);
  Show();
}

void UiInputField::OnEnable() {
  UiSelectable::OnEnable();
  // The label holds whatever the template left there until the field shows itself.
  Show();
}

bool UiInputField::Handles(UiEventKind kind) const {
  return kind == UiEventKind::Click || kind == UiEventKind::Submit ||
         kind == UiEventKind::UpdateSelected || (kind == UiEventKind::Cancel && editing_) ||
         UiSelectable::Handles(kind);
}

void UiInputField::OnEvent(UiEventKind kind, UiPointer& p) {
  switch (kind) {
    case UiEventKind::Click:
    case UiEventKind::Submit:
      if (interactable) {
        // A click puts the caret where it points; the keys begin at the end of the text.
        caret_ = kind == UiEventKind::Click ? CaretAt(p.position) : text::DecodeUtf8(text).size();
        if (!editing_) before_edit_ = text;
        editing_ = true;
        all_selected_ = false;
        Show();
      }
      return;
    case UiEventKind::Cancel:
      // The edit is dropped: the text goes back to what it was, and nothing is submitted.
      if (editing_) {
        editing_ = false;
        all_selected_ = false;
        std::string before = std::move(before_edit_);
        before_edit_.clear();
        if (before != text) {
          text = std::move(before);
          caret_ = text::DecodeUtf8(text).size();
          Show();
          changed.Fire(text);
        } else {
          Show();
        }
      }
      return;
    case UiEventKind::Deselect:
      if (editing_) {
        editing_ = false;
        all_selected_ = false;
        Show();
        submitted.Fire(text);
      }
      break;
    default:
      break;
  }
  UiSelectable::OnEvent(kind, p);
}

// Event trigger.

const std::string* UiEventTrigger::MethodFor(UiEventKind kind) const {
  switch (kind) {
    case UiEventKind::PointerDown:
      return &on_down;
    case UiEventKind::PointerUp:
      return &on_up;
    case UiEventKind::Click:
      return &on_click;
    case UiEventKind::PointerEnter:
      return &on_enter;
    case UiEventKind::PointerExit:
      return &on_exit;
    case UiEventKind::BeginDrag:
      return &on_begin_drag;
    case UiEventKind::Drag:
      return &on_drag;
    case UiEventKind::EndDrag:
      return &on_end_drag;
    case UiEventKind::Scroll:
      return &on_scroll;
    case UiEventKind::Select:
      return &on_select;
    case UiEventKind::Submit:
      return &on_submit;
    default:
      return nullptr;
  }
}

// `clicked` is a press by any means: a click, or Return or the pad's A on the chosen control,
// as a button's own press is.
bool UiEventTrigger::Handles(UiEventKind kind) const {
  if ((kind == UiEventKind::Click || kind == UiEventKind::Submit) && clicked) return true;
  const std::string* m = MethodFor(kind);
  return m && !m->empty();
}

void UiEventTrigger::OnEvent(UiEventKind kind, UiPointer& p) {
  if (kind == UiEventKind::Click || kind == UiEventKind::Submit) clicked.Fire();
  const std::string* m = MethodFor(kind);
  if (m && !m->empty()) GameObject()->SendMessage(*m);
}
