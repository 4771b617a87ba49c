// The theme: every colour, gradient, type style, spacing, shape constant, duration and
// control style a screen may name. Templates hold style names only; this is where they
// resolve. Read from a YAML document (assets/ui/theme.yaml); one theme is current.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/runtime/data_node.h"

namespace text {
class FontLibrary;
class FontFamily;
}  // namespace text

struct UiTypeStyle {
  std::string font;  // family name: display, label, body
  float size = 28;
  float tracking = 0;
  float line = 0;
  bool upper = false;
  float lean = 0;  // degrees
};

struct UiEase {
  float x1 = 0, y1 = 0, x2 = 1, y2 = 1;  // cubic Bezier control points
  float Evaluate(float t) const;
};

class UiTheme {
 public:
  // Reads a theme; throws DataError naming file and line for a faulty one.
  static std::unique_ptr<UiTheme> Parse(std::string_view yaml, const std::string& file);

  static UiTheme* Current();
  static void SetCurrent(UiTheme* theme);

  // "#RRGGBB[AA]", a colour name, either with "@opacity". False when unknown.
  bool Color(std::string_view text, uint32_t& out) const;
  // A fill: a gradient name, a colour, or a list of colours; one to three stops.
  bool Fill(const DataNode& node, std::vector<uint32_t>& stops) const;
  bool Fill(std::string_view name, std::vector<uint32_t>& stops) const;
  const UiTypeStyle* Type(std::string_view name) const;
  // A named space ("m") or a number.
  float Space(std::string_view name, float fallback = 0) const;
  // A duration in milliseconds by motion name ("ticker.in" for one of a motion's several
  // times); a named easing.
  float Duration(std::string_view name, float fallback = 0) const;
  const UiEase* Ease(std::string_view name) const;

  // A control style with everything it inherits (`like`) merged in; null when unknown.
  const DataNode* Style(std::string_view name) const;
  // A style's state ("hover") merged over the style itself.
  const DataNode* StyleState(std::string_view name, std::string_view state) const;
  // A passing state ("focus") merged over a resting one ("selected") over the style: a
  // selected tab keeps its plate and gains the ring.
  const DataNode* StyleState(std::string_view name, std::string_view rest,
                             std::string_view state) const;

  const DataNode& Root() const { return root_; }
  // Defines the font families of the theme in `fonts`, looking files up in `font_dirs`.
  // Missing files are skipped with false.
  bool DefineFonts(text::FontLibrary& fonts, const std::vector<std::string>& font_dirs) const;

  float Lean() const { return lean_; }  // degrees

 private:
  void Build();
  const DataNode* Merge(std::string_view name, int depth) const;

  DataNode root_;
  std::map<std::string, uint32_t, std::less<>> colors_;
  std::map<std::string, std::vector<uint32_t>, std::less<>> gradients_;
  std::map<std::string, UiTypeStyle, std::less<>> types_;
  std::map<std::string, float, std::less<>> spaces_;
  std::map<std::string, UiEase, std::less<>> eases_;
  mutable std::map<std::string, std::unique_ptr<DataNode>, std::less<>> merged_;
  float lean_ = 12;
  float lean_per_unit_ = 0.2126f;
};

// Merges `over` into `base`: map entries of `over` replace or extend those of `base`.
DataNode MergeData(const DataNode& base, const DataNode& over);
