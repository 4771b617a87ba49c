#include "render/vfx/particle_system_optimizer.h"

#include "engine/render/particle_system.h"
#include "engine/render/texture.h"
#include "engine/runtime/scene_object.h"

REFLECT(ParticleSystemOptimizer, Component);

void ParticleSystemOptimizer::Awake() {
  system_ = GameObject()->GetComponent<ParticleSystem>();
  if (ParticleSystem* p = system_.get()) {
    // Awake plays a system that plays on awake; the first update switches it back on then.
    p->SetEnabled(false);
  }
  enabled_ = false;
}

void ParticleSystemOptimizer::Update() {
  ParticleSystem* p = system_.get();
  if (!p) return;
  enabled_ = p->IsAlive();
  if (p->Enabled() != enabled_) p->SetEnabled(enabled_);
}
