/*
 * Compares, mixes and parses colour corrections, fades between them over time and finds the volume
 * that holds a point. Enabled volumes register in one shared list, which GetActiveVolume searches.
 * The blender keeps a settled correction by value but its target by pointer, so settings handed to
 * Blend must stay alive until the fade ends or turns to another target.
 */
#include "render/post/color_correction.h"

#include <glm/geometric.hpp>

#include <algorithm>

#include "engine/runtime/data_node.h"
#include "engine/runtime/scene_object.h"

REFLECT(ColorCorrectionAsset, Object, FIELD(Settings));
REFLECT(PostProcessorVolume, Component, FIELD(colorCorrection));

namespace {

bool SameColor(const glm::vec4& a, const glm::vec4& b) {
  glm::vec4 d = a - b;
  // The squared difference sums all four channels, alpha included: one channel off by 0.000005
  // gives 2.5e-11 and counts as equal, off by 0.00002 gives 4e-10 and does not.
  return glm::dot(d, d) < 9.9999994e-11f;
}

bool ReadFloat(const DataNode& node, const char* key, float& out, ParseContext& ctx) {
  const DataNode* v = node.Find(key);
  // A missing key is a success and leaves `out` untouched, so a partial record keeps its defaults.
  return !v || detail::ParseFloats(*v, &out, 1, ctx);
}

bool ReadColor(const DataNode& node, const char* key, glm::vec4& out, ParseContext& ctx) {
  const DataNode* v = node.Find(key);
  return !v || detail::ParseFloats(*v, &out[0], 4, ctx);
}

}  // namespace

bool ColorCorrectionSettings::IsEqual(const ColorCorrectionSettings& o) const {
  return saturation == o.saturation && SameColor(shadowColor, o.shadowColor) &&
         SameColor(highlightColor, o.highlightColor) && splitToningBalance == o.splitToningBalance;
}

void ColorCorrectionSettings::Lerp(const ColorCorrectionSettings& from,
                                   const ColorCorrectionSettings& to, float t) {
  t = std::clamp(t, 0.0f, 1.0f);
  saturation = from.saturation + (to.saturation - from.saturation) * t;
  shadowColor = from.shadowColor + (to.shadowColor - from.shadowColor) * t;
  highlightColor = from.highlightColor + (to.highlightColor - from.highlightColor) * t;
  splitToningBalance =
      from.splitToningBalance + (to.splitToningBalance - from.splitToningBalance) * t;
}

bool ColorCorrectionSettings::ParseData(const DataNode& node, ColorCorrectionSettings& out,
                                        ParseContext& ctx) {
  if (!node.IsMap()) return false;
  return ReadFloat(node, "saturation", out.saturation, ctx) &&
         ReadColor(node, "shadowColor", out.shadowColor, ctx) &&
         ReadColor(node, "highlightColor", out.highlightColor, ctx) &&
         ReadFloat(node, "splitToningBalance", out.splitToningBalance, ctx);
}

// Blender

ColorCorrectionBlender::ColorCorrectionBlender(const ColorCorrectionSettings& defaults)
    : blendFrom_(defaults) {}

const ColorCorrectionSettings& ColorCorrectionBlender::Blend(const ColorCorrectionSettings& s,
                                                             float dt, float crossFadeTime) {
  if (!blendTo_) {
    // At rest the comparison is by value, so a different object with equal settings starts no
    // fade. The call that starts one ignores `dt` and still returns the old settings.
    if (!blendFrom_.IsEqual(s)) {
      blendTo_ = &s;
      time_ = 0.0f;
    }
    return blendFrom_;
  }
  if (blendTo_ == &s) {
    time_ += dt;
    if (time_ <= crossFadeTime) {
      // With a fade of 0.5 s and a `dt` of 0.1, the first call after the start mixes at 0.2. A
      // zero fade time uses 1 rather than dividing by it.
      output_.Lerp(blendFrom_, s, crossFadeTime > 0.0f ? time_ / crossFadeTime : 1.0f);
      return output_;
    }
    // Copying the target's values lets the pointer go; from here on the settled correction no
    // longer depends on the caller's object.
    blendFrom_.CopyFrom(s);
    blendTo_ = nullptr;
    time_ = 0.0f;
    return blendFrom_;
  }
  // Another target while blending: go on from the mix reached so far.
  ColorCorrectionSettings reached;
  // Needs the old target and time, so it comes before both are replaced. Halfway from saturation 1
  // to 0 it reaches 0.5, and the new fade starts there without a jump.
  reached.Lerp(blendFrom_, *blendTo_, crossFadeTime > 0.0f ? time_ / crossFadeTime : 1.0f);
  blendFrom_ = reached;
  blendTo_ = &s;
  time_ = 0.0f;
  return blendFrom_;
}

// Volumes

std::vector<Ref<PostProcessorVolume>>& PostProcessorVolume::Volumes() {
  static std::vector<Ref<PostProcessorVolume>> volumes;
  return volumes;
}

void PostProcessorVolume::OnEnable() {
  SceneObject* o = GameObject();
  glm::vec3 centre = o ? o->Position() : glm::vec3(0);
  // The world scale: the lengths of the world matrix's axes.
  glm::vec3 scale(1.0f);
  if (o) {
    // Axis lengths are unaffected by rotation and never negative, so min_ can't exceed max_. A
    // world scale of 10 in x at x = 100 spans 95 to 105.
    const glm::mat4& m = o->LocalToWorld();
    scale = {glm::length(glm::vec3(m[0])), glm::length(glm::vec3(m[1])),
             glm::length(glm::vec3(m[2]))};
  }
  glm::vec3 half = scale * 0.5f;
  min_ = centre - half;
  max_ = centre + half;
  Volumes().push_back(Ref<PostProcessorVolume>(this));
}

void PostProcessorVolume::OnDisable() {
  // Entries whose volume no longer exists are dropped in the same sweep.
  std::erase_if(Volumes(),
                [this](const Ref<PostProcessorVolume>& v) { return !v.get() || v.get() == this; });
}

const ColorCorrectionSettings* PostProcessorVolume::ColorCorrection() const {
  return colorCorrection ? &colorCorrection->Settings : nullptr;
}

bool PostProcessorVolume::Contains(const glm::vec3& p) const {
  return p.x >= min_.x && p.y >= min_.y && p.z >= min_.z && p.x <= max_.x && p.y <= max_.y &&
         p.z <= max_.z;
}

PostProcessorVolume* PostProcessorVolume::GetActiveVolume(const glm::vec3& point) {
  // Where boxes overlap, the earliest entry wins; disabling and enabling a volume again moves it
  // to the end of the list.
  for (const Ref<PostProcessorVolume>& v : Volumes())
    if (PostProcessorVolume* volume = v.get(); volume && volume->Contains(point)) return volume;
  return nullptr;
}
