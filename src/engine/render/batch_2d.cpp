/*
 * Collects 2D triangles in CPU arrays, then uploads them all at once and replays them as scissored
 * indexed draws. Begin empties the arrays, Add appends geometry and either extends the last
 * command or opens a new one, and End does all the GL work. Every command is a range in one shared
 * index array, so draw order is the order of the Add calls. The GL objects are made on the first
 * End that has a live device, and made again when the device's generation changes.
 */
#include "engine/render/batch_2d.h"

#include <GLES3/gl3.h>

#include <glm/gtc/matrix_transform.hpp>

#include "engine/render/graphics.h"
#include "engine/render/material.h"
#include "engine/render/shader_source.h"

Batch2D::Batch2D() = default;

Batch2D::~Batch2D() {
  Gpu& gpu = Gpu::Device();
  // Names of a context that is gone may name another object of the current one.
  if (gpuGeneration_ != gpu.Generation()) return;
  gpu.DeleteVertexArray(vao_);
  gpu.DeleteBuffer(vertexBuffer_);
  gpu.DeleteBuffer(indexBuffer_);
}

void Batch2D::Begin(int width, int height) {
  Begin(Graphics::PixelProjection(width, height), height);
}

void Batch2D::Begin(const glm::mat4& viewProjection, int targetHeight) {
  viewProjection_ = viewProjection;
  targetHeight_ = targetHeight;
  vertices_.clear();
  indices_.clear();
  commands_.clear();
  // A clip left over from the previous frame must not cut this one.
  clip_.reset();
}

void Batch2D::SetClip(std::optional<IntRect> clip) {
  clip_ = clip;
}

// Commands keep material and texture as raw pointers, so both must stay alive until End has drawn
// them.
void Batch2D::Add(Material* material, Texture* texture, std::span<const Vertex2D> vertices,
                  std::span<const std::uint16_t> indices) {
  if (vertices.empty() || indices.empty()) return;
  if (!material) {
    if (!defaultMaterial_) defaultMaterial_ = New<Material>(Shader::Find("UI/Default"));
    material = defaultMaterial_.get();
  }
  if (!texture) texture = Texture2D::White().get();
  // Indices arrive relative to their own vertices and are shifted into the shared array: with 4
  // vertices already stored, index 2 becomes 6.
  const auto base = static_cast<std::uint32_t>(vertices_.size());
  vertices_.insert(vertices_.end(), vertices.begin(), vertices.end());
  const auto first = static_cast<std::uint32_t>(indices_.size());
  for (std::uint16_t i : indices) {
    if (i < vertices.size()) indices_.push_back(base + i);
  }
  const auto count = static_cast<std::uint32_t>(indices_.size()) - first;
  if (!commands_.empty()) {
    Command& last = commands_.back();
    // The new indices directly follow those of the last command, so raising its count is enough to
    // cover them.
    if (last.material == material && last.texture == texture && last.clip == clip_) {
      last.count += count;
      return;
    }
  }
  commands_.push_back({material, texture, clip_, first, count});
}

void Batch2D::AddRect(Material* material, Texture* texture, float x, float y, float width,
                      float height, Color32 color, glm::vec4 uvRect) {
  // Screen y runs down while v runs up, so the top edge takes uvRect.w: with the default uvRect
  // the top left corner gets (0, 1).
  const Vertex2D v[] = {{{x, y}, {uvRect.x, uvRect.w}, color},
                        {{x + width, y}, {uvRect.z, uvRect.w}, color},
                        {{x + width, y + height}, {uvRect.z, uvRect.y}, color},
                        {{x, y + height}, {uvRect.x, uvRect.y}, color}};
  const std::uint16_t i[] = {0, 1, 2, 0, 2, 3};
  Add(material, texture, v, i);
}

