#include "engine/render/batch_2d.h"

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
  EXPECT_EQ(batch.LastDrawCount(), 2);

  auto picture = ReadBack(*target);
  // Read-back rows count from the bottom.
  EXPECT_TRUE(Near(picture->GetPixel(2, 29), {255, 0, 0, 255}));
  EXPECT_TRUE(Near(picture->GetPixel(28, 29), {0, 255, 0, 255}));
  EXPECT_TRUE(Near(picture->GetPixel(16, 29), {0, 0, 0, 255}));
  EXPECT_TRUE(Near(picture->GetPixel(4, 4), {0, 0, 128, 255}, 4)) << "blended at half";
  EXPECT_TRUE(Near(picture->GetPixel(28, 4), {0, 0, 0, 255})) << "outside the clip";
}

TEST_F(Batch2DTest, TextureAndMaterialChangesSplitDraws) {
  auto target = Target(16, 1, 0);
  RenderTexture::SetActive(target.get());
  auto white = Texture2D::White();
  auto black = Texture2D::Black();
  Batch2D batch;
  for (int frame = 0; frame < 2; ++frame) {
    batch.Begin(16, 16);
    batch.AddRect(nullptr, white.get(), 0, 0, 8, 8, {255, 255, 255, 255});
    batch.AddRect(nullptr, black.get(), 8, 0, 8, 8, {255, 255, 255, 255});
    batch.AddRect(nullptr, white.get(), 0, 8, 8, 8, {255, 255, 255, 255});
    batch.End();
    EXPECT_EQ(batch.LastDrawCount(), 3);
  }
  auto picture = ReadBack(*target);
  EXPECT_TRUE(Near(picture->GetPixel(12, 12), {0, 0, 0, 255}));
  EXPECT_TRUE(Near(picture->GetPixel(4, 12), {255, 255, 255, 255}));
}

}  // namespace
