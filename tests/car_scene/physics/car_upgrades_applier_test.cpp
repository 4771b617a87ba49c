// Upgrades applied to a bare physics car: the worked tyre sizes and the raised torque curve.
#include "car_scene/physics/car_upgrades_applier.h"

#include <gtest/gtest.h>

#include "engine/vehicle/vehicle.h"
#include "player/catalogue/upgrades.h"

namespace {

using vehicle::TorqueSample;

TEST(CarUpgradesApplierTest, TyresGrowToTheNextStandardSizeKeepingTheirSidewall) {
  struct Case {
    float width, profile, factor, newWidth, newProfile, friction;
  };
  // Traced for the first row: 225 * 1.2 = 270 settles on width 265, and the sidewall of 225 * 0.45
  // = 101.25 is 38.21% of that, which becomes profile 40. The 5 lost in width is not turned into
  // friction. In the third row 325 * 1.4 = 455 stops at 425, and although the sidewall would ask
  // for about 23%, the profile stays at 30.
  const Case cases[] = {
      {225, 45, 1.2f, 265, 40, 1},            // target 270, profile 38.21
      {245, 40, 2.0f, 335, 30, 1},            // factor held at 1.4: target 343, profile 29.25
      {325, 30, 1.4f, 425, 30, 455.f / 425},  // past the widest: the rest becomes friction
      {165, 85, 1.0f, 165, 85, 1},            // the tallest profile stays
  };
  for (const Case& c : cases) {
    auto r = CarUpgradesApplier::ResizeTyre(c.width, c.profile, c.factor);
    EXPECT_EQ(r.width, c.newWidth) << c.width;
    EXPECT_EQ(r.profile, c.newProfile) << c.width;
    EXPECT_FLOAT_EQ(r.frictionFactor, c.friction) << c.width;
  }
}

TEST(CarUpgradesApplierTest, TheCurveRisesRoundItsTorqueAndPowerPointsAndStaysAsItWas) {
  const std::vector<TorqueSample> curve{{1000, 100}, {3000, 200}, {5000, 300}, {7000, 200}};
  // GetCurvePoint answers through these two references. The rpm may fall between samples, here
  // 4600, while the index names a sample, here the 5000 rpm one with the highest torque.
  float rpm = 0;
  int index = 0;
  CarUpgradesApplier::GetCurvePoint(CarUpgradesApplier::TORQUE_GROW_POINT, curve, rpm, index);
  EXPECT_FLOAT_EQ(rpm, 4600);
  EXPECT_EQ(index, 2);
  auto raised = CarUpgradesApplier::ApplyTorqueAndPowerUpgrades(0.1f, 0.1f, curve);
  std::vector<float> torques;
  for (const auto& s : raised) torques.push_back(s.torque);
  // The inner samples gain 12 and 25, and the first and last keep their torque.
  EXPECT_EQ(torques, (std::vector<float>{100, 212, 325, 200}));
  EXPECT_EQ(curve[2].torque, 300);
}

TEST(CarUpgradesApplierTest, InfluencesChangeACopyOfTheDescription) {
  vehicle::VehicleDesc desc;
  vehicle::Vehicle car(desc);
  // A reference into the car's own description, not a copy, so later comparisons read the car's
  // current state.
  const std::vector<TorqueSample>& own = car.Desc().engine.torqueCurve;
  // Guards the size() - 2 index below, which would wrap round on a shorter curve.
  ASSERT_GE(own.size(), 2u);
  auto torques = [](const std::vector<TorqueSample>& c) {
    std::vector<float> out;
    for (const auto& s : c) out.push_back(s.torque);
    return out;
  };
  Upgrades::UpgradeInfluence none;
  EXPECT_EQ(torques(CarUpgradesApplier::ApplyUpgrades(none, car).engine.torqueCurve), torques(own));
  Upgrades::UpgradeInfluence influence;
  // Influences are signed percentages: -10 scales the mass by 0.9, and +50 makes the shift delay
  // 1.5 times as long.
  influence.Weight = -10;
  influence.ShiftTime = 50;
  influence.Power = 10;
  influence.Grip = 20;
  vehicle::VehicleDesc upgraded = CarUpgradesApplier::ApplyUpgrades(influence, car);
  EXPECT_FLOAT_EQ(upgraded.weight.mass, car.Desc().weight.mass * 0.9f);
  EXPECT_FLOAT_EQ(upgraded.gearbox.shiftDelay, car.Desc().gearbox.shiftDelay * 1.5f);
  ASSERT_EQ(upgraded.engine.torqueCurve.size(), own.size());
  // Looks at the last sample but one, because the final sample may keep its torque when the curve
  // is raised.
  EXPECT_GT(upgraded.engine.torqueCurve[own.size() - 2].torque, own[own.size() - 2].torque);
  EXPECT_EQ(upgraded.frontTyre.width, 265);
  EXPECT_EQ(car.Desc().frontTyre.width, desc.frontTyre.width);
}

TEST(CarUpgradesApplierTest, AGripUpgradeKeepsTheTyresOwnFrictionAndAddsTheLeftover) {
  vehicle::VehicleDesc desc;
  desc.frontTyre.frictionMultiplier = 1.2f;
  desc.rearTyre.frictionMultiplier = 1.5f;
  struct Case {
    float rearWidth, grip, front, rear;
  } cases[] = {
      {225, 20, 1.2f, 1.5f},                          // a standard size: no leftover
      {325, 40, 1.2f * 455 / 425, 1.5f * 455 / 425},  // past the widest: the rest is friction
  };
  for (const Case& c : cases) {
    desc.rearTyre.width = c.rearWidth;
    desc.rearTyre.profile = 30;
    // Built anew for each case, after the rear size is set, because ApplyUpgrades is given the car
    // and not desc.
    vehicle::Vehicle car(desc);
    Upgrades::UpgradeInfluence influence;
    influence.Grip = c.grip;
    vehicle::VehicleDesc upgraded = CarUpgradesApplier::ApplyUpgrades(influence, car);
    EXPECT_FLOAT_EQ(upgraded.frontTyre.frictionMultiplier, c.front) << c.rearWidth;
    EXPECT_FLOAT_EQ(upgraded.rearTyre.frictionMultiplier, c.rear) << c.rearWidth;
  }
}

}  // namespace
