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

// The colour the picture has at (x, y), as 0xRRGGBBAA.
std::uint32_t At(const Image& image, int x, int y) {
  const std::uint8_t* p = &image.rgba[(static_cast<size_t>(y) * image.width + x) * 4];
  return (std::uint32_t{p[0]} << 24) | (p[1] << 16) | (p[2] << 8) | p[3];
}

// Gradients draw as the file declares them: their stops at their offsets and opacities, in the
// box of the shape they fill (the default units) or in the picture's own space, moved by their
// transform within that box or that space. Each picture is drawn one pixel to its unit.
TEST(ImageCodec, DrawsSvgGradientsAsDeclared) {
  struct Case {
    const char* name;
    const char* paint;  // the gradient "p" and what it fills
    int x, y;
    std::uint32_t expected;
  };
  const char* box =
      "<linearGradient id='p' x1='0' y1='0' x2='0' y2='1'><stop offset='0' stop-color='#ff0000'/>"
      "<stop offset='1' stop-color='#0000ff'/></linearGradient>"
      "<rect x='10' y='20' width='20' height='20' fill='url(#p)'/>";
  const char* offsets =
      "<linearGradient id='p'><stop offset='0.25' stop-color='#00ff00'/>"
      "<stop offset='75%' stop-color='#000000'/></linearGradient>"
      "<rect x='0' y='0' width='40' height='40' fill='url(#p)'/>";
  const char* radial =
      "<radialGradient id='p' cx='0.5' cy='0.5' r='0.5'><stop offset='0' stop-color='#ffffff'/>"
      "<stop offset='1' stop-color='#ffffff' stop-opacity='0'/></radialGradient>"
      "<circle cx='20' cy='20' r='20' fill='url(#p)'/>";
  const char* space =
      "<linearGradient id='p' x1='0' y1='0' x2='40' y2='0' gradientUnits='userSpaceOnUse' "
      "gradientTransform='rotate(90 20 20)'><stop offset='0' stop-color='#ff0000'/>"
      "<stop offset='1' stop-color='#0000ff'/></linearGradient>"
      "<rect x='0' y='0' width='40' height='40' fill='url(#p)'/>";
  // A transform of a gradient in the box's units moves it within the box: turned a quarter about
  // the box's middle, squeezed to the box's left half, or shifted by a quarter of the box.
  const char* turned =
      "<linearGradient id='p' gradientTransform='rotate(90 0.5 0.5)'>"
      "<stop offset='0' stop-color='#ff0000'/><stop offset='1' stop-color='#0000ff'/>"
      "</linearGradient><rect x='10' y='20' width='20' height='20' fill='url(#p)'/>";
  const char* squeezed =
      "<linearGradient id='p' x1='0' x2='1' gradientTransform='scale(.5, 1)'>"
      "<stop offset='0' stop-color='#ff0000'/><stop offset='1' stop-color='#0000ff'/>"
      "</linearGradient><rect x='10' y='20' width='20' height='20' fill='url(#p)'/>";
  const char* shifted =
      "<radialGradient id='p' gradientTransform='translate(0.25)'><stop offset='0' "
      "stop-color='#ffffff'/><stop offset='1' stop-color='#ffffff' stop-opacity='0'/>"
      "</radialGradient><rect x='10' y='20' width='20' height='20' fill='url(#p)'/>";
  // A whole matrix: the box's axes swapped, so the line runs down the box.
  const char* swapped =
      "<linearGradient id='p' gradientTransform='matrix(0 1 1 0 0 0)'>"
      "<stop offset='0' stop-color='#ff0000'/><stop offset='1' stop-color='#0000ff'/>"
      "</linearGradient><rect x='10' y='20' width='20' height='20' fill='url(#p)'/>";
  const Case cases[] = {
      {"a quarter down the swapped line", swapped, 12, 25, 0xBF0040FF},
      {"the turned line's top", turned, 20, 20, 0xF80007FF},
      {"the turned line's bottom", turned, 20, 39, 0x0700F8FF},
      {"the squeezed line's middle", squeezed, 15, 30, 0x80007FFF},
      {"past the squeezed line", squeezed, 25, 30, 0x0000FFFF},
      {"the shifted centre", shifted, 25, 30, 0xFFFFFFFF},
      {"the box's top", box, 20, 20, 0xF80007FF},
      {"the box's middle", box, 20, 30, 0x84007BFF},
      {"the box's bottom", box, 20, 39, 0x0700F8FF},
      {"before the first offset", offsets, 5, 20, 0x00FF00FF},
      {"halfway between the offsets", offsets, 20, 20, 0x008000FF},
      {"after the last offset", offsets, 35, 20, 0x000000FF},
      {"the radial's centre", radial, 20, 20, 0xFFFFFFFF},
      {"halfway out", radial, 30, 20, 0xFFFFFF80},
      {"the transformed line's top", space, 5, 0, 0xFC0003FF},
      {"the transformed line's bottom", space, 35, 39, 0x0300FCFF},
  };
  for (const Case& c : cases) {
    // The shape stands after the gradients' defs, as in the game's pictures.
    const std::string paint = c.paint;
    const size_t shape = paint.find("Gradient><") + 9;
    const std::string file =
        "<svg xmlns='http://www.w3.org/2000/svg' width='40' height='40' viewBox='0 0 40 "
        "40'><defs>" +
        paint.substr(0, shape) + "</defs>" + paint.substr(shape) + "</svg>";
    std::vector<std::uint8_t> bytes(file.begin(), file.end());
    Image image;
    std::string error;
    ASSERT_TRUE(DecodeSvg(bytes, 40, 40, {}, &image, &error)) << error;
    const std::uint32_t got = At(image, c.x, c.y);
    // Each channel within 12 of what the declaration gives.
    for (int shift = 0; shift < 32; shift += 8) {
      const int g = static_cast<int>((got >> shift) & 0xFF);
      const int e = static_cast<int>((c.expected >> shift) & 0xFF);
      EXPECT_NEAR(g, e, 12) << c.name << ": got " << std::hex << got << ", expected " << c.expected;
    }
  }
}

}  // namespace
