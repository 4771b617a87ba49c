// The widget toolkit's box collider: what makes a toolkit element take the pointer. Presses,
// clicks, drags and scrolls that the UI's event routing brings to it go to its object's
// components as messages by name: "OnPress" (true, then false), "OnClick", "OnDragStart",
// "OnDrag" (the move in toolkit units, y up), "OnDragEnd" and "OnScroll" (wheel steps).
//
// The box is the widget's when the object has one (it follows the widget's size), else
// `size` around `center`. Events stop while the toolkit's camera takes none.
#pragma once

#include <string_view>
#include <vector>

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include "engine/runtime/value.h"
#include "engine/ui/ui_events.h"

class UiRect;

namespace tk {
// Calls a method by name on the object's components, then on each parent's, up to the root;
// false when none had it.
bool SendMessageUpwards(SceneObject* object, std::string_view method,
                        const std::vector<Value>& args = {});
}  // namespace tk

class TkCollider : public UiEventHandler {
  REFLECTED;

 public:
  glm::vec3 center{0, 0, 0};
  glm::vec3 size{100, 100, 0};

  // The box's centre on the screen, in pixels from the top left (valid after a layout).
  glm::vec2 ScreenCenter() const;
  // Places the box again after `size`, `center` or the object's position changed (a collider
  // without a widget; a widget's collider follows the widget).
  void Refresh();

  bool Handles(UiEventKind kind) const override;
  void OnEvent(UiEventKind kind, UiPointer& pointer) override;

  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;

 private:
  UiRect* Rect() const;
};
