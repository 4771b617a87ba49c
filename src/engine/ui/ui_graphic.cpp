/*
 * Passes a graphic's changes to the UiRect on its object: a new colour asks for a mesh rebuild,
 * switching on or off for a layout, and without a rectangle neither does anything.
 */
#include "engine/ui/ui_graphic.h"

#include "engine/runtime/scene_object.h"
#include "engine/ui/ui_rect.h"

REFLECT(UiGraphic, Component, FIELD(color), FIELD(raycast));

void UiGraphic::SetColor(UiColor c) {
  if (c == color) return;
  color = c;
  MarkDirty();
}

bool UiGraphic::Hit(const UiRect& rect, glm::vec2 point) const {
  return rect.LocalRect().Contains(point);
}

UiRect* UiGraphic::Rect() const {
  SceneObject* o = GameObject();
  return o ? o->GetComponent<UiRect>() : nullptr;
}

void UiGraphic::MarkDirty() {
  if (UiRect* r = Rect()) r->MarkMeshDirty();
}

void UiGraphic::MarkLayoutDirty() {
  if (UiRect* r = Rect()) r->MarkLayoutDirty();
}

void UiGraphic::OnEnable() {
  MarkLayoutDirty();
}
void UiGraphic::OnDisable() {
  MarkLayoutDirty();
}
