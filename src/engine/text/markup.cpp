/*
 * Turns a marked-up string into three parallel arrays (code point, style index, picture index)
 * plus the tables those indices point into. ParseMarkup clears the output, decodes the source and
 * hands it to a Parser, whose Run walks the code points once. A tag handler returns how many code
 * points it consumed, and 0 makes Run show the character as it stands. Open tags live on a stack
 * whose top entry names the style of whatever is emitted next; its bottom entry is the label's own
 * style and is never popped.
 */
#include "engine/text/markup.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <utility>

#include "engine/text/utf8_text.h"

namespace text {

namespace {

// The table is scanned from the front for every character when icon marks are on. The names are
// literals, so the views IconMarkPicture returns stay valid for the life of the program.
constexpr std::array<std::pair<char32_t, std::string_view>, 9> kIconMarks{{
    {U'~', "cash"},
    {U'\u2116', "gold"},
    {U'^', "gear"},
    {U'\u00B3', "timer"},
    {U'{', "arrow_up"},
    {U'}', "arrow_down"},
    // A rank trend that did not change, between the climb and the fall arrows.
    {U'*', "trend_equal"},
    {U'\u00AA', "season_point"},
    {U'\u00AC', "drift_point"},
}};

// Values are 0xRRGGBBAA, all opaque. Names are compared exactly, so "Red" is not found.
constexpr std::array<std::pair<std::string_view, uint32_t>, 13> kColorNames{{
    {"black", 0x000000FF},
    {"white", 0xFFFFFFFF},
    {"red", 0xFF0000FF},
    {"green", 0x00FF00FF},
    {"blue", 0x0000FFFF},
    {"yellow", 0xFFFF00FF},
    {"orange", 0xFFA500FF},
    {"purple", 0xA020F0FF},
    {"grey", 0x808080FF},
    {"lightblue", 0xADD8E6FF},
    {"brown", 0xA52A2AFF},
    {"cyan", 0x00FFFFFF},
    {"lime", 0x00FF00FF},
}};

int HexDigit(char32_t c) {
  if (c >= '0' && c <= '9') return static_cast<int>(c - '0');
  if (c >= 'a' && c <= 'f') return static_cast<int>(c - 'a' + 10);
  if (c >= 'A' && c <= 'F') return static_cast<int>(c - 'A' + 10);
  return -1;
}

bool ParseHex(std::u32string_view s, uint32_t& out) {
  // More than eight digits would shift the first ones out of the 32-bit value, so they are
  // refused. `out` is written only on success.
  if (s.empty() || s.size() > 8) return false;
  uint32_t v = 0;
  for (char32_t c : s) {
    int d = HexDigit(c);
    if (d < 0) return false;
    v = (v << 4) | static_cast<uint32_t>(d);
  }
  out = v;
  return true;
}

std::string Narrow(std::u32string_view s) {
  return EncodeUtf8(s);
}

std::u32string_view Trim(std::u32string_view s) {
  // Blanks and quotes come off either end without having to match, so both "red" in quotes and a
  // bare red give the same value.
  while (!s.empty() && (s.front() == ' ' || s.front() == '"' || s.front() == '\'')) {
    s.remove_prefix(1);
  }
  while (!s.empty() && (s.back() == ' ' || s.back() == '"' || s.back() == '\'')) {
    s.remove_suffix(1);
  }
  return s;
}

// Finds `key=value` inside a tag body such as `sprite name="cash" tint=1`.
std::u32string_view Attribute(std::u32string_view body, std::u32string_view key) {
  size_t at = 0;
  while ((at = body.find(key, at)) != std::u32string_view::npos) {
    // The key counts only at the start of the body or after a blank, so `filename=` does not
    // answer for `name`. In `sprite name="cash" tint=1` the key is at 7, the equals sign at 11 and
    // the quotes at 12 and 17, which leaves cash. A quote that is never closed gives an empty
    // result.
    bool starts = at == 0 || body[at - 1] == ' ';
    size_t eq = at + key.size();
    if (starts && eq < body.size() && body[eq] == '=') {
      size_t begin = eq + 1;
      size_t end = begin;
      if (begin < body.size() && (body[begin] == '"' || body[begin] == '\'')) {
        char32_t quote = body[begin];
        end = body.find(quote, begin + 1);
        if (end == std::u32string_view::npos) return {};
        return body.substr(begin + 1, end - begin - 1);
      }
      while (end < body.size() && body[end] != ' ') ++end;
      return body.substr(begin, end - begin);
    }
    at = eq;
  }
  return {};
}

bool ParseNumber(std::u32string_view s, float& out) {
  std::string n = Narrow(s);
  const char* end = n.data() + n.size();
  auto [ptr, ec] = std::from_chars(n.data(), end, out);
  // The whole text must be a number: "12" passes, while "12px" stops at the p and is refused.
  return ec == std::errc() && ptr == end;
}

class Parser {
 public:
  Parser(const MarkupOptions& options, StyledText& out) : options_(options), out_(out) {}

