/*
 * Moves a gamepad highlight between the items of the active screen and turns the select button
 * into the press or click that each kind of widget expects. Update reads the direction, picks the
 * next item by an explicit link or by distance, highlights it, then handles select.
 * ToolkitNavigationRoot is the shared instance: it drops items that cannot be used, scrolls lists
 * to the highlighted item and moves the frame. List and setter components hand it items through
 * Instance, and screens reach it through their ready event. ToolkitButtonTrigger works apart from
 * this and ties one gamepad button to its own widget.
 */
#include "ui/binding/toolkit_navigation.h"

#include "ui/widgets/button_highlighter.h"

#include <cmath>
#include <limits>

#include "core/device/system_tools.h"
#include "core/extensions/object_extensions.h"
#include "core/injector.h"
#include "core/input/input_wrapper.h"
#include "core/log.h"
#include "engine/runtime/scene_object.h"
#include "engine/ui/toolkit/tk_camera.h"
#include "engine/ui/toolkit/tk_collider.h"
#include "engine/ui/toolkit/tk_input.h"
#include "engine/ui/toolkit/tk_panel.h"
#include "engine/ui/toolkit/tk_scroll_view.h"
#include "engine/ui/toolkit/tk_slider.h"
#include "engine/ui/toolkit/tk_sprite.h"
#include "engine/ui/toolkit/tk_widget.h"
#include "engine/ui/ui_canvas.h"
#include "engine/ui/ui_rect.h"
#include "ui/binding/ui_button_qor.h"
#include "ui/layout/toolkit_layout_list.h"
#include "ui/layout/universal_list.h"
#include "ui/screens/screen_controller.h"
#include "ui/screens/ui_manager.h"
#include "ui/screens/view_model_abstract.h"

REFLECT(ToolkitNavigationItem, Component, FIELD(startSelected), FIELD(checkForRaycast),
        FIELD(excludeVisibilityCheck), FIELD(up), FIELD(down), FIELD(left), FIELD(right));
REFLECT(ToolkitNavigationButton, ToolkitNavigationItem);
REFLECT(ToolkitNavigationNoBindingButton, ToolkitNavigationItem);
REFLECT(ToolkitNavigationClickable, ToolkitNavigationItem);
REFLECT(ToolkitNavigationInputField, ToolkitNavigationItem);
REFLECT(ToolkitNavigationSlider, ToolkitNavigationItem, FIELD(sendOnPress));
REFLECT(ToolkitNavigationSliderHorizontal, ToolkitNavigationSlider);
REFLECT(ToolkitNavigation, Component);
REFLECT(ToolkitNavigationRoot, ToolkitNavigation, FIELD(highlight));
REFLECT(ToolkitNavigationList, Component);
REFLECT(ToolkitNavigationCarsList, ToolkitNavigationList, FIELD(list));
REFLECT(ToolkitNavigationHighlightSetter, Component);
REFLECT(ToolkitButtonTrigger, Component, FIELD(gamepadButton), FIELD(atlas), FIELD(sizeOffset),
        FIELD(widget), METHOD(Select), METHOD(UpdatePos_Editor));

namespace {

constexpr float kFar = std::numeric_limits<float>::max();

// Without a SystemTools to ask, the answer is that there is no gamepad, and the callers then leave
// their gamepad setup out.
bool GamepadPresent() {
  Ptr<SystemTools> tools = DependencyInjector::Resolve<SystemTools>();
  return tools && tools->IsGamepadPresent();
}

bool UiInputEnabled() {
  Ptr<UIManager> ui = DependencyInjector::Resolve<UIManager>();
  return ui && ui->IsInputEnabled();
}

// Sends both halves in the same call, so the receiver sees a complete press with no frame in
// between.
void PressAndRelease(SceneObject* o) {
  o->SendMessage("OnPress", {true});
  o->SendMessage("OnPress", {false});
}

Ref<ToolkitNavigationRoot>& TheRoot() {
  static Ref<ToolkitNavigationRoot> root;
  return root;
}

}  // namespace

