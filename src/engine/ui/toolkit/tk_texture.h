// The widget toolkit's texture: a whole picture (an SVG or PNG of the assets) drawn in the
// widget's box, or the part of it a uv rectangle names, with the widget's gradient.
#pragma once

#include <string>

#include <glm/vec4.hpp>

#include "engine/ui/toolkit/tk_widget.h"

class TkTexture : public TkWidget {
  REFLECTED;

 public:
  std::string texture;            // a picture name or file under the UI's assets
  glm::vec4 uv_rect{0, 0, 1, 1};  // x, y, width, height as shares of the picture, y down

  const std::string& Texture() const { return texture; }
  void SetTexture(std::string name);

  void Fill(ui::UiMeshBuilder& builder, const UiRect& rect) override;
};
