// A seedable random source (xoshiro256**). Every random choice of the game goes through one,
// so that a seeded run repeats exactly.
#pragma once

#include <cstdint>

class Random {
 public:
  explicit Random(uint64_t seed = 0x5eed) { Seed(seed); }
  void Seed(uint64_t seed);

  uint64_t NextU64();
  // [0, 1)
  double Value();
  // [min, max) for whole numbers; min when max <= min.
  int Range(int min, int max);
  // [min, max]
  float Range(float min, float max);
  bool Chance(double probability) { return Value() < probability; }

  // The game's shared source; seeded at start, and again as each scenario starts.
  static Random& Shared();

 private:
  uint64_t s_[4];
};
