// Named pictures: icons of the icon font, the theme's own vector icons and SVG or PNG files,
// each found by one name and drawn crisp at the display's scale.
//
// Icon-font glyphs become distance-field glyphs of the text atlas and scale freely. Vector
// icons and files are rasterised into picture pages on first use at the pixel size they
// are drawn at (rounded up to a step), so a 4K screen gets 4K pictures. Pictures made at run
// time (a rendered car) are handed over as pixels under a key and scaled down the same way. A
// name nothing answers is reported once and draws nothing. A window's atlas draws its vector
// pictures on a thread of its own: one draws nothing until it is made, then shows where it
// was asked for.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include <glm/vec2.hpp>

#include "engine/runtime/data_node.h"

namespace text {
class FontLibrary;
class FontFace;
}  // namespace text

struct UiPictureEntry {
  enum class Kind : uint8_t { None, Glyph, Image } kind = Kind::None;
  // Glyph: the icon in the text atlas.
  uint16_t page = 0;
  glm::vec2 uv0{0}, uv1{0};  // texels
  glm::vec2 offset{0};       // glyph bitmap box inside the em box, in ems (Glyph)
  glm::vec2 box{1, 1};       // glyph bitmap size in ems (Glyph)
  float range = 0;           // distance range in ems (Glyph)
  float aspect = 1;          // width over height of the picture
  // One colour, drawn white to take the colour of what shows it: the icon font's glyphs and
  // the theme's own icons. Other pictures have colours of their own.
  bool icon = false;
};

struct UiPicturePage {
  std::vector<uint32_t> texels;  // RGBA, 0xRRGGBBAA, kPageSize squared
  uint32_t version = 1;
};

class UiPictureAtlas {
 public:
  static constexpr int kPageSize = 1024;

  explicit UiPictureAtlas(text::FontLibrary& fonts);
  ~UiPictureAtlas();
  UiPictureAtlas(const UiPictureAtlas&) = delete;
  UiPictureAtlas& operator=(const UiPictureAtlas&) = delete;

  // Draws vector pictures (the theme's icons and SVG files) on a thread of the atlas's own, so
  // that a frame never waits for one: `Get` gives an empty entry until TakeDrawn has taken it
  // in. Its width over height (`Aspect`, which text lays out by) is still made at once.
  void DrawInBackground(bool on);
  // Takes in the pictures drawn since the last call, into the place each takes from then on;
  // true when there were any, and the canvases that asked for them must be filled again
  // (UiCanvasRenderer::MarkAllMeshesDirty). `wait` waits for every picture asked for first.
  bool TakeDrawn(bool wait = false);
  // Pictures asked for and not yet drawn.
  size_t DrawingCount() const { return drawing_.size(); }

  // The theme's own vector icons (icon.own) and marks (icon.marks).
  void AddThemeIcons(const DataNode& icon_section);
  // Reads picture files (SVG, PNG) by name through this function: name to file bytes.
  void SetFileReader(std::function<std::optional<std::vector<uint8_t>>(std::string_view)> f) {
    reader_ = std::move(f);
  }

  // A picture made at run time, drawn under the name `RuntimeName(key)`: `width` x `height`
  // texels 0xRRGGBBAA, rows from the top. Setting a key again replaces its picture in place:
  // at the same size it is copied at once into the atlas space it was drawn into, so every
  // element showing it shows the new pixels without being filled again (a car's picture drawn
  // a few frames after a list asked for it); at another size elements showing it must be
  // marked dirty by the caller.
  void SetRuntimePicture(std::string_view key, int width, int height, std::vector<uint32_t> texels);
  static std::string RuntimeName(std::string_view key) { return "@" + std::string(key); }
  // Lets the picture of a key go, with the atlas space it was drawn into: the next run-time
  // picture of the same drawn size takes that space. For the owner of a key made for one
  // element, when the element goes; a later `Get` of the name finds nothing.
  void ForgetRuntimePicture(std::string_view key);
  // Lets go of every run-time picture whose name ("@key") `shown` does not hold, as
  // ForgetRuntimePicture does: for a clean, when the elements that showed them have gone. The
  // number let go.
  size_t ForgetRuntimePicturesExcept(const std::set<std::string, std::less<>>& shown);
  size_t RuntimePictureCount() const { return runtime_.size(); }
  // The bytes of pixels the run-time pictures keep.
  size_t RuntimePictureBytes() const;
  bool HasRuntimePicture(std::string_view key) const { return runtime_.contains(RuntimeName(key)); }

  // The picture of a name at a drawn height in pixels.
  const UiPictureEntry& Get(std::string_view name, float pixel_height);
  float Aspect(std::string_view name);

  const std::vector<UiPicturePage>& Pages() const { return pages_; }

  // Lets every page go when there are more than `keepPages`: pictures of screens long gone
  // otherwise keep their pages for the rest of the session. What is still shown is drawn again
  // into new pages when its canvas is next built: the caller marks the canvases' meshes dirty
  // (UiCanvasRenderer::MarkAllMeshesDirty), and the GPU pages compare the generation.
  // Run-time pictures keep their pixels. True when it let go.
  bool Trim(size_t keepPages);
  // Changes whenever Trim lets the pages go: entries and pages of an older one are stale.
  uint64_t Generation() const { return generation_; }

 private:
  const UiPictureEntry& Find(std::string_view name, float pixel_height, bool wait);
  bool Rasterise(std::string_view svg_or_file, bool is_file, int pixels, UiPictureEntry& out);
  // Decoded texels 0xRRGGBBAA, into an entry's place.
  bool Keep(int w, int h, const std::vector<uint32_t>& texels, UiPictureEntry& out);
  bool Place(int w, int h, int& page, int& x, int& y);
  const UiPictureEntry* GetRuntime(std::string_view name, int bucket);

  struct RuntimePicture {
    int width = 0, height = 0;
    std::vector<uint32_t> texels;
    uint32_t version = 1;
  };
  struct RuntimeSlot {
    UiPictureEntry entry;
    uint32_t version = 0;
  };
  // Copies a run-time picture, scaled to `tw` x `th`, into the page at (x, y).
  void CopyRuntime(const RuntimePicture& picture, int page, int x, int y, int tw, int th);
  std::map<std::string, RuntimePicture, std::less<>> runtime_;    // by name ("@key")
  std::map<std::string, RuntimeSlot, std::less<>> runtimeSlots_;  // by name@height

  text::FontLibrary& fonts_;
  std::map<std::string, std::string, std::less<>> own_svg_;  // name -> SVG document
  std::map<std::string, std::string, std::less<>> marks_;    // mark name -> picture name
  std::map<std::string, UiPictureEntry, std::less<>> cache_;
  std::map<std::string, bool, std::less<>> reported_;
  std::function<std::optional<std::vector<uint8_t>>(std::string_view)> reader_;
  std::vector<UiPicturePage> pages_;
  struct Shelf {
    int y, height, x;
  };
  std::vector<std::vector<Shelf>> shelves_;
  // Space that forgotten run-time pictures were drawn into, for pictures of the same size.
  struct FreedSpace {
    int page, x, y, width, height;
  };
  std::vector<FreedSpace> freed_;
  bool TakeFreed(int w, int h, int& page, int& x, int& y);
  UiPictureEntry none_;
  uint64_t generation_ = 0;
  // Keys of cache_ whose pictures the background thread is drawing.
  std::set<std::string, std::less<>> drawing_;
  class Worker;
  std::unique_ptr<Worker> worker_;
};
