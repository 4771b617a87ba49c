#pragma once
// Keeps an idle particle system out of the frame: the system sits in the cameras' lists and
// the frame loop only while it plays or still has particles. Playing it again (directly or
// through a parent's `Play`) brings it back on the next frame.

#include "engine/runtime/component.h"
#include "engine/runtime/object.h"
#include "engine/runtime/reflection.h"

class ParticleSystem;

class ParticleSystemOptimizer : public Component {
  REFLECTED;

 public:
  void Awake() override;
  void Update() override;

  // Whether the system is drawn now.
  bool RendererEnabled() const { return enabled_; }

 private:
  Ref<ParticleSystem> system_;
  bool enabled_ = false;
};
