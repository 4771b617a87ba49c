#include "engine/text/glyph_atlas.h"

#include <algorithm>
#include <cstring>

#include <ft2build.h>
#include FT_FREETYPE_H

#include "engine/text/font_library.h"

namespace text {

namespace {
constexpr int kPad = 1;  // empty texels between glyphs, so that filtering never bleeds
}

const GlyphEntry& GlyphAtlas::Get(FontFace& face, uint32_t glyph) {
  uint64_t key = static_cast<uint64_t>(face.Id()) << 32 | glyph;
  if (auto it = entries_.find(key); it != entries_.end()) return it->second;
  GlyphEntry entry;
  FT_Face ft = face.Rasteriser();
  bool ok = FT_Load_Glyph(ft, glyph, FT_LOAD_NO_HINTING | FT_LOAD_NO_BITMAP) == 0 &&
            ft->glyph->format == FT_GLYPH_FORMAT_OUTLINE && ft->glyph->outline.n_points > 0 &&
            FT_Render_Glyph(ft->glyph, FT_RENDER_MODE_SDF) == 0;
  if (ok) {
    const FT_Bitmap& bm = ft->glyph->bitmap;
    int w = static_cast<int>(bm.width), h = static_cast<int>(bm.rows);
    if (w > 0 && h > 0 && w + 2 * kPad <= kPageSize && h + 2 * kPad <= kPageSize &&
        Place(w, h, entry)) {
      AtlasPage& page = pages_[entry.page];
      for (int row = 0; row < h; ++row) {
        std::memcpy(&page.texels[(entry.y + row) * kPageSize + entry.x], bm.buffer + row * bm.pitch,
                    w);
      }
      if (page.dirty_top == page.dirty_bottom) {
        page.dirty_top = entry.y;
        page.dirty_bottom = entry.y + h;
      } else {
        page.dirty_top = std::min(page.dirty_top, static_cast<int>(entry.y));
        page.dirty_bottom = std::max(page.dirty_bottom, entry.y + h);
      }
      ++page.version;
      entry.left = static_cast<float>(ft->glyph->bitmap_left);
      entry.top = static_cast<float>(ft->glyph->bitmap_top);
    }
  }
  return entries_.emplace(key, entry).first->second;
}

bool GlyphAtlas::Place(int width, int height, GlyphEntry& entry) {
  int w = width + kPad, h = height + kPad;
  for (size_t p = 0; p <= pages_.size(); ++p) {
    if (p == pages_.size()) {
      pages_.push_back(AtlasPage{std::vector<uint8_t>(kPageSize * kPageSize, 0), 0, 0, 1});
      shelves_.emplace_back();
    }
    auto& shelves = shelves_[p];
    // The lowest shelf that fits with little waste, else a new shelf below the last.
    Shelf* best = nullptr;
    for (Shelf& s : shelves) {
      if (s.height >= h && s.height <= h + h / 2 && s.x + w <= kPageSize) {
        if (!best || s.height < best->height) best = &s;
      }
    }
    if (!best) {
      int y = shelves.empty() ? kPad : shelves.back().y + shelves.back().height;
      if (y + h > kPageSize || w + kPad > kPageSize) continue;
      shelves.push_back({y, h, kPad});
      best = &shelves.back();
    }
    entry.page = static_cast<uint16_t>(p);
    entry.x = static_cast<uint16_t>(best->x);
    entry.y = static_cast<uint16_t>(best->y);
    entry.width = static_cast<uint16_t>(width);
    entry.height = static_cast<uint16_t>(height);
    best->x += w;
    return true;
  }
  return false;
}

void GlyphAtlas::MarkUploaded(size_t page) {
  if (page < pages_.size()) pages_[page].dirty_top = pages_[page].dirty_bottom = 0;
}

}  // namespace text
