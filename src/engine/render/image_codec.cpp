#include "engine/render/image_codec.h"

#include <SDL2/SDL.h>
#include <SDL2/SDL_image.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <regex>
#include <string_view>

namespace {

std::uint32_t BigEndian32(const std::uint8_t* p) {
  return (std::uint32_t{p[0]} << 24) | (std::uint32_t{p[1]} << 16) | (std::uint32_t{p[2]} << 8) |
         p[3];
}

bool JpegSize(std::span<const std::uint8_t> b, int* width, int* height) {
  size_t i = 2;
  while (i + 4 <= b.size()) {
    if (b[i] != 0xff) return false;
    std::uint8_t marker = b[i + 1];
    if (marker == 0xff) {  // fill byte
      ++i;
      continue;
    }
    if (marker == 0xd8 || (marker >= 0xd0 && marker <= 0xd7) || marker == 0x01) {
      i += 2;
      continue;
    }
    size_t length = (size_t{b[i + 2]} << 8) | b[i + 3];
    if (length < 2) return false;
    bool frame =
        marker >= 0xc0 && marker <= 0xcf && marker != 0xc4 && marker != 0xc8 && marker != 0xcc;
    if (frame) {
      if (i + 9 > b.size()) return false;
      *height = (b[i + 5] << 8) | b[i + 6];
      *width = (b[i + 7] << 8) | b[i + 8];
      return true;
    }
    i += 2 + length;
  }
  return false;
}

bool WithinLimits(int width, int height, const ImageLimits& limits, std::string* error) {
  if (width <= 0 || height <= 0) {
    *error = "the picture declares no size";
    return false;
  }
  if (width > limits.maxWidth || height > limits.maxHeight ||
      std::int64_t{width} * height > limits.maxPixels) {
    *error = "the picture is " + std::to_string(width) + " × " + std::to_string(height) +
             " pixels, more than allowed";
    return false;
  }
  return true;
}

// Converts a decoded surface to tightly packed RGBA and frees it.
bool TakeSurface(SDL_Surface* surface, Image* out, std::string* error) {
  if (!surface) {
    *error = std::string("the picture could not be decoded: ") + IMG_GetError();
    return false;
  }
  SDL_Surface* rgba = SDL_ConvertSurfaceFormat(surface, SDL_PIXELFORMAT_RGBA32, 0);
  SDL_FreeSurface(surface);
  if (!rgba) {
    *error = std::string("the picture could not be converted: ") + SDL_GetError();
    return false;
  }
  out->width = rgba->w;
  out->height = rgba->h;
  out->rgba.resize(static_cast<size_t>(rgba->w) * static_cast<size_t>(rgba->h) * 4);
  for (int y = 0; y < rgba->h; ++y) {
    std::memcpy(
        out->rgba.data() + static_cast<size_t>(y) * rgba->w * 4,
        static_cast<const std::uint8_t*>(rgba->pixels) + static_cast<size_t>(y) * rgba->pitch,
        static_cast<size_t>(rgba->w) * 4);
  }
  SDL_FreeSurface(rgba);
  return true;
}

struct PngWriter {
  std::vector<std::uint8_t>* bytes;
};

size_t WriteToVector(SDL_RWops* context, const void* data, size_t size, size_t count) {
  auto* writer = static_cast<PngWriter*>(context->hidden.unknown.data1);
  const auto* p = static_cast<const std::uint8_t*>(data);
  writer->bytes->insert(writer->bytes->end(), p, p + size * count);
  return count;
}
Sint64 NoSeek(SDL_RWops*, Sint64, int) {
  return -1;
}
Sint64 NoSize(SDL_RWops*) {
  return -1;
}
size_t NoRead(SDL_RWops*, void*, size_t, size_t) {
  return 0;
}
int CloseWriter(SDL_RWops* context) {
  SDL_FreeRW(context);
  return 0;
}

}  // namespace

ImageKind DetectImageKind(std::span<const std::uint8_t> b) {
  static constexpr std::uint8_t kPng[] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
  if (b.size() >= 8 && std::memcmp(b.data(), kPng, 8) == 0) return ImageKind::Png;
  if (b.size() >= 3 && b[0] == 0xff && b[1] == 0xd8 && b[2] == 0xff) return ImageKind::Jpeg;
  std::string_view text(reinterpret_cast<const char*>(b.data()), std::min<size_t>(b.size(), 1024));
  if (text.find("<svg") != std::string_view::npos) return ImageKind::Svg;
  return ImageKind::Unknown;
}

bool ReadImageSize(std::span<const std::uint8_t> b, int* width, int* height) {
  switch (DetectImageKind(b)) {
    case ImageKind::Png: {
      // The first chunk must be IHDR: length, type, then width and height.
      if (b.size() < 24 || std::memcmp(b.data() + 12, "IHDR", 4) != 0) return false;
      std::uint32_t w = BigEndian32(b.data() + 16), h = BigEndian32(b.data() + 20);
      if (w > 0x7fffffffu || h > 0x7fffffffu) return false;
      *width = static_cast<int>(w);
      *height = static_cast<int>(h);
      return true;
    }
    case ImageKind::Jpeg:
      return JpegSize(b, width, height);
    default:
      return false;
  }
}

