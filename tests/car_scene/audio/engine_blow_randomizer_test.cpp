/*
 * Pins down the random draw that decides whether an over-revved engine blows: its seed sequence,
 * its probability and its certain outcomes.
 */
#include "car_scene/audio/engine_blow_randomizer.h"

#include <gtest/gtest.h>

namespace {

TEST(EngineBlowRandomizer, DrawsTheFixedSequence) {
  EngineBlowRandomizer r(0);
  const uint32_t expected[] = {8001, 6970, 1931, 5140, 8661, 6510};
  for (uint32_t e : expected) {
    // Even a draw with probability 0 moves the seed on.
    r.IsEngineBlown(0);
    EXPECT_EQ(r.Seed(), e);
  }
  EngineBlowRandomizer a(77), b(77);
  for (int rpm = 7000; rpm < 9000; rpm += 7) {
    EXPECT_EQ(a.IsEngineBlown(rpm, 7000, 60000), b.IsEngineBlown(rpm, 7000, 60000)) << rpm;
  }
}

TEST(EngineBlowRandomizer, ProbabilityGrowsWithTheSquareOfTheOverRev) {
  struct Case {
    int32_t rpm, limit, durability, probability;
  };
  // An over-rev of 2% gives 100 and one of 10% gives 2500: five times the excess, 25 times the
  // chance. Exactly 1% still gives 0, and half the durability doubles the result.
  const Case cases[] = {{7070, 7000, 100000, 0},   {7071, 7000, 100000, 25},
                        {7140, 7000, 100000, 100}, {7700, 7000, 100000, 2500},
                        {7700, 7000, 50000, 5000}, {7700, 7000, 0, 0},
                        {7700, 0, 100000, 0},      {6000, 7000, 100000, 0}};
  for (const Case& c : cases) {
    EXPECT_EQ(EngineBlowRandomizer::GetEngineBlowProbability(c.rpm, c.limit, c.durability),
              c.probability)
        << c.rpm << " " << c.limit << " " << c.durability;
  }
}

TEST(EngineBlowRandomizer, CertainAndImpossibleBlows) {
  EngineBlowRandomizer r(12345);
  for (int i = 0; i < 200; ++i) {
    // 10000 is certainty, whatever the seed.
    EXPECT_TRUE(r.IsEngineBlown(10000));
    EXPECT_FALSE(r.IsEngineBlown(0));
    EXPECT_FALSE(r.IsEngineBlown(-5));
  }
}

}  // namespace
