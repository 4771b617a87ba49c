/*
 * Opens font files through FreeType and HarfBuzz and groups the faces into families that choose a
 * face by style and code point. The library owns faces and families; families hold plain pointers
 * to faces, which stay valid because no face is dropped before the library goes. DefineFamily and
 * AddCommonFallback both load through LoadFace, so a file used in several places is one shared
 * FontFace.
 */
#include "engine/text/font_library.h"

#include "engine/runtime/log_sink.h"

#include <ft2build.h>
#include <algorithm>
#include FT_FREETYPE_H
#include FT_MODULE_H
#include FT_TRUETYPE_TABLES_H
#include <hb-ft.h>
#include <hb-ot.h>
#include <hb.h>

namespace text {

FontFace::~FontFace() {
  // The HarfBuzz font holds its own reference to the FreeType face, so each side gives back its
  // own; both must go before the FreeType library does.
  if (hb_) hb_font_destroy(hb_);
  if (ft_) FT_Done_Face(ft_);
}

uint32_t FontFace::GlyphIndex(char32_t cp) const {
  return FT_Get_Char_Index(ft_, cp);
}

uint32_t FontFace::GlyphByName(std::string_view name) const {
  // A string_view need not end in a null character, which FreeType's call requires.
  std::string copy(name);
  return FT_Get_Name_Index(ft_, copy.c_str());
}

FontFace& FontFamily::Face(FontStyle style, bool* synthetic_bold, bool* synthetic_italic) const {
  FontFace* face = faces_[static_cast<int>(style)];
  bool want_bold = style == FontStyle::Bold || style == FontStyle::BoldItalic;
  bool want_italic = style == FontStyle::Italic || style == FontStyle::BoldItalic;
  bool bold = want_bold, italic = want_italic;
  if (!face && style == FontStyle::BoldItalic) {
    // Keep whichever half the family has.
    if ((face = faces_[static_cast<int>(FontStyle::Bold)])) {
      italic = false;
    } else if ((face = faces_[static_cast<int>(FontStyle::Italic)])) {
      bold = false;
    }
  } else if (face) {
    bold = italic = false;
  }
  // A family without Bold arrives here for that style and gets the regular face with
  // synthetic_bold set. DefineFamily guarantees that faces_[0] is not null.
  if (!face) face = faces_[0];
  if (face == faces_[0]) {
    bold = want_bold;
    italic = want_italic;
  }
  if (synthetic_bold) *synthetic_bold = face != faces_[static_cast<int>(style)] && bold;
  if (synthetic_italic) *synthetic_italic = face != faces_[static_cast<int>(style)] && italic;
  return *face;
}

FontFace& FontFamily::FaceFor(char32_t cp, FontStyle style) const {
  FontFace& primary = Face(style);
  if (primary.Has(cp)) return primary;
  // Fallbacks carry no style, so bold text may get a fallback face that is not bold.
  for (FontFace* f : fallbacks_) {
    if (f->Has(cp)) return *f;
  }
  // This points at the library's own list, so fallbacks added after the family was defined count
  // too.
  if (common_fallbacks_) {
    for (FontFace* f : *common_fallbacks_) {
      if (f->Has(cp)) return *f;
    }
  }
  return primary;
}

FontLibrary::FontLibrary() {
  FT_Library lib = nullptr;
  FT_Init_FreeType(&lib);
  ft_ = lib;
  // The fields must reach as far as the atlas assumes when it widens each glyph's box by kSpread.
  FT_Int spread = GlyphAtlas::kSpread;
  FT_Property_Set(ft_, "sdf", "spread", &spread);
  FT_Property_Set(ft_, "bsdf", "spread", &spread);
}

FontLibrary::~FontLibrary() {
  // Faces must be released while the FreeType library still exists, since ending it frees whatever
  // faces remain.
  families_.clear();
  faces_.clear();
  if (ft_) FT_Done_FreeType(ft_);
}

FontFace* FontLibrary::LoadFace(const std::string& path, std::string* error) {
  if (auto it = faces_.find(path); it != faces_.end()) return it->second.get();
  FT_Face ft = nullptr;
  if (!ft_ || FT_New_Face(ft_, path.c_str(), 0, &ft) != 0) {
    if (error) *error = "cannot open font " + path;
    return nullptr;
  }
  std::unique_ptr<FontFace> face(new FontFace());
  face->path_ = path;
  // Faces are not removed singly, so the count gives unique ids from 1. The atlas builds its glyph
  // keys from them.
  face->id_ = static_cast<uint32_t>(faces_.size() + 1);
  face->ft_ = ft;
  FT_Set_Pixel_Sizes(ft, 0, GlyphAtlas::kBaseSize);
  // Shaping works in font units so that one shaped run serves every size.
  hb_face_t* shaping_face = hb_ft_face_create_referenced(ft);
  face->hb_ = hb_font_create(shaping_face);
  // The font keeps its own reference to the shaping face; this drops ours.
  hb_face_destroy(shaping_face);
  hb_font_set_scale(face->hb_, ft->units_per_EM, ft->units_per_EM);
  float upem = ft->units_per_EM > 0 ? static_cast<float>(ft->units_per_EM) : 1000.0f;
  face->units_per_em_ = upem;
  const auto* os2 = static_cast<const TT_OS2*>(FT_Get_Sfnt_Table(ft, FT_SFNT_OS2));
  // FreeType marks a missing OS/2 table with version 0xFFFF. With 2048 units per em, an
  // sTypoAscender of 1536 becomes 0.75.
  if (os2 && os2->version != 0xFFFF && os2->usWinAscent > 0) {
    face->ascender_ = static_cast<float>(os2->sTypoAscender) / upem;
    face->descender_ = static_cast<float>(os2->sTypoDescender) / upem;
    face->line_gap_ = static_cast<float>(os2->sTypoLineGap) / upem;
    if (os2->version >= 2 && os2->sCapHeight > 0) {
      face->cap_height_ = static_cast<float>(os2->sCapHeight) / upem;
    }
  } else if (ft->ascender != 0) {
    face->ascender_ = static_cast<float>(ft->ascender) / upem;
    face->descender_ = static_cast<float>(ft->descender) / upem;
    // The height spans ascender to descender plus the gap, and the descender is negative: 1200 -
    // 900 + (-200) leaves a gap of 100 units.
    face->line_gap_ = static_cast<float>(ft->height - ft->ascender + ft->descender) / upem;
  }
  FontFace* raw = face.get();
  faces_.emplace(path, std::move(face));
  return raw;
}

FontFamily* FontLibrary::DefineFamily(const std::string& name, const FontFamilyFiles& files,
                                      std::string* error) {
  auto family = std::make_unique<FontFamily>();
  family->name_ = name;
  // Zero or a negative scale becomes 1, and 25 is cut to 10.
  family->scale_ = files.scale > 0 ? std::min(files.scale, 10.0f) : 1.0f;
  family->common_fallbacks_ = &common_fallbacks_;
  const std::string* paths[4] = {&files.regular, &files.bold, &files.italic, &files.bold_italic};
  for (int k = 0; k < 4; ++k) {
    if (paths[k]->empty()) continue;
    family->faces_[k] = LoadFace(*paths[k], error);
    // The family is stored only at the end, so a failure here leaves an earlier family of that
    // name in place. Faces already loaded stay cached.
    if (!family->faces_[k]) return nullptr;
  }
  if (!family->faces_[0]) {
    if (error) *error = "font family " + name + " has no regular face";
    return nullptr;
  }
  for (const std::string& path : files.fallbacks) {
    FontFace* f = LoadFace(path, error);
    if (!f) return nullptr;
    family->fallbacks_.push_back(f);
  }
  FontFamily* raw = family.get();
  // Replacing a family destroys the old object, so pointers to it from Find must not be used
  // afterwards.
  families_[name] = std::move(family);
  return raw;
}

FontFamily* FontLibrary::Find(std::string_view name) const {
  auto it = families_.find(name);
  return it == families_.end() ? nullptr : it->second.get();
}

void FontLibrary::WarnUnknownFamily(std::string_view name) {
  if (unknown_families_.contains(name)) return;
  unknown_families_.emplace(name);
  LogSink::Write(LogLevel::Warning,
                 "Text: no font \"" + std::string(name) + "\"; the label's own font draws it.");
}

void FontLibrary::Prepare(std::u32string_view chars) {
  for (const auto& [name, family] : families_) {
    for (FontFace* face : family->faces_) {
      // Without a background worker the atlas ignores this. Characters the face lacks are skipped,
      // and fallback faces are not asked.
      if (face) atlas_.Prepare(*face, chars);
    }
  }
}

bool FontLibrary::AddCommonFallback(const std::string& path, std::string* error) {
  FontFace* f = LoadFace(path, error);
  if (!f) return false;
  for (FontFace* existing : common_fallbacks_) {
    // LoadFace gives the same pointer for the same path, so adding a fallback twice succeeds and
    // keeps its first place in the order.
    if (existing == f) return true;
  }
  common_fallbacks_.push_back(f);
  return true;
}

}  // namespace text
