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
#include <memory>
#include <string>
#include <string_view>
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

  GlyphAtlas();
  ~GlyphAtlas();
  GlyphAtlas(const GlyphAtlas&) = delete;
  GlyphAtlas& operator=(const GlyphAtlas&) = delete;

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

  // The pages with every glyph handed out so far rasterised into them. With the fields made in
  // the background this waits for them.
  const std::vector<AtlasPage>& Pages() const;
  // Glyphs handed out whose texels are not in the pages yet.
  size_t PendingGlyphCount() const { return pending_.size() + waiting_.size(); }
  // Of those, the ones a label asked for (not only asked for ahead of need).
  size_t NeededGlyphCount() const;

  // Makes the distance fields on a thread of the atlas's own (with its own faces of the same
  // files) instead of when the pages are read, so that a frame never waits for them. A glyph's
  // place and box are still known when it is asked for; its texels stay empty (it draws
  // nothing) until ReadyPages takes it in. Off again, what is not made yet is made as before.
  void MakeFieldsInBackground(bool on);
  bool FieldsInBackground() const { return worker_ != nullptr; }
  // The pages as the draw reads them: the glyphs asked for between two reads are one group,
  // taken in together once every glyph of the group and of the groups before it is made, so a
  // label shows whole the frame its last glyph is ready and never a part of it. Without the
  // background thread, the same as Pages.
  const std::vector<AtlasPage>& ReadyPages();
  // Asks ahead of need for the glyphs of `chars` in `face` (the characters the first screens
  // show), made in the background after whatever a label waits for; a label that asks for one
  // of them meanwhile moves it forward. Does nothing without the background thread.
  void Prepare(FontFace& face, std::u32string_view chars);
  // Waits until the background thread has made every field asked for, without taking them in.
  void WaitForFields();
  // The renderer calls this once it has uploaded the dirty rows of a page.
  void MarkUploaded(size_t page);
  size_t GlyphCount() const { return entries_.size(); }

 private:
  bool Place(int width, int height, GlyphEntry& entry);
  void Store(GlyphEntry& entry, const uint8_t* texels, int width, int height, int pitch);
  void Copy(const GlyphEntry& entry, const uint8_t* texels, int width, int height, int pitch);
  void RasterisePending();
  // Copies a made field into its place and keeps it in the cache.
  void Keep(FontFace& face, uint32_t glyph, const GlyphEntry& entry, const uint8_t* texels, int w,
            int h, int pitch);
  const GlyphEntry& Find(FontFace& face, uint32_t glyph, bool ahead);
  // Takes in what the background thread made; `all` waits for everything first.
  void TakeMade(bool all);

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

  // Made in the background: glyphs handed out whose fields are not in the pages yet, by key.
  struct Waiting {
    FontFace* face = nullptr;
    uint32_t glyph = 0;
    const GlyphEntry* entry = nullptr;
    uint64_t group = 0;  // 0: asked ahead of need, taken in as soon as it is made
    bool made = false;
    std::vector<uint8_t> texels;  // width x height of the entry once made; empty on failure
  };
  std::unordered_map<uint64_t, Waiting> waiting_;
  struct Group {
    uint64_t id;
    std::vector<uint64_t> keys;
  };
  std::vector<Group> groups_;  // oldest first; the last is the one being asked for
  uint64_t group_ = 1;
  class Worker;
  std::unique_ptr<Worker> worker_;
  std::vector<AtlasPage> pages_;
  std::vector<std::vector<Shelf>> shelves_;
};

}  // namespace text
