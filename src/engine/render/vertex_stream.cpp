/*
 * Streams vertices and 32-bit indices into growing GL buffers and draws ranges of them with a
 * material. Upload makes the GL objects when they are missing or stale and refills the buffers
 * from the start; Draw passes a clamped index range to Graphics. The names belong to one device
 * generation, so after a context change Draw does nothing until the next Upload.
 */
#include "engine/render/vertex_stream.h"

#include <GLES3/gl3.h>

#include "engine/render/gpu.h"
#include "engine/render/graphics.h"

VertexStream::VertexStream(std::initializer_list<VertexAttribute> layout, std::uint32_t stride)
    : layout_(layout), stride_(stride) {}

VertexStream::~VertexStream() {
  Gpu& gpu = Gpu::Device();
  // Names of a context that is gone may name another object of the current one.
  if (gpuGeneration_ != gpu.Generation()) return;
  gpu.DeleteVertexArray(vao_);
  gpu.DeleteBuffer(vertexBuffer_);
  gpu.DeleteBuffer(indexBuffer_);
}

void VertexStream::Create() {
  Gpu& gpu = Gpu::Device();
  gpuGeneration_ = gpu.Generation();
  // Zero capacities force the running Upload to allocate storage for the new, empty buffers.
  vertexCapacity_ = indexCapacity_ = 0;
  vao_ = gpu.CreateVertexArray();
  vertexBuffer_ = gpu.CreateBuffer();
  indexBuffer_ = gpu.CreateBuffer();
  gpu.BindVertexArray(vao_);
  gpu.BindArrayBuffer(vertexBuffer_);
  // The index buffer binding is part of the vertex array's state, so the array must be bound
  // first.
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, indexBuffer_);
  for (const VertexAttribute& a : layout_) {
    // glVertexAttribPointer takes 1 to 4 components; an entry outside the limits is skipped and
    // its slot stays disabled.
    if (a.slot >= kSlotCount || a.components < 1 || a.components > 4) continue;
    glEnableVertexAttribArray(a.slot);
    bool bytes = a.type == AttributeType::UByteNormalized;
    glVertexAttribPointer(a.slot, a.components, bytes ? GL_UNSIGNED_BYTE : GL_FLOAT,
                          bytes ? GL_TRUE : GL_FALSE, static_cast<GLsizei>(stride_),
                          reinterpret_cast<const void*>(static_cast<std::uintptr_t>(a.offset)));
  }
}

void VertexStream::Upload(const void* vertices, std::size_t count,
                          std::span<const std::uint32_t> indices) {
  vertexCount_ = count;
  indexCount_ = indices.size();
  Gpu& gpu = Gpu::Device();
  if (!gpu.Live()) return;
  if (vao_ == 0 || gpuGeneration_ != gpu.Generation()) Create();
  gpu.BindVertexArray(vao_);
  gpu.BindArrayBuffer(vertexBuffer_);
  const std::size_t vertexBytes = count * stride_;
  if (vertexBytes > vertexCapacity_) {
    // Half as much again is reserved: 1000 bytes allocate 1500, so a later upload of 1400 needs no
    // new storage.
    vertexCapacity_ = vertexBytes + vertexBytes / 2;
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertexCapacity_), nullptr,
                 GL_DYNAMIC_DRAW);
  }
  if (vertexBytes > 0)
    glBufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(vertexBytes), vertices);
  const std::size_t indexBytes = indices.size() * sizeof(std::uint32_t);
  if (indexBytes > indexCapacity_) {
    indexCapacity_ = indexBytes + indexBytes / 2;
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(indexCapacity_), nullptr,
                 GL_DYNAMIC_DRAW);
  }
  if (indexBytes > 0)
    glBufferSubData(GL_ELEMENT_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(indexBytes),
                    indices.data());
}

void VertexStream::Draw(Material& material, std::uint32_t first, std::uint32_t count,
                        const PropertyBlock* overrides, int pass, const glm::mat4& model) {
  if (first >= indexCount_ || vao_ == 0 || gpuGeneration_ != Gpu::Device().Generation()) return;
  // Cut to the indices left after first: 30 from index 90 of 100 draws 10.
  count = static_cast<std::uint32_t>(std::min<std::size_t>(count, indexCount_ - first));
  Graphics::DrawIndexed(vao_, static_cast<int>(count), first, true, model, material, pass,
                        overrides);
}
