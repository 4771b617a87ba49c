// Elements that move on their own once placed: a periodic scale pulse, a repeated slide
// along x and a constant spin; and a toggle's two sets of objects. Scaled frame time.
#pragma once

#include <string>
#include <vector>

#include <glm/vec2.hpp>

#include "engine/runtime/component.h"
#include "engine/runtime/reflection.h"
#include "engine/runtime/routine.h"

class UiRect;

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
