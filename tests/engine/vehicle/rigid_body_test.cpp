/*
 * Runs a Vehicle that pushes an external rigid body and compares it with one that moves itself.
 * BodyCar ties the parts together: the car settles by its own integration, hands its state to the
 * body and then stops integrating its position. From there each tick has two halves in a fixed
 * order: the car adds its forces to the body, then Integrate turns them into motion and clears
 * them. The drift test lets a VehicleSimulator do the first half.
 */
#include "engine/vehicle/vehicle.h"

#include "engine/vehicle/drag_driver.h"
#include "engine/vehicle/simulator.h"

#include <glm/gtc/quaternion.hpp>
#include <glm/mat3x3.hpp>

#include <gtest/gtest.h>

#include <cmath>

namespace vehicle::testing {
namespace {

// The least rigid body: gravity, accumulated forces, one semi-implicit step.
class SimpleBody : public VehicleBody {
 public:
  BodyState State() const override { return state_; }
  void SetState(const BodyState& state) override { state_ = state; }
  void SetMassProperties(float mass, const glm::vec3& com, const glm::vec3& inertia) override {
    // position is the centre of mass in the world, so a new centre has to move it or the car's
    // origin would jump. With no rotation, moving com from z 0 to z -0.2 shifts position back by
    // 0.2 and leaves the origin where it was.
    state_.position += state_.rotation * (com - com_);
    mass_ = mass;
    com_ = com;
    inertia_ = inertia;
  }
  void ApplyForce(const glm::vec3& force, const glm::vec3& point) override {
    force_ += force;
    // The lever arm starts at the centre of mass, so a force through that point adds no torque.
    torque_ += glm::cross(point - state_.position, force);
  }
  void ApplyTorque(const glm::vec3& torque) override { torque_ += torque; }
  glm::vec3 VelocityAtPoint(const glm::vec3& point) const override {
    return state_.linearVelocity + glm::cross(state_.angularVelocity, point - state_.position);
  }

  void Integrate(float dt) {
    // Velocity is updated before position, and position uses the new velocity; this order is what
    // makes the step semi-implicit. Gravity is added here as an acceleration, so it does not
    // depend on the mass.
    state_.linearVelocity += (force_ / mass_ + glm::vec3(0, -9.81f, 0)) * dt;
    glm::mat3 r = glm::mat3_cast(state_.rotation);
    // inertia_ is a diagonal in the body's own axes, so the torque goes into those axes, is
    // divided there, and the result is turned back to the world. The transpose of a rotation
    // matrix is its inverse.
    glm::vec3 local = glm::transpose(r) * torque_;
    state_.angularVelocity += r * (local / inertia_) * dt;
    state_.position += state_.linearVelocity * dt;
    glm::vec3 w = state_.angularVelocity;
    // Adds half of spin times rotation, the quaternion's rate of change, over dt. The sum is
    // slightly longer than one, and normalizing keeps it a pure rotation.
    state_.rotation = glm::normalize(state_.rotation +
                                     glm::quat(0, w.x, w.y, w.z) * state_.rotation * (0.5f * dt));
    // Forces last one step; left in place, they would be applied again on the next tick on top of
    // the new ones.
    force_ = torque_ = glm::vec3(0);
  }

