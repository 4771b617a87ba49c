// A picture element: a named picture (icon-font glyph, vector icon or file) drawn in its
// rectangle, kept to its aspect, sliced by borders for stretchable frames, or filled in
// part for meters. A picture made at run time (a rendered car) is shown from its texture.
#pragma once

#include <string>
#include <string_view>

#include "engine/ui/ui_graphic.h"

class Texture2D;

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
  // Shows a texture made at run time; it needs a readable copy of its pixels. The key names
  // the picture: a texture shown again under the same key replaces the earlier picture
  // everywhere it is shown. Null, or no readable pixels, shows nothing.
  void SetTexture(std::string_view key, const Texture2D* texture);
  // Makes the run-time picture of `key` (shown as UiPictureAtlas::RuntimeName(key)) from a
  // texture's pixels; false without a UI root or readable pixels, leaving the picture as it was.
  static bool MakeRuntimePicture(std::string_view key, const Texture2D& texture);
  // Makes again every run-time picture that was made from this texture, from its pixels as
  // they are now: for a texture handed out before its pixels were drawn (a car's picture that
  // shows a placeholder until it is ready). Elements showing them show the new pixels.
  static void RefreshRuntimePictures(const Texture2D& texture);
  // Lets go of the run-time pictures that no picture or texture element of the loaded scenes
  // names, shown or hidden: a car's picture keeps its pixels only while an element may still
  // show it. The number let go.
  static size_t ForgetUnshownRuntimePictures();
  void SetAmount(float a);
  float Amount() const { return amount; }

  void Fill(ui::UiMeshBuilder& builder, const UiRect& rect) override;
};
