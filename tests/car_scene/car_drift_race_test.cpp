// The drift car: its set-up for sliding, the player's body and proximity boxes, placement on
// the road below a start point, and how close it reads hard obstacles.
#include "car_scene/car_drift_race.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "car_scene/audio/car_sound.h"
#include "car_scene/car_factory.h"
#include "car_scene/car_scene_fixture.h"
#include "car_scene/looks/car_vfx.h"
#include "content/cars/car_generator.h"
#include "core/injector.h"
#include "core/settings/options.h"
#include "engine/physics/physics_material.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/rigidbody.h"
#include "engine/render/layers.h"
#include "engine/runtime/resources.h"
#include "engine/runtime/runtime.h"
#include "engine/runtime/scene_object.h"
#include "render/render_layers.h"
#include "render/vfx/drift_smoke.h"
#include "render/vfx/skidmarks.h"
#include "wire/DriftRaceCarPoint.h"
#include "wire/Tuple4Q.h"
#include "wire/fint.h"

namespace {

// Fixture for the drift car tests: each one starts with a new scene holding only a flat road, and
// takes its cars from the car factory. Point builds the start record that MoveTo reads, and
// WallBeside puts a box at a known distance from the car so that proximity readings can be
// predicted. Proximity tests sync the physics world after moving or removing something and before
// the next reading.
class CarDriftRaceTest : public CarSceneFixture {
 protected:
  void SetUp() override {
    CarSceneFixture::SetUp();
    OpenScene("Drift");
    road = SceneObject::Create("Road");
    road->SetLayer(Layers::NameToLayer("Road"));
    road->SetPosition({0, -0.5f, 0});
    // The box is 1 high and centred at y -0.5, so the road surface lies at y 0, the height the
    // placement test measures against.
    road->AddComponent<BoxCollider>()->SetSize({400, 1, 400});
    factory = DependencyInjector::Resolve<CarFactory>();
  }
  void TearDown() override {
    // Needs the factory, so it comes before the pointer is dropped and before the base tear-down
    // clears the injector's cache.
    factory->Simulator().SetDriftMode(false);
    factory = nullptr;
    CarSceneFixture::TearDown();
  }

  // Angles are in degrees: a yaw of 90 turns the car to face +x.
  static Ptr<wire::DriftRaceCarPoint> Point(glm::vec3 position, glm::vec3 euler = {0, 0, 0}) {
    auto p = New<wire::DriftRaceCarPoint>();
    p->SetPosition(FintExtensions::ToTuple4Q(position));
    p->SetEulerAngles(FintExtensions::ToTuple4Q(euler));
    return p;
  }

  // A wall beside the car's right flank, `gap` metres from its bounds.
  Ptr<SceneObject> WallBeside(CarDriftRace& car, float gap, bool hard = true) {
    const CarBounds& b = car.Geometry->Bounds;
    SceneObject* self = car.GameObject();
    // Extents are half sizes, so the centre plus extents.x is a point on the right face of the
    // bounds, taken from the car's space into the world.
    glm::vec3 flank = self->TransformPoint(b.centre + glm::vec3(b.extents.x, 0, 0));
    glm::vec3 out = glm::normalize(self->Right());
    Ptr<SceneObject> wall = SceneObject::Create("Wall");
    // The wall is 1 thick, so the extra 0.5 puts its near face, not its centre, at the gap: for
    // 0.5 the centre is 1.0 out from the flank.
    wall->SetPosition(flank + out * (gap + 0.5f));
    // Turned with the car, so the near face stays parallel to the flank and the gap is the same
    // along it.
    wall->SetRotation(self->Rotation());
    wall->AddComponent<BoxCollider>()->SetSize({1, 3, 2});
    // Without the tag the wall is the same solid box, which lets a test show that the tag alone
    // makes an obstacle count.
    if (hard) wall->SetTag(CarDriftRace::kHardObstaclesTag);
    walls.push_back(wall);
    return wall;
  }

