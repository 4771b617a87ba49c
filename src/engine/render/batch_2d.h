#pragma once
// The batcher that 2D layers (the canvas UI, the widget toolkit, text, developer overlays) draw
// through: textured triangles in pixels with a material, clipped to rectangles, under an
// orthographic camera.
//
//   Batch2D& batch = ...;                       // kept by its owner, reused every frame
//   batch.Begin(width, height);                 // pixels, origin top left, y down
//   batch.SetClip({x, y, w, h});                // a rectangle in the same pixels, or none
//   batch.Add(material, texture, vertices, indices);
//   batch.End();                                // draws into the active render target
//
// Consecutive triangles with the same material, texture and clip become one draw. Vertices and
// commands are kept between frames, so a steady frame allocates nothing. Main thread only.

#include <glm/mat4x4.hpp>
#include <glm/vec2.hpp>

#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include "engine/render/gpu.h"
#include "engine/render/property_block.h"
#include "engine/render/texture.h"

class Material;

struct Vertex2D {
  glm::vec2 position;  // pixels
  glm::vec2 uv;
  Color32 color;
};

class Batch2D {
 public:
  Batch2D();
  ~Batch2D();
  Batch2D(const Batch2D&) = delete;
  Batch2D& operator=(const Batch2D&) = delete;

  // Starts a frame over a target of `width` × `height` pixels (origin top left, y down).
  void Begin(int width, int height);
  // Starts a frame with any projection (points, or a world-space canvas); `targetHeight` turns
  // clip rectangles from the top-left convention into GL's.
  void Begin(const glm::mat4& viewProjection, int targetHeight);

  // Clips what follows to a rectangle in target pixels (top left origin); none clips nothing.
  void SetClip(std::optional<IntRect> clip);

  // Adds triangles: `indices` count into `vertices`. A null material draws with the default 2D
  // shader ("UI/Default"); a null texture with white. The texture goes to `_MainTex`.
  void Add(Material* material, Texture* texture, std::span<const Vertex2D> vertices,
           std::span<const std::uint16_t> indices);
  // An axis-aligned rectangle with texture coordinates 0..1 (v up), one colour.
  void AddRect(Material* material, Texture* texture, float x, float y, float width, float height,
               Color32 color, glm::vec4 uvRect = {0, 0, 1, 1});

  // Draws everything added since Begin into the active render target.
  void End();

  // Draws of the last End, for tests and the frame overlay.
  int LastDrawCount() const { return lastDraws_; }

 private:
  struct Command {
    Material* material;
    Texture* texture;
    std::optional<IntRect> clip;
    std::uint32_t firstIndex;
    std::uint32_t count;
  };

  std::vector<Vertex2D> vertices_;
  std::vector<std::uint32_t> indices_;
  std::vector<Command> commands_;
  std::optional<IntRect> clip_;
  glm::mat4 viewProjection_{1.0f};
  int targetHeight_ = 0;
  PropertyBlock overrides_;
  Ptr<Material> defaultMaterial_;
  int lastDraws_ = 0;

  std::uint32_t vao_ = 0;
  std::uint32_t vertexBuffer_ = 0;
  std::uint32_t indexBuffer_ = 0;
  std::uint32_t gpuGeneration_ = 0;  // the device's generation when the buffers were made
  std::size_t vertexCapacity_ = 0;
  std::size_t indexCapacity_ = 0;
};
