// The look's rule that sentences are never set in capitals, read off a built screen: a wrapped
// text of several words, or one line of words that ends a sentence with a full stop, whose type
// capitalises is listed by its path and text.
#pragma once

#include <algorithm>
#include <string>
#include <vector>

#include "engine/runtime/scene_object.h"
#include "engine/ui/ui_text.h"
#include "engine/ui/ui_theme.h"

namespace ui::testing {

inline std::vector<std::string> SentencesInCapitals(const SceneObject& root) {
  std::vector<std::string> found;
  for (const UiText* text : root.GetComponentsInChildren<UiText>(true)) {
    const std::string& s = text->text;
    const auto blanks = std::count(s.begin(), s.end(), ' ');
    const bool sentence = blanks >= 3 && (s.back() == '.' || s.find(". ") != std::string::npos);
    if (!(text->wrap && blanks >= 4) && !sentence) continue;
    const UiTypeStyle* type = UiTheme::Current() ? UiTheme::Current()->Type(text->type) : nullptr;
    if (type && type->upper && text->upper)
      found.push_back(text->GameObject()->Path() + ": " + text->text);
  }
  return found;
}

}  // namespace ui::testing
