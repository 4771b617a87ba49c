#pragma once

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

#include "engine/runtime/component.h"
#include "engine/runtime/delegate.h"
#include "engine/runtime/reflection.h"

class VirtualCamera;

enum class CameraBlendStyle { Cut, EaseInOut, Linear };
REFLECT_ENUM(CameraBlendStyle, Cut, EaseInOut, Linear);

// On the real camera's object: shows the live virtual camera of the highest priority, blending
// from the last one when the choice changes, and places its own object there. Updated every
// LateUpdate, or only by ManualUpdate when `manualUpdate` is set. A camera on the same object
// takes the field of view.
class CameraBrain : public Component {
  REFLECTED;

 public:
  bool manualUpdate = false;
  CameraBlendStyle defaultBlend = CameraBlendStyle::EaseInOut;
  float defaultBlendTime = 2;  // seconds
  bool ignoreTimeScale = false;

  // The new camera and the one before it (either may be null).
  Event<VirtualCamera*, VirtualCamera*> cameraActivated;

  void LateUpdate() override;
  void ManualUpdate();

  VirtualCamera* ActiveVirtualCamera() const { return active_.get(); }
  bool IsBlending() const;
  // The camera being blended from (null when none or when it is gone).
  VirtualCamera* BlendFrom() const { return IsBlending() ? from_.get() : nullptr; }
  // 0..1 through the running blend; 1 when none runs.
  float BlendProgress() const;

  glm::vec3 Position() const { return position_; }
  glm::quat Rotation() const { return rotation_; }

 private:
  VirtualCamera* Choose() const;

  Ref<VirtualCamera> active_;
  Ref<VirtualCamera> from_;
  float blendTime_ = 0;
  float blendDuration_ = 0;
  glm::vec3 fromPosition_{0};
  glm::quat fromRotation_{1, 0, 0, 0};
  float fromFov_ = 60;
  glm::vec3 position_{0};
  glm::quat rotation_{1, 0, 0, 0};
  float fov_ = 60;
};
