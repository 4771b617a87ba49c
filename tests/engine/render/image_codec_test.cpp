#include "engine/render/image_codec.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// A PNG signature and IHDR chunk declaring `width` × `height`, and nothing after it.
std::vector<std::uint8_t> PngHeader(std::uint32_t width, std::uint32_t height) {
  std::vector<std::uint8_t> b = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n',
                                 0,    0,   0,   13,  'I',  'H',  'D',  'R'};
  for (std::uint32_t v : {width, height}) {
    for (int shift = 24; shift >= 0; shift -= 8) b.push_back(static_cast<std::uint8_t>(v >> shift));
  }
  b.insert(b.end(), {8, 6, 0, 0, 0, 0, 0, 0, 0});
  return b;
}

TEST(ImageCodec, RefusesBeforeDecodingWhatBreaksTheLimits) {
  ImageLimits limits;
  limits.maxBytes = 1000;
  limits.maxWidth = 256;
  limits.maxHeight = 256;
  limits.maxPixels = 128 * 128;
  struct Case {
    std::vector<std::uint8_t> bytes;
    const char* reason;
  };
  // Tiny files claiming huge pictures must be refused from the header alone.
  const Case cases[] = {
      {PngHeader(100000, 100000), "more than allowed"},
      {PngHeader(300, 10), "more than allowed"},
      {PngHeader(200, 200), "more than allowed"},  // within each side, over the pixel count
      {PngHeader(0, 10), "no size"},
      {std::vector<std::uint8_t>(2000, 0), "more than allowed"},
      {{'G', 'I', 'F', '8', '9', 'a'}, "not a PNG or JPEG"},
      {{0xff, 0xd8, 0xff, 0xe0, 0, 2}, "header is broken"},
  };
  for (const auto& c : cases) {
    Image image;
    std::string error;
    EXPECT_FALSE(DecodeImage(c.bytes, limits, &image, &error));
    EXPECT_NE(error.find(c.reason), std::string::npos) << error;
    EXPECT_TRUE(image.rgba.empty());
  }
}

TEST(ImageCodec, ReadsSizesFromPngAndJpegHeaders) {
  int w = 0, h = 0;
  ASSERT_TRUE(ReadImageSize(PngHeader(640, 480), &w, &h));
  EXPECT_EQ(w, 640);
  EXPECT_EQ(h, 480);
  // SOI, an APP0 segment of 4 bytes, then a baseline frame header of 200 × 100.
  const std::vector<std::uint8_t> jpeg = {0xff, 0xd8, 0xff, 0xe0, 0, 4,   0, 0,  0xff,
                                          0xc0, 0,    17,   8,    0, 100, 0, 200};
  ASSERT_TRUE(ReadImageSize(jpeg, &w, &h));
  EXPECT_EQ(w, 200);
  EXPECT_EQ(h, 100);
}

TEST(ImageCodec, EncodesAndDecodesPng) {
  std::vector<std::uint8_t> rgba = {255, 0, 0,   255, 0, 255, 0, 128,  //
                                    0,   0, 255, 255, 9, 9,   9, 9};
  std::vector<std::uint8_t> png = EncodePng(rgba.data(), 2, 2, 4);
  ASSERT_FALSE(png.empty());
  EXPECT_EQ(DetectImageKind(png), ImageKind::Png);
  Image image;
  std::string error;
  ASSERT_TRUE(DecodeImage(png, {}, &image, &error)) << error;
  EXPECT_EQ(image.width, 2);
  EXPECT_EQ(image.rgba, rgba);
}

TEST(ImageCodec, DrawsSvgAtTheAskedSize) {
  const std::string svg =
      "<svg xmlns='http://www.w3.org/2000/svg' width='10' height='10' viewBox='0 0 10 10'>"
      "<rect width='10' height='10' fill='#ff0000'/></svg>";
  std::vector<std::uint8_t> bytes(svg.begin(), svg.end());
  Image image;
  std::string error;
  ASSERT_TRUE(DecodeSvg(bytes, 32, 32, {}, &image, &error)) << error;
  EXPECT_EQ(image.width, 32);
  EXPECT_EQ(image.rgba[0], 255);
  ImageLimits small;
  small.maxWidth = 16;
  EXPECT_FALSE(DecodeSvg(bytes, 32, 32, small, &image, &error));
}

}  // namespace