  void Run(std::u32string_view s) {
    // Index 0 of both the stack and the styles stands for the label's own look, and it has to
    // exist before the first Emit or Current.
    stack_.push_back({Tag::Root, 0});
    out_.styles.push_back(SpanStyle{});
    size_t i = 0;
    while (i < s.size()) {
      char32_t c = s[i];
      size_t used = 0;
      if (c == '<' && options_.rich_tags && !noparse_) {
        used = RichTag(s, i);
      } else if (c == '<' && noparse_) {
        used = EndNoParse(s, i);
      } else if (c == '[' && options_.inline_codes) {
        used = InlineCode(s, i);
      }
      // With 0 used, only this one character is shown and reading resumes right after it, so a
      // real tag later in a stray "<" sequence is still found.
      if (used > 0) {
        i += used;
        continue;
      }
      Emit(c);
      ++i;
    }
  }

 private:
  enum class Tag {
    Root,
    Bold,
    Italic,
    Underline,
    Strike,
    Color,
    Alpha,
    Size,
    Font,
    Sub,
    Sup,
    Url,
    Code
  };
  struct Open {
    Tag tag;
    uint16_t style;  // the style that applies inside
  };

  // The reference points into out_.styles, which Intern may reallocate. Callers therefore copy the
  // style before they change and push it.
  const SpanStyle& Current() const { return out_.styles[stack_.back().style]; }

  // Equal styles share one index, so repeating a tag does not grow the table.
  uint16_t Intern(const SpanStyle& style) {
    for (size_t k = 0; k < out_.styles.size(); ++k) {
      if (out_.styles[k] == style) return static_cast<uint16_t>(k);
    }
    // Indices are 16 bits wide. Once the table is full, a new style falls back to the one already
    // in force.
    if (out_.styles.size() >= 0xFFFF) return stack_.back().style;
    out_.styles.push_back(style);
    return static_cast<uint16_t>(out_.styles.size() - 1);
  }

  void Push(Tag tag, const SpanStyle& style) {
    if (stack_.size() > 256) return;  // deeper nesting only repeats styles
    stack_.push_back({tag, Intern(style)});
  }

  // Closes the innermost open tag of that kind and every tag opened inside it.
  bool Pop(Tag tag) {
    // The loop stops before index 0, so the root entry survives. For "<b><i>x</b>" the stack
    // shrinks to the root alone, and a later "</i>" finds nothing to close.
    for (size_t k = stack_.size(); k-- > 1;) {
      if (stack_[k].tag == tag) {
        stack_.resize(k);
        return true;
      }
    }
    return false;
  }

  // The three per-character arrays grow together here and nowhere else, which keeps them the same
  // length. An icon mark becomes a picture in passing; a U+FFFC typed in the source keeps
  // kNoPicture and stays an ordinary character.
  void Emit(char32_t c, uint32_t picture = StyledText::kNoPicture) {
    if (options_.icon_marks && picture == StyledText::kNoPicture) {
      std::string_view mark = IconMarkPicture(c);
      if (!mark.empty()) {
        out_.pictures.emplace_back(mark);
        picture = static_cast<uint32_t>(out_.pictures.size() - 1);
        c = kPictureChar;
      }
    }
    out_.chars.push_back(c);
    out_.style_of.push_back(stack_.back().style);
    out_.picture_of.push_back(picture);
  }

  void EmitPicture(std::string name) {
    out_.pictures.push_back(std::move(name));
    Emit(kPictureChar, static_cast<uint32_t>(out_.pictures.size() - 1));
  }

  size_t EndNoParse(std::u32string_view s, size_t at) {
    constexpr std::u32string_view kEnd = U"</noparse>";
    // While noparse is on, any other "<" returns 0 and is shown as text.
    if (s.substr(at, kEnd.size()) != kEnd) return 0;
    noparse_ = false;
    return kEnd.size();
  }

