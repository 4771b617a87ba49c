/*
 * Builds triangle meshes in CPU arrays and sends them to the GPU when they are drawn. The setters
 * fill the arrays and mark the mesh dirty; BindForDraw calls Upload for a dirty mesh, which lays
 * out the sub-mesh ranges and lets SendToGpu interleave the arrays into one vertex and one index
 * buffer. Vertices go in before triangles, because SetTriangles checks indices against them. GL
 * names belong to one device generation, and ForgetStaleBuffers drops them once that has changed.
 */
#include "engine/render/mesh.h"

#include <GLES3/gl3.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <glm/geometric.hpp>

#include "engine/render/gpu.h"
#include "engine/render/shader_source.h"
#include "engine/runtime/log_sink.h"

REFLECT(Mesh, Object, FIELD(name), PROPERTY(VertexCount), PROPERTY(SubMeshCount));

// Moves the centre as a point and sums the absolute matrix entries times the extents, which gives
// the box around all eight corners without visiting them. A quarter turn about z takes extents (2,
// 1, 0) to (1, 2, 0). glm indexes by column first, hence m[col][row]. The matrix must be affine,
// as w is ignored.
Bounds Bounds::Transformed(const glm::mat4& m) const {
  glm::vec3 c = glm::vec3(m * glm::vec4(center, 1.0f));
  glm::vec3 e{0.0f};
  for (int row = 0; row < 3; ++row) {
    for (int col = 0; col < 3; ++col) e[row] += std::fabs(m[col][row]) * extents[col];
  }
  return {c, e};
}

Mesh::~Mesh() {
  Gpu& gpu = Gpu::Device();
  // Names of a context that is gone may name another object of the current one.
  if (gpuGeneration_ != gpu.Generation()) return;
  gpu.DeleteVertexArray(vao_);
  gpu.DeleteBuffer(vertexBuffer_);
  gpu.DeleteBuffer(indexBuffer_);
}

void Mesh::SetVertices(std::span<const glm::vec3> p) {
  positions_.assign(p.begin(), p.end());
  // The CPU arrays count again after an upload that dropped them. The index lists were dropped
  // too, so such a mesh draws nothing until its triangles are set again.
  readable_ = true;
  dirty_ = true;
}
// The length is not checked here; SendToGpu leaves out an array that does not have one entry per
// vertex. The same goes for colours and UVs.
void Mesh::SetNormals(std::span<const glm::vec3> n) {
  normals_.assign(n.begin(), n.end());
  dirty_ = true;
}
void Mesh::SetColors(std::span<const glm::vec4> c) {
  colors_.assign(c.begin(), c.end());
  dirty_ = true;
}
void Mesh::SetUVs(int channel, std::span<const glm::vec2> uvs) {
  (channel == 1 ? uv1_ : uv0_).assign(uvs.begin(), uvs.end());
  dirty_ = true;
}

// Resizes the index lists and the ranges together, so one count is valid for both. Lists below the
// new count keep their indices.
void Mesh::SetSubMeshCount(int count) {
  count = std::max(0, count);
  indices_.resize(static_cast<size_t>(count));
  subMeshes_.resize(static_cast<size_t>(count));
  dirty_ = true;
}

void Mesh::SetTriangles(std::span<const std::uint32_t> indices, int subMesh, bool calculateBounds) {
  if (subMesh < 0) return;
  // The whole list is checked before any of it is stored. With 3 vertices the limit is 3, so index
  // 2 passes and 3 is refused.
  std::uint32_t limit = static_cast<std::uint32_t>(positions_.size());
  for (std::uint32_t i : indices) {
    if (i >= limit) {
      LogSink::Write(LogLevel::Warning, "Mesh.SetTriangles: mesh \"" + name + "\": index " +
                                            std::to_string(i) + " is beyond its " +
                                            std::to_string(limit) + " vertices");
      return;
    }
  }
  // Sub-mesh 2 on a mesh that has none makes three, the first two empty.
  if (subMesh >= SubMeshCount()) SetSubMeshCount(subMesh + 1);
  indices_[static_cast<size_t>(subMesh)].assign(indices.begin(), indices.end());
  dirty_ = true;
  if (calculateBounds) RecalculateBounds();
}

void Mesh::SetTriangles(std::span<const std::uint16_t> indices, int subMesh, bool calculateBounds) {
  // Kept between calls so that its memory is reused; the other overload copies the indices out of
  // it.
  static thread_local std::vector<std::uint32_t> wide;
  wide.assign(indices.begin(), indices.end());
  SetTriangles(std::span<const std::uint32_t>(wide), subMesh, calculateBounds);
}

// The span looks into the mesh's own list, so do not hold it across a change to the triangles.
std::span<const std::uint32_t> Mesh::Triangles(int subMesh) const {
  if (subMesh < 0 || subMesh >= SubMeshCount()) return {};
  return indices_[static_cast<size_t>(subMesh)];
}

