#pragma once
// Geometry in a vertex format of the caller's own, rewritten as often as needed: the way a 2D
// layer with a rich vertex (the canvas UI) hands its draw list to the renderer.
//
//   struct UiVertex { glm::vec2 pos; uint32_t color; glm::vec4 shape; };
//   VertexStream stream({{kSlotPosition, 2, AttributeType::Float, offsetof(UiVertex, pos)},
//                        {kSlotColor, 4, AttributeType::UByteNormalized, offsetof(...)},
//                        {kSlotData0, 4, AttributeType::Float, offsetof(UiVertex, shape)}},
//                       sizeof(UiVertex));
//   stream.Upload(vertices.data(), vertices.size(), indices);      // 32-bit indices
//   Graphics::SetViewProjection(glm::mat4(1), Graphics::PixelProjection(width, height));
//   stream.Draw(*material, batch.first, batch.count, &pageValues);  // per batch of textures
//
// The shader reads the attributes by slot name (a_Position, a_Color, a_UV0, a_UV1,
// a_Data0 .. a_Data3; see shader_source.h). Buffers grow and are reused, so a steady frame
// allocates nothing. Main thread only.

#include <glm/mat4x4.hpp>

#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <span>
#include <vector>

#include "engine/render/shader_source.h"

class Material;
class PropertyBlock;

enum class AttributeType : std::uint8_t { Float, UByteNormalized };

struct VertexAttribute {
  std::uint32_t slot;  // a VertexSlot
  int components;      // 1 to 4
  AttributeType type;
  std::uint32_t offset;  // bytes into the vertex
};

class VertexStream {
 public:
  VertexStream(std::initializer_list<VertexAttribute> layout, std::uint32_t stride);
  ~VertexStream();
  VertexStream(const VertexStream&) = delete;
  VertexStream& operator=(const VertexStream&) = delete;

  // Replaces the geometry with `count` vertices of the stride and the indices into them.
  void Upload(const void* vertices, std::size_t count, std::span<const std::uint32_t> indices);

  // Draws `count` indices from `first` with one pass of `material` into the active target, with
  // the camera values last set (see Graphics). Indices beyond the upload are not drawn.
  void Draw(Material& material, std::uint32_t first, std::uint32_t count,
            const PropertyBlock* overrides = nullptr, int pass = 0,
            const glm::mat4& model = glm::mat4(1.0f));

  std::size_t VertexCount() const { return vertexCount_; }

 private:
  void Create();

  std::vector<VertexAttribute> layout_;
  std::uint32_t stride_;
  std::uint32_t vao_ = 0;
  std::uint32_t vertexBuffer_ = 0;
  std::uint32_t indexBuffer_ = 0;
  std::uint32_t gpuGeneration_ = 0;  // the device's generation when the buffers were made
  std::size_t vertexCapacity_ = 0;
  std::size_t indexCapacity_ = 0;
  std::size_t vertexCount_ = 0;
  std::size_t indexCount_ = 0;
};
