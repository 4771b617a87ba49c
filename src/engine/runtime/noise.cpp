#include "engine/runtime/noise.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>

namespace {

// A fixed shuffle of 0..255, repeated once so that lookups need no wrapping.
const std::array<std::uint8_t, 512>& Permutation() {
  static const std::array<std::uint8_t, 512> table = [] {
    std::array<std::uint8_t, 512> t{};
    std::array<std::uint8_t, 256> p{};
    for (int i = 0; i < 256; ++i) p[i] = static_cast<std::uint8_t>(i);
    std::uint32_t state = 0x9e3779b9u;
    for (int i = 255; i > 0; --i) {
      state = state * 1664525u + 1013904223u;
      std::swap(p[i], p[(state >> 8) % static_cast<std::uint32_t>(i + 1)]);
    }
    for (int i = 0; i < 512; ++i) t[i] = p[i & 255];
    return t;
  }();
  return table;
}

float Fade(float t) {
  return t * t * t * (t * (t * 6 - 15) + 10);
}

float Gradient(int hash, float x, float y) {
  // Eight directions: the axes and the diagonals.
  switch (hash & 7) {
    case 0:
      return x + y;
    case 1:
      return -x + y;
    case 2:
      return x - y;
    case 3:
      return -x - y;
    case 4:
      return x;
    case 5:
      return -x;
    case 6:
      return y;
    default:
      return -y;
  }
}

}  // namespace

float PerlinNoise(float x, float y) {
  const auto& p = Permutation();
  float fx = std::floor(x), fy = std::floor(y);
  int xi = static_cast<int>(fx) & 255, yi = static_cast<int>(fy) & 255;
  x -= fx;
  y -= fy;
  float u = Fade(x), v = Fade(y);
  int a = p[xi] + yi, b = p[xi + 1] + yi;
  float n0 = std::lerp(Gradient(p[a], x, y), Gradient(p[b], x - 1, y), u);
  float n1 = std::lerp(Gradient(p[a + 1], x, y - 1), Gradient(p[b + 1], x - 1, y - 1), u);
  float n = std::lerp(n0, n1, v);  // within -1..1
  return std::clamp(0.5f + 0.5f * n, 0.0f, 1.0f);
}