// Takes in every vertex, including those no triangle uses. Without vertices the box has no size
// and sits at the origin.
void Mesh::RecalculateBounds() {
  if (positions_.empty()) {
    bounds_ = {};
    return;
  }
  glm::vec3 lo = positions_[0], hi = positions_[0];
  for (const auto& p : positions_) {
    lo = glm::min(lo, p);
    hi = glm::max(hi, p);
  }
  bounds_ = Bounds::FromMinMax(lo, hi);
}

void Mesh::RecalculateNormals() {
  normals_.assign(positions_.size(), glm::vec3(0.0f));
  for (const auto& list : indices_) {
    // One or two indices left over at the end of a list form no triangle and are skipped.
    for (size_t i = 0; i + 2 < list.size(); i += 3) {
      const glm::vec3& a = positions_[list[i]];
      const glm::vec3& b = positions_[list[i + 1]];
      const glm::vec3& c = positions_[list[i + 2]];
      glm::vec3 n = glm::cross(b - a, c - a);  // weighted by area
      normals_[list[i]] += n;
      normals_[list[i + 1]] += n;
      normals_[list[i + 2]] += n;
    }
  }
  for (auto& n : normals_) {
    float length = glm::length(n);
    // A vertex without triangles, or whose triangle normals cancel out, has length 0; it gets an
    // up vector instead of a division by zero.
    n = length > 0.0f ? n / length : glm::vec3(0, 1, 0);
  }
  dirty_ = true;
}

void Mesh::Clear() {
  positions_.clear();
  normals_.clear();
  tangents_.clear();
  colors_.clear();
  uv0_.clear();
  uv1_.clear();
  // Only the contents of the lists go: the number of sub-meshes stays, and so does the memory,
  // ready for the next rebuild.
  for (auto& list : indices_) list.clear();
  bounds_ = {};
  readable_ = true;
  dirty_ = true;
}

// The first pass finds which arrays any source has; the second then gives each vertex a value for
// them, a default where its source has none. That keeps the arrays as long as the positions, which
// SendToGpu requires. A null mesh adds nothing, and without merging it leaves its sub-mesh empty.
// This mesh must not be among the instances, since Clear empties it first.
void Mesh::CombineMeshes(std::span<const CombineInstance> instances, bool mergeSubMeshes) {
  Clear();
  SetSubMeshCount(mergeSubMeshes ? 1 : static_cast<int>(instances.size()));
  bool anyNormals = false, anyColors = false, anyUV0 = false, anyUV1 = false, anyTangents = false;
  for (const auto& in : instances) {
    if (!in.mesh) continue;
    anyNormals |= !in.mesh->normals_.empty();
    anyColors |= !in.mesh->colors_.empty();
    anyUV0 |= !in.mesh->uv0_.empty();
    anyUV1 |= !in.mesh->uv1_.empty();
    anyTangents |= !in.mesh->tangents_.empty();
  }
  for (size_t k = 0; k < instances.size(); ++k) {
    const auto& in = instances[k];
    if (!in.mesh) continue;
    const Mesh& m = *in.mesh;
    // Indices are shifted by the vertices already added: after a mesh of 4 vertices, index 2 of
    // the next becomes 6.
    const size_t base = positions_.size();
    const size_t n = m.positions_.size();
    // The inverse transpose keeps normals at right angles to the surface under uneven scale.
    // Scaling x by 2 turns the normal (1, 1, 0) into (0.5, 1, 0) before normalizing, and the
    // surface direction (1, -1, 0) into (2, -1, 0): their dot product is still 0. Tangents lie in
    // the surface, so they take the transform itself.
    glm::mat3 normalMatrix = glm::transpose(glm::inverse(glm::mat3(in.transform)));
    for (size_t i = 0; i < n; ++i) {
      positions_.push_back(glm::vec3(in.transform * glm::vec4(m.positions_[i], 1.0f)));
      if (anyNormals)
        normals_.push_back(i < m.normals_.size() ? glm::normalize(normalMatrix * m.normals_[i])
                                                 : glm::vec3(0, 1, 0));
      if (anyTangents) {
        glm::vec4 t = i < m.tangents_.size() ? m.tangents_[i] : glm::vec4(1, 0, 0, 1);
        tangents_.push_back(glm::vec4(glm::normalize(glm::mat3(in.transform) * glm::vec3(t)), t.w));
      }
      if (anyColors) colors_.push_back(i < m.colors_.size() ? m.colors_[i] : glm::vec4(1.0f));
      if (anyUV0) uv0_.push_back(i < m.uv0_.size() ? m.uv0_[i] : glm::vec2(0.0f));
      if (anyUV1) uv1_.push_back(i < m.uv1_.size() ? m.uv1_[i] : glm::vec2(0.0f));
    }
    auto& target = indices_[mergeSubMeshes ? 0 : k];
    for (std::uint32_t index : m.Triangles(in.subMesh))
      target.push_back(static_cast<std::uint32_t>(base) + index);
  }
  RecalculateBounds();
  dirty_ = true;
}

