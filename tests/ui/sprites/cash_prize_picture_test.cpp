// A prize of cash shows the game's own cash mark, the leaning banknote that every price and
// balance is written with, and not a sign of some other currency.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "engine/render/image_codec.h"

namespace {

std::string ReadFile(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), {}};
}

Image Decode(const std::string& svg, int width, int height) {
  const std::vector<std::uint8_t> bytes(svg.begin(), svg.end());
  Image image;
  std::string error;
  EXPECT_TRUE(DecodeSvg(bytes, width, height, {}, &image, &error)) << error;
  return image;
}

TEST(CashPrizePicture, TheCoinCarriesTheThemesCashMark) {
  const std::filesystem::path root(STREVO_SOURCE_DIR);
  const std::string theme = ReadFile(root / "assets/ui/theme.yaml");
  const std::string key = "    cash: {fill: \"";
  const size_t at = theme.find(key);
  ASSERT_NE(at, std::string::npos) << "the theme draws no cash mark";
  const std::string mark =
      theme.substr(at + key.size(), theme.find('"', at + key.size()) - (at + key.size()));

  constexpr int kSize = 256;
  const Image coin =
      Decode(ReadFile(root / "assets/ui/sprites/Main/Reward-Credits.svg"), kSize, kSize);
  ASSERT_EQ(coin.width, kSize);
  // The mark is what is drawn dark inside the coin's inner ring.
  auto dark = [&](int x, int y) {
    const std::uint8_t* p = &coin.rgba[(static_cast<size_t>(y) * coin.width + x) * 4];
    const int dx = x - kSize / 2, dy = y - kSize / 2;
    return dx * dx + dy * dy < 70 * 70 && p[3] > 128 && p[0] < 90 && p[1] < 90;
  };
  int left = kSize, top = kSize, right = -1, bottom = -1;
  for (int y = 0; y < kSize; ++y)
    for (int x = 0; x < kSize; ++x)
      if (dark(x, y)) {
        left = std::min(left, x), right = std::max(right, x);
        top = std::min(top, y), bottom = std::max(bottom, y);
      }
  ASSERT_GE(right, left) << "nothing is drawn on the coin";
  const int w = right - left + 1, h = bottom - top + 1;

  // The theme's mark spans x 0 to 24 and y 5 to 19 of its box: drawn into the same box as
  // the coin's drawing, the two cover the same pixels.
  const Image drawn = Decode(
      "<svg xmlns=\"http://www.w3.org/2000/svg\" viewBox=\"0 5 24 14\" "
      "width=\"24\" height=\"14\"><path fill=\"#000000\" "
      "fill-rule=\"evenodd\" d=\"" +
          mark + "\"/></svg>",
      w, h);
  ASSERT_GT(drawn.width, 0);
  int both = 0, either = 0;
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      const bool a = dark(left + x, top + y);
      const bool b = x < drawn.width && y < drawn.height &&
                     drawn.rgba[(static_cast<size_t>(y) * drawn.width + x) * 4 + 3] > 128;
      both += a && b;
      either += a || b;
    }
  EXPECT_GT(static_cast<double>(both) / either, 0.85)
      << "the coin's drawing (" << w << " x " << h << ") is not the cash mark";
}

}  // namespace
