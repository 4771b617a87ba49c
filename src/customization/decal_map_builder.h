#pragma once

// Decals on a car: the layers of the three decal views (LEFT, TOP, RIGHT) are projected from a
// plane beside or above the car onto the car-paint meshes and drawn into the car's paint map, in
// the band of the body's texture layout that belongs to each view. `ProjectionPlane` is that
// plane; the decal editor intersects touch rays with it.
//
//   decals->InitDecalDisplayEntries(geometry->MeshRenderers());
//   decals->DrawDecals(paintMap, data);
//
// Editing one layer redraws only that layer: BeginEdit makes two caches, CacheLayers fills them
// with what lies under and over the edited layer, DrawLayer composes cache, layer and cache
// again, EndEdit frees them. While a layer moves only the texels it left and the texels it
// covers now are drawn (within its view's band); the rest of the map keeps what
// it shows. The builder is a shared service: its
// display entries and caches belong to the car last dressed or edited. Main thread only.

#include <array>
#include <optional>
#include <vector>

#include <glm/mat4x4.hpp>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include "customization/car_customization_data.h"
// After the records its inline members need.
#include "car_scene/looks/car_geometry.h"
#include "core/injector.h"
#include "engine/render/gpu.h"
#include "engine/render/material.h"
#include "engine/render/mesh.h"
#include "engine/render/render_texture.h"
#include "engine/runtime/object.h"
#include "engine/runtime/reflection.h"
#include "wire/DecalView.h"

class CarAssetManager;
class CarCustomizationData;
class DecalLibrary;
class Decal;
class GPUQualitySettings;
class SceneObject;
class Settings;
namespace wire {
class DecalLayer;
}

class ProjectionPlane {
 public:
  ProjectionPlane() = default;
  ProjectionPlane(const glm::vec3& origin, const glm::vec3& axisX, const glm::vec3& axisY);

  // Plane coordinates of where the ray meets the plane; not finite for a ray along the plane.
  glm::vec2 IntersectRay(const glm::vec3& rayOrigin, const glm::vec3& rayDirection) const;
  // World to decal space: x and y run 0..1 over the decal (2 |size| metres along each turned
  // axis), z is the distance from the plane through the decal's centre. A negative x mirrors.
  glm::mat4 WorldToDecal(const glm::vec2& centerInPlane, const glm::vec2& sizeInMeters,
                         float angle) const;

  glm::vec3 origin{0}, normal{0}, axisX{0}, axisY{0};
};

class DecalMapBuilder : public Object {
  REFLECTED;

 public:
  static constexpr float PROJECTION_PLANE_WIDTH = 4.0f;
  static constexpr float PROJECTION_PLANE_HEIGHT = 2.0f;

  struct DecalDisplayEntry {
    Ptr<Mesh> decalMesh;
    Ref<SceneObject> transform;
    std::vector<int> subMeshes;  // the car-paint sub-meshes of the renderer
  };

  Inject<CarAssetManager> carAssetManager{this};
  Inject<GPUQualitySettings> gpuQualitySettings{this};

  void InitDecalDisplayEntries(
      const std::vector<CarBodyComponents::MeshRendererCache>& meshRenderers);
  const std::vector<DecalDisplayEntry>& DecalDisplayEntries() const { return decalDisplayEntries_; }

  // All layers of all views into `paintMap`, over what it holds.
  void DrawDecals(RenderTexture* paintMap, const CarCustomizationData& data);

  void BeginEdit();
  void EndEdit();
  void CacheLayers(const CarCustomizationData& data, wire::DecalView decalView,
                   int layerIndexToSkip, Texture* staticPaintMap);
  void DrawLayer(RenderTexture* paintMap, const CarCustomizationData& data,
                 wire::DecalView decalView, int layerIndexToUpdate);
  // The texels of `target` under one layer: the map's rectangle of every car triangle that the
  // decal's square reaches, within the view's band; empty when it reaches none.
  IntRect LayerRegion(const CarCustomizationData& data, wire::DecalView decalView, int layerIndex,
                      const RenderTexture& target);
  bool Editing() const { return prevLayersCacheMap_ != nullptr; }

  static ProjectionPlane GetProjectionPlane(const SceneObject& carbody, wire::DecalView decalView);
  // The u range of the paint map that holds the view's decals.
  static glm::vec2 GetDecalViewUVArea(wire::DecalView decalView);
  // That range as texels of `target`, the whole height.
  static IntRect ViewBand(const RenderTexture& target, wire::DecalView decalView);
  static glm::mat4 getDecalProjector(const Decal& decal, const wire::DecalLayer& decalInfo,
                                     const ProjectionPlane& plane);

 protected:
  void PostConstruct();

 private:
  void RenderDecalMeshes(const CarCustomizationData& data, wire::DecalView decalView,
                         int layerIndexBegin, int layerIndexEnd, Material* materialImage,
                         Material* materialShape, const glm::vec2& pixelSize);
  Ptr<RenderTexture> MakeCache(const char* name) const;
  // The decal materials, made when a decal is first drawn.
  void MakeMaterials();

  std::vector<DecalDisplayEntry> decalDisplayEntries_;
  Ptr<Material> layersCacheMaterial_, layersCacheMaterialShape_;
  Ptr<Material> currLayerMaterial_, currLayerMaterialShape_;
  Ptr<RenderTexture> prevLayersCacheMap_, nextLayersCacheMap_;
  // Where the edited layer was drawn last (empty: its whole band is redrawn next), what the last
  // DrawLayer redrew, and the cut that drawing keeps to while set.
  IntRect lastLayerRegion_, redrawn_;
  std::optional<IntRect> cut_;
  // The triangles under the edited layer, one small mesh per display entry (null: none), found
  // with its region; drawing keeps to them while `onPatches_` is set.
  std::vector<Ptr<Mesh>> patches_;
  bool onPatches_ = false;
  Ptr<Material> applyNextMaterial_;  // lays the layers above the edited one over the map
};
