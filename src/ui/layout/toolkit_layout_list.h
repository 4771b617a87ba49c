// Virtualized lists of the toolkit screens: a list keeps only as many element objects as its
// clipped panel shows (and a margin), takes them from a pool as the list moves and gives each
// its item through a data provider, most often a CollectionToListLayoutBinding.
//
//   - name: Cars                          # a vertical list of two columns
//     components:
//       TkPanel: {clipping: soft_clip, base_clip_region: [0, 0, 900, 600]}
//       ToolkitLayoutListDraggableFocused: {ListOrientation: Vertical, rowsOrColumns: 2}
//       CollectionToListLayoutBinding: {path: Cars}
//     children:
//       - {name: Car, use: garage/car_tile}   # the element template; it carries a
//                                             # ToolkitLayoutListsElement or gets one
//
// Every list of the game is draggable: drags with momentum, a spring that pulls the content
// into place, alignment of a list that fits, and (focused lists) scrolling to the selection.
// Coordinates are local to the list's object; the list offset is its negated position and
// the panel's clip offset moves the other way. Main thread only.
#pragma once

#include <optional>
#include <unordered_map>
#include <vector>

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include "engine/runtime/component.h"
#include "engine/runtime/delegate.h"
#include "engine/runtime/object.h"
#include "engine/runtime/reflection.h"
#include "engine/runtime/routine.h"

class SceneObject;
class TkPanel;
class TkTweenAlpha;
class TkWidget;
class ToolkitLayoutListAbstract;
class ToolkitLayoutListDraggableAbstract;
class ToolkitLayoutListsElement;

// The items of a list.
class IToolkitLayoutListDataProvider {
 public:
  virtual ~IToolkitLayoutListDataProvider() = default;
  // The object whose life bounds the provider's (the list forgets a provider that is gone).
  virtual Object* ProviderObject() = 0;
  virtual Event<>& OnSelectionChange() = 0;
  virtual bool Ready() const = 0;
  virtual int Count() const = 0;
  // Gives the element the data of the item at its Index.
  virtual bool SetUpElement(ToolkitLayoutListsElement* element) = 0;
  virtual int FocusIndex() const = 0;
  virtual void SelectIndex(int index) = 0;
};

enum class ListOrientationValue : int32_t { Horizontal = 0, Vertical = 1 };
REFLECT_ENUM(ListOrientationValue, Horizontal, Vertical);

class ToolkitLayoutListAbstract : public Component {
  REFLECTED;

 public:
  Ref<SceneObject> elementPrefab;
  Ref<SceneObject> poolObject;
  ListOrientationValue ListOrientation = ListOrientationValue::Horizontal;
  float InstantiationFieldPanelSizeCoefficient = 1.5f;
  bool AllowSelection = false;
  bool allowSelectWhenAnimate = false;
  int PrepareElementsInPool = 0;
  bool connectNavigationItems = false;
  bool ElementAnimating = false;

  ListOrientationValue Orientation() const { return ListOrientation; }
  // The provider counts as new when forced; nothing is refreshed until UpdateElementsVisibility.
  void SetUpDataProvider(IToolkitLayoutListDataProvider* provider, bool force);
  IToolkitLayoutListDataProvider* DataProvider() const;
  // True when something was applied.
  bool UpdateElementsVisibility();
  void SetElementsDataInvalidAndUpdate();
  glm::vec3 GetPositionByIndex(int index);
  bool IsElementVisible(int index, float coefficient, bool only_full);
  ToolkitLayoutListsElement* GetElement(int index) const;
  void SelectElementInCollection(ToolkitLayoutListsElement* element);
  void SelectElementInCollection(int index);
  void SetElementAnimating();
  bool ValidCheck() const;
  void ConnectNavigationElements();

