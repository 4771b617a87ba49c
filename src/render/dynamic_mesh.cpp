/*
 * Keeps a ring of meshes: the persistent setters write to all of them, the dynamic ones only to
 * the mesh at `index_`. No setter calls `Swap`, so the caller writes, draws and then swaps. After
 * a swap the current mesh still holds the dynamic data of its own last turn, so whatever changes
 * must be written again.
 */
#include "render/dynamic_mesh.h"

Bounds DynamicMesh::AlwaysVisibleBounds() {
  Bounds b;
  b.center = glm::vec3(0);
  b.extents = glm::vec3(500000.0f);
  return b;
}

DynamicMesh::DynamicMesh(const std::string& name) {
  for (int i = 0; i < BufferCount; ++i) {
    meshes_[static_cast<size_t>(i)] = New<Mesh>();
    // The name "trail" gives "trail0", "trail1" and "trail2".
    meshes_[static_cast<size_t>(i)]->name = name + std::to_string(i);
  }
}

void DynamicMesh::SetPersistentVertices(std::span<const glm::vec3> positions) {
  for (const Ptr<Mesh>& m : meshes_) {
    if (!m) continue;
    m->SetVertices(positions);
    m->SetBounds(AlwaysVisibleBounds());
  }
}

void DynamicMesh::SetPersistentUv0(std::span<const glm::vec2> uv) {
  for (const Ptr<Mesh>& m : meshes_)
    if (m) m->SetUVs(0, uv);
}

void DynamicMesh::SetPersistentUv1(std::span<const glm::vec2> uv) {
  for (const Ptr<Mesh>& m : meshes_)
    if (m) m->SetUVs(1, uv);
}

void DynamicMesh::SetPersistentColors(std::span<const glm::vec4> colors) {
  for (const Ptr<Mesh>& m : meshes_)
    if (m) m->SetColors(colors);
}

void DynamicMesh::SetPersistentNormals(std::span<const glm::vec3> normals) {
  for (const Ptr<Mesh>& m : meshes_)
    if (m) m->SetNormals(normals);
}

void DynamicMesh::SetPersistentIndices(std::span<const std::uint16_t> indices) {
  for (const Ptr<Mesh>& m : meshes_)
    if (m) m->SetTriangles(indices, 0, false);
}

void DynamicMesh::SetDynamicVertices(std::span<const glm::vec3> positions) {
  if (Mesh* m = meshes_[static_cast<size_t>(index_)].get()) {
    m->SetVertices(positions);
    // The fixed bounds are set again with every write of positions, whatever the vertices span.
    m->SetBounds(AlwaysVisibleBounds());
  }
}

void DynamicMesh::SetDynamicUv0(std::span<const glm::vec2> uv) {
  if (Mesh* m = meshes_[static_cast<size_t>(index_)].get()) m->SetUVs(0, uv);
}

void DynamicMesh::SetDynamicUv1(std::span<const glm::vec2> uv) {
  if (Mesh* m = meshes_[static_cast<size_t>(index_)].get()) m->SetUVs(1, uv);
}

void DynamicMesh::SetDynamicColors(std::span<const glm::vec4> colors) {
  if (Mesh* m = meshes_[static_cast<size_t>(index_)].get()) m->SetColors(colors);
}

// Afterwards the setters find null and do nothing, but `current()` dereferences without a test and
// must not be called.
void DynamicMesh::DestroyImmediate() {
  for (Ptr<Mesh>& m : meshes_) m = nullptr;
}
