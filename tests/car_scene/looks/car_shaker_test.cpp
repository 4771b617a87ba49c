#include "car_scene/looks/car_shaker.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <string>

#include "car_scene/car_factory.h"
#include "car_scene/car_race.h"
#include "car_scene/looks/car_geometry.h"
#include "car_scene/physics/wheel.h"
#include "content/cars/car_generator.h"
#include "core/injector.h"
#include "core/prefs_fixture.h"
#include "engine/physics/rigidbody.h"
#include "engine/runtime/resources.h"
#include "engine/runtime/runtime.h"
#include "engine/runtime/scene_object.h"
#include "support/source_dir.h"

namespace {

using testing_support::SourceDir;

TEST(WheelTrillTest, HopsOnlyInsideTheFirstPeriodUntilASegmentRollsNoHop) {
  Runtime runtime;
  Ptr<SceneObject> wheel = SceneObject::Create("wheel");
  WheelTrill* trill = wheel->AddComponent<WheelTrill>().get();
  // Inside the first period the hop is tan(d) capped by the speed's share of the amplitude.
  EXPECT_FLOAT_EQ(trill->OffsetFor(0.01f, 100, 1).y, std::tan(0.01f));
  EXPECT_FLOAT_EQ(trill->OffsetFor(1.2f, 100, 1).y, 0.03f * std::min(100 * 0.007f, 1.0f));
  EXPECT_FLOAT_EQ(trill->OffsetFor(1.2f, 0, 1).y, 0);
  EXPECT_FLOAT_EQ(trill->OffsetFor(2.0f, 100, 1).y, 0) << "tan is negative there";
  // Past the first period, every frame rolls: with 85 most rolls give no hop at all.
  int hops = 0;
  for (int i = 0; i < 1000; ++i) hops += trill->OffsetFor(3.5f + i * 0.001f, 300, 1).y > 0;
  EXPECT_GT(hops, 60);
  EXPECT_LT(hops, 260);
  trill->probability = 100;
  EXPECT_FLOAT_EQ(trill->OffsetFor(4.0f, 300, 1).y, 0);
  EXPECT_FLOAT_EQ(trill->OffsetFor(0.5f, 300, 1).y, 0) << "a no-hop roll holds in the segment";
}

// Stands in for the physics glue, which puts the wheel where its spring holds it every frame.
class SpringTravel : public Component {
  REFLECTED;

 public:
  float travel = 0;
  void LateUpdate() override { GameObject()->SetLocalPosition({0.8f, travel, 1.3f}); }
};

// The hop rides on the spring travel that the physics glue set in the same frame; it neither
// replaces it with the wheel's first position nor adds up over frames.
TEST(WheelTrillTest, TheHopRidesOnTheSpringTravel) {
  Runtime runtime;
  Ptr<SceneObject> car = SceneObject::Create("car");
  Rigidbody* body = car->AddComponent<Rigidbody>().get();
  Ptr<SceneObject> wheel = SceneObject::Create("wheel", car.get());
  SpringTravel* spring = wheel->AddComponent<SpringTravel>().get();
  WheelTrill* trill = wheel->AddComponent<WheelTrill>().get();
  trill->probability = -1;  // every segment hops
  runtime.Frame(1.0 / 60);
  for (float travel : {-0.05f, 0.02f, 0.04f}) {
    spring->travel = travel;
    runtime.Frame(1.0 / 60);
    EXPECT_FLOAT_EQ(wheel->LocalPosition().y, travel) << "at rest there is no hop";
  }
  // Rolling inside the first period: the hop is tan(d) capped by the speed's share, on top of
  // where the spring holds the wheel, frame after frame.
  body->SetVelocity(car->Forward() * 30.0f);
  for (int frame = 0; frame < 3; ++frame) {
    runtime.Frame(1.0 / 60);
    const float hop = wheel->LocalPosition().y - spring->travel;
    EXPECT_GT(hop, 0) << "frame " << frame;
    EXPECT_LE(hop, trill->maxAmplitude + 1e-6f) << "frame " << frame;
  }
}

class CarShakerTest : public PrefsTest {
 protected:
  void SetUp() override {
    PrefsTest::SetUp();
    Resources::SetRoot(SourceDir() + "/assets");
    Resources::ClearCache();
    CarContent::Install();
  }
  void TearDown() override {
    DependencyInjector::ClearCache();
    Resources::ClearCache();
    PrefsTest::TearDown();
  }
  Runtime runtime;
};

TEST_F(CarShakerTest, ARaceCarAtRestNeitherBouncesNorRocksAndItsRightWheelsTrill) {
  auto factory = DependencyInjector::Resolve<CarFactory>();
  Ptr<CarDragRace> car = factory->Car()->Create<CarDragRace>();
  SceneObject* self = car->GameObject();
  CarShaker* shaker = self->GetComponent<CarShaker>();
  ASSERT_TRUE(shaker);
  CarGeometry* geometry = self->GetComponent<CarGeometry>();
  ASSERT_TRUE(geometry && geometry->bodyLocator.get());
  const glm::vec3 rest = geometry->bodyLocator->Position() - self->Position();
  for (int i = 0; i < 10; ++i) runtime.Frame();
  EXPECT_FLOAT_EQ(shaker->Distance(), 0);
  EXPECT_FLOAT_EQ(shaker->Bounce(), 0);
  const glm::vec3 now = geometry->bodyLocator->Position() - self->Position();
  EXPECT_NEAR(glm::length(now - rest), 0, 1e-4f);
  const glm::quat turn = glm::inverse(self->Rotation()) * geometry->bodyLocator->Rotation();
  EXPECT_NEAR(std::abs(turn.w), 1, 1e-5f);
  EXPECT_TRUE(geometry->WheelFrontRight()->Locator()->GetComponent<WheelTrill>());
  EXPECT_TRUE(geometry->WheelRearRight()->Locator()->GetComponent<WheelTrill>());
  EXPECT_FALSE(geometry->WheelFrontLeft()->Locator()->GetComponent<WheelTrill>());
  Destroy(self);
}

}  // namespace

REFLECT(SpringTravel, Component);