// ---------------------------------------------------------------------------------------------
// Items

glm::vec2 ToolkitNavigationItem::ScreenPosition() const {
  const UiRect* r = GameObject()->GetComponent<UiRect>();
  // An item without a rect is ranked as if it sat at the origin.
  if (!r) return {0, 0};
  const glm::vec2 c = r->WorldRect().Center();
  // The y is flipped so that larger means higher, matching navigation input, where a positive y
  // means up.
  return {c.x, -c.y};
}

void ToolkitNavigationButton::Select() {
  SceneObject* o = GameObject();
  // A draggable button gets the raw press messages; a plain one is driven through its own
  // simulated press and release.
  if (o->GetComponent<DraggableUIButtonQorController>()) {
    PressAndRelease(o);
  } else if (auto* b = o->GetComponent<UIButtonQor>()) {
    b->SimulatePress(true);
    b->SimulatePress(false);
  }
}

void ToolkitNavigationNoBindingButton::Select() {
  if (auto* b = GameObject()->GetComponent<NoBindingButton>()) b->SimulatePress();
}

// Tries the most specific receiver first. List elements get a press and release, a NoBindingButton
// its simulated press. An object without a collider broadcasts OnClick to its children, and one
// with a collider gets the press, the release and then the click.
void ToolkitNavigationClickable::Select() {
  SceneObject* o = GameObject();
  // Takes the focus off a text field first, so that it does not stay selected while something else
  // is clicked.
  if (TkInput* selected = TkInput::Selected()) selected->SetSelected(false);
  if (o->GetComponent<ToolkitLayoutListsElement>() || o->GetComponent<UListItemBehaviour>()) {
    PressAndRelease(o);
  } else if (auto* b = o->GetComponent<NoBindingButton>()) {
    b->SimulatePress();
  } else if (!o->GetComponent<TkCollider>()) {
    o->BroadcastMessage("OnClick");
  } else {
    PressAndRelease(o);
    o->SendMessage("OnClick");
  }
}

void ToolkitNavigationInputField::Select() {
  if (auto* in = GameObject()->GetComponent<TkInput>()) in->SetSelected(true);
}

Ref<ToolkitNavigationSlider>& ToolkitNavigationSlider::HighlightedSlot() {
  static Ref<ToolkitNavigationSlider> slot;
  return slot;
}

// A separate slot from the base kind's, so a horizontal slider and a slider of the base kind can
// be highlighted together, each by its own axis.
Ref<ToolkitNavigationSlider>& ToolkitNavigationSliderHorizontal::HighlightedSlot() {
  static Ref<ToolkitNavigationSlider> slot;
  return slot;
}

void ToolkitNavigationSlider::Highlight(bool highlighted) {
  Ref<ToolkitNavigationSlider>& slot = HighlightedSlot();
  if (highlighted) {
    slot = this;
  } else if (slot.get() == this) {
    slot = nullptr;
  }
}

std::string ToolkitNavigationSlider::GetHelpIcon() {
  return GamepadInput::GetSpriteName(GamepadInput::Button::RightStick);
}

std::string ToolkitNavigationSliderHorizontal::GetHelpIcon() {
  return GamepadInput::GetSpriteName(GamepadInput::Button::RightStick) + "-Horizontal";
}

void ToolkitNavigationSlider::Update() {
  if (HighlightedSlot().get() != this) return;
  glm::vec2 v = GamepadInput::GetDrag2();
  // Done before the test for rest, so a purely vertical push counts as no movement for the
  // horizontal kind.
  if (Horizontal()) v.y = 0;
  SceneObject* o = GameObject();
  if (v == glm::vec2(0)) {
    if (sendOnPress && previous_ != glm::vec2(0)) o->BroadcastMessage("OnPress", {false});
  } else {
    // The press goes out once, on the change from rest to movement, and before the first drag. The
    // release above is its counterpart on the way back to rest.
    if (sendOnPress && previous_ == glm::vec2(0)) o->BroadcastMessage("OnPress", {true});
    DragBy(v * 5.0f);
  }
  previous_ = v;
}

