// Pictures inside a plain text: wherever the label's text holds one of the keys ("{gold}"),
// the key's glyphs are left out and the key's picture is laid over the place they took, as
// high as the glyphs and as opaque as they are. Typed out by a typewriter (whose untyped rest
// is transparent), a picture therefore shows when its key is typed.
//
//   UiText: {text: "Win {gold} today", rich: false}
//   WrapImage: {keys: [{key: "{gold}", target: Gold}]}     # Gold: a UiPicture below the label
//
// Only a key's first occurrence is replaced. The pictures are placed on the frame after the
// text was laid out. Main thread only.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include <glm/vec2.hpp>

#include "engine/ui/ui_text.h"

class UiPicture;

class WrapImage : public UiTextEffect {
  REFLECTED;

 public:
  struct Entry {
    std::string key;
    std::string target;         // in data: the picture's path below the label
    Ref<UiPicture> picture;     // found from `target` when unset
    float additionalScale = 1;  // of the glyphs' height
    static bool ParseData(const DataNode& n, Entry& out, ParseContext& ctx);
  };
  // Where a key's glyphs were, in the label's units from its box's top left, and their opacity.
  struct AlphaBounds {
    glm::vec2 center{0}, extents{0};
    float alpha = 0;
  };

  std::vector<Entry> keys;

  void ModifyGlyphs(const UiText& text, glm::vec2 box,
                    std::vector<text::GlyphQuad>& glyphs) override;
  void LateUpdate() override;
  // The bounds of the last layout, until the pictures were placed.
  const std::optional<std::vector<AlphaBounds>>& Bounds() const { return bounds_; }

 private:
  void Place(Entry& entry, const AlphaBounds& b);
  std::optional<std::vector<AlphaBounds>> bounds_;
  glm::vec2 box_{0};
};
