// The widget toolkit's UI camera: whether toolkit elements take events, which collider the
// pointer last hit, and rays from a screen point into the toolkit's elements.
#pragma once

#include <glm/vec2.hpp>

#include "engine/runtime/component.h"
#include "engine/runtime/reflection.h"

class TkCollider;

class TkCamera : public Component {
  REFLECTED;

 public:
  bool events_enabled = true;

  // The first enabled toolkit camera, or null.
  static TkCamera* Main();
  // Whether colliders take events: true without a camera.
  static bool EventsEnabled();
  static void SetEventsEnabled(bool on);

  // The object of the collider that the last toolkit event went to, or null.
  static SceneObject* LastHit();
  static void SetLastHit(SceneObject* object);
  // Where the pointer of the last toolkit event was, in pixels from the top left.
  static glm::vec2 LastTouchPosition();
  static void SetLastTouchPosition(glm::vec2 pixel);

  // The topmost enabled collider at a screen point (pixels, top left) across the canvases,
  // or null; it becomes the last hit.
  static TkCollider* Raycast(glm::vec2 pixel);

  void OnEnable() override;
  void OnDisable() override;
};
