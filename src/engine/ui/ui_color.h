// A colour as templates write it: "#RRGGBB", "#RRGGBBAA", or a theme colour name, each
// optionally followed by "@opacity" ("ink@0.82"). Names are looked up in the current theme.
#pragma once

#include <cstdint>
#include <string_view>

struct DataNode;
class ParseContext;

struct UiColor {
  uint32_t rgba = 0xFFFFFFFF;
  UiColor() = default;
  constexpr UiColor(uint32_t v) : rgba(v) {}  // NOLINT: colours convert freely
  operator uint32_t() const { return rgba; }
  bool operator==(const UiColor&) const = default;

  static bool ParseData(const DataNode& node, UiColor& out, ParseContext& ctx);
  // Parses a colour text; false when it is neither a hex colour nor a known name.
  static bool Parse(std::string_view text, UiColor& out);
};
