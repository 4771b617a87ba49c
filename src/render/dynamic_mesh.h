#pragma once
// Geometry rewritten every frame, in three meshes used in turn so that the one the GPU may still
// be drawing from is never the one being written. Data that never changes is written once into
// all three; the rest goes into the current mesh, which is drawn, and then `Swap` moves on.
// Bounds are fixed and huge, so the mesh is never culled and never measured.

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include <array>
#include <cstdint>
#include <span>
#include <string>

#include "engine/render/mesh.h"
#include "engine/runtime/object.h"

class DynamicMesh {
 public:
  static constexpr int BufferCount = 3;
  static Bounds AlwaysVisibleBounds();

  explicit DynamicMesh(const std::string& name);

  Mesh& current() { return *meshes_[static_cast<size_t>(index_)]; }
  const Ptr<Mesh>& currentPtr() const { return meshes_[static_cast<size_t>(index_)]; }
  int currentIndex() const { return index_; }

  void SetPersistentVertices(std::span<const glm::vec3> positions);
  void SetPersistentUv0(std::span<const glm::vec2> uv);
  void SetPersistentUv1(std::span<const glm::vec2> uv);
  void SetPersistentColors(std::span<const glm::vec4> colors);
  void SetPersistentNormals(std::span<const glm::vec3> normals);
  void SetPersistentIndices(std::span<const std::uint16_t> indices);

  void SetDynamicVertices(std::span<const glm::vec3> positions);
  void SetDynamicUv0(std::span<const glm::vec2> uv);
  void SetDynamicUv1(std::span<const glm::vec2> uv);
  void SetDynamicColors(std::span<const glm::vec4> colors);

  // The next mesh becomes current (0, 1, 2, 0, ...).
  void Swap() { index_ = (index_ + 1) % BufferCount; }
  // Lets go of the three meshes at once.
  void DestroyImmediate();

 private:
  std::array<Ptr<Mesh>, BufferCount> meshes_;
  int index_ = 0;
};
