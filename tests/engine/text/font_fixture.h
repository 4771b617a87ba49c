// The game's faces, defined the way the theme's font list names them.
#pragma once

#include <memory>

#include "engine/text/font_library.h"

namespace text::testing {

// Ends in a slash because file names are appended to it directly.
inline constexpr const char* kFontDir = "/usr/share/fonts/truetype/";

// The caller owns the library and must keep it alive for as long as a TextLayout built on it.
inline std::unique_ptr<FontLibrary> MakeFonts() {
  auto fonts = std::make_unique<FontLibrary>();
  std::string d = kFontDir;
  fonts->DefineFamily("display", {d + "play/Play-Bold.ttf", "", "", "", {}});
  fonts->DefineFamily("label",
                      {d + "roboto/unhinted/RobotoCondensed-BoldItalic.ttf", "", "", "", {}});
  // The one family here with four files, in the order regular, bold, italic, bold italic.
  fonts->DefineFamily("body", {d + "roboto/unhinted/RobotoCondensed-Medium.ttf",
                               d + "roboto/unhinted/RobotoCondensed-Bold.ttf",
                               d + "roboto/unhinted/RobotoCondensed-MediumItalic.ttf",
                               d + "roboto/unhinted/RobotoCondensed-BoldItalic.ttf",
                               {}});
  // Tried when a family's own face lacks a character, such as Arabic in display.
  fonts->AddCommonFallback(d + "noto/NotoSans-Regular.ttf");
  fonts->AddCommonFallback(d + "noto/NotoSansArabic-Regular.ttf");
  return fonts;
}

}  // namespace text::testing
