#pragma once
// Small shared pieces of the rendering layer: shader property ids resolved once, full-screen
// meshes, the constants of a separable Gaussian blur, a 4×4 linear solver, a material keyword
// switch, a 12-sample Poisson disc, hue-saturation-brightness colours and the packing of mesh
// data into 32-bit words.

#include <glm/mat4x4.hpp>
#include <glm/vec2.hpp>
#include <glm/vec4.hpp>

#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "engine/runtime/object.h"

class Material;
class Mesh;

// Shader property ids, resolved the first time the table is asked for.
struct Snid {
  int BloomIntensity, BloomSaturationFactor, BloomTex, BloomThreshold, BlurOffsets, BlurTex,
      BlurWeights, BrightpassTex, ColorBoost, ColorCorrectionConst1, ColorCorrectionConst2,
      DepthOfFieldRadius, DepthOfFieldIntensity, DepthPackAlphaConst, ExcludeFromMotionBlur,
      HdrConst, MainTex, MarkerAmp, MaskTex, MotionBlurFocus, MotionBlurIntensity, MotionBlurRadius,
      MotionBlurSoftness, Offsets, PreComposeTex, PrevVisibilityTex, TexelSize, TexelSizeAndDir,
      VignetteConst, VignetteColor, VisibilityFactor, VisibilityPassConst, VtxTransform;
  static const Snid& Get();
};

// Meshes whose vertices lie in 0..1 (the shaders place them); never culled, uploaded and made
// unreadable.
namespace FullscreenQuad {
// (columns + 1) × (rows + 1) vertices, two triangles per cell, 16-bit indices.
Ptr<Mesh> CreateTesselatedMesh(const std::string& name, int columns, int rows);
inline Ptr<Mesh> CreateSimpleMesh(const std::string& name) {
  return CreateTesselatedMesh(name, 1, 1);
}
}  // namespace FullscreenQuad

namespace FullscreenTriangle {
// One triangle (0, 0), (2, 0), (0, 2) that covers the whole target.
Ptr<Mesh> Create(const std::string& name);
}  // namespace FullscreenTriangle

// Weights and offsets of a separable Gaussian blur that reads two texels per bilinear tap.
// `taps` must be odd; `Evaluate` recomputes only when sigma changed.
class GaussianBlurConstantsCalculator {
 public:
  explicit GaussianBlurConstantsCalculator(int taps);
  void Evaluate(float sigma);
  std::span<const float> Weights() const { return weights_; }
  std::span<const float> Offsets() const { return offsets_; }
  int ValuesCount() const { return valuesCount_; }

 private:
  int taps_, kernelWidth_, valuesCount_;
  std::vector<float> weights_, offsets_, factors_;
  float cachedSigma_ = -1.0f;
};

// A x = B for four unknowns. A row outside 0..3 throws "Invalid matrix index!".
class LinearEquationSolver {
 public:
  LinearEquationSolver() { Reset(); }
  void Reset();
  void SetEquation(int row, float a0, float a1, float a2, float a3, float b);
  glm::vec4 Solve() const;

 private:
  glm::mat4 a_{1.0f};
  glm::vec4 b_{0.0f};
};

// A material keyword that is switched only when its value changes.
class MaterialKeywordWrapper {
 public:
  MaterialKeywordWrapper() = default;
  MaterialKeywordWrapper(Ptr<Material> material, std::string keyword, bool enabled);
  bool enabled() const { return enabled_; }
  void set_enabled(bool on);

 private:
  void Apply();
  Ptr<Material> material_;
  std::string keyword_;
  bool enabled_ = false;
};

// Twelve points of a unit Poisson disc, packed two to a vector for a shader.
namespace PoissonDisc {
inline constexpr int SampleCount = 12;
inline constexpr int PackedOffsetsCount = 6;
extern const std::array<glm::vec2, SampleCount> Samples;
// The samples scaled by the texel size and the radius, in one buffer shared by every caller.
std::span<const glm::vec4> PrecomputePackedOffsets(const glm::vec2& texelSize, float radius);
}  // namespace PoissonDisc

// A colour as hue (in turns), saturation and brightness, each 0..1, with alpha.
struct HSBColor {
  float h = 0, s = 0, b = 0, a = 1;
  HSBColor() = default;
  HSBColor(float h, float s, float b, float a = 1) : h(h), s(s), b(b), a(a) {}
  explicit HSBColor(const glm::vec4& rgba);
  glm::vec4 ToColor() const;
};

// Compact storage of mesh data: 16-bit values two to a 32-bit word (the even one low), and unit
// normals as 16-bit fixed point.
namespace MeshUtils {
std::vector<std::int32_t> PackUshortArray(std::span<const std::uint16_t> values);
std::vector<std::uint16_t> UnpackUshortArray(std::span<const std::int32_t> ints, int count);
inline constexpr float normalMin = -1.0f;
inline constexpr float normalMax = 1.0f;
std::uint16_t PackNormalComponent(float c);
float UnpackNormalComponent(std::uint16_t v);
}  // namespace MeshUtils

// A float colour channel as 8 bits: clamped to 0..1, times 255, rounded half to even.
std::uint8_t ColorChannelToByte(float c);
