// The state animator on a screen: shows and hides through its states, blends between two
// states, loops, and calls back for unknown states; a screen without the states fades.
#include "ui/planimator.h"

#include <gtest/gtest.h>

#include "ui/canvas_group.h"
#include "ui/ui_test_fixture.h"

namespace {

class PopScreen : public PlanimatedScreen {
  REFLECTED;
};
REFLECT(PopScreen, PlanimatedScreen);

class PlanimatorTest : public ui::testing::UiScreensTest {
 protected:
  void SetUp() override {
    UiScreensTest::SetUp();
    Write("test/Screen-Pop.yaml",
          "components:\n"
          "  UiRect: {anchor: center, size: [800, 400]}\n"
          "  UiPlate: {fill: panel}\n"
          "  CanvasGroup: {}\n"
          "  PopScreen: {}\n"
          "  Planimator:\n"
          "    States:\n"
          "      - {Name: show, clip: ui/anim/popup_in, RangeEnd: 8, RangeDuration: 0.26}\n"
          "      - {Name: hide, clip: ui/anim/popup_out, BlendDuration: 0.1, RangeEnd: 4, "
          "RangeDuration: 0.14}\n"
          "      - {Name: pulse, clip: ui/anim/popup_out, Loop: true, RangeEnd: 4, "
          "RangeDuration: 0.14}\n");
  }
};

TEST_F(PlanimatorTest, AScreenShowsAndHidesThroughItsStates) {
  PopScreen* s = Ui().Open<PopScreen>();
  CanvasGroup* g = s->GetComponent<CanvasGroup>();
  Frame();
  EXPECT_LT(g->Alpha(), 0.5f);
  int frames = 0;
  ASSERT_TRUE(Until([&] {
    ++frames;
    return s->Shown();
  }));
  EXPECT_GE(frames, 15);  // 0.26 s of show at 60 frames a second
  EXPECT_FLOAT_EQ(g->Alpha(), 1);
  s->CloseScreen();
  ASSERT_TRUE(Until([&] { return !Ui().DoesScreenExist<PopScreen>(); }));
  EXPECT_TRUE(Ui().IsInputEnabled());
}

TEST_F(PlanimatorTest, StatesBlendLoopAndUnknownOnesCallBack) {
  PopScreen* s = Ui().Open<PopScreen>();
  ASSERT_TRUE(Until([&] { return s->Shown(); }));
  Planimator* p = s->GetPlanimator();
  int missing = 0, done = 0;
  p->Play("nowhere", {{p, [&] { ++missing; }}});
  EXPECT_EQ(missing, 1);
  EXPECT_EQ(p->GetStateIndex("hide"), 1);
  p->Play("hide", {{p, [&] { ++done; }}});
  Frame();
  // Part way through the blend the weights share the mixer.
  EXPECT_GT(p->StateWeight("hide"), 0);
  EXPECT_LT(p->StateWeight("hide"), 1);
  EXPECT_NEAR(p->MixerWeight(), 1, 1e-3);
  ASSERT_TRUE(Until([&] { return done == 1; }));
  EXPECT_FALSE(p->Playing());
  EXPECT_FLOAT_EQ(p->StateWeight("hide"), 1);
  // The same state again is no blend; PlayNoRepeat calls back at once.
  p->PlayNoRepeat("hide", {{p, [&] { ++done; }}});
  EXPECT_EQ(done, 2);
  p->Play("pulse", {{p, [&] { ++done; }}});
  Frames(120);
  EXPECT_TRUE(p->Playing());
  EXPECT_EQ(done, 2);
  p->Stop();
  EXPECT_EQ(done, 3);
  EXPECT_FALSE(p->Playing());
}

}  // namespace
