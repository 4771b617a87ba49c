/*
 * Turns a YAML theme into tables of colours, gradients, type styles, spaces and easing curves, and
 * answers style lookups from the parsed tree. Parse fills the tables once through Build, where
 * colours come first because later sections refer to them by name. Styles are merged on demand
 * instead: the const lookups store each result in merged_ and return pointers to it. One theme at
 * a time is current, and UiColor::Parse resolves its text through that one.
 */
#include "engine/ui/ui_theme.h"

#include <charconv>
#include <cmath>
#include <filesystem>
#include <map>

#include "engine/runtime/reflection.h"
#include "engine/text/font_library.h"
#include "engine/text/markup.h"
#include "engine/ui/ui_color.h"

namespace {

// Borrowed: SetCurrent just stores the pointer, so the theme's owner must keep it alive while it
// is current.
UiTheme* g_current = nullptr;

// True only when the whole text is a number, after leading spaces. Text with no number leaves
// `out` alone, which lets Build ignore the result and keep a default. With "12px" the result is
// false, but `out` already holds 12.
bool ToFloat(std::string_view s, float& out) {
  while (!s.empty() && s.front() == ' ') s.remove_prefix(1);
  auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), out);
  return ec == std::errc() && p == s.data() + s.size();
}

}  // namespace

// Maps are merged key by key at every depth; a scalar or a list in `over` replaces the base's
// value whole. {fill: a, glow: {x: 1, y: 2}} under {glow: {y: 3}} gives {fill: a, glow: {x: 1, y:
// 3}}. Keys new to the base go at the end.
DataNode MergeData(const DataNode& base, const DataNode& over) {
  if (!base.IsMap() || !over.IsMap()) return over;
  DataNode out = base;
  for (const auto& [key, value] : over.entries) {
    bool found = false;
    for (auto& [k, v] : out.entries) {
      if (k == key) {
        v = MergeData(v, value);
        found = true;
        break;
      }
    }
    if (!found) out.entries.emplace_back(key, value);
  }
  return out;
}

// Eases a progress from 0 to 1 along a cubic Bezier curve whose ends are fixed at (0, 0) and (1,
// 1), which is why bez needs just the two inner values. Times outside the range give exactly 0 or
// 1.
float UiEase::Evaluate(float t) const {
  if (t <= 0) return 0;
  if (t >= 1) return 1;
  // Solve x(s) = t by Newton steps with a bisection guard, then return y(s).
  auto bez = [](float a, float b, float s) {
    float u = 1 - s;
    return 3 * u * u * s * a + 3 * u * s * s * b + s * s * s;
  };
  float lo = 0, hi = 1, s = t;
  // Each pass halves the interval that holds s, which relies on x growing with s, as it does for
  // x1 and x2 within 0 to 1. With x1 0, x2 0.58 and t 0.5, s 0.5 gives x 0.3425, too little, so lo
  // becomes 0.5 and s 0.75; there x is about 0.667, so hi becomes 0.75 and s 0.625. Twenty
  // halvings bring s within about a millionth.
  for (int i = 0; i < 20; ++i) {
    float x = bez(x1, x2, s);
    if (std::abs(x - t) < 1e-5f) break;
    (x < t ? lo : hi) = s;
    s = (lo + hi) / 2;
  }
  // y1 and y2 may lie outside 0 to 1, so the result can overshoot its ends on the way.
  return bez(y1, y2, s);
}

// A bad colour makes Build throw DataError; the half-built theme is then freed and the current
// theme stays as it was.
std::unique_ptr<UiTheme> UiTheme::Parse(std::string_view yaml, const std::string& file) {
  auto theme = std::make_unique<UiTheme>();
  theme->root_ = ParseYaml(yaml, file);
  theme->Build();
  return theme;
}

UiTheme* UiTheme::Current() {
  return g_current;
}
void UiTheme::SetCurrent(UiTheme* theme) {
  g_current = theme;
}

