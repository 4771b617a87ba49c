/*
 * Draws the speed blur in two blits and works out the numbers that steer it. Activate has to run
 * first, as it makes the pictures, materials and ring mesh; without it Render returns null. Render
 * draws the colour-and-depth picture, with the bloom bound, into one picture and then streaks that
 * into the other over the ring mesh. Speed and time scale set the strength, while the focus point
 * sets the radius and its sign.
 */
#include "render/post/motion_blur_renderer.h"

#include <glm/geometric.hpp>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

#include "customization/material_utils.h"
#include "engine/render/camera.h"
#include "engine/render/material.h"
#include "engine/render/mesh.h"
#include "engine/render/render_texture.h"
#include "engine/runtime/runtime.h"
#include "engine/runtime/scene_object.h"
#include "render/post/post_processor.h"
#include "render/post/render_maths.h"

namespace {

// Rings of four vertices from the viewport's edge (z = 0) to its focus (z = 1); each pair of
// rings is joined by a frame of eight triangles and the last ring is closed.
Ptr<Mesh> MakeCustomMesh(int n, bool readable) {
  std::vector<glm::vec3> vertices;
  std::vector<std::uint16_t> indices;
  vertices.reserve(static_cast<size_t>(4 * n));
  for (int i = 0; i < n; ++i) {
    // The divisor needs n to be at least 2. With 16 rings z rises in steps of 1 / 15 and reaches
    // exactly 1 on the last.
    float z = static_cast<float>(i) / static_cast<float>(n - 1);
    vertices.insert(vertices.end(), {{0, 0, z}, {1, 0, z}, {1, 1, z}, {0, 1, z}});
  }
  // Ring k starts at vertex 4k, so k = 1 joins vertices 4..7 to 8..11 with two triangles per side.
  // Sixteen rings give 15 × 24 indices here, plus 6 for the closing quad: 366.
  for (int k = 0; k + 1 < n; ++k) {
    auto a = static_cast<std::uint16_t>(4 * k);
    auto v = [a](int d) { return static_cast<std::uint16_t>(a + d); };
    indices.insert(indices.end(),
                   {v(0), v(4), v(5), v(0), v(5), v(1), v(1), v(5), v(6), v(1), v(6), v(2),
                    v(2), v(6), v(7), v(2), v(7), v(3), v(3), v(7), v(4), v(3), v(4), v(0)});
  }
  auto last = static_cast<std::uint16_t>(4 * n - 4);
  indices.insert(indices.end(),
                 {last, static_cast<std::uint16_t>(last + 1), static_cast<std::uint16_t>(last + 3),
                  static_cast<std::uint16_t>(last + 1), static_cast<std::uint16_t>(last + 2),
                  static_cast<std::uint16_t>(last + 3)});
  auto mesh = New<Mesh>();
  mesh->name = "MotionBlurCustomGeometry";
  mesh->SetVertices(vertices);
  mesh->SetTriangles(std::span<const std::uint16_t>(indices), 0, false);
  Bounds b;
  b.center = glm::vec3(0);
  b.extents = glm::vec3(500000.0f);  // never culled
  mesh->SetBounds(b);
  if (!readable) mesh->Upload(true);
  return mesh;
}

}  // namespace

Ptr<Mesh> MotionBlurRenderer::CreateCustomMesh(bool readable) {
  return MakeCustomMesh(kSubdivisions, readable);
}

const std::array<glm::vec2, 4>& MotionBlurRenderer::ViewportEdges() {
  static const std::array<glm::vec2, 4> edges = {{{0, 0}, {1, 0}, {0, 1}, {1, 1}}};
  return edges;
}

glm::vec4 MotionBlurRenderer::PreparePackAlphaConst(const MotionBlurEffect& effect,
                                                    bool blurStaticScene) {
  float d = effect.maxDistance != 0.0f ? effect.maxDistance : 1.0f;
  return blurStaticScene ? glm::vec4(-1.0f / d, 1, -1, 1) : glm::vec4(-1.0f / d, 1, 1, 0);
}

