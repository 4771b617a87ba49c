// Car flames: nitro flames follow the car's nitro.
#include <gtest/gtest.h>

#include "engine/render/material.h"
#include "engine/render/particle_system.h"
#include "engine/render/texture.h"
#include "engine/runtime/runtime.h"
#include "engine/runtime/scene_object.h"
#include "render/vfx/car_vfx.h"

namespace {

ParticleSystem* Emitter(SceneObject* parent, const char* name) {
  Ptr<SceneObject> o = SceneObject::Create(name);
  o->SetParent(parent);
  auto s = o->AddComponent<ParticleSystem>();
  s->Stop();  // added components wake before their fields are set
  return s.get();
}

TEST(VfxNitro, EmittersPlayWhileTheNitroBurnsAndStopAfter) {
  Runtime runtime;
  runtime.SetVirtualClock(true, 1'000'000);
  auto root = SceneObject::Create("Nitro");
  ParticleSystem* core = Emitter(root.get(), "Core");
  auto nitro = root->AddComponent<VfxNitro>();
  nitro->emitters = {"Core", "Missing"};
  bool on = false;
  nitro->Init([&on] { return on; });
  runtime.Frame();
  EXPECT_FALSE(core->IsPlaying());
  on = true;
  runtime.Frame();
  EXPECT_TRUE(core->IsPlaying());
  EXPECT_TRUE(nitro->EffectEnabled());
  on = false;
  runtime.Frame();
  EXPECT_FALSE(core->IsPlaying());
}

}  // namespace
