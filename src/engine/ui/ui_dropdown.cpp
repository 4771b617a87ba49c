/*
 * Builds the list from two templates each time it opens and destroys it when it closes; whether
 * `list_` is set tells open from closed. Show makes the list a child of the control and signs up
 * with the current event system for presses and the back key. Choosing an item, pressing
 * elsewhere, cancelling, changing the options and disabling all go through Hide, which undoes what
 * Show set up. SetValueWithoutNotify clamps a chosen index and refreshes the caption before
 * `changed` can fire.
 */
#include "engine/ui/ui_dropdown.h"

#include <algorithm>
#include <exception>

#include "engine/runtime/log_sink.h"
#include "engine/runtime/resources.h"
#include "engine/runtime/scene_object.h"
#include "engine/runtime/template.h"
#include "engine/ui/ui_controls.h"
#include "engine/ui/ui_event_system.h"
#include "engine/ui/ui_rect.h"
#include "engine/ui/ui_text.h"

REFLECT(UiDropdown, UiSelectable, FIELD(options), FIELD(value), FIELD(caption),
        FIELD(item_template), FIELD(item_height), FIELD(visible_items), FIELD(item_room));

namespace {

constexpr const char* kListTemplate = "ui/kit/dropdown_list";

bool Within(const SceneObject* o, const SceneObject* root) {
  for (; o; o = o->Parent()) {
    if (o == root) return true;
  }
  return false;
}

}  // namespace

void UiDropdown::Start() {
  if (!caption) {
    if (SceneObject* label = GameObject()->Find("Label")) caption = label->GetComponent<UiText>();
  }
  // The value set in the fields may lie outside the options; this clamps it and fills the caption
  // without raising `changed`.
  SetValueWithoutNotify(value);
}

const std::string& UiDropdown::CaptionText() const {
  static const std::string none;
  if (value < 0 || value >= static_cast<int>(options.size())) return none;
  return options[static_cast<size_t>(value)];
}

void UiDropdown::RefreshCaption() {
  if (UiText* t = caption.get()) t->SetText(CaptionText());
}

void UiDropdown::SetValueWithoutNotify(int v) {
  const int count = static_cast<int>(options.size());
  // std::clamp needs a low bound not above the high one, so an empty list, whose last index would
  // be -1, is handled apart.
  value = count == 0 ? 0 : std::clamp(v, 0, count - 1);
  RefreshCaption();
}

void UiDropdown::SetValue(int v) {
  const int before = value;
  SetValueWithoutNotify(v);
  // Compared after clamping: with three options and value 2, SetValue(9) ends at 2 again and
  // raises nothing.
  if (value != before && !options.empty()) changed.Fire(value);
}

void UiDropdown::ClearOptions() {
  Hide();
  options.clear();
  value = 0;
  RefreshCaption();
}

void UiDropdown::AddOptions(const std::vector<std::string>& more) {
  Hide();
  options.insert(options.end(), more.begin(), more.end());
  // The value stays, but its text can change: the first option added to an empty list gives value
  // 0 a caption.
  RefreshCaption();
}

bool UiDropdown::Handles(UiEventKind kind) const {
  return kind == UiEventKind::Click || kind == UiEventKind::Submit || kind == UiEventKind::Cancel ||
         UiSelectable::Handles(kind);
}

void UiDropdown::OnEvent(UiEventKind kind, UiPointer& p) {
  if (kind == UiEventKind::Click || kind == UiEventKind::Submit) {
    if (!interactable || !IsActiveAndEnabled()) return;
    if (Expanded()) {
      Hide();
      return;
    }
    Show();
    // Keys and the pad carry on inside the list, from the chosen item.
    if (kind == UiEventKind::Submit && list_) {
      // The path has to match the names Show gives the items, so a change to one needs the other.
      SceneObject* chosen =
          list_->Find("Viewport/Content/Item " + std::to_string(value) + ": " + CaptionText());
      if (UiEventSystem* events = UiEventSystem::Current(); events && chosen)
        events->SetSelected(chosen);
    }
    return;
  }
  if (kind == UiEventKind::Cancel) {
    if (!Expanded()) return;
    Hide();
    if (UiEventSystem* events = UiEventSystem::Current()) events->SetSelected(GameObject());
    return;
  }
  UiSelectable::OnEvent(kind, p);
}

