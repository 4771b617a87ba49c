#pragma once
// The colour correction of the final picture (saturation, shadow and highlight tints, split
// toning) and the post-processing volumes that choose it by where the followed car is. Changes
// between corrections cross-fade over a short time.

#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include <vector>

#include "engine/runtime/component.h"
#include "engine/runtime/object.h"
#include "engine/runtime/reflection.h"

struct DataNode;
class ParseContext;

struct ColorCorrectionSettings {
  float saturation = 1.0f;
  glm::vec4 shadowColor{0.5f, 0.5f, 0.5f, 1.0f};
  glm::vec4 highlightColor{0.5f, 0.5f, 0.5f, 1.0f};
  float splitToningBalance = 0.5f;

  void CopyFrom(const ColorCorrectionSettings& source) { *this = source; }
  // Saturation and balance exactly, colours within a tiny squared distance.
  bool IsEqual(const ColorCorrectionSettings& other) const;
  // This record becomes the mix of `from` and `to` at `t` (clamped to 0..1).
  void Lerp(const ColorCorrectionSettings& from, const ColorCorrectionSettings& to, float t);

  static bool ParseData(const DataNode& node, ColorCorrectionSettings& out, ParseContext& ctx);
};

// A designer's colour correction, loaded by resource path (`type: ColorCorrectionAsset`).
class ColorCorrectionAsset : public Object {
  REFLECTED;

 public:
  ColorCorrectionSettings Settings;
};

// Cross-fades from the correction in force to a new one. `Blend` returns the settings for this
// frame; the returned reference stays valid until the next call.
class ColorCorrectionBlender {
 public:
  explicit ColorCorrectionBlender(const ColorCorrectionSettings& defaults);
  const ColorCorrectionSettings& Blend(const ColorCorrectionSettings& settings, float dt,
                                       float crossFadeTime);
  bool Blending() const { return blendTo_ != nullptr; }

 private:
  ColorCorrectionSettings blendFrom_;
  // The target of the blend in progress, compared by identity; null while at rest.
  const ColorCorrectionSettings* blendTo_ = nullptr;
  float time_ = 0.0f;
  ColorCorrectionSettings output_;
};

// A box in the scene with its own colour correction. The box is fixed when the volume is
// enabled: centred on the object, sized by its world scale, rotation ignored.
class PostProcessorVolume : public Component {
  REFLECTED;

 public:
  Ptr<ColorCorrectionAsset> colorCorrection;

  void OnEnable() override;
  void OnDisable() override;

  // The asset's settings, or null without an asset.
  const ColorCorrectionSettings* ColorCorrection() const;
  bool Contains(const glm::vec3& point) const;
  // The first enabled volume (in the order they were enabled) whose box holds `point`.
  static PostProcessorVolume* GetActiveVolume(const glm::vec3& point);

 private:
  glm::vec3 min_{0}, max_{0};
  static std::vector<Ref<PostProcessorVolume>>& Volumes();
};
