/*
 * Runs the drawing steps that turn the camera picture into the final screen. A `SceneDownsampler`
 * shrinks the camera picture and extracts its bright parts, `BloomRenderer` shrinks and blurs
 * those, `PreCompose` merges bloom, blur, vignette and tone curve at low resolution, and
 * `FinalCompose` joins that with the full camera picture and writes the screen. Each step reads
 * pictures written by the one before, so the order within a frame matters. `Activate` must come
 * before any drawing, since it makes the pictures and materials that the drawing methods use
 * unchecked.
 */
#include "render/post/post_processor_renderers.h"

#include <algorithm>
#include <cmath>

#include "core/log.h"
#include "customization/material_utils.h"
#include "engine/render/camera.h"
#include "engine/render/material.h"
#include "engine/render/render_target_set.h"
#include "engine/render/render_texture.h"
#include "engine/render/shader.h"
#include "engine/runtime/scene_object.h"
#include "render/post/gaussian_blur_renderer.h"
#include "render/post/post_processor.h"

// --- PostProcessorRenderer ---

void PostProcessorRenderer::Activate(PostProcessor& pp, bool bloomAndDepth) {
  pp_ = &pp;
  cameraRT_ = pp.CreateCameraRenderTexture();
  precomposeRT_ = bloomAndDepth ? pp.CreateRenderTexture("Precomposed_4x2", 4, 2)
                                : pp.CreateRenderTexture("Precomposed_4x4", 4, 4);
  // When the camera picture has exactly the screen's size, each screen pixel matches one texel and
  // point sampling loses nothing; a scaled picture needs interpolation. The choice, and the
  // keyword that goes with it, is made only here, so a change of size needs another `Activate`.
  cameraRtFilterMode_ = cameraRT_->Width() == RenderTexture::ScreenWidth() &&
                                cameraRT_->Height() == RenderTexture::ScreenHeight()
                            ? FilterMode::Point
                            : FilterMode::Bilinear;
  precompose_ = pp.CreateMaterial("Postprocess/PreCompose", false);
  finalCompose_ = pp.CreateMaterial("Postprocess/Compose", true);
  if (cameraRtFilterMode_ == FilterMode::Point) finalCompose_->EnableKeyword("CAMERA_RT_EXACT");
  blur_ = MaterialKeywordWrapper(precompose_, "_BLUR", false);
}

void PostProcessorRenderer::PreCompose(RenderTexture* scene, RenderTexture* blur,
                                       RenderTexture& bloom, const VignetteEffect* vignette,
                                       float speedKmh, const Camera& camera, float hdrRange,
                                       float hdrLinearity) {
  const Snid& id = Snid::Get();
  if (vignette) {
    // A curve without keys means a vignette that does not depend on speed.
    const float i = vignette->intensityOverSpeed.Keys().empty()
                        ? 1.0f
                        : vignette->intensityOverSpeed.Evaluate(speedKmh);
    float f = 0.0f;
    if (SceneObject* o = camera.GameObject()) f = std::abs(o->Forward().x);
    const float b = vignette->beginRadius, e = vignette->expandRadius;
    const float span = (b + e) * (b + e) - b * b;
    const float k = span != 0.0f ? f * i * vignette->color.a / span : 0.0f;
    // With these two constants, x * r * r + y is 0 at radius b and reaches f * i * alpha at radius
    // b + e. For b = 0.5, e = 0.5 and a strength of 0.6, span is 0.75, k is 0.8 and y is -0.2, so
    // radius 1 gives 0.6. A zero span leaves k at 0, which means no vignette instead of a division
    // by zero.
    precompose_->SetVector(id.VignetteConst, {k, -k * b * b, 0, 0});
    precompose_->SetVector(id.VignetteColor, vignette->color);
  } else {
    // The material keeps its values between frames, so the last vignette has to be cleared
    // explicitly.
    precompose_->SetVector(id.VignetteConst, glm::vec4(0));
    precompose_->SetVector(id.VignetteColor, {0, 0, 0, 1});
  }
  blur_.set_enabled(blur != nullptr);
  if (blur) MaterialSetupUtils::SetTexture(*precompose_, id.BlurTex, blur, FilterMode::Bilinear);
  const float r = hdrRange != 0.0f ? hdrRange : 1.0f, l = hdrLinearity;
  // x and y are the coefficients of a curve x * c * c + y * c. Linearity 1 gives x = 0 and y = 1,
  // which leaves c unchanged; linearity 0 gives a curve that flattens out at 1 when c equals the
  // range. For r = 2 and l = 0, x is -0.25 and y is 1, so c = 2 maps to 1.
  const float x = -1.0f / (r * r) + (1.0f / (r * r)) * l;
  const float y = 2.0f / r + (1.0f - 2.0f / r) * l;
  precompose_->SetVector(id.HdrConst, {x, y, r, 0});
  MaterialSetupUtils::SetTexture(*precompose_, id.BloomTex, &bloom, FilterMode::Bilinear);
  pp_->Blit(precomposeRT_.get(), scene, *precompose_, FilterMode::Point);
}

