// Scene-level helpers beside core/extensions/object_extensions.h: tests of the active scene's name,
// the scene of a race track, server errors among exceptions, waiting for a settled frame, and the
// canvas bounds, containment and visibility of UI rectangles (canvas units: y grows down, the
// canvas root's rectangle is the screen). Main thread only.
#pragma once

#include <array>
#include <exception>
#include <string>

#include <glm/vec2.hpp>

#include "engine/runtime/component.h"
#include "engine/runtime/delegate.h"
#include "engine/runtime/object.h"
#include "engine/ui/ui_geometry.h"
#include "wire/RaceTrack.h"
#include "wire/ResponseError.h"

class SceneObject;
class UiRect;
enum class SceneName : int32_t;

namespace SceneExtensions {
// The active scene's name; empty without a runtime or scene.
std::string CurrentSceneName();
// The name without every "Race", "Work", "Day" and "Night": the track part of a race scene.
std::string CurrentRaceSceneName();
bool CurrentSceneIs(SceneName scene);
bool IsCurrentSceneStartsWith(const std::string& prefix);
bool IsLobbyScene();
bool IsAugmentedRealityScene();
bool IsRaceScene();
bool IsRaceNight();
// "Race" and the track's name.
std::string GetRaceSceneName(wire::RaceTrack track);
// The names from the root down, joined by "/".
std::string GetGameObjectPath(const SceneObject& object);
}  // namespace SceneExtensions

namespace ObjectExtensions {
// The exception is a server error carrying that code.
bool IsResponseErr(const std::exception_ptr& error, wire::ResponseError code);
}  // namespace ObjectExtensions

namespace BehaviourExtensions {
// Fires `done` after two frame ends on the component; with `lockInput`, UI input is locked
// meanwhile and unlocked after `done`, also when it throws.
void WaitFrameRateStabilized(Component& component, Callback<> done, bool lockInput);
// Fills an empty (or destroyed) slot with the component's own object's first T.
template <class T>
T* GetComponentIfNull(Component& component, Ref<T>& slot) {
  if (!slot.get())
    if (SceneObject* o = component.GameObject()) slot = o->GetComponent<T>();
  return slot.get();
}
}  // namespace BehaviourExtensions

namespace TransformExtensions {
// The rectangle's corners in canvas units: (x0, y0), (x1, y0), (x1, y1), (x0, y1) of its own
// rectangle, rotation and scale applied.
std::array<glm::vec2, 4> Get4WorldCornersWithAllocations(const UiRect& rect);
// The axis-aligned box around them.
ui::Rect GetWorldBounds(const UiRect& rect);
// The lower-left corner, in `other`'s own units.
glm::vec2 GetPositionInOtherObjectsCoordinates(const UiRect& rect, const UiRect& other);
// The container's bounds hold both corners of the other's bounds.
bool ContainsObject(const UiRect& container, const UiRect& rect);
// Moves `element` back inside `bounds` (x and y only ever inward); a larger element gets both
// moves. The new place shows after the canvas's next layout.
void EncloseMove(const UiRect& bounds, UiRect& element);
// The rectangle's corners in `other`'s units, and the axis-aligned box around them.
ui::Rect ToLocal(const UiRect& rect, const UiRect& other);
// Corners inside the screen (0 <= x < width, 0 <= y < height of the canvas root).
bool IsVisibleFrom(const UiRect& rect);
bool IsFullyVisibleFrom(const UiRect& rect);
}  // namespace TransformExtensions
