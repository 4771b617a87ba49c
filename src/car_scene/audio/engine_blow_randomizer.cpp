/*
 * Turns the overshoot past a rev limit into a chance that grows with its square and shrinks with
 * durability, then compares that chance with a seeded draw.
 */
#include "car_scene/audio/engine_blow_randomizer.h"

namespace {

// 32-bit products and differences that wrap, as the draw's arithmetic is defined.
int32_t Mul(int32_t a, int32_t b) {
  return static_cast<int32_t>(static_cast<uint32_t>(a) * static_cast<uint32_t>(b));
}
int32_t Sub(int32_t a, int32_t b) {
  return static_cast<int32_t>(static_cast<uint32_t>(a) - static_cast<uint32_t>(b));
}

}  // namespace

int32_t EngineBlowRandomizer::GetEngineBlowProbability(int32_t rpm, int32_t stockLimit,
                                                       int32_t durability) {
  // With a limit of 7000, 7070 rpm still gives 0.
  if (Mul(rpm, 100) <= Mul(stockLimit, 101)) return 0;
  // One unit of `over` is 0.2 % of the stock limit.
  int32_t over = 0;
  int32_t excess = Mul(Sub(rpm, stockLimit), 500);
  // Skips the two divisions that C++ leaves undefined.
  if (stockLimit != 0 && !(excess == INT32_MIN && stockLimit == -1)) over = excess / stockLimit;
  if (durability == 0) return 0;
  // 7700 rpm over a 7000 limit makes `over` 50; at durability 100000 the result is 2500, a 25 %
  // chance.
  uint32_t square = static_cast<uint32_t>(over) * static_cast<uint32_t>(over) * kPercent100;
  return static_cast<int32_t>(static_cast<int64_t>(square) / durability);
}

bool EngineBlowRandomizer::IsEngineBlown(int32_t probability) {
  // The new seed, 0 to 9999, is also the drawn number: seed 1 becomes 4970.
  randomSeed_ = (randomSeed_ * 36969u + 18001u) % 10000u;
  return static_cast<int32_t>(randomSeed_) < probability;
}

bool EngineBlowRandomizer::IsEngineBlown(int32_t rpm, int32_t stockLimit, int32_t durability) {
  return IsEngineBlown(GetEngineBlowProbability(rpm, stockLimit, durability));
}