bool DecodeImage(std::span<const std::uint8_t> bytes, const ImageLimits& limits, Image* out,
                 std::string* error) {
  if (bytes.size() > limits.maxBytes) {
    *error = "the picture has " + std::to_string(bytes.size()) + " bytes, more than allowed";
    return false;
  }
  ImageKind kind = DetectImageKind(bytes);
  if (kind != ImageKind::Png && kind != ImageKind::Jpeg) {
    *error = "not a PNG or JPEG picture";
    return false;
  }
  int width = 0, height = 0;
  if (!ReadImageSize(bytes, &width, &height)) {
    *error = "the picture's header is broken";
    return false;
  }
  if (!WithinLimits(width, height, limits, error)) return false;
  SDL_RWops* source = SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()));
  SDL_Surface* surface = IMG_LoadTyped_RW(source, 1, kind == ImageKind::Png ? "PNG" : "JPG");
  if (surface && (surface->w != width || surface->h != height)) {
    SDL_FreeSurface(surface);
    *error = "the picture's header does not match its pixels";
    return false;
  }
  return TakeSurface(surface, out, error);
}

std::string SvgForDecoder(std::string_view text) {
  static const std::regex gradient(R"(<(linear|radial)Gradient\b[^>]*>)");
  static const std::regex userSpace(R"(gradientUnits\s*=\s*["']\s*userSpaceOnUse)");
  static const std::regex coordinate(
      R"(([\s])(x1|y1|x2|y2|cx|cy|r|fx|fy)(\s*=\s*)(["'])\s*([-+]?(?:\d+\.?\d*|\.\d+)(?:[eE][-+]?\d+)?)\s*\4)");
  std::string out;
  out.reserve(text.size() + 64);
  auto from = text.begin();
  for (std::cregex_iterator it(text.data(), text.data() + text.size(), gradient), end; it != end;
       ++it) {
    const std::cmatch& tag = *it;
    out.append(from, text.begin() + tag.position());
    from = text.begin() + tag.position() + tag.length();
    const std::string declared = tag.str();
    if (std::regex_search(declared, userSpace)) {
      out += declared;
      continue;
    }
    std::string rewritten;
    auto at = declared.cbegin();
    for (std::sregex_iterator c(declared.begin(), declared.end(), coordinate), last; c != last;
         ++c) {
      rewritten.append(at, declared.cbegin() + c->position());
      at = declared.cbegin() + c->position() + c->length();
      const double fraction = std::strtod((*c)[5].str().c_str(), nullptr);
      char percent[32];
      std::snprintf(percent, sizeof percent, "%g%%", fraction * 100.0);
      rewritten +=
          (*c)[1].str() + (*c)[2].str() + (*c)[3].str() + (*c)[4].str() + percent + (*c)[4].str();
    }
    rewritten.append(at, declared.cend());
    out += rewritten;
  }
  out.append(from, text.end());
  return out;
}

bool DecodeSvg(std::span<const std::uint8_t> bytes, int width, int height,
               const ImageLimits& limits, Image* out, std::string* error) {
  if (bytes.size() > limits.maxBytes) {
    *error = "the picture has " + std::to_string(bytes.size()) + " bytes, more than allowed";
    return false;
  }
  if (DetectImageKind(bytes) != ImageKind::Svg) {
    *error = "not an SVG picture";
    return false;
  }
  if (width <= 0 && height <= 0) {
    *error = "an SVG picture needs a size to be drawn at";
    return false;
  }
  // The other side follows the aspect; bound it by the limit before drawing.
  if (!WithinLimits(width > 0 ? width : height, height > 0 ? height : width, limits, error))
    return false;
  const std::string text =
      SvgForDecoder(std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
  SDL_RWops* source = SDL_RWFromConstMem(text.data(), static_cast<int>(text.size()));
  SDL_Surface* surface = IMG_LoadSizedSVG_RW(source, width, height);
  SDL_RWclose(source);
  if (surface && !WithinLimits(surface->w, surface->h, limits, error)) {
    SDL_FreeSurface(surface);
    return false;
  }
  return TakeSurface(surface, out, error);
}

std::vector<std::uint8_t> EncodePng(const std::uint8_t* pixels, int width, int height,
                                    int channels) {
  std::vector<std::uint8_t> bytes;
  if (!pixels || width <= 0 || height <= 0 || (channels != 3 && channels != 4)) return bytes;
  SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormatFrom(
      const_cast<std::uint8_t*>(pixels), width, height, channels * 8, width * channels,
      channels == 4 ? SDL_PIXELFORMAT_RGBA32 : SDL_PIXELFORMAT_RGB24);
  if (!surface) return bytes;
  PngWriter writer{&bytes};
  SDL_RWops* sink = SDL_AllocRW();
  sink->size = NoSize;
  sink->seek = NoSeek;
  sink->read = NoRead;
  sink->write = WriteToVector;
  sink->close = CloseWriter;
  sink->hidden.unknown.data1 = &writer;
  if (IMG_SavePNG_RW(surface, sink, 1) != 0) bytes.clear();
  SDL_FreeSurface(surface);
  return bytes;
}
