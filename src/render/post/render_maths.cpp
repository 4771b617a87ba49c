/*
 * Holds the calculations and small helpers that the post-processing passes share: shader property
 * ids, screen-covering meshes, blur kernels, a four-unknown equation solver, a cached keyword
 * switch, sample offsets, and colour and mesh data conversions. The parts are independent of each
 * other. Most are plain conversions from input to result, but some keep state between calls: the
 * blur calculator remembers its last sigma, the keyword wrapper its last setting, and the Poisson
 * offsets share one static buffer.
 */
#include "render/post/render_maths.h"

#include <glm/matrix.hpp>

#include <cfenv>
#include <cmath>
#include <numbers>
#include <stdexcept>

#include "engine/render/material.h"
#include "engine/render/mesh.h"
#include "engine/render/shader.h"
#include "engine/render/texture.h"

const Snid& Snid::Get() {
  // Built once, on the first call. The values are matched to the members of `Snid` by position, so
  // a new id must go in at the same place in both, or the ids after it shift.
  static const Snid ids{ShaderPropertyId("_BloomIntensity"),
                        ShaderPropertyId("_BloomSaturationFactor"),
                        ShaderPropertyId("_BloomTex"),
                        ShaderPropertyId("_BloomThreshold"),
                        ShaderPropertyId("_BlurOffsets"),
                        ShaderPropertyId("_BlurTex"),
                        ShaderPropertyId("_BlurWeights"),
                        ShaderPropertyId("_BrightpassTex"),
                        ShaderPropertyId("_ColorBoost"),
                        ShaderPropertyId("_ColorCorrectionConst1"),
                        ShaderPropertyId("_ColorCorrectionConst2"),
                        ShaderPropertyId("_DepthOfFieldRadius"),
                        ShaderPropertyId("_DepthOfFieldIntensity"),
                        ShaderPropertyId("_DepthPackAlphaConst"),
                        ShaderPropertyId("_ExcludeFromMotionBlur"),
                        ShaderPropertyId("_HdrConst"),
                        ShaderPropertyId("_MainTex"),
                        ShaderPropertyId("_MarkerAmp"),
                        ShaderPropertyId("_MaskTex"),
                        ShaderPropertyId("_MotionBlurFocus"),
                        ShaderPropertyId("_MotionBlurIntensity"),
                        ShaderPropertyId("_MotionBlurRadius"),
                        ShaderPropertyId("_MotionBlurSoftness"),
                        ShaderPropertyId("_Offsets"),
                        ShaderPropertyId("_PreComposeTex"),
                        ShaderPropertyId("_PrevVisibilityTex"),
                        ShaderPropertyId("_TexelSize"),
                        ShaderPropertyId("_TexelSizeAndDir"),
                        ShaderPropertyId("_VignetteConst"),
                        ShaderPropertyId("_VignetteColor"),
                        ShaderPropertyId("_VisibilityFactor"),
                        ShaderPropertyId("_VisibilityPassConst"),
                        ShaderPropertyId("vtxTransform")};
  return ids;
}

namespace {

// Bounds that no camera culls.
Bounds NeverCulled() {
  Bounds b;
  b.center = glm::vec3(0);
  b.extents = glm::vec3(500000.0f);
  return b;
}

Ptr<Mesh> Finish(const std::string& name, std::span<const glm::vec3> vertices,
                 std::span<const std::uint16_t> indices) {
  auto mesh = New<Mesh>();
  mesh->name = name;
  mesh->SetVertices(vertices);
  mesh->SetTriangles(indices, 0, false);
  // The vertices lie close to the origin, wherever the camera is, so bounds fitted to them could
  // get a screen-covering mesh culled.
  mesh->SetBounds(NeverCulled());
  mesh->Upload(true);
  return mesh;
}

}  // namespace