void ToolkitNavigationSlider::DragBy(glm::vec2 d) {
  TkSlider* s = GameObject()->GetComponent<TkSlider>();
  // Without a TkSlider the drag is passed to the children as a message, for widgets that handle
  // dragging themselves.
  if (!s) {
    GameObject()->BroadcastMessage("OnDrag", {d});
    return;
  }
  const bool ltr = s->direction == TkSliderDirection::left_to_right;
  // Against the whole track: a foreground that fills by its width is narrow near 0, and at 0
  // the stick could never move it again.
  const glm::vec2 track = s->TrackSize();
  const float size = ltr ? track.x : track.y;
  // A track without size would mean dividing by zero.
  if (size <= 0) return;
  // The horizontal kind follows only the stick's x, whichever way its slider fills; the other
  // kind takes y for a slider that does not fill from the left.
  const float share = (ltr || Horizontal() ? d.x : d.y) / size;
  // The value stays within 0 to 1. On a track 200 wide, a drag of 4 adds 0.02, so 0.99 ends at 1.
  s->SetValue(std::clamp(s->Value() + share, 0.0f, 1.0f));
}

// ---------------------------------------------------------------------------------------------
// Navigation

float ToolkitNavigation::GetDistance(glm::vec2 from, glm::vec2 to, glm::vec2 nav) {
  // Scores a candidate, lower being better; kFar means it is not in the pushed direction. Sideways
  // offset costs five times as much as distance along the push. Pushing right, an item at (100, 0)
  // scores 100 and one at (60, 20) scores 60 + 5 * 20 = 160, so the straight one wins.
  const float dx = to.x - from.x, dy = to.y - from.y;
  auto sign = [](float v) { return (v > 0) - (v < 0); };
  // The x axis is tested first, so a diagonal push of (0.7, 0.7) counts as horizontal. If neither
  // axis passes 0.5 every item is kFar.
  if (std::abs(nav.x) > 0.5f) {
    if (sign(dx) != sign(nav.x)) return kFar;
    return std::abs(dx) + 5 * std::abs(dy);
  }
  if (std::abs(nav.y) > 0.5f) {
    if (sign(dy) != sign(nav.y)) return kFar;
    return std::abs(dy) + 5 * std::abs(dx);
  }
  return kFar;
}

bool ToolkitNavigation::GetSelectDown() {
  return UiInputEnabled() && InputWrapper::UISelect();
}

// Does not switch off the item highlighted before; Update does that itself before it moves on.
// Null just clears the current item.
void ToolkitNavigation::Highlight(ToolkitNavigationItem* item) {
  current_ = item;
  if (item) item->Highlight(true);
}

void ToolkitNavigation::Select(ToolkitNavigationItem* item) {
  if (item && UIManager::IsToolkitInputEnabled()) item->Select();
}

ToolkitNavigationItem* ToolkitNavigation::FindDefinedNextItem(glm::vec2 nav) {
  ToolkitNavigationItem* c = current_.get();
  if (!c) return nullptr;
  // The stronger axis decides, and a tie goes to up or down. Zero input would read as down, but
  // Update does not search without input.
  if (std::abs(nav.x) > std::abs(nav.y)) return (nav.x > 0 ? c->right : c->left).get();
  return (nav.y > 0 ? c->up : c->down).get();
}

// The first item marked startSelected wins, otherwise the first in the list; null when there are
// none.
ToolkitNavigationItem* ToolkitNavigation::FindDefaultItem(
    const std::vector<ToolkitNavigationItem*>& items) {
  for (ToolkitNavigationItem* i : items) {
    if (i->startSelected) return i;
  }
  return items.empty() ? nullptr : items.front();
}

