/*
 * Turns the impostors a camera can see into one mesh of quads and queues it for that camera. Each
 * call checks the buffers against maxStreaksInBatch, queries the registry, writes four vertices
 * and colours per streak, collapses quads left from the previous call, uploads, draws and swaps
 * the mesh. The quads are built in world space from the camera's axes, so the result suits only
 * the camera passed in.
 */
#include "render/reflection/streaky_lights_renderer.h"

#include <glm/geometric.hpp>

#include <algorithm>
#include <cstdint>

#include "engine/render/camera.h"
#include "engine/render/material.h"
#include "engine/render/mesh.h"
#include "engine/render/shader.h"
#include "engine/render/texture.h"
#include "engine/runtime/optional_reference.h"
#include "engine/runtime/scene_object.h"
#include "render/post/render_maths.h"

REFLECT(StreakyLightsRenderer, Component, OPTIONAL(streaksAtlas), FIELD(maxStreaksInBatch),
        FIELD(distanceFadeBegin), FIELD(distanceFadeEnd));

void StreakyLightsRenderer::Awake() {
  ValidateGraphicsResources();
}

void StreakyLightsRenderer::OnDestroy() {
  if (mesh_) mesh_->DestroyImmediate();
  mesh_.reset();
  material_ = nullptr;
}

// Runs before each draw as well as in Awake, so a changed maxStreaksInBatch takes effect on the
// next call. When nothing has changed it allocates nothing.
void StreakyLightsRenderer::ValidateGraphicsResources() {
  const size_t count = static_cast<size_t>(std::max(0, maxStreaksInBatch));
  if (visibleImpostors_.capacity() != count) {
    visibleImpostors_ = {};
    visibleImpostors_.reserve(count);
  }
  if (!material_) {
    material_ = New<Material>(Shader::Find(kShader));
    material_->name = kShader;
  }
  // The mesh's fixed uv and index data are sized for the old count, so a new count drops the mesh
  // too and the block below rebuilds it.
  if (vertices_.size() != 4 * count) {
    vertices_.assign(4 * count, DummyVertex);
    colors_.assign(4 * count, DummyColor);
    if (mesh_) mesh_->DestroyImmediate();
    mesh_.reset();
  }
  if (!mesh_) {
    mesh_ = std::make_unique<DynamicMesh>("StreakyLightsMesh");
    std::vector<glm::vec2> uv(4 * count);
    std::vector<std::uint16_t> indices;
    indices.reserve(6 * count);
    for (size_t q = 0; q < count; ++q) {
      uv[4 * q + 0] = {0, 0};
      uv[4 * q + 1] = {1, 0};
      uv[4 * q + 2] = {0, 1};
      uv[4 * q + 3] = {1, 1};
      auto a = static_cast<std::uint16_t>(4 * q);
      indices.insert(indices.end(),
                     {a, static_cast<std::uint16_t>(a + 1), static_cast<std::uint16_t>(a + 2),
                      static_cast<std::uint16_t>(a + 2), static_cast<std::uint16_t>(a + 1),
                      static_cast<std::uint16_t>(a + 3)});
    }
    std::fill(vertices_.begin(), vertices_.end(), DummyVertex);
    std::fill(colors_.begin(), colors_.end(), DummyColor);
    mesh_->SetPersistentVertices(vertices_);
    mesh_->SetPersistentUv0(uv);
    mesh_->SetPersistentColors(colors_);
    mesh_->SetPersistentIndices(indices);
    // Every vertex is a dummy again. Keeping the old index could send the clean-up loop in
    // RenderStreaks past the end of a shorter array.
    firstDummyVertexIndex_ = 0;
  }
}

// Linear in squared distance, which saves a square root per streak. With the fade from 50 to 100,
// span is 10000 - 2500 = 7500, so a streak at 75 gets (10000 - 5625) / 7500, about 0.58. A start
// at or beyond the end gives a hard cut at the end distance.
float StreakyLightsRenderer::Fade(float squareDistance) const {
  const float end = distanceFadeEnd * distanceFadeEnd;
  const float span = end - distanceFadeBegin * distanceFadeBegin;
  if (span <= 0) return squareDistance <= end ? 1.0f : 0.0f;
  return std::min((end - squareDistance) / span, 1.0f);
}

