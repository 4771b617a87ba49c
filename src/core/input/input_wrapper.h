// Reads drags, pinches, mouse zoom, the gyroscope and the pad's camera sticks for one owner (the
// garage camera, the decal editor). The owner calls Update once a frame, then reads Dx, Dy, Dz
// and Gyro. Touches and clicks that begin outside the filter rectangle are ignored. Main thread.
#pragma once

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <optional>

#include "core/extensions/mathf_utils.h"
#include "core/injector.h"
#include "engine/runtime/object.h"

class SystemTools;

class InputWrapper : public Object {
 public:
  Inject<SystemTools> systemTools{this};

  InputWrapper();

  void Update();
  float Dx() const { return dxy_.x; }
  float Dy() const { return dxy_.y; }
  float Dz() const { return dz_; }
  glm::vec3 Gyro() const { return gyro_; }
  bool IsZoomGesture() const { return finger1Id_ >= 0 && finger2Id_ >= 0; }

  // True in a frame with any key or left button going down or any touch, and in the frame
  // after it was set to true (automation skips what waits for input this way).
  static bool AnyInput();
  static void SetAnyInput(bool value);
  // The Return key or the pad's A went up this frame.
  static bool UISelect();

 private:
  void ProcessTouches();
  void ProcessMouse();
  bool InFilter(glm::vec2 position) const;

  float dz_ = 0;
  glm::vec3 gyro_{0};
  FloatRect filterRect_;
  glm::vec2 dxy_{0};
  glm::vec2 finger1Position_{0}, finger2Position_{0};
  int finger1Id_ = -1, finger2Id_ = -1;
  float distance_ = 0;
  bool isTouched_ = false;
  std::optional<bool> mousePresent_;
};
