/*
 * Lays a marked-up string out in a box and emits textured quads for its glyphs, pictures and
 * rules. Build gets shaped items from ShapeOrReuse, breaks them into lines at one or more trial
 * sizes, possibly cuts them with an ellipsis, and lets Emit place them. Item measures are in em,
 * so trying another size needs new lines but no new shaping. Items stay in logical order until
 * Emit reorders each line for display. The stages pass their results through members (styled_,
 * items_, lines_), so lines_ must come from the final size when Emit runs.
 */
#include "engine/text/text_layout.h"
#include "engine/text/unit_texts.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>
#include <list>
#include <unordered_map>

#include <fribidi.h>
#include <hb.h>

#include "engine/text/font_library.h"
#include "engine/text/glyph_atlas.h"
#include "engine/text/utf8_text.h"

namespace text {

namespace {

// Stands for a box side without a limit.
constexpr float kInfinity = std::numeric_limits<float>::infinity();
// Slack in layout units for comparing summed widths and heights, so that rounding does not wrap a
// text whose box is exactly its own measured size.
constexpr float kEpsilon = 0.01f;
constexpr char32_t kEllipsis = 0x2026;
constexpr float kPi = 3.14159265358979f;

bool IsSpace(char32_t c) {
  // The no-break space and the tab are absent because Shape has turned them into plain blanks
  // before this is asked.
  return c == ' ' || c == 0x3000 || (c >= 0x2000 && c <= 0x200B) || c == 0x205F;
}

bool IsIdeograph(char32_t c) {
  // Han, kana and Hangul syllables, next to which a line may break without a blank.
  return (c >= 0x4E00 && c <= 0x9FFF) || (c >= 0x3040 && c <= 0x30FF) ||
         (c >= 0xAC00 && c <= 0xD7AF);
}

// The unit texts a capitalising style keeps as written, longest first, and how often they were
// set, which the shaped forms of capitalised texts are kept under.
struct UnitTexts {
  // The order matters: UnitAt returns the first match, so longer units have to come first.
  std::vector<std::u32string> units;
  // Part of the cache key of capitalised texts. Raising it makes their older entries unreachable,
  // and they then leave the cache by age.
  uint32_t generation = 0;
};

// One list serves all layouts of the process and carries no lock, so callers must not change it
// while a text is being laid out on another thread.
UnitTexts& Units() {
  static UnitTexts u;
  return u;
}

bool HasCase(char32_t c) {
  return ToUpper(c) != c || ToLower(c) != c;
}

bool IsDigit(char32_t c) {
  return c >= '0' && c <= '9';
}

// A letter or digit that a word goes on through.
bool IsWordLetter(char32_t c) {
  return IsDigit(c) || HasCase(c);
}

// The length of the unit text that starts at `at` and ends before a letter, or 0.
size_t UnitAt(const std::u32string& chars, size_t at) {
  for (const std::u32string& unit : Units().units) {
    // The match is case-sensitive. With the unit "m", "5 m" matches, but "5 min" does not, because
    // the i after it has case and the word goes on.
    if (chars.compare(at, unit.size(), unit) != 0) continue;
    const size_t end = at + unit.size();
    if (end == chars.size() || !HasCase(chars[end])) return unit.size();
  }
  return 0;
}

uint32_t ScaleAlpha(uint32_t rgba, float alpha) {
  // Alpha can only lower the opacity; 1 or more returns the colour untouched. For example
  // 0xFFFFFF80 at 0.5 has its 128 halved to 64 and becomes 0xFFFFFF40.
  if (alpha >= 1) return rgba;
  auto a = static_cast<uint32_t>(std::lround(static_cast<float>(rgba & 0xFF) * alpha));
  return (rgba & 0xFFFFFF00u) | std::min<uint32_t>(a, 255);
}

}  // namespace

// One glyph, one picture or one paragraph break. A character with marks may take several items
// that share a cluster; tracking is added once per cluster, and a line is never split inside one.
struct TextLayout::Item {
  FontFace* face = nullptr;  // null for pictures and paragraph breaks
  uint32_t glyph = 0;
  uint32_t cluster = 0;                     // first code point of the cluster
  float advance = 0, x_off = 0, y_off = 0;  // em of the item's own size
  float scale = 1;                          // item size over the label's size
  uint8_t level = 0;                        // bidirectional embedding level
  uint8_t base_level = 0;
  uint16_t style = 0;
  bool picture = false;
  bool bold = false, italic = false;  // synthetic
  bool cluster_end = false;
  bool space = false;
  bool break_after = false;
  bool hard_break = false;
};

// A half-open range of items_. Trailing blanks are inside the range though not in the width.
struct TextLayout::Line {
  size_t begin = 0, end = 0;  // items
  float width = 0;            // without trailing spaces
};

// Working memory kept between builds to spare allocations. The per-character vectors cover one
// paragraph at a time and are indexed from its start, not from the start of the text.
struct TextLayout::Scratch {
  hb_buffer_t* buffer = hb_buffer_create();
  std::vector<FriBidiCharType> types;
  std::vector<FriBidiBracketType> brackets;
  std::vector<FriBidiLevel> levels;
  std::vector<FontFace*> faces;
  std::vector<hb_script_t> scripts;
  std::vector<Item> run;
  ~Scratch() { hb_buffer_destroy(buffer); }
};

// The shaped texts laid out last, least recently used first out. A screen's labels, their
// measured and drawn forms and the figures a counter goes through fit in it.
struct TextLayout::ShapeCache {
  static constexpr size_t kCapacity = 1024;
  // A full copy of what Shape produces. The faces and families are held by plain pointers, so they
  // have to outlive the entry.
  struct Entry {
    StyledText styled;
    std::vector<Item> items;
    std::vector<const FontFamily*> span_fonts;
    std::vector<float> aspects;  // of the text's pictures, as they were when it was shaped
    // This entry's own node in `uses`. List iterators survive splicing, so a hit can move the node
    // to the front without touching the map.
    std::list<std::string>::iterator use;
  };
  std::unordered_map<std::string, Entry> entries;
  std::list<std::string> uses;  // most recent first
  std::string key;              // scratch