void StreakyLightsRenderer::RenderStreaks(Camera& camera, int layer) {
  ValidateGraphicsResources();
  StreakyLightsScene::RemoveMarkedImpostors();
  StreakyLightsScene::QueryVisibleImpostors(visibleImpostors_, camera, distanceFadeEnd,
                                            maxStreaksInBatch);
  SceneObject* o = camera.GameObject();
  const glm::vec3 eye = o ? o->Position() : glm::vec3(0);
  const glm::vec3 right = o ? o->Right() : glm::vec3(1, 0, 0);
  const glm::vec3 upAxis = o ? o->Up() : glm::vec3(0, 1, 0);
  const StreakyLightAsset* cached = nullptr;
  glm::vec3 scaledRight(0), up(0), down(0);
  glm::vec4 color(1);
  float cell = 0;
  bool attenuate = false;
  const int count = static_cast<int>(visibleImpostors_.size());
  for (int q = 0; q < count; ++q) {
    const StreakyLightsScene::RenderItem& item = visibleImpostors_[static_cast<size_t>(q)];
    const StreakyLightAsset* asset = item.impostor->asset.get();
    if (!asset) continue;
    // Neighbours in the list that share an asset reuse its scaled axes and colour.
    if (asset != cached) {
      cached = asset;
      scaledRight = right * asset->width;
      up = upAxis * asset->heightUp;
      down = -upAxis * asset->heightDown;
      color = asset->color;
      cell = static_cast<float>(std::clamp(asset->textureIndex, 0, 255));
      attenuate = asset->attenuateByDirection;
    }
    const glm::vec3 p = item.position;
    const auto v = static_cast<size_t>(4 * q);
    vertices_[v + 0] = p + up - scaledRight;
    vertices_[v + 1] = p + up + scaledRight;
    vertices_[v + 2] = p + down - scaledRight;
    vertices_[v + 3] = p + down + scaledRight;
    float f = Fade(item.squareDistance);
    if (attenuate) {
      glm::vec3 toEye = eye - p;
      float l = glm::length(toEye);
      // A source at the eye has no direction; the zero vector makes the factor 0 instead of
      // dividing by zero.
      glm::vec3 dir = l < 0.00001f ? glm::vec3(0) : toEye / l;
      // Full strength when the source faces the eye, nothing from the side or behind.
      f *= std::max(0.0f, glm::dot(item.impostor->Forward(), dir));
    }
    glm::vec4 c;
    // The fade darkens the colour itself, since alpha is taken by the atlas cell and cannot carry
    // opacity. The asset's own alpha is not used.
    for (int k = 0; k < 3; ++k) c[k] = ColorChannelToByte(color[k] * f) / 255.0f;
    c.a = cell / 255.0f;  // the atlas cell rides in the alpha byte
    for (int k = 0; k < 4; ++k) colors_[v + static_cast<size_t>(k)] = c;
  }
  // Only the vertices the previous call used and this one does not need resetting: after 10
  // streaks and then 7, those are 28 to 39.
  for (int i = 4 * count; i < firstDummyVertexIndex_; ++i) {
    vertices_[static_cast<size_t>(i)] = DummyVertex;
    colors_[static_cast<size_t>(i)] = DummyColor;
  }
  firstDummyVertexIndex_ = 4 * count;
  mesh_->SetDynamicVertices(vertices_);
  mesh_->SetDynamicColors(colors_);
  if (streaksAtlas && streaksAtlas->Atlas())
    material_->SetTexture("_MainTex", Ptr<Texture>(streaksAtlas->Atlas()));
  material_->SetFloat("_WidthInTextureSpace",
                      streaksAtlas ? streaksAtlas->WidthInTextureSpace() : 1.0f);
  // The vertices are already in world space, hence the identity matrix. The draw takes the current
  // mesh, so the swap has to follow it.
  camera.DrawMesh(mesh_->currentPtr(), glm::mat4(1.0f), material_, layer);
  mesh_->Swap();
}
