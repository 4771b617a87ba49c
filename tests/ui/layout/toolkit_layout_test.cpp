// Layouts of the widget toolkit: rows and columns by pivot, resizing to the children, the
// three-slot layout, the children list and the run guard.
#include <gtest/gtest.h>

#include "engine/runtime/scene_object.h"
#include "engine/ui/toolkit/tk_panel.h"
#include "engine/ui/toolkit/tk_widget.h"
#include "engine/ui/ui_fixture.h"
#include "ui/layout/toolkit_layout.h"

namespace {

using ui::testing::UiFixture;

class ToolkitLayoutTest : public ::testing::Test {
 protected:
  SceneObject* Box(const std::string& name, SceneObject* parent, int w, int h,
                   TkPivot pivot = TkPivot::Center) {
    auto o = SceneObject::Create(name, parent ? parent : f_.root());
    auto* widget = o->AddComponent<TkWidget>().get();
    widget->pivot = pivot;
    widget->SetDimensions(w, h);
    return o.get();
  }
  template <class L>
  L* Layout(SceneObject* o) {
    return o->AddComponent<L>().get();
  }
  float X(SceneObject* o) { return o->LocalPosition().x; }
  float Y(SceneObject* o) { return o->LocalPosition().y; }

  UiFixture f_;
};

TEST_F(ToolkitLayoutTest, HorizontalRowFollowsThePivot) {
  SceneObject* row = Box("Row", nullptr, 400, 100);
  auto* layout = Layout<ToolkitLayoutFillHorizontal>(row);
  SceneObject* a = Box("A", row, 100, 40);
  SceneObject* b = Box("B", row, 50, 40);
  SceneObject* c = Box("C", row, 50, 40);
  layout->ForceExecute();
  // 200 of children and two gaps of 10, centred: -110 .. 110.
  EXPECT_FLOAT_EQ(X(a), -60);
  EXPECT_FLOAT_EQ(X(b), 25);
  EXPECT_FLOAT_EQ(X(c), 85);
  EXPECT_FLOAT_EQ(Y(a), 0);

  // End to start puts the last child at the left end.
  layout->ChildrenProcessOrder = ProcessOrder::EndToStart;
  layout->ForceExecute();
  EXPECT_FLOAT_EQ(X(c), -85);
  EXPECT_FLOAT_EQ(X(a), 60);

  // A top-left widget: the row starts at the inset left edge and hangs from the top.
  layout->ChildrenProcessOrder = ProcessOrder::StartToEnd;
  row->GetComponent<TkWidget>()->SetPivot(TkPivot::TopLeft);
  layout->ForceExecute();
  EXPECT_FLOAT_EQ(X(a), 10 + 50);
  EXPECT_FLOAT_EQ(Y(a), -10 - 20);
  // Children with a pivot of their own are placed by what they show.
  b->GetComponent<TkWidget>()->SetPivot(TkPivot::Left);
  layout->ForceExecute();
  EXPECT_FLOAT_EQ(X(b), 10 + 100 + 10);
}

TEST_F(ToolkitLayoutTest, VerticalColumnStacksDownward) {
  SceneObject* col = Box("Col", nullptr, 200, 400, TkPivot::Top);
  auto* layout = Layout<ToolkitLayoutFillVertical>(col);
  layout->span = 5;
  SceneObject* a = Box("A", col, 100, 40);
  SceneObject* b = Box("B", col, 100, 60);
  layout->ForceExecute();
  // The widget's box centre is (0, -200); the top inset edge is at -5.
  EXPECT_FLOAT_EQ(Y(a), -5 - 20);
  EXPECT_FLOAT_EQ(Y(b), -5 - 40 - 5 - 30);
  EXPECT_FLOAT_EQ(X(a), 0);
  layout->SetSpan(0);
  EXPECT_FLOAT_EQ(Y(b), -40 - 30);
}

TEST_F(ToolkitLayoutTest, ResizeAndFillSizesTheWidget) {
  SceneObject* row = Box("Row", nullptr, 1, 1, TkPivot::Left);
  auto* h = Layout<ToolkitLayoutResizeAndFillHorizontal>(row);
  h->ForceExecute();
  EXPECT_EQ(row->GetComponent<TkWidget>()->Width(), 10);
  EXPECT_EQ(row->GetComponent<TkWidget>()->Height(), 20);
  SceneObject* a = Box("A", row, 100, 40);
  Box("B", row, 60, 80);
  h->ForceExecute();
  EXPECT_EQ(row->GetComponent<TkWidget>()->Width(), 100 + 60 + 3 * 10);
  EXPECT_EQ(row->GetComponent<TkWidget>()->Height(), 80 + 20);
  EXPECT_FLOAT_EQ(X(a), 10 + 50);

  SceneObject* col = Box("Col", nullptr, 1, 1);
  auto* v = Layout<ToolkitLayoutResizeAndFillVertical>(col);
  v->ForceExecute();
  EXPECT_EQ(col->GetComponent<TkWidget>()->Width(), 20);
  EXPECT_EQ(col->GetComponent<TkWidget>()->Height(), 10);
}

TEST_F(ToolkitLayoutTest, ChildrenListCountsSortsAndSkipsInactive) {
  SceneObject* row = Box("Row", nullptr, 400, 100);
  auto* layout = Layout<ToolkitLayoutFillHorizontal>(row);
  layout->SortingType = ChildrenSortingType::Alphabetical;
  SceneObject* two = Box("Item2", row, 10, 10);
  SceneObject* ten = Box("Item10", row, 10, 10);
  layout->Execute();
  ASSERT_EQ(layout->GetChildren().size(), 2u);
  EXPECT_EQ(layout->GetChildren()[0].get(), ten);  // ordinal, not numeric
  // Switching a child off changes the count: the next plain run rebuilds the list.
  two->SetActive(false);
  layout->Execute();
  EXPECT_EQ(layout->GetChildren().size(), 1u);
  layout->ConsiderInactive = true;
  layout->ForceExecute();
  EXPECT_EQ(layout->GetChildren().size(), 2u);
}

TEST_F(ToolkitLayoutTest, PanelGivesTheRectangleAndCentrePivot) {
  auto o = SceneObject::Create("Panel", f_.root());
  auto* panel = o->AddComponent<TkPanel>().get();
  panel->SetBaseClipRegion({0, 0, 300, 200});
  panel->clip_softness = {5, 10};
  auto* layout = Layout<ToolkitLayoutFillVertical>(o.get());
  EXPECT_EQ(layout->Pivot(), TkPivot::Center);
  EXPECT_EQ(layout->LayoutBounds().size, glm::vec2(290, 180));
  // Without widget or panel the rectangle is zero.
  auto bare = SceneObject::Create("Bare", f_.root());
  EXPECT_TRUE(Layout<ToolkitLayoutFillVertical>(bare.get())->LayoutBounds().IsZero());
}

TEST_F(ToolkitLayoutTest, MapEventInfoPlacesThreeSlots) {
  SceneObject* box = Box("Info", nullptr, 300, 400);
  auto* layout = Layout<ToolkitLayoutMapEventInfo>(box);
  SceneObject* top = Box("Title", box, 200, 50);
  SceneObject* mid = Box("Body", box, 200, 100);
  SceneObject* bottom = Box("Footer", box, 200, 60);
  SceneObject* extra1 = Box("X1", box, 10, 10);
  SceneObject* extra2 = Box("X2", box, 10, 10);
  layout->ForceExecute();
  EXPECT_FLOAT_EQ(Y(top), 200 - 25);
  EXPECT_FLOAT_EQ(Y(bottom), -200 + 30);
  // Centred between the title's bottom (150) and the footer's top (-140).
  EXPECT_FLOAT_EQ(Y(mid), 5);
  EXPECT_FALSE(extra1->ActiveSelf());
  EXPECT_FALSE(extra2->ActiveSelf());

  // An anchored third child keeps its own place; the middle one centres on the bottom edge.
  bottom->GetComponent<TkWidget>()->anchored = true;
  bottom->SetLocalPosition({0, 0, 0});
  layout->ForceExecute();
  EXPECT_FLOAT_EQ(Y(mid), (150 - 200) / 2.0f);
}

TEST_F(ToolkitLayoutTest, RunsInsideARunAreIgnoredButOnExecutedMayRun) {
  SceneObject* row = Box("Row", nullptr, 400, 100);
  auto* layout = Layout<ToolkitLayoutFillHorizontal>(row);
  Box("A", row, 10, 10);
  int runs = 0;
  layout->OnExecuted += {layout, [&runs, layout] {
                           if (++runs == 1) layout->Execute();
                         }};
  layout->Execute();
  EXPECT_EQ(runs, 2);
  EXPECT_TRUE(layout->Ready());
}

TEST(ToolkitLayoutBoundsTest, PointsAndText) {
  ToolkitLayoutBounds b(TkPivot::TopLeft, {200, 100}, 0);
  EXPECT_EQ(b.center, glm::vec2(100, -50));
  EXPECT_EQ(b.topLeft, glm::vec2(0, 0));
  EXPECT_EQ(b.CloneWidthPaddings(10).bottomRight, glm::vec2(190, -90));
  EXPECT_EQ(b.ByPivot(TkPivot::Center), b.center);
  EXPECT_EQ(b.ToString().rfind("ToolkitLayoutBounds( Center = ", 0), 0u);
  EXPECT_NE(b.ToString().find("\n    BottomRight: "), std::string::npos);
}

}  // namespace
