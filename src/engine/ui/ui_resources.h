// What every UI element draws with: the fonts and their glyph atlas, the text layout, the
// picture atlas and the theme. One set is current; the game makes it at start-up, tests
// make their own.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/text/font_library.h"
#include "engine/text/text_layout.h"
#include "engine/ui/ui_pictures.h"
#include "engine/ui/ui_theme.h"

class UiResources {
 public:
  // Reads the theme from YAML text, defines its fonts from `font_dirs` (with the common
  // Cyrillic and Arabic fallbacks and the icon font) and makes this set current.
  UiResources(std::string_view theme_yaml, const std::string& theme_file,
              const std::vector<std::string>& font_dirs);
  ~UiResources();
  UiResources(const UiResources&) = delete;

  // The game's set: the theme under the assets, the system's fonts, picture files from the
  // assets. Null, with the reason logged, when the theme cannot be read.
  static std::unique_ptr<UiResources> FromAssets();
  // The bytes of a picture named by its path below assets/ui without an extension ("sprites/
  // Main/Reward-Gold"): the SVG first, then the PNG; nothing when neither exists.
  static std::optional<std::vector<uint8_t>> ReadAssetPicture(std::string_view name);

  static UiResources* Current();
  // Different for every set made in the process: what was drawn from another set is stale.
  uint64_t Generation() const { return generation_; }

  text::FontLibrary& Fonts() { return fonts_; }
  text::TextLayout& Layout() { return layout_; }
  UiPictureAtlas& Pictures() { return pictures_; }
  UiTheme& Theme() { return *theme_; }

 private:
  text::FontLibrary fonts_;
  text::TextLayout layout_;
  UiPictureAtlas pictures_;
  std::unique_ptr<UiTheme> theme_;
  UiResources* previous_ = nullptr;
  uint64_t generation_ = 0;
};
