/*
 * Converts colours between packed integers and float vectors, and trims or capitalises text. Two
 * integer layouts are in use, with red and blue at opposite ends, so a value must be unpacked by
 * the function for its own layout.
 */
#include "core/extensions/base_types_extensions.h"

#include "engine/text/utf8_text.h"

namespace BaseTypesExtensions {
namespace {
float Byte(uint32_t packed, int shift) {
  return static_cast<float>((packed >> shift) & 0xFF) / 255;
}
int32_t ToByte(float component) {
  // Out-of-range components saturate instead of spilling into the neighbouring byte: 1.2 becomes
  // 306, then 255, and 0.5 becomes 127.
  return std::clamp(static_cast<int32_t>(component * 255), 0, 255);
}
}  // namespace

glm::vec4 ToColor(int32_t color, bool includeAlpha) {
  const auto packed = static_cast<uint32_t>(color);
  return {Byte(packed, 16), Byte(packed, 8), Byte(packed, 0), includeAlpha ? Byte(packed, 24) : 1};
}

glm::vec4 IntToColor(int32_t color) {
  const auto packed = static_cast<uint32_t>(color);
  return {Byte(packed, 0), Byte(packed, 8), Byte(packed, 16), 1};
}

int32_t ColorToInt(glm::vec4 color) {
  return ToByte(color.r) | ToByte(color.g) << 8 | ToByte(color.b) << 16;
}

}  // namespace BaseTypesExtensions

namespace StringExtensions {

std::string RemoveEnd(std::string_view str, std::string_view remove) {
  if (str.empty() || !str.ends_with(remove)) return std::string(str);
  // An empty `remove` is found at the end of the text, so nothing is cut.
  return std::string(str.substr(0, str.rfind(remove)));
}

std::string FirstCharToUpper(std::string_view input) {
  std::string out;
  bool first = true;
  // Working on code points lets a first letter of several bytes be upper-cased whole.
  for (char32_t c : text::DecodeUtf8(input)) {
    if (c == ' ') continue;
    text::AppendUtf8(first ? text::ToUpper(c) : c, out);
    first = false;
  }
  return out;
}

}  // namespace StringExtensions
