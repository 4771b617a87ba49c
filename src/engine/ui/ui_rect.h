// The rectangle of a UI element: where it sits in its parent, and what it passes on to its
// children (transform, group alpha, clip, draw order).
//
// A rectangle is anchored to its parent: on an axis whose two anchors are equal it has a
// size and sits at `pos` from that anchor point (its pivot on the point); on an axis whose
// anchors differ it stretches between them, less the margins. A layout on the parent may
// place it instead. Units are the canvas's layout units, y down.
#pragma once

#include <cstdint>

#include <glm/vec2.hpp>
#include <glm/vec4.hpp>

#include "engine/runtime/component.h"
#include "engine/runtime/reflection.h"
#include "engine/ui/ui_geometry.h"

class UiCanvas;

enum class Anchor : uint8_t {
  custom,
  top_left,
  top,
  top_right,
  left,
  center,
  right,
  bottom_left,
  bottom,
  bottom_right,
  stretch,         // all four sides
  stretch_top,     // full width along the top edge
  stretch_middle,  // full width, centred vertically
  stretch_bottom,
  stretch_left,    // full height along the left edge
  stretch_center,  // full height, centred horizontally
  stretch_right,
};
REFLECT_ENUM(Anchor, custom, top_left, top, top_right, left, center, right, bottom_left, bottom,
             bottom_right, stretch, stretch_top, stretch_middle, stretch_bottom, stretch_left,
             stretch_center, stretch_right);

class UiRect : public Component {
  REFLECTED;

 public:
  // Set from templates; code changes them through the setters, which redraw.
  Anchor anchor = Anchor::center;
  glm::vec2 anchor_min{0.5f, 0.5f};  // used when anchor is custom
  glm::vec2 anchor_max{0.5f, 0.5f};
  glm::vec2 pivot{0.5f, 0.5f};
  glm::vec2 pos{0, 0};
  glm::vec2 size{100, 100};
  glm::vec4 margin{0, 0, 0, 0};  // left, top, right, bottom, on stretched axes
  glm::vec2 scale{1, 1};
  float rotation = 0;  // degrees, clockwise
  float alpha = 1;     // multiplies the alpha of everything below
  bool ignore_parent_alpha = false;
  bool clip = false;        // children are cut to this rectangle (or to clip_box)
  ui::Rect clip_box;        // when not empty: the cut, in this rectangle's units from its centre
  float clip_softness = 0;  // units over which children fade out towards the cut
  int depth = 0;            // draw order among siblings, then their order
  bool safe_area = false;   // placed in the screen's safe area instead of the parent
  bool blocks_pointer = false;  // hit even without a graphic (panels, scrims)
  bool ignore_layout = false;   // a parent's layout leaves it where it is

  void SetPos(glm::vec2 p);
  void SetSize(glm::vec2 s);
  void SetScale(glm::vec2 s);
  void SetRotation(float degrees);
  void SetAlpha(float a);
  void SetDepth(int d);
  void SetAnchor(Anchor a);
  void SetMargin(glm::vec4 m);
  glm::vec2 Pos() const { return pos; }
  glm::vec2 Size() const { return size; }
  float Alpha() const { return alpha; }
  // One axis of the scale, for animation clips, which set one number at a time.
  float ScaleX() const { return scale.x; }
  float ScaleY() const { return scale.y; }
  void SetScaleX(float x) { SetScale({x, scale.y}); }
  void SetScaleY(float y) { SetScale({scale.x, y}); }

  // Results of the last layout pass.
  const ui::Rect& LocalRect() const { return rect_; }  // in the parent's units
  ui::Rect WorldRect() const;                          // axis-aligned, canvas units
  ui::Rect ClipWorldRect() const;  // what `clip` cuts children to, axis-aligned, canvas units
  const ui::Affine& ToCanvas() const { return to_canvas_; }  // this rect's units to canvas
  float FinalAlpha() const { return final_alpha_; }
  const ui::Rect& ClipRect() const { return clip_rect_; }  // canvas units
  bool Visible() const { return visible_; }

  // The canvas this rectangle is drawn on; null outside one.
  UiCanvas* Canvas() const;
  UiRect* ParentRect() const;

  // Asks for a layout pass (geometry changed) or only a new mesh (looks changed).
  void MarkLayoutDirty();
  void MarkMeshDirty();

  // The position whose anchors put this rectangle's corner where the last layout pass left it,
  // so that it stays there once no layout places it (an animation moving laid-out items).
  glm::vec2 LaidOutPos() const;

  // Used by layouts: the rectangle they give this element.
  void PlaceByLayout(const ui::Rect& rect);
  // The rectangle the anchors give inside `parent`.
  ui::Rect Resolve(const ui::Rect& parent) const;
  void ApplyAnchorPreset();

  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;

 private:
  friend class UiCanvas;
  ui::Rect rect_;
  ui::Affine to_canvas_;
  ui::Rect clip_rect_;
  float clip_soft_ = 0;  // the softness of the clip in force, units
  float final_alpha_ = 1;
  bool visible_ = true;
  bool placed_ = false;
  ui::Rect placed_rect_;
  mutable Ref<UiCanvas> canvas_;
};
