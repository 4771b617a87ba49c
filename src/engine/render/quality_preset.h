#pragma once
// The engine's quality preset: how pictures are sampled, for the whole process.
//
// The game keeps a table of presets, one for each of its quality levels, and applies one when
// the level is chosen and when a scene sets up its graphics. A texture takes the current preset
// whenever its sampling is set up; applying one with its expensive changes also sets up again
// every picture loaded so far. Main thread only.

#include <string>

struct QualityPreset {
  std::string name;
  // The most texels a picture's filter takes along a slanted view (1: plain filtering). Kept
  // to what the device allows; pictures filtered by the nearest texel, and pictures without
  // mip levels, ignore it.
  int anisotropicFiltering = 1;
  bool operator==(const QualityPreset&) const = default;
};

class EngineQuality {
 public:
  static const QualityPreset& Current();
  // Makes `preset` current. Textures take it as their sampling is next set up; with
  // `applyExpensiveChanges` the pictures already loaded and shared take it now.
  static void Apply(const QualityPreset& preset, bool applyExpensiveChanges);
  // The anisotropy the live device allows, 1 when it has none or is not live.
  static int MaxAnisotropy();
};