 private:
  BodyState state_;
  float mass_ = 1;
  // Starts at zero, so the first SetMassProperties moves position by the whole rotated offset.
  glm::vec3 com_{0};
  glm::vec3 inertia_{1};
  glm::vec3 force_{0}, torque_{0};
};

// A car that drives a body: settled by the car itself, then handed to the body.
struct BodyCar {
  // Attaching comes before the settling steps, but the body takes over only after CopyStateToBody.
  // Integration is switched off last, because the settling itself depends on it.
  explicit BodyCar(const VehicleDesc& desc) : car(desc) {
    car.SetRayTracer(&road);
    car.AttachBody(&body);
    car.ResetToStartState();
    for (int i = 0; i < 100; ++i) car.Step();
    car.CopyStateToBody();
    car.SetPositionIntegration(false);
  }
  void Step() {
    // The car goes first, so that the body integrates the forces of this tick.
    car.Step();
    body.Integrate(kFixedStep);
  }
  // The car holds the addresses of road and body. They are declared before it and so outlive it,
  // and a BodyCar must stay where it was constructed.
  FlatRoad road;
  SimpleBody body;
  Vehicle car;
};

TEST(VehicleBody, DrivesABodyAsItDrivesItself) {
  const VehicleDesc desc = MakeCar({200, 1300});
  BodyCar driven(desc);
  FlatRoad road;
  Vehicle alone(desc);
  alone.SetRayTracer(&road);
  alone.ResetToStartState();
  for (int i = 0; i < 100; ++i) alone.Step();
  // The body's position is compared with CentreOfMass, not with Position, which is the car's
  // origin.
  EXPECT_NEAR(driven.body.State().position.y, alone.CentreOfMass().y, 1e-4f);

  // Both cars get the same controls and the same number of ticks, so a difference can come only
  // from who integrates the motion.
  for (Vehicle* car : {&driven.car, &alone}) {
    car->SetStandingStartRpm(3000, 3500);
    car->SetAutomaticClutch(true);
    car->SetClutch(0);
    car->SetThrottle(1);
  }
  for (int tick = 0; tick < 150; ++tick) {
    driven.Step();
    alone.Step();
  }
  // The body went where the car drove it, as far as the car would have gone alone.
  float x = driven.body.State().position.x;
  EXPECT_GT(x, 20);
  // Two separate integrators may drift apart a little: at 40 m the allowance is 2 m.
  EXPECT_NEAR(x, alone.CentreOfMass().x, alone.CentreOfMass().x * 0.05f);
  EXPECT_NEAR(driven.body.State().position.y, alone.CentreOfMass().y, 0.05f);
}

TEST(VehicleBody, OffsetMovesOnlyWhereTheBodyIsShown) {
  BodyCar d(MakeCar({200, 1300}));
  d.car.SetPositionIntegration(true);
  glm::vec3 simulated = d.car.Position();
  d.car.SetPositionOffset(glm::vec3(-50, 0, 3.5f));
  d.car.CopyStateToBody();
  EXPECT_EQ(d.car.Position(), simulated);
  // The body sits at the centre of mass plus the offset, so this difference leaves the offset
  // alone.
  glm::vec3 shown = d.body.State().position - d.car.CentreOfMass();
  EXPECT_NEAR(shown.x, -50, 1e-4f);
  EXPECT_NEAR(shown.z, 3.5f, 1e-4f);
  // Reading the state back has to take the offset off again, or the car would land 50 m behind.
  d.car.CopyStateFromBody();
  EXPECT_NEAR(d.car.Position().x, simulated.x, 1e-4f);

  // Lifted and looked at again: the wheels hang in the air, and find the road once lowered.
  d.car.SetPose(simulated + glm::vec3(0, 3, 0), d.car.Rotation());
  // No step runs here; UpdateWheels alone has to trace the road again from the new pose.
  d.car.UpdateWheels();
  EXPECT_FALSE(d.car.Wheel(0).traceHit);
  EXPECT_GT(d.car.Wheel(0).centre.y, 2.5f);
  d.car.SetPose(simulated, d.car.Rotation());
  d.car.UpdateWheels();
  EXPECT_TRUE(d.car.Wheel(0).traceHit);
}

// The garage moves the centre of mass under throttle: the body leans, the car stays put.
TEST(VehicleBody, MovingTheBalanceLeansTheBodyInPlace) {
  VehicleDesc desc = MakeCar({250, 1400});
  BodyCar d(desc);
  // Holds the car in place while the weight moves over the wheels.
  d.car.SetBrake(1);
  glm::vec3 origin = d.car.Position();
  float frontLoad = d.car.Wheel(0).load;
  // If the front carried 50 percent before, 35 remain, which is 30 percent less front load; the
  // last check asks for a drop of at least 15 percent.
  desc.weight.frontPercent -= 15;
  d.car.SetDesc(desc);
  // Checked before any step: the new description itself must not move the origin.
  EXPECT_NEAR(glm::length(d.car.Position() - origin), 0, 1e-4f);
  for (int i = 0; i < 100; ++i) d.Step();
  glm::vec3 moved = d.car.Position() - origin;
  EXPECT_LT(std::hypot(moved.x, moved.z), 0.02f);
  EXPECT_LT(std::fabs(moved.y), 0.1f);
  EXPECT_LT(d.car.Wheel(0).load, frontLoad * 0.85f);
}

TEST(VehicleBody, StandsStillWithoutABodyOrIntegration) {
  FlatRoad road;
  Vehicle car(MakeCar({200, 1300}));
  car.SetRayTracer(&road);
  car.ResetToStartState();
  for (int i = 0; i < 100; ++i) car.Step();
  car.SetPositionIntegration(false);
  glm::vec3 at = car.Position();
  car.SetWheelRotationAllowed(false);
  car.SetThrottle(1);
  for (int i = 0; i < 100; ++i) car.Step();
  // Exact equality, because the position must not be written at all, not merely stay close.
  EXPECT_EQ(car.Position(), at);
  EXPECT_GT(car.EngineRpm(), 5000);  // the clutch is pressed: the engine revs in place
  EXPECT_EQ(car.Wheel(2).angularVelocity, 0);
}

// A rear-wheel-drive car holds a drift on the throttle, its front wheels turned against the
// turn by the drift assistance.
TEST(VehicleBody, RearDriveHoldsASteadyDriftWithCounterSteer) {
  VehicleDesc desc = MakeCar({300, 1400, DriveType::Rear});
  desc.transmission.diffLock = 60;
  BodyCar d(desc);
  VehicleSimulator sim;
  sim.SetDriftMode(true);
  // From here the simulator steps the car, so the loop calls sim.Step and integrates the body
  // itself; BodyCar::Step would step the car a second time.
  sim.Register(d.car);
  Vehicle& car = d.car;
  car.SetAutomaticClutch(true);
  car.SetStandingStartRpm(3000, 4000);
  const float target = 25;  // degrees of body slip
  int held = 0, best = 0;
  for (int tick = 0; tick < 1500; ++tick) {
    glm::vec3 v = car.Velocity();
    glm::quat q = car.Rotation();
    // Splits the velocity along the car's own axes: local z points forward and local x sideways.
    float vf = glm::dot(v, q * glm::vec3(0, 0, 1)), vr = glm::dot(v, q * glm::vec3(1, 0, 0));
    // Slip angle in degrees: 10 forward and 4.66 sideways give 25. The floor of 0.1 keeps the
    // angle within 90 degrees even when the car slides backwards.
    float beta = std::atan2(vr, std::fmax(vf, 0.1f)) * 57.3f;
    if (tick < 150) {
      car.SetThrottle(0.7f);
      car.SetSteer(0, true);
      if (tick == 100) car.GearUp();
    } else if (tick < 175) {  // a flick and the handbrake start the slide
      car.SetSteer(-1, false);
      car.SetHandbrake(1);
      car.SetThrottle(1);
    } else {
      car.SetHandbrake(0);
      // Proportional control around the target. At 25 degrees the steering is 0 and the throttle
      // 0.6; at 10 degrees the error is 0.5, giving steering -0.25 and full throttle; at 43 the
      // throttle is closed.
      float error = (target - beta) / 30;
      car.SetSteer(std::fmax(-1.0f, std::fmin(1.0f, -0.5f * error)), true);
      car.SetThrottle(std::fmax(0.0f, std::fmin(1.0f, 0.6f + error)));
    }
    sim.Step();
    d.body.Integrate(kFixedStep);
    float yaw = car.AngularVelocity().y;
    // A tick counts only with a moderate slip angle, real speed and the wheels turned opposite to
    // the yaw, so neither a spin nor a normal corner passes.
    bool drifting = std::fabs(beta) > 10 && std::fabs(beta) < 45 && glm::length(v) > 8 &&
                    car.SteerAngleDegrees() * yaw < 0;  // wheels against the turn
    // One failing tick sets the count back to zero, so best is the longest unbroken drift and not
    // a total.
    held = drifting ? held + 1 : 0;
    best = std::max(best, held);
  }
  EXPECT_GT(best * kFixedStep, 8.0f);
}

}  // namespace
}  // namespace vehicle::testing
