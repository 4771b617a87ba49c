// A dropdown: a control showing the chosen option, which a click or submit opens into the
// list of all options below it ("Dropdown List/Viewport/Content/Item <n>: <text>", each built
// from the item template). Choosing an item closes the list and raises `changed`; a press
// outside the list, the back key (Escape, the pad's B) or another click on the control closes
// it unchanged. Keys and the pad move through the open list, which starts on the chosen item.
//
//   components:
//     UiDropdown: {caption: Label, options: [Metric, Imperial]}
#pragma once

#include <string>
#include <vector>

#include "engine/runtime/delegate.h"
#include "engine/ui/ui_selectable.h"

class UiText;

class UiDropdown : public UiSelectable {
  REFLECTED;

 public:
  static constexpr const char* kListName = "Dropdown List";

  std::vector<std::string> options;
  int value = 0;
  Ref<UiText> caption;  // shows the chosen option; the child "Label" when unset
  std::string item_template = "ui/kit/dropdown_item";
  float item_height = 84;
  int visible_items = 6;  // the list scrolls past these
  // Room kept round the items inside the list's cut (across, along): the item the keys stand
  // on grows a little and wears a ring with a glow beyond its edges. The list is wider than the
  // control by this room on either side.
  glm::vec2 item_room{28, 14};
  Event<int> changed;

  int Value() const { return value; }
  // Chooses an option (clamped into the list) and raises `changed` when it differs.
  void SetValue(int v);
  void SetValueWithoutNotify(int v);
  void ClearOptions();
  void AddOptions(const std::vector<std::string>& more);
  const std::string& CaptionText() const;

  void Show();
  void Hide();
  bool Expanded() const { return list_.get() != nullptr; }

  bool Handles(UiEventKind kind) const override;
  void OnEvent(UiEventKind kind, UiPointer& pointer) override;
  void Start() override;
  void OnDisable() override;
  void OnDestroy() override;

 private:
  void RefreshCaption();
  void Choose(int index);
  void OnPressed(SceneObject* over);

  Ref<SceneObject> list_;
  int depth_before_ = 0;
};
