// The scrolling list of the toolkit screens: items of one cell size in a row or a column
// (optionally two), each with a caller's data object and a callback run whenever its object
// is switched on, so a view is filled only when it is needed. It follows drags with optional
// momentum and spring, keeps one selection and raises click, selection and move events.
//
//   list->Clear();
//   for (auto& car : cars) {
//     list->AddElement(true, car, {this, [this](UListItem* item) { FillCarView(item); }});
//   }
//   list->ForceAlign();
//   if (list->Count() > 0) list->SelectByIndex(0);
//   list->OnSelectionChange += {this, &CarsScreen::OnCarSelected};
//
// The list sits on an object with a clipping TkPanel; its items are children of that object,
// made from `prefab`. With `usePooling` objects are made only as items come near the view and
// those of removed items are kept for reuse. The list's position is its object's local
// position and the panel's clip offset is kept at its negative. Main thread only.
#pragma once

#include <vector>

#include <glm/vec2.hpp>

#include "engine/runtime/component.h"
#include "engine/runtime/delegate.h"
#include "engine/runtime/object.h"
#include "engine/runtime/reflection.h"
#include "engine/ui/ui_events.h"

class SceneObject;
class TkPanel;
class TkWidget;
class TweenPanelOffset;
class UListItemBehaviour;
class UniversalList;

enum class ListDirection : int32_t { Horizontal = 0, Vertical = 1 };
REFLECT_ENUM(ListDirection, Horizontal, Vertical);
enum class FittedContentAlign : int32_t { LeftTop = 0, Center = 1, RightBottom = 2 };
REFLECT_ENUM(FittedContentAlign, LeftTop, Center, RightBottom);

// One item of a list: the caller's data, its place and its cell (item coordinates).
class UListItem : public Object {
 public:
  Ptr<Object> CustomData;
  int Index = 0;
  bool Selectable = true;
  Ref<UListItemBehaviour> ItemBehaviour;  // while an object is attached
  Event<UListItem*> OnGOActivated;        // each time the item's object is switched on
  glm::vec2 Position{0}, Left{0}, Right{0}, Top{0}, Bottom{0};

  void SetIndex(int index, bool two_rows_or_columns, ListDirection direction, float prefab_width,
                float prefab_height);
  void FireOnGOActivated() { OnGOActivated.Fire(this); }
  SceneObject* GameObject() const;
};

class UniversalList : public Component {
  REFLECTED;

 public:
  float prefabWidth = 0, prefabHeight = 0;
  bool twoRowsOrColumns = false;
  bool scrollToItem = false;
  float scrollDuration = 0.16f;
  bool usePooling = false;
  Ref<SceneObject> poolTransform;
  Ref<SceneObject> prefab;
  bool canSelect = false;
  // When set, the keys never stop on an item that cannot be selected (a list's placeholder):
  // they go on past it to the next one that can. Lists whose items are all unselectable rows
  // with controls of their own leave it off.
  bool keysPassUnselectable = false;
  ListDirection direction = ListDirection::Horizontal;
  bool enableMomentum = false;
  float momentumCoeff = 0.2f;
  float momentumReduce = 10;
  bool enableSpring = false;
  bool disableDragIfFit = true;
  FittedContentAlign fittedContentAlign = FittedContentAlign::Center;

  // How much of the window's start (top, left) and end (bottom, right), in list units, something
  // drawn over the list covers: the keys then keep their items clear of it.
  glm::vec2 KeyCoveredEdges{0, 0};
  bool SelectionLocked = false;  // clicks change nothing but still raise OnItemClick
  bool Dragging = false;         // set by the items while a finger drags them

  Event<> OnSelectionChange;
  Event<UListItem*> OnItemClick;
  Event<> OnListMoved;

  // Appends an item. Without pooling its object exists (switched off) when this returns.
  UListItem* AddElement(bool selectable, Ptr<Object> custom_data = nullptr,
                        Callback<UListItem*> on_item_go_activated = {});
  void RemoveElement(int index);
  void Clear();
  int Count() const { return static_cast<int>(items_.size()); }
  UListItem* Item(int index) const;

  UListItem* SelectedItem() const { return selected_.get(); }
  SceneObject* SelectedItemGO() const;
  int SelectedIndex() const;
  // Treats the item as clicked; the index must be valid (std::out_of_range otherwise).
  void SelectByIndex(int index);
  void OnItemClicked(UListItem* item);
  void OnItemClicked(SceneObject* object);
  bool IsItemSelectable(int index) const;