// The order of the sections matters: classes, rarities and gradients resolve their colours through
// Color, which reads what was put in colors_ before them. Numbers that cannot be read are passed
// over, while most bad colours throw.
void UiTheme::Build() {
  if (const DataNode* c = root_.Find("color")) {
    for (const auto& [name, v] : c->entries) {
      uint32_t rgba = 0;
      std::string hex = v.scalar;
      size_t at = hex.find('@');
      float opacity = 1;
      if (at != std::string::npos) {
        ToFloat(std::string_view(hex).substr(at + 1), opacity);
        hex.resize(at);
      }
      if (!text::ParseColor(hex, rgba)) throw DataError(v.Where() + ": bad colour " + v.scalar);
      // The opacity scales the alpha byte: 255 at 0.5 is 127.5, rounded to 128. It has to lie
      // within 0 to 1 for the product to fit in that byte.
      rgba = (rgba & 0xFFFFFF00u) |
             static_cast<uint32_t>(std::lround(static_cast<float>(rgba & 0xFF) * opacity));
      colors_[name] = rgba;
    }
  }
  // Car classes are colours by name ("class_B"); rarities a ground gradient ("rarity_blue")
  // with an edge and a mark colour ("rarity_blue_edge", "rarity_blue_mark").
  if (const DataNode* classes = root_.Find("car_class")) {
    for (const auto& [name, v] : classes->entries) {
      uint32_t c = 0;
      if (!Color(v.scalar, c)) throw DataError(v.Where() + ": bad colour " + v.scalar);
      colors_["class_" + name] = c;
    }
  }
  if (const DataNode* rarity = root_.Find("rarity")) {
    for (const DataNode& r : rarity->items) {
      const DataNode* name = r.Find("name");
      if (!name) continue;
      const std::string base = "rarity_" + name->scalar;
      for (const char* part : {"edge", "mark"}) {
        uint32_t c = 0;
        // An edge or mark that is missing or unreadable is left out without an error, unlike a
        // stop of the ground below.
        if (const DataNode* v = r.Find(part); v && Color(v->scalar, c)) {
          colors_[base + "_" + part] = c;
        }
      }
      if (const DataNode* ground = r.Find("ground")) {
        std::vector<uint32_t> stops;
        for (const DataNode& item : ground->items) {
          uint32_t c = 0;
          if (!Color(item.scalar, c)) throw DataError(item.Where() + ": bad colour " + item.scalar);
          stops.push_back(c);
        }
        gradients_[base] = std::move(stops);
      }
    }
  }
  if (const DataNode* g = root_.Find("gradient")) {
    for (const auto& [name, v] : g->entries) {
      std::vector<uint32_t> stops;
      for (const DataNode& item : v.items) {
        uint32_t c = 0;
        if (!Color(item.scalar, c)) throw DataError(item.Where() + ": bad colour " + item.scalar);
        stops.push_back(c);
      }
      // A gradient named like a rarity's ground, such as "rarity_blue", replaces it, since the
      // rarities were stored earlier.
      gradients_[name] = std::move(stops);
    }
  }
  // Type styles need both sections: the size, tracking and line come from the type, the case and
  // lean from the font it names. Without a font section no type is defined, and Type returns null
  // for every name.
  if (const DataNode* fonts = root_.Find("font")) {
    if (const DataNode* t = root_.Find("type")) {
      for (const auto& [name, v] : t->entries) {
        UiTypeStyle ts;
        if (const DataNode* f = v.Find("font")) ts.font = f->scalar;
        if (const DataNode* s = v.Find("size")) ToFloat(s->scalar, ts.size);
        if (const DataNode* s = v.Find("tracking")) ToFloat(s->scalar, ts.tracking);
        if (const DataNode* s = v.Find("line")) ToFloat(s->scalar, ts.line);
        if (const DataNode* face = fonts->Find(ts.font)) {
          if (const DataNode* c = face->Find("case")) ts.upper = c->scalar == "upper";
          if (const DataNode* l = face->Find("lean")) ToFloat(l->scalar, ts.lean);
        }
        types_[name] = ts;
      }
    }
  }
  if (const DataNode* s = root_.Find("space")) {
    for (const auto& [name, v] : s->entries) {
      float f = 0;
      // An unreadable space is not stored, so Space gives the caller's fallback for it.
      if (ToFloat(v.scalar, f)) spaces_[name] = f;
    }
  }
  if (const DataNode* shape = root_.Find("shape")) {
    if (const DataNode* l = shape->Find("lean")) ToFloat(l->scalar, lean_);
    if (const DataNode* l = shape->Find("lean_per_unit")) ToFloat(l->scalar, lean_per_unit_);
  }
  if (const DataNode* motion = root_.Find("motion")) {
    if (const DataNode* ease = motion->Find("ease")) {
      for (const auto& [name, v] : ease->entries) {
        // A curve needs its four numbers in the order x1, y1, x2, y2; a list of another length is
        // skipped and Ease returns null for its name.
        if (v.items.size() != 4) continue;
        UiEase e;
        ToFloat(v.items[0].scalar, e.x1);
        ToFloat(v.items[1].scalar, e.y1);
        ToFloat(v.items[2].scalar, e.x2);
        ToFloat(v.items[3].scalar, e.y2);
        eases_[name] = e;
      }
    }
  }
}

