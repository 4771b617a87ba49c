#pragma once
// Speed-driven radial motion blur of the bloom-and-depth chain.
//
// The scene picture at a quarter of the camera's width and half its height (its alpha the
// packed depth: near scenery blurs most, the cars not at all) is streaked towards the point far
// down the track, +x, where the race is heading. The streaks are drawn over a mesh of 16 nested
// rings of four vertices ("MotionBlurCustomGeometry"), which the shader places between the
// screen's edge and that point, so the direction and length of the streak are worked out per
// vertex rather than per pixel. The blur grows with the followed car's speed and weakens in slow
// motion; its alpha says how much of it replaces the sharp scene.

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include <array>

#include "engine/runtime/object.h"

class Camera;
class Material;
class Mesh;
class MotionBlurEffect;
class PostProcessor;
class RenderTexture;
class Texture;

class MotionBlurRenderer {
 public:
  static constexpr int kSubdivisions = 16;

  // Makes the pictures and materials through `pp` (released with its chain), and the shared mesh
  // the first time.
  void Activate(PostProcessor& pp);
  // The blur picture of this frame.
  RenderTexture* Render(RenderTexture& colorDepth4x2, RenderTexture& brightpass4x2, Texture& bloom,
                        float speedKmh, Camera& camera, const MotionBlurEffect& effect);

  // What the scene's shaders pack depth with: nearer than `maxDistance` blurs, more the nearer;
  // with `blurStaticScene` off (the photo finish) the scene does not blur.
  static glm::vec4 PreparePackAlphaConst(const MotionBlurEffect& effect, bool blurStaticScene);
  // The viewport position (x, y in 0..1, z the depth in front of the camera) of the point far
  // along the world's +x axis from the camera.
  static glm::vec3 GetFocusInViewport(Camera& camera);
  // The reciprocal of the focus's mean distance to the viewport corners, weighted by distance.
  static float GetRadiusScaleFactor(float focusX, float focusY);
  // s = intensityScale × clamp01(speed / maxSpeedInKmh) × √timeScale.
  static float Strength(const MotionBlurEffect& effect, float speedKmh, float timeScale);

  // The ring mesh: 64 vertices, 366 indices, never culled; uploaded and dropped from memory
  // unless `readable`. Each activation makes its own, so that a new GL context gets new buffers.
  static Ptr<Mesh> CreateCustomMesh(bool readable = false);
  static const std::array<glm::vec2, 4>& ViewportEdges();

 private:
  PostProcessor* pp_ = nullptr;
  Ptr<RenderTexture> blurPassRT0_4x2_, blurPassRT1_4x2_;
  Ptr<Material> motionBlurMaterial_, preBlurMaterial_;
  Ptr<Mesh> customMesh_;
};
