/*
 * Turns PNG, JPEG and SVG bytes into packed RGBA pixels, and pixels back into PNG. Decoding checks
 * the byte count, the kind and the size before SDL_image allocates a picture, so an oversized one
 * is refused early; failures return false with a message. SVG text is first rewritten by
 * `SvgForDecoder`, which turns box-relative gradient coordinates into percentages and folds
 * gradient transforms into them. Both decoders hand their surface to `TakeSurface`, which owns it
 * from then on and frees it on each path.
 */
#include "engine/render/image_codec.h"

#include <SDL2/SDL.h>
#include <SDL2/SDL_image.h>

#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <regex>
#include <string_view>
#include <utility>
#include <vector>

namespace {

// The bytes are widened before shifting, so a high first byte cannot overflow a signed int. The
// bytes 00 00 01 00 give 256.
std::uint32_t BigEndian32(const std::uint8_t* p) {
  return (std::uint32_t{p[0]} << 24) | (std::uint32_t{p[1]} << 16) | (std::uint32_t{p[2]} << 8) |
         p[3];
}

// Walks the marker segments without decoding until it meets the frame header that holds the size.
// Data that ends first, or a position where no marker stands, gives false.
bool JpegSize(std::span<const std::uint8_t> b, int* width, int* height) {
  // Skips the two-byte start marker that `DetectImageKind` has already matched.
  size_t i = 2;
  while (i + 4 <= b.size()) {
    if (b[i] != 0xff) return false;
    std::uint8_t marker = b[i + 1];
    if (marker == 0xff) {  // fill byte
      ++i;
      continue;
    }
    // These markers stand alone and have no length field; reading one would take the next marker's
    // bytes for a length.
    if (marker == 0xd8 || (marker >= 0xd0 && marker <= 0xd7) || marker == 0x01) {
      i += 2;
      continue;
    }
    // The length counts its own two bytes, so anything below 2 is broken. A segment at 2 with
    // length 16 puts the next marker at 2 + 2 + 16 = 20.
    size_t length = (size_t{b[i + 2]} << 8) | b[i + 3];
    if (length < 2) return false;
    // The range of frame headers has three gaps: c4 holds Huffman tables, c8 is reserved and cc
    // sets arithmetic coding.
    bool frame =
        marker >= 0xc0 && marker <= 0xcf && marker != 0xc4 && marker != 0xc8 && marker != 0xcc;
    if (frame) {
      // After marker, length and one precision byte come height and then width. The bytes 01 e0 02
      // 80 mean 480 high and 640 wide.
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
  // Multiplied in 64 bits, because a size such as 65536 × 65536 does not fit an int.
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
  // RGBA32 names the byte order in memory, red first, whatever the machine's endianness.
  SDL_Surface* rgba = SDL_ConvertSurfaceFormat(surface, SDL_PIXELFORMAT_RGBA32, 0);
  SDL_FreeSurface(surface);
  if (!rgba) {
    *error = std::string("the picture could not be converted: ") + SDL_GetError();
    return false;
  }
  out->width = rgba->w;
  out->height = rgba->h;
  out->rgba.resize(static_cast<size_t>(rgba->w) * static_cast<size_t>(rgba->h) * 4);
  // Copied row by row because the surface's pitch may include padding, while the output has none.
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

// Appends to the vector of the `PngWriter` that `EncodePng` stored in the stream. Returning the
// full count tells SDL that everything was written.
size_t WriteToVector(SDL_RWops* context, const void* data, size_t size, size_t count) {
  auto* writer = static_cast<PngWriter*>(context->hidden.unknown.data1);
  const auto* p = static_cast<const std::uint8_t*>(data);
  writer->bytes->insert(writer->bytes->end(), p, p + size * count);
  return count;
}
// The sink only grows: -1 from seek and size, and 0 from read, report that these are not
// supported.
Sint64 NoSeek(SDL_RWops*, Sint64, int) {
  return -1;
}
Sint64 NoSize(SDL_RWops*) {
  return -1;
}
size_t NoRead(SDL_RWops*, void*, size_t, size_t) {
  return 0;
}
// Frees just the stream; the writer and its bytes belong to `EncodePng`.
int CloseWriter(SDL_RWops* context) {
  SDL_FreeRW(context);
  return 0;
}

}  // namespace

// Goes by content, with each length tested before the bytes are read. The SVG tag is searched for
// in the first 1024 bytes only, so a file with a longer preamble counts as unknown.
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
      // After the 8-byte signature and the chunk's length and type, width stands at 16 and height
      // at 20. Values above the int range are refused, since the casts would turn them negative;
      // zero passes here and is refused by `WithinLimits`.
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
  // The 1 makes the loader close the source, also on failure.
  SDL_Surface* surface = IMG_LoadTyped_RW(source, 1, kind == ImageKind::Png ? "PNG" : "JPG");
  // The limits were checked against the header's size, so a surface of another size has not been
  // checked and is refused. A null surface goes on to `TakeSurface`, which reports it.
  if (surface && (surface->w != width || surface->h != height)) {
    SDL_FreeSurface(surface);
    *error = "the picture's header does not match its pixels";
    return false;
  }
  return TakeSurface(surface, out, error);
}

namespace {

// An affine map of the plane, as SVG writes it: (x, y) -> (a x + c y + e, b x + d y + f).
struct Affine {
  double a = 1, b = 0, c = 0, d = 1, e = 0, f = 0;
  // This map after `then`: points go through this one first.
  Affine Then(const Affine& then) const {
    return {then.a * a + then.c * b,          then.b * a + then.d * b,
            then.a * c + then.c * d,          then.b * c + then.d * d,
            then.a * e + then.c * f + then.e, then.b * e + then.d * f + then.f};
  }
  void Apply(double& x, double& y) const {
    // The new x waits in a local because y still needs the old one.
    const double nx = a * x + c * y + e;
    y = b * x + d * y + f;
    x = nx;
  }
  // The factor by which the map scales areas; at 0 it flattens the plane and has no inverse.
  double Determinant() const { return a * d - b * c; }
};

// The transform list of a `transform` or `gradientTransform` attribute; false when it does not
// read as one.
bool ParseTransform(const std::string& text, Affine& out) {
  static const std::regex item(
      R"(\s*,?\s*(matrix|translate|scale|rotate|skewX|skewY)\s*\(([^)]*)\))");
  static const std::regex number(R"([-+]?(?:\d+\.?\d*|\.\d+)(?:[eE][-+]?\d+)?)");
  constexpr double kRadians = 3.14159265358979323846 / 180.0;
  Affine whole;
  auto at = text.cbegin();
  std::smatch m;
  // Each item must begin exactly where the last one ended, so stray text between items ends the
  // loop and is caught by the check for leftovers. Empty text gives the identity and true.
  while (std::regex_search(at, text.cend(), m, item, std::regex_constants::match_continuous)) {
    const std::string args = m[2].str();
    std::vector<double> v;
    for (std::sregex_iterator n(args.begin(), args.end(), number), last; n != last; ++n)
      v.push_back(std::strtod(n->str().c_str(), nullptr));
    const std::string kind = m[1].str();
    Affine t;
    if (kind == "matrix" && v.size() == 6) {
      t = {v[0], v[1], v[2], v[3], v[4], v[5]};
    } else if (kind == "translate" && (v.size() == 1 || v.size() == 2)) {
      // A missing second number means no shift in y, but for scale it repeats the first: scale(2)
      // doubles both axes.
      t.e = v[0];
      t.f = v.size() == 2 ? v[1] : 0;
    } else if (kind == "scale" && (v.size() == 1 || v.size() == 2)) {
      t.a = v[0];
      t.d = v.size() == 2 ? v[1] : v[0];
    } else if (kind == "rotate" && (v.size() == 1 || v.size() == 3)) {
      const double cs = std::cos(v[0] * kRadians), sn = std::sin(v[0] * kRadians);
      const double px = v.size() == 3 ? v[1] : 0, py = v.size() == 3 ? v[2] : 0;
      // The offset keeps the pivot in place. For rotate(90 1 0) it is (1, -1), and the point (1,
      // 0) maps to (0 + 1, 1 - 1), itself again.
      t = {cs, sn, -sn, cs, px - cs * px + sn * py, py - sn * px - cs * py};
    } else if (kind == "skewX" && v.size() == 1) {
      t.c = std::tan(v[0] * kRadians);
    } else if (kind == "skewY" && v.size() == 1) {
      t.b = std::tan(v[0] * kRadians);
    } else {
      return false;
    }
    // The list reads left to right as nested systems: the rightmost applies to points first.
    whole = t.Then(whole);
    at = m[0].second;
  }
  while (at != text.cend() && std::isspace(static_cast<unsigned char>(*at))) ++at;
  if (at != text.cend()) return false;
  // Written only on success, so a failed parse leaves the caller's map alone.
  out = whole;
  return true;
}

// A coordinate of a gradient in the box's units, as the share of the box it gives: a plain
// number is that share, a percentage a hundredth of it.
bool BoxShare(const std::string& value, double& share) {
  // The whole value must match, so a unit such as in "10px" makes it unreadable. Both "0.25" and
  // "25%" give 0.25.
  static const std::regex form(R"(\s*([-+]?(?:\d+\.?\d*|\.\d+)(?:[eE][-+]?\d+)?)\s*(%?)\s*)");
  std::smatch m;
  if (!std::regex_match(value, m, form)) return false;
  share = std::strtod(m[1].str().c_str(), nullptr) / (m[2].length() ? 100.0 : 1.0);
  return true;
}

std::string Percent(double share) {
  char text[40];
  std::snprintf(text, sizeof text, "%.9g%%", share * 100.0);
  return text;
}

// The opening tag of a box-unit gradient with its transform folded into its coordinates, so that
// the decoder, which applies a gradient's transform after the box has been mapped to the
// picture, draws it as declared: transformed within the box. A linear gradient's colours are an
// affine function of the point, and so is the transformed one: it is written as the line that
// gives that function. A radial gradient's centre and focus go through the transform and its
// radius is scaled by the transform's mean scale, which is exact for turns, shifts and even
// scales. Empty when the tag cannot be read so, or takes its coordinates from another gradient.
std::string FoldBoxTransform(const std::string& tag, bool linear) {
  // The closing quote must equal the opening one, so a value may contain the other kind.
  static const std::regex attribute(R"(([\w:.-]+)\s*=\s*(["'])(.*?)\2)");
  std::vector<std::pair<std::string, std::string>> kept;
  std::map<std::string, std::string> coordinates;
  std::string transform;
  const size_t open = tag.find_first_of(" \t\r\n");
  if (open == std::string::npos) return {};
  for (std::sregex_iterator a(tag.begin() + open, tag.end(), attribute), last; a != last; ++a) {
    const std::string name = (*a)[1].str(), value = (*a)[3].str();
    // Coordinates left out here may be declared by the referenced gradient, so the defaults below
    // could be wrong.
    if (name == "href" || name == "xlink:href") return {};
    if (name == "gradientTransform") {
      transform = value;
    } else if (name == "x1" || name == "y1" || name == "x2" || name == "y2" || name == "cx" ||
               name == "cy" || name == "r" || name == "fx" || name == "fy") {
      coordinates[name] = value;
    } else {
      kept.emplace_back(name, value);
    }
  }
  Affine g;
  if (!ParseTransform(transform, g)) return {};
  // An absent coordinate takes its fallback and succeeds; one that is present but unreadable fails
  // and so gives up the fold.
  auto share = [&](const char* name, double fallback, double& out) {
    auto it = coordinates.find(name);
    if (it == coordinates.end()) {
      out = fallback;
      return true;
    }
    return BoxShare(it->second, out);
  };
  std::vector<std::pair<std::string, double>> folded;
  if (linear) {
    double x1, y1, x2, y2;
    // The defaults make a line from the left edge to the right edge of the box.
    if (!share("x1", 0, x1) || !share("y1", 0, y1) || !share("x2", 1, x2) || !share("y2", 0, y2))
      return {};
    // The colour's place along the line, t(p) = (p - p1).u / |u|^2, at the point the transform
    // brought p to: t'(q) = t(G^-1 q) = q.w + k.
    const double ux = x2 - x1, uy = y2 - y1, length2 = ux * ux + uy * uy;
    const double det = g.Determinant();
    // A line without length has no direction, and a flattening transform has no inverse; both
    // would divide by zero below.
    if (length2 == 0 || det == 0) return {};
    const Affine inverse{g.d / det,
                         -g.b / det,
                         -g.c / det,
                         g.a / det,
                         (g.c * g.f - g.d * g.e) / det,
                         (g.b * g.e - g.a * g.f) / det};
    // Moving the two end points would be wrong for uneven scales, because the colour bands must
    // stay perpendicular to the line that is written. For the line (0, 0) to (1, 1) under scale(2
    // 1), w is (0.25, 0.5) and w2 is 0.3125, so the new end is (0.8, 1.6), not (2, 1); t' is 1 at
    // both points.
    const double wx = (inverse.a * ux + inverse.b * uy) / length2;
    const double wy = (inverse.c * ux + inverse.d * uy) / length2;
    const double k = ((inverse.e - x1) * ux + (inverse.f - y1) * uy) / length2;
    const double w2 = wx * wx + wy * wy;
    if (w2 == 0) return {};
    // The line from where t' is 0 to where it is 1, along w.
    const double sx = -k * wx / w2, sy = -k * wy / w2;
    folded = {{"x1", sx}, {"y1", sy}, {"x2", sx + wx / w2}, {"y2", sy + wy / w2}};
  } else {
    double cx, cy, r;
    if (!share("cx", 0.5, cx) || !share("cy", 0.5, cy) || !share("r", 0.5, r)) return {};
    double fx, fy;
    // The focus falls back to the centre, so it has to be read after cx and cy but before the
    // transform moves them.
    if (!share("fx", cx, fx) || !share("fy", cy, fy)) return {};
    g.Apply(cx, cy);
    g.Apply(fx, fy);
    // The determinant is an area factor, so its square root scales a length: scale(2) has
    // determinant 4 and doubles the radius, and so does scale(4 1), as a mean of its two axes.
    folded = {{"cx", cx},
              {"cy", cy},
              {"r", r * std::sqrt(std::abs(g.Determinant()))},
              {"fx", fx},
              {"fy", fy}};
  }
  // The transform itself is in neither list, so it disappears from the tag and cannot be applied a
  // second time.
  std::string out = tag.substr(0, open);
  for (const auto& [name, value] : kept) out += " " + name + "=\"" + value + "\"";
  for (const auto& [name, value] : folded) out += " " + name + "=\"" + Percent(value) + "\"";
  out += tag.ends_with("/>") ? "/>" : ">";
  return out;
}

}  // namespace

// Copies the text through and rewrites only opening gradient tags. One in user space stays as it
// is; one in box units gets its transform folded if that works, and otherwise only its plain
// coordinates become percentages.
std::string SvgForDecoder(std::string_view text) {
  static const std::regex gradient(R"(<(linear|radial)Gradient\b[^>]*>)");
  static const std::regex userSpace(R"(gradientUnits\s*=\s*["']\s*userSpaceOnUse)");
  static const std::regex transformed(R"(\sgradientTransform\s*=)");
  // The closing quote must follow the number, so values that are percentages already do not match
  // and stay unchanged.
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
    // Kept as a named string because the iterators below point into it.
    const std::string declared = tag.str();
    if (std::regex_search(declared, userSpace)) {
      out += declared;
      continue;
    }
    if (std::regex_search(declared, transformed)) {
      const std::string folded = FoldBoxTransform(declared, tag[1].str() == "linear");
      // An empty result means the fold gave up; the tag then keeps its transform and goes through
      // the plain rewrite.
      if (!folded.empty()) {
        out += folded;
        continue;
      }
    }
    std::string rewritten;
    auto at = declared.cbegin();
    for (std::sregex_iterator c(declared.begin(), declared.end(), coordinate), last; c != last;
         ++c) {
      rewritten.append(at, declared.cbegin() + c->position());
      at = declared.cbegin() + c->position() + c->length();
      // For example, x2="0.5" becomes x2="50%", with its spacing around the equals sign and its
      // quotes kept.
      const double fraction = std::strtod((*c)[5].str().c_str(), nullptr);
      char percent[32];
      std::snprintf(percent, sizeof percent, "%g%%", fraction * 100.0);
      rewritten +=
          (*c)[1].str() + (*c)[2].str() + (*c)[3].str() + (*c)[4].str() + percent + (*c)[4].str();
    }
    rewritten.append(at, declared.cend());
    out += rewritten;
  }
  // The rest after the last gradient, or the whole text when there is none.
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
  // One side may be 0 or less, which leaves it to the picture's aspect.
  if (width <= 0 && height <= 0) {
    *error = "an SVG picture needs a size to be drawn at";
    return false;
  }
  // The other side follows the aspect; bound it by the limit before drawing.
  if (!WithinLimits(width > 0 ? width : height, height > 0 ? height : width, limits, error))
    return false;
  const std::string text =
      SvgForDecoder(std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
  // The stream reads the string in place, so `text` has to outlive it.
  SDL_RWops* source = SDL_RWFromConstMem(text.data(), static_cast<int>(text.size()));
  SDL_Surface* surface = IMG_LoadSizedSVG_RW(source, width, height);
  // Unlike the typed loader above, this one does not take over the source, so it is closed here.
  SDL_RWclose(source);
  // The first check took the missing side as equal to the given one. With width 512 and no height
  // it tested 512 × 512, while a picture four times as high as wide comes out at 512 × 2048, so
  // the real size is checked too.
  if (surface && !WithinLimits(surface->w, surface->h, limits, error)) {
    SDL_FreeSurface(surface);
    return false;
  }
  return TakeSurface(surface, out, error);
}

// Expects rows without padding, 3 or 4 bytes a pixel. Bad arguments and failures alike give an
// empty vector.
std::vector<std::uint8_t> EncodePng(const std::uint8_t* pixels, int width, int height,
                                    int channels) {
  std::vector<std::uint8_t> bytes;
  if (!pixels || width <= 0 || height <= 0 || (channels != 3 && channels != 4)) return bytes;
  // The surface borrows the caller's pixels instead of copying them; the const is cast away only
  // because SDL takes a mutable pointer.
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
  // The writer lives on this stack frame, which works because the save call below closes the sink
  // before returning.
  sink->hidden.unknown.data1 = &writer;
  // A failed save may already have written some bytes, so they are dropped rather than returned as
  // a cut-off picture.
  if (IMG_SavePNG_RW(surface, sink, 1) != 0) bytes.clear();
  SDL_FreeSurface(surface);
  return bytes;
}
