// Widget utilities: the child that fits its panel, the element dragged within bounds, and the
// team-name filter.
#include <gtest/gtest.h>

#include "engine/runtime/scene_object.h"
#include "engine/ui/toolkit/tk_panel.h"
#include "engine/ui/toolkit/tk_widget.h"
#include "engine/ui/ui_fixture.h"
#include "ui/layout/widget_utilities.h"

namespace {

// All three children are lower than the panel, so width alone decides: 400 exceeds 300, 200 is the
// first to fit, and 100 fits too but stays hidden behind it.
TEST(WidgetUtilitiesTest, OnlyTheFirstFittingChildShows) {
  ui::testing::UiFixture f;
  auto o = SceneObject::Create("Group", f.root());
  o->AddComponent<TkPanel>()->SetBaseClipRegion({0, 0, 300, 100});
  std::vector<SceneObject*> kids;
  for (int w : {400, 200, 100}) {
    auto c = SceneObject::Create("W" + std::to_string(w), o.get());
    c->AddComponent<TkWidget>()->SetDimensions(w, 50);
    kids.push_back(c.get());
  }
  auto* only = o->AddComponent<EnableOnlyFitInPanelChild>().get();
  f.runtime().Frame();
  EXPECT_FALSE(kids[0]->ActiveSelf());
  EXPECT_TRUE(kids[1]->ActiveSelf());
  EXPECT_FALSE(kids[2]->ActiveSelf());
  // The flag is read again on the next frame, which brings the hidden 100 back without any other
  // call.
  only->onlyOneChildActive = false;
  f.runtime().Frame();
  EXPECT_TRUE(kids[2]->ActiveSelf());
}

TEST(WidgetUtilitiesTest, DraggedElementStaysInItsInterval) {
  ui::testing::UiFixture f;
  auto parent = SceneObject::Create("Gears", f.root());
  parent->AddComponent<TkWidget>()->SetDimensions(400, 100);
  auto knob = SceneObject::Create("Knob", parent.get());
  auto* d = knob->AddComponent<UIDraggableElement>().get();
  d->moveX = true;
  d->getPosXIntervalFromParentRect = true;
  // The press works out the interval from the parent, 400 wide and so -200 to 200; it must come
  // before the drags.
  d->OnPress(true);
  EXPECT_EQ(d->posXInterval, glm::vec2(-200, 200));
  d->OnDrag({150, 30});
  // The two drags add up to 300 and are held at 200; the 30 upwards is dropped because only moveX
  // was set.
  d->OnDrag({150, 0});
  EXPECT_EQ(knob->LocalPosition(), glm::vec3(200, 0, 0));
}

TEST(WidgetUtilitiesTest, TeamNamesTakeAsciiLettersDigitsAndFewSigns) {
  for (uint32_t c :
       {uint32_t('a'), uint32_t('Z'), uint32_t('7'), uint32_t('-'), uint32_t('_'), uint32_t(' ')}) {
    EXPECT_TRUE(TeamNameValidator::Accepts(c)) << c;
  }
  // Being a letter is not enough: 0xE9 and 0x0436 are letters outside ASCII and are refused.
  for (uint32_t c : {uint32_t('.'), uint32_t(0xE9), uint32_t('!'), uint32_t(0x0436)}) {
    EXPECT_FALSE(TeamNameValidator::Accepts(c)) << c;
  }
}

}  // namespace
