// Signed-distance-field glyphs packed into single-channel pages.
//
// Every glyph is rasterised once, at kBaseSize pixels per em with kSpread pixels of
// distance on each side, and drawn at any size from it: the same entry serves a 24-unit
// caption at 1280x720 and a 144-unit title at 4K. A texel is 128 on the outline, higher
// inside; one unit of texel value is kSpread / 128 pixels at the base size.
#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <map>
#include <string>
#include <unordered_map>
#include <vector>

namespace text {

class FontFace;

struct GlyphEntry {
  uint16_t page = 0;
  uint16_t x = 0, y = 0, width = 0, height = 0;  // texels in the page; 0 size for blanks
  float left = 0, top = 0;  // offset of the bitmap's top left from the pen, base-size pixels
};

struct AtlasPage {
  std::vector<uint8_t> texels;  // kPageSize x kPageSize, row major
  // Rows changed since the renderer last uploaded the page.
  int dirty_top = 0, dirty_bottom = 0;
  uint32_t version = 0;  // raised on every change
};

class GlyphAtlas {
 public:
  static constexpr int kBaseSize = 64;
  static constexpr int kSpread = 8;
  static constexpr int kPageSize = 1024;

  // The entry of a glyph: its place and box are known on first use, from the outline, and
  // its texels are made when the pages are next read (drawn), so that a run which never
  // draws never rasterises. A glyph without an outline gets an empty entry and draws
  // nothing.
  const GlyphEntry& Get(FontFace& face, uint32_t glyph);

  // Rasterising is the slow part of the first frames: with a cache file, glyphs that an
  // earlier run rasterised are read from it, and SaveCache writes this run's glyphs and the
  // file's to it. A missing or damaged file, or one made from another font file (by size and
  // time) or by other atlas settings, counts as empty.
  void UseCache(std::filesystem::path file);
  // Writes the cache file when glyphs were added since it was read; false when it cannot be
  // written (the glyphs are made again next time).
  bool SaveCache();
  size_t CachedGlyphCount() const;

  // The pages with every glyph handed out so far rasterised into them.
  const std::vector<AtlasPage>& Pages() const;
  // Glyphs handed out whose texels are not made yet.
  size_t PendingGlyphCount() const { return pending_.size(); }
  // The renderer calls this once it has uploaded the dirty rows of a page.
  void MarkUploaded(size_t page);
  size_t GlyphCount() const { return entries_.size(); }

 private:
  bool Place(int width, int height, GlyphEntry& entry);
  void Store(GlyphEntry& entry, const uint8_t* texels, int width, int height, int pitch);
  void Copy(const GlyphEntry& entry, const uint8_t* texels, int width, int height, int pitch);
  void RasterisePending();

  struct CachedGlyph {
    int16_t left = 0, top = 0;
    uint16_t width = 0, height = 0;  // 0: the glyph draws nothing
    std::vector<uint8_t> texels;
  };
  struct CachedFace {
    uint64_t size = 0;
    int64_t time = 0;
    std::unordered_map<uint32_t, CachedGlyph> glyphs;
  };
  // The cached glyphs of a face, checked against its file on first use.
  CachedFace* CacheOf(FontFace& face);
  bool ReadCache();

  std::filesystem::path cache_file_;
  std::map<std::string, CachedFace> cache_;  // by font file
  std::unordered_map<uint32_t, CachedFace*> cache_by_face_;
  bool cache_changed_ = false;

  struct Shelf {
    int y, height, x;
  };
  std::unordered_map<uint64_t, GlyphEntry> entries_;
  struct Pending {
    FontFace* face;
    uint32_t glyph;
    const GlyphEntry* entry;  // in entries_, whose elements never move
  };
  std::vector<Pending> pending_;
  std::vector<AtlasPage> pages_;
  std::vector<std::vector<Shelf>> shelves_;
};

}  // namespace text
