// Font faces, families with fallback chains, and the one distance-field glyph atlas.
//
// A face is one font file, opened once for shaping and once for rasterising. A family names
// up to four styles (regular, bold, italic, bold italic) and its fallbacks; code points that
// none of them has fall through to the library's common fallbacks (Cyrillic, Arabic, icons)
// and finally to the family's own missing-glyph box. Main thread only (the atlas makes its
// fields on a thread of its own when told to, with faces of its own).
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "engine/text/glyph_atlas.h"

struct FT_LibraryRec_;
struct FT_FaceRec_;
struct hb_font_t;

namespace text {

class FontFace {
 public:
  ~FontFace();
  FontFace(const FontFace&) = delete;
  FontFace& operator=(const FontFace&) = delete;

  const std::string& Path() const { return path_; }
  uint32_t Id() const { return id_; }
  // The glyph for a code point; 0 when the face lacks it.
  uint32_t GlyphIndex(char32_t cp) const;
  uint32_t GlyphByName(std::string_view name) const;
  bool Has(char32_t cp) const { return GlyphIndex(cp) != 0; }

  // Vertical metrics as fractions of the em.
  float Ascender() const { return ascender_; }
  float Descender() const { return descender_; }  // negative below the baseline
  float LineGap() const { return line_gap_; }
  float CapHeight() const { return cap_height_; }
  float UnitsPerEm() const { return units_per_em_; }

  hb_font_t* Shaper() const { return hb_; }
  FT_FaceRec_* Rasteriser() const { return ft_; }

 private:
  friend class FontLibrary;
  FontFace() = default;

  std::string path_;
  uint32_t id_ = 0;
  FT_FaceRec_* ft_ = nullptr;
  hb_font_t* hb_ = nullptr;
  float ascender_ = 0.8f;
  float descender_ = -0.2f;
  float line_gap_ = 0;
  float cap_height_ = 0.7f;
  float units_per_em_ = 1000;
};

enum class FontStyle : uint8_t { Regular, Bold, Italic, BoldItalic };

struct FontFamilyFiles {
  std::string regular;  // required
  std::string bold;
  std::string italic;
  std::string bold_italic;
  std::vector<std::string> fallbacks;
  // The family's size against the label's: a face meant to be drawn smaller (a unit after a
  // figure) says so here.
  float scale = 1;
};

class FontFamily {
 public:
  const std::string& Name() const { return name_; }
  float Scale() const { return scale_; }
  // The face of a style; styles the family lacks give the regular face, and `synthetic`
  // tells the caller to embolden or slant it itself.
  FontFace& Face(FontStyle style, bool* synthetic_bold = nullptr,
                 bool* synthetic_italic = nullptr) const;
  // The face that draws `cp` in that style: the style's face, then the family's fallbacks,
  // then the library's; the style's face when none has it.
  FontFace& FaceFor(char32_t cp, FontStyle style) const;

 private:
  friend class FontLibrary;
  std::string name_;
  float scale_ = 1;
  FontFace* faces_[4] = {};
  std::vector<FontFace*> fallbacks_;
  const std::vector<FontFace*>* common_fallbacks_ = nullptr;
};

class FontLibrary {
 public:
  FontLibrary();
  ~FontLibrary();
  FontLibrary(const FontLibrary&) = delete;
  FontLibrary& operator=(const FontLibrary&) = delete;

  // Opens a face (once per path); null with `error` set when the file cannot be read.
  FontFace* LoadFace(const std::string& path, std::string* error = nullptr);
  // Defines or replaces a family. Returns null and sets `error` when a file fails.
  FontFamily* DefineFamily(const std::string& name, const FontFamilyFiles& files,
                           std::string* error = nullptr);
  // The family of that name, or null.
  FontFamily* Find(std::string_view name) const;
  // Warns once per name that text asked for a font the library does not have.
  void WarnUnknownFamily(std::string_view name);
  // Fallback faces shared by every family, tried in order after the family's own.
  bool AddCommonFallback(const std::string& path, std::string* error = nullptr);

  // The face that names icons by glyph name (the icon font), or null.
  void SetIconFace(FontFace* face) { icon_face_ = face; }
  FontFace* IconFace() const { return icon_face_; }

  GlyphAtlas& Atlas() { return atlas_; }
  // Asks the atlas ahead of need for the glyphs of `chars` in each style of each family, so
  // that the first screens find them made (GlyphAtlas::Prepare).
  void Prepare(std::u32string_view chars);

 private:
  FT_LibraryRec_* ft_ = nullptr;
  std::map<std::string, std::unique_ptr<FontFace>, std::less<>> faces_;
  std::map<std::string, std::unique_ptr<FontFamily>, std::less<>> families_;
  std::vector<FontFace*> common_fallbacks_;
  FontFace* icon_face_ = nullptr;
  std::set<std::string, std::less<>> unknown_families_;
  GlyphAtlas atlas_;
};

}  // namespace text
