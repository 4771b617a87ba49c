// The widget toolkit's texture: a whole picture (an SVG or PNG of the assets) drawn in the
// widget's box, or the part of it a uv rectangle names, with the widget's gradient.
#pragma once

#include <string>
#include <string_view>

#include <glm/vec4.hpp>

#include "engine/ui/toolkit/tk_widget.h"

class Texture2D;

class TkTexture : public TkWidget {
  REFLECTED;

 public:
  std::string texture;            // a picture name or file under the UI's assets
  glm::vec4 uv_rect{0, 0, 1, 1};  // x, y, width, height as shares of the picture, y down

  const std::string& Texture() const { return texture; }
  void SetTexture(std::string name);
  // Shows `picture` (a readable texture made at run time: a car's thumbnail, a portrait) as a
  // picture of this widget's own, under a key that `kind` begins; showing another one later
  // replaces it in place. The widget lets it go, with its atlas space, when it is destroyed, so
  // screens opened again and again do not pile up pictures. False when the texture cannot be
  // read, and the widget keeps what it showed.
  bool SetOwnPicture(std::string_view kind, const Texture2D& picture);

  void OnDestroy() override;

  void Fill(ui::UiMeshBuilder& builder, const UiRect& rect) override;

 private:
  void ForgetOwnPicture();
  std::string ownKey_;  // the key of the picture made for this widget, if any
};
