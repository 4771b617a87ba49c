#pragma once
// Triangle meshes: vertex arrays, sub-meshes of indices and bounds.
//
// Arrays are set whole and uploaded on the next draw (or `Upload`). A mesh that is rebuilt
// every frame (smoke, skid marks, batches) reuses its GPU buffers while it does not grow, so a
// steady frame allocates nothing. 16-bit indices are used whenever the vertices allow.

#include <glm/mat4x4.hpp>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "engine/runtime/object.h"
#include "engine/runtime/reflection.h"

// An axis-aligned box.
struct Bounds {
  glm::vec3 center{0.0f};
  glm::vec3 extents{0.0f};  // half the size

  glm::vec3 Min() const { return center - extents; }
  glm::vec3 Max() const { return center + extents; }
  static Bounds FromMinMax(const glm::vec3& min, const glm::vec3& max) {
    return {(min + max) * 0.5f, (max - min) * 0.5f};
  }
  // The box around this one after `matrix`.
  Bounds Transformed(const glm::mat4& matrix) const;
};

class Gpu;
class Mesh;
struct CombineInstance {
  Ptr<Mesh> mesh;
  int subMesh = 0;
  glm::mat4 transform{1.0f};
};

class Mesh : public Object {
  REFLECTED;

 public:
  Mesh() = default;
  ~Mesh() override;

  std::string name;

  int VertexCount() const {
    return readable_ ? static_cast<int>(positions_.size()) : uploadedVertices_;
  }
  int SubMeshCount() const { return static_cast<int>(subMeshes_.size()); }

  void SetVertices(std::span<const glm::vec3> positions);
  void SetNormals(std::span<const glm::vec3> normals);
  void SetColors(std::span<const glm::vec4> colors);
  void SetUVs(int channel, std::span<const glm::vec2> uvs);  // channel 0 or 1
  const std::vector<glm::vec3>& Vertices() const { return positions_; }
  const std::vector<glm::vec3>& Normals() const { return normals_; }
  const std::vector<glm::vec2>& UVs(int channel) const { return channel == 1 ? uv1_ : uv0_; }
  const std::vector<glm::vec4>& Colors() const { return colors_; }

  void SetSubMeshCount(int count);
  // Triangle indices of one sub-mesh (grown to fit). Indices outside the vertices are refused
  // with a warning, keeping the sub-mesh as it was; the bounds follow unless told not to.
  void SetTriangles(std::span<const std::uint32_t> indices, int subMesh = 0,
                    bool calculateBounds = true);
  void SetTriangles(std::span<const std::uint16_t> indices, int subMesh = 0,
                    bool calculateBounds = true);
  std::span<const std::uint32_t> Triangles(int subMesh = 0) const;

  const Bounds& GetBounds() const { return bounds_; }
  // Explicit bounds: kept until the next `RecalculateBounds`.
  void SetBounds(const Bounds& bounds) { bounds_ = bounds; }
  void RecalculateBounds();
  // Smooth normals from the triangles.
  void RecalculateNormals();

  // Empties the mesh (the GPU buffers stay for reuse).
  void Clear();
  // Joins meshes, each through its transform: into one sub-mesh, or one sub-mesh per instance.
  void CombineMeshes(std::span<const CombineInstance> instances, bool mergeSubMeshes = true);

  // Uploads what changed; `makeNoLongerReadable` drops the CPU arrays afterwards.
  void Upload(bool makeNoLongerReadable = false);
  bool IsReadable() const { return readable_; }

  // Binds the mesh's vertex array for drawing (uploading first when needed). Returns the
  // number of indices and the first index of `subMesh`, or false when there is nothing to draw.
  bool BindForDraw(int subMesh, int* count, std::uint32_t* first, bool* wideIndices);

 private:
  struct SubMesh {
    std::uint32_t first = 0;  // into the uploaded index buffer
    std::uint32_t count = 0;
  };

  std::vector<glm::vec3> positions_;
  std::vector<glm::vec3> normals_;
  std::vector<glm::vec4> tangents_;
  std::vector<glm::vec4> colors_;
  std::vector<glm::vec2> uv0_;
  std::vector<glm::vec2> uv1_;
  std::vector<std::vector<std::uint32_t>> indices_;
  std::vector<SubMesh> subMeshes_;
  Bounds bounds_;
  bool readable_ = true;
  bool dirty_ = true;

  // Drops GL names made under an earlier device generation (their context is gone).
  void ForgetStaleBuffers();

  std::uint32_t vao_ = 0;
  std::uint32_t gpuGeneration_ = 0;  // the device's generation when vao_ was made
  std::uint32_t vertexBuffer_ = 0;
  std::uint32_t indexBuffer_ = 0;
  std::size_t vertexCapacity_ = 0;  // bytes
  std::size_t indexCapacity_ = 0;
  bool wideIndices_ = false;
  int uploadedVertices_ = 0;
  // Interleaves the arrays and sends them to the GPU buffers.
  void SendToGpu(Gpu& gpu);
};