  // What the shaped form depends on: the text, the family, the size (which <size> spans are
  // relative to), the case, the markup read and the direction asked for.
  void MakeKey(std::string_view source, const TextStyle& style) {
    key.assign(source);
    // Separates the text from the fixed-size fields that follow it as raw bytes. Box, colour,
    // alignment, tracking and overflow are left out because they act only after shaping; a style
    // field that Shape begins to read must be added here.
    key.push_back('\0');
    const void* font = style.font;
    key.append(reinterpret_cast<const char*>(&font), sizeof font);
    key.append(reinterpret_cast<const char*>(&style.size), sizeof style.size);
    const char flags[] = {style.upper, style.markup.rich_tags, style.markup.inline_codes,
                          style.markup.icon_marks, style.right_to_left};
    key.append(flags, sizeof flags);
    if (style.upper) {
      const uint32_t units = Units().generation;
      key.append(reinterpret_cast<const char*>(&units), sizeof units);
    }
  }
};

void TextMesh::Clear() {
  glyphs.clear();
  pictures.clear();
  rules.clear();
  picture_names.clear();
  lines.clear();
  size = {0, 0};
  font_size = 0;
  truncated = false;
}

TextLayout::TextLayout(FontLibrary& fonts)
    : fonts_(fonts), scratch_(new Scratch()), cache_(new ShapeCache()) {}

TextLayout::~TextLayout() {
  delete cache_;
  delete scratch_;
}

// Leaves styled_, items_ and span_fonts_ filled in both cases. On a miss Shape appends to items_,
// which Build has emptied beforehand.
void TextLayout::ShapeOrReuse(std::string_view source, const TextStyle& style) {
  ShapeCache& cache = *cache_;
  cache.MakeKey(source, style);
  auto aspect_of = [&](const std::string& name) {
    return picture_aspect ? picture_aspect(name) : 1.0f;
  };
  if (auto it = cache.entries.find(cache.key); it != cache.entries.end()) {
    ShapeCache::Entry& e = it->second;
    // A picture that changed its shape since (a run-time picture drawn again) moves the text.
    bool same = true;
    for (size_t i = 0; i < e.styled.pictures.size() && same; ++i)
      same = aspect_of(e.styled.pictures[i]) == e.aspects[i];
    if (same) {
      // These are copies because Ellipsize erases and appends items; the cached form has to stay
      // whole for the next build.
      styled_ = e.styled;
      items_ = e.items;
      span_fonts_ = e.span_fonts;
      cache.uses.splice(cache.uses.begin(), cache.uses, e.use);
      return;
    }
    // The list node goes first, while `e` still exists to name it.
    cache.uses.erase(e.use);
    cache.entries.erase(it);
  }
  ParseMarkup(source, style.markup, styled_);
  Shape(style);
  // Counts actual shapings; reused texts do not raise it.
  ++shaped_;
  if (cache.entries.size() >= ShapeCache::kCapacity) {
    // The key is read from the list's last node, so the map entry has to be erased before that
    // node is popped.
    cache.entries.erase(cache.uses.back());
    cache.uses.pop_back();
  }
  cache.uses.push_front(cache.key);
  ShapeCache::Entry& e = cache.entries[cache.key];
  e.styled = styled_;
  e.items = items_;
  e.span_fonts = span_fonts_;
  e.aspects.clear();
  for (const std::string& name : styled_.pictures) e.aspects.push_back(aspect_of(name));
  e.use = cache.uses.begin();
}

float TextLayout::LineHeight(const TextStyle& style, float size) const {
  // A given line height belongs to the nominal size and shrinks with the text: 30 at size 24
  // becomes 15 at size 12. Otherwise the regular face of the label decides, whatever fonts the
  // spans use.
  if (style.line_height > 0) return style.line_height * size / style.size;
  const FontFace& face = style.font->Face(FontStyle::Regular);
  return (face.Ascender() - face.Descender() + face.LineGap()) * size;
}

float TextLayout::ItemWidth(const Item& item, float size, float tracking) const {
  float w = item.advance * size * item.scale;
  // Only the last item of a cluster carries the tracking, so marks are not pushed away from their
  // letter.
  if (item.cluster_end && !item.hard_break) w += tracking;
  return w;
}

void TextLayout::Build(std::string_view source, const TextStyle& style, float width, float height,
                       TextMesh& out) {
  out.Clear();
  items_.clear();
  lines_.clear();
  // Without a font or a positive size the mesh stays empty; the divisions by style.size further on
  // rely on this check.
  if (!style.font || style.size <= 0) return;
  ShapeOrReuse(source, style);

  const float size0 = style.size;
  const float box_w = width > 0 ? width : kInfinity;
  const float box_h = height > 0 ? height : kInfinity;
  // Besides answering, this leaves lines_ broken at size s. Whichever trial ran last decides what
  // Emit will draw.
  auto fits = [&](float s, bool wrap) {
    float w = LineBreak(style, s, wrap ? box_w : kInfinity, 0);
    return w <= box_w + kEpsilon &&
           static_cast<float>(lines_.size()) * LineHeight(style, s) <= box_h + kEpsilon;
  };
  auto capacity = [&](float s) {
    if (box_h == kInfinity) return std::numeric_limits<size_t>::max();
    // At least one line, even in a box lower than a line. A box of 100 with lines of 30 holds 3.
    return std::max<size_t>(1, static_cast<size_t>((box_h + kEpsilon) / LineHeight(style, s)));
  };
  // The largest size in [lo, hi] that fits, knowing that lo does.
  auto largest = [&](float lo, float hi, bool wrap) {
    // Halves the interval until it is at most 0.25 units wide: from 10 to 20 that takes six steps.
    for (int step = 0; step < 10 && hi - lo > 0.25f; ++step) {
      float mid = (lo + hi) / 2;
      (fits(mid, wrap) ? lo : hi) = mid;
    }
    // The last trial may have been a size that failed, so the lines are broken once more at the
    // size returned.
    fits(lo, wrap);
    return lo;
  };
  auto cut = [&](float s) {
    LineBreak(style, s, style.wrap ? box_w : kInfinity, 0);
    // Without wrapping, lines come only from line breaks in the text, and the box height does not
    // limit their number.
    size_t max_lines = style.wrap ? capacity(s) : lines_.size();
    bool too_wide = std::any_of(lines_.begin(), lines_.end(),
                                [&](const Line& l) { return l.width > box_w + kEpsilon; });
    if (lines_.size() > max_lines || too_wide) {
      lines_.resize(std::min(lines_.size(), max_lines));
      Ellipsize(style, s, box_w);
      out.truncated = true;
    }
  };

  float size = size0;
  switch (style.overflow) {
    case Overflow::Overflow:
      LineBreak(style, size, style.wrap ? box_w : kInfinity, 0);
      break;
    case Overflow::Shrink:
      // The search goes down to 1 unit, or to the nominal size if that is smaller still. A text
      // that fits at no size ends at that lower bound and is not cut.
      if (!fits(size0, style.wrap)) size = largest(std::min(1.0f, size0), size0, style.wrap);
      break;
    case Overflow::Ellipsis:
      cut(size);
      break;
    case Overflow::Fit: {
      // Preferences in order: the nominal size unwrapped, then wrapped if the box holds two lines,
      // then the largest smaller size unwrapped, then wrapped, and finally the smallest size with
      // an ellipsis.
      if (fits(size0, false)) break;
      if (style.wrap && capacity(size0) >= 2 && fits(size0, true)) break;
      // The floor is the larger of two limits. With size 40, scale 0.5 and minimum 24 it is 24; a
      // minimum of 60 is first lowered to 40, so it cannot raise the text above its nominal size.
      float smin = std::max(size0 * style.min_scale, std::min(size0, style.min_size));
      if (fits(smin, false)) {
        size = largest(smin, size0, false);
      } else if (style.wrap && fits(smin, true)) {
        size = largest(smin, size0, true);
      } else {
        size = smin;
        cut(size);
      }
      break;
    }
  }
  out.font_size = size;
  Emit(style, size, box_w, box_h, out);
}

const FontFamily& TextLayout::FamilyOf(const SpanStyle& span, const TextStyle& style) const {
  // Span fonts count from 1. A font the library does not know has a null slot and falls back to
  // the label's own family.
  if (span.font == 0 || span.font > span_fonts_.size()) return *style.font;
  const FontFamily* family = span_fonts_[span.font - 1];
  return family ? *family : *style.font;
}

void TextLayout::Shape(const TextStyle& style) {
  span_fonts_.clear();
  for (const std::string& name : styled_.fonts) {
    const FontFamily* family = fonts_.Find(name);
    if (!family) fonts_.WarnUnknownFamily(name);
    // Unknown families are stored as null so that the positions still match the indices in the
    // spans.
    span_fonts_.push_back(family);
  }
  std::u32string& chars = styled_.chars;
  size_t keep_until = 0;  // a unit being passed over, kept as written
  // Needed only until the break flags of the items are set. A text taken from the cache already
  // has those flags, so this list is not stored with it.
  no_break_.assign(chars.size(), false);
  for (size_t i = 0; i < chars.size(); ++i) {
    char32_t& c = chars[i];
    // Not every face has a glyph of its own for the no-break space: it is drawn as the face's
    // blank and only the line breaking remembers it.
    if (c == 0xA0) {
      c = ' ';
      no_break_[i] = true;
    }
    // Control characters become blanks, except the line feed, which Shape needs to separate
    // paragraphs.
    if (c == '\t' || c == '\r' || (c < 0x20 && c != '\n') || (c >= 0x7F && c < 0xA0)) c = ' ';
    if (c == 0x2029) c = '\n';
    if (!style.upper) continue;
    // A unit right after its number, or after the number and one blank, is not a word: "m"
    // and "M", "s" and "S" are different units, so "1h 56m" and "39.9 s" keep their case.
    if (i >= keep_until && i > 0 &&
        (IsDigit(chars[i - 1]) || (i > 1 && chars[i - 1] == ' ' && IsDigit(chars[i - 2])))) {
      // In "39.9 s" the s follows a blank and a 9, so keep_until moves one past it and the letter
      // stays small. For a longer unit the following characters are passed over too.
      if (const size_t unit = UnitAt(chars, i)) keep_until = i + unit;
    }
    if (i < keep_until) continue;
    // The count mark that begins a word before its number ("x2", "x0/3") is no letter either.
    if (c == 'x' && i + 1 < chars.size() && IsDigit(chars[i + 1]) &&
        (i == 0 || !IsWordLetter(chars[i - 1])))
      continue;
    // One code point is replaced by one, so style_of and picture_of still line up with the text.
    if (styled_.picture_of[i] == StyledText::kNoPicture) c = ToUpper(c);
  }
  uint32_t begin = 0;
  // Runs one step past the end so that the last paragraph is shaped even without a closing line
  // feed.
  for (uint32_t i = 0; i <= chars.size(); ++i) {
    if (i == chars.size() || chars[i] == '\n') {
      ShapeParagraph(style, begin, i);
      if (i < chars.size()) {
        // The line feed is not shaped; it becomes an item of no width that LineBreak splits on.
        Item brk;
        brk.cluster = i;
        brk.hard_break = true;
        brk.cluster_end = true;
        items_.push_back(brk);
      }
      begin = i + 1;
    }
  }
}

void TextLayout::ShapeParagraph(const TextStyle& style, uint32_t begin, uint32_t end) {
  if (begin >= end) return;
  const size_t par_first = items_.size();
  Scratch& s = *scratch_;
  const uint32_t n = end - begin;
  const auto* str = reinterpret_cast<const FriBidiChar*>(styled_.chars.data() + begin);
  s.types.resize(n);
  s.brackets.resize(n);
  s.levels.resize(n);
  fribidi_get_bidi_types(str, static_cast<FriBidiStrIndex>(n), s.types.data());
  fribidi_get_bracket_types(str, static_cast<FriBidiStrIndex>(n), s.types.data(),
                            s.brackets.data());
  // Neutral direction lets the first strong letter decide, with left to right as the default. A
  // right-to-left style forces its direction only on paragraphs that contain a right-to-left
  // letter, so "12:30" or a Latin name keeps its order.
  FriBidiParType direction = FRIBIDI_PAR_ON;
  if (style.right_to_left && std::any_of(s.types.begin(), s.types.end(), [](FriBidiCharType t) {
        return FRIBIDI_IS_LETTER(t) && FRIBIDI_IS_RTL(t);
      })) {
    direction = FRIBIDI_PAR_RTL;
  }
  if (fribidi_get_par_embedding_levels_ex(s.types.data(), s.brackets.data(),
                                          static_cast<FriBidiStrIndex>(n), &direction,
                                          s.levels.data()) == 0) {
    // A result of 0 means the levels could not be worked out; the paragraph is then laid out as
    // plain left-to-right text.
    std::fill(s.levels.begin(), s.levels.end(), 0);
    direction = FRIBIDI_PAR_LTR;
  }
  const uint8_t base_level = FRIBIDI_DIR_TO_LEVEL(direction) & 1;

  // Face and script of every code point; white space and marks stay with their neighbour.
  s.faces.assign(n, nullptr);
  s.scripts.assign(n, HB_SCRIPT_COMMON);
  hb_unicode_funcs_t* unicode = hb_unicode_funcs_get_default();
  for (uint32_t k = 0; k < n; ++k) {
    uint32_t i = begin + k;
    // A picture keeps a null face, which is how the run loop below recognises it.
    if (styled_.picture_of[i] != StyledText::kNoPicture) continue;
    char32_t c = styled_.chars[i];
    const SpanStyle& span = styled_.styles[styled_.style_of[i]];
    // The style is built from bits, 1 for bold and 2 for italic, and so depends on the numbering
    // of FontStyle.
    auto fs = static_cast<FontStyle>((span.bold ? 1 : 0) + (span.italic ? 2 : 0));
    hb_unicode_general_category_t cat = hb_unicode_general_category(unicode, c);
    bool sticky = IsSpace(c) || cat == HB_UNICODE_GENERAL_CATEGORY_NON_SPACING_MARK ||
                  cat == HB_UNICODE_GENERAL_CATEGORY_ENCLOSING_MARK || c == 0x200D;
    // A mark has to share the run of its base letter for the shaper to attach it, and a blank in
    // the same face avoids cutting a run in two. After a picture there is no face to follow, so
    // the normal lookup applies.
    if (sticky && k > 0 && s.faces[k - 1] && s.faces[k - 1]->Has(c)) {
      s.faces[k] = s.faces[k - 1];
    } else {
      s.faces[k] = &FamilyOf(span, style).FaceFor(c, fs);
    }
    hb_script_t script = hb_unicode_script(unicode, c);
    s.scripts[k] = script;
  }
  // Common and inherited code points take the script before them (or after, at the start).
  hb_script_t last = HB_SCRIPT_INVALID;
  for (uint32_t k = 0; k < n; ++k) {
    if (s.scripts[k] == HB_SCRIPT_COMMON || s.scripts[k] == HB_SCRIPT_INHERITED ||
        s.scripts[k] == HB_SCRIPT_UNKNOWN) {
      if (last != HB_SCRIPT_INVALID) s.scripts[k] = last;
    } else {
      // Runs for the first real script only: in "12 абв" the digits and the blank before it become
      // Cyrillic too. A text with no real script at all stays as it is.
      if (last == HB_SCRIPT_INVALID) {
        for (uint32_t j = 0; j < k; ++j) s.scripts[j] = s.scripts[k];
      }
      last = s.scripts[k];
    }
  }

  auto scale_of = [&](uint32_t i) {
    const SpanStyle& span = styled_.styles[styled_.style_of[i]];
    // Relative to the label's size, and thus still right when the text is shrunk. In a label of
    // 24, a span of 48 gives 2, or 1.4 as a subscript, if its family's scale is 1.
    float scale = (span.size > 0 ? span.size / style.size : 1.0f) * span.size_scale *
                  FamilyOf(span, style).Scale();
    return span.shift != 0 ? scale * 0.7f : scale;
  };

  uint32_t run = 0;
  // The step at k == n closes the last run.
  for (uint32_t k = 0; k <= n; ++k) {
    bool split = k == n;
    if (!split) {
      uint32_t i = begin + k, r = begin + run;
      const SpanStyle& a = styled_.styles[styled_.style_of[i]];
      const SpanStyle& b = styled_.styles[styled_.style_of[r]];
      // Whatever the shaper or the item metrics depend on ends a run. Colour and underline do not,
      // so kerning and ligatures carry on across a colour change.
      split = k > run &&
              (s.faces[k] != s.faces[run] || s.levels[k] != s.levels[run] ||
               s.scripts[k] != s.scripts[run] || scale_of(i) != scale_of(r) || a.bold != b.bold ||
               a.italic != b.italic || a.shift != b.shift || !s.faces[k] || !s.faces[run]);
    }
    if (!split) continue;
    if (k > run) {
      uint32_t r = begin + run;
      if (!s.faces[run]) {
        // Pictures: one item each.
        for (uint32_t j = run; j < k; ++j) {
          uint32_t i = begin + j;
          const FontFace& primary = style.font->Face(FontStyle::Regular);
          float h = primary.CapHeight() * 1.3f;
          float aspect = 1;
          if (picture_aspect) {
            aspect = picture_aspect(styled_.pictures[styled_.picture_of[i]]);
            // Written as a negation so that a NaN also falls back to a square.
            if (!(aspect > 0.05f && aspect < 20)) aspect = 1;
          }
          Item item;
          item.picture = true;
          item.cluster = i;
          // Adds a gap of 0.12 em after the picture, which Emit takes off again to get the drawn
          // width; the 1.3 and 0.12 must agree in both places. With a cap height of 0.7 and an
          // aspect of 2 the advance is 0.91 * 2 + 0.12 = 1.94.
          item.advance = h * aspect + 0.12f;
          item.scale = scale_of(i);
          item.level = s.levels[j];
          item.base_level = base_level;
          item.style = styled_.style_of[i];
          item.cluster_end = true;
          items_.push_back(item);
        }
      } else {
        const SpanStyle& span = styled_.styles[styled_.style_of[r]];
        auto fs = static_cast<FontStyle>((span.bold ? 1 : 0) + (span.italic ? 2 : 0));
        bool synth_bold = false, synth_italic = false;
        FontFace& styled_face = FamilyOf(span, style).Face(fs, &synth_bold, &synth_italic);
        // The two flags describe the family's styled face. If the run uses another face, they say
        // nothing about it, and bold and italic are synthesised as the span asks.
        if (s.faces[run] != &styled_face) {
          synth_bold = span.bold;
          synth_italic = span.italic;
        }
        ShapeRun(*s.faces[run], r, begin + k, begin, end, s.levels[run], scale_of(r), synth_bold,
                 synth_italic, styled_.style_of[r]);
      }
    }
    run = k;
  }

  // Cluster ends, spaces and break opportunities, in logical order.
  for (size_t j = par_first; j < items_.size(); ++j) {
    Item& item = items_[j];
    item.base_level = base_level;
    bool last_of_cluster = j + 1 == items_.size() || items_[j + 1].cluster != item.cluster;
    item.cluster_end = last_of_cluster;
    uint32_t next = j + 1 < items_.size() ? items_[j + 1].cluster : end;
    // Within a cluster the next item starts at the same character, so its range is taken as one
    // character. The flag that counts is that of the cluster's last item, the only one LineBreak
    // reads.
    if (next <= item.cluster) next = item.cluster + 1;
    char32_t c_last = styled_.chars[next - 1];
    item.space = IsSpace(styled_.chars[item.cluster]) && !item.picture;
    // A line may end after a blank that is not a no-break space, a hyphen, a soft hyphen or an
    // ideograph, and also right before an ideograph: in "ab漢" it may end after b.
    item.break_after = (IsSpace(c_last) && !no_break_[next - 1]) || c_last == '-' ||
                       c_last == 0xAD || IsIdeograph(c_last) ||
                       (next < end && IsIdeograph(styled_.chars[next]));
  }
}

void TextLayout::ShapeRun(FontFace& face, uint32_t begin, uint32_t end, uint32_t par_begin,
                          uint32_t par_end, int level, float scale, bool bold, bool italic,
                          uint16_t style_index) {
  Scratch& s = *scratch_;
  hb_buffer_t* buf = s.buffer;
  hb_buffer_clear_contents(buf);
  const auto* text = reinterpret_cast<const uint32_t*>(styled_.chars.data() + par_begin);
  // The shaper gets the whole paragraph but shapes only this run, so letters at its edges, such as
  // joined Arabic ones, take the right form for their neighbours. Clusters are then counted from
  // the paragraph's start, hence par_begin is added below.
  hb_buffer_add_utf32(buf, text, static_cast<int>(par_end - par_begin),
                      static_cast<unsigned>(begin - par_begin), static_cast<int>(end - begin));
  // Clearing the buffer also reset these properties, so direction, script and language are set for
  // each run.
  hb_buffer_set_direction(buf, (level & 1) ? HB_DIRECTION_RTL : HB_DIRECTION_LTR);
  hb_buffer_set_script(buf, scratch_->scripts[begin - par_begin]);
  hb_buffer_set_language(buf, hb_language_get_default());
  hb_shape(face.Shaper(), buf, nullptr, 0);
  unsigned count = 0;
  hb_glyph_info_t* info = hb_buffer_get_glyph_infos(buf, &count);
  hb_glyph_position_t* pos = hb_buffer_get_glyph_positions(buf, &count);
  const float upem = face.UnitsPerEm();
  s.run.clear();
  for (unsigned g = 0; g < count; ++g) {
    Item item;
    item.face = &face;
    item.glyph = info[g].codepoint;
    item.cluster = par_begin + info[g].cluster;
    // Font units become em: 1200 in a face of 2048 units is about 0.586.
    item.advance = static_cast<float>(pos[g].x_advance) / upem;
    item.x_off = static_cast<float>(pos[g].x_offset) / upem;
    item.y_off = static_cast<float>(pos[g].y_offset) / upem;
    item.scale = scale;
    item.level = static_cast<uint8_t>(level);
    item.bold = bold;
    item.italic = italic;
    // A run breaks only where the face or its metrics change; colours and marks within it
    // follow each character.
    item.style =
        item.cluster < styled_.style_of.size() ? styled_.style_of[item.cluster] : style_index;
    s.run.push_back(item);
  }
  // Right-to-left runs come back in visual order; lines are broken in logical order.
  if (level & 1) std::reverse(s.run.begin(), s.run.end());
  items_.insert(items_.end(), s.run.begin(), s.run.end());
}

float TextLayout::LineBreak(const TextStyle& style, float size, float max_width,
                            size_t /*max_lines*/) {
  lines_.clear();
  const float tracking = style.tracking * size / style.size;
  size_t start = 0;
  // The largest value means that the current line has no place to break yet.
  size_t last_break = std::numeric_limits<size_t>::max();
  float w = 0;
  auto finish = [&](size_t begin, size_t end) {
    Line line{begin, end, 0};
    size_t visible = end;
    // Trailing blanks stay in the item range but do not count, so they neither widen the line nor
    // shift its alignment.
    while (visible > begin && (items_[visible - 1].space || items_[visible - 1].hard_break)) {
      --visible;
    }
    for (size_t j = begin; j < visible; ++j) line.width += ItemWidth(items_[j], size, tracking);
    // Tracking after the last character is not part of the line.
    if (visible > begin && items_[visible - 1].cluster_end) line.width -= tracking;
    lines_.push_back(line);
  };
  for (size_t i = 0; i < items_.size(); ++i) {
    const Item& item = items_[i];
    if (item.hard_break) {
      // The break item belongs to neither line. A text that ends in a line feed therefore gets an
      // empty last line.
      finish(start, i);
      start = i + 1;
      w = 0;
      last_break = std::numeric_limits<size_t>::max();
      continue;
    }
    float iw = ItemWidth(item, size, tracking);
    bool cluster_start = i == start || items_[i - 1].cluster != item.cluster;
    // A blank never wraps; it hangs over the edge. The check on i > start gives each line at least
    // one cluster, so the loop advances even in a box narrower than a letter.
    if (max_width != kInfinity && !item.space && cluster_start && i > start &&
        w + iw - (item.cluster_end ? tracking : 0) > max_width + kEpsilon) {
      // Breaks after the last opportunity, or in the middle of a word that has none. Take "aa bbb"
      // with widths of 10 and a limit of 45: the second b would reach 50, so the line ends after
      // the blank, item 2, and the next starts at item 3.
      size_t cut = last_break != std::numeric_limits<size_t>::max() ? last_break + 1 : i;
      finish(start, cut);
      start = cut;
      w = 0;
      // The part of the word already passed moves down with the break, so its width opens the new
      // line.
      for (size_t j = start; j < i; ++j) w += ItemWidth(items_[j], size, tracking);
      last_break = std::numeric_limits<size_t>::max();
    }
    w += iw;
    if (item.cluster_end && item.break_after) last_break = i;
  }
  // Runs even with no items, so lines_ is never empty afterwards; an empty text has one empty
  // line.
  finish(start, items_.size());
  float widest = 0;
  for (const Line& l : lines_) widest = std::max(widest, l.width);
  return widest;
}

void TextLayout::Ellipsize(const TextStyle& style, float size, float max_width) {
  if (lines_.empty()) return;
  Line& line = lines_.back();
  const float tracking = style.tracking * size / style.size;
  // The face of the last character draws the ellipsis, else the label's own.
  FontFace* face = &style.font->Face(FontStyle::Regular);
  uint16_t span = 0;
  uint8_t level = 0;
  for (size_t j = line.end; j-- > line.begin;) {
    if (items_[j].face) {
      face = items_[j].face;
      span = items_[j].style;
      // The paragraph's level, not the letter's own, puts the dots at the end of the reading
      // direction: on the left in a right-to-left paragraph.
      level = items_[j].base_level;
      break;
    }
  }
  Item dots;
  dots.face = face;
  dots.style = span;
  dots.level = dots.base_level = level;
  dots.cluster_end = true;
  dots.cluster = line.end < items_.size() ? items_[line.end].cluster
                                          : static_cast<uint32_t>(styled_.chars.size());
  int repeat = 1;
  dots.glyph = face->GlyphIndex(kEllipsis);
  // A face without the ellipsis character gets three full stops instead.
  if (dots.glyph == 0) {
    dots.glyph = face->GlyphIndex('.');
    repeat = 3;
  }
  dots.advance = static_cast<float>(hb_font_get_glyph_h_advance(face->Shaper(), dots.glyph)) /
                 face->UnitsPerEm();
  // Tracking goes between the dots but not after the last. Dots of 5 units with tracking 1 take (5
  // + 1) * 3 - 1 = 17.
  float dots_w = (dots.advance * size + tracking) * static_cast<float>(repeat) - tracking;
  size_t end = line.end;
  auto width_to = [&](size_t e) {
    float w = 0;
    for (size_t j = line.begin; j < e; ++j) w += ItemWidth(items_[j], size, tracking);
    return w;
  };
  // Drops whole clusters, and blanks before the dots, until the rest fits. If nothing fits, the
  // dots remain alone, even when wider than the box.
  while (end > line.begin && (items_[end - 1].space || width_to(end) + dots_w > max_width)) {
    --end;
    while (end > line.begin && !items_[end - 1].cluster_end) --end;
  }
  // Also discards the items of lines that were cut off. This holds only for the last line: ranges
  // of the lines before it stay valid, while any after it would point at nothing.
  items_.erase(items_.begin() + static_cast<std::ptrdiff_t>(end), items_.end());
  for (int k = 0; k < repeat; ++k) items_.push_back(dots);
  line.end = items_.size();
  line.width = width_to(end) + dots_w;
}

void TextLayout::Emit(const TextStyle& style, float size, float box_w, float box_h, TextMesh& out) {
  const FontFace& primary = style.font->Face(FontStyle::Regular);
  const float lh = LineHeight(style, size);
  const float asc = primary.Ascender() * size;
  const float cap = primary.CapHeight() * size;
  const float tracking = style.tracking * size / style.size;
  const float lean = std::tan(style.lean * kPi / 180.0f);
  const float italic_lean = std::tan(12.0f * kPi / 180.0f);
  GlyphAtlas& atlas = fonts_.Atlas();
  out.picture_names = styled_.pictures;

  float widest = 0;
  for (const Line& l : lines_) widest = std::max(widest, l.width);
  // Without a box, lines are aligned against the widest of them.
  const float area_w = box_w == kInfinity ? widest : box_w;
  const auto n_lines = static_cast<float>(lines_.size());
  // Lines are placed so that the capital letters are centred or flush with the box.
  float top = 0;
  if (box_h != kInfinity) {
    if (style.valign == VAlign::Middle) {
      float span = (n_lines - 1) * lh + cap;
      // `top` is the ascender line, so the space above the capitals is taken off. In a box of 100
      // with ascender 30 and cap height 20, top is 40 - 10 = 30, the baseline 60, and the capitals
      // fill 40 to 60.
      top = (box_h - span) / 2 - (asc - cap);
    } else if (style.valign == VAlign::Bottom) {
      top = box_h - ((n_lines - 1) * lh + asc - primary.Descender() * size);
    }
  }
  out.size = {widest, lines_.empty() ? 0 : (n_lines - 1) * lh + asc - primary.Descender() * size};

  for (size_t li = 0; li < lines_.size(); ++li) {
    const Line& line = lines_[li];
    const float baseline = top + asc + static_cast<float>(li) * lh;
    // Slanting turns about the middle of the capitals, so a leaning line keeps its place instead
    // of drifting sideways.
    const float pivot = baseline - cap / 2;
    // Visual order (rule L2): reverse every run at or above each odd level, highest first.
    size_t visible = line.end;
    while (visible > line.begin && (items_[visible - 1].space || items_[visible - 1].hard_break)) {
      --visible;
    }
    order_.clear();
    levels_.clear();
    uint8_t max_level = 0, min_odd = 255;
    for (size_t j = line.begin; j < visible; ++j) {
      order_.push_back(static_cast<uint32_t>(j));
      uint8_t lv = items_[j].level;
      levels_.push_back(lv);
      max_level = std::max(max_level, lv);
      if (lv & 1) min_odd = std::min(min_odd, lv);
    }
    // With levels 1 2 2 1, a number between two right-to-left letters, level 2 gives the order 0 2
    // 1 3 and level 1 then gives 3 1 2 0: the letters swap while the digits read forwards. Without
    // an odd level min_odd stays 255 and the loop does not run.
    for (int lv = max_level; lv >= min_odd && lv > 0; --lv) {
      size_t j = 0;
      while (j < order_.size()) {
        if (levels_[j] < lv) {
          ++j;
          continue;
        }
        size_t k = j;
        while (k < order_.size() && levels_[k] >= lv) ++k;
        std::reverse(order_.begin() + static_cast<std::ptrdiff_t>(j),
                     order_.begin() + static_cast<std::ptrdiff_t>(k));
        // The levels are turned along with the items, so the next lower level still finds its
        // runs.
        std::reverse(levels_.begin() + static_cast<std::ptrdiff_t>(j),
                     levels_.begin() + static_cast<std::ptrdiff_t>(k));
        j = k;
      }
    }
    float x = 0;
    if (style.align == HAlign::Center) x = (area_w - line.width) / 2;
    if (style.align == HAlign::Right) x = area_w - line.width;
    TextLine tl;
    tl.left = x;
    tl.baseline = baseline;
    tl.width = line.width;
    tl.first_char = line.begin < items_.size() ? items_[line.begin].cluster : 0;
    tl.end_char = line.end < items_.size() ? items_[line.end].cluster
                                           : static_cast<uint32_t>(styled_.chars.size());
    out.lines.push_back(tl);

    for (uint32_t j : order_) {
      const Item& item = items_[j];
      const SpanStyle& span = styled_.styles[item.style];
      const float gs = size * item.scale;
      // y grows downwards, so a superscript is lifted by a negative shift. Both shifts are
      // measured on the label's size, not on the reduced size of the raised text.
      const float shift = span.shift > 0 ? -0.35f * size : span.shift < 0 ? 0.15f * size : 0;
      uint32_t color = ScaleAlpha(span.has_color ? span.color : style.color, span.alpha);
      float w = ItemWidth(item, size, tracking);
      float shear = lean + (item.italic ? italic_lean : 0);
      auto place = [&](glm::vec2* c, float x0, float y0, float x1, float y1) {
        // Corners run clockwise from the top left. A point above the pivot moves right, one below
        // it left: with a shear of 0.2, 10 units above means 2 to the right.
        c[0] = {x0 + shear * (pivot - y0), y0};
        c[1] = {x1 + shear * (pivot - y0), y0};
        c[2] = {x1 + shear * (pivot - y1), y1};
        c[3] = {x0 + shear * (pivot - y1), y1};
      };
      if (item.picture) {
        PictureQuad q;
        float h = primary.CapHeight() * 1.3f * gs;
        float pw = item.advance * gs - 0.12f * gs;
        // Centres the picture on the middle of the capitals at the item's own scale.
        float y0 = baseline + shift - cap * item.scale / 2 - h / 2;
        // Pictures stand upright: only their position follows the lean.
        float dx = lean * (pivot - (y0 + h / 2));
        q.corner[0] = {x + dx, y0};
        q.corner[1] = {x + dx + pw, y0};
        q.corner[2] = {x + dx + pw, y0 + h};
        q.corner[3] = {x + dx, y0 + h};
        q.picture = styled_.picture_of[item.cluster];
        const float label_alpha = static_cast<float>(style.color & 0xFF) / 255.0f;
        // A tagged picture still fades with the label, because the label's alpha is multiplied
        // into the tag's colour.
        q.color = span.has_color ? ScaleAlpha(span.color, span.alpha * label_alpha) : color;
        q.tagged = span.has_color;
        out.pictures.push_back(q);
      } else if (item.face) {
        const GlyphEntry& e = atlas.Get(*item.face, item.glyph);
        // A blank has no quad, but its advance still moves x below.
        if (e.width > 0) {
          // Converts pixels of the atlas's base size to layout units: at a glyph size of 32 it is
          // 32 / 64 = 0.5, which makes the distance range 8 * 0.5 = 4 units.
          const float k = gs / static_cast<float>(GlyphAtlas::kBaseSize);
          GlyphQuad q;
          float x0 = x + item.x_off * gs + e.left * k;
          float y0 = baseline + shift - item.y_off * gs - e.top * k;
          place(q.corner, x0, y0, x0 + e.width * k, y0 + e.height * k);
          // Texture coordinates are in texels, not in fractions of the page.
          q.uv0 = {static_cast<float>(e.x), static_cast<float>(e.y)};
          q.uv1 = {static_cast<float>(e.x + e.width), static_cast<float>(e.y + e.height)};
          q.page = e.page;
          q.color = color;
          // Given for the nominal size, so it thins in proportion when the text is shrunk.
          q.outline = style.outline * size / style.size;
          q.outline_color = style.outline_color;
          q.weight = item.bold ? 0.035f * gs : 0;
          q.sdf_range = static_cast<float>(GlyphAtlas::kSpread) * k;
          q.source = item.cluster;
          out.glyphs.push_back(q);
        }
      }
      if (span.underline || span.strike) {
        RuleQuad r;
        float thick = std::max(1.0f, 0.06f * gs);
        float y = span.underline ? baseline + 0.12f * gs : baseline - cap * item.scale * 0.45f;
        // Each item draws its own piece over its full advance, tracking included, so that
        // neighbouring pieces meet.
        place(r.corner, x, y - thick / 2, x + w, y + thick / 2);
        r.color = color;
        out.rules.push_back(r);
      }
      x += w;
    }
  }
}

void SetUnitTexts(const std::vector<std::string>& units) {
  UnitTexts& u = Units();
  u.units.clear();
  for (const std::string& unit : units) {
    std::u32string chars = DecodeUtf8(unit);
    // A unit has to follow a digit or a blank, so one that starts with either could not be told
    // from the number or the gap before it.
    if (chars.empty() || IsDigit(chars.front()) || chars.front() == ' ') continue;
    if (std::find(u.units.begin(), u.units.end(), chars) == u.units.end())
      u.units.push_back(std::move(chars));
  }
  // "km/h" before "k", should a language have both.
  std::sort(u.units.begin(), u.units.end(), [](const std::u32string& a, const std::u32string& b) {
    return a.size() != b.size() ? a.size() > b.size() : a < b;
  });
  // Raised last and even for an unchanged list; capitalised texts are then shaped again on their
  // next use.
  ++u.generation;
}

}  // namespace text
