#pragma once

// Pad and key navigation of the HUD's emoji strip: the first push of the pad's cross or left
// stick, or of the left or right arrow key, focuses the strip's first button, later pushes move
// between its buttons, and the left-stick button shows the focused emoji (A and the other face
// buttons stay with the race controls, as the up arrow stays the accelerator).
// While the UI's input module navigates the controls it moves the focus and presses with A and
// Return; with its navigation off the strip moves the focus itself (a button's named
// neighbour, else the nearest button of the strip that way) and Return presses too.
//
// Lifetime: a component on the strip's button panel; it acts only while the UI takes input.

#include <glm/vec2.hpp>

#include "core/injector.h"
#include "engine/runtime/component.h"

class Input;
class UIManager;
class UiSelectable;

class DragHudSmilesNavigation : public Component {
  REFLECTED;

 public:
  Inject<UIManager> uiManager{this};
  Ref<UiSelectable> currentSelectable;

  // The pad's navigation this frame: right and up positive, one step per push.
  glm::vec2 PadDirection(const Input& in);
  // Moves the focus one step in `direction` (the first step focuses the first button).
  void Navigate(glm::vec2 direction);

  void Awake() override;
  void Update() override;

 private:
  UiSelectable* FirstSelectable() const;
  UiSelectable* Neighbour(const UiSelectable& from, glm::vec2 direction) const;
  bool InPanel(const UiSelectable* selectable) const;
  void Select(UiSelectable* selectable);

  glm::vec2 lastStick_{0};
};
