// The look's rule that sentences are never set in capitals, read off a built screen: a wrapped
// text of several words whose type capitalises is listed by its path and text.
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
    if (!text->wrap || std::count(text->text.begin(), text->text.end(), ' ') < 4) continue;
    const UiTypeStyle* type = UiTheme::Current() ? UiTheme::Current()->Type(text->type) : nullptr;
    if (type && type->upper && text->upper)
      found.push_back(text->GameObject()->Path() + ": " + text->text);
  }
  return found;
}

}  // namespace ui::testing