// Resolves a theme name or a "#" literal, either with an "@opacity" after it. `out` is written
// only on success, so callers can keep a default in it.
bool UiTheme::Color(std::string_view text, uint32_t& out) const {
  float opacity = 1;
  size_t at = text.find('@');
  if (at != std::string_view::npos) {
    if (!ToFloat(text.substr(at + 1), opacity)) return false;
    text = text.substr(0, at);
  }
  uint32_t rgba = 0;
  // Names of the theme come first. Other text must begin with "#", so a misspelt name fails here
  // and is not offered to ParseColor.
  if (auto it = colors_.find(text); it != colors_.end()) {
    rgba = it->second;
  } else if (text.empty() || text.front() != '#' || !text::ParseColor(text, rgba)) {
    return false;
  }
  // The opacity multiplies the alpha the colour already has: a colour stored with alpha 128 and
  // asked for at 0.5 comes out with 64.
  out = (rgba & 0xFFFFFF00u) |
        static_cast<uint32_t>(std::lround(static_cast<float>(rgba & 0xFF) * opacity));
  return true;
}

// Gives the stops of a gradient, or a single stop for a plain colour. Gradients are tried first,
// so a name that is both gives the gradient. On failure `stops` is left empty.
bool UiTheme::Fill(std::string_view name, std::vector<uint32_t>& stops) const {
  stops.clear();
  float opacity = 1;
  size_t at = name.find('@');
  std::string_view base = name;
  if (at != std::string_view::npos) {
    if (!ToFloat(name.substr(at + 1), opacity)) return false;
    base = name.substr(0, at);
  }
  if (auto it = gradients_.find(base); it != gradients_.end()) {
    for (uint32_t c : it->second) {
      stops.push_back((c & 0xFFFFFF00u) |
                      static_cast<uint32_t>(std::lround(static_cast<float>(c & 0xFF) * opacity)));
    }
    return true;
  }
  uint32_t c = 0;
  // Passes the full name, with its "@opacity", because Color applies the opacity itself; the value
  // parsed above is used for gradients alone.
  if (!Color(name, c)) return false;
  stops.push_back(c);
  return true;
}

// In a list each item must be a single colour; a gradient's name there fails. After such a failure
// `stops` may hold the items before it, so it is to be used only on true.
bool UiTheme::Fill(const DataNode& node, std::vector<uint32_t>& stops) const {
  if (node.IsScalar()) return Fill(node.scalar, stops);
  if (!node.IsList() || node.items.empty()) return false;
  stops.clear();
  for (const DataNode& item : node.items) {
    uint32_t c = 0;
    if (!Color(item.scalar, c)) return false;
    stops.push_back(c);
  }
  return true;
}