Ptr<Mesh> FullscreenQuad::CreateTesselatedMesh(const std::string& name, int columns, int rows) {
  columns = std::max(columns, 1);
  rows = std::max(rows, 1);
  std::vector<glm::vec3> vertices;
  vertices.reserve(static_cast<size_t>((columns + 1) * (rows + 1)));
  for (int j = 0; j <= rows; ++j)
    for (int i = 0; i <= columns; ++i)
      vertices.emplace_back(static_cast<float>(i) / static_cast<float>(columns),
                            static_cast<float>(j) / static_cast<float>(rows), 0.0f);
  std::vector<std::uint16_t> indices;
  const int n = columns + 1;
  for (int j = 0; j < rows; ++j) {
    for (int i = 0; i < columns; ++i) {
      // Vertices are stored row by row, n to a row, so a + n is the vertex one row up. With 2
      // columns and 1 row, n is 3 and the second cell has a = 1 and up = 4, giving triangles 1, 4,
      // 5 and 1, 5, 2. Indices have 16 bits, so the grid may have at most 65536 vertices.
      auto a = static_cast<std::uint16_t>(j * n + i);
      auto up = static_cast<std::uint16_t>(a + n);
      indices.insert(indices.end(),
                     {a, up, static_cast<std::uint16_t>(up + 1), a,
                      static_cast<std::uint16_t>(up + 1), static_cast<std::uint16_t>(a + 1)});
    }
  }
  return Finish(name, vertices, indices);
}

Ptr<Mesh> FullscreenTriangle::Create(const std::string& name) {
  // The long edge runs through (1, 1), so this single triangle covers the whole unit square
  // without an inner diagonal.
  const glm::vec3 vertices[] = {{0, 0, 0}, {2, 0, 0}, {0, 2, 0}};
  const std::uint16_t indices[] = {0, 1, 2};
  return Finish(name, vertices, indices);
}

// Gaussian blur

GaussianBlurConstantsCalculator::GaussianBlurConstantsCalculator(int taps)
    : taps_(taps), kernelWidth_(2 * taps - 1), valuesCount_((taps - 1) / 2 + 1) {
  // One value for the centre and one for each pair of neighbouring texels on one side. For 9 taps
  // that is 5 values and 9 factors, which describe half of a 17-texel kernel; the last factor,
  // index taps - 1, is the centre.
  weights_.assign(static_cast<size_t>(valuesCount_), 0.0f);
  offsets_.assign(static_cast<size_t>(valuesCount_), 0.0f);
  factors_.assign(static_cast<size_t>(2 * valuesCount_ - 1), 0.0f);
}

void GaussianBlurConstantsCalculator::Evaluate(float sigma) {
  // The kernel depends on nothing but sigma, so an unchanged one keeps the arrays as they are.
  if (sigma == cachedSigma_) return;
  const float twoSigma2 = 2.0f * sigma * sigma;
  const float norm = 1.0f / (std::numbers::pi_v<float> * twoSigma2);
  float sum = 0.0f;
  for (size_t i = 0; i < factors_.size(); ++i) {
    float x = static_cast<float>(i) - static_cast<float>(kernelWidth_) / 2.0f;
    factors_[i] = std::exp(-x * x / twoSigma2) * norm;
    sum += factors_[i];
  }
  // The middle factor is the centre tap; the others stand for both sides.
  const auto centre = static_cast<size_t>(taps_ - 1);
  const float centreFactor = centre < factors_.size() ? factors_[centre] : 0.0f;
  // Dividing by this total makes the centre plus twice all the others equal 1, so the blur keeps
  // the picture's brightness.
  const float total = centreFactor + 2.0f * (sum - centreFactor);
  if (total > 0.0f)
    for (float& f : factors_) f /= total;
  auto g = [this](int i) {
    return i >= 0 && i < static_cast<int>(factors_.size()) ? factors_[static_cast<size_t>(i)]
                                                           : 0.0f;
  };
  offsets_[0] = 0.0f;
  weights_[0] = g(taps_ - 1);
  for (int j = 0; j + 1 < valuesCount_; ++j) {
    // Each pair of texels is merged into one fetch placed between them, which needs bilinear
    // filtering to give the right mix. For 9 taps and j = 0, i is 6: factors 6 and 7 lie 2 and 1
    // texels from the centre, and the offset is 1 plus the share of the farther one, 1.5 if both
    // were equal. A pair whose weight underflows to 0 takes the nearer texel's offset instead of
    // dividing 0 by 0.
    int i = taps_ - 3 - 2 * j;
    float w = g(i) + g(i + 1);
    weights_[static_cast<size_t>(j + 1)] = w;
    offsets_[static_cast<size_t>(j + 1)] =
        static_cast<float>(2 * j + 1) + (w > 0.0f ? g(i) / w : 0.0f);
  }
  cachedSigma_ = sigma;
}