void UiDropdown::Show() {
  if (Expanded() || options.empty()) return;
  Ptr<Template> frame, row;
  try {
    frame = Resources::LoadTemplate(kListTemplate);
    row = Resources::LoadTemplate(item_template);
  } catch (const std::exception& e) {
    LogSink::Write(LogLevel::Error,
                   std::string("UiDropdown: the list cannot be made: ") + e.what());
    return;
  }
  if (!frame || !row) return;
  // Being a child of the control, the list counts as within it: OnPressed spares presses on items,
  // and events nothing in the list handles can climb to the control.
  Ptr<SceneObject> list = frame->Instantiate(GameObject());
  list->SetName(kListName);
  list_ = list.get();
  SceneObject* content = list->Find("Viewport/Content");
  if (!content) content = list.get();
  const int count = static_cast<int>(options.size());
  for (int i = 0; i < count; ++i) {
    const std::string& text = options[static_cast<size_t>(i)];
    Ptr<SceneObject> item = row->Instantiate(content);
    item->SetName("Item " + std::to_string(i) + ": " + text);
    if (auto* rect = item->GetComponent<UiRect>()) {
      rect->SetAnchor(Anchor::stretch_top);
      rect->SetMargin({item_room.x, 0, item_room.x, 0});
      rect->SetPos({0, item_room.y + i * item_height});
      rect->SetSize({0, item_height});
    }
    if (SceneObject* label = item->Find("Label")) {
      if (auto* t = label->GetComponent<UiText>()) t->SetText(text);
    }
    if (SceneObject* check = item->Find("Check")) check->SetActive(i == value);
    if (auto* button = item->GetComponent<UiButton>())
      button->clicked += {this, [this, i] { Choose(i); }};
  }
  if (auto* rect = content->GetComponent<UiRect>(); rect && content != list.get())
    rect->SetSize({0, count * item_height + 2 * item_room.y});
  if (auto* rect = list->GetComponent<UiRect>()) {
    // The template's height is its padding. The list stands out past the control's sides by
    // the room round the items, which are as wide as without it.
    const float margins = rect->Size().y;
    glm::vec4 sides = rect->margin;
    sides.x -= item_room.x;
    sides.z -= item_room.x;
    rect->SetMargin(sides);
    // Ten options with six visible give 6 * 84 + 2 * 14 = 532 plus the padding; a `visible_items`
    // below 1 still makes room for one row.
    rect->SetSize(
        {0, std::min(count, std::max(1, visible_items)) * item_height + 2 * item_room.y + margins});
  }
  // Drawn over the controls after it while it is open.
  if (auto* own = GetComponent<UiRect>()) {
    depth_before_ = own->depth;
    own->SetDepth(1000);
  }
  if (UiEventSystem* events = UiEventSystem::Current()) {
    events->TakeBack(GameObject());
    events->pressed += {this, &UiDropdown::OnPressed};
  }
}

void UiDropdown::Hide() {
  if (UiEventSystem* events = UiEventSystem::Current()) {
    events->ReleaseBack(GameObject());
    events->pressed.RemoveOwner(this);
  }
  SceneObject* list = list_.get();
  // Cleared first, so that a handler run by the calls below finds the dropdown closed and a nested
  // Hide stops at the next check. That check also keeps a Hide without a list from writing an old
  // `depth_before_`.
  list_ = nullptr;
  if (!list) return;
  if (UiEventSystem* events = UiEventSystem::Current();
      events && Within(events->Selected(), list)) {
    // Done while the list is still active, since HandlerOf passes over inactive objects and the
    // item would miss its Deselect.
    events->SetSelected(GameObject());
  }
  if (auto* own = GetComponent<UiRect>()) own->SetDepth(depth_before_);
  list->SetActive(false);
  Destroy(list);
}

void UiDropdown::Choose(int index) {
  // Closing comes first, so listeners of `changed` find the list gone and may open it again or
  // change the options.
  Hide();
  SetValue(index);
}

void UiDropdown::OnPressed(SceneObject* over) {
  // The control's own click opens and closes the list; a press anywhere else but the list
  // closes it.
  if (Within(over, GameObject())) return;
  // A press on empty space arrives as null, which is within nothing, and closes the list as well.
  Hide();
}

void UiDropdown::OnDisable() {
  Hide();
  UiSelectable::OnDisable();
}

void UiDropdown::OnDestroy() {
  if (UiEventSystem* events = UiEventSystem::Current()) {
    events->ReleaseBack(GameObject());
    events->pressed.RemoveOwner(this);
  }
}
