// A tile list that comes to rest on tile borders: the content of a canvas scroll rectangle is
// laid out once by its row or column layout (Align), then held still while tiles far from the
// view are switched off; a drag ends by gliding to the next tile edge, and any tile can be
// brought to the view's start, centre or end, at once or by a timed move.
#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include <glm/vec2.hpp>

#include "engine/runtime/component.h"
#include "engine/runtime/delegate.h"
#include "engine/runtime/reflection.h"
#include "engine/ui/ui_events.h"

class AutoPosition;
class UiLayout;
class UiRect;
class UiScrollRect;

class SnapList : public Component {
  REFLECTED;

 public:
  enum class SelectType : int32_t { SnapImmediate = 0, RunAnimation = 1 };
  // The named input axis of the mouse wheel.
  static constexpr const char* kWheelAxis = "Mouse ScrollWheel";
  enum class SnapAlignment : int32_t { MinBound = 0, Center = 1, MaxBound = 2 };

  Ref<AutoPosition> selectAnim;    // moves the content for RunAnimation; optional
  float fullWidthMoveTime = 0.5f;  // seconds for a move of one whole view side
  Ref<UiScrollRect> scroll;        // the one on this object when not set
  int numOfVisibleElemsOutOfScroll = 0;
  Ref<UiLayout> layout;               // the content's when not set
  Ref<UiRect> elementVisibilityMask;  // the view when not set
  Event<SnapList*> Aligned;
  Event<SnapList*> ContentRemoved;

  UiScrollRect* Scroll() const { return scroll.get(); }
  UiRect* ContentRoot() const;
  UiRect* Rect();
  bool IsHorizontal() const;
  int ElemBoundsScale() const { return numOfVisibleElemsOutOfScroll + 1; }
  std::optional<glm::vec2> SnapTarget() const { return snap_target_; }

  // Lays the tiles out again after the content changed; with keepTheSamePos the first tile
  // stays where it was on screen.
  void Align(bool keepTheSamePos);
  void RemoveContent();
  void UpdateVisibility();

  // `tile` is one of the content's children, or a rect anywhere inside one.
  void SnapTo(UiRect* tile, SnapAlignment alignment, SelectType type, Callback<SnapList*> done);
  void SnapToMinBound(UiRect* tile, SelectType type, Callback<SnapList*> done = {});
  void SnapCenter(UiRect* tile, SelectType type, Callback<SnapList*> done = {});
  void SnapToMaxBound(UiRect* tile, SelectType type, Callback<SnapList*> done = {});
  void SnapToMinBound(int childIndex, SelectType type, Callback<SnapList*> done = {});
  void SnapCenter(int childIndex, SelectType type, Callback<SnapList*> done = {});
  void SnapToMaxBound(int childIndex, SelectType type, Callback<SnapList*> done = {});

  void Start() override;
  void Update() override;
  void OnDestroy() override;

 private:
  void InitComponents();
  glm::vec2 ScrollAxis() const;
  bool ContentIsSmaller();
  glm::vec2 ToView(glm::vec2 canvasPoint);
  glm::vec2 ClampToBounds(glm::vec2 position);
  void Select(UiRect* tile, glm::vec2 anchor, SelectType type, Callback<SnapList*> done);
  void CalculateScrollSnap();
  void WatchSnap();
  void OnScrollDragged(UiEventKind kind);
  UiRect* Child(int index) const;

  bool initialized_ = false;
  bool is_scrolling_ = false;
  bool schedule_snap_ = false;
  float initial_deceleration_ = 0.135f;
  std::optional<glm::vec2> snap_target_;
  glm::vec2 min_scroll_speed_{0};
  Ref<UiRect> scroll_rect_;
};
REFLECT_ENUM(SnapList::SelectType, SnapImmediate, RunAnimation);
REFLECT_ENUM(SnapList::SnapAlignment, MinBound, Center, MaxBound);

class UIManager;
class UiSelectable;

// Links the tiles' controls in list order for key and pad navigation (rebuilt after each
// alignment that follows new content), and brings the selected tile to the view's edge in the
// direction of travel.
class SnapListGamepadNavigation : public Component {
  REFLECTED;

 public:
  Ref<SnapList> list;  // the one on this object when not set
  bool customNavigation = true;
  Event<UiSelectable*> OnGamepadListScroll;

  void UpdateNavigation();
  void Start() override;
  void Update() override;
  void OnDestroy() override;

 private:
  void OnAligned(SnapList*);
  void OnContentRemoved(SnapList*);
  void Link();
  Ref<SceneObject> last_selectable_;
  bool should_update_navigation_ = true;
  std::vector<bool> shown_tiles_;  // which tiles were active when the links were made
};

// The same pad scrolling over a plain scroll rectangle: the selected control itself is brought
// to the view's start or end; its links are built only on UpdateNavigation.
class ScrollRectGamepadNavigation : public Component {
  REFLECTED;

 public:
  Ref<UiScrollRect> scroll;  // the one on this object when not set
  bool customNavigation = true;
  Event<UiSelectable*> OnGamepadListScroll;

  void UpdateNavigation();
  void Start() override;
  void Update() override;

 private:
  Ref<SceneObject> last_selectable_;
  bool should_update_navigation_ = true;
};

// Moves a scroll rectangle's content so that a point of `rect` (0: its start, 1: its end) meets
// the same point of the view along the scroll axis, kept inside the scroll range.
void SnapRectToBound(UiScrollRect& scroll, UiRect& rect, glm::vec2 anchor);

class UiToggle;
class UiToggleGroup;

// On a toggle in a snap-list tile: the group's chosen toggle stays chosen while the list switches
// tiles off and on again (a switched-off toggle would otherwise hand its choice away).
class ToggleSnapListWorkaround : public Component {
  REFLECTED;

 public:
  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;

 private:
  void OnChanged(bool on);
  // The toggle last switched on in each group, shared by every instance.
  static std::vector<std::pair<Ref<UiToggleGroup>, Ref<UiToggle>>>& ActiveToggles();
  Ref<UiToggle> t_;
};
