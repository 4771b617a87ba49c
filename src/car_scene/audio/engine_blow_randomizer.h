#pragma once

// Decides whether an engine revved past its stock limit blows. Integer arithmetic and a seeded
// generator only, so that the same race blows the same engine at the same tick everywhere.

#include <cstdint>

class EngineBlowRandomizer {
 public:
  explicit EngineBlowRandomizer(uint32_t seed) : randomSeed_(seed) {}

  // The chance out of 10000 that an engine at `rpm` blows, for a stock rev limit and a
  // durability in thousandths of a percent (100000 is 100 %). 0 up to 1 % over the limit.
  static int32_t GetEngineBlowProbability(int32_t rpm, int32_t stockLimit, int32_t durability);

  // One draw; true when it falls below the probability. Every call advances the generator.
  bool IsEngineBlown(int32_t probability);
  bool IsEngineBlown(int32_t rpm, int32_t stockLimit, int32_t durability);

  uint32_t Seed() const { return randomSeed_; }

 private:
  // 100 % in the wire's fixed point (thousandths).
  static constexpr uint32_t kPercent100 = 1000 * 100;
  uint32_t randomSeed_;
};