  // Opened when the fixture is constructed, before SetUp creates the road. Members are destroyed
  // in reverse order, so this handle outlasts the ones below it.
  Ptr<PhysicsWorld> world = PhysicsWorld::Open();
  Ptr<SceneObject> road;
  std::vector<Ptr<SceneObject>> walls;
  Ptr<CarFactory> factory;
};

TEST_F(CarDriftRaceTest, ThePlayersCarIsSetUpForSlidingWithABodyAndAProximityBox) {
  Ptr<CarDriftRace> car = factory->Car()->Create<CarDriftRace>();
  ASSERT_TRUE(car);
  vehicle::Vehicle& v = car->PhysicsCarComponent->Car();
  EXPECT_TRUE(v.TractionControl());
  EXPECT_TRUE(v.AutomaticClutch());
  EXPECT_TRUE(v.AutomaticShifting());
  EXPECT_TRUE(car->ManualAccel && car->NoEngineShutdown);
  EXPECT_TRUE(car->Sound->IsDriftMode());
  EXPECT_TRUE(car->Sound->Find("ConcreteHigh"));  // the impacts are heard
  EXPECT_TRUE(car->CarStarted());
  EXPECT_FLOAT_EQ(car->TrackPosition(), 0);

  MeshCollider* body = car->BodyCollider();
  ASSERT_TRUE(body);
  EXPECT_TRUE(body->convex);
  EXPECT_EQ(body->Vertices().size(), 24u);
  ASSERT_TRUE(body->Material());
  EXPECT_EQ(body->Material()->name, car->GameObject()->Name());
  EXPECT_EQ(body->Material()->frictionCombine, PhysicsMaterialCombine::Multiply);

  BoxCollider* box = car->ProximityCollider();
  ASSERT_TRUE(box);
  EXPECT_TRUE(box->IsTrigger());
  EXPECT_FALSE(box->Enabled());
  const glm::vec3 e = car->Geometry->Bounds.extents;
  // Twice the extents is the full width, so the 2 left over is the total growth in x: 1 on each
  // side if the box is centred on the bounds.
  EXPECT_NEAR(box->size.x - 2 * e.x, 2, 1e-4f);
  EXPECT_NEAR(box->size.y - 2 * e.y, 4.2f, 1e-4f);
  EXPECT_NEAR(box->size.z - 2 * e.z, 4, 1e-4f);
  // No camera trigger box: the proximity box replaces it.
  EXPECT_NE(car->GameObject()->Tag(), "CameraRigCameraCollider");
}

TEST_F(CarDriftRaceTest, TheOpponentsCarHasNeitherBodyNorProximityBoxNorImpactSounds) {
  Ptr<CarDriftRace> car = factory->Car()->SetOpponent(true)->Create<CarDriftRace>();
  EXPECT_FALSE(car->BodyCollider());
  EXPECT_FALSE(car->ProximityCollider());
  EXPECT_FALSE(car->Sound->Find("ConcreteHigh"));
  // With no proximity box to measure with, the reading must still be a plain 0.
  EXPECT_FLOAT_EQ(car->CalculateProximityToHardObstacles(), 0);
}

TEST_F(CarDriftRaceTest, AStartPointAboveTheRoadPutsTheCarOnIt) {
  Ptr<CarDriftRace> car = factory->Car()->Create<CarDriftRace>();
  // The point is 4 above the road, yet the car must end up at road level, with no physics step run
  // in between.
  car->MoveTo(*Point({10, 4, 20}, {0, 90, 0}));
  SceneObject* self = car->GameObject();
  EXPECT_NEAR(self->Position().x, 10, 0.2f);
  EXPECT_NEAR(self->Position().z, 20, 0.2f);
  EXPECT_LT(self->Position().y, 0.5f);
  EXPECT_GT(self->Position().y, -0.3f);
  EXPECT_NEAR(car->Forward().x, 1, 0.05f);
  EXPECT_FALSE(car->Body->IsKinematic());
  // The wheels must already have found the ground when MoveTo returns.
  for (int i = 0; i < 4; ++i) EXPECT_TRUE(car->PhysicsCarComponent->Car().Wheel(i).traceHit) << i;
}

TEST_F(CarDriftRaceTest, ProximityGrowsAsAHardObstacleNearsTheCarsBounds) {
  Ptr<CarDriftRace> car = factory->Car()->Create<CarDriftRace>();
  car->MoveTo(*Point({0, 0.5f, 0}));
  world->Sync();
  // Only the road and the car's own body: nothing hard.
  EXPECT_FLOAT_EQ(car->CalculateProximityToHardObstacles(), 0);
  // For a tagged wall the expected reading is 1 minus the gap: touching gives 1, and 0.75 away
  // gives 0.25. The untagged wall at 0.2 would read 0.8 by that rule, but must give 0.
  struct Case {
    float gap;
    bool hard;
    float proximity;
  } cases[] = {{0, true, 1}, {0.5f, true, 0.5f}, {0.75f, true, 0.25f}, {0.2f, false, 0}};
  for (const Case& c : cases) {
    Ptr<SceneObject> wall = WallBeside(*car, c.gap, c.hard);
    world->Sync();
    EXPECT_NEAR(car->CalculateProximityToHardObstacles(), c.proximity, 0.03f)
        << c.gap << " " << c.hard;
    // Removed before the next case, or the nearer wall would still decide the reading: the one at
    // gap 0 would hold it at 1 when 0.5 is expected.
    DestroyImmediate(wall.get());
    world->Sync();
  }
  // The box starts disabled, and readings must leave it that way.
  EXPECT_FALSE(car->ProximityCollider()->Enabled());
}

TEST_F(CarDriftRaceTest, DriftSmokeAndMarksComeAboveTheLowestQualityAndSparksAlways) {
  for (int quality : {0, 2}) {
    // Set before the car is created, so the car is built under this quality level.
    Options::SetQualityLevelIndex(quality);
    Ptr<CarDriftRace> car = factory->Car()->Create<CarDriftRace>();
    SceneObject* self = car->GameObject();
    const size_t expected = quality > 0 ? 2 : 0;  // the driven pair
    // Counted under this car only, since the car from the previous pass is not destroyed here;
    // true also counts inactive objects.
    EXPECT_EQ(self->GetComponentsInChildren<DriftSmoke>(true).size(), expected) << quality;
    EXPECT_EQ(self->GetComponentsInChildren<WheelSkidmark>(true).size(), expected) << quality;
    EXPECT_TRUE(self->GetComponent<CarVfx>()->collisionSparks.get()) << quality;
  }
}

TEST_F(CarDriftRaceTest, NonFiniteNumbersAreTold) {
  EXPECT_TRUE(CarDriftRace::IsNanOrInfinity(glm::vec3(0, NAN, 0)));
  // The glm constructor takes w first, so here w is the infinite part; one bad component is enough
  // to be told.
  EXPECT_TRUE(CarDriftRace::IsNanOrInfinity(glm::quat(INFINITY, 0, 0, 0)));
  EXPECT_FALSE(CarDriftRace::IsNanOrInfinity(glm::vec3(1, 2, 3)));
}

}  // namespace
