#include "engine/ui/ui_selectable.h"

#include <algorithm>
#include <limits>

#include "engine/runtime/optional_reference.h"
#include "engine/runtime/scene_object.h"
#include "engine/ui/ui_event_system.h"
#include "engine/ui/ui_focus_look.h"
#include "engine/ui/ui_rect.h"
#include "engine/ui/ui_styled.h"

REFLECT(UiSelectable, UiEventHandler, FIELD(interactable), OPTIONAL(nav_up), OPTIONAL(nav_down),
        OPTIONAL(nav_left), OPTIONAL(nav_right), FIELD(explicit_navigation),
        FIELD(explains_when_disabled), FIELD(focus_on_top), PROPERTY(Interactable));

std::vector<UiSelectable*> UiSelectable::all_;

namespace {
bool g_focus_look = true;
}  // namespace

bool UiFocusLook::Shown() {
  return g_focus_look;
}

void UiFocusLook::SetShown(bool shown) {
  if (shown == g_focus_look) return;
  g_focus_look = shown;
  // Only a chosen control looks any different; telling it again that it is chosen restyles it.
  UiPointer p;
  for (UiSelectable* s : std::vector<UiSelectable*>(UiSelectable::All()))
    if (s->IsSelected()) s->OnEvent(UiEventKind::Select, p);
}

void UiSelectable::OnEnable() {
  all_.push_back(this);
  // The selection may have moved on while this control was off and heard nothing of it.
  UiEventSystem* es = UiEventSystem::Current();
  selected_ = es && es->Selected() == GameObject();
  Refresh();
}

void UiSelectable::OnDisable() {
  std::erase(all_, this);
  hovered_ = pressed_ = false;
  KeepRingOnTop(false);
}

void UiSelectable::SetInteractable(bool on) {
  if (on == interactable) return;
  interactable = on;
  if (!on) pressed_ = false;
  Refresh();
}

void UiSelectable::SetExplainsWhenDisabled(bool on) {
  if (on == explains_when_disabled) return;
  explains_when_disabled = on;
  Refresh();
}

SelectState UiSelectable::State() const {
  if (!interactable) return SelectState::disabled;
  if (pressed_) return SelectState::pressed;
  if (selected_ && g_focus_look) return SelectState::focus;
  if (hovered_) return SelectState::hover;
  return SelectState::normal;
}

void UiSelectable::KeepRingOnTop(bool ringed) {
  if (ringed == lifted_) return;
  UiRect* rect = GetComponent<UiRect>();
  if (!rect) return;
  lifted_ = ringed;
  rect->SetDepth(rect->depth + (ringed ? 1 : -1));
}

void UiSelectable::Refresh() {
  KeepRingOnTop(focus_on_top && selected_ && g_focus_look && TakesKeys());
  UiStyled* styled = GetComponent<UiStyled>();
  if (!styled) return;
  static constexpr const char* kNames[] = {"", "hover", "pressed", "focus", "disabled"};
  std::string state = kNames[static_cast<int>(State())];
  std::string extra = ExtraState();
  // A checked or selected control keeps that look under hover, and under focus with the focus
  // ring over it ("checked+focus"); disabled wins over all.
  if (!extra.empty() && State() == SelectState::focus) {
    state = extra + "+" + state;
  } else if (State() == SelectState::disabled && explains_when_disabled && selected_ &&
             g_focus_look) {
    state = std::string(kNames[4]) + "+" + kNames[3];
  } else if (!extra.empty() && State() != SelectState::disabled) {
    state = extra;
  }
  // Until a player touches it, a control keeps the state its template gave it; one that the code
  // disabled and enabled again loses the disabled look all the same.
  if (!interacted_ && state.empty() && styled->State() != kNames[4]) return;
  styled->SetState(state);
}

bool UiSelectable::Handles(UiEventKind kind) const {
  switch (kind) {
    case UiEventKind::PointerDown:
    case UiEventKind::PointerUp:
    case UiEventKind::PointerEnter:
    case UiEventKind::PointerExit:
    case UiEventKind::Select:
    case UiEventKind::Deselect:
    case UiEventKind::Move:
      return true;
    default:
      return false;
  }
}

void UiSelectable::OnEvent(UiEventKind kind, UiPointer& p) {
  interacted_ = true;
  switch (kind) {
    case UiEventKind::PointerDown:
      if (!interactable) return;
      pressed_ = true;
      if (UiEventSystem* es = UiEventSystem::Current()) es->SetSelected(GameObject());
      break;
    case UiEventKind::PointerUp:
      pressed_ = false;
      break;
    case UiEventKind::PointerEnter:
      hovered_ = true;
      break;
    case UiEventKind::PointerExit:
      hovered_ = false;
      pressed_ = false;
      break;
    case UiEventKind::Select:
      selected_ = true;
      break;
    case UiEventKind::Deselect:
      selected_ = false;
      break;
    case UiEventKind::Move:
      if (UiSelectable* next = FindNeighbour(p.move)) {
        if (UiEventSystem* es = UiEventSystem::Current()) es->SetSelected(next->GameObject());
      }
      break;
    default:
      break;
  }
  Refresh();
}

namespace {

UiSelectable* Usable(SceneObject* o) {
  if (!o || !o->ActiveInHierarchy()) return nullptr;
  auto* s = o->GetComponent<UiSelectable>();
  return s && s->Enabled() && s->TakesKeys() ? s : nullptr;
}

bool Inside(const SceneObject* o, const SceneObject* group) {
  for (; o; o = o->Parent())
    if (o == group) return true;
  return false;
}

// The control nearest `self` the way pressed (`d`, the unit direction on the canvas); with
// `group`, only among the controls inside it.
UiSelectable* Nearest(const UiSelectable& self, bool horizontal, glm::vec2 d,
                      const SceneObject* group, const std::function<bool(SceneObject*)>& reachable);

}  // namespace

