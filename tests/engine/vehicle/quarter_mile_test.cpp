#include "engine/vehicle/vehicle.h"

#include "engine/vehicle/drag_driver.h"

#include <gtest/gtest.h>

#include <cstdio>

namespace vehicle::testing {
namespace {

// Good launches and shifts on dry asphalt against the published rule of thumb for the quarter
// mile: elapsed time 5.825 (lb/hp)^(1/3) s and trap speed 234 (hp/lb)^(1/3) mph.
TEST(QuarterMile, MatchesHaleWithinTenPercent) {
  struct Case {
    float hp, kg;
    DriveType drive;
    TyreKind tyre = TyreKind::Sport;
  };
  const Case cases[] = {
      {75, 900, DriveType::Front},
      {110, 1100, DriveType::Front},
      {150, 1250, DriveType::Front},
      {200, 1400, DriveType::Rear},
      {300, 1500, DriveType::Rear},
      {400, 1700, DriveType::Rear},
      {500, 1600, DriveType::AllWheel},
      {300, 2100, DriveType::AllWheel},
      {700, 1600, DriveType::AllWheel},
      {120, 2100, DriveType::Rear},
      // Street tyres cannot put this much power per kilogram down through two wheels.
      {700, 2100, DriveType::Rear, TyreKind::Drag},
      {250, 900, DriveType::Rear, TyreKind::Drag},
  };
  for (const Case& c : cases) {
    VehicleDesc desc = MakeCar({c.hp, c.kg, c.drive, c.tyre});
    Vehicle probe(desc);
    float hp = PeakPowerHp(probe);
    RunResult r = RunDrag(desc);
    float et = HaleTime(hp, c.kg), trap = HaleTrap(hp, c.kg);
    std::printf("%4.0f hp %4.0f kg drive %d: %.2f s (Hale %.2f) %.1f mph (Hale %.1f) 60 ft %.2f\n",
                hp, c.kg, int(c.drive), r.time, et, r.trapMph, trap, r.time60ft);
    ASSERT_TRUE(r.finished) << c.hp << " hp " << c.kg << " kg";
    EXPECT_NEAR(r.time, et, et * 0.1f) << c.hp << " hp " << c.kg << " kg";
    EXPECT_NEAR(r.trapMph, trap, trap * 0.1f) << c.hp << " hp " << c.kg << " kg";
  }
}

// A rear-driven car of 710 hp and 1,437 kg is of the mid-engined kind, with most of its
// weight over the rear wheels and a wider tyre there; road tests time it on its road-legal
// street tyres at about 10.5 s over the quarter mile and 140 mph at the trap, with a one-foot
// rollout. Traction control holds its rear wheels at their grip through first and second gear.
TEST(QuarterMile, StrongRearDrivenCarRunsAsQuickAsItsKindOnStreetTyres) {
  const CarSpec spec{.hp = 710,
                     .kg = 1437,
                     .drive = DriveType::Rear,
                     .tyre = TyreKind::Sport,
                     .frontPercent = 42,
                     .frontWidth = 245,
                     .rearWidth = 305};
  VehicleDesc desc = MakeCar(spec);
  RunResult r = RunDrag(desc);
  std::printf("710 hp 1437 kg rear: %.2f s, %.2f s with rollout, %.1f mph, 60 ft %.2f\n", r.time,
              r.timeWithRollout, r.trapMph, r.time60ft);
  ASSERT_TRUE(r.finished);
  EXPECT_NEAR(r.timeWithRollout, 10.5f, 10.5f * 0.02f);
  EXPECT_NEAR(r.trapMph, 141, 141 * 0.05f);
  // Its sixty feet from the start beam, where the quarter mile is lost or won: about 1.9 s.
  float rollout = r.time - r.timeWithRollout;
  EXPECT_NEAR(r.time60ft - rollout, 1.9f, 0.1f);

  // Softer racing tyres still put more of it down.
  CarSpec racing = spec;
  racing.tyre = TyreKind::Racing;
  RunResult quicker = RunDrag(MakeCar(racing));
  ASSERT_TRUE(quicker.finished);
  EXPECT_LT(quicker.time60ft, r.time60ft);
  EXPECT_LT(quicker.time, r.time);

  // Without traction control the same car spins its tyres away from the line.
  RunResult spinning = RunDrag(desc, {.tractionHook = false});
  ASSERT_TRUE(spinning.finished);
  EXPECT_GT(spinning.time60ft, r.time60ft + 0.1f);
}

}  // namespace
}  // namespace vehicle::testing
