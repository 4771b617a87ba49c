// The pad's second stick on the selected canvas control: it scrolls a scroll rectangle or moves
// a slider. Both switch themselves off without a pad and show the right stick as their hint.
// Main thread only.
#pragma once

#include <string>

#include <glm/vec2.hpp>

#include "core/injector.h"
#include "engine/runtime/component.h"
#include "engine/runtime/reflection.h"
#include "ui/binding/toolkit_navigation.h"

class SystemTools;
class UIManager;
class UiScrollRect;
class UiSlider;

class GamepadScroll : public Component, public IHighlightIcon {
  REFLECTED;

 public:
  Inject<SystemTools> systemTools{this};
  Inject<UIManager> uiManager{this};
  glm::vec2 scrollVelocity{0, 0};

  std::string GetHelpIcon() override;
  // One frame with the stick at `stick`, when the control is selected and input is on.
  void Step(glm::vec2 stick);

  void Awake() override;
  void Update() override;

 private:
  bool Selected();
  Ref<UiScrollRect> scrollRect_;
};

class GamepadSlider : public Component, public IHighlightIcon {
  REFLECTED;

 public:
  Inject<SystemTools> systemTools{this};
  Inject<UIManager> uiManager{this};
  float Sensitivity = 0.5f;

  std::string GetHelpIcon() override;
  void Step(glm::vec2 stick, float deltaTime);

  void Awake() override;
  void OnEnable() override;
  void Update() override;

 private:
  bool Selected();
  Ref<UiSlider> slider_;
};