std::vector<ToolkitNavigationItem*> ToolkitNavigation::GetItems() {
  std::vector<ToolkitNavigationItem*> out;
  Ptr<UIManager> ui = DependencyInjector::Resolve<UIManager>();
  ScreenController* screen = ui ? ui->ActiveScreen() : nullptr;
  // The cast also covers a missing screen: it yields null and the list stays empty.
  if (dynamic_cast<DeprecatedViewModelAbstract*>(screen))
    GetItems(screen->GameObject(), out, false);
  return out;
}

void ToolkitNavigation::GetItems(SceneObject* object, std::vector<ToolkitNavigationItem*>& out,
                                 bool clear) {
  // Clears before the checks, so a null object or a screen that is not shown leaves an empty list
  // and not the old items.
  if (clear) out.clear();
  if (!object) return;
  auto* screen = object->GetComponent<ScreenController>();
  if (!screen || !screen->Shown()) return;
  for (ToolkitNavigationItem* i : object->GetComponentsInChildren<ToolkitNavigationItem>(false)) {
    out.push_back(i);
  }
}

ToolkitNavigationItem* ToolkitNavigation::FindNextItem(glm::vec2 nav) {
  // An explicit link wins at once. It is not looked up among the items of GetItems, so its target
  // does not pass through that filter.
  if (ToolkitNavigationItem* defined = FindDefinedNextItem(nav)) return defined;
  std::vector<ToolkitNavigationItem*> items = GetItems();
  ToolkitNavigationItem* c = current_.get();
  // When the current item is gone or no longer usable there is no origin to measure from, so the
  // search starts over at the default item.
  if (!c || std::find(items.begin(), items.end(), c) == items.end()) {
    return FindDefaultItem(items);
  }
  const glm::vec2 origin = c->ScreenPosition();
  // The current item is the fallback: it scores kFar against itself, and so does anything outside
  // the direction, so with no better candidate the highlight stays.
  ToolkitNavigationItem* best = c;
  float best_distance = kFar;
  for (ToolkitNavigationItem* i : items) {
    const float d = GetDistance(origin, i->ScreenPosition(), nav);
    if (d < best_distance) {
      best_distance = d;
      best = i;
    }
  }
  return best;
}

void ToolkitNavigation::Update() {
  const glm::vec2 nav = GetNavigation();
  // Compares the squared length, so any input longer than 0.00001 counts as a move.
  if (nav.x * nav.x + nav.y * nav.y >= 1e-10f) {
    if (ToolkitNavigationItem* c = current_.get()) c->Highlight(false);
    current_ = FindNextItem(nav);
    if (ToolkitNavigationItem* c = current_.get()) Highlight(c);
  }
  if (GetSelectDown()) {
    ToolkitNavigationItem* c = current_.get();
    // If the current item was hidden or lost, the same press falls through to the default item and
    // selects it.
    if (!c || !c->GameObject()->ActiveInHierarchy()) {
      current_ = FindDefaultItem(GetItems());
      c = current_.get();
    }
    if (c) Select(c);
  }
}

// ---------------------------------------------------------------------------------------------
// Root

ToolkitNavigationRoot* ToolkitNavigationRoot::Instance() {
  return TheRoot().get();
}

// The latest root to wake replaces the one before.
void ToolkitNavigationRoot::Awake() {
  TheRoot() = this;
}

void ToolkitNavigationRoot::Start() {
  // Asked once, at the start. Without a gamepad at that moment neither event is subscribed, so
  // screens do not set a default highlight through this root.
  if (!GamepadPresent()) return;
  DeprecatedViewModelAbstract::OnGamepadCheckReady() +=
      {this, &ToolkitNavigationRoot::OnScreenReady};
  if (ButtonHighlighter* frame = highlight.get()) {
    // When the framed item is switched off the highlight goes to the default item of the active
    // screen.
    frame->OnCurrentItemDisabled += {this, [this] { HighlightDefault(); }};
  }
}

void ToolkitNavigationRoot::OnDestroy() {
  // Only the root in the slot clears it, so an older one destroyed late does not wipe its
  // successor.
  if (TheRoot().get() != this) return;
  TheRoot() = nullptr;
  DeprecatedViewModelAbstract::OnGamepadCheckReady().RemoveOwner(this);
  if (ButtonHighlighter* frame = highlight.get()) frame->OnCurrentItemDisabled.RemoveOwner(this);
}