  void ScrollToItem(UListItem* item);
  void ScrollToItem(int index);  // the index must be valid
  void ScrollToItem(SceneObject* object);
  void ForceAlign();
  void ForceSetToItem(int index);
  bool IsItemVisible(int index, float size_modifier) const;
  bool IsItemBeforeCenter(int index) const;
  void MoveList(float x, float y);
  void OnItemDragged(glm::vec2 delta);
  // A mouse wheel over an item: `steps` notches (positive away from the player), each moving
  // the list by `kWheelStep` units toward its start, kept inside the bounds.
  void OnItemScrolled(float steps);
  static constexpr float kWheelStep = 60;

  SceneObject* Prefab() const;
  float PrefabWidth() const { return prefabWidth; }
  float PrefabHeight() const { return prefabHeight; }
  float ScrollSpringDuration() const { return scrollDuration; }
  ListDirection Direction() const { return direction; }
  TkPanel* Panel() const;
  bool ContentFitInPanel() const { return content_fit_; }
  glm::vec2 ContentSize() const;
  glm::vec2 PanelMinMax() const;
  float Momentum() const { return momentum_; }
  bool MomentumActive() const { return momentum_active_; }
  // The number of item objects parked in the pool.
  int PoolCount() const { return static_cast<int>(pool_.size()); }

  void Awake() override;
  void Update() override;

 private:
  glm::vec2 WindowSize() const;
  glm::vec2 ClipOffset() const;
  glm::vec2 ListPosition() const;
  void UpdatePanelMinMaxPositions();
  void SetXY(float x, float y);
  void AddXShift(float shift);
  void AddYShift(float shift);
  void AttachObject(UListItem* item);
  void UpdateItemIndexesAndBehaviours();
  void ApplyCell(UListItem* item, int index);
  bool TweenRunning() const;
  void Spring();
  void ApplyMomentum();
  void FollowKeySelection();

  Ref<TkPanel> panel_;
  glm::vec2 panel_min_{0}, panel_max_{0};
  float momentum_ = 0;
  bool momentum_active_ = false;
  bool content_fit_ = true;
  std::vector<Ptr<UListItem>> items_;
  std::vector<Ref<SceneObject>> pool_;
  Ptr<UListItem> selected_;
  Ref<TweenPanelOffset> tween_;
  glm::vec2 last_update_offset_{-3.4028235e38f, 3.4028235e38f};
  bool refresh_due_ = false;
  glm::vec2 last_panel_size_{0};
  Ref<SceneObject> followed_;  // the item object the keys were last seen on
};

// On each item's object: turns the toolkit's presses and drags into clicks and drags of the
// list, and wheel notches into scrolls. An item object that is also a canvas button (so that
// the keys can reach it) is clicked by Return as by a press and release; the button's own
// click after a pointer release is that release's, and is not counted twice.
class UListItemBehaviour : public Component {
  REFLECTED;

 public:
  void Init(UniversalList* list, UListItem* item);
  UListItem* Item() const { return item_.get(); }
  void ScrollToThis();

  void OnPress(bool pressed);
  void OnDrag(glm::vec2 delta);
  // A drag that began on a control inside the item (a button) ends without the item's own
  // release: the list stops being dragged all the same.
  void OnDragEnd();
  void OnScroll(float steps);

 private:
  void OnButtonClicked();

  Ref<UniversalList> list_;
  Ref<UListItem> item_;
  bool dragged_ = false;
  bool listening_ = false;
  int64_t released_frame_ = -1;  // the frame of the last pointer release
  Ref<class UListSubcontrollerWithPressingObject> pressing_;
};

// The base of item views that show an object while pressed.
class UListSubcontrollerWithPressingObject : public Component {
  REFLECTED;

 public:
  Ref<SceneObject> pressingGO;
  void SetPressed(bool value);

 protected:
  virtual void OnPressed(bool is_pressed) {}
};

// A bar that follows a horizontal list along its track (the widget on this object).
class UniversalListScrollBar : public Component {
  REFLECTED;

 public:
  Ref<UniversalList> universalList;
  Ref<TkWidget> barWidget;

  TkWidget* Widget() const;
  void Draw();
  void Start() override;
};

// On the object that frames a list's window: the wheel and drags that land between the items
// (their gaps, the window's edges) move the list as they would over an item.
class UniversalListArea : public UiEventHandler {
  REFLECTED;

 public:
  Ref<UniversalList> list;

  bool Handles(UiEventKind kind) const override;
  void OnEvent(UiEventKind kind, UiPointer& pointer) override;
};
