/*
 * Checks the arithmetic behind drag racing on small hand-made engines whose results can be worked
 * out on paper. Torque curves and gear ratios yield the launch and shift points; those feed the
 * table of rpm against speed and are finally raced on the simulated car. The list of points holds
 * the launch first, then one shift for each gear but the last. Display curves and finish times are
 * checked on their own.
 */
#include "car_scene/physics/car_calculator.h"

#include "engine/vehicle/drag_driver.h"
#include "wire/TorqueCurveSample.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

using vehicle::TorqueSample;

// Sets only curve and gears; the rest keeps the defaults of VehicleDesc, which the speeds in the
// table then depend on.
vehicle::VehicleDesc Car(std::vector<TorqueSample> curve, std::vector<float> gears) {
  vehicle::VehicleDesc d;
  d.engine.torqueCurve = std::move(curve);
  d.gearbox.ratios = std::move(gears);
  return d;
}

TEST(CarCalculator, Units) {
  EXPECT_FLOAT_EQ(CarCalculator::KWtoHP(100), 135.96f);
  EXPECT_FLOAT_EQ(CarCalculator::NMtoLBFT(100), 73.75621f);
  // Power is torque times angular speed: 300 × 6000 × 2π / 60 is about 188,500 W.
  EXPECT_NEAR(CarCalculator::TorqueToPower(300, 6000) / 1000, 188.50f, 0.01f);
  EXPECT_NEAR(CarCalculator::MPHtoKMH(CarCalculator::KMHtoMPH(100)), 100, 1e-4f);
  CarCalculator::RpmSpeed rs{3000, 10};
  EXPECT_FLOAT_EQ(rs.SpeedKmh(), 36);
  vehicle::TyreDesc tyre;
  tyre.rimDiameter = 17;
  tyre.width = 225;
  tyre.profile = 45;
  // Half the rim in metres plus the sidewall, 45% of the 225 mm width: 0.2159 + 0.10125, about
  // 0.317 m.
  EXPECT_FLOAT_EQ(CarCalculator::TireRadius(tyre), 17 * 0.5f * 0.0254f + 0.225f * 0.45f);
}

TEST(CarCalculator, DynoCurveHasTheSourceSamples) {
  // Without samples of its own the engine gets a five-point curve built from its peak, which sits
  // in the middle. Given samples, as further down, take precedence over the peak values.
  auto desc = Car({}, {3.0f, 2.0f});
  desc.engine.maxTorque = 400;
  desc.engine.maxTorqueRpm = 4000;
  auto curve = CarCalculator::TorqueCurve(desc);
  ASSERT_EQ(curve.size(), 5u);
  EXPECT_EQ(curve[2].rpm, 4000);
  EXPECT_FLOAT_EQ(curve[2].torque, 400);
  desc.engine.torqueCurve = {{1000, 100}, {3000, 200}, {6000, 180}};
  curve = CarCalculator::TorqueCurve(desc);
  ASSERT_EQ(curve.size(), 3u);
  EXPECT_FLOAT_EQ(curve[1].torque, 200);
}

TEST(CarCalculator, PeakSearchTies) {
  std::vector<TorqueSample> curve{{1000, 100}, {2000, 200}, {3000, 200}, {4000, 150}, {9000, 500}};
  // The limit of 7000 shuts out the 500 at 9000 rpm, leaving the two samples of 200 to tie. With
  // the limit raised, index 4 wins.
  EXPECT_EQ(CarCalculator::FindMaxTorqueIndex(curve, 7000), 2);  // a tie goes to the later one
  EXPECT_EQ(CarCalculator::FindMaxTorqueIndex(curve, 100000), 4);
  // Rpm times torque is 400,000 for all three, so they tie on power though their torques differ.
  std::vector<TorqueSample> power{{1000, 400}, {2000, 200}, {4000, 100}};
  EXPECT_EQ(CarCalculator::FindMaxPowerIndex(power, 7000), 0);  // a tie keeps the earlier one
  EXPECT_EQ(CarCalculator::FindMaxPowerIndex({{1000, 1}}, 7000), 0);
}

TEST(CarCalculator, LaunchAndShiftPoints) {
  // Power peaks at its last sample: every shift at the stock limit less 100.
  auto rising = Car({{1000, 100}, {4000, 300}, {7000, 290}}, {3.2f, 2.1f, 1.5f});
  auto points = CarCalculator::OptimalLaunchAndShiftPointsRpm(rising, 7000);
  ASSERT_EQ(points.size(), 3u);
  // The launch lies 100 below the torque peak at 4000.
  EXPECT_EQ(points[0], 3900);
  EXPECT_EQ(points[1], 6900);
  EXPECT_EQ(points[2], 6900);

  // Here power peaks inside the curve: 6000 × 280 is 1,680,000 against 7500 × 180, or 1,350,000.
  // Shifts may therefore come before the limit, but never above 7400.
  auto car = Car({{1000, 100}, {4000, 300}, {6000, 280}, {7500, 180}}, {3.2f, 2.1f, 1.5f, 1.1f});
  points = CarCalculator::OptimalLaunchAndShiftPointsRpm(car, 7500);
  ASSERT_EQ(points.size(), 4u);
  EXPECT_EQ(points[0], 3900);
  for (size_t g = 1; g < points.size(); ++g) {
    EXPECT_GT(points[g], 4000) << g;
    EXPECT_LE(points[g], 7400) << g;
  }
  // A single gear has nothing to shift into, so only the launch remains.
  EXPECT_EQ(CarCalculator::OptimalLaunchAndShiftPointsRpm(Car(car.engine.torqueCurve, {3.0f}), 7500)
                .size(),
            1u);

  // Two rows per gear, its start and its end. Speed carries over a shift while rpm drops by the
  // ratio of the gears: 6400 in first would become 4200 in second. The last gear runs up to the
  // limit.
  auto table = CarCalculator::GearRatioVsRpmAndSpeed(car, 7500, points);
  ASSERT_EQ(table.size(), 8u);
  EXPECT_EQ(table[0].Speed, 0);
  EXPECT_EQ(table[1].Speed, table[2].Speed);
  EXPECT_FLOAT_EQ(table[2].Rpm, 2.1f / 3.2f * points[1]);
  EXPECT_EQ(table[7].Rpm, 7500);
  EXPECT_GT(table[7].Speed, table[5].Speed);
  auto single = Car(car.engine.torqueCurve, {3.0f});
  EXPECT_EQ(CarCalculator::GearRatioVsRpmAndSpeed(single, 7500, {3900}).size(), 2u);
}

