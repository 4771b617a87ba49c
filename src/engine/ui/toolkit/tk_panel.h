// The widget toolkit's panel: a group of widgets with its own alpha and depth that may cut
// what it holds to a clip region. The region is given by its centre and size in the panel's
// toolkit units (`base_clip_region`), moved by `clip_offset`: a scroll view moves the panel
// one way and the offset the other, so the content slides while the window stays.
//
// A thin face of the core: the panel's UiRect is a point at its local position, and clips its
// children to the final region, fading them over the larger of the two softness values
// towards its edges.
#pragma once

#include <cstdint>

#include <glm/vec2.hpp>
#include <glm/vec4.hpp>

#include "engine/runtime/component.h"
#include "engine/runtime/reflection.h"

class UiRect;

enum class TkClipping : uint8_t { none, soft_clip, constrain_but_dont_clip };
REFLECT_ENUM(TkClipping, none, soft_clip, constrain_but_dont_clip);

class TkPanel : public Component {
  REFLECTED;

 public:
  float alpha = 1;
  int depth = 0;
  TkClipping clipping = TkClipping::none;
  glm::vec4 base_clip_region{0, 0, 300, 200};  // centre x, y and size, toolkit units
  glm::vec2 clip_offset{0, 0};
  glm::vec2 clip_softness{4, 4};

  float Alpha() const { return alpha; }
  void SetAlpha(float a);
  int Depth() const { return depth; }
  void SetDepth(int d);
  glm::vec2 ClipOffset() const { return clip_offset; }
  void SetClipOffset(glm::vec2 offset);
  void SetBaseClipRegion(glm::vec4 region);
  // The region after the offset: centre x, y and size.
  glm::vec4 FinalClipRegion() const;
  bool Clips() const { return clipping != TkClipping::none; }
  // The object's local position in toolkit units.
  glm::vec3 LocalPosition() const;
  void SetLocalPosition(glm::vec3 p);
  // Whether a point of the panel's toolkit units is inside the final region (always, when
  // the panel does not clip).
  bool IsVisible(glm::vec2 local_point) const;

  // Puts the rectangle in step after fields or the position changed.
  void Refresh();

  void Awake() override;
  void OnEnable() override;
  void LateUpdate() override;

 private:
  UiRect& EnsureRect();
  Ref<UiRect> rect_;
  glm::vec3 placed_position_{0};
};
