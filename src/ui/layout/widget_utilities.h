// Small helpers of toolkit screens: a tint with a hole (the band between an outer and an inner
// rectangle, whose colliders catch presses around the hole), a group that shows only the child
// fitting its panel, an element dragged inside bounds (the gear picker of gearbox tuning), and
// the character filter of team-name fields.
//
//   components:
//     TkInput: {}                # or a canvas UiInputField
//     TeamNameValidator: {}      # letters, digits, blanks, "-" and "_" only
//
// Main thread only.
#pragma once

#include <string>
#include <vector>

#include <glm/vec2.hpp>
#include <glm/vec4.hpp>

#include "engine/runtime/component.h"
#include "engine/runtime/reflection.h"
#include "engine/ui/toolkit/tk_collider.h"
#include "engine/ui/toolkit/tk_widget.h"

class TkPanel;

namespace UIExtensions {
// The widget's box, in the panel's space, lies wholly inside the panel's final region (never
// for a region of all zeros).
bool FitInPanel(const TkWidget* widget, const TkPanel* panel);
}  // namespace UIExtensions

// Draws its colour on the band between `outerRect` and `innerRect` (four quads: top, bottom,
// left, right) and places its four colliders on the same pieces, so presses around the hole
// are taken and those inside it pass. Built again whenever either rectangle moved. The two
// rectangles and the colliders' objects share one parent.
class TintMeshController : public TkWidget {
  REFLECTED;

 public:
  Ref<TkWidget> innerRect;
  Ref<TkWidget> outerRect;
  std::vector<Ref<TkCollider>> colliders;  // top, bottom, left, right
  // In data: the colliders' paths from the shared parent, in that order.
  std::vector<std::string> colliderPaths;

  void Awake() override;
  void Fill(ui::UiMeshBuilder& builder, const UiRect& rect) override;
  bool Hit(const UiRect& rect, glm::vec2 point) const override { return false; }
  void LateUpdate() override;
  // Places the colliders now (the mesh follows with the next build).
  void PlaceColliders();

 private:
  glm::vec3 builtInner_{1e30f}, builtOuter_{1e30f};
};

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
  // Filters the toolkit input or the canvas input field on its object: a character it refuses
  // never stays in what the player types.
  void Awake() override;

 private:
  uint32_t Validate(std::string text, int position, uint32_t c);
  void Filter(std::string text);
};