UiSelectable* UiSelectable::FindNeighbour(
    glm::vec2 dir, const std::function<bool(SceneObject*)>& reachable) const {
  bool horizontal = std::abs(dir.x) > std::abs(dir.y);
  const Ref<SceneObject>& named =
      horizontal ? (dir.x > 0 ? nav_right : nav_left) : (dir.y > 0 ? nav_up : nav_down);
  if (UiSelectable* s = Usable(named.get()); s && (!reachable || reachable(s->GameObject())))
    return s;
  // The UI's y runs down: a direction up is negative y on the canvas.
  glm::vec2 d{horizontal ? (dir.x > 0 ? 1.0f : -1.0f) : 0.0f,
              horizontal ? 0.0f : (dir.y > 0 ? -1.0f : 1.0f)};
  // A neighbour that is no control itself names a group of them (a panel, a page): the keys
  // go to the group's control nearest the way pressed, and stay where they are while it holds
  // none that can be pressed (a panel whose only button is disabled), rather than jump past it
  // to a control far off; while the group is hidden they search as if none were named.
  const SceneObject* group =
      named && named->ActiveInHierarchy() && !named->GetComponent<UiSelectable>() ? named.get()
                                                                                  : nullptr;
  if (group) return Nearest(*this, horizontal, d, group, reachable);
  if (explicit_navigation) return nullptr;
  return Nearest(*this, horizontal, d, nullptr, reachable);
}

namespace {

UiSelectable* Nearest(const UiSelectable& self, bool horizontal, glm::vec2 d,
                      const SceneObject* group,
                      const std::function<bool(SceneObject*)>& reachable) {
  UiRect* own = self.GetComponent<UiRect>();
  if (!own) return nullptr;
  const ui::Rect own_box = own->WorldRect();
  glm::vec2 from = own_box.Center();
  UiSelectable* best = nullptr;
  float best_score = std::numeric_limits<float>::max();
  for (UiSelectable* s : UiSelectable::All()) {
    if (s == &self || !Usable(s->GameObject())) continue;
    if (group && !Inside(s->GameObject(), group)) continue;
    UiRect* r = s->GetComponent<UiRect>();
    if (!r || !r->Visible()) continue;
    const ui::Rect box = r->WorldRect();
    glm::vec2 to = box.Center() - from;
    float along = to.x * d.x + to.y * d.y;
    if (along <= 0) continue;
    float across = std::abs(to.x * d.y - to.y * d.x);
    // Straight ahead beats a little nearer but far to the side.
    float score = along + across * 2;
    if (reachable && !reachable(s->GameObject())) continue;
    const float gap_along = horizontal ? (d.x > 0 ? box.x0 - own_box.x1 : own_box.x0 - box.x1)
                                       : (d.y > 0 ? box.y0 - own_box.y1 : own_box.y0 - box.y1);
    const float gap_across = horizontal
                                 ? std::max({0.0f, box.y0 - own_box.y1, own_box.y0 - box.y1})
                                 : std::max({0.0f, box.x0 - own_box.x1, own_box.x0 - box.x1});
    // A group named the way pressed is entered however its controls lie in it: right from a
    // list's row into the panel beside it reaches the panel's button low down. Elsewhere only
    // what lies within 45 degrees of the way pressed: up from the top row is not a jump
    // along it, nor up from a card to a button far to the side. Every other control still lies
    // that way for one of the four arrows. A control that our own edges overlap across the way
    // pressed lies straight ahead, however far its centre: down from a small tab above a wide
    // list row is that row, not one further down whose centre happens to fit the angle.
    if (!group && gap_across > 0 && across > along) continue;
    // Nor what lies more beside than beyond, edge to edge: left from a small tile beside a big
    // one is the big one, not a small button just below and a little nearer by the centres.
    if (!group && gap_across > std::max(0.0f, gap_along)) continue;
    // Of the controls straight ahead, the one met first: up from a tile under a wide tile is that
    // tile, not a plate further up whose centre happens to lie more in line. A control that
    // spans our centre lies wholly in line, however far its own centre: a wide bar just below a
    // small button is met before a tile further down.
    if (gap_across <= 0) {
      const bool spansCentre =
          horizontal ? box.y0 <= from.y && from.y <= box.y1 : box.x0 <= from.x && from.x <= box.x1;
      score = std::max(0.0f, gap_along) + (spansCentre ? 0.0f : across);
    }
    if (score < best_score) {
      best_score = score;
      best = s;
    }
  }
  // A small control inside another that the keys take (a tile's own button) is reached through
  // that one from outside it; from within, the keys go on to it.
  for (SceneObject* o = best ? best->GameObject()->Parent() : nullptr; o; o = o->Parent()) {
    UiSelectable* outer = Usable(o);
    if (!outer) continue;
    for (const SceneObject* at = self.GameObject(); at; at = at->Parent())
      if (at == o) return best;
    UiRect* r = o->GetComponent<UiRect>();
    if (!r || !r->Visible() || (reachable && !reachable(o))) continue;
    return outer;
  }
  return best;
}

}  // namespace

SceneObject* UiSelectable::FirstSelectable() {
  for (UiSelectable* s : all_) {
    SceneObject* o = s->GameObject();
    if (o && o->ActiveInHierarchy() && s->interactable) return o;
  }
  return nullptr;
}