namespace {

// Where a mesh's arrays are interleaved on their way to the GPU. One buffer serves every mesh:
// kept by each, it would hold a second copy of every readable mesh for nothing. It keeps the
// size of the largest upload, so a mesh rebuilt every frame still allocates nothing.
std::vector<std::uint8_t>& Staging() {
  static std::vector<std::uint8_t> staging;
  return staging;
}

}  // namespace

void Mesh::Upload(bool makeNoLongerReadable) {
  Gpu& gpu = Gpu::Device();
  ForgetStaleBuffers();
  if (dirty_ && readable_) {
    // With 65536 vertices the highest index is 65535, the last that fits 16 bits; one more vertex
    // needs 32.
    wideIndices_ = positions_.size() > 65536;
    // The sub-meshes lie one after another in a single index buffer: lists of 6 and 9 indices get
    // the ranges {0, 6} and {6, 9}.
    std::uint32_t first = 0;
    for (size_t s = 0; s < indices_.size(); ++s) {
      subMeshes_[s] = {first, static_cast<std::uint32_t>(indices_[s].size())};
      first += static_cast<std::uint32_t>(indices_[s].size());
    }
    uploadedVertices_ = static_cast<int>(positions_.size());
    // Without GL the arrays are all there is: nothing is staged.
    if (gpu.Live()) SendToGpu(gpu);
    dirty_ = false;
  }
  // Without GL the arrays are all there is: keep them for a context that may come later.
  if (makeNoLongerReadable && readable_ && gpu.Live()) {
    readable_ = false;
    // Swapping with an empty temporary frees the memory, which clear() would keep. The ranges and
    // the vertex count stay, so the mesh can still be drawn.
    for (auto* v : {&positions_, &normals_}) std::vector<glm::vec3>().swap(*v);
    std::vector<glm::vec4>().swap(tangents_);
    std::vector<glm::vec4>().swap(colors_);
    std::vector<glm::vec2>().swap(uv0_);
    std::vector<glm::vec2>().swap(uv1_);
    for (auto& list : indices_) std::vector<std::uint32_t>().swap(list);
  }
}

