// The widget toolkit's widget: a rectangle of whole units around a pivot, placed by its
// object's local position (toolkit units, x right, y up, from the parent's pivot), with up to
// three colours drawn as a two- or three-point gradient, a kept aspect, a depth among its
// siblings, a group alpha that it may refuse to take from its parent, and optional anchors of
// its four sides to another box, worked out once enabled, once started or every frame.
//
// A thin face of the UI core: the widget keeps its object's UiRect in step (anchored at the
// parent's pivot, its own pivot, size, depth and alpha) and the canvas lays out, draws and hits
// it like any other element. Sprites, labels and textures derive from it; a bare widget draws
// nothing and serves as a sized box for layouts and colliders.
#pragma once

#include <cstdint>

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include "engine/runtime/delegate.h"
#include "engine/runtime/reflection.h"
#include "engine/ui/ui_graphic.h"

class UiRect;

enum class TkPivot : uint8_t {
  TopLeft,
  Top,
  TopRight,
  Left,
  Center,
  Right,
  BottomLeft,
  Bottom,
  BottomRight
};
REFLECT_ENUM(TkPivot, TopLeft, Top, TopRight, Left, Center, Right, BottomLeft, Bottom, BottomRight);

enum class TkGradient : uint8_t { none, vertical2, vertical3, horizontal2, horizontal3 };
REFLECT_ENUM(TkGradient, none, vertical2, vertical3, horizontal2, horizontal3);

// Which side follows the other when the widget keeps its aspect.
enum class TkAspect : uint8_t { free, based_on_width, based_on_height };
REFLECT_ENUM(TkAspect, free, based_on_width, based_on_height);

// When a widget's side anchors are worked out.
enum class TkAnchorUpdate : uint8_t { on_enable, on_start, on_update };
REFLECT_ENUM(TkAnchorUpdate, on_enable, on_start, on_update);

namespace tk {
// A pivot as a share of the box from its top left (y down, as the core counts).
glm::vec2 PivotShare(TkPivot pivot);
// Where a child's local position counts from inside `parent`: its widget's pivot, else the
// centre (panels and plain objects).
glm::vec2 ChildOrigin(const SceneObject* parent);
// Keeps `rect` anchored at the parent's origin, at the object's local position.
void Place(SceneObject& object, UiRect& rect, glm::vec2 pivot_share, glm::vec2 size);
}  // namespace tk

class TkWidget : public UiGraphic {
  REFLECTED;

 public:
  int width = 100, height = 100;  // toolkit units
  TkPivot pivot = TkPivot::Center;
  UiColor color2{0xFFFFFFFF};  // the gradient's second and third colours; `color` is the first
  UiColor color3{0xFFFFFFFF};
  TkGradient gradient = TkGradient::none;
  TkAspect keep_aspect = TkAspect::free;
  float aspect_ratio = 1;  // width over height, when kept
  int depth = 0;
  float alpha = 1;
  bool ignore_parent_alpha = false;
  // Side anchors: with `anchored`, the four sides follow the target's box (the parent's when
  // no target is set), and the widget takes the size and position between them. Each side is
  // (share of the target's box from its left or bottom edge, units added).
  bool anchored = false;
  Ref<SceneObject> anchor_target;
  glm::vec2 left_anchor{0, 0}, right_anchor{1, 0}, bottom_anchor{0, 0}, top_anchor{1, 0};
  TkAnchorUpdate anchor_update = TkAnchorUpdate::on_enable;
  // Told after the box changed size; one listener, set and cleared by its owner.
  Callback<> onDimensionsChanged;

  int Width() const { return width; }
  int Height() const { return height; }
  void SetWidth(int w);
  void SetHeight(int h);
  void SetDimensions(int w, int h);
  TkPivot Pivot() const { return pivot; }
  void SetPivot(TkPivot p);
  int Depth() const { return depth; }
  void SetDepth(int d);
  float Alpha() const { return alpha; }
  void SetAlpha(float a);
  // Alpha after the parents' (valid after the canvas laid out).
  float FinalAlpha() const;
  void SetGradient(TkGradient kind, UiColor second, UiColor third);
  // The object's local position in toolkit units (y up); setting it moves the widget.
  glm::vec3 LocalPosition() const;
  void SetLocalPosition(glm::vec3 p);
  // The widget's box in its own toolkit units: centre offset from the pivot, and size.
  glm::vec2 CenterOffset() const;
  glm::vec2 Size() const { return {static_cast<float>(width), static_cast<float>(height)}; }
  // The colours at the four corners of the box (top left, top right, bottom right, bottom
  // left), with the gradient applied; three-point gradients add the middle colour.
  void CornerColors(uint32_t out[4]) const;
  // Asks for a new layout and mesh after fields were set directly.
  void MarkAsChanged();
  // Works the side anchors out now (the canvas must have laid the target out).
  void UpdateAnchors();
  // Works them out after this frame's layout, whatever the update mode: for anchors set once
  // the widget has been enabled, which an update on enabling would never reach.
  void ResetAnchors() { anchors_due_ = true; }

  void Fill(ui::UiMeshBuilder& builder, const UiRect& rect) override {}
  bool Hit(const UiRect& rect, glm::vec2 point) const override { return false; }

  void Awake() override;
  void OnEnable() override;
  void Start() override;
  void LateUpdate() override;

 protected:
  UiRect& EnsureRect();
  // Called whenever the box changed size (labels lay out again).
  virtual void OnResized() {}

 private:
  void Resized();
  void Apply();
  void ApplyAspect(bool width_changed);
  glm::vec3 placed_position_{0};
  Ref<UiRect> rect_;
  bool anchors_due_ = false;
};
