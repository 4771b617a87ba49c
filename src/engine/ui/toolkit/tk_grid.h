// The widget toolkit's grid: places the children of its object in cells of a fixed size,
// along rows (or columns) of at most `max_per_line`, from the top left, in toolkit units.
// It runs when asked (`Reposition`), or once at start and after `reposition_now` is set.
#pragma once

#include <cstdint>

#include "engine/runtime/component.h"
#include "engine/runtime/delegate.h"
#include "engine/runtime/reflection.h"
#include "engine/ui/toolkit/tk_widget.h"

enum class TkArrangement : uint8_t { horizontal, vertical };
REFLECT_ENUM(TkArrangement, horizontal, vertical);
enum class TkSorting : uint8_t { none, alphabetic };
REFLECT_ENUM(TkSorting, none, alphabetic);

class SceneObject;

namespace tk {
// The object's active (or all) children, sorted by name when asked.
void ChildList(SceneObject& object, bool hide_inactive, TkSorting sorting,
               std::vector<SceneObject*>& out);
// Moves a child so that the point of its box named by `corner` (shares, y down from the
// top left) lands on `at` (toolkit units of the parent).
void PlaceBox(SceneObject& child, glm::vec2 at, glm::vec2 corner);
// The size of a child's box: its widget's, else nothing.
glm::vec2 BoxSize(const SceneObject& child);
}  // namespace tk

class TkGrid : public Component {
  REFLECTED;

 public:
  TkArrangement arrangement = TkArrangement::horizontal;
  float cell_width = 200, cell_height = 200;
  int max_per_line = 0;              // 0: one line
  TkPivot pivot = TkPivot::TopLeft;  // which corner of the block sits at the origin
  TkSorting sorting = TkSorting::none;
  bool hide_inactive = true;
  bool reposition_now = false;

  Event<> repositioned;

  // Places the children now.
  void Reposition();

  void Start() override;
  void LateUpdate() override;

 private:
  std::vector<SceneObject*> children_;
};
