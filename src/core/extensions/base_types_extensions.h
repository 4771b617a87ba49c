// Small conversions the screens share: packed colours as the records carry them, rounding,
// clamping, zero tests and stepping through an enumeration; and two text helpers.
#pragma once

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include <glm/vec2.hpp>
#include <glm/vec4.hpp>

#include "core/extensions/mathf_utils.h"
#include "engine/runtime/reflection.h"
#include "wire/schema.h"

namespace BaseTypesExtensions {

inline bool IsZero(glm::vec2 v) {
  return MathfUtils::IsZero(v);
}
inline bool IsZero(glm::vec4 v) {
  return MathfUtils::IsZero(v);
}
inline float Abs(float value) {
  return std::fabs(value);
}
// The nearest integer, a half going to the even neighbour.
inline int Round(float value) {
  return static_cast<int>(std::nearbyint(value));
}
inline int Clamp(int value, int min, int max) {
  if (value < min) return min;
  return value < max ? value : max;
}

// ARGB: alpha in the top byte (taken only when asked for, else opaque), then red, green, blue.
glm::vec4 ToColor(int32_t color, bool includeAlpha);
// The records' layout: red in the low byte, then green and blue; opaque.
glm::vec4 IntToColor(int32_t color);
// The records' layout; components are truncated into their byte, alpha is left out.
int32_t ColorToInt(glm::vec4 color);

// The declared values of an enumeration in ascending order (by REFLECT_ENUM, or a record
// enumeration's description).
template <class E>
std::vector<int32_t> DeclaredValues() {
  std::vector<int32_t> values;
  if constexpr (NamedEnum<E>) {
    for (const auto& [v, name] : EnumTraits<E>::names) values.push_back(static_cast<int32_t>(v));
  } else {
    const auto& info = Describe(E{});
    for (uint32_t i = 0; i < info.count; ++i) values.push_back(info.entries[i].value);
  }
  std::sort(values.begin(), values.end());
  values.erase(std::unique(values.begin(), values.end()), values.end());
  return values;
}

// The value after `value`; after the last comes the first, and so does one it doesn't name.
template <class E>
E Next(E value) {
  const auto values = DeclaredValues<E>();
  if (values.empty()) return value;
  auto it = std::find(values.begin(), values.end(), static_cast<int32_t>(value));
  if (it == values.end() || ++it == values.end()) return static_cast<E>(values.front());
  return static_cast<E>(*it);
}

}  // namespace BaseTypesExtensions

namespace StringExtensions {

// `str` cut at the last occurrence of `remove` when it ends with it ("LobbyController" less
// "Controller" is "Lobby"); otherwise unchanged.
std::string RemoveEnd(std::string_view str, std::string_view remove);
// Blanks removed and the first character upper-cased ("top speed" gives "Topspeed").
std::string FirstCharToUpper(std::string_view input);

}  // namespace StringExtensions