  glm::vec2 VisibleSize() const;
  glm::vec2 CurrentListOffset() const;
  glm::vec4 PrefabShiftAndSize() const { return prefab_shift_and_size_; }
  const std::vector<int>& VisibleIndexes() const { return visible_; }
  // The list offset at the last refresh of the visible indexes.
  glm::vec2 VisibleIndexesOffset() const { return visibleIndexesOffset; }
  int ElementsInUse() const { return static_cast<int>(elements_.size()); }
  int PoolSize() const { return static_cast<int>(pool_.size()); }
  bool AllowSelectWhenAnimate() const { return allowSelectWhenAnimate; }
  // The element objects in use, in the order they were taken.
  std::vector<ToolkitLayoutListsElement*> Elements() const;
  TkPanel* Panel() const;

  void Awake() override;
  void Start() override;

  // Called by an element whose index changed.
  void OnElementIndexChanged();

 protected:
  virtual void OnInitialized() {}
  virtual void OnDataProviderChanged() {}
  virtual glm::vec4 GetShiftAndSizeByIndex(int index) { return prefab_shift_and_size_; }
  virtual glm::vec3 CalculatePosition(int index) = 0;
  virtual bool IsVisibleIndexesOffsetValid();
  void DropPositions() { CalculatedPositions.clear(); }

 private:
  ToolkitLayoutListsElement* InstantiateIntoPool();
  ToolkitLayoutListsElement* AddElement(int index);
  void RemoveElement(ToolkitLayoutListsElement* element);
  void CheckAndRefreshVisibleIndexes();
  Routine PrepareElements();
  // The first index whose box reaches into the window (positions are monotonic along the axis).
  int FirstOverlapping(const glm::vec2& lo, const glm::vec2& hi);
  bool Overlaps(int index, const glm::vec2& lo, const glm::vec2& hi, bool only_full);

  Ref<TkPanel> panel_;
  glm::vec4 prefab_shift_and_size_{0};
  std::unordered_map<int, glm::vec3> CalculatedPositions;
  std::vector<Ref<ToolkitLayoutListsElement>> pool_;
  std::vector<Ref<ToolkitLayoutListsElement>> elements_;
  int VisibleIndexesCount = 0;
  glm::vec2 visibleIndexesOffset{0};
  std::vector<int> visible_, VisibleIndexesPrevious;
  bool visible_changed_ = false;
  bool elements_data_invalid_ = false;
  bool updating_ = false;
  bool refreshed_once_ = false;
  IToolkitLayoutListDataProvider* provider_ = nullptr;
  Ref<Object> provider_owner_;
};

class ToolkitLayoutListsElement : public Component {
  REFLECTED;

 public:
  bool animated = false;
  bool enableSelect = true;
  bool blockReselect = false;
  Ref<TkTweenAlpha> highlightSprite;

  ToolkitLayoutListAbstract* LayoutList();
  ToolkitLayoutListDraggableAbstract* LayoutListDraggable();
  int Index() const { return index_; }
  void SetIndex(int value);
  // Hands the item's context to the element's item data context when the index matches.
  virtual void SetContext(int item_index, Ptr<Object> context);
  void EmulatePress();
  void SelectElement();
  bool IsSelected();
  void SelectInCollection();

  void OnPress(bool pressed);
  void OnDrag(glm::vec2 delta);

  void Awake() override;

 private:
  Ref<ToolkitLayoutListAbstract> list_;
  int index_ = -1;
  bool dragged_ = false;
};

enum class FittedListCenterType : int32_t { TopLeft = 0, Center = 1, BottomRight = 2 };
REFLECT_ENUM(FittedListCenterType, TopLeft, Center, BottomRight);

class ToolkitLayoutListDraggableAbstract : public ToolkitLayoutListAbstract {
  REFLECTED;

 public:
  static constexpr float MomentumCoefficient = 10;

  bool DisableDragIfFits = true;
  bool EnableSpringAndMomentum = true;
  glm::vec2 SpringPaddings{0, 0};
  FittedListCenterType ListCenteringOnFit = FittedListCenterType::TopLeft;
  bool Dragging = false;

  // Scroll fractions: where the window is along the content, and how much of it shows.
  Event<float, float> OnListMoved;

