#include "engine/ui/ui_pictures.h"

#include <algorithm>
#include <cmath>
#include <string>

#include <SDL.h>
#include <SDL_image.h>

#include "engine/runtime/log_sink.h"
#include "engine/text/font_library.h"
#include "engine/text/glyph_atlas.h"

namespace {

// Pictures are rasterised at the next of these heights at or above the drawn one.
int Bucket(float pixels) {
  static constexpr int kSteps[] = {16, 24, 32, 48, 64, 96, 128, 192, 256, 384, 512};
  for (int s : kSteps) {
    if (pixels <= static_cast<float>(s)) return s;
  }
  return 512;
}

std::string SvgOf(const DataNode& paths) {
  std::string svg =
      "<svg xmlns=\"http://www.w3.org/2000/svg\" viewBox=\"0 0 24 24\" width=\"24\" "
      "height=\"24\">";
  if (const DataNode* f = paths.Find("fill")) {
    svg += "<path fill=\"#FFFFFF\" fill-rule=\"evenodd\" d=\"" + f->scalar + "\"/>";
  }
  if (const DataNode* s = paths.Find("stroke")) {
    svg +=
        "<path fill=\"none\" stroke=\"#FFFFFF\" stroke-width=\"2\" stroke-linecap=\"round\" "
        "stroke-linejoin=\"round\" d=\"" +
        s->scalar + "\"/>";
  }
  return svg + "</svg>";
}

}  // namespace

UiPictureAtlas::UiPictureAtlas(text::FontLibrary& fonts) : fonts_(fonts) {}

void UiPictureAtlas::AddThemeIcons(const DataNode& icon) {
  if (const DataNode* own = icon.Find("own")) {
    for (const auto& [name, paths] : own->entries) own_svg_[name] = SvgOf(paths);
  }
  if (const DataNode* marks = icon.Find("marks")) {
    for (const auto& [name, picture] : marks->entries) marks_[name] = picture.scalar;
  }
  // Texts name the rating-point mark "gear".
  if (auto rank = marks_.find("rank"); rank != marks_.end()) marks_["gear"] = rank->second;
}

float UiPictureAtlas::Aspect(std::string_view name) {
  return Get(name, 32).aspect;
}

const UiPictureEntry& UiPictureAtlas::Get(std::string_view name, float pixel_height) {
  if (auto m = marks_.find(name); m != marks_.end() && m->second != name) {
    // A mark named after a theme icon is that icon; otherwise the mark's picture.
    if (!own_svg_.contains(name)) return Get(m->second, pixel_height);
  }
  const bool vector_icon = own_svg_.contains(name);
  const int bucket = Bucket(pixel_height);
  std::string key(name);
  if (vector_icon || !fonts_.IconFace()) key += "@" + std::to_string(bucket);
  if (auto it = cache_.find(key); it != cache_.end()) return it->second;

  UiPictureEntry entry;
  if (auto svg = own_svg_.find(name); svg != own_svg_.end()) {
    Rasterise(svg->second, false, bucket, entry);
  } else if (text::FontFace* icons = fonts_.IconFace(); icons && icons->GlyphByName(name) != 0) {
    const text::GlyphEntry& g = fonts_.Atlas().Get(*icons, icons->GlyphByName(name));
    const float em = static_cast<float>(text::GlyphAtlas::kBaseSize);
    entry.kind = UiPictureEntry::Kind::Glyph;
    entry.page = g.page;
    entry.uv0 = {g.x, g.y};
    entry.uv1 = {g.x + g.width, g.y + g.height};
    // The icon font draws its icons in the em square above the baseline.
    float ascent = icons->Ascender() * em;
    entry.offset = {g.left / em, (ascent - g.top) / em};
    entry.box = {g.width / em, g.height / em};
    entry.range = static_cast<float>(text::GlyphAtlas::kSpread) / em;
    entry.aspect = 1;
    key = std::string(name);
  } else if (reader_) {
    Rasterise(name, true, bucket, entry);
  }
  if (entry.kind == UiPictureEntry::Kind::None && !reported_[std::string(name)]) {
    reported_[std::string(name)] = true;
    LogSink::Write(LogLevel::Warning,
                   "UiPictureAtlas: no picture named '" + std::string(name) + "'");
  }
  return cache_.emplace(key, entry).first->second;
}

bool UiPictureAtlas::Rasterise(std::string_view source, bool is_file, int pixels,
                               UiPictureEntry& out) {
  std::vector<uint8_t> bytes;
  if (is_file) {
    std::optional<std::vector<uint8_t>> data = reader_(source);
    if (!data) return false;
    bytes = std::move(*data);
  } else {
    bytes.assign(source.begin(), source.end());
  }
  SDL_RWops* rw = SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()));
  if (!rw) return false;
  bool svg =
      !is_file || (bytes.size() > 4 && std::string_view(reinterpret_cast<const char*>(bytes.data()),
                                                        std::min<size_t>(bytes.size(), 256))
                                               .find("<svg") != std::string_view::npos);
  SDL_Surface* loaded = svg ? IMG_LoadSizedSVG_RW(rw, 0, pixels) : IMG_Load_RW(rw, 0);
  SDL_RWclose(rw);
  if (!loaded) return false;
  SDL_Surface* rgba = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
  SDL_FreeSurface(loaded);
  if (!rgba) return false;
  int page = 0, x = 0, y = 0;
  bool placed = rgba->w > 0 && rgba->h > 0 && Place(rgba->w, rgba->h, page, x, y);
  if (placed) {
    UiPicturePage& p = pages_[page];
    for (int row = 0; row < rgba->h; ++row) {
      const auto* src = static_cast<const uint8_t*>(rgba->pixels) + row * rgba->pitch;
      for (int col = 0; col < rgba->w; ++col) {
        const uint8_t* px = src + col * 4;
        p.texels[(y + row) * kPageSize + x + col] =
            uint32_t(px[0]) << 24 | uint32_t(px[1]) << 16 | uint32_t(px[2]) << 8 | px[3];
      }
    }
    ++p.version;
    out.kind = UiPictureEntry::Kind::Image;
    out.page = static_cast<uint16_t>(page);
    out.uv0 = {x, y};
    out.uv1 = {x + rgba->w, y + rgba->h};
    out.aspect = static_cast<float>(rgba->w) / static_cast<float>(rgba->h);
  }
  SDL_FreeSurface(rgba);
  return placed;
}

bool UiPictureAtlas::Place(int w, int h, int& page, int& x, int& y) {
  const int pad = 2;
  for (size_t p = 0; p <= pages_.size(); ++p) {
    if (p == pages_.size()) {
      pages_.push_back({std::vector<uint32_t>(kPageSize * kPageSize, 0), 1});
      shelves_.emplace_back();
    }
    auto& shelves = shelves_[p];
    for (Shelf& s : shelves) {
      if (s.height >= h + pad && s.x + w + pad <= kPageSize) {
        page = static_cast<int>(p);
        x = s.x;
        y = s.y;
        s.x += w + pad;
        return true;
      }
    }
    int top = shelves.empty() ? pad : shelves.back().y + shelves.back().height;
    if (top + h + pad > kPageSize || w + 2 * pad > kPageSize) continue;
    shelves.push_back({top, h + pad, pad + w + pad});
    page = static_cast<int>(p);
    x = pad;
    y = top;
    return true;
  }
  return false;
}
