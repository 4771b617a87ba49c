// The hint balloon of the upgrade tutorials: a text in a bubble with an arrow that points
// down, or sideways at a control it keeps following. The balloon opens towards the middle of
// the screen, so that it never leaves it. Used by the categories screen (a freshly unlocked
// category) and the install screen (the first entry, then the install button).
//
// Every reference but the label may be unset; a view without a balloon or arrows still shows
// its label. Main thread only.
#pragma once

#include <string>

#include <glm/vec2.hpp>

#include "engine/runtime/component.h"
#include "engine/runtime/reflection.h"

class SceneObject;
class UiRect;
class UiText;

class UpgradeTutorialView : public Component {
  REFLECTED;

 public:
  Ref<UiRect> backgroundSprite;  // the balloon's body; its width places the balloon
  Ref<UiText> infoLabel;
  Ref<SceneObject> arrowContainer;  // the downward arrow
  Ref<SceneObject> horizontalArrowContainer;
  Ref<SceneObject> popupContainer;  // the balloon
  float horizontalArrowEdge = 40;   // the arrow's distance from the balloon's edge

  // Under `parent` at its origin, then as Show(text).
  void Show(SceneObject* parent, const std::string& text);
  // Shows the view with the downward arrow and the balloon at its own place.
  void Show(const std::string& text);
  // Moves the view to a canvas position first.
  void Show(float x, float y, const std::string& text);
  void HidePopup();
  // The sideways arrow follows the centre of `pivot`, less `shift` in canvas units whose y
  // counts upwards: (0, -h / 2) puts it on the top edge of a control h high.
  void ShowHorizontalArrow(SceneObject* pivot, glm::vec2 shift);
  void Hide();

  void Update() override;

 private:
  void PlaceHorizontalArrow();

  Ref<SceneObject> horizontalArrowPivot_;
  glm::vec2 shift_{0, 0};
  bool opensRight_ = true;
};