void ToolkitNavigationRoot::OnScreenReady(DeprecatedViewModelAbstract* screen) {
  UpdateNavigation(screen);
}

glm::vec2 ToolkitNavigationRoot::GetNavigation() {
  return UiInputEnabled() ? GamepadInput::UINavigation() : glm::vec2(0);
}

void ToolkitNavigationRoot::Validate(std::vector<ToolkitNavigationItem*>& items) {
  std::erase_if(items, [this](ToolkitNavigationItem* i) { return !IsNavItemValid(i); });
}

// The list of the base class, reduced to the items that can be used right now.
std::vector<ToolkitNavigationItem*> ToolkitNavigationRoot::GetItems() {
  std::vector<ToolkitNavigationItem*> items = ToolkitNavigation::GetItems();
  Validate(items);
  return items;
}

bool ToolkitNavigationRoot::IsNavItemValid(ToolkitNavigationItem* item) {
  if (!item || !TkCamera::EventsEnabled()) return false;
  SceneObject* o = item->GameObject();
  if (auto* b = o->GetComponent<NoBindingButton>(); b && (!b->IsEnabled() || !b->Enabled())) {
    return false;
  }
  auto* collider = o->GetComponentInChildren<TkCollider>(false);
  // Children count too, as long as they are active: the collider, like the widget below, may sit
  // under the item's object.
  if (!collider || !collider->Enabled()) return false;
  if (item->checkForRaycast) {
    const UiRect* r = o->GetComponent<UiRect>();
    const UiCanvas* canvas = r ? r->Canvas() : nullptr;
    if (canvas) {
      // The centre is multiplied by the canvas scale to get the point to test: (200, 100) at scale
      // 1.5 becomes (300, 150). Hitting nothing is accepted; hitting another object means that
      // something covers the item.
      TkCollider* hit = TkCamera::Raycast(r->WorldRect().Center() * canvas->Scale());
      if (hit && hit->GameObject() != o) return false;
    }
  }
  auto* widget = o->GetComponentInChildren<TkWidget>(false);
  if (!widget || !widget->Enabled()) return false;
  // A fully transparent widget is refused unless the item opts out of that check.
  return item->excludeVisibilityCheck || widget->FinalAlpha() > 0;
}

void ToolkitNavigationRoot::HighlightIfGamepad(ToolkitNavigationItem* item) {
  if (GamepadPresent()) Highlight(item);
}

void ToolkitNavigationRoot::Highlight(ToolkitNavigationItem* item) {
  // An absent or inactive item changes nothing: the frame stays where it was.
  if (!item || !item->GameObject()->ActiveInHierarchy()) return;
  // Scrolling comes before the frame is moved, so the frame is given an item that has already been
  // brought into view. A navigation list above the item takes precedence over the item's own
  // scrolling.
  if (auto* list = item->GameObject()->GetComponentInParent<ToolkitNavigationList>()) {
    list->Highlight(item);
  } else if (auto* u = item->GameObject()->GetComponent<UListItemBehaviour>()) {
    u->ScrollToThis();
  }
  ToolkitNavigation::Highlight(item);
  if (ButtonHighlighter* frame = highlight.get()) frame->Highlight(item->GameObject());
}

void ToolkitNavigationRoot::HighlightDefault(SceneObject* screen_object) {
  std::vector<ToolkitNavigationItem*> items = GetItems();
  if (screen_object) {
    // Replaces the active screen's items with those of the given screen, which need not be the
    // active one. This overload does not filter, hence the separate Validate.
    ToolkitNavigation::GetItems(screen_object, items, true);
    Validate(items);
  }
  // With no usable item the current one becomes null and the frame is left alone.
  current_ = FindDefaultItem(items);
  if (ToolkitNavigationItem* c = current_.get()) Highlight(c);
}