// Linear equations

void LinearEquationSolver::Reset() {
  // The identity makes every row that is not set afterwards read "unknown = 0", so fewer than four
  // equations can still be solved. With only 2x = 6 in row 0, the result is (3, 0, 0, 0).
  a_ = glm::mat4(1.0f);
  b_ = glm::vec4(0.0f);
}

void LinearEquationSolver::SetEquation(int row, float a0, float a1, float a2, float a3, float b) {
  if (row < 0 || row > 3) throw std::out_of_range("Invalid matrix index!");
  // glm is column-major: element (row, column) is a_[column][row].
  a_[0][row] = a0;
  a_[1][row] = a1;
  a_[2][row] = a2;
  a_[3][row] = a3;
  b_[row] = b;
}

glm::vec4 LinearEquationSolver::Solve() const {
  // The four rows must be independent, because `glm::inverse` does not check for a zero
  // determinant.
  return glm::inverse(a_) * b_;
}

// Keyword switch

MaterialKeywordWrapper::MaterialKeywordWrapper(Ptr<Material> material, std::string keyword,
                                               bool enabled)
    : material_(std::move(material)), keyword_(std::move(keyword)), enabled_(enabled) {
  // Applied even when `enabled` is false, so that the material agrees with the stored flag from
  // the start. `set_enabled` relies on this when it skips an unchanged value, so the keyword
  // should be switched only through this wrapper.
  Apply();
}

void MaterialKeywordWrapper::set_enabled(bool on) {
  if (on == enabled_) return;
  enabled_ = on;
  Apply();
}

void MaterialKeywordWrapper::Apply() {
  if (!material_) return;
  if (enabled_)
    material_->EnableKeyword(keyword_);
  else
    material_->DisableKeyword(keyword_);
}

// Poisson disc

const std::array<glm::vec2, PoissonDisc::SampleCount> PoissonDisc::Samples = {{
    {-0.326212f, -0.40581f},
    {-0.840144f, -0.07358f},
    {-0.695914f, 0.457137f},
    {-0.203345f, 0.620716f},
    {0.96234f, -0.194983f},
    {0.473434f, -0.480026f},
    {0.519456f, 0.767022f},
    {0.185461f, -0.893124f},
    {0.507431f, 0.064425f},
    {0.89642f, 0.412458f},
    {-0.32194f, -0.932615f},
    {-0.791559f, -0.59771f},
}};

std::span<const glm::vec4> PoissonDisc::PrecomputePackedOffsets(const glm::vec2& texelSize,
                                                                float radius) {
  // One buffer serves all callers: the returned span shows the new offsets after the next call, so
  // it has to be used before then.
  static std::array<glm::vec4, PackedOffsetsCount> buffer;
  const glm::vec2 scale = texelSize * radius;
  for (size_t k = 0; k < buffer.size(); ++k) {
    // Two samples share one vector, the even one in x and y, the odd one in z and w.
    const glm::vec2 a = Samples[2 * k] * scale, b = Samples[2 * k + 1] * scale;
    buffer[k] = {a.x, a.y, b.x, b.y};
  }
  return buffer;
}

// Hue, saturation, brightness

HSBColor::HSBColor(const glm::vec4& c) : a(c.a) {
  const float mx = std::max({c.r, c.g, c.b}), mn = std::min({c.r, c.g, c.b});
  b = mx;
  s = mx > 0.0f ? (mx - mn) / mx : 0.0f;
  const float d = mx - mn;
  // Greys have no hue, and the divisions below would be by zero.
  if (d <= 0.0f) {
    h = 0.0f;
    return;
  }
  float sixths;
  if (mx == c.r)
    sixths = (c.g - c.b) / d;
  else if (mx == c.g)
    sixths = 2.0f + (c.b - c.r) / d;
  else
    sixths = 4.0f + (c.r - c.g) / d;
  h = sixths / 6.0f;
  // Hues between magenta and red come out negative and are moved up one turn. For (1, 0, 0.5),
  // sixths is -0.5, h is -0.083 and becomes 0.917.
  if (h < 0.0f) h += 1.0f;
}

