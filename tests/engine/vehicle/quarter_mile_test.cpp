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

}  // namespace
}  // namespace vehicle::testing