  // Returns the number of code points the tag took, or 0 when it is not a tag.
  size_t RichTag(std::u32string_view s, size_t at) {
    size_t close = s.find('>', at + 1);
    // The search for ">" is bounded, so a lone "<" in running text cannot turn a long stretch of
    // it into a tag body.
    if (close == std::u32string_view::npos || close - at > 128) return 0;
    std::u32string_view body = s.substr(at + 1, close - at - 1);
    if (body.empty()) return 0;
    size_t taken = close - at + 1;
    bool closing = body.front() == '/';
    if (closing) body.remove_prefix(1);
    size_t name_end = 0;
    while (name_end < body.size() && body[name_end] != '=' && body[name_end] != ' ') ++name_end;
    std::u32string_view name = body.substr(0, name_end);
    std::u32string_view value = name_end < body.size() && body[name_end] == '='
                                    ? Trim(body.substr(name_end + 1))
                                    : std::u32string_view{};
    // A copy to change: if the tag is refused further down, the copy is dropped and nothing has
    // happened to the output's styles.
    SpanStyle st = Current();
    static constexpr std::pair<std::u32string_view, Tag> kFlags[] = {
        {U"b", Tag::Bold},    {U"i", Tag::Italic},  {U"u", Tag::Underline}, {U"s", Tag::Strike},
        {U"sub", Tag::Sub},   {U"sup", Tag::Sup},   {U"color", Tag::Color}, {U"alpha", Tag::Alpha},
        {U"size", Tag::Size}, {U"font", Tag::Font}, {U"link", Tag::Url}};
    for (auto [flag, tag] : kFlags) {
      if (name != flag) continue;
      if (closing) {
        if (!value.empty()) return 0;
        // The result of Pop is ignored on purpose of the count: the closing tag is consumed
        // whether or not it had an opening one.
        Pop(tag);
        return taken;
      }
      if (!Apply(tag, value, st)) return 0;
      Push(tag, st);
      return taken;
    }
    if (closing) return 0;
    // The short colour form "<#RRGGBB>", closed by "</color>".
    if (name.size() > 1 && name.front() == U'#' && name_end == body.size()) {
      if (!Apply(Tag::Color, name, st)) return 0;
      Push(Tag::Color, st);
      return taken;
    }
    if (name == U"br" && value.empty()) {
      Emit('\n');
      return taken;
    }
    if (name == U"noparse" && value.empty()) {
      noparse_ = true;
      return taken;
    }
    if (name == U"sprite") {
      std::u32string_view picture = Attribute(body, U"name");
      // Both `<sprite name="x">` and `<sprite=x>` are accepted, the attribute winning when both
      // are given.
      if (picture.empty()) picture = value;
      if (picture.empty() || picture.find(' ') != std::u32string_view::npos) return 0;
      EmitPicture(Narrow(picture));
      return taken;
    }
    return 0;
  }

  // Changes `st` for one tag and returns false when the value does not suit it. `st` may already
  // be altered by then, as with "<b=1>", so a caller that heeds the result must not push it after
  // false.
  bool Apply(Tag tag, std::u32string_view value, SpanStyle& st) {
    switch (tag) {
      case Tag::Bold:
        st.bold = true;
        return value.empty();
      case Tag::Italic:
        st.italic = true;
        return value.empty();
      case Tag::Underline:
        st.underline = true;
        return value.empty();
      case Tag::Strike:
        st.strike = true;
        return value.empty();
      case Tag::Sub:
        st.shift = -1;
        return value.empty();
      case Tag::Sup:
        st.shift = 1;
        return value.empty();
      case Tag::Url:
        // A link takes any value and leaves the style alone; it goes on the stack only so that its
        // closing form has something to match.
        return true;
      case Tag::Color: {
        uint32_t color = 0;
        if (!ParseColor(Narrow(value), color)) return false;
        st.color = color;
        st.has_color = true;
        return true;
      }
      case Tag::Alpha: {
        uint32_t a = 0;
        if (value.size() != 3 || value[0] != '#' || !ParseHex(value.substr(1), a)) return false;
        // The new alpha replaces that of an enclosing tag instead of multiplying it: "#80" is 128
        // / 255, about 0.5, at any depth.
        st.alpha = static_cast<float>(a) / 255.0f;
        return true;
      }
      case Tag::Size: {
        if (value.empty()) return false;
        if (value.back() == '%') {
          float pct = 0;
          if (!ParseNumber(value.substr(0, value.size() - 1), pct) || pct <= 0) return false;
          // Percentages multiply when nested, so 50% inside 50% gives 0.25.
          st.size_scale *= std::min(pct, 1000.0f) / 100.0f;
          return true;
        }
        float px = 0;
        if (!ParseNumber(value, px) || px <= 0) return false;
        st.size = std::min(px, 1000.0f);
        // An absolute size starts afresh: percentages of enclosing tags no longer count, those
        // nested inside it do.
        st.size_scale = 1;
        return true;
      }
      case Tag::Font: {
        // A font's name, quoted or bare; the layout decides whether it is known.
        if (value.size() >= 2 && (value.front() == '"' || value.front() == '\'') &&
            value.back() == value.front())
          value = value.substr(1, value.size() - 2);
        if (value.empty() || value.size() > 64) return false;
        for (char32_t c : value) {
          if (c == ' ' || c == '"' || c == '\'' || c == '=') return false;
        }
        std::string name = Narrow(value);
        auto found = std::find(out_.fonts.begin(), out_.fonts.end(), name);
        if (found == out_.fonts.end()) {
          // The stored number is the index plus one, because 0 means the label's font, and it has
          // to fit in 16 bits.
          if (out_.fonts.size() >= 0xFFFE) return false;
          out_.fonts.push_back(std::move(name));
          // push_back may have moved the elements, so the iterator is taken again.
          found = out_.fonts.end() - 1;
        }
        st.font = static_cast<uint16_t>(found - out_.fonts.begin() + 1);
        return true;
      }
      default:
        return false;
    }
  }

