// Rain on a wet track: what Init changes and Clear gives back, the detail by quality level,
// tunnels, wind and splashes from the car's movement, and the cloud left at the finish.
#include <gtest/gtest.h>

#include <cstdlib>

#include "core/prefs_fixture.h"
#include "core/settings/options.h"
#include "engine/render/material.h"
#include "engine/render/particle_system.h"
#include "engine/render/texture.h"
#include "engine/render/wind_zone.h"
#include "engine/runtime/resources.h"
#include "engine/runtime/runtime.h"
#include "engine/runtime/scene_object.h"
#include "engine/runtime/template.h"
#include "render/post/post_processor.h"
#include "render/weather/rain_controller.h"
#include "support/source_dir.h"

namespace {

class RainTest : public PrefsTest {
 protected:
  void SetUp() override {
    PrefsTest::SetUp();
    Resources::SetRoot(testing_support::AssetsDir());
    runtime.SetVirtualClock(true, 1'000'000);
    root = SceneObject::Create("Track");
    car = SceneObject::Create("Car", root.get()).get();
    pp = SceneObject::Create("PostProcessor", root.get())->AddComponent<PostProcessor>().get();
    auto tunnel = SceneObject::Create("TunnelIn", root.get());
    tunnel->AddComponent<TunnelTriger>();
    auto exit = SceneObject::Create("TunnelOut", root.get());
    exit->AddComponent<TunnelTriger>()->triggerType = TunnelTriger::TriggerType::Exit;
    asphalt = Resources::Load<Material>("materials/track/lit");
    asphalt->SetFloat("_ReflectionFactor", 0.1f);
    asphalt->SetFloat("_BloomFactor", 0.2f);
    asphalt->SetFloat("_DetailOpacity", 0.3f);
    sky = Resources::Load<Material>("materials/track/sky");
    sky->SetFloat("_Saturation", 0.9f);
  }
  RainController* MakeRain() {
    Ptr<SceneObject> o = Resources::LoadTemplate("tracks/rain/rain_scene")->Instantiate(root.get());
    auto rain = o->GetComponent<RainController>();
    rain->tunnelTrigers = {"TunnelIn", "TunnelOut"};
    rain->particlesGO = {"Splashes"};
    rain->Awake();  // again, with the tunnels and objects set here
    return rain;
  }
  void TearDown() override {
    Destroy(root.get());
    Resources::ClearCache();
    PrefsTest::TearDown();
  }
  Runtime runtime;
  Ptr<SceneObject> root;
  SceneObject* car = nullptr;
  PostProcessor* pp = nullptr;
  Ptr<Material> asphalt, sky;
};

TEST_F(RainTest, WetsTheTrackAndClearGivesEverythingBack) {
  Options::SetQualityLevelIndex(1);
  RainController* rain = MakeRain();
  rain->Init(car, pp, nullptr);
  EXPECT_FLOAT_EQ(asphalt->GetFloat("_ReflectionFactor"), 1);
  EXPECT_FLOAT_EQ(asphalt->GetFloat("_DetailOpacity"), 1);
  EXPECT_FALSE(asphalt->HasProperty("_SpecularAmplifier"));  // only where the shader has it
  EXPECT_FLOAT_EQ(pp->SaturationFactor, 0.72f);
  EXPECT_FLOAT_EQ(sky->GetFloat("_Saturation"), 0.4f);
  // Full detail: the cloud and the splashes ride with the car.
  ASSERT_TRUE(rain->rainCloud.get());
  EXPECT_EQ(rain->rainCloud->Parent(), car);
  ASSERT_TRUE(rain->wheelSplashesController.get());
  EXPECT_EQ(rain->wheelSplashesController->GameObject()->Parent(), car);
  rain->Clear();
  EXPECT_FLOAT_EQ(asphalt->GetFloat("_ReflectionFactor"), 0.1f);
  EXPECT_FLOAT_EQ(asphalt->GetFloat("_BloomFactor"), 0.2f);
  EXPECT_FLOAT_EQ(asphalt->GetFloat("_DetailOpacity"), 0.3f);
  EXPECT_FLOAT_EQ(pp->SaturationFactor, 1);
  EXPECT_FLOAT_EQ(sky->GetFloat("_Saturation"), 0.9f);
  EXPECT_EQ(root->Find("Car/CarRain"), nullptr);
}

TEST_F(RainTest, LowDetailHasOnlyTheLowCloud) {
  Options::SetQualityLevelIndex(0);
  RainController* rain = MakeRain();
  rain->Init(car, pp, nullptr);
  EXPECT_EQ(rain->wheelSplashesController.get(), nullptr);
  ASSERT_TRUE(rain->rainCloud.get());
  EXPECT_EQ(rain->rainCloud->Name(), "CarRainLow");
  rain->Clear();
}

TEST_F(RainTest, TunnelsHideTheRainAndMovementMakesWindAndSplashes) {
  Options::SetQualityLevelIndex(2);
  RainController* rain = MakeRain();
  rain->Init(car, pp, nullptr);
  SceneObject* cloud = rain->rainCloud.get();
  ASSERT_TRUE(cloud);
  root->Find("TunnelIn")
      ->GetComponent<TunnelTriger>()
      ->OnEnter.Fire(TunnelTriger::TriggerType::Enter);
  EXPECT_FALSE(cloud->ActiveSelf());
  root->Find("TunnelOut")
      ->GetComponent<TunnelTriger>()
      ->OnEnter.Fire(TunnelTriger::TriggerType::Exit);
  EXPECT_TRUE(cloud->ActiveSelf());
  // 3 m in a frame: wind 15, splashes at their cap of 200.
  car->SetPosition({3, 0, 0});
  rain->LateUpdate();
  EXPECT_FLOAT_EQ(rain->WindMain(), 15);
  // The template's wind zone takes it, and the shower around the car leans back with it.
  ASSERT_TRUE(rain->windZone.get());
  EXPECT_FLOAT_EQ(rain->windZone->windMain, 15);
  EXPECT_LT(WindZone::Wind().x, -14.9f);
  WheelSplashesController* splashes = rain->wheelSplashesController.get();
  splashes->LateUpdate();
  auto* left = car->Find("Splashes/RearLeft")->GetComponent<ParticleSystem>();
  EXPECT_FLOAT_EQ(left->emissionRate, 200);
  splashes->LateUpdate();  // standing still
  EXPECT_FLOAT_EQ(left->emissionRate, 0);
  // At the finish the cloud stays behind at the line.
  rain->OnFinish({402, 0, 0});
  EXPECT_NE(cloud->Parent(), car);
  EXPECT_FLOAT_EQ(cloud->Position().x, 402);
  rain->Clear();
}

}  // namespace