glm::vec3 MotionBlurRenderer::GetFocusInViewport(Camera& camera) {
  SceneObject* o = camera.GameObject();
  glm::vec3 position = o ? o->Position() : glm::vec3(0);
  return camera.WorldToViewportPoint(position + glm::vec3(10000, 0, 0));
}

// From the centre (0.5, 0.5) each corner is 0.707 away, so the factor is 2.828 / 2 = 1.414; from
// the corner (0, 0) it is 3.414 / 4 = 0.854. A focus further off gives a smaller factor, which
// offsets the longer distances.
float MotionBlurRenderer::GetRadiusScaleFactor(float focusX, float focusY) {
  float sum = 0, squares = 0;
  for (const glm::vec2& corner : ViewportEdges()) {
    float d = glm::distance(corner, glm::vec2(focusX, focusY));
    sum += d;
    squares += d * d;
  }
  return squares > 0 ? sum / squares : 0.0f;
}

// A speed limit of 0 or less means full strength at any speed. Otherwise 150 km/h against a limit
// of 300, at time scale 0.25 and intensity scale 1, gives 0.5 × 0.5 = 0.25.
float MotionBlurRenderer::Strength(const MotionBlurEffect& effect, float speedKmh,
                                   float timeScale) {
  float t =
      effect.maxSpeedInKmh > 0 ? std::clamp(speedKmh / effect.maxSpeedInKmh, 0.0f, 1.0f) : 1.0f;
  return effect.intensityScale * t * std::sqrt(std::max(timeScale, 0.0f));
}

void MotionBlurRenderer::Activate(PostProcessor& pp) {
  pp_ = &pp;
  blurPassRT0_4x2_ = pp.CreateRenderTexture("BlurPass0_4x2", 4, 2);
  blurPassRT1_4x2_ = pp.CreateRenderTexture("BlurPass1_4x2", 4, 2);
  motionBlurMaterial_ = pp.CreateMaterial("Postprocess/MotionBlur", false);
  preBlurMaterial_ = pp.CreateMaterial("Postprocess/PreBlur", false);
  customMesh_ = CreateCustomMesh();
}

RenderTexture* MotionBlurRenderer::Render(RenderTexture& colorDepth4x2,
                                          RenderTexture& brightpass4x2, Texture& bloom,
                                          float speedKmh, Camera& camera,
                                          const MotionBlurEffect& effect) {
  if (!pp_) return nullptr;
  const Snid& id = Snid::Get();
  MaterialSetupUtils::SetTexture(*preBlurMaterial_, id.BloomTex, &bloom, FilterMode::Bilinear);
  pp_->Blit(blurPassRT0_4x2_.get(), &colorDepth4x2, *preBlurMaterial_, FilterMode::Bilinear);
  const float s = Strength(effect, speedKmh, static_cast<float>(Time::timeScale()));
  const glm::vec3 focus = GetFocusInViewport(camera);
  const float f = GetRadiusScaleFactor(focus.x, focus.y);
  const float radius = f * s * effect.maxBlurRadius;
  // The mask has the blur picture's size, so its texels are read exactly where they lie.
  motionBlurMaterial_->SetTexture(id.MaskTex, Ptr<Texture>(&brightpass4x2));
  MaterialSetupUtils::SetTexelSize(*motionBlurMaterial_, *blurPassRT0_4x2_);
  motionBlurMaterial_->SetVector(id.MotionBlurFocus, {focus.x, focus.y, focus.z, 0});
  // A negative z means the focus lies behind the camera, where its projection is mirrored; the
  // negative radius turns the streaks round to suit.
  motionBlurMaterial_->SetFloat(id.MotionBlurRadius, focus.z < 0 ? -radius : radius);
  motionBlurMaterial_->SetFloat(id.MotionBlurIntensity, s * effect.maxIntensity);
  pp_->Blit(blurPassRT1_4x2_.get(), blurPassRT0_4x2_.get(), *motionBlurMaterial_,
            FilterMode::Bilinear, 0, customMesh_.get());
  // The picture stays owned by this object, and the next Render draws over it.
  return blurPassRT1_4x2_.get();
}
