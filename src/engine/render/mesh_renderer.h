#pragma once
// Draws a mesh with one material per sub-mesh at its object's transform.
//
// The last material serves the sub-meshes beyond the list. With `useLightProbes` the renderer
// is lit by the light probes around it, with `useReflectionProbes` it reflects the probe whose
// box holds it; both reach the shader as per-renderer values ("_SH", "_ReflectionCube",
// "_ReflectionIntensity"), as do the values of `Properties()`.

#include <vector>

#include "engine/render/material.h"
#include "engine/render/mesh.h"
#include "engine/render/render_component.h"

class MeshRenderer : public RenderComponent {
  REFLECTED;

 public:
  Ptr<Mesh> mesh;
  Ptr<Material> material;  // the first material; the rest are set with SetMaterials
  bool castShadows = true;
  bool receiveShadows = true;
  bool useLightProbes = false;
  bool useReflectionProbes = true;

  void SetMaterials(std::vector<Ptr<Material>> materials);
  std::vector<Ptr<Material>> Materials() const;

  // Values for this renderer only, over its materials' own.
  PropertyBlock& Properties() { return block_; }

  // The mesh's bounds in world space.
  Bounds WorldBounds() const;

  void CollectDraws(Camera& camera, std::vector<DrawItem>& out) override;

 private:
  void UpdateProbeValues(const Bounds& bounds);

  std::vector<Ptr<Material>> more_;  // materials of sub-meshes 1 and up
  PropertyBlock block_;
};
