// The widget toolkit's table: lays the children of its object out in `columns` columns (0: one
// row), each column as wide and each row as tall as its largest child, with padding around
// every cell, downward or upward from the origin.
#pragma once

#include <cstdint>
#include <vector>

#include <glm/vec2.hpp>

#include "engine/runtime/component.h"
#include "engine/runtime/delegate.h"
#include "engine/runtime/reflection.h"
#include "engine/ui/toolkit/tk_grid.h"

enum class TkTableDirection : uint8_t { down, up };
REFLECT_ENUM(TkTableDirection, down, up);

class TkTable : public Component {
  REFLECTED;

 public:
  int columns = 0;
  TkTableDirection direction = TkTableDirection::down;
  glm::vec2 padding{0, 0};
  TkSorting sorting = TkSorting::none;
  bool hide_inactive = true;
  bool reposition_now = false;

  Event<> repositioned;

  void Reposition();
  // The size of the last arrangement, padding included.
  glm::vec2 Extent() const { return extent_; }

  void Start() override;
  void LateUpdate() override;

 private:
  std::vector<SceneObject*> children_;
  std::vector<float> widths_, heights_;
  glm::vec2 extent_{0, 0};
};