glm::vec4 HSBColor::ToColor() const {
  float r = b, g = b, bl = b;
  if (s > 0.0f) {
    // Hue wraps, so 1.25 equals 0.25. Subtracting the floor of a tiny negative hue can round to
    // exactly 1, and the remainder by 6 then brings it back to sector 0.
    float hh = (h - std::floor(h)) * 6.0f;
    int sector = static_cast<int>(hh) % 6;
    float f = hh - std::floor(hh);
    float p = b * (1 - s), q = b * (1 - s * f), t = b * (1 - s * (1 - f));
    switch (sector) {
      case 0:
        r = b, g = t, bl = p;
        break;
      case 1:
        r = q, g = b, bl = p;
        break;
      case 2:
        r = p, g = b, bl = t;
        break;
      case 3:
        r = p, g = q, bl = b;
        break;
      case 4:
        r = t, g = p, bl = b;
        break;
      default:
        r = b, g = p, bl = q;
        break;
    }
  }
  // Brightness above 1 is cut off here, while alpha passes through unchanged.
  auto clamp01 = [](float v) { return std::clamp(v, 0.0f, 1.0f); };
  return {clamp01(r), clamp01(g), clamp01(bl), a};
}

// Mesh packing

std::vector<std::int32_t> MeshUtils::PackUshortArray(std::span<const std::uint16_t> values) {
  // The even-indexed value takes the low half of a word: {1, 2, 3} becomes 0x00020001 and
  // 0x00000003. An odd count leaves the last high half at zero, so the true count has to be kept
  // apart and given to `UnpackUshortArray`.
  std::vector<std::int32_t> out((values.size() + 1) / 2, 0);
  for (size_t i = 0; i < values.size(); ++i) {
    auto word = static_cast<std::uint32_t>(out[i / 2]);
    word |= static_cast<std::uint32_t>(values[i]) << (i % 2 ? 16 : 0);
    out[i / 2] = static_cast<std::int32_t>(word);
  }
  return out;
}

std::vector<std::uint16_t> MeshUtils::UnpackUshortArray(std::span<const std::int32_t> ints,
                                                        int count) {
  std::vector<std::uint16_t> out;
  out.reserve(static_cast<size_t>(std::max(count, 0)));
  for (int i = 0; i < count && static_cast<size_t>(i / 2) < ints.size(); ++i) {
    // Unsigned, so that the right shift does not bring in sign bits from a negative word.
    auto word = static_cast<std::uint32_t>(ints[static_cast<size_t>(i / 2)]);
    out.push_back(static_cast<std::uint16_t>(i % 2 ? word >> 16 : word & 0xFFFFu));
  }
  return out;
}

std::uint16_t MeshUtils::PackNormalComponent(float c) {
  // Clamping comes first, as converting a float outside the integer's range is undefined. The
  // conversion cuts off the fraction: 0 gives 32767.5, stored as 32767, and unpacks to about
  // -0.000015 instead of exactly 0.
  float v = (std::clamp(c, normalMin, normalMax) + 1.0f) * 0.5f * 65535.0f;
  return static_cast<std::uint16_t>(v);
}

float MeshUtils::UnpackNormalComponent(std::uint16_t v) {
  return static_cast<float>(v) * (2.0f / 65535.0f) - 1.0f;
}

// Rounds where a plain cast would cut off: 0.5 gives 127.5 and so 128, not 127.
std::uint8_t ColorChannelToByte(float c) {
  // nearbyint rounds half to even in the default rounding mode.
  return static_cast<std::uint8_t>(std::nearbyint(std::clamp(c, 0.0f, 1.0f) * 255.0f));
}
