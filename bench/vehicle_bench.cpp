// One simulated second of one car: our vehicle model against the rigid-body library's own
// ray-cast vehicle on a plane.

#include "engine/vehicle/vehicle.h"

#include <benchmark/benchmark.h>
#include <btBulletDynamicsCommon.h>

#include <cmath>
#include <memory>

namespace {

// The unbounded plane y = 0. A fresh result clears whatever an earlier trace left; only the hit
// point is then filled in, and the other fields keep their defaults.
class Ground : public vehicle::RayTracer {
 public:
  bool RayTrace(const glm::dvec3& from, const glm::dvec3& to,
                vehicle::TraceResult& result) override {
    result = vehicle::TraceResult{};
    // A level segment has no single crossing and would divide by almost zero below, so it counts
    // as a miss even when it lies in the plane.
    if (std::fabs(from.y - to.y) < 1e-12) return false;
    // Fraction of the way along the segment where y reaches 0: from y 0.5 to y -1.5 gives 0.5 / 2
    // = 0.25. Outside 0 to 1 the crossing lies beyond an end.
    double c = from.y / (from.y - to.y);
    if (c < 0 || c > 1) return false;
    result.point = from + (to - from) * c;
    return true;
  }
};

vehicle::VehicleDesc BenchCar() {
  vehicle::VehicleDesc d;
  d.engine.torqueCurve = {{1000, 200}, {3000, 280}, {4500, 310}, {6000, 290}, {7500, 240}};
  d.engine.maxTorque = 310;
  return d;
}

// One car, one simulated second (50 steps) at full throttle with the automatic clutch.
void VehicleSecond(benchmark::State& state) {
  Ground ground;
  vehicle::Vehicle car(BenchCar());
  car.SetRayTracer(&ground);
  for (auto _ : state) {
    // The reset and the setup calls run in every iteration, so they are part of the measured time.
    car.ResetToStartState();
    car.SetStandingStartRpm(3000, 4000);
    car.SetAutomaticClutch(true);
    car.SetClutch(0);
    car.SetThrottle(1);
    for (int i = 0; i < 50; ++i) car.Step();
    benchmark::DoNotOptimize(car.StateHash());
  }
}
BENCHMARK(VehicleSecond);

// The rigid-body library's ray-cast vehicle on a static plane, 120 steps of 1/120 s.
void BulletVehicleSecond(benchmark::State& state) {
  btDefaultCollisionConfiguration config;
  btCollisionDispatcher dispatcher(&config);
  btDbvtBroadphase broadphase;
  btSequentialImpulseConstraintSolver solver;
  btDiscreteDynamicsWorld world(&dispatcher, &broadphase, &solver, &config);
  world.setGravity(btVector3(0, -9.81f, 0));

  btStaticPlaneShape groundShape(btVector3(0, 1, 0), 0);
  btRigidBody::btRigidBodyConstructionInfo groundInfo(0, nullptr, &groundShape);
  btRigidBody groundBody(groundInfo);
  world.addRigidBody(&groundBody);

  btBoxShape chassisShape(btVector3(0.9f, 0.5f, 2.2f));
  btVector3 inertia;
  const btScalar mass = 1300;
  chassisShape.calculateLocalInertia(mass, inertia);
  btTransform start;
  start.setIdentity();
  start.setOrigin(btVector3(0, 1, 0));
  btDefaultMotionState motion(start);
  btRigidBody::btRigidBodyConstructionInfo chassisInfo(mass, &motion, &chassisShape, inertia);
  btRigidBody chassis(chassisInfo);
  // Bullet puts a slow body to sleep and then stops simulating it, which would make later steps
  // cheaper.
  chassis.setActivationState(DISABLE_DEACTIVATION);
  world.addRigidBody(&chassis);

  btRaycastVehicle::btVehicleTuning tuning;
  btDefaultVehicleRaycaster raycaster(&world);
  btRaycastVehicle car(tuning, &chassis, &raycaster);
  car.setCoordinateSystem(0, 1, 2);
  world.addAction(&car);
  const btVector3 down(0, -1, 0), axle(-1, 0, 0);
  const btScalar radius = 0.32f, rest = 0.2f;
  for (int i = 0; i < 4; ++i) {
    // The first two wheels are in front and the odd ones at positive x: wheel 0 is at (-0.8, 0,
    // 1.4), wheel 3 at (0.8, 0, -1.3).
    btVector3 at((i & 1) ? 0.8f : -0.8f, 0, i < 2 ? 1.4f : -1.3f);
    btWheelInfo& wheel = car.addWheel(at, down, axle, rest, radius, tuning, i < 2);
    wheel.m_suspensionStiffness = 20;
    wheel.m_wheelsDampingRelaxation = 2.3f;
    wheel.m_wheelsDampingCompression = 4.4f;
    wheel.m_frictionSlip = 1.2f;
    wheel.m_rollInfluence = 0.1f;
  }

  for (auto _ : state) {
    chassis.setCenterOfMassTransform(start);
    chassis.setLinearVelocity(btVector3(0, 0, 0));
    chassis.setAngularVelocity(btVector3(0, 0, 0));
    for (int i = 0; i < 4; ++i) car.applyEngineForce(i < 2 ? 0 : 3000, i);
    // The elapsed time equals the fixed step, so each call runs one tick.
    for (int i = 0; i < 120; ++i) world.stepSimulation(1.0f / 120, 1, 1.0f / 120);
    benchmark::DoNotOptimize(car.getCurrentSpeedKmHour());
  }
  // The world keeps raw pointers to these and, being declared earlier, is destroyed after them, so
  // they must leave it first.
  world.removeAction(&car);
  world.removeRigidBody(&chassis);
  world.removeRigidBody(&groundBody);
}
BENCHMARK(BulletVehicleSecond);

}  // namespace
