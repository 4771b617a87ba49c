/*
 * Turns the quarter-size scene picture into the frame's blur picture in three steps: shrink with
 * the bloom bound, Gaussian blur, then a disc-shaped spread. Activate makes the pictures,
 * materials and blur helper that Render reuses, so it has to run first. The circle of confusion
 * drives the blur radius, the disc offsets and the effect's intensity.
 */
#include "render/post/depth_of_field_renderer.h"

#include <algorithm>

#include "customization/material_utils.h"
#include "engine/render/material.h"
#include "engine/render/mesh.h"
#include "engine/render/render_texture.h"
#include "render/post/gaussian_blur_renderer.h"
#include "render/post/post_processor.h"
#include "render/post/render_maths.h"

DepthOfFieldRenderer::DepthOfFieldRenderer() = default;
DepthOfFieldRenderer::~DepthOfFieldRenderer() = default;

float DepthOfFieldRenderer::GaussianBlurRadius(float coc) {
  // A circle of 1.75 lies halfway between 0.5 and 3, giving a radius of about 1.139; values
  // outside that span are held at the end radii.
  float t = std::clamp((coc - CocMin) / (CocMax - CocMin), 0.0f, 1.0f);
  return GaussianBlurRadiusMin + (GaussianBlurRadiusMax - GaussianBlurRadiusMin) * t;
}

float DepthOfFieldRenderer::EffectIntensity(float coc) {
  // Full strength is reached at CocThreshold, well before the radius stops growing: 0.75 gives
  // 0.5, and 1 or more gives 1.
  return std::clamp((coc - CocMin) / (CocThreshold - CocMin), 0.0f, 1.0f);
}

glm::vec4 DepthOfFieldRenderer::PreparePackAlphaConst(const DepthOfFieldEffect& effect) {
  float range = effect.stopDistance - effect.startDistance;
  // A designer's empty range focuses on one distance: everything past it is out of focus.
  if (range == 0.0f) range = 1e-3f;
  // Scale and offset of a linear ramp, distance * x + y. Start 10 and stop 30 give x = 0.05 and y
  // = -0.5, so 10 maps to 0 and 30 to 1.
  return {1.0f / range, -effect.startDistance / range, 0, 1};
}

glm::vec4 DepthOfFieldRenderer::DofTexelSize() const {
  return {1.0f / static_cast<float>(DofWidth()), 1.0f / DofHeight, 0, 0};
}

void DepthOfFieldRenderer::Activate(PostProcessor& pp) {
  pp_ = &pp;
  int w = RenderTexture::ScreenWidth(), h = std::max(RenderTexture::ScreenHeight(), 1);
  // A 1920 by 1080 screen gives 320. The lower limits of 1 keep a zero screen height out of the
  // division here and a zero width out of DofTexelSize.
  dofWidth_ = std::max(w * DofHeight / h, 1);
  blurPassRT0_small_ = pp.CreateRenderTextureFixedSize("BlurPass0_small", dofWidth_, DofHeight);
  blurPassRT1_small_ = pp.CreateRenderTextureFixedSize("BlurPass1_small", dofWidth_, DofHeight);
  blurPassRT1_4x4_ = pp.CreateRenderTexture("BlurPass1_4x4", 4, 4);
  depthOfFieldMaterial_ = pp.CreateMaterial("Postprocess/DepthOfField", false);
  preBlurMaterial_ = pp.CreateMaterial("Postprocess/PreBlurDof", false);
  gaussianBlur_ = std::make_unique<GaussianBlurRenderer>(pp, GaussianBlurSampleCount::Taps_5);
}

RenderTexture* DepthOfFieldRenderer::Render(RenderTexture& colorDepth4x4,
                                            RenderTexture& brightpass4x4, Texture& bloom,
                                            const DepthOfFieldEffect& effect) {
  // Without a prior Activate there are no pictures or materials to use, so the caller gets null.
  if (!pp_) return nullptr;
  const Snid& id = Snid::Get();
  MaterialSetupUtils::SetTexelSize(*preBlurMaterial_, *blurPassRT0_small_);
  MaterialSetupUtils::SetTexture(*preBlurMaterial_, id.BloomTex, &bloom, FilterMode::Bilinear);
  pp_->Blit(blurPassRT0_small_.get(), &colorDepth4x4, *preBlurMaterial_, FilterMode::Bilinear);
  // The small picture is both source and destination: the first pass leaves its result in the
  // second small picture, so the first can be overwritten.
  gaussianBlur_->ApplyBlur(*pp_, *blurPassRT0_small_, *blurPassRT1_small_, *blurPassRT0_small_,
                           GaussianBlurRadius(effect.circleOfConfusionRadius), 1, true);
  const glm::vec4 texel = DofTexelSize();
  // The offsets are scaled by the small picture's texels because that is the picture the disc pass
  // reads, not the larger one it writes.
  auto offsets =
      PoissonDisc::PrecomputePackedOffsets({texel.x, texel.y}, effect.circleOfConfusionRadius);
  depthOfFieldMaterial_->SetVectorArray(id.Offsets, offsets);
  depthOfFieldMaterial_->SetFloat(id.DepthOfFieldIntensity,
                                  EffectIntensity(effect.circleOfConfusionRadius));
  // The mask has the blur picture's size, so its texels are read exactly where they lie.
  depthOfFieldMaterial_->SetTexture(id.MaskTex, Ptr<Texture>(&brightpass4x4));
  pp_->Blit(blurPassRT1_4x4_.get(), blurPassRT0_small_.get(), *depthOfFieldMaterial_,
            FilterMode::Bilinear);
  return blurPassRT1_4x4_.get();
}