const UiTypeStyle* UiTheme::Type(std::string_view name) const {
  auto it = types_.find(name);
  return it == types_.end() ? nullptr : &it->second;
}

// Takes a space's name or a plain number: "12" gives 12 unless the theme has a space of that name.
float UiTheme::Space(std::string_view name, float fallback) const {
  if (auto it = spaces_.find(name); it != spaces_.end()) return it->second;
  float f = 0;
  return ToFloat(name, f) ? f : fallback;
}

float UiTheme::Duration(std::string_view name, float fallback) const {
  const DataNode* motion = root_.Find("motion");
  // "ticker.in": one of the times of a motion that has several.
  std::string_view part;
  if (size_t dot = name.find('.'); dot != std::string_view::npos) {
    part = name.substr(dot + 1);
    name = name.substr(0, dot);
  }
  const DataNode* d = motion ? motion->Find(name) : nullptr;
  // With ticker: {in: 0.3, time: 0.5}, "ticker.in" gives 0.3 and "ticker" gives 0.5. A part that
  // is missing, or asked of a motion that is a single number, gives the fallback.
  if (d && !part.empty()) d = d->IsMap() ? d->Find(part) : nullptr;
  float f = fallback;
  if (d && d->IsScalar()) ToFloat(d->scalar, f);
  if (d && d->IsMap()) {
    if (const DataNode* t = d->Find("time")) ToFloat(t->scalar, f);
  }
  return f;
}

const UiEase* UiTheme::Ease(std::string_view name) const {
  auto it = eases_.find(name);
  return it == eases_.end() ? nullptr : &it->second;
}

// Returns a style with everything it inherits through "like", its own keys winning. The base is
// merged first, nested states included, so a style can change one key of an inherited hover and
// keep the rest. Unknown names give null and are not stored.
const DataNode* UiTheme::Merge(std::string_view name, int depth) const {
  if (auto it = merged_.find(name); it != merged_.end()) return it->second.get();
  const DataNode* styles = root_.Find("style");
  const DataNode* own = styles ? styles->Find(name) : nullptr;
  if (!own || depth > 8) return nullptr;
  DataNode result = *own;
  if (const DataNode* like = own->Find("like")) {
    if (const DataNode* base = Merge(like->scalar, depth + 1)) result = MergeData(*base, *own);
  }
  auto stored = std::make_unique<DataNode>(std::move(result));
  // Taken before the move into the map. The node lives on the heap, so the pointer stays good
  // while other styles are added.
  const DataNode* raw = stored.get();
  merged_.emplace(std::string(name), std::move(stored));
  return raw;
}

const DataNode* UiTheme::Style(std::string_view name) const {
  return Merge(name, 0);
}

// A state is a map inside the style, laid over the whole style. One the style does not have gives
// the plain look, so null means that the style is unknown.
const DataNode* UiTheme::StyleState(std::string_view name, std::string_view state) const {
  const DataNode* base = Style(name);
  if (!base || state.empty()) return base;
  // State results share merged_ with the plain styles; the line break keeps their keys apart from
  // style names.
  std::string key = std::string(name) + "\n" + std::string(state);
  if (auto it = merged_.find(key); it != merged_.end()) return it->second.get();
  const DataNode* over = base->Find(state);
  auto stored = std::make_unique<DataNode>(over ? MergeData(*base, *over) : *base);
  const DataNode* raw = stored.get();
  merged_.emplace(key, std::move(stored));
  return raw;
}

