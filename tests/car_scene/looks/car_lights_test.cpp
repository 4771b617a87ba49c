// Car lights: flare templates by the flare point's name, brake lights in races and the
// headlights' pools on the road.
#include "car_scene/looks/car_lights.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

#include "car_scene/car_factory.h"
#include "car_scene/car_race.h"
#include "car_scene/car_scene_fixture.h"
#include "car_scene/looks/car_ground_shadow.h"
#include "car_scene/physics/physics_car.h"
#include "content/cars/car_generator.h"
#include "core/injector.h"
#include "engine/render/lens_flare.h"
#include "engine/runtime/resources.h"
#include "engine/runtime/runtime.h"
#include "engine/runtime/scene_object.h"
#include "engine/vehicle/vehicle.h"

namespace {

TEST(CarLightsTest, FlareTemplatesFollowTheFlarePointsNames) {
  struct Case {
    const char* locator;
    const char* flare;
  };
  // The names overlap, so the more specific word has to win: "fog_front" also contains "front" but
  // takes the fog flare, and "rear_side" takes the diode one rather than the plain rear flare.
  const Case cases[] = {{"front_flare_left_small", "Flare_frontsmall"},
                        {"rear_side", "Flare_reardiod"},
                        {"fog_front", "Flare_frontfog"},
                        {"flare_glow", "Flareglow"},
                        {"rear_flare_r0", "Flare_rear"}};
  for (const Case& c : cases) EXPECT_EQ(CarLights::FlareName(c.locator), c.flare) << c.locator;
}

using CarLightsSceneTest = CarSceneFixture;

TEST_F(CarLightsSceneTest, RaceTailLightsAreLitOnlyWhileBraking) {
  Ptr<SceneObject> stage = SceneObject::Create("Stage");
  // The setter is in the scene before the car is created, because the flares are counted straight
  // after Create, with no frame in between.
  auto setter = stage->AddComponent<CarLightsSetter>();
  auto factory = DependencyInjector::Resolve<CarFactory>();
  Ptr<CarDragRace> car = factory->Car()->Create<CarDragRace>();
  auto* lights = car->GameObject()->GetComponent<CarLights>();
  ASSERT_TRUE(lights);
  // Passing true takes in inactive objects as well. Tail lights are switched by activating their
  // objects, so unlit ones could otherwise be missed.
  EXPECT_EQ(car->GameObject()->GetComponentsInChildren<LensFlare>(true).size(),
            lights->RearLights().size() + 2);  // two headlights
  ASSERT_FALSE(lights->RearLights().empty());
  // A lamp's flare stays on the lamp: no rings or ghosts, and no glow wide enough to fog the
  // car's front.
  for (LensFlare* flare : car->GameObject()->GetComponentsInChildren<LensFlare>(true)) {
    ASSERT_FALSE(flare->elements.empty());
    for (const FlareElement& e : flare->elements) {
      EXPECT_FALSE(e.ring);
      EXPECT_EQ(e.position, 0);
      EXPECT_LE(e.size, 0.12f);
    }
  }
  // The brake is set on the simulated car and the lights follow it during a frame, so each change
  // needs a Frame before its check. The unlit state comes first, so that the lit one proves a
  // change.
  car->PhysicsCarComponent->Car().SetBrake(0);
  runtime.Frame();
  EXPECT_FALSE(lights->RearLights()[0]->ActiveSelf());
  car->PhysicsCarComponent->Car().SetBrake(1);
  runtime.Frame();
  EXPECT_TRUE(lights->RearLights()[0]->ActiveSelf());
  // Without flares wanted the car gets none.
  setter->dontCreateFlares = true;
  // The setting is tried on a second car, since the first one already has its flares.
  Ptr<CarDragRace> plain = factory->Car()->Create<CarDragRace>();
  EXPECT_TRUE(plain->GameObject()->GetComponentsInChildren<LensFlare>(true).empty());
}

TEST_F(CarLightsSceneTest, AfterDarkEachHeadlightLaysItsPoolOnTheRoad) {
  Ptr<SceneObject> stage = SceneObject::Create("Stage");
  auto setter = stage->AddComponent<CarLightsSetter>();
  // Set before the car is created, as its pools are looked up right after Create.
  setter->frontLight = "CarVfx/HeadlightPool";
  auto factory = DependencyInjector::Resolve<CarFactory>();
  Ptr<CarDragRace> car = factory->Car()->Create<CarDragRace>();
  // A car without light points of its own lights from its lamps.
  auto pools = car->GameObject()->GetComponentsInChildren<CarLightOnGround>(true);
  ASSERT_EQ(pools.size(), 2u);
  std::vector<std::string> lamps;
  for (CarLightOnGround* pool : pools) {
    // Each pool hangs directly under its lamp, so the parent's name tells which lamp it belongs
    // to.
    lamps.push_back(pool->GameObject()->Parent()->Name());
    ASSERT_TRUE(pool->ShadowMesh());
    EXPECT_EQ(pool->Vertices().size(), static_cast<size_t>(PatchMesh::vertexCount));
  }
  // Sorting makes the check independent of the order in which the pools are found. Comparing both
  // names also catches two pools on one lamp, which the count of 2 alone would let through.
  std::sort(lamps.begin(), lamps.end());
  EXPECT_EQ(lamps, (std::vector<std::string>{"front_flare_left", "front_flare_right"}));
}

}  // namespace
