#pragma once
// Tyre marks on the road while a driven wheel skids.
//
// Every marking wheel has a `WheelSkidmark`; all of them draw through one shared
// `WheelSkidmarkRenderer`, a fixed pool of quads in one mesh drawn in one call. A mark grows by
// stretching its current quad while the wheel keeps its direction, and takes the next quad of
// the ring when the direction turns by 8 degrees or more, so the oldest marks are overwritten.
// `PatchMesh` is one quad's slots in such a shared mesh (ground shadows use it too).

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

#include "engine/runtime/component.h"
#include "engine/runtime/object.h"
#include "engine/runtime/reflection.h"

class Material;
class Mesh;
class MeshRenderer;
namespace vehicle {
class Vehicle;
}

// Patch k owns vertices 4k..4k+3 (start-right, start-left, end-right, end-left) and indices
// 6k..6k+5 of the shared arrays.
class PatchMesh {
 public:
  static constexpr int vertexCount = 4;
  static constexpr int trianglesCount = 6;

  // Writes the patch's texture coordinates (u over `uvx`, v 0 at the right, 1 at the left) and
  // its two triangles.
  PatchMesh(int index, std::vector<glm::vec3>& vertices, std::vector<glm::vec4>& colors,
            std::vector<glm::vec2>& uv, std::vector<std::uint32_t>& triangles,
            glm::vec2 uvx = {0, 1});

  void Update(const glm::vec4& color, const glm::vec3& startRight, const glm::vec3& startLeft,
              const glm::vec3& endRight, const glm::vec3& endLeft);
  int Index() const { return index_; }

 private:
  int index_;
  std::vector<glm::vec3>* vertices_;
  std::vector<glm::vec4>* colors_;
};

// A colour as the 8-bit channels hold it: clamped to 0..1, rounded to the nearest 255th, halves
// to even.
glm::vec4 QuantizedColor(float v);

class WheelSkidmark;

class WheelSkidmarkRenderer : public Component {
  REFLECTED;

 public:
  struct PatchEdge {
    glm::vec3 Left{0}, Right{0};
    float Intensity = 0;
  };

  class Patch : public PatchMesh {
   public:
    using PatchMesh::PatchMesh;
    // Sets both edges.
    void Update(const PatchEdge& edge, const PatchEdge& startEdge);
    // Stretches the quad to a new far edge while the direction stays within 8 degrees.
    bool Update(const PatchEdge& edge);
    const PatchEdge& Edge() const { return edge_; }
    const PatchEdge& StartEdge() const { return startEdge_; }
    glm::vec3 Direction() const { return direction_; }

   private:
    void Write();
    PatchEdge edge_, startEdge_;
    glm::vec3 direction_{0};
  };

  int PatchesCount = 250;
  Ptr<Material> material;

  void Start() override;
  void LateUpdate() override;
  void OnDestroy() override;

  void Mark(WheelSkidmark* wheel, const std::optional<PatchEdge>& edge);
  // The next pool quad that no wheel is drawing; throws std::runtime_error when there is none.
  int FindNextPatch();
  bool Started() const { return started_; }
  const Patch& GetPatch(int i) const { return patches_[static_cast<size_t>(i)]; }
  bool MeshDirty() const { return meshDirty_; }

 private:
  std::vector<glm::vec2> uv_;
  std::vector<glm::vec4> colors_;
  std::vector<Patch> patches_;
  std::vector<glm::vec3> vertices_;
  std::vector<std::uint32_t> triangles_;
  Ptr<Mesh> mesh_;
  Ref<MeshRenderer> renderer_;
  bool meshDirty_ = false;
  int lastFoundPatchIndex_ = 0;
  std::vector<Ref<WheelSkidmark>> wheels_;
  bool started_ = false;
};

class WheelSkidmark : public Component {
  REFLECTED;

 public:
  // What a wheel mark reads of its car.
  struct CarSource {
    std::function<vehicle::Vehicle*()> car;   // the physics car, or null
    std::function<float()> trackPosition;     // 0 when the car is not on a straight track
    std::function<glm::vec3()> bodyPosition;  // where the scene shows the car's body
    bool drift = false;
  };
  // The mark material of a drag car or a drift car.
  static constexpr const char* kMaterial = "CarVfx/WheelSkidmark";
  static constexpr const char* kDriftMaterial = "CarVfx/WheelSkidmark_drift";
  static const char* MaterialPath(bool drift) { return drift ? kDriftMaterial : kMaterial; }

  int PatchIndex = 0;
  std::optional<WheelSkidmarkRenderer::PatchEdge> LastEdge;

  void Init(CarSource car, int wheel, Ptr<Material> material);
  void Start() override;
  void Update() override;
  void OnDestroy() override;

  // This wheel's edge this frame, or none while it does not skid.
  std::optional<WheelSkidmarkRenderer::PatchEdge> CurrentEdge() const;
  // The pool this wheel draws through: shared by every wheel of the scene with the same mark
  // material, and kept in the scene after the wheel's car is gone, so its marks stay on the road
  // and the next car draws into the same pool instead of adding one.
  WheelSkidmarkRenderer* Renderer() const { return renderer_.get(); }

 private:
  static inline Ref<WheelSkidmarkRenderer> sharedRenderers_[2];
  Ref<WheelSkidmarkRenderer> renderer_;
  CarSource car_;
  int wheel_ = 0;
  Ptr<Material> material_;
};
