// The rims list's pictures: the rim's face is drawn from its design, spokes in metal over the
// dark barrel, transparent outside the rim, and a name the rim table lacks has no picture.
#include "customization/screens/rim_thumbnail.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "content/cars/car_shape.h"

namespace {

constexpr int kSize = 64;

Color32 At(const std::vector<Color32>& pixels, float x, float y) {
  // x, y from -1 to 1 around the middle, y up (rows run from the bottom).
  const int px = std::clamp(static_cast<int>((x + 1) * 0.5f * kSize), 0, kSize - 1);
  const int py = std::clamp(static_cast<int>((y + 1) * 0.5f * kSize), 0, kSize - 1);
  return pixels[static_cast<size_t>(py) * kSize + px];
}

bool Metal(Color32 c) {
  return c.a == 255 && c.r > 150;
}
bool Barrel(Color32 c) {
  return c.a == 255 && c.r < 60;
}

TEST(RimThumbnailTest, SpokesAreMetalOverTheBarrelAndTheCornersAreClear) {
  carshape::RimDesign five{5, .025f, 0, 0, 0, .02f, .004f};
  const auto pixels = RimThumbnail::Draw(five, kSize);
  ASSERT_EQ(pixels.size(), static_cast<size_t>(kSize * kSize));
  EXPECT_EQ(At(pixels, -0.99f, -0.99f).a, 0);
  EXPECT_EQ(At(pixels, 0.99f, 0.99f).a, 0);
  // Along a spoke (angle 0) and halfway between two spokes, at half the radius.
  const float between = std::numbers::pi_v<float> / 5;
  EXPECT_TRUE(Metal(At(pixels, 0.55f, 0.0f)));
  EXPECT_TRUE(Barrel(At(pixels, 0.55f * std::cos(between), 0.55f * std::sin(between))));
  // The lip is metal all round.
  EXPECT_TRUE(Metal(At(pixels, 0.0f, 0.96f)));
  EXPECT_TRUE(Metal(At(pixels, -0.96f, 0.0f)));
}

TEST(RimThumbnailTest, TwinSpokesPartTowardsTheLip) {
  carshape::RimDesign single{5, .02f, 0, 0, 0, 0, .004f};
  carshape::RimDesign twin{5, .02f, .05f, .1f, 0, 0, .004f};
  const auto one = RimThumbnail::Draw(single, kSize);
  const auto two = RimThumbnail::Draw(twin, kSize);
  // Near the lip the middle line of a twin spoke falls between its two arms.
  EXPECT_TRUE(Metal(At(one, 0.8f, 0.0f)));
  EXPECT_TRUE(Barrel(At(two, 0.8f, 0.0f)));
}

TEST(RimThumbnailTest, OnlyTheRimTablesRimsHavePictures) {
  EXPECT_EQ(RimThumbnail::Get("no such rim"), nullptr);
  Ptr<Texture2D> picture = RimThumbnail::Get("alurad1");
  ASSERT_NE(picture, nullptr);
  EXPECT_EQ(picture->GetPixel(32, 32).a, 255);
}

}  // namespace
