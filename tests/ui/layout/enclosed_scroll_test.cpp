// A vertical list inside a horizontal one: a sideways drag moves the outer view while the
// inner one stays put and is switched back on at the end; a drag at 45 degrees or along the
// inner axis stays inside.
#include "ui/layout/enclosed_scroll.h"

#include <gtest/gtest.h>

#include "engine/runtime/scene_object.h"
#include "engine/ui/ui_controls.h"
#include "engine/ui/ui_fixture.h"
#include "engine/ui/ui_rect.h"

namespace {

using ui::testing::UiFixture;

class EnclosedScrollTest : public ::testing::Test {
 protected:
  void SetUp() override {
    outerObj_ = f_.Element("Outer", nullptr, Anchor::center, {0, 0}, {600, 400});
    outerContent_ =
        f_.Element("Content", outerObj_.get(), Anchor::top_left, {0, 0}, {2400, 400}).get();
    outer_ = outerObj_->AddComponent<UiScrollRect>().get();
    outer_->content = outerContent_->GetComponent<UiRect>();
    outer_->horizontal = true;
    outer_->vertical = false;

    SceneObject* innerObj =
        f_.Element("Inner", outerContent_, Anchor::top_left, {0, 0}, {600, 400}).get();
    innerContent_ = f_.Element("Content", innerObj, Anchor::top_left, {0, 0}, {600, 3000}).get();
    inner_ = innerObj->AddComponent<UiScrollRect>().get();
    inner_->content = innerContent_->GetComponent<UiRect>();
    innerObj->SetActive(false);
    enclosed_ = innerObj->AddComponent<EnclosedScroll>().get();
    enclosed_->parentScrollRect = outer_;
    innerObj->SetActive(true);
    f_.canvas().Rebuild();
  }

  // A whole drag from `from` to `to` (pixels) through both handlers of the inner object, in
  // the order the event system delivers them.
  void Drag(glm::vec2 from, glm::vec2 to, bool checkMidway = false) {
    UiPointer p;
    p.press_position = from;
    p.position = from + (to - from) * 0.1f;
    for (UiEventKind kind : {UiEventKind::BeginDrag, UiEventKind::Drag, UiEventKind::EndDrag}) {
      if (kind == UiEventKind::Drag) p.position = to;
      if (inner_->Enabled()) inner_->OnEvent(kind, p);
      enclosed_->OnEvent(kind, p);
      if (checkMidway && kind == UiEventKind::Drag) {
        EXPECT_TRUE(enclosed_->ScrollsParent());
        EXPECT_FALSE(inner_->Enabled());
      }
    }
  }
  glm::vec2 Pos(SceneObject* o) { return o->GetComponent<UiRect>()->Pos(); }

  UiFixture f_;
  Ptr<SceneObject> outerObj_;
  SceneObject *outerContent_ = nullptr, *innerContent_ = nullptr;
  UiScrollRect *outer_ = nullptr, *inner_ = nullptr;
  EnclosedScroll* enclosed_ = nullptr;
};

TEST_F(EnclosedScrollTest, ASidewaysDragGoesToTheOuterView) {
  EXPECT_TRUE(enclosed_->IsParentScrollHorizontal());
  EXPECT_EQ(enclosed_->Outer(), outer_);
  Drag({600, 300}, {400, 310}, true);
  EXPECT_LT(Pos(outerContent_).x, -50);
  EXPECT_EQ(Pos(innerContent_), glm::vec2(0, 0));
  EXPECT_FALSE(enclosed_->ScrollsParent());
  EXPECT_TRUE(inner_->Enabled());
  EXPECT_EQ(inner_->Velocity(), glm::vec2(0, 0));
}

TEST_F(EnclosedScrollTest, DiagonalAndInnerDragsStayInside) {
  struct Case {
    glm::vec2 to;
  };
  for (Case c : {Case{{500, 400}}, Case{{590, 150}}}) {  // 45 degrees, then mostly up
    const glm::vec2 outerBefore = Pos(outerContent_);
    Drag({600, 300}, c.to);
    EXPECT_EQ(Pos(outerContent_), outerBefore);
    EXPECT_FALSE(enclosed_->ScrollsParent());
    EXPECT_TRUE(inner_->Enabled());
  }
  EXPECT_NE(Pos(innerContent_).y, 0);
}

}  // namespace