const DataNode* UiTheme::StyleState(std::string_view name, std::string_view rest,
                                    std::string_view state) const {
  if (rest.empty() || rest == state) return StyleState(name, state);
  if (state.empty()) return StyleState(name, rest);
  const DataNode* resting = StyleState(name, rest);
  const DataNode* base = Style(name);
  if (!resting || !base) return resting;
  std::string key = std::string(name) + "\n" + std::string(rest) + "\n" + std::string(state);
  if (auto it = merged_.find(key); it != merged_.end()) return it->second.get();
  // The resting look may give a state a look of its own (a lit button under the pointer stays
  // lit); otherwise the style's state lies over it as it is.
  const DataNode* over = resting->Find(state);
  // Take a style with fill a, hover {fill: b, glow: g} and selected {fill: c, hover: {fill: c}}.
  // Resting in selected, its hover has already been merged to {fill: c, glow: g}, so the result is
  // fill c with glow g. Had selected no hover of its own, fill b would win.
  auto stored = std::make_unique<DataNode>(over ? MergeData(*resting, *over) : *resting);
  const DataNode* raw = stored.get();
  merged_.emplace(key, std::move(stored));
  return raw;
}

bool UiTheme::DefineFonts(text::FontLibrary& fonts, const std::vector<std::string>& dirs) const {
  namespace fs = std::filesystem;
  const DataNode* font = root_.Find("font");
  if (!font) return false;
  // Each file is the first of its name in the first folder that has one. The folders are walked
  // once for all the files, not once for each: a system's font tree holds thousands of files.
  std::map<std::string, std::string, std::less<>> found;
  // Counts distinct file names still to be found. Families that share a file count once, and the
  // walk ends as soon as it reaches 0.
  size_t wanted = 0;
  for (const auto& entry : font->entries)
    if (const DataNode* file = entry.value.Find("file"))
      wanted += found.emplace(file->scalar, std::string()).second ? 1 : 0;
  for (const std::string& d : dirs) {
    // A fresh error code for each folder: one that is missing or cannot be read ends its own walk,
    // and the next is still tried.
    std::error_code ec;
    for (auto it = fs::recursive_directory_iterator(d, ec); wanted > 0 && !ec && it != fs::end(it);
         it.increment(ec)) {
      auto at = found.find(it->path().filename().native());
      // The first match is kept, so earlier folders take precedence over later ones.
      if (at == found.end() || !at->second.empty()) continue;
      at->second = it->path().string();
      --wanted;
    }
  }
  // A missing file makes the result false, but the remaining families are still defined.
  bool ok = true;
  for (const auto& [name, v] : font->entries) {
    const DataNode* file = v.Find("file");
    std::string path = file ? found[file->scalar] : std::string();
    if (path.empty()) {
      ok = false;
      continue;
    }
    text::FontFamilyFiles files{path, "", "", "", {}};
    // A face drawn smaller than the label it sits in, such as a unit after a figure.
    if (const DataNode* scale = v.Find("scale")) ToFloat(scale->scalar, files.scale);
    // DefineFamily stands before `&& ok` so that it is called even after an earlier failure.
    ok = fonts.DefineFamily(name, files) != nullptr && ok;
  }
  return ok;
}

bool UiColor::Parse(std::string_view text, UiColor& out) {
  uint32_t v = 0;
  // While a theme is current it alone decides: text it does not know fails and is not tried as a
  // plain colour. ParseColor is used only when there is no theme.
  if (UiTheme* theme = UiTheme::Current()) {
    if (theme->Color(text, v)) {
      out = v;
      return true;
    }
    return false;
  }
  if (!text::ParseColor(text, v)) return false;
  out = v;
  return true;
}

// A node that is not a scalar, or names no colour, is reported at its place in the data and leaves
// `out` as it was.
bool UiColor::ParseData(const DataNode& node, UiColor& out, ParseContext& ctx) {
  if (!node.IsScalar() || !Parse(node.scalar, out)) {
    ctx.Error(node, "unknown colour '" + node.scalar + "'");
    return false;
  }
  return true;
}