void PostProcessorRenderer::FinalCompose(const ColorCorrectionSettings& s, float saturationFactor) {
  const Snid& id = Snid::Get();
  const float sat = s.saturation * saturationFactor;
  const glm::vec4 &shadow = s.shadowColor, &highlight = s.highlightColor;
  // The first constant holds the shadow tint and the second the step from shadow to highlight, so
  // first + t * second blends between them. Mid-grey (0.5) is the neutral tint: with both colours
  // at 0.5, balance 0.5 and saturation 1, the constants are (1, 1, 1, 0) and (0, 0, 0, 0).
  finalCompose_->SetVector(id.ColorCorrectionConst1,
                           {sat * (shadow.r + 0.5f), sat * (shadow.g + 0.5f),
                            sat * (shadow.b + 0.5f), 2.0f * s.splitToningBalance - 1.0f});
  finalCompose_->SetVector(id.ColorCorrectionConst2,
                           {sat * (highlight.r - shadow.r), sat * (highlight.g - shadow.g),
                            sat * (highlight.b - shadow.b), 1.0f - sat});
  MaterialSetupUtils::SetTexture(*finalCompose_, id.PreComposeTex, precomposeRT_,
                                 FilterMode::Bilinear);
  pp_->Blit(nullptr, cameraRT_.get(), *finalCompose_, cameraRtFilterMode_);
}

// --- SceneDownsampler ---

std::unique_ptr<SceneDownsampler> SceneDownsampler::Create(PostProcessor& pp,
                                                           RenderTexture& cameraRT,
                                                           bool bloomOnly) {
  std::unique_ptr<SceneDownsampler> d;
  if (bloomOnly) {
    d = std::make_unique<SceneDownsamplerBloomOnly>(pp, cameraRT);
  } else {
    d = std::make_unique<SceneDownsamplerBloomAndDepth>(pp, cameraRT);
  }
  // Separate from the constructor because a virtual call made in the base constructor would not
  // reach the derived class. The result keeps a plain pointer to `cameraRT`, which must outlive
  // it.
  d->Activate();
  return d;
}

void SceneDownsamplerBloomOnly::Activate() {
  brightpassRT_4x4_ = pp_->CreateRenderTexture("BrightPass_4x4", 4, 4);
  downsample_4x4_SimpleMaterial_ = pp_->CreateMaterial("Postprocess/Downsample_4x4_Simple", false);
  MaterialSetupUtils::SetTexelSize(*downsample_4x4_SimpleMaterial_, *cameraRT_);
}

SceneDownsampler::Output SceneDownsamplerBloomOnly::Render(float bloomThreshold,
                                                           float bloomIntensity) {
  const Snid& id = Snid::Get();
  downsample_4x4_SimpleMaterial_->SetFloat(id.BloomThreshold, bloomThreshold);
  // The same quarter is applied in the bloom-and-depth downsampler, so an intensity setting is
  // scaled alike in both modes.
  downsample_4x4_SimpleMaterial_->SetFloat(id.BloomIntensity, bloomIntensity * 0.25f);
  pp_->Blit(brightpassRT_4x4_.get(), cameraRT_, *downsample_4x4_SimpleMaterial_,
            FilterMode::Bilinear);
  Output out;
  out.brightpass_4x4 = brightpassRT_4x4_.get();
  return out;
}

SceneDownsamplerBloomAndDepth::SceneDownsamplerBloomAndDepth(PostProcessor& pp,
                                                             RenderTexture& cameraRT)
    : SceneDownsampler(pp, cameraRT) {}
SceneDownsamplerBloomAndDepth::~SceneDownsamplerBloomAndDepth() = default;

void SceneDownsamplerBloomAndDepth::Activate() {
  colorDepthRT_4x2_ = pp_->CreateRenderTexture("ColorDepth_4x2", 4, 2);
  brightpassRT_4x2_ = pp_->CreateRenderTexture("BrightPass_4x2", 4, 2);
  // The order inside a set matters: `DrawBoth` writes the first picture with pass 0 and the second
  // with pass 1, so colour with depth comes first and the bright pass second.
  downsample_4x2_Setup_ = New<RenderTargetSet>(colorDepthRT_4x2_, brightpassRT_4x2_);
  colorDepthRT_4x4_ = pp_->CreateRenderTexture("ColorDepth_4x4", 4, 4);
  brightpassRT_4x4_ = pp_->CreateRenderTexture("BrightPass_4x4", 4, 4);
  downsample_4x4_Setup_ = New<RenderTargetSet>(colorDepthRT_4x4_, brightpassRT_4x4_);
  downsample_4x2_Material_ = pp_->CreateMaterial("Postprocess/Downsample_4x2", false);
  MaterialSetupUtils::SetTexelSize(*downsample_4x2_Material_, *cameraRT_);
  downsample_2x2_SimpleMaterial_ = pp_->CreateMaterial("Postprocess/Downsample_2x2_Simple", false);
  MaterialSetupUtils::SetTexelSize(*downsample_2x2_SimpleMaterial_, *brightpassRT_4x2_);
  motionBlur_ = MaterialKeywordWrapper(downsample_4x2_Material_, "MOTION_BLUR", false);
  depthOfField_ = MaterialKeywordWrapper(downsample_2x2_SimpleMaterial_, "DEPTH_OF_FIELD", false);
  for (auto [material, pass] : {std::pair{downsample_4x2_Material_.get(), &bothPass_4x2_},
                                std::pair{downsample_2x2_SimpleMaterial_.get(), &bothPass_4x4_}}) {
    *pass = material->GetShader()->FindPass("ColorAndBright");
    if (*pass < 0)
      Log::Warning("\"" + material->name +
                   "\" has no pass \"ColorAndBright\"; its two pictures are drawn one pass each");
  }
}

