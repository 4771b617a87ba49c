#pragma once
// Depth of field of the bloom-and-depth chain: the quarter-size scene picture, whose alpha
// carries the packed depth, is shrunk to 180 lines, softened by a 5-tap Gaussian blur (alpha
// too) and spread over a 12-point Poisson disc as wide as the circle of confusion. The result,
// a quarter of the camera picture, is the pre-composition's blur picture: its alpha says how
// much of it replaces the sharp scene.

#include <glm/vec4.hpp>

#include <memory>

#include "engine/runtime/object.h"

class DepthOfFieldEffect;
class GaussianBlurRenderer;
class Material;
class PostProcessor;
class RenderTexture;
class Texture;

class DepthOfFieldRenderer {
 public:
  static constexpr int DofHeight = 180;
  static constexpr float GaussianBlurRadiusMin = 1.0f;
  static constexpr float GaussianBlurRadiusMax = 1.2778f;
  static constexpr float CocMin = 0.5f;
  static constexpr float CocThreshold = 1.0f;
  static constexpr float CocMax = 3.0f;

  DepthOfFieldRenderer();
  ~DepthOfFieldRenderer();

  // Makes the pictures and materials through `pp` (released with its chain).
  void Activate(PostProcessor& pp);
  // The blur picture of this frame.
  RenderTexture* Render(RenderTexture& colorDepth4x4, RenderTexture& brightpass4x4, Texture& bloom,
                        const DepthOfFieldEffect& effect);

  // What the scene's shaders pack depth with: 0 at the start distance, 1 at the stop distance.
  static glm::vec4 PreparePackAlphaConst(const DepthOfFieldEffect& effect);
  // The blur's width in texels and its strength for a circle of confusion.
  static float GaussianBlurRadius(float coc);
  static float EffectIntensity(float coc);

  // The softened picture's width: the screen's width scaled to its 180 lines.
  int DofWidth() const { return dofWidth_; }
  glm::vec4 DofTexelSize() const;

 private:
  PostProcessor* pp_ = nullptr;
  int dofWidth_ = 1;
  Ptr<RenderTexture> blurPassRT0_small_, blurPassRT1_small_, blurPassRT1_4x4_;
  Ptr<Material> depthOfFieldMaterial_, preBlurMaterial_;
  std::unique_ptr<GaussianBlurRenderer> gaussianBlur_;
};
