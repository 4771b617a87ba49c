// The base of everything a UI element draws: plates, pictures, text, arcs, meshes.
#pragma once

#include <cstdint>

#include <glm/vec2.hpp>

#include "engine/runtime/component.h"
#include "engine/runtime/reflection.h"
#include "engine/ui/ui_color.h"

class UiRect;
namespace ui {
class UiMeshBuilder;
}

class UiGraphic : public Component {
  REFLECTED;

 public:
  UiColor color{0xFFFFFFFF};  // tint of the whole graphic
  bool raycast = true;        // the pointer hits this element where it draws

  void SetColor(UiColor c);
  UiColor Color() const { return color; }

  // Appends the graphic's quads in the units of its rectangle (`rect.LocalRect()`).
  virtual void Fill(ui::UiMeshBuilder& builder, const UiRect& rect) = 0;
  // The size the graphic would like inside at most `max_width` (0: no limit); false when it
  // has no opinion and the rectangle's own size holds.
  virtual bool Preferred(float max_width, glm::vec2& out) { return false; }
  // Whether a point of the rectangle's units is on the graphic (default: inside its box).
  virtual bool Hit(const UiRect& rect, glm::vec2 point) const;

  // The graphic's looks changed: the canvas builds its mesh again.
  void MarkDirty();
  // Its preferred size changed too: the canvas lays out again.
  void MarkLayoutDirty();

  void OnEnable() override;
  void OnDisable() override;

 protected:
  UiRect* Rect() const;
};
