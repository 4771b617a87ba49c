// The league tournament's presentation popup draws its crown over the whole panel, behind the
// title and the list: a crown apart from a bar below it reads there as an empty field.
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <vector>

#include "engine/render/image_codec.h"

namespace {

TEST(LeaguePresentationSprite, TheCrownStandsInOnePieceDownToItsBase) {
  const std::filesystem::path file = std::filesystem::path(STREVO_SOURCE_DIR) /
                                     "assets/ui/sprites/EventTiles/LeagueLeaderboard_Big.svg";
  std::ifstream in(file, std::ios::binary);
  ASSERT_TRUE(in) << file;
  const std::vector<std::uint8_t> bytes{std::istreambuf_iterator<char>(in), {}};
  // About the size the popup's panel draws it at.
  Image image;
  std::string error;
  ASSERT_TRUE(DecodeSvg(bytes, 1096, 636, {}, &image, &error)) << error;
  ASSERT_GT(image.height, 0);
  auto painted = [&](int x, int y) {
    return image.rgba[(static_cast<size_t>(y) * image.width + x) * 4 + 3] > 0;
  };
  // Down three columns through the crown's body: once painted, every row stays painted
  // to the shape's lowest row, with no gap that would cut a bar off.
  for (const int x : {image.width / 4, image.width / 2, image.width * 3 / 4}) {
    SCOPED_TRACE(testing::Message() << "column " << x);
    int top = -1, bottom = -1;
    for (int y = image.height / 3; y < image.height; ++y) {
      if (!painted(x, y)) continue;
      if (top < 0) top = y;
      bottom = y;
    }
    ASSERT_GE(top, 0) << "nothing drawn";
    for (int y = top; y <= bottom; ++y)
      ASSERT_TRUE(painted(x, y)) << "a gap at row " << y << " between " << top << " and " << bottom;
  }
}

}  // namespace