void Mesh::SendToGpu(Gpu& gpu) {
  // Layout: position, then each array the mesh has, interleaved.
  const bool hasNormals = normals_.size() == positions_.size() && !normals_.empty();
  const bool hasTangents = tangents_.size() == positions_.size() && !tangents_.empty();
  const bool hasColors = colors_.size() == positions_.size() && !colors_.empty();
  const bool hasUV0 = uv0_.size() == positions_.size() && !uv0_.empty();
  const bool hasUV1 = uv1_.size() == positions_.size() && !uv1_.empty();
  // A mesh with normals and one UV channel takes 12 + 12 + 8 = 32 bytes per vertex. Colours shrink
  // from four floats to four bytes.
  int stride = 12 + (hasNormals ? 12 : 0) + (hasTangents ? 16 : 0) + (hasColors ? 4 : 0) +
               (hasUV0 ? 8 : 0) + (hasUV1 ? 8 : 0);
  const size_t vertexBytes = positions_.size() * static_cast<size_t>(stride);
  size_t totalIndices = 0;
  for (auto& list : indices_) totalIndices += list.size();
  const size_t indexSize = wideIndices_ ? 4 : 2;
  const size_t indexBytes = totalIndices * indexSize;
  std::vector<std::uint8_t>& staging = Staging();
  // Holds the vertices first and the indices right behind them. It only grows, so its size may
  // exceed this mesh's data; the uploads below go by the byte counts instead.
  if (staging.size() < vertexBytes + indexBytes) staging.resize(vertexBytes + indexBytes);
  std::uint8_t* out = staging.data();
  for (size_t i = 0; i < positions_.size(); ++i) {
    std::memcpy(out, &positions_[i], 12), out += 12;
    if (hasNormals) std::memcpy(out, &normals_[i], 12), out += 12;
    if (hasTangents) std::memcpy(out, &tangents_[i], 16), out += 16;
    if (hasColors) {
      // Clamped, then rounded by adding a half: 0.5 gives 128 and 1.0 gives 255.
      for (int c = 0; c < 4; ++c)
        *out++ = static_cast<std::uint8_t>(std::clamp(colors_[i][c], 0.0f, 1.0f) * 255.0f + 0.5f);
    }
    if (hasUV0) std::memcpy(out, &uv0_[i], 8), out += 8;
    if (hasUV1) std::memcpy(out, &uv1_[i], 8), out += 8;
  }
  const std::uint8_t* vertices = staging.data();
  std::uint8_t* indexOut = staging.data() + vertexBytes;
  for (const auto& list : indices_) {
    for (std::uint32_t index : list) {
      if (wideIndices_) {
        std::memcpy(indexOut, &index, 4);
      } else {
        auto narrow = static_cast<std::uint16_t>(index);
        std::memcpy(indexOut, &narrow, 2);
      }
      indexOut += indexSize;
    }
  }
  const std::uint8_t* indices = vertices + vertexBytes;

  if (vao_ == 0) {
    gpuGeneration_ = gpu.Generation();
    vao_ = gpu.CreateVertexArray();
    vertexBuffer_ = gpu.CreateBuffer();
    indexBuffer_ = gpu.CreateBuffer();
  }
  // Bound before the index buffer and the attributes, because GL records both in the current
  // vertex array; otherwise they would end up in another mesh's.
  gpu.BindVertexArray(vao_);
  gpu.BindArrayBuffer(vertexBuffer_);
  // Storage is allocated anew only when the data outgrows it. Smaller data overwrites the front of
  // the buffer, and the capacity stays.
  if (vertexBytes > vertexCapacity_) {
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertexBytes), vertices, GL_DYNAMIC_DRAW);
    vertexCapacity_ = vertexBytes;
  } else if (vertexBytes > 0) {
    glBufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(vertexBytes), vertices);
  }
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, indexBuffer_);  // part of the vertex array's state
  if (indexBytes > indexCapacity_) {
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(indexBytes), indices,
                 GL_DYNAMIC_DRAW);
    indexCapacity_ = indexBytes;
  } else if (indexBytes > 0) {
    glBufferSubData(GL_ELEMENT_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(indexBytes), indices);
  }
  // Attribute pointers; missing arrays read the constant values set at start.
  struct Attribute {
    VertexSlot slot;
    bool present;
    int size;
    GLenum type;
    bool normalized;
    int bytes;
  };
  // The order and byte sizes must match the interleaving loop above, since the offsets are summed
  // from them.
  const Attribute attributes[] = {
      {kSlotPosition, true, 3, GL_FLOAT, false, 12},
      {kSlotNormal, hasNormals, 3, GL_FLOAT, false, 12},
      {kSlotTangent, hasTangents, 4, GL_FLOAT, false, 16},
      {kSlotColor, hasColors, 4, GL_UNSIGNED_BYTE, true, 4},
      {kSlotUV0, hasUV0, 2, GL_FLOAT, false, 8},
      {kSlotUV1, hasUV1, 2, GL_FLOAT, false, 8},
  };
  std::uintptr_t offset = 0;
  for (const auto& a : attributes) {
    if (!a.present) {
      // The vertex array remembers an attribute enabled by an earlier upload, so one whose array
      // has since gone must be switched off. It takes no room in the vertex either, so the offset
      // stays.
      glDisableVertexAttribArray(a.slot);
      continue;
    }
    glEnableVertexAttribArray(a.slot);
    glVertexAttribPointer(a.slot, a.size, a.type, a.normalized, stride,
                          reinterpret_cast<const void*>(offset));
    offset += static_cast<std::uintptr_t>(a.bytes);
  }
}

void Mesh::ForgetStaleBuffers() {
  if (vao_ == 0 || gpuGeneration_ == Gpu::Device().Generation()) return;
  // The names are dropped without deleting them, as their context is gone. Zero capacities make
  // the next upload allocate storage for the new buffers.
  vao_ = vertexBuffer_ = indexBuffer_ = 0;
  vertexCapacity_ = indexCapacity_ = 0;
  // Uploaded as no longer readable: nothing is left to upload again, so it draws nothing.
  if (readable_) {
    dirty_ = true;
  } else {
    uploadedVertices_ = 0;
  }
}

// The outputs are written only when the result is true. Stale names go first, because the checks
// below rely on `vao_` being 0 when there are no usable buffers.
bool Mesh::BindForDraw(int subMesh, int* count, std::uint32_t* first, bool* wideIndices) {
  ForgetStaleBuffers();
  // A mesh built while there was no GL reaches the GPU once there is.
  if (vao_ == 0 && readable_ && Gpu::Device().Live()) dirty_ = true;
  // Must come before the ranges are read, since Upload fills them.
  if (dirty_) Upload();
  if (subMesh < 0 || subMesh >= SubMeshCount() || uploadedVertices_ == 0) return false;
  const SubMesh& s = subMeshes_[static_cast<size_t>(subMesh)];
  if (s.count == 0) return false;
  Gpu::Device().BindVertexArray(vao_);
  *count = static_cast<int>(s.count);
  *first = s.first;
  *wideIndices = wideIndices_;
  return true;
}