TEST(CarCalculator, DistanceCrossTime) {
  // 1 m short of the line at 10 m/s without acceleration: 0.1 s before the 100 ticks' 2 s.
  EXPECT_FLOAT_EQ(CarCalculator::DistanceCrossTime(400, 401, 10, 0, 100), 1.9f);
  // One metre to go at 10 m/s and 2 m/s² takes about 0.099 s on top of the 1 s for 50 ticks. The
  // result is rounded to whole milliseconds, 1.099.
  float t = CarCalculator::DistanceCrossTime(400, 399, 10, 2, 50);
  EXPECT_NEAR(t, 1 + (std::sqrt(100.0f + 4) - 10) / 2, 0.001f);
  EXPECT_FLOAT_EQ(t * 1000, std::round(t * 1000));
}

// The points the drag race grades shifts against are the ones that win races on the model.
TEST(CarCalculator, ShiftPointsWinOnTheSimulatedCar) {
  for (float hp : {120.0f, 300.0f, 600.0f}) {
    vehicle::VehicleDesc car = vehicle::testing::MakeCar({hp, 1400, vehicle::DriveType::AllWheel});
    auto points = CarCalculator::OptimalLaunchAndShiftPointsRpm(car, car.engine.revLimiter);
    vehicle::testing::RunOptions optimal;
    optimal.launchRpm = points[0];
    optimal.shiftPoints.assign(points.begin() + 1, points.end());
    float best = vehicle::testing::RunDrag(car, optimal).time;
    for (float offset : {-1500.0f, -800.0f}) {
      // A fresh copy each time, so the offsets do not add up: the shifts come 1500 early, then 800
      // early.
      vehicle::testing::RunOptions early = optimal;
      for (float& p : early.shiftPoints) p += offset;
      EXPECT_GT(vehicle::testing::RunDrag(car, early).time, best) << hp << " hp " << offset;
    }
    vehicle::testing::RunOptions late = optimal;
    late.shiftPoints.clear();
    late.lateHoldTicks = 20;
    EXPECT_GT(vehicle::testing::RunDrag(car, late).time, best) << hp << " hp";
  }
}

Ptr<wire::TorqueCurveSample> S(int16_t rpm, int16_t torque) {
  auto s = New<wire::TorqueCurveSample>();
  s->SetRpm(rpm);
  s->SetTorque(torque);
  return s;
}

TEST(CarCalculator, ChartCurveStartsAt2000) {
  List<Ptr<wire::TorqueCurveSample>> below;
  below.Add(S(1000, 100));
  below.Add(S(1500, 150));
  // With every sample under 2000 rpm the result is an empty list, not a null pointer.
  EXPECT_TRUE(CarCalculator::ConvertTorqueCurveForView(below, 7000)->empty());

  List<Ptr<wire::TorqueCurveSample>> curve;
  curve.Add(S(1500, 100));
  curve.Add(S(2500, 200));
  curve.Add(S(4000, 300));
  curve.Add(S(6000, 0));
  curve.Add(S(8000, 250));
  auto out = CarCalculator::ConvertTorqueCurveForView(curve, 7000);
  // The first point is interpolated at 2000, halfway between 100 and 200. The 2500 sample only
  // serves that step; the one without torque and the one beyond 7000 drop out.
  ASSERT_EQ(out->size(), 2u);
  EXPECT_EQ((*out)[0]->Rpm(), 2000);
  EXPECT_EQ((*out)[0]->Torque(), 150);
  EXPECT_EQ((*out)[1], curve[2]);  // the sample itself

  // An empty entry in a server list is passed over, wherever it stands.
  List<Ptr<wire::TorqueCurveSample>> holes;
  // Gaps stand at the start, between the two samples used for interpolation, and at the end. They
  // still count in the indices, so the 4000 sample is holes[4].
  holes.Add(nullptr);
  holes.Add(S(1500, 100));
  holes.Add(nullptr);
  holes.Add(S(2500, 200));
  holes.Add(S(4000, 300));
  holes.Add(nullptr);
  auto kept = CarCalculator::ConvertTorqueCurveForView(holes, 7000);
  ASSERT_EQ(kept->size(), 2u);
  EXPECT_EQ((*kept)[0]->Torque(), 150);
  EXPECT_EQ((*kept)[1], holes[4]);
}

}  // namespace
