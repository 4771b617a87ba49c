#pragma once
// The passes of the post-processing chain, each a plain object owned by the post-processor,
// which owns every picture and material they make through it:
// - `PostProcessorRenderer`: the camera picture, the low-resolution pre-composition (bloom, tone
//   curve, vignette, the blur picture) and the final composition with colour correction;
// - `SceneDownsampler`: the bright pass, and in bloom-and-depth mode the scene at a quarter with
//   its packed depth ("MOTION_BLUR" and "DEPTH_OF_FIELD" switch what the shaders keep);
// - `BloomRenderer`: the bright pass at 128 lines, blurred across and down.

#include <glm/vec4.hpp>

#include <memory>

#include "engine/render/material.h"
#include "engine/render/render_texture.h"
#include "engine/render/texture.h"
#include "engine/runtime/object.h"
#include "render/post/render_maths.h"

class Camera;
class GaussianBlurRenderer;
class RenderTargetSet;
class PostProcessor;
class VignetteEffect;
struct ColorCorrectionSettings;

class PostProcessorRenderer {
 public:
  void Activate(PostProcessor& pp, bool bloomAndDepth);
  // The low-resolution part of the picture; `scene` is none in bloom-only mode, `blur` none
  // without depth of field or motion blur, `vignette` none without an active one.
  void PreCompose(RenderTexture* scene, RenderTexture* blur, RenderTexture& bloom,
                  const VignetteEffect* vignette, float speedKmh, const Camera& camera,
                  float hdrRange, float hdrLinearity);
  // Writes the screen once: the camera picture, the pre-composition and the colour correction.
  void FinalCompose(const ColorCorrectionSettings& settings, float saturationFactor);

  RenderTexture* CameraRT() const { return cameraRT_.get(); }
  RenderTexture* PrecomposeRT() const { return precomposeRT_.get(); }
  const Ptr<RenderTexture>& CameraRTPtr() const { return cameraRT_; }

 private:
  PostProcessor* pp_ = nullptr;
  Ptr<RenderTexture> cameraRT_, precomposeRT_;
  Ptr<Material> precompose_, finalCompose_;
  MaterialKeywordWrapper blur_;
  FilterMode cameraRtFilterMode_ = FilterMode::Point;
};

class SceneDownsampler {
 public:
  // The pictures one downsampling gives; bloom-only mode has only the 4×4 bright pass.
  struct Output {
    RenderTexture* colorDepth_4x2 = nullptr;
    RenderTexture* brightpass_4x2 = nullptr;
    RenderTexture* colorDepth_4x4 = nullptr;
    RenderTexture* brightpass_4x4 = nullptr;
  };

  virtual ~SceneDownsampler() = default;
  // Makes and activates the downsampler of the mode over the camera picture.
  static std::unique_ptr<SceneDownsampler> Create(PostProcessor& pp, RenderTexture& cameraRT,
                                                  bool bloomOnly);
  virtual Output Render(float bloomThreshold, float bloomIntensity) = 0;
  virtual void Activate() = 0;

 protected:
  SceneDownsampler(PostProcessor& pp, RenderTexture& cameraRT) : pp_(&pp), cameraRT_(&cameraRT) {}
  PostProcessor* pp_;
  RenderTexture* cameraRT_;
};

class SceneDownsamplerBloomOnly : public SceneDownsampler {
 public:
  SceneDownsamplerBloomOnly(PostProcessor& pp, RenderTexture& cameraRT)
      : SceneDownsampler(pp, cameraRT) {}
  Output Render(float bloomThreshold, float bloomIntensity) override;
  void Activate() override;

 private:
  Ptr<RenderTexture> brightpassRT_4x4_;
  Ptr<Material> downsample_4x4_SimpleMaterial_;
};

// At each size the colour with depth and the bright pass come from one draw into both pictures,
// when the device can draw into two at once; else (with a warning) from a pass each.
class SceneDownsamplerBloomAndDepth : public SceneDownsampler {
 public:
  SceneDownsamplerBloomAndDepth(PostProcessor& pp, RenderTexture& cameraRT);
  ~SceneDownsamplerBloomAndDepth() override;
  Output Render(float bloomThreshold, float bloomIntensity) override;
  void Activate() override;

  // False draws a pass for each picture even where one draw could write both.
  bool drawBothAtOnce = true;
  // Whether the last `Render` drew each size's two pictures in one draw.
  bool DrewBothAtOnce() const { return drewBothAtOnce_; }

 private:
  // One size's two pictures from `source`: through the pass with two outputs into `setup`, or
  // through passes 0 and 1 into each picture.
  bool DrawBoth(RenderTargetSet& setup, int bothPass, Texture* source, Material& material,
                FilterMode filter);

  Ptr<RenderTexture> colorDepthRT_4x2_, brightpassRT_4x2_, colorDepthRT_4x4_, brightpassRT_4x4_;
  Ptr<RenderTargetSet> downsample_4x2_Setup_, downsample_4x4_Setup_;
  Ptr<Material> downsample_4x2_Material_, downsample_2x2_SimpleMaterial_;
  MaterialKeywordWrapper motionBlur_, depthOfField_;
  int bothPass_4x2_ = -1, bothPass_4x4_ = -1;  // the passes with two outputs; -1 when absent
  bool drewBothAtOnce_ = false;
};

class BloomRenderer {
 public:
  static constexpr int BloomHeight = 128;

  BloomRenderer();
  ~BloomRenderer();
  void Activate(PostProcessor& pp);
  // The bloom picture of this frame ("Bloom0_tinyRes").
  RenderTexture* Render(RenderTexture& brightpass, float saturationFactor, float boost,
                        float softness);
  RenderTexture* Bloom() const { return bloomRT0_.get(); }

 private:
  PostProcessor* pp_ = nullptr;
  Ptr<RenderTexture> bloomRT0_, bloomRT1_;
  Ptr<Material> bloomDownsampleMaterial_;
  std::unique_ptr<GaussianBlurRenderer> gaussianBlur_;
};
