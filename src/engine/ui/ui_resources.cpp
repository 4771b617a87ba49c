/*
 * Builds the fonts, pictures and theme that UI elements draw with, and tracks which set is
 * current. Sets form a chain through previous_: the constructor puts the new one at its head, and
 * the destructor takes it out wherever it stands. FromAssets wraps construction for the game,
 * turning failures into a log line and null.
 */
#include "engine/ui/ui_resources.h"

#include <filesystem>

#include "engine/runtime/log_sink.h"
#include "engine/runtime/resources.h"

namespace {
UiResources* g_current = nullptr;

std::string FindFile(const std::vector<std::string>& dirs, const std::string& name) {
  namespace fs = std::filesystem;
  // Directories are searched in order, subdirectories included, and the first match wins. One that
  // cannot be read sets `ec` and the search moves to the next; an empty result means not found.
  for (const std::string& d : dirs) {
    std::error_code ec;
    for (auto it = fs::recursive_directory_iterator(d, ec); !ec && it != fs::end(it);
         it.increment(ec)) {
      if (it->path().filename() == name) return it->path().string();
    }
  }
  return {};
}
}  // namespace

UiResources::UiResources(std::string_view theme_yaml, const std::string& theme_file,
                         const std::vector<std::string>& font_dirs)
    : layout_(fonts_), pictures_(fonts_), theme_(UiTheme::Parse(theme_yaml, theme_file)) {
  static uint64_t generations = 0;
  // Numbers start at 1, so 0 never belongs to a finished set.
  generation_ = ++generations;
  // Parsing the theme comes earlier, in the initialisers, so a throw there leaves the current set
  // as it was.
  previous_ = g_current;
  g_current = this;
  UiTheme::SetCurrent(theme_.get());
  if (!theme_->DefineFonts(fonts_, font_dirs)) {
    LogSink::Write(LogLevel::Warning, "UiResources: a font of the theme is missing");
  }
  // Latin and Cyrillic come with the theme's faces; these cover what they lack (the last one
  // the stars and other symbols of item ratings).
  for (const char* fallback :
       {"NotoSans-Regular.ttf", "NotoSansArabic-Regular.ttf", "NotoSansSymbols2-Regular.ttf"}) {
    // A missing fallback is skipped without a warning.
    std::string path = FindFile(font_dirs, fallback);
    if (!path.empty()) fonts_.AddCommonFallback(path);
  }
  std::string icons = FindFile(font_dirs, "materialdesignicons-webfont.ttf");
  if (!icons.empty()) fonts_.SetIconFace(fonts_.LoadFace(icons));
  if (const DataNode* icon = theme_->Root().Find("icon")) pictures_.AddThemeIcons(*icon);
  // The callback holds `this`, so the set must stay at its address; it cannot be copied.
  layout_.picture_aspect = [this](std::string_view name) { return pictures_.Aspect(name); };
}

UiResources::~UiResources() {
  if (g_current == this) {
    g_current = previous_;
    // Done before the members are destroyed, so the current theme does not point at this set's
    // dying one.
    UiTheme::SetCurrent(previous_ ? &previous_->Theme() : nullptr);
    return;
  }
  // Not the newest set: the newer one that would fall back to this one falls back further.
  for (UiResources* r = g_current; r; r = r->previous_) {
    // With A, B and C made in that order, destroying B links C to A, and C stays current.
    if (r->previous_ == this) {
      r->previous_ = previous_;
      break;
    }
  }
}

UiResources* UiResources::Current() {
  return g_current;
}

std::unique_ptr<UiResources> UiResources::FromAssets() {
  constexpr const char* kTheme = "ui/theme.yaml";
  std::optional<std::string> theme = Resources::LoadText(kTheme);
  if (!theme) {
    LogSink::Write(LogLevel::Error, std::string("UiResources: there is no ") + kTheme);
    return nullptr;
  }
  std::unique_ptr<UiResources> set;
  // The constructor has no return value to report a bad theme with, so exceptions end here.
  try {
    set = std::make_unique<UiResources>(
        *theme, kTheme,
        std::vector<std::string>{"/usr/share/fonts/truetype", "/usr/share/fonts/opentype"});
  } catch (const std::exception& e) {
    LogSink::Write(LogLevel::Error, std::string("UiResources: ") + e.what());
    return nullptr;
  }
  set->Pictures().SetFileReader(&UiResources::ReadAssetPicture);
  return set;
}

std::optional<std::vector<uint8_t>> UiResources::ReadAssetPicture(std::string_view name) {
  // Names of atlas sprites come without an extension: SVG first, then PNG.
  const std::string base = std::string("ui/") += name;
  // The name is tried as given first, so one that already has its extension is found at once.
  if (auto bytes = Resources::LoadBytes(base)) return bytes;
  if (auto bytes = Resources::LoadBytes(base + ".svg")) return bytes;
  return Resources::LoadBytes(base + ".png");
}
