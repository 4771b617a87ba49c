// Layouts of the widget toolkit: a layout takes its object's direct children in order,
// measures each one and sets its local position; some also resize their own widget to the
// children. Layouts never run by themselves: call ForceExecute after children changed size or
// presence (texts, icons, switched or new children) and Execute when only positions need a
// refresh (it keeps the cached rectangle).
//
//   row:                          # a template
//     components:
//       TkWidget: {width: 600, height: 80, pivot: Left}
//       ToolkitLayoutFillHorizontal: {span: 12}
//
//   label->SetText("x");
//   row->GetComponent<ToolkitLayout>()->ForceExecute();
//
// A child is measured as a shift-and-size: (shift x, shift y, height, width), from its widget
// (the shift follows the pivot) or else its collider. Coordinates are the object's local
// toolkit units, x right, y up. Main thread only.
#pragma once

#include <string>
#include <vector>

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include "engine/runtime/component.h"
#include "engine/runtime/delegate.h"
#include "engine/runtime/object.h"
#include "engine/runtime/reflection.h"
#include "engine/ui/toolkit/tk_widget.h"

class SceneObject;
class TkPanel;

// The rectangle a layout fills: its centre, size and the eight points of its edges.
struct ToolkitLayoutBounds {
  glm::vec2 center{0}, size{0}, topLeft{0}, top{0}, topRight{0}, left{0}, right{0}, bottomLeft{0},
      bottom{0}, bottomRight{0};

  ToolkitLayoutBounds() = default;
  ToolkitLayoutBounds(glm::vec2 centre, glm::vec2 size, float paddings);
  // The centre is the pivot's shift for a box of that size.
  ToolkitLayoutBounds(TkPivot pivot, glm::vec2 size, float paddings);

  bool IsZero() const;
  ToolkitLayoutBounds CloneWidthPaddings(float paddings) const;
  glm::vec2 ByPivot(TkPivot pivot) const;
  float Width() const { return size.x; }
  float Height() const { return size.y; }
  std::string ToString() const;

 private:
  void Build(glm::vec2 centre, glm::vec2 size, float paddings);
};

// Totals over a row of children with spacing.
struct ToolkitLayoutChildrenSizes {
  glm::vec2 size{0};  // running sum
  int paddings = 0;
  glm::vec2 SizeNoPaddings{0}, SizeInnerPaddings{0}, SizeAllPaddings{0}, MaxSizeNoPaddings{0},
      MaxSizeWithPaddings{0};

  void Set(const std::vector<Ref<SceneObject>>& children, int spacing, bool consider_inactive);
};

namespace ToolkitLayoutHelpers {
// (shift x, shift y, height, width): from the widget, else the collider, else zero.
glm::vec4 GetObjectShiftAndSize(const SceneObject* child);
glm::vec4 GetShiftAndSizeFromWidget(const SceneObject* child);
glm::vec4 GetShiftAndSizeFromCollider(const SceneObject* child);
// The shift of a pivot for a box of width w and height h.
glm::vec2 PivotShift(TkPivot pivot, float w, float h);
// Fills and returns one shared record, which the next call overwrites.
const ToolkitLayoutChildrenSizes& GetChildrenSizes(const std::vector<Ref<SceneObject>>& children,
                                                   int spacing, bool consider_inactive);
// Puts a child so that the centre of what it shows lands on a point.
void PlaceCentre(SceneObject* child, const glm::vec4& shift_and_size, glm::vec2 point);
}  // namespace ToolkitLayoutHelpers

enum class ChildrenSortingType : int32_t { None = 0, Alphabetical = 1 };
REFLECT_ENUM(ChildrenSortingType, None, Alphabetical);
enum class ProcessOrder : int32_t { StartToEnd = 0, EndToStart = 1 };
REFLECT_ENUM(ProcessOrder, StartToEnd, EndToStart);
enum class LayoutPivotType : int32_t { Manual = 0, Automatic = 1 };
REFLECT_ENUM(LayoutPivotType, Manual, Automatic);

class ToolkitLayout : public Component {
  REFLECTED;

 public:
  bool ConsiderInactive = false;
  ChildrenSortingType SortingType = ChildrenSortingType::None;
  ProcessOrder ChildrenProcessOrder = ProcessOrder::StartToEnd;
  LayoutPivotType pivotType = LayoutPivotType::Automatic;
  TkPivot pivot = TkPivot::Center;
  bool ExecuteOnChildrenChange = false;
  bool CallParentLayoutOnExecuted = false;
  bool UpdateWidgetTransforms = false;

  Event<> OnExecuted;

