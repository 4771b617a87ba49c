#include <gtest/gtest.h>

#include <glm/gtc/quaternion.hpp>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "engine/physics/collider.h"
#include "engine/physics/physics_ray_tracer.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/rigidbody.h"
#include "engine/render/layers.h"
#include "engine/render/mesh.h"
#include "engine/runtime/runtime.h"
#include "engine/runtime/scene_object.h"

namespace {

// Writes down every touch it hears of.
class Listener : public Component, public CollisionReceiver {
  REFLECTED;

 public:
  std::vector<std::string> heard;
  glm::vec3 lastImpulse{0};
  glm::vec3 enterVelocity{0};
  void OnCollisionEnter(const Collision& c) override {
    heard.push_back("enter " + c.collider->GameObject()->Name());
    lastImpulse = c.impulse;
    enterVelocity = c.relativeVelocity;
  }
  void OnCollisionStay(const Collision& c) override {
    if (heard.empty() || heard.back() != "stay") heard.push_back("stay");
  }
  void OnCollisionExit(const Collision& c) override { heard.push_back("exit"); }
  void OnTriggerEnter(Collider& other) override {
    heard.push_back("trigger enter " + other.GameObject()->Name());
  }
  void OnTriggerStay(Collider& other) override {
    if (heard.empty() || heard.back() != "trigger stay") heard.push_back("trigger stay");
  }
  void OnTriggerExit(Collider& other) override { heard.push_back("trigger exit"); }
};
REFLECT(Listener, Component);

class PhysicsTest : public testing::Test {
 protected:
  PhysicsTest() {
    Layers::Define(9, "OpponentCar");
    Layers::Define(10, "Road");
    runtime.SetVirtualClock(true);
    world->Attach(runtime);
  }

  Ptr<SceneObject> Box(const std::string& name, glm::vec3 position, glm::vec3 size,
                       bool body = false) {
    auto object = SceneObject::Create(name);
    object->SetPosition(position);
    object->AddComponent<BoxCollider>()->SetSize(size);
    if (body) object->AddComponent<Rigidbody>();
    return object;
  }
  Ptr<SceneObject> Ground() { return Box("Ground", {0, -0.5f, 0}, {100, 1, 100}); }
  void Seconds(double seconds) {
    for (int i = 0; i < int(seconds * 60 + 0.5); ++i) runtime.Frame();
  }

