/*
 * Answers questions about the active scene from its name, tests the error of a failed request,
 * delays a callback and does geometry on canvas rectangles. The scene tests build on
 * CurrentSceneName, which is empty without a runtime or an active scene, so IsRaceScene is then
 * false. The rectangle functions build on Get4WorldCornersWithAllocations and meet in canvas units
 * with y down, so rectangles under different parents can be compared.
 */
#include "ui/scene_extensions.h"

#include <algorithm>

#include "core/injector.h"
#include "engine/runtime/routine.h"
#include "engine/runtime/runtime.h"
#include "engine/runtime/scene_object.h"
#include "engine/ui/ui_canvas.h"
#include "engine/ui/ui_rect.h"
#include "net/client_server_exception.h"
#include "ui/screens/ui_manager.h"
#include "wire/schema.h"

namespace SceneExtensions {
namespace {

// Searches from the start after each cut, so a match formed by the joined ends goes too:
// "RaRacece" without "Race" ends up empty. `part` must not be empty, as an empty string is always
// found and the loop would not end.
void RemoveAll(std::string& s, const std::string& part) {
  for (size_t at = s.find(part); at != std::string::npos; at = s.find(part))
    s.erase(at, part.size());
}

}  // namespace

std::string CurrentSceneName() {
  Runtime* runtime = Runtime::Current();
  if (!runtime || !runtime->ActiveScene()) return {};
  return runtime->ActiveScene()->Name();
}

std::string CurrentRaceSceneName() {
  std::string name = CurrentSceneName();
  // Cuts the words wherever they stand: "RaceDesertNight" becomes "Desert".
  for (const char* part : {"Race", "Work", "Day", "Night"}) RemoveAll(name, part);
  return name;
}

bool CurrentSceneIs(SceneName scene) {
  return CurrentSceneName() == EnumName(scene);
}

bool IsCurrentSceneStartsWith(const std::string& prefix) {
  return CurrentSceneName().starts_with(prefix);
}

bool IsLobbyScene() {
  return CurrentSceneIs(SceneName::Lobby);
}

bool IsAugmentedRealityScene() {
  return CurrentSceneIs(SceneName::AugmentedReality);
}

bool IsRaceScene() {
  return IsCurrentSceneStartsWith("Race");
}

bool IsRaceNight() {
  return IsRaceScene() && CurrentSceneName().find("Night") != std::string::npos;
}

std::string GetRaceSceneName(wire::RaceTrack track) {
  return "Race" + std::string(wire::EnumName(track));
}

std::string GetGameObjectPath(const SceneObject& object) {
  std::string path = object.Name();
  // Walks up and puts each parent in front, so the root comes first, as in "Canvas/Panel/Button".
  for (const SceneObject* p = object.Parent(); p; p = p->Parent()) path = p->Name() + "/" + path;
  return path;
}

}  // namespace SceneExtensions

namespace ObjectExtensions {

bool IsResponseErr(const std::exception_ptr& error, wire::ResponseError code) {
  if (!error) return false;
  try {
    // An exception_ptr does not show its type, so the error is thrown again and sorted out by the
    // handlers. Any other kind of exception counts as no match.
    std::rethrow_exception(error);
  } catch (const ClientServerException& e) {
    return e.Error() == code;
  } catch (...) {
    return false;
  }
}

}  // namespace ObjectExtensions

namespace BehaviourExtensions {
namespace {

// Ties the unlock to the lifetime of a local in the routine, so it also happens when the routine
// is destroyed while waiting. An empty `lock` means there is nothing to release.
struct LockRelease {
  Ptr<InputLock> lock;
  ~LockRelease() {
    if (lock) lock->Unlock();
  }
};

Routine Stabilize(Callback<> done, bool lockInput) {
  LockRelease release;
  if (lockInput) release.lock = DependencyInjector::Resolve<UIManager>()->LockInput();
  // Two waits, because the first may only finish the frame already under way; the second lets one
  // more frame pass before `done`.
  co_await EndOfFrame{};
  co_await EndOfFrame{};
  done.Fire();
}

}  // namespace

void WaitFrameRateStabilized(Component& component, Callback<> done, bool lockInput) {
  // The lock is released when the routine ends, however it ends: after `done`, when `done`
  // throws, or when the component stops it first.
  component.StartRoutine(Stabilize(std::move(done), lockInput));
}

}  // namespace BehaviourExtensions