void ToolkitNavigationRoot::UpdateNavigation(ScreenController* screen) {
  if (screen && screen->GameObject()->GetComponent<ScreenController>()) {
    HighlightDefault(screen->GameObject());
  }
}

void ToolkitNavigationRoot::HideHighlight() {
  if (ButtonHighlighter* frame = highlight.get()) frame->Hide();
}

// ---------------------------------------------------------------------------------------------
// List, setter, trigger

void ToolkitNavigationList::Highlight(ToolkitNavigationItem* item) {
  SceneObject* self = GameObject();
  if (auto* u = self->GetComponent<UniversalList>()) {
    u->ScrollToItem(item->GameObject());
    return;
  }
  auto* widget = item->GameObject()->GetComponentInChildren<TkWidget>(true);
  auto* panel = self->GetComponent<TkPanel>();
  if (!widget || !panel) return;
  auto* draggable = self->GetComponent<ToolkitLayoutListDraggableAbstract>();
  auto* scroll = self->GetComponent<TkScrollView>();
  const bool vertical = draggable ? draggable->Orientation() == ListOrientationValue::Vertical
                                  : scroll && scroll->movement == TkMovement::vertical;
  const glm::vec4 region = panel->FinalClipRegion();
  const glm::vec3 local = self->LocalPosition();
  const glm::vec3 item_world = item->GameObject()->Position();
  const glm::vec3 parent_world = self->Parent() ? self->Parent()->Position() : glm::vec3(0);
  const float panel_size = vertical ? region.w : region.z;
  const float softness = vertical ? panel->clip_softness.y : panel->clip_softness.x;
  const float item_size = static_cast<float>(vertical ? widget->Height() : widget->Width());
  const float pos = vertical ? local.y + panel->ClipOffset().y + panel->base_clip_region.y
                             : local.x + panel->ClipOffset().x + panel->base_clip_region.x;
  const float item_pos = vertical ? parent_world.y - item_world.y : item_world.x - parent_world.x;
  const glm::vec3 direction = vertical ? glm::vec3(0, -1, 0) : glm::vec3(1, 0, 0);
  // How far the item's centre may lie from the window's centre and still fit, less the soft edge.
  // Horizontally, a panel of 400, an item of 100 and a softness of 10 give 140. With the window
  // centred on 0, an item at 200 is beyond 140, so the list moves by -60.
  const float half = (panel_size - item_size) * 0.5f - softness;
  const float low = pos - half, high = pos + half;
  glm::vec3 move{0};
  if (item_pos < low) move = direction * (low - item_pos);
  if (item_pos > high) move = direction * (high - item_pos);
  if (move == glm::vec3(0)) return;
  if (draggable) {
    draggable->MoveList(move.x, move.y, true);
  } else if (scroll) {
    scroll->MoveAbsolute(self->LocalPosition() + move);
  }
}

void ToolkitNavigationCarsList::Awake() {
  // A list set in the data is kept; otherwise the one on the same object is used.
  if (!list) list = GameObject()->GetComponent<ToolkitLayoutListDraggableFocusedAbstract>();
  if (!GamepadPresent() || !list) return;
  list->OnFocused += {this, &ToolkitNavigationCarsList::OnFocused};
}

void ToolkitNavigationCarsList::OnDestroy() {
  if (auto* focusing = list.get()) focusing->OnFocused.RemoveOwner(this);
}

void ToolkitNavigationCarsList::OnFocused(ToolkitLayoutListsElement* element) {
  if (!element) return;
  // Works once: the first element to be focused is highlighted and the list is not listened to
  // after that. A null element returns above and keeps the handler waiting.
  if (auto* focusing = list.get()) focusing->OnFocused.RemoveOwner(this);
  ToolkitNavigationRoot* root = ToolkitNavigationRoot::Instance();
  auto* item = element->GameObject()->GetComponentInChildren<ToolkitNavigationItem>(true);
  if (root && item) root->Highlight(item);
}

