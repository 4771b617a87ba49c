#pragma once
// Merges a race car's body renderers into few draws.
//
// A `RendererBatcher` added to the body locator (once the car's customization is applied)
// gathers the sub-meshes below it that draw with the car's shaders and groups them by their
// material's values (`GetHash`): the paint ("Strevo/CarPaint") into the child "CarPaintBatch",
// drawn one queue early, and the other parts ("Strevo/CarSurface", "Strevo/CarGlass") into the
// batcher's own object, one sub-mesh per group, each drawn with a copy of the group's first
// material. A group of one sub-mesh stays where it was. Objects named with "driver",
// "locator_wheel" or "frontlights", and inactive ones, are left alone.
//
// From quality index 2 the car's windows are also merged into "CarWindowAlphaWrite", drawn with
// "Strevo/CarWindowAlphaWrite" only while motion blur runs, so the blur can leave the glass out.
//
// A merged sub-mesh leaves its renderer; a renderer left with nothing to draw is removed, its
// object and the locators under it stay.

#include <cstdint>
#include <string_view>
#include <vector>

#include "engine/runtime/component.h"
#include "engine/runtime/object.h"
#include "engine/runtime/reflection.h"
#include "render/batching/mesh_pieces.h"

class Material;
class Mesh;
class MeshRenderer;
class SceneObject;

class RendererBatcher : public Component {
  REFLECTED;

 public:
  // Shader prefixes of the two batches.
  static constexpr std::string_view kPaintShader = "Strevo/CarPaint";
  static constexpr std::string_view kSurfaceShader = "Strevo/CarSurface";
  static constexpr std::string_view kGlassShader = "Strevo/CarGlass";
  static constexpr std::string_view kWindowAlphaWriteShader = "Strevo/CarWindowAlphaWrite";

  // One sub-mesh of a renderer below the batcher.
  using Piece = MeshPiece;

  // The renderers of `root`'s subtree, skipping inactive objects and the excluded names.
  static void FindMeshFilters(SceneObject* root, std::vector<MeshRenderer*>& out);
  // The grouping key of a material: equal keys draw with one material.
  static std::uint32_t GetHash(const Material& material);
  static bool IsWindowMaterial(const Material* material);

  MeshRenderer* CarWindowAlphaRenderer() const { return carWindowAlphaRenderer_.get(); }

  void Awake() override;
  void LateUpdate() override;

 private:
  void CreateCarWindowAlphaWrite();
  void CombineMeshes(std::initializer_list<std::string_view> shaderPrefixes);
  void CombineChildMeshes(const std::vector<Piece>& pieces);
  void CreateMeshRenderer(SceneObject* object, int renderQueueOffset);

  std::vector<Ptr<Mesh>> subMeshes_;
  std::vector<Ptr<Material>> materials_;
  Ref<MeshRenderer> carWindowAlphaRenderer_;
};
