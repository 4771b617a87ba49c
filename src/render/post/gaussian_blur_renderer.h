#pragma once
// Two passes of a separable Gaussian blur (across, then down), with the tap count's keyword.
// The material is made through the post-processor and released with its chain.

#include <glm/vec4.hpp>

#include <vector>

#include "engine/runtime/object.h"
#include "render/post/render_maths.h"

class Material;
class PostProcessor;
class RenderTexture;

// Samples along each direction; each count is a variant of the blur shader ("TAP_COUNT_3" ..).
enum class GaussianBlurSampleCount { Taps_3 = 3, Taps_5 = 5, Taps_7 = 7, Taps_9 = 9 };

class GaussianBlurRenderer {
 public:
  // Switches the count's keyword on once; a count outside the four switches none.
  GaussianBlurRenderer(PostProcessor& pp, GaussianBlurSampleCount taps);

  // Blurs `source` through `temporary` into `destination` (which may be `source`) with sigma
  // `radius` in texels, the colour times `colorBoost`, and the alpha too when `alpha`.
  void ApplyBlur(PostProcessor& pp, RenderTexture& source, RenderTexture& temporary,
                 RenderTexture& destination, float radius, float colorBoost, bool alpha);

  Material& BlurMaterial() const { return *material_; }

 private:
  Ptr<Material> material_;
  MaterialKeywordWrapper blurAlpha_;
  GaussianBlurConstantsCalculator constants_;
  std::vector<glm::vec4> packedOffsets_, packedWeights_;
};
