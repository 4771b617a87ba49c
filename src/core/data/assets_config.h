// What this client has: the car models, the scenes a race may load, the rim models, the cars of
// offline play and of the new-release banner, and the two swatch colours of stock paints. The
// server may name things an older client lacks; features ask these tables first. Fixed with
// the client version; names compare exactly.
#pragma once

#include <array>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

struct AssetsConfig {
  // In order; the first ("alfa_gt_v6") is the model loader's fallback and offline play's first.
  static const std::vector<std::string> STOCK_CARS_WHITELIST;
  static const std::vector<std::string> STOCK_CARS_FOR_TESTING;
  static const std::vector<std::string> RELEASE_NEW_CARS;
  static const std::vector<std::string> TRACKS_WHITELIST;
  static const std::vector<std::string> RIMS_WHITELIST;
  // Car asset name and paint-variant letter ("barracudaF") to the first and second swatch
  // colour as RRGGBB; the last row is a marker that matches no car.
  static const std::vector<std::pair<std::string, std::array<std::string, 2>>> CARS_COLORS;

  static bool Contains(const std::vector<std::string>& table, std::string_view name);
  // Null for a key the table lacks.
  static const std::array<std::string, 2>* CarColors(std::string_view key);
};