namespace TransformExtensions {
namespace {

ui::Rect Around(const std::array<glm::vec2, 4>& c) {
  return {std::min({c[0].x, c[1].x, c[2].x, c[3].x}), std::min({c[0].y, c[1].y, c[2].y, c[3].y}),
          std::max({c[0].x, c[1].x, c[2].x, c[3].x}), std::max({c[0].y, c[1].y, c[2].y, c[3].y})};
}

// Edges count as inside, so a rectangle contains another of exactly the same bounds.
bool Holds(const ui::Rect& r, glm::vec2 p) {
  return p.x >= r.x0 && p.x <= r.x1 && p.y >= r.y0 && p.y <= r.y1;
}

int CountCornersVisibleFrom(const UiRect& rect) {
  UiCanvas* canvas = rect.Canvas();
  if (!canvas) return 0;
  const UiRect* root = canvas->GameObject()->GetComponent<UiRect>();
  if (!root) return 0;
  const glm::vec2 screen = root->LocalRect().Size();
  int n = 0;
  // Here the right and bottom edges count as outside: on a canvas 1920 units wide, a corner at x =
  // 1920 is not visible.
  for (glm::vec2 c : Get4WorldCornersWithAllocations(rect))
    if (c.x >= 0 && c.x < screen.x && c.y >= 0 && c.y < screen.y) ++n;
  return n;
}

}  // namespace

// The order is fixed: (x0, y0), (x1, y0), (x1, y1), (x0, y1). With y down the last one is the
// lower left corner, which GetPositionInOtherObjectsCoordinates takes by its index.
std::array<glm::vec2, 4> Get4WorldCornersWithAllocations(const UiRect& rect) {
  const ui::Rect& r = rect.LocalRect();
  const ui::Affine& m = rect.ToCanvas();
  return {m.Apply({r.x0, r.y0}), m.Apply({r.x1, r.y0}), m.Apply({r.x1, r.y1}),
          m.Apply({r.x0, r.y1})};
}

// The upright box around the corners, so a rotated rectangle gets bounds larger than itself.
ui::Rect GetWorldBounds(const UiRect& rect) {
  return Around(Get4WorldCornersWithAllocations(rect));
}

glm::vec2 GetPositionInOtherObjectsCoordinates(const UiRect& rect, const UiRect& other) {
  const glm::vec2 lowerLeft = Get4WorldCornersWithAllocations(rect)[3];
  return other.ToCanvas().Inverse().Apply(lowerLeft);
}

bool ContainsObject(const UiRect& container, const UiRect& rect) {
  const ui::Rect outer = GetWorldBounds(container);
  const ui::Rect inner = GetWorldBounds(rect);
  // Both boxes are upright, so two opposite corners are enough to decide.
  return Holds(outer, {inner.x0, inner.y0}) && Holds(outer, {inner.x1, inner.y1});
}

// Shifts `element` by the least amount that brings an overhanging side back: with bounds from 0 to
// 100 and an element from 90 to 120, the move is 100 - 120 = -20. An element already inside is not
// touched.
void EncloseMove(const UiRect& bounds, UiRect& element) {
  const ui::Rect b = GetWorldBounds(bounds);
  const ui::Rect e = GetWorldBounds(element);
  glm::vec2 move{0, 0};
  if (!Holds(b, {e.x0, e.y0}))
    move += glm::vec2{std::max(b.x0 - e.x0, 0.0f), std::max(b.y0 - e.y0, 0.0f)};
  if (!Holds(b, {e.x1, e.y1}))
    move += glm::vec2{std::min(b.x1 - e.x1, 0.0f), std::min(b.y1 - e.y1, 0.0f)};
  if (move == glm::vec2{0, 0}) return;
  // The canvas move in the parent's units (the linear part of the parent's placement).
  ui::Affine toParent;
  if (const UiRect* parent = element.ParentRect()) toParent = parent->ToCanvas().Inverse();
  // Subtracting the image of the origin removes the parent's offset and keeps its scale and
  // rotation. Under a parent scaled by 2, a canvas move of -20 becomes -10.
  const glm::vec2 local = toParent.Apply(move) - toParent.Apply({0, 0});
  element.SetPos(element.Pos() + local);
}

ui::Rect ToLocal(const UiRect& rect, const UiRect& other) {
  const ui::Affine toOther = other.ToCanvas().Inverse();
  auto corners = Get4WorldCornersWithAllocations(rect);
  // All four corners are converted before the box is taken, since a rotation between the two
  // spaces can make any of them the outermost.
  for (auto& c : corners) c = toOther.Apply(c);
  return Around(corners);
}

bool IsVisibleFrom(const UiRect& rect) {
  // One corner on the canvas is enough here, while IsFullyVisibleFrom wants all four. Without a
  // canvas the count is 0 and both answer false.
  return CountCornersVisibleFrom(rect) >= 1;
}

bool IsFullyVisibleFrom(const UiRect& rect) {
  return CountCornersVisibleFrom(rect) == 4;
}

}  // namespace TransformExtensions
