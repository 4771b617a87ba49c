#pragma once

// Cheap contact shadows and light pools: a small mesh of textured quads ("patches"), each laid on
// the ground every frame by one ray trace, tilted to the ground and faded by its caster's height.
//
//   class MyShadow : public GroundShadow {
//     int PatchesCount() const override { return 1; }
//     void CreateShadowPatches() override { patch_ = MakePatch(0, ...); }
//   };
//
// The component draws through the `MeshRenderer` of its own object: the first refresh gives it
// the mesh "GroundShadow". Positions are in this object's local space. Disabling the component
// drops its mesh and patches; the next refresh builds them again. Main thread only.

#include <cstdint>
#include <memory>
#include <vector>

#include <glm/gtc/quaternion.hpp>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include "engine/render/mesh.h"
#include "engine/render/texture.h"
#include "engine/runtime/component.h"
#include "engine/runtime/object.h"

class SceneObject;
namespace vehicle {
class RayTracer;
}

// One quad's slots in the shared arrays of a ground shadow: vertices 4k..4k+3, indices 6k..6k+5.
class PatchMesh {
 public:
  static constexpr int vertexCount = 4;
  static constexpr int trianglesCount = 6;

  // Writes the texture coordinates and indices of patch `index`; u runs over `uvx`.
  PatchMesh(int index, std::vector<glm::vec3>& vertices, std::vector<glm::u8vec4>& colors,
            std::vector<uint32_t>& triangles, std::vector<glm::vec2>& uv, glm::vec2 uvx = {0, 1});
  virtual ~PatchMesh() = default;

  // The four positions (start-right, start-left, end-right, end-left), all with one colour.
  void Update(glm::u8vec4 color, const glm::vec3& startRight, const glm::vec3& startLeft,
              const glm::vec3& endRight, const glm::vec3& endLeft);

  int index;

 protected:
  std::vector<glm::vec3>& vertices;
  std::vector<glm::u8vec4>& colors;
};

// A patch that places itself: a trace from its caster along the light, tilted to the hit.
class ShadowPatch : public PatchMesh {
 public:
  // `width` and `length` are the caster's size; `part` the share of it the patch covers.
  ShadowPatch(int index, std::vector<glm::vec3>& vertices, std::vector<glm::u8vec4>& colors,
              std::vector<uint32_t>& triangles, std::vector<glm::vec2>& uv, float width,
              float length, glm::vec2 uvx, glm::vec2 part);

  // Traces from the caster and lies on what it hits; fades out when nothing is hit.
  void Update();
  // Lies at a known hit point with its normal.
  void Update(const glm::vec3& hit, const glm::vec3& normal);

  glm::vec3 startRight, startLeft, endRight, endLeft;
  Ref<SceneObject> rootTransform, casterTransform;
  vehicle::RayTracer* rayTracer = nullptr;
  glm::vec3 localPosition{0};
  glm::vec3 lightDirection{0, -1, 0};
  glm::vec3 shadowForward{0, 0, 1};
  float maxDistance = 1;
  float alpha = 1;
  float currentDistance = 0;
  // The trace origin of the last update, in world space.
  glm::vec3 origin{0};
};

class GroundShadow : public Component {
  REFLECTED;

 public:
  GroundShadow();
  ~GroundShadow() override;

  virtual int PatchesCount() const = 0;

  // Builds the mesh on first use, places every patch and uploads positions and colours.
  void RefreshShadow();

  // Each frame marks the shadow as due; it is placed when a camera next draws (or its vertices
  // or colours are read), so a frame that draws nothing costs nothing.
  void LateUpdate() override;
  void OnEnable() override;
  void OnDisable() override;

  vehicle::RayTracer* rayTracer = nullptr;
  Ref<SceneObject> sun;

  const Ptr<Mesh>& ShadowMesh() const { return mesh_; }
  const std::vector<glm::vec3>& Vertices() {
    RefreshIfDue();
    return vertices_;
  }
  const std::vector<glm::u8vec4>& Colors() {
    RefreshIfDue();
    return colors_;
  }

 protected:
  virtual void CreateShadowPatches() = 0;
  // Places the body patch, then the sun patch when a sun is set.
  virtual void UpdateShadowPatches();

  // A patch in slot `index` of this shadow's arrays.
  std::unique_ptr<ShadowPatch> MakePatch(int index, float width, float length, glm::vec2 uvx,
                                         glm::vec2 part);

  std::unique_ptr<ShadowPatch> bodyShadow, sunShadow;

 private:
  void CreateMeshAndPatches();
  void Upload(bool all);
  void RefreshIfDue();

  bool due_ = false;

  Ptr<Mesh> mesh_;
  std::vector<glm::vec3> vertices_;
  std::vector<glm::u8vec4> colors_;
  std::vector<uint32_t> triangles_;
  std::vector<glm::vec2> uv_;
};
