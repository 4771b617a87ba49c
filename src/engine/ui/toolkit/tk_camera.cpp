/*
 * Keeps the enabled toolkit cameras in the order they were enabled and treats the first live one
 * as the switch for toolkit events. The last hit object and the pointer position are shared by the
 * whole toolkit and do not belong to a camera.
 */
#include "engine/ui/toolkit/tk_camera.h"

#include <algorithm>
#include <vector>

#include "engine/runtime/scene_object.h"
#include "engine/ui/toolkit/tk_collider.h"
#include "engine/ui/ui_event_system.h"

REFLECT(TkCamera, Component, FIELD(events_enabled));

namespace {

std::vector<Ref<TkCamera>>& Cameras() {
  static std::vector<Ref<TkCamera>> cameras;
  return cameras;
}

Ref<SceneObject>& Last() {
  static Ref<SceneObject> last;
  return last;
}

}  // namespace

void TkCamera::OnEnable() {
  Cameras().emplace_back(this);
}

void TkCamera::OnDisable() {
  std::erase_if(Cameras(), [this](const Ref<TkCamera>& c) { return !c || c.get() == this; });
}

TkCamera* TkCamera::Main() {
  for (const Ref<TkCamera>& c : Cameras())
    if (TkCamera* camera = c.get()) return camera;
  return nullptr;
}

bool TkCamera::EventsEnabled() {
  TkCamera* c = Main();
  return !c || c->events_enabled;
}

void TkCamera::SetEventsEnabled(bool on) {
  // Without a camera the call has no effect, and EventsEnabled goes on returning true.
  if (TkCamera* c = Main()) c->events_enabled = on;
}

SceneObject* TkCamera::LastHit() {
  return Last().get();
}

void TkCamera::SetLastHit(SceneObject* object) {
  Last() = object;
}

namespace {
glm::vec2 g_touch{0, 0};
}

glm::vec2 TkCamera::LastTouchPosition() {
  return g_touch;
}

void TkCamera::SetLastTouchPosition(glm::vec2 pixel) {
  g_touch = pixel;
}

// Climbs from the object hit to the nearest one with an enabled collider, so a hit on a label
// inside a button finds the button's. A miss leaves the last hit as it was.
TkCollider* TkCamera::Raycast(glm::vec2 pixel) {
  UiEventSystem* events = UiEventSystem::Current();
  SceneObject* hit = events ? events->Hit(pixel) : nullptr;
  for (SceneObject* o = hit; o; o = o->Parent()) {
    if (auto* c = o->GetComponent<TkCollider>(); c && c->Enabled()) {
      SetLastHit(o);
      return c;
    }
  }
  return nullptr;
}