  // One run; a call made during a run returns at once.
  void Execute();
  // Forgets the cached children and rectangle, then runs.
  void ForceExecute();
  // Destroys every child of the object (switched-off ones too).
  void DestroyChildren();
  // The children to lay out, refilled when their number changed.
  const std::vector<Ref<SceneObject>>& GetChildren();
  void ListenChild(SceneObject* child);
  void UnlistenChild(SceneObject* child);
  void ClearChildrenListening();
  // Reacts to a change of a recorded child.
  virtual void OnChildChange() = 0;
  // Called on a parent layout after a child layout ran.
  virtual void OnSubLayoutExecuted(ToolkitLayout* layout) {}

  TkPivot Pivot();
  const ToolkitLayoutBounds& LayoutBounds();
  ToolkitLayout* ParentLayout();
  bool ChildrenChanged() const { return children_changed_; }
  void SetChildrenChanged(bool v);
  bool Ready() const { return ready_; }
  bool ExecuteInProgress() const { return in_progress_; }
  TkWidget* Widget();
  TkPanel* Panel();
  const std::vector<Ref<SceneObject>>& ChildrenOnChange() const { return children_on_change_; }

 protected:
  virtual void FillChildrenBuffer();
  virtual void BeforeExecute(const std::vector<Ref<SceneObject>>& children) = 0;
  virtual void ProcessChild(int index, SceneObject* child) = 0;
  virtual void AfterExecute(const std::vector<Ref<SceneObject>>& children) = 0;

  ToolkitLayoutBounds layout_bounds_;
  std::vector<Ref<SceneObject>> ChildrenBuffer;

 private:
  Ref<TkWidget> widget_;
  Ref<TkPanel> panel_;
  Ref<ToolkitLayout> parent_layout_;
  bool looked_up_ = false;
  bool children_changed_ = false;
  bool ready_ = false;
  bool in_progress_ = false;
  std::vector<Ref<SceneObject>> children_on_change_;
};

// Children in a row from the inset left edge, centred on the anchor or ending at the inset
// right edge, as the pivot says; `span` is both the inset and the gap.
class ToolkitLayoutFillHorizontal : public ToolkitLayout {
  REFLECTED;

 public:
  int span = 10;
  void OnChildChange() override;

 protected:
  void BeforeExecute(const std::vector<Ref<SceneObject>>& children) override;
  void ProcessChild(int index, SceneObject* child) override;
  void AfterExecute(const std::vector<Ref<SceneObject>>&) override {}

 private:
  glm::vec3 cursor_{0};
  float children_y_shift_ = 0;
};

// Children stacked downward in a column.
class ToolkitLayoutFillVertical : public ToolkitLayout {
  REFLECTED;

 public:
  int span = 10;
  void SetSpan(int value);
  void OnChildChange() override;

 protected:
  void BeforeExecute(const std::vector<Ref<SceneObject>>& children) override;
  void ProcessChild(int index, SceneObject* child) override;
  void AfterExecute(const std::vector<Ref<SceneObject>>&) override {}

 private:
  glm::vec3 cursor_{0};
  float children_x_shift_ = 0;
};

// A row that sizes its own widget to its children first (it needs a widget).
class ToolkitLayoutResizeAndFillHorizontal : public ToolkitLayout {
  REFLECTED;

 public:
  int span = 10;
  void OnChildChange() override;

 protected:
  void BeforeExecute(const std::vector<Ref<SceneObject>>& children) override;
  void ProcessChild(int index, SceneObject* child) override;
  void AfterExecute(const std::vector<Ref<SceneObject>>&) override {}

 private:
  glm::vec3 cursor_{0};
};

// A column that sizes its own widget to its children first (it needs a widget).
class ToolkitLayoutResizeAndFillVertical : public ToolkitLayout {
  REFLECTED;

 public:
  int span = 10;
  void OnChildChange() override;

 protected:
  void BeforeExecute(const std::vector<Ref<SceneObject>>& children) override;
  void ProcessChild(int index, SceneObject* child) override;
  void AfterExecute(const std::vector<Ref<SceneObject>>&) override {}

 private:
  glm::vec3 cursor_{0};
};

// Three slots: the first child hangs from the top, the third stands on the bottom (a bound
// button or an anchored widget keeps its own place), the second is centred between them;
// further children are switched off.
class ToolkitLayoutMapEventInfo : public ToolkitLayout {
  REFLECTED;

 public:
  void OnChildChange() override {}

 protected:
  void BeforeExecute(const std::vector<Ref<SceneObject>>& children) override;
  void ProcessChild(int index, SceneObject* child) override;
  void AfterExecute(const std::vector<Ref<SceneObject>>&) override {}

 private:
  ToolkitLayoutBounds self_bounds_;
};