  Runtime runtime;
  Ptr<PhysicsWorld> world = PhysicsWorld::Open();
};

// A touch tells the speed at which the two met, not the one the solver left them with.
TEST_F(PhysicsTest, AnImpactReportsTheSpeedBeforeTheBodiesStopped) {
  world->SetGravity({0, 0, 0});
  auto wall = Box("Wall", {5, 0, 0}, {1, 4, 4});
  auto crate = Box("Crate", {0, 0, 0}, {1, 1, 1}, true);
  auto* listener = crate->AddComponent<Listener>().get();
  runtime.Frame();
  crate->GetComponent<Rigidbody>()->SetVelocity({9, 0, 0});
  Seconds(1);
  ASSERT_FALSE(listener->heard.empty());
  EXPECT_EQ(listener->heard[0], "enter Wall");
  // The wall stands still, so the crate meets it at its own speed, seen from the crate.
  EXPECT_NEAR(listener->enterVelocity.x, -9, 0.3f);
  EXPECT_LT(std::abs(crate->GetComponent<Rigidbody>()->Velocity().x), 9);
}

TEST_F(PhysicsTest, BoxFallsRestsAndReportsTheTouch) {
  auto ground = Ground();
  auto crate = Box("Crate", {0, 3, 0}, {1, 1, 1}, true);
  auto* listener = crate->AddComponent<Listener>().get();
  Seconds(3);
  EXPECT_NEAR(crate->Position().y, 0.5f, 0.02f);
  EXPECT_NEAR(crate->Position().x, 0, 1e-3);
  ASSERT_GE(listener->heard.size(), 2u);
  EXPECT_EQ(listener->heard[0], "enter Ground");
  EXPECT_EQ(listener->heard[1], "stay");
  EXPECT_GT(listener->lastImpulse.y, 0);  // the ground pushed up
  // Lifted away, the touch ends.
  auto* body = crate->GetComponent<Rigidbody>();
  body->SetIsKinematic(true);
  crate->SetPosition({0, 5, 0});
  Seconds(0.1);
  EXPECT_EQ(listener->heard.back(), "exit");
  EXPECT_NEAR(crate->Position().y, 5, 1e-4);
}

// A collider that stands still is passed over while nothing changes, but a body given to its
// object takes it in, and one taken away leaves it standing where it is; a standing box switched
// off lets what rests on it fall.
TEST_F(PhysicsTest, AStandingColliderJoinsABodyAddedToItAndStandsAgainWithoutIt) {
  auto ground = Ground();
  auto crate = Box("Crate", {0, 3, 0}, {1, 1, 1});
  Seconds(0.5);
  EXPECT_EQ(crate->Position().y, 3);
  auto* body = crate->AddComponent<Rigidbody>().get();
  Seconds(2);
  EXPECT_NEAR(crate->Position().y, 0.5f, 0.02f);
  auto ball = Box("Ball", {0, 6, 0}, {0.5f, 0.5f, 0.5f}, true);
  Seconds(0.1);
  body->SetEnabled(false);
  Seconds(2);
  EXPECT_NEAR(ball->Position().y, 1.25f, 0.02f);  // on the crate, which stands again
  crate->GetComponent<BoxCollider>()->SetEnabled(false);
  Seconds(1);
  EXPECT_LT(ball->Position().y, 1);
}

TEST_F(PhysicsTest, MaterialsCombineBounceAndGrip) {
  struct Case {
    PhysicsMaterialCombine mode;
    float low, high;  // how high the ball's centre rises after the first bounce
  };
  // The ground does not bounce; the ball's bounciness of 0.9 meets it by the ball's mode.
  for (auto c : {Case{PhysicsMaterialCombine::Maximum, 1.2f, 2.f},
                 Case{PhysicsMaterialCombine::Average, 0.4f, 0.8f},
                 Case{PhysicsMaterialCombine::Multiply, 0.f, 0.3f}}) {
    auto ground = Ground();
    auto ball = Box("Ball", {0, 2, 0}, {0.5f, 0.5f, 0.5f}, true);
    auto material = New<PhysicsMaterial>("Rubber");
    material->bounciness = 0.9f;
    material->bounceCombine = c.mode;
    ball->GetComponent<BoxCollider>()->SetMaterial(material);
    float highest = 0;
    bool landed = false;
    for (int i = 0; i < 90; ++i) {
      runtime.Frame();
      if (ball->Position().y < 0.3f) landed = true;
      if (landed) highest = std::max(highest, ball->Position().y);
    }
    EXPECT_GT(highest, c.low) << int(c.mode);
    EXPECT_LT(highest, c.high) << int(c.mode);
    Destroy(ground.get());
    Destroy(ball.get());
    runtime.Frame();
  }
  EXPECT_FLOAT_EQ(PhysicsMaterial::Combine(0.2f, PhysicsMaterialCombine::Minimum, 0.6f,
                                           PhysicsMaterialCombine::Average),
                  0.2f);
}

TEST_F(PhysicsTest, ScalingABodyReshapesIt) {
  auto ground = Ground();
  auto crate = Box("Crate", {0, 0.5f, 0}, {1, 1, 1}, true);
  Seconds(0.5);
  crate->SetLocalScale({2, 2, 2});
  crate->SetPosition({0, 1.2f, 0});
  Seconds(1);
  EXPECT_NEAR(crate->Position().y, 1, 0.03f);
  crate->GetComponent<BoxCollider>()->SetSize({1, 0.5f, 1});  // now half as tall
  Seconds(1);
  EXPECT_NEAR(crate->Position().y, 0.5f, 0.03f);
}

TEST_F(PhysicsTest, IgnoredLayersPassThrough) {
  auto ground = Ground();
  auto ghost = Box("Ghost", {0, 2, 0}, {1, 1, 1}, true);
  ghost->SetLayer(Layers::NameToLayer("OpponentCar"));
  world->IgnoreLayerCollision(0, Layers::NameToLayer("OpponentCar"));
  Seconds(1);
  EXPECT_LT(ghost->Position().y, -1);
}

TEST_F(PhysicsTest, TriggersHearBodiesOnly) {
  auto gate = Box("Gate", {5, 1, 0}, {1, 2, 4});
  gate->GetComponent<BoxCollider>()->SetIsTrigger(true);
  auto* heard = gate->AddComponent<Listener>().get();
  auto post = Box("Post", {5, 1, 0}, {0.2f, 0.2f, 0.2f});  // no body: never reported
  auto car = Box("Car", {0, 1, 0}, {1, 1, 2}, true);
  auto* body = car->GetComponent<Rigidbody>();
  body->SetIsKinematic(true);
  for (int i = 0; i <= 100; ++i) {  // drive through along +x at 6 m/s
    body->MovePosition({0.1f * i, 1, 0});
    runtime.Frame();
  }
  std::vector<std::string> expected = {"trigger enter Car", "trigger stay", "trigger exit"};
  EXPECT_EQ(heard->heard, expected);
  EXPECT_NEAR(car->Position().x, 10, 0.2f);
}

// Standing boxes keep the bounds they were placed with: one moved is found where it went and no
// longer where it stood, however long it had stood; and where two boxes of a road meet at one
// height, a ray finds the same one of them while they stand, as the broadphase files them away.
TEST_F(PhysicsTest, AStandingBoxIsFoundWhereItWasPutAndARoadSeamAnswersAlike) {
  auto left = Box("Left", {-1.5f, -0.5f, 0}, {4, 1, 4});
  auto right = Box("Right", {1.5f, -0.5f, 0}, {4, 1, 4});  // they overlap from x -0.5 to 0.5
  auto crate = Box("Crate", {10, 3, 0}, {1, 1, 1}, true);  // falls, so the broadphase works
  RaycastHit hit;
  ASSERT_TRUE(world->Raycast({0, 5, 0}, {0, -1, 0}, hit));
  const Collider* seam = hit.collider;
  for (int i = 0; i < 5; ++i) {
    Seconds(0.2);
    ASSERT_TRUE(world->Raycast({0, 5, 0}, {0, -1, 0}, hit));
    EXPECT_EQ(hit.collider, seam) << i;
  }
  EXPECT_EQ(world->RaycastAll({0, 5, 0}, {0, -1, 0}).size(), 2u);

  auto sign = Box("Sign", {0, 20, 0}, {1, 1, 1});
  Seconds(1);
  sign->SetPosition({40, 20, 0});
  Seconds(0.5);
  ASSERT_TRUE(world->Raycast({40, 30, 0}, {0, -1, 0}, hit));
  EXPECT_EQ(hit.collider->GameObject(), sign.get());
  EXPECT_NEAR(hit.distance, 9.5f, 1e-3);
  EXPECT_FALSE(world->Raycast({0, 30, 0}, {0, -1, 0}, hit, 15));
  // It stands in the way of a body where it went.
  auto ball = Box("Ball", {40, 25, 0}, {0.5f, 0.5f, 0.5f}, true);
  Seconds(2);
  EXPECT_NEAR(ball->Position().y, 20.75f, 0.02f);
}

TEST_F(PhysicsTest, RaysAndOverlapsByLayer) {
  auto road = Box("Road", {0, -0.5f, 0}, {100, 1, 100});
  road->SetLayer(Layers::NameToLayer("Road"));
  auto sign = Box("Sign", {0, 2, 0}, {1, 1, 1});
  auto zone = Box("Zone", {0, 4, 0}, {1, 1, 1});
  zone->GetComponent<BoxCollider>()->SetIsTrigger(true);

  RaycastHit hit;
  ASSERT_TRUE(world->Raycast({0, 10, 0}, {0, -2, 0}, hit));
  EXPECT_EQ(hit.collider->GameObject(), zone.get());
  ASSERT_TRUE(world->Raycast({0, 10, 0}, {0, -1, 0}, hit, 100, Layers::kEverything,
                             QueryTriggerInteraction::Ignore));
  EXPECT_EQ(hit.collider->GameObject(), sign.get());
  EXPECT_NEAR(hit.distance, 7.5f, 1e-3);
  EXPECT_NEAR(hit.normal.y, 1, 1e-4);
  ASSERT_TRUE(world->Raycast({0, 10, 0}, {0, -1, 0}, hit, 100, Layers::Mask({"Road"})));
  EXPECT_EQ(hit.collider->GameObject(), road.get());
  EXPECT_NEAR(hit.point.y, 0, 1e-3);
  EXPECT_FALSE(world->Raycast({0, 10, 0}, {0, -1, 0}, hit, 5, Layers::Mask({"Road"})));
  EXPECT_EQ(world->RaycastAll({0, 10, 0}, {0, -1, 0}).size(), 3u);
  ASSERT_TRUE(world->Linecast({0, 10, 0}, {0, 3, 0}, hit));
  EXPECT_EQ(hit.collider->GameObject(), zone.get());
  EXPECT_FALSE(world->Linecast({0, 10, 0}, {0, 6, 0}, hit));

  // A box from y -0.5 to 6.5 holds part of the road, the sign and the zone.
  std::vector<Collider*> found(2);
  EXPECT_EQ(world->OverlapBox({0, 3, 0}, {2, 3.5f, 2}, glm::quat(1, 0, 0, 0), found), 2);
  std::vector<Collider*> many(8);
  EXPECT_EQ(world->OverlapBox({0, 3, 0}, {2, 3.5f, 2}, glm::quat(1, 0, 0, 0), many), 3);
  EXPECT_EQ(world->OverlapBox({0, 3, 0}, {2, 3.5f, 2}, glm::quat(1, 0, 0, 0), many,
                              Layers::kEverything, QueryTriggerInteraction::Ignore),
            2);
  EXPECT_EQ(world->OverlapBox({30, 3, 30}, {1, 1, 1}, glm::quat(1, 0, 0, 0), many), 0);
}

TEST_F(PhysicsTest, WheelRaysFindTheRoadAndItsSurface) {
  auto road = Box("Road", {0, -0.5f, 0}, {100, 1, 100});
  road->SetLayer(Layers::NameToLayer("Road"));
  road->GetComponent<BoxCollider>()->SetMaterial(New<PhysicsMaterial>("Wet"));
  auto cone = Box("Cone", {0, 0.5f, 0}, {0.3f, 1, 0.3f});  // not road: the wheel sees through
  PhysicsRayTracer tracer(Layers::Mask({"Road"}));
  tracer.surfaces.push_back({"Wet", {0.7f, 0.02f}});
  vehicle::TraceResult result;
  ASSERT_TRUE(tracer.RayTrace({0, 1, 0}, {0, -1, 0}, result));
  EXPECT_NEAR(result.point.y, 0, 1e-4);
  EXPECT_NEAR(result.normal.y, 1, 1e-4);
  ASSERT_NE(result.material, nullptr);
  EXPECT_FLOAT_EQ(result.material->frictionMultiplier, 0.7f);
  EXPECT_FALSE(tracer.RayTrace({0, 1, 0}, {0, 0.5, 0}, result));  // too short to reach
  tracer.surfaces.clear();
  ASSERT_TRUE(tracer.RayTrace({0, 1, 0}, {0, -1, 0}, result));
  EXPECT_EQ(result.material, nullptr);
}

TEST_F(PhysicsTest, TrackMeshesFromTheRenderersMeshes) {
  // A ramp of two triangles rising along +x, one metre per metre.
  auto mesh = New<Mesh>();
  std::vector<glm::vec3> corners = {{0, 0, -5}, {0, 0, 5}, {10, 10, 5}, {10, 10, -5}};
  std::vector<uint32_t> triangles = {0, 1, 2, 0, 2, 3};
  mesh->SetVertices(corners);
  mesh->SetTriangles(triangles);
  auto ramp = SceneObject::Create("Ramp");
  ramp->AddComponent<MeshCollider>()->SetMesh(*mesh);
  RaycastHit hit;
  ASSERT_TRUE(world->Raycast({5, 20, 0}, {0, -1, 0}, hit));
  EXPECT_NEAR(hit.point.y, 5, 1e-3);
  EXPECT_NEAR(hit.normal.x, -std::sqrt(0.5f), 1e-3);
  EXPECT_EQ(hit.collider->GameObject(), ramp.get());
}

TEST_F(PhysicsTest, PenetrationSaysHowToSeparate) {
  auto a = Box("A", {0, 0, 0}, {2, 2, 2});
  auto b = Box("B", {0, 0, 0}, {2, 2, 2});
  auto* ca = a->GetComponent<BoxCollider>();
  auto* cb = b->GetComponent<BoxCollider>();
  glm::vec3 direction;
  float distance = 0;
  glm::quat none(1, 0, 0, 0);
  ASSERT_TRUE(world->ComputePenetration(*ca, {1.5f, 0, 0}, none, *cb, {0, 0, 0}, none, direction,
                                        distance));
  EXPECT_NEAR(direction.x, 1, 1e-3);
  EXPECT_NEAR(distance, 0.5f, 1e-3);
  EXPECT_FALSE(
      world->ComputePenetration(*ca, {3, 0, 0}, none, *cb, {0, 0, 0}, none, direction, distance));
}

TEST_F(PhysicsTest, InterpolationShowsBetweenSteps) {
  auto crate = Box("Crate", {0, 0, 0}, {1, 1, 1}, true);
  auto* body = crate->GetComponent<Rigidbody>();
  body->SetUseGravity(false);
  body->SetInterpolation(RigidbodyInterpolation::Interpolate);
  body->SetVelocity({6, 0, 0});
  for (int i = 0; i < 12; ++i) {
    runtime.Frame();
    // Shown no further than the body, and never more than one step behind it.
    EXPECT_LE(crate->Position().x, body->Position().x + 1e-4f);
    EXPECT_GE(crate->Position().x, body->Position().x - 6 * 0.02f - 1e-4f);
  }
  EXPECT_NEAR(body->Position().x, 6 * runtime.FixedTime(), 1e-3);

  // A kinematic body moved each step is shown smoothly too.
  body->SetIsKinematic(true);
  for (int i = 0; i < 12; ++i) {
    body->MovePosition(body->Position() + glm::vec3(0.12f, 0, 0));
    runtime.Frame();
    EXPECT_LE(crate->Position().x, body->Position().x + 1e-4f);
    EXPECT_GE(crate->Position().x, body->Position().x - 0.12f - 1e-4f);
  }
}

TEST_F(PhysicsTest, CarBodyTakesForcesAtItsCentreOfMass) {
  auto car = Box("Car", {0, 1, 0}, {2, 1, 4}, true);
  auto* body = car->GetComponent<Rigidbody>();
  body->SetUseGravity(false);
  vehicle::VehicleBody& forCar = *body;
  forCar.SetMassProperties(1000, {0, -0.2f, 0.1f}, {500, 600, 300});
  runtime.Frame();  // the body is built at the first step
  auto state = forCar.State();
  EXPECT_NEAR(state.position.y, 0.8f, 1e-5);
  EXPECT_NEAR(state.position.z, 0.1f, 1e-5);
  // Pushed through its centre of mass it speeds up without turning: a = F / m.
  for (int i = 0; i < 50; ++i) {
    forCar.ApplyForce({0, 0, 2000}, forCar.State().position);
    world->Step(0.02f);
  }
  state = forCar.State();
  EXPECT_NEAR(state.linearVelocity.z, 2, 1e-3);
  EXPECT_NEAR(glm::length(state.angularVelocity), 0, 1e-5);
  // Off-centre, it turns as well.
  forCar.ApplyForce({0, 0, 2000}, state.position + glm::vec3(1, 0, 0));
  world->Step(0.02f);
  EXPECT_LT(forCar.State().angularVelocity.y, 0);
  EXPECT_GT(glm::length(forCar.VelocityAtPoint(state.position + glm::vec3(1, 0, 0))), 2);

  // A set state puts the centre of mass where asked; the object follows.
  vehicle::BodyState placed;
  placed.position = {10, 2, 3};
  forCar.SetState(placed);
  EXPECT_NEAR(car->Position().y, 2.2f, 1e-5);
  EXPECT_NEAR(forCar.State().position.x, 10, 1e-5);
  EXPECT_EQ(forCar.State().linearVelocity, glm::vec3(0));
}

TEST_F(PhysicsTest, ConstraintsAndConvexMeshes) {
  auto ground = Ground();
  auto hull = SceneObject::Create("Hull");
  hull->SetPosition({0, 2, 0});
  std::vector<glm::vec3> cube;
  for (float x : {-0.5f, 0.5f})
    for (float y : {-0.5f, 0.5f})
      for (float z : {-0.5f, 0.5f}) cube.push_back({x, y, z});
  cube.push_back({0.5f, 0.5f, 0.5f + 1e-5f});  // welded away
  auto mesh = hull->AddComponent<MeshCollider>();
  mesh->SetConvex(true);
  mesh->SetMesh(cube);
  auto* body = hull->AddComponent<Rigidbody>().get();
  body->SetConstraints(RigidbodyConstraints::FreezePositionX |
                       RigidbodyConstraints::FreezeRotation);
  body->SetVelocity({5, 0, 0});
  Seconds(2);
  EXPECT_NEAR(hull->Position().y, 0.5f, 0.05f);
  EXPECT_NEAR(hull->Position().x, 0, 1e-4);
}

}  // namespace
