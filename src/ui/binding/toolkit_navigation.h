// Gamepad navigation of toolkit screens: navigation items mark the controls, the scene's
// navigation root moves the highlight to the nearest item in the pushed direction, the
// select action (A, or Return) presses it, a highlighted slider follows the second stick, and
// button triggers press their button from a fixed pad button.
//
//   - name: Button-Buy
//     components:
//       UIButtonQor: {buttonType: BindCommand, path: Buy}
//       ToolkitNavigationButton: {startSelected: true}
//
// Without a pad nothing is highlighted, but the select action still presses the current or
// default item. The highlight frame belongs to the screen framework. Main thread only.
#pragma once

#include <string>
#include <vector>

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include "core/input/gamepad_input.h"
#include "engine/runtime/component.h"
#include "engine/runtime/reflection.h"

class DeprecatedViewModelAbstract;
class ScreenController;
class TkInput;
class ToolkitLayoutListDraggableFocusedAbstract;
class ToolkitLayoutListsElement;
class TkSlider;
class TkSprite;
class TkWidget;

class ButtonHighlighter;

class IHighlightIcon {
 public:
  virtual ~IHighlightIcon() = default;
  // A sprite name of the main atlas.
  virtual std::string GetHelpIcon() = 0;
};

class ToolkitNavigationItem : public Component, public IHighlightIcon {
  REFLECTED;

 public:
  bool startSelected = false;
  bool checkForRaycast = false;
  bool excludeVisibilityCheck = false;
  Ref<ToolkitNavigationItem> up, down, left, right;

  virtual void Select() = 0;
  virtual void Highlight(bool highlighted) {}
  std::string GetHelpIcon() override {
    return GamepadInput::GetSpriteName(GamepadInput::Button::A);
  }
  // The item's centre in canvas units, y up.
  glm::vec2 ScreenPosition() const;
};

class ToolkitNavigationButton : public ToolkitNavigationItem {
  REFLECTED;

 public:
  void Select() override;
};

class ToolkitNavigationNoBindingButton : public ToolkitNavigationItem {
  REFLECTED;

 public:
  void Select() override;
};

class ToolkitNavigationClickable : public ToolkitNavigationItem {
  REFLECTED;

 public:
  void Select() override;
};

class ToolkitNavigationInputField : public ToolkitNavigationItem {
  REFLECTED;

 public:
  void Select() override;
};

// Follows the second stick while highlighted (one slider of the kind at a time).
class ToolkitNavigationSlider : public ToolkitNavigationItem {
  REFLECTED;

 public:
  bool sendOnPress = true;
  void Select() override {}
  void Highlight(bool highlighted) override;
  std::string GetHelpIcon() override;
  void Update() override;

 protected:
  virtual bool Horizontal() const { return false; }
  virtual Ref<ToolkitNavigationSlider>& HighlightedSlot();

 private:
  void DragBy(glm::vec2 d);
  glm::vec2 previous_{0};
};

class ToolkitNavigationSliderHorizontal : public ToolkitNavigationSlider {
  REFLECTED;

 public:
  std::string GetHelpIcon() override;

 protected:
  bool Horizontal() const override { return true; }
  Ref<ToolkitNavigationSlider>& HighlightedSlot() override;
};

class ToolkitNavigation : public Component {
  REFLECTED;

 public:
  ToolkitNavigationItem* CurrentItem() const { return current_.get(); }
  void Update() override;

  // Lower is nearer; the largest float for an item not in the pushed direction.
  static float GetDistance(glm::vec2 from, glm::vec2 to, glm::vec2 nav);

 protected:
  virtual bool GetSelectDown();
  virtual void Highlight(ToolkitNavigationItem* item);
  virtual void Select(ToolkitNavigationItem* item);
  virtual glm::vec2 GetNavigation() = 0;
  virtual ToolkitNavigationItem* FindDefinedNextItem(glm::vec2 nav);
  virtual ToolkitNavigationItem* FindDefaultItem(const std::vector<ToolkitNavigationItem*>& items);
  virtual std::vector<ToolkitNavigationItem*> GetItems();
  virtual void GetItems(SceneObject* object, std::vector<ToolkitNavigationItem*>& out, bool clear);
  ToolkitNavigationItem* FindNextItem(glm::vec2 nav);

  Ref<ToolkitNavigationItem> current_;
};

class ToolkitNavigationRoot : public ToolkitNavigation {
  REFLECTED;

 public:
  Ref<ButtonHighlighter> highlight;  // the UI root's highlight frame; may be unset

  static ToolkitNavigationRoot* Instance();
  void HighlightIfGamepad(ToolkitNavigationItem* item);
  void Highlight(ToolkitNavigationItem* item) override;
  void UpdateNavigation(ScreenController* screen);
  void HighlightDefault(SceneObject* screen_object = nullptr);
  void HideHighlight();
  virtual bool IsNavItemValid(ToolkitNavigationItem* item);

  void Awake() override;
  void Start() override;
  void OnDestroy() override;

 protected:
  glm::vec2 GetNavigation() override;
  std::vector<ToolkitNavigationItem*> GetItems() override;

 private:
  void OnScreenReady(DeprecatedViewModelAbstract* screen);
  void Validate(std::vector<ToolkitNavigationItem*>& items);
};

// On a scrolled panel: scrolls so the highlighted item is in view.
class ToolkitNavigationList : public Component {
  REFLECTED;

 public:
  void Highlight(ToolkitNavigationItem* item);
};

// A list of cars for the pad: the first element its focusing list focuses gets the pad's
// highlight, once.
class ToolkitNavigationCarsList : public ToolkitNavigationList {
  REFLECTED;

 public:
  Ref<ToolkitLayoutListDraggableFocusedAbstract> list;  // the one on its object when not set

  void Awake() override;
  void OnDestroy() override;

 private:
  void OnFocused(ToolkitLayoutListsElement* element);
};

// Highlights its own item when enabled on a shown screen with a pad.
class ToolkitNavigationHighlightSetter : public Component {
  REFLECTED;

 public:
  void OnEnable() override;
};

// A pad button that presses the button of its object, with the pad button's icon beside it.
class ToolkitButtonTrigger : public Component {
  REFLECTED;

 public:
  GamepadInput::Button gamepadButton = GamepadInput::Button::X;
  std::string atlas;
  glm::vec3 sizeOffset{0};
  Ref<TkWidget> widget;
  Ref<TkSprite> sprite;

  void Select();
  void SetHelpIcon(const std::string& icon_name);
  // For designers placing the mark: places it again, or says that there is none yet.
  void UpdatePos_Editor();
  void Start() override;
  void Update() override;

 private:
  void Send(bool pressed);
  void Place();
};