void Batch2D::End() {
  lastDraws_ = 0;
  if (commands_.empty()) return;
  Gpu& gpu = Gpu::Device();
  // Exactly 65536 vertices still fit 16-bit indices, since the highest index is then 65535.
  const bool wide = vertices_.size() > 65536;
  // Without a live device the upload is skipped, but the commands below are still walked and
  // counted.
  if (gpu.Live()) {
    if (vao_ == 0 || gpuGeneration_ != gpu.Generation()) {
      gpuGeneration_ = gpu.Generation();
      // New buffers have no storage yet; zero capacities force the glBufferData calls below.
      vertexCapacity_ = indexCapacity_ = 0;
      vao_ = gpu.CreateVertexArray();
      vertexBuffer_ = gpu.CreateBuffer();
      indexBuffer_ = gpu.CreateBuffer();
      gpu.BindVertexArray(vao_);
      gpu.BindArrayBuffer(vertexBuffer_);
      // The index buffer binding and the attribute pointers are recorded in the vertex array, so
      // it has to be bound before them.
      glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, indexBuffer_);
      const auto stride = static_cast<GLsizei>(sizeof(Vertex2D));
      glEnableVertexAttribArray(kSlotPosition);
      glVertexAttribPointer(kSlotPosition, 2, GL_FLOAT, GL_FALSE, stride,
                            reinterpret_cast<const void*>(offsetof(Vertex2D, position)));
      glEnableVertexAttribArray(kSlotUV0);
      glVertexAttribPointer(kSlotUV0, 2, GL_FLOAT, GL_FALSE, stride,
                            reinterpret_cast<const void*>(offsetof(Vertex2D, uv)));
      glEnableVertexAttribArray(kSlotColor);
      // Normalised: the shader sees bytes 0..255 as 0..1.
      glVertexAttribPointer(kSlotColor, 4, GL_UNSIGNED_BYTE, GL_TRUE, stride,
                            reinterpret_cast<const void*>(offsetof(Vertex2D, color)));
    }
    gpu.BindVertexArray(vao_);
    gpu.BindArrayBuffer(vertexBuffer_);
    const size_t vertexBytes = vertices_.size() * sizeof(Vertex2D);
    // Storage grows to twice the need, so slowly growing frames don't reallocate each time: 1000
    // bytes against a capacity of 800 allocates 2000.
    if (vertexBytes > vertexCapacity_) {
      vertexCapacity_ = vertexBytes * 2;
      glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertexCapacity_), nullptr,
                   GL_DYNAMIC_DRAW);
    }
    glBufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(vertexBytes), vertices_.data());
    // Narrow the indices in place when they fit: half the bytes to send.
    size_t indexBytes = indices_.size() * (wide ? 4 : 2);
    // Afterwards indices_ holds packed 16-bit values, so Begin has to clear it before more
    // triangles are added.
    if (!wide) {
      auto* narrow = reinterpret_cast<std::uint16_t*>(indices_.data());
      for (size_t i = 0; i < indices_.size(); ++i)
        narrow[i] = static_cast<std::uint16_t>(indices_[i]);
    }
    if (indexBytes > indexCapacity_) {
      indexCapacity_ = indexBytes * 2;
      glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(indexCapacity_), nullptr,
                   GL_DYNAMIC_DRAW);
    }
    glBufferSubData(GL_ELEMENT_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(indexBytes),
                    indices_.data());
  }

  const glm::mat4 view = Graphics::View(), projection = Graphics::Projection();
  // The combined matrix goes in as the projection with an identity view; the caller's pair is put
  // back at the end.
  Graphics::SetViewProjection(glm::mat4(1.0f), viewProjection_);
  static const int mainTex = ShaderPropertyId("_MainTex");
  for (const Command& c : commands_) {
    if (c.clip) {
      IntRect r = *c.clip;
      if (r.width <= 0 || r.height <= 0) continue;  // clipped away entirely
      // GL counts scissor rows from the bottom: in a target 600 high, a clip at y 10 with height
      // 50 starts at 600 - 10 - 50 = 540.
      gpu.Scissor({r.x, targetHeight_ - r.y - r.height, r.width, r.height});
    } else {
      gpu.Scissor({});
    }
    overrides_.SetTexture(mainTex, Ptr<Texture>(c.texture));
    Graphics::DrawIndexed(vao_, static_cast<int>(c.count), c.firstIndex, wide, glm::mat4(1.0f),
                          *c.material, 0, &overrides_);
    ++lastDraws_;
  }
  // Drops the reference to the last texture, so the batch does not hold on to it between frames.
  overrides_.SetTexture(mainTex, nullptr);
  gpu.Scissor({});
  Graphics::SetViewProjection(view, projection);
}
