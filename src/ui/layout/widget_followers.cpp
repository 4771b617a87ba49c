/*
 * Keeps an object's size, angle or position in step with other scene objects. The references are
 * resolved again each time they are used, so a target that is gone is noticed.
 * BorderOneSpriteSizeFixer compares stored sizes and rebuilds on a change, while LookTo and
 * PositionFrom write every frame. In SizeAsDistance all work goes through Resize, which asks
 * Distance for the length and is called from OnEnable or Update as `updateOn` selects.
 */
#include "ui/layout/widget_followers.h"

#include <cmath>

#include <glm/gtc/quaternion.hpp>

#include "core/extensions/object_extensions.h"
#include "engine/runtime/scene_object.h"
#include "engine/ui/toolkit/tk_sprite.h"
#include "engine/ui/ui_canvas.h"

REFLECT(BorderOneSpriteSizeFixer, Component, FIELD(parentWidget), FIELD(disableCenter),
        FIELD(borderSize));
REFLECT(LookTo, Component, FIELD(target));
REFLECT(PositionFrom, Component, FIELD(target), FIELD(localPosition));
REFLECT(SizeAsDistance, Component, FIELD(pointOne), FIELD(pointTwo), FIELD(globalPosition),
        FIELD(side), FIELD(updateOn), FIELD(add));

namespace widget_followers {
int GetOneRealPxInToolkitPx(int screen_width_pixels) {
  if (screen_width_pixels <= 0) return 1;
  // Halves round to the even number in the default rounding mode: a 1280 pixel screen gives 1.5
  // and so 2 units, a 1920 one gives 1.
  return static_cast<int>(std::nearbyint(1920.0 / screen_width_pixels));
}
}  // namespace widget_followers

void BorderOneSpriteSizeFixer::Start() {
  UpdateFrame();
}

void BorderOneSpriteSizeFixer::LateUpdate() {
  TkWidget* p = parentWidget.get();
  if (p && (p->Width() != last_width_ || p->Height() != last_height_)) UpdateFrame();
}

void BorderOneSpriteSizeFixer::UpdateFrame() {
  SceneObject* o = GameObject();
  // The search starts one level up, so this object's own widget can't become the one it frames.
  if (!parentWidget && o->Parent()) parentWidget = o->Parent()->GetComponentInParent<TkWidget>();
  TkWidget* p = parentWidget.get();
  if (!p) return;
  // Stored before the checks below, so that LateUpdate doesn't come back every frame when there is
  // no widget here to size.
  last_width_ = p->Width();
  last_height_ = p->Height();
  TransformExtensions::ResetTransform(o);
  auto* w = o->GetComponent<TkWidget>();
  if (!w) return;
  w->anchored = false;
  if (auto* s = o->GetComponent<TkSprite>()) {
    // Sliced either way, so that the border keeps its thickness; with `disableCenter` the
    // middle stays empty and the framed widget shows through.
    s->type = TkSpriteType::sliced;
    s->fill_center = !disableCenter;
  }
  const UiCanvas* canvas = o->GetComponentInParent<UiCanvas>();
  const int px =
      widget_followers::GetOneRealPxInToolkitPx(canvas ? canvas->ScreenPixels().x : 1920);
  // The border is added on both sides: a 200x100 parent with borderSize 1 on a 960 pixel wide
  // screen (px = 2) gives 204x104.
  w->SetDimensions(last_width_ + px * borderSize * 2, last_height_ + px * borderSize * 2);
}

void LookTo::Update() {
  SceneObject* t = target.get();
  if (!t) return;
  const glm::vec3 d = t->Position() - GameObject()->Position();
  // Depth is ignored. A target straight to the right gives angle 0, one straight above a quarter
  // turn.
  const float angle = std::atan2(d.y, d.x);
  GameObject()->SetRotation(glm::angleAxis(angle, glm::vec3(0, 0, 1)));
}

void PositionFrom::Update() {
  SceneObject* t = target.get();
  if (!t) return;
  if (localPosition) {
    // Each local position counts from its own parent, so the two objects coincide only if their
    // parents' spaces do.
    GameObject()->SetLocalPosition(t->LocalPosition());
  } else {
    GameObject()->SetPosition(t->Position());
  }
}

// With `globalPosition` this does more than measure: it also centres the pivot and moves the
// object midway between the points along `side`.
int SizeAsDistance::Distance() {
  SceneObject* a = pointOne.get();
  SceneObject* b = pointTwo.get();
  if (!a || !b) return 0;
  if (!globalPosition) {
    // The straight-line length, whatever `side` says: points 30 and 40 units apart on the two axes
    // give 50.
    return static_cast<int>(std::nearbyint(glm::length(b->LocalPosition() - a->LocalPosition())));
  }
  SceneObject* o = GameObject();
  if (auto* w = o->GetComponent<TkWidget>()) w->SetPivot(TkPivot::Center);
  const glm::vec3 p1 = a->Position(), p2 = b->Position();
  glm::vec3 pos = o->Position();
  // The zero in the fourth place leaves the translation out, so only the scale of the axes
  // remains.
  const glm::vec3 scale = o->LocalToWorld() * glm::vec4(1, 1, 0, 0);
  float d = 0;
  if (side == SizeSide::Height) {
    // World y of 100 and 300 put the centre at 200; with a world scale of 2 the height is 200 / 2
    // = 100 local units.
    pos.y = p1.y + (p2.y - p1.y) / 2;
    d = std::abs(p2.y - p1.y) / (scale.y != 0 ? std::abs(scale.y) : 1);
  } else {
    pos.x = p1.x + (p2.x - p1.x) / 2;
    d = std::abs(p2.x - p1.x) / (scale.x != 0 ? std::abs(scale.x) : 1);
  }
  o->SetPosition(pos);
  return static_cast<int>(std::nearbyint(d));
}

void SizeAsDistance::Resize() {
  auto* w = GameObject()->GetComponent<TkWidget>();
  if (!w) return;
  // A missing point counts as distance 0, which leaves `add` alone as the size.
  const int d = Distance() + add;
  if (side == SizeSide::Width) {
    w->SetDimensions(d, w->Height());
  } else if (side == SizeSide::Height) {
    w->SetDimensions(w->Width(), d);
  }
}

void SizeAsDistance::OnEnable() {
  if (updateOn == TkAnchorUpdate::on_enable) Resize();
}

void SizeAsDistance::Update() {
  if (updateOn == TkAnchorUpdate::on_update) Resize();
}