bool SceneDownsamplerBloomAndDepth::DrawBoth(RenderTargetSet& setup, int bothPass, Texture* source,
                                             Material& material, FilterMode filter) {
  // A failed draw into both pictures falls through to the two single passes, so both are written
  // either way.
  if (drawBothAtOnce && bothPass >= 0 && pp_->Blit(setup, source, material, filter, bothPass))
    return true;
  pp_->Blit(&setup.First(), source, material, filter, 0);
  pp_->Blit(&setup.Second(), source, material, filter, 1);
  return false;
}

SceneDownsampler::Output SceneDownsamplerBloomAndDepth::Render(float bloomThreshold,
                                                               float bloomIntensity) {
  const Snid& id = Snid::Get();
  motionBlur_.set_enabled(PostProcessor::IsMotionBlurActive());
  depthOfField_.set_enabled(DepthOfFieldEffect::Active());
  downsample_4x2_Material_->SetFloat(id.BloomThreshold, bloomThreshold);
  downsample_4x2_Material_->SetFloat(id.BloomIntensity, bloomIntensity * 0.25f);
  bool once = DrawBoth(*downsample_4x2_Setup_, bothPass_4x2_, cameraRT_, *downsample_4x2_Material_,
                       FilterMode::Point);
  // The second draw has two inputs, colour with depth as its source and this bright pass, so both
  // 4x2 pictures must already be drawn.
  MaterialSetupUtils::SetTexture(*downsample_2x2_SimpleMaterial_, id.BrightpassTex,
                                 brightpassRT_4x2_, FilterMode::Bilinear);
  // `DrawBoth` stands left of `&&` on purpose: with `once` first, a fallback at the first size
  // would skip drawing the second size altogether.
  once = DrawBoth(*downsample_4x4_Setup_, bothPass_4x4_, colorDepthRT_4x2_.get(),
                  *downsample_2x2_SimpleMaterial_, FilterMode::Bilinear) &&
         once;
  drewBothAtOnce_ = once;
  return {colorDepthRT_4x2_.get(), brightpassRT_4x2_.get(), colorDepthRT_4x4_.get(),
          brightpassRT_4x4_.get()};
}

// --- BloomRenderer ---

BloomRenderer::BloomRenderer() = default;
// Defined here, where `GaussianBlurRenderer` is a complete type, as its `unique_ptr` needs for
// deletion.
BloomRenderer::~BloomRenderer() = default;

void BloomRenderer::Activate(PostProcessor& pp) {
  pp_ = &pp;
  // As many lines as `BloomHeight` whatever the screen, as wide as its aspect asks.
  const int w = RenderTexture::ScreenWidth(), h = std::max(RenderTexture::ScreenHeight(), 1);
  // Integer division rounds down: a 1920 x 1080 screen gives 1920 * 128 / 1080 = 227. The lower
  // bounds on height and width avoid a division by zero and an empty picture.
  const int width = std::max(w * BloomHeight / h, 1);
  bloomRT0_ = pp.CreateRenderTextureFixedSize("Bloom0_tinyRes", width, BloomHeight);
  bloomRT1_ = pp.CreateRenderTextureFixedSize("Bloom1_tinyRes", width, BloomHeight);
  bloomDownsampleMaterial_ = pp.CreateMaterial("Postprocess/Downsample_8x4_bloom", false);
  MaterialSetupUtils::SetTexelSize(*bloomDownsampleMaterial_, *bloomRT0_);
  gaussianBlur_ = std::make_unique<GaussianBlurRenderer>(pp, GaussianBlurSampleCount::Taps_9);
}

RenderTexture* BloomRenderer::Render(RenderTexture& brightpass, float saturationFactor, float boost,
                                     float softness) {
  bloomDownsampleMaterial_->SetFloat(Snid::Get().BloomSaturationFactor, saturationFactor);
  pp_->Blit(bloomRT0_.get(), &brightpass, *bloomDownsampleMaterial_, FilterMode::Bilinear);
  // The blur starts from and ends in `bloomRT0_`, with `bloomRT1_` as the second picture it needs.
  // The returned pointer therefore shows this frame's bloom only until the next `Render`
  // overwrites it.
  gaussianBlur_->ApplyBlur(*pp_, *bloomRT0_, *bloomRT1_, *bloomRT0_, softness, boost, true);
  return bloomRT0_.get();
}
