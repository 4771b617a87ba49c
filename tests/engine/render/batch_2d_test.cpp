/*
 * Draws small scenes with Batch2D and VertexStream into an offscreen target, then reads pixels
 * back to check them. The batch tests also count draws, which shows when neighbouring rectangles
 * merge and when a clip or texture change splits them. The last test bypasses the batch and feeds
 * a vertex layout of its own to a custom shader.
 */
#include "engine/render/batch_2d.h"
#include "engine/render/vertex_stream.h"

#include <gtest/gtest.h>

#include "render_fixture.h"

namespace {

using render_testing::Near;
using Batch2DTest = render_testing::RenderTest;

TEST_F(Batch2DTest, DrawsInTopLeftPixelsMergesAndClips) {
  auto target = Target(32, 1, 0);
  RenderTexture::SetActive(target.get());
  Graphics::Clear(true, false, {0, 0, 0, 1});
  Batch2D batch;
  batch.Begin(32, 32);
  batch.AddRect(nullptr, nullptr, 0, 0, 8, 8, {255, 0, 0, 255});     // top left
  batch.AddRect(nullptr, nullptr, 24, 0, 8, 8, {0, 255, 0, 255});    // top right, same draw
  batch.SetClip(IntRect{0, 16, 16, 16});                             // bottom left quarter
  batch.AddRect(nullptr, nullptr, 0, 16, 32, 16, {0, 0, 255, 128});  // half clipped away
  batch.End();
  // The first two rectangles share texture, material and clip and go out as one draw; the clip set
  // before the third forces a second.
  EXPECT_EQ(batch.LastDrawCount(), 2);

  auto picture = ReadBack(*target);
  // Read-back rows count from the bottom.
  EXPECT_TRUE(Near(picture->GetPixel(2, 29), {255, 0, 0, 255}));
  // Row 29 from the bottom is row 31 - 29 = 2 from the top, inside the 8 pixel high rectangles.
  EXPECT_TRUE(Near(picture->GetPixel(28, 29), {0, 255, 0, 255}));
  EXPECT_TRUE(Near(picture->GetPixel(16, 29), {0, 0, 0, 255}));
  EXPECT_TRUE(Near(picture->GetPixel(4, 4), {0, 0, 128, 255}, 4)) << "blended at half";
  // The blue rectangle spans the full width, so only the clip's right edge at x = 16 keeps this
  // pixel black.
  EXPECT_TRUE(Near(picture->GetPixel(28, 4), {0, 0, 0, 255})) << "outside the clip";
}

TEST_F(Batch2DTest, TextureAndMaterialChangesSplitDraws) {
  auto target = Target(16, 1, 0);
  RenderTexture::SetActive(target.get());
  auto white = Texture2D::White();
  auto black = Texture2D::Black();
  Batch2D batch;
  // The second round reuses the batch: the count must be 3 again, not 6, so Begin has to start
  // afresh.
  for (int frame = 0; frame < 2; ++frame) {
    batch.Begin(16, 16);
    batch.AddRect(nullptr, white.get(), 0, 0, 8, 8, {255, 255, 255, 255});
    batch.AddRect(nullptr, black.get(), 8, 0, 8, 8, {255, 255, 255, 255});
    // White again, yet it can't join the first rectangle's draw, because black was added between
    // them and the order is kept.
    batch.AddRect(nullptr, white.get(), 0, 8, 8, 8, {255, 255, 255, 255});
    batch.End();
    EXPECT_EQ(batch.LastDrawCount(), 3);
  }
  auto picture = ReadBack(*target);
  EXPECT_TRUE(Near(picture->GetPixel(12, 12), {0, 0, 0, 255}));
  EXPECT_TRUE(Near(picture->GetPixel(4, 12), {255, 255, 255, 255}));
}

}  // namespace

namespace {

// A vertex format of a layer's own: the colour as packed bytes and a value in a free slot.
struct OwnVertex {
  glm::vec2 pos;
  std::uint32_t color;  // bytes r, g, b, a in memory
  glm::vec4 data;
};

constexpr const char* kOwnShader = R"(#pass Main
#ztest always
#zwrite off
#cull off
#vertex
out vec4 tint;
out vec4 data;
void main() {
  tint = a_Color;
  data = a_Data0;
  gl_Position = _MatrixVP * vec4(a_Position, 1.0);
}
#fragment
precision mediump float;
in vec4 tint;
in vec4 data;
out vec4 color;
void main() { color = vec4(tint.r, data.y, tint.b, 1.0); }
)";

TEST_F(Batch2DTest, VertexStreamDrawsAVertexFormatOfItsOwn) {
  std::string error;
  auto material = New<Material>(Shader::FromSource("Test/Own", kOwnShader, &error));
  ASSERT_FALSE(material->GetShader()->IsStandIn()) << error;
  // Slot, component count and offset must match OwnVertex; the normalised bytes reach the shader
  // as 0 to 1, so 255 reads as 1.0.
  VertexStream stream({{kSlotPosition, 2, AttributeType::Float, offsetof(OwnVertex, pos)},
                       {kSlotColor, 4, AttributeType::UByteNormalized, offsetof(OwnVertex, color)},
                       {kSlotData0, 4, AttributeType::Float, offsetof(OwnVertex, data)}},
                      sizeof(OwnVertex));
  const std::uint32_t red = 0xff0000ffu;  // little-endian bytes: r = 255, g = b = 0, a = 255
  std::vector<OwnVertex> v;
  for (glm::vec2 p : {glm::vec2(0, 0), glm::vec2(16, 0), glm::vec2(16, 16), glm::vec2(0, 16)})
    v.push_back({p, red, {0, 0.5f, 0, 0}});
  const std::vector<std::uint32_t> indices = {0, 1, 2, 0, 2, 3};
  stream.Upload(v.data(), v.size(), indices);

  auto target = Target(16, 1, 0);
  RenderTexture::SetActive(target.get());
  Graphics::Clear(true, false, {0, 0, 1, 1});
  Graphics::SetViewProjection(glm::mat4(1.0f), Graphics::PixelProjection(16, 16));
  stream.Draw(*material, 0, 3);  // the first triangle: top right half
  auto picture = ReadBack(*target);
  // Red comes from the packed colour and green from data.y, 0.5 * 255 rounded to 128, so both
  // attributes are proven to arrive.
  EXPECT_TRUE(Near(picture->GetPixel(14, 14), {255, 128, 0, 255}));
  EXPECT_TRUE(Near(picture->GetPixel(1, 1), {0, 0, 255, 255})) << "outside the triangle";
  // Six indices were uploaded, so from index 3 just three remain: the bottom left triangle, which
  // covers the pixel that was still blue above.
  stream.Draw(*material, 3, 100);  // clamped to what was uploaded
  EXPECT_TRUE(Near(ReadBack(*target)->GetPixel(1, 1), {255, 128, 0, 255}));
}

}  // namespace
