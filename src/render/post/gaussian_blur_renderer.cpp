/*
 * Blurs a picture in two blits that share one material, first along x into a temporary picture,
 * then along y into the destination. The constructor fixes the tap count and sizes the packed
 * arrays; each ApplyBlur recomputes offsets and weights for its radius and uploads them before
 * drawing.
 */
#include "render/post/gaussian_blur_renderer.h"

#include <algorithm>

#include "engine/render/material.h"
#include "engine/render/mesh.h"
#include "engine/render/render_texture.h"
#include "render/post/post_processor.h"

GaussianBlurRenderer::GaussianBlurRenderer(PostProcessor& pp, GaussianBlurSampleCount taps)
    : constants_(static_cast<int>(taps)) {
  material_ = pp.CreateMaterial("Postprocess/GaussianBlur", false);
  switch (taps) {
    case GaussianBlurSampleCount::Taps_3:
      material_->EnableKeyword("TAP_COUNT_3");
      break;
    case GaussianBlurSampleCount::Taps_5:
      material_->EnableKeyword("TAP_COUNT_5");
      break;
    case GaussianBlurSampleCount::Taps_7:
      material_->EnableKeyword("TAP_COUNT_7");
      break;
    case GaussianBlurSampleCount::Taps_9:
      material_->EnableKeyword("TAP_COUNT_9");
      break;
  }
  // The keyword wrapper is built from the material, so this has to follow CreateMaterial.
  blurAlpha_ = MaterialKeywordWrapper(material_, "BLUR_ALPHA", false);
  // Rounds up to whole vectors: 5 values need (5 + 3) / 4 = 2, and the unused components stay
  // zero.
  size_t vectors = (static_cast<size_t>(constants_.ValuesCount()) + 3) / 4;
  packedOffsets_.assign(vectors, glm::vec4(0));
  packedWeights_.assign(vectors, glm::vec4(0));
}

void GaussianBlurRenderer::ApplyBlur(PostProcessor& pp, RenderTexture& source,
                                     RenderTexture& temporary, RenderTexture& destination,
                                     float radius, float colorBoost, bool alpha) {
  const Snid& id = Snid::Get();
  blurAlpha_.set_enabled(alpha);
  material_->SetFloat(id.ColorBoost, colorBoost);
  // Must precede the packing loop, which reads the offsets and weights for this radius.
  constants_.Evaluate(radius);
  // The shader reads the float arrays four to a vector.
  for (size_t i = 0; i < constants_.Offsets().size(); ++i) {
    // Value 5 lands in vector 1, component 1. The arrays aren't resized here, so there may be no
    // more offsets than ValuesCount() reported.
    packedOffsets_[i / 4][static_cast<int>(i % 4)] = constants_.Offsets()[i];
    packedWeights_[i / 4][static_cast<int>(i % 4)] = constants_.Weights()[i];
  }
  material_->SetVectorArray(id.BlurOffsets, packedOffsets_);
  material_->SetVectorArray(id.BlurWeights, packedWeights_);
  material_->SetVector(id.TexelSizeAndDir,
                       {1.0f / static_cast<float>(std::max(source.Width(), 1)), 0, 0, 0});
  pp.Blit(&temporary, &source, *material_, FilterMode::Bilinear);
  // Only the step direction changes between the passes. `temporary` must be a different picture
  // from `source` and `destination`, as each blit reads one while writing the other.
  material_->SetVector(id.TexelSizeAndDir,
                       {0, 1.0f / static_cast<float>(std::max(temporary.Height(), 1)), 0, 0});
  pp.Blit(&destination, &temporary, *material_, FilterMode::Bilinear);
}