  size_t InlineCode(std::u32string_view s, size_t at) {
    size_t close = s.find(']', at + 1);
    if (close == std::u32string_view::npos || close - at > 64) return 0;
    std::u32string_view body = s.substr(at + 1, close - at - 1);
    size_t taken = close - at + 1;
    SpanStyle st = Current();
    uint32_t hex = 0;
    // "[-]" ends the latest colour or alpha code, since both are pushed under the same kind.
    if (body == U"-") {
      Pop(Tag::Code);
      return taken;
    }
    if ((body.size() == 6 || body.size() == 8) && ParseHex(body, hex)) {
      // Six digits lack an alpha, so they move up a byte and become opaque: FF8000 turns into
      // 0xFF8000FF.
      st.color = body.size() == 6 ? (hex << 8) | 0xFF : hex;
      st.has_color = true;
      Push(Tag::Code, st);
      return taken;
    }
    if (body.size() == 2 && ParseHex(body, hex)) {
      st.alpha = static_cast<float>(hex) / 255.0f;
      Push(Tag::Code, st);
      return taken;
    }
    static constexpr std::pair<std::u32string_view, Tag> kCodes[] = {
        {U"b", Tag::Bold},  {U"i", Tag::Italic}, {U"u", Tag::Underline}, {U"s", Tag::Strike},
        {U"sub", Tag::Sub}, {U"sup", Tag::Sup},  {U"c", Tag::Color}};
    bool closing = !body.empty() && body.front() == '/';
    std::u32string_view name = closing ? body.substr(1) : body;
    if (name == U"url" || name.starts_with(U"url=")) {
      if (closing) {
        Pop(Tag::Url);
      } else {
        Push(Tag::Url, st);
      }
      return taken;
    }
    for (auto [code, tag] : kCodes) {
      if (name != code) continue;
      if (closing) {
        Pop(tag);
      } else {
        // [c] only keeps the label's tint off its span, which a label without a tint of
        // its own already does.
        if (tag != Tag::Color) Apply(tag, {}, st);
        Push(tag, st);
      }
      return taken;
    }
    return 0;
  }

  const MarkupOptions& options_;
  StyledText& out_;
  std::vector<Open> stack_;
  bool noparse_ = false;
};

}  // namespace

void StyledText::Clear() {
  chars.clear();
  style_of.clear();
  styles.clear();
  picture_of.clear();
  pictures.clear();
  fonts.clear();
}

std::string_view IconMarkPicture(char32_t cp) {
  for (auto [mark, name] : kIconMarks) {
    if (mark == cp) return name;
  }
  return {};
}

bool ParseColor(std::string_view text, uint32_t& out) {
  if (text.empty()) return false;
  if (text.front() != '#') {
    for (auto [name, value] : kColorNames) {
      if (name == text) {
        out = value;
        return true;
      }
    }
    return false;
  }
  // Decoding first makes the digit count below a count of code points.
  std::u32string digits = DecodeUtf8(text.substr(1));
  uint32_t v = 0;
  if (!ParseHex(digits, v)) return false;
  switch (digits.size()) {
    case 3:
      // Each digit is doubled by multiplying with 0x11: "#F80" gives FF, 88 and 00, hence
      // 0xFF8800FF.
      out = ((v >> 8 & 0xF) * 0x11u) << 24 | ((v >> 4 & 0xF) * 0x11u) << 16 |
            ((v & 0xF) * 0x11u) << 8 | 0xFF;
      return true;
    case 4:  // #RGBA: the typewriter hides what it has not typed yet with #0000
      out = ((v >> 12 & 0xF) * 0x11u) << 24 | ((v >> 8 & 0xF) * 0x11u) << 16 |
            ((v >> 4 & 0xF) * 0x11u) << 8 | (v & 0xF) * 0x11u;
      return true;
    case 6:
      out = v << 8 | 0xFF;
      return true;
    case 8:
      out = v;
      return true;
    default:
      return false;
  }
}

void ParseMarkup(std::string_view source, const MarkupOptions& options, StyledText& out) {
  out.Clear();
  std::u32string chars = DecodeUtf8(source);
  // Enough for the whole result, since each character, tag or mark yields at most one code point.
  out.chars.reserve(chars.size());
  Parser(options, out).Run(chars);
}

}  // namespace text
