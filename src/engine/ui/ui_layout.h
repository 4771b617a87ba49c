// Row, column and grid layouts of an element's children, with content fitting.
//
// A layout places its active children that do not `ignore_layout`, in order, inside its
// rectangle less the padding; children keep their preferred sizes (their own size, what
// their text or their own layout needs, or what a UiLayoutElement says) unless they are
// flexible or stretched. With `fit` the element's own size follows its content on the
// axes named. Layouts run only in the canvas's layout pass, when something changed.
#pragma once

#include <glm/vec2.hpp>
#include <glm/vec4.hpp>

#include "engine/runtime/component.h"
#include "engine/runtime/reflection.h"
#include "engine/ui/ui_geometry.h"

class UiRect;

enum class LayoutKind : uint8_t { row, column, grid };
REFLECT_ENUM(LayoutKind, row, column, grid);
enum class LayoutAlign : uint8_t { start, center, end, stretch, space_between };
REFLECT_ENUM(LayoutAlign, start, center, end, stretch, space_between);
enum class LayoutFit : uint8_t { none, width, height, both };
REFLECT_ENUM(LayoutFit, none, width, height, both);

class UiLayout : public Component {
  REFLECTED;

 public:
  LayoutKind kind = LayoutKind::row;
  float gap = 0;                            // between children along the main axis
  float line_gap = -1;                      // between grid rows; -1 takes gap
  glm::vec4 padding{0, 0, 0, 0};            // left, top, right, bottom
  LayoutAlign align = LayoutAlign::start;   // along the main axis
  LayoutAlign cross = LayoutAlign::center;  // across it
  LayoutFit fit = LayoutFit::none;
  int columns = 0;           // grid: 0 fits as many as the width takes
  glm::vec2 cell{0, 0};      // grid: 0 takes the largest preferred child
  glm::vec2 min_size{0, 0};  // the smallest size fitting may give
  float lean = 0;            // column: degrees its children's sides lean (the top to the right)

  // Places the children inside `rect` (the element's units).
  void Arrange(UiRect& self, const ui::Rect& rect);
  // Sizes the element to its content on the fitted axes.
  void FitSelf(UiRect& self, const ui::Rect& parent);
  // The size of the content with padding; `max_width` limits wrapping text (0: none).
  glm::vec2 Preferred(UiRect& self, float max_width);

  void OnEnable() override;
  void OnDisable() override;

  // What a child would like to be, given the width it may use.
  static glm::vec2 PreferredOf(UiRect& child, float max_width);
};

// Sizes an element asks of the layout it is in; negative values say nothing.
class UiLayoutElement : public Component {
  REFLECTED;

 public:
  glm::vec2 min{-1, -1};
  glm::vec2 preferred{-1, -1};
  glm::vec2 flexible{0, 0};  // shares of the room left over
};
