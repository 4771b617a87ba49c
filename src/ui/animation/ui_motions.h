// Elements that move on their own once placed: a periodic scale pulse, a repeated slide
// along x, a constant spin, a scroll view that starts scrolling after a pause and a paged
// view that turns its pages by itself; and a toggle's two sets of objects. Scaled frame time.
#pragma once

#include <string>
#include <vector>

#include <glm/vec2.hpp>

#include "engine/runtime/component.h"
#include "engine/runtime/reflection.h"
#include "engine/runtime/routine.h"

class ScrollSnapRect;
class UiRect;
class UiScrollRect;

class PulseAnimation : public Component {
  REFLECTED;

 public:
  bool playOnce = false;
  float pulseDirationSec = 0.4f;
  float pulseIntervalSec = 1;
  float pulseScaleMultiplier = 1.1f;

  void Awake() override;
  void Update() override;

 private:
  glm::vec2 baseScale_{1};
  float timer_ = 0;
};

class MoveXRepeat : public Component {
  REFLECTED;

 public:
  Ref<UiRect> target;
  float fromX = 0, toX = 100;
  float duration = 1;
  bool repeat = true;
  float loopDelay = 0;
  bool playOnEnable = true;

  void Restart();
  void Stop();
  bool Moving() const { return moving_; }

  void OnEnable() override;
  void OnDisable() override;

 private:
  UiRect* Target();
  void SetX(float x);
  Routine Move(uint64_t ticket);
  bool moving_ = false;
  uint64_t ticket_ = 0;
};

// Spins its element by degrees per second (clockwise positive).
class AutoRotationLegacy : public Component {
  REFLECTED;

 public:
  float rotationZCoefficient = 0;
  void Update() override;
};

// Scrolls its view at `scrollSpeed` on both axes once `delay` seconds have passed since it was
// enabled (as far as the content goes).
class AutoScroll : public Component {
  REFLECTED;

 public:
  float delay = 1;
  float scrollSpeed = 35;

  void Awake() override;
  void OnEnable() override;
  void Update() override;

 private:
  Ref<UiScrollRect> scrollRect_;
  float timePassed_ = 0;
  bool countdownEnabled_ = false;
};

// Turns the pages of its paged view every `delay` seconds after each snap, forwards, back, or
// to and fro.
class AutoSnapScroll : public Component {
  REFLECTED;

 public:
  bool forwardDirection = true;
  bool pingPong = false;
  float delay = 1;

  void Awake() override;
  void Update() override;
  // The page the next turn goes to (exposed for tests).
  int NextPage();

 private:
  Ref<ScrollSnapRect> scrollSnapRect_;
  float timePassed_ = 0;
  bool countdownEnabled_ = false;
};

// Shows one set of objects while the toggle on this object is on, the other while it is off,
// and sends the state's method to this object's components.
class CanvasToggledObjects : public Component {
  REFLECTED;

 public:
  // Paths from this object, as templates write them; code may fill the lists directly.
  std::vector<std::string> onPaths, offPaths;
  std::vector<Ref<SceneObject>> on, off;
  std::string onEvent, offEvent;

  void UpdateObjects(bool isOn);
  void FireEvents(bool isOn);
  void Start() override;

 private:
  void Changed(bool isOn);
};
