// Car flames: nitro flames follow the car's nitro.
#include <gtest/gtest.h>

#include "engine/render/material.h"
#include "engine/render/particle_system.h"
#include "engine/render/texture.h"
#include "engine/runtime/resources.h"
#include "engine/runtime/runtime.h"
#include "engine/runtime/scene_object.h"
#include "engine/runtime/template.h"
#include "render/vfx/car_vfx.h"

namespace {

// Drives nitro flames by a flag and wind specks by a speed, both given to Init as callbacks, then
// looks at the particle systems after Runtime::Frame. The tests change only the captured variable,
// so a new value needs a frame before it shows. The wind and the seasonal flames come from
// templates, while the plain nitro test builds its tree with this helper.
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
  // No child is called "Missing", so a name that finds nothing must not keep "Core" from working.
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

TEST(VfxWind, RunsAheadOfTheCarAndThickensWithSpeed) {
  Runtime runtime;
  runtime.SetVirtualClock(true, 1'000'000);
  Ptr<Template> t = Resources::LoadTemplate("CarVfx/VfxWind");
  ASSERT_TRUE(t);
  Ptr<SceneObject> car = SceneObject::Create("Car");
  car->SetPosition({120, 0.4f, -2.2f});
  Ptr<SceneObject> o = t->Instantiate(car.get());
  VfxWind* wind = o->GetComponent<VfxWind>();
  ASSERT_NE(wind, nullptr);
  // The points fit a ramp of 1.2 per unit of speed above 50, so 100 gives 50 * 1.2 = 60, held at
  // 120 from 150 upwards.
  struct Case {
    float speed, rate;
  } cases[] = {{0, 0}, {50, 0}, {100, 60}, {150, 120}, {300, 120}};
  for (const Case& c : cases) EXPECT_FLOAT_EQ(wind->Intensity(c.speed), c.rate) << c.speed;
  float speed = 100;
  wind->Init([&speed] { return speed; }, car.get());
  runtime.Frame();
  runtime.Frame();
  EXPECT_FLOAT_EQ(o->Position().x, 120 + 45);
  // The wind keeps the car's z but runs at height 0, not at the car's 0.4.
  EXPECT_FLOAT_EQ(o->Position().y, 0);
  EXPECT_FLOAT_EQ(o->Position().z, -2.2f);
  ParticleSystem* specks = o->Find("Specks")->GetComponent<ParticleSystem>();
  EXPECT_FLOAT_EQ(specks->emissionRate, 60);
  EXPECT_TRUE(specks->IsPlaying());
  // Below the ramp's start at 50, so a single frame brings the rate to zero.
  speed = 20;
  runtime.Frame();
  EXPECT_FLOAT_EQ(specks->emissionRate, 0);
}

TEST(VfxNitro, TheSeasonalFlamesAreNitroFlamesToo) {
  Runtime runtime;
  Ptr<Template> t = Resources::LoadTemplate("CarVfx/VfxNitro_ny");
  ASSERT_TRUE(t);
  Ptr<SceneObject> o = t->Instantiate(nullptr);
  VfxNitro* n = o->GetComponent<VfxNitro>();
  ASSERT_NE(n, nullptr);
  EXPECT_EQ(n->emitters.size(), 2u);
}

}  // namespace
