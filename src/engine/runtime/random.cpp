/*
 * Expands a 64-bit seed into four words of state and draws whole numbers, fractions and ranges
 * from one generator step.
 */
#include "engine/runtime/random.h"

namespace {
uint64_t SplitMix(uint64_t& x) {
  uint64_t z = (x += 0x9e3779b97f4a7c15ULL);
  z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ULL;
  z = (z ^ (z >> 27)) * 0x94d049bb133111ebULL;
  return z ^ (z >> 31);
}
uint64_t Rotl(uint64_t x, int k) {
  return (x << k) | (x >> (64 - k));
}
}  // namespace

void Random::Seed(uint64_t seed) {
  for (auto& s : s_) s = SplitMix(seed);
}

uint64_t Random::NextU64() {
  const uint64_t result = Rotl(s_[1] * 5, 7) * 9;
  const uint64_t t = s_[1] << 17;
  s_[2] ^= s_[0];
  s_[3] ^= s_[1];
  s_[1] ^= s_[2];
  s_[0] ^= s_[3];
  s_[2] ^= t;
  s_[3] = Rotl(s_[3], 45);
  return result;
}

double Random::Value() {
  // Keeps the top 53 bits, as many as a double holds exactly, so the result stays below 1.
  return static_cast<double>(NextU64() >> 11) * 0x1.0p-53;
}

int Random::Range(int min, int max) {
  if (max <= min) return min;
  // Widened first: max - min can exceed an int, as from -2000000000 to 2000000000.
  uint64_t span = static_cast<uint64_t>(static_cast<int64_t>(max) - min);
  return static_cast<int>(min + static_cast<int64_t>(NextU64() % span));
}

float Random::Range(float min, float max) {
  return min + static_cast<float>(Value()) * (max - min);
}

Random& Random::Shared() {
  static Random shared;
  return shared;
}
