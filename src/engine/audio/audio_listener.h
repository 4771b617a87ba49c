#pragma once

#include <glm/vec3.hpp>

#include "engine/runtime/component.h"
#include "engine/runtime/reflection.h"

// The ears of the scene, on a scene object (usually the camera). The first enabled listener
// places the open audio system's listener every frame; further ones are ignored.
//
// Pause and Volume act on the whole output (music sources may ignore them).
class AudioListener : public Component {
  REFLECTED;

 public:
  ~AudioListener() override;
  void OnEnable() override;
  void OnDisable() override;
  void LateUpdate() override;

  // The listener that places the ears, or null.
  static AudioListener* Active();

  static bool Pause();
  static void SetPause(bool paused);
  static float Volume();
  static void SetVolume(float volume);

 private:
  bool tracked_ = false;
  glm::vec3 lastPosition_{0};
};
