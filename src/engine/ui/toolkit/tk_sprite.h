// The widget toolkit's sprite: a named picture of an atlas drawn in the widget's box, whole,
// sliced by its borders, or filled in part for meters; with the widget's gradient over it.
// Without a picture it is a plain box of the widget's colours.
#pragma once

#include <cstdint>
#include <string>

#include <glm/vec4.hpp>

#include "engine/ui/toolkit/tk_widget.h"

enum class TkSpriteType : uint8_t { simple, sliced, filled };
REFLECT_ENUM(TkSpriteType, simple, sliced, filled);
enum class TkFillDirection : uint8_t { horizontal, vertical };
REFLECT_ENUM(TkFillDirection, horizontal, vertical);

class TkSprite : public TkWidget {
  REFLECTED;

 public:
  std::string atlas;        // a folder of pictures; empty for the theme's and icon-font names
  std::string sprite_name;  // a picture of the atlas
  TkSpriteType type = TkSpriteType::simple;
  glm::vec4 border{0, 0, 0, 0};  // sliced: left, top, right, bottom in texels
  bool fill_center = true;       // sliced: off draws the border patches only
  TkFillDirection fill_direction = TkFillDirection::horizontal;
  float fill_amount = 1;
  bool invert = false;  // fill from the right (or the top)

  const std::string& SpriteName() const { return sprite_name; }
  void SetSpriteName(std::string name);
  void SetAtlas(std::string name);
  float FillAmount() const { return fill_amount; }
  void SetFillAmount(float amount);
  // The picture's name in the picture atlas.
  std::string PictureName() const;

  void Fill(ui::UiMeshBuilder& builder, const UiRect& rect) override;
};
