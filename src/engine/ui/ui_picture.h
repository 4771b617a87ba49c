// A picture element: a named picture (icon-font glyph, vector icon or file) drawn in its
// rectangle, kept to its aspect, sliced by borders for stretchable frames, or filled in
// part for meters.
#pragma once

#include <string>

#include "engine/ui/ui_graphic.h"

enum class PictureFit : uint8_t { contain, stretch, sliced };
REFLECT_ENUM(PictureFit, contain, stretch, sliced);
enum class PictureFill : uint8_t { none, horizontal, vertical };
REFLECT_ENUM(PictureFill, none, horizontal, vertical);

class UiPicture : public UiGraphic {
  REFLECTED;

 public:
  std::string picture;
  PictureFit fit = PictureFit::contain;
  glm::vec4 slice{0, 0, 0, 0};  // texel borders of a sliced picture: left, top, right, bottom
  PictureFill fill = PictureFill::none;
  float amount = 1;  // the filled share

  const std::string& Picture() const { return picture; }
  void SetPicture(std::string name);
  void SetAmount(float a);
  float Amount() const { return amount; }

  void Fill(ui::UiMeshBuilder& builder, const UiRect& rect) override;
};