void ToolkitNavigationHighlightSetter::OnEnable() {
  if (!GamepadPresent()) return;
  auto* screen =
      ObjectExtensions::SlowlyGetFirstParentByType<ScreenController>(GameObject(), false);
  // An object enabled while its screen is not shown does not take the highlight.
  if (!screen || !screen->Shown()) return;
  ToolkitNavigationRoot* root = ToolkitNavigationRoot::Instance();
  auto* item = GameObject()->GetComponent<ToolkitNavigationItem>();
  if (root && item) root->Highlight(item);
}

void ToolkitButtonTrigger::Start() {
  if (!widget) widget = GameObject()->GetComponent<TkWidget>();
  // Without a gamepad or an atlas no icon is made. The sprite stays null, and SetHelpIcon and
  // Place then return quietly.
  if (!GamepadPresent() || atlas.empty()) return;
  Ptr<SceneObject> icon = SceneObject::Create("Sprite-GamepadHelp", GameObject());
  icon->SetLayer(GameObject()->Layer());
  TkSprite* s = icon->AddComponent<TkSprite>().get();
  s->SetAtlas(atlas);
  s->SetDepth(600);
  s->ignore_parent_alpha = true;
  sprite = s;
  SetHelpIcon(GamepadInput::GetSpriteName(gamepadButton));
}

void ToolkitButtonTrigger::SetHelpIcon(const std::string& icon_name) {
  TkSprite* s = sprite.get();
  if (!s) return;
  s->SetSpriteName(icon_name);
  // Pictures carry no transparent margins here: the icon is square at the button's scale.
  const int side = widget ? std::max(24, widget->Height() / 2) : 48;
  s->SetDimensions(side, side);
  // Has to follow SetDimensions, because the position is worked out from the icon's size.
  Place();
}

void ToolkitButtonTrigger::Place() {
  TkSprite* s = sprite.get();
  TkWidget* w = widget.get();
  if (!s || !w) return;
  const int W = w->Width(), H = w->Height(), iw = s->Width(), ih = s->Height();
  // Puts the icon at the lower right corner, 10 units beyond the edges when both pivots are
  // centred. A button of 200 by 80 with an icon of 40 gives (90, -30).
  glm::vec3 p{static_cast<float>((W - iw) / 2 + 10), static_cast<float>((ih - H) / 2 - 10), 0};
  // The offset counts in icon sizes: with an icon of 40, a factor of 0.5 shifts it by 20.
  p += glm::vec3(iw, ih, 0) * sizeOffset;
  s->GameObject()->SetLocalPosition(p);
}

// One receiver gets the press, in this order: UIButtonQor, NoBindingButton, then whatever on the
// object handles OnPress.
void ToolkitButtonTrigger::Send(bool pressed) {
  SceneObject* o = GameObject();
  if (auto* b = o->GetComponent<UIButtonQor>()) {
    b->SimulatePress(pressed);
  } else if (auto* n = o->GetComponent<NoBindingButton>()) {
    n->SimulatePress(pressed);
  } else {
    o->SendMessage("OnPress", {pressed});
  }
}

void ToolkitButtonTrigger::UpdatePos_Editor() {
  if (!sprite) {
    Log::Error("sprite is null, connect gamepad");
    return;
  }
  Place();
}

void ToolkitButtonTrigger::Select() {
  Send(true);
  Send(false);
}

void ToolkitButtonTrigger::Update() {
  // The mark is for a player holding the pad, not one on keys or the mouse.
  if (TkSprite* s = sprite.get()) {
    bool pad = GamepadInput::IsActiveInput();
    // Switches the icon only when its state differs, so SetActive is not called every frame.
    if (s->GameObject()->ActiveSelf() != pad) s->GameObject()->SetActive(pad);
  }
  // Comes after the icon, so the icon keeps following the active device while UI input is
  // disabled.
  if (!UiInputEnabled()) return;
  // Press and release are sent separately, so holding the gamepad button holds the widget down;
  // Select sends both at once.
  if (GamepadInput::GetDown(gamepadButton)) Send(true);
  if (GamepadInput::GetUp(gamepadButton)) Send(false);
}
