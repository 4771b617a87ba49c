#pragma once
// Decoding pictures (PNG, JPEG, SVG) into RGBA pixels and encoding pixels as PNG.
//
// Pictures that come from outside (downloaded avatars, files) are checked against limits on
// bytes and pixels before any decoder sees them: the size is read from the file's header, so a
// small file that claims a huge picture is refused without allocating for it.

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

struct ImageLimits {
  std::size_t maxBytes = 16u << 20;
  int maxWidth = 4096;
  int maxHeight = 4096;
  std::int64_t maxPixels = 4096 * 4096;
};

// RGBA pixels, 8 bits per channel, rows from the top.
struct Image {
  int width = 0;
  int height = 0;
  std::vector<std::uint8_t> rgba;
};

enum class ImageKind { Unknown, Png, Jpeg, Svg };

// The kind of picture the bytes hold, from their first bytes.
ImageKind DetectImageKind(std::span<const std::uint8_t> bytes);

// The width and height a PNG or JPEG header declares; false when it cannot be read. SVG has no
// fixed size and reports false.
bool ReadImageSize(std::span<const std::uint8_t> bytes, int* width, int* height);

// Decodes a PNG or JPEG within `limits`. On failure returns false with a reason in `error`.
bool DecodeImage(std::span<const std::uint8_t> bytes, const ImageLimits& limits, Image* out,
                 std::string* error);

// Draws an SVG at `width` × `height` pixels (0 for either keeps its own aspect); the size is
// checked against `limits` before drawing.
bool DecodeSvg(std::span<const std::uint8_t> bytes, int width, int height,
               const ImageLimits& limits, Image* out, std::string* error);

// The SVG's text as the SVG decoder must see it to draw the gradients as declared. A gradient in
// the default units (the box of the shape it fills) gives its unitless coordinates as fractions
// of that box, which the decoder would take as pixels, so that the whole shape took the colour
// of one end: they are rewritten as the percentages of the box they mean. Such a gradient's
// transform works within that box, where the decoder would apply it to the picture's space: it
// is folded into the coordinates.
std::string SvgForDecoder(std::string_view text);

// Encodes RGBA (4 channels) or RGB (3 channels) pixels, rows from the top, as PNG. Returns an
// empty vector on failure.
std::vector<std::uint8_t> EncodePng(const std::uint8_t* pixels, int width, int height,
                                    int channels);