  // A drag in toolkit units, from an element.
  void Drag(glm::vec2 delta);
  void StopDragging() { Dragging = false; }
  // Moves the list; without `no_coefficients` the move is in screen pixels.
  void MoveList(float x, float y, bool no_coefficients);
  glm::vec2 CalculateScreenCoefficients() const;
  bool IsListFitInPanel();
  bool FirstMoveDone() const { return first_move_done_; }
  glm::vec2 MomentumDelta() const { return momentum_; }

  void LateUpdate() override;

 protected:
  void OnDataProviderChanged() override { first_move_done_ = false; }
  virtual void OnUpdate(float dt);
  glm::vec2 CalculateSpring();
  void ProcessSpring(float dt);
  void ProcessMomentum(float dt);
  struct Edges {
    float first_left, first_top, last_right, last_bottom;
    float inset_left, inset_right, inset_top, inset_bottom;
    float last_width, last_height;
  };
  Edges Geometry();
  // Forgets the cached fit answer, for lists whose element sizes changed.
  void DropFit() { ListFitInPanel.reset(); }

  glm::vec2 momentum_{0};

 private:
  int last_fit_count_ = -1;
  std::optional<bool> ListFitInPanel;
  glm::vec2 panel_size_{0};
  bool first_move_done_ = false;
};

// Equal elements in a grid: columns of a vertical list, rows of a horizontal one.
class ToolkitLayoutListDraggable : public ToolkitLayoutListDraggableAbstract {
  REFLECTED;

 public:
  int rowsOrColumns = 1;
  glm::vec2 Span{0, 0};

 protected:
  void OnInitialized() override;
  glm::vec3 CalculatePosition(int index) override;

 private:
  std::unordered_map<int, glm::vec3> positionsCache;
};

class ToolkitLayoutListDraggableFocusedAbstract : public ToolkitLayoutListDraggableAbstract {
  REFLECTED;

 public:
  bool EnableFocusOnElement = true;
  Event<ToolkitLayoutListsElement*> OnFocused;

  // Scrolls the selected element to the middle once it is known and off the window.
  void Focus();
  bool Focusing() const { return focusing_; }

 protected:
  void OnInitialized() override;
  void OnUpdate(float dt) override;

 private:
  void FocusCheck();
  void ProcessFocus(float dt);
  bool focus_trigger_ = false;
  bool focusing_ = false;
};

class ToolkitLayoutListDraggableFocused : public ToolkitLayoutListDraggableFocusedAbstract {
  REFLECTED;

 public:
  int rowsOrColumns = 1;
  glm::vec2 Span{0, 0};

 protected:
  void OnInitialized() override;
  glm::vec3 CalculatePosition(int index) override;

 private:
  std::unordered_map<int, glm::vec3> positionsCache;
};

// Elements of their own heights stacked downward with gaps of `Span`.
class ToolkitLayoutListResizableDraggable : public ToolkitLayoutListDraggableAbstract {
  REFLECTED;

 public:
  int Span = 10;
  // Measures the elements in use again on the next frames.
  void UpdateSizesFromExistedElements() { need_update_sizes_ = true; }

 protected:
  glm::vec4 GetShiftAndSizeByIndex(int index) override;
  glm::vec3 CalculatePosition(int index) override;
  bool IsVisibleIndexesOffsetValid() override;
  void OnUpdate(float dt) override;

 private:
  void UpdateSizes();
  std::unordered_map<int, glm::vec4> sizes_;
  bool need_update_sizes_ = false;
};

// A bar that follows a draggable list along its track (the widget on this object).
class ToolkitLayoutListScrollBar : public Component {
  REFLECTED;

 public:
  Ref<ToolkitLayoutListDraggableAbstract> LayoutList;
  Ref<TkWidget> barWidget;

  void OnListMoved(float position, float size);
  void Awake() override;
};

namespace list_layout {
// The grid position of an index for a template of size (w, h).
glm::vec3 GridPosition(int index, int n, float w, float h, glm::vec2 span, bool vertical);
}  // namespace list_layout
