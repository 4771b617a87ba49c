// Small helpers of toolkit screens: a group that shows only the child fitting its panel, an
// element dragged inside bounds (the gear picker of gearbox tuning), and the character filter
// of team-name fields.
//
//   components:
//     TkInput: {}
//     TeamNameValidator: {}      # letters, digits, blanks, "-" and "_" only
//
// Main thread only.
#pragma once

#include <vector>

#include <glm/vec2.hpp>
#include <glm/vec4.hpp>

#include "engine/runtime/component.h"
#include "engine/runtime/reflection.h"

class TkPanel;
class TkWidget;

namespace UIExtensions {
// The widget's box, in the panel's space, lies wholly inside the panel's final region (never
// for a region of all zeros).
bool FitInPanel(const TkWidget* widget, const TkPanel* panel);
}  // namespace UIExtensions

class EnableOnlyFitInPanelChild : public Component {
  REFLECTED;

 public:
  Ref<TkPanel> panel;
  std::vector<Ref<TkWidget>> childs;  // in data: the widgets of the direct children
  bool onlyOneChildActive = true;

  void OnEnable() override;
  void Update() override;

 private:
  void Apply();
};

class UIDraggableElement : public Component {
  REFLECTED;

 public:
  glm::vec4 parentRect{0};  // left, bottom, width, height
  bool moveX = false;
  glm::vec2 posXInterval{0, 0};
  bool getPosXIntervalFromParentRect = false;
  bool moveY = false;
  glm::vec2 posYInterval{0, 0};
  bool getPosYIntervalFromParentRect = false;
  std::vector<Ref<Component>> componentsToEnableOnlyWhilePressing;

  void OnPress(bool pressed);
  void OnDrag(glm::vec2 delta);
  void Awake() override;

 private:
  glm::vec4 ParentRect();
};

class TeamNameValidator : public Component {
  REFLECTED;

 public:
  // Whether a typed character may enter a team name.
  static bool Accepts(uint32_t c);
  void Awake() override;

 private:
  uint32_t Validate(std::string text, int position, uint32_t c);
};
