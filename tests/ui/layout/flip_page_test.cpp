// Flipped pages: set-up from the template (skipped children, mirrored exit side), an animated
// change that ends once both slides have, refused changes, and a change at once that cuts a
// running one short without its callback.
#include "ui/layout/flip_page.h"

#include <gtest/gtest.h>

#include "engine/runtime/scene_object.h"
#include "engine/ui/ui_fixture.h"
#include "engine/ui/ui_rect.h"
#include "ui/animation/tweens.h"

namespace {

using ui::testing::UiFixture;

class FlipPageTest : public ::testing::Test {
 protected:
  FlipPage* Make(OutOfScreenCoord out, bool fromCode) {
    holder_ = f_.Element("Flip", nullptr, Anchor::center, {0, 0}, {400, 300});
    SceneObject* root =
        f_.Element("Pages", holder_.get(), Anchor::center, {0, 0}, {400, 300}).get();
    for (const char* n : {"Page-0", "Arrows-pages-swap-skip", "Page-1", "Page-2"}) {
      pages_.push_back(f_.Element(n, root, Anchor::center, {0, 0}, {400, 300}).get());
    }
    holder_->SetActive(false);  // set up before waking
    auto* tpl = holder_->AddComponent<AutoPosition>().get();
    tpl->from = {600, 0};
    tpl->to = {0, 0};
    tpl->time = 0.25f;
    tpl->runOnStart = false;
    auto* flip = holder_->AddComponent<FlipPage>().get();
    flip->pagesRoot = root;
    flip->animTemplate = tpl;
    flip->outCoordType = out;
    flip->InitFromCode = fromCode;
    holder_->SetActive(true);
    return flip;
  }
  void Frames(int n) {
    for (int i = 0; i < n; ++i) f_.runtime().Frame();
  }
  glm::vec2 Pos(int page) { return pages_[size_t(page)]->GetComponent<UiRect>()->Pos(); }
  bool Active(int page) { return pages_[size_t(page)]->ActiveSelf(); }

  UiFixture f_;
  Ptr<SceneObject> holder_;
  std::vector<SceneObject*> pages_;  // 0, skip, 1, 2
};

TEST_F(FlipPageTest, SetsUpFromTheTemplateAndFlipsAnimated) {
  FlipPage* flip = Make(OutOfScreenCoord::OtherSideOfIn, false);
  ASSERT_TRUE(flip->Initialized());
  EXPECT_EQ(flip->Count(), 3);
  EXPECT_EQ(flip->OutSide(), glm::vec2(-600, 0));
  EXPECT_FALSE(flip->animTemplate);
  EXPECT_EQ(holder_->GetComponents<AutoPosition>().size(), 2u);
  EXPECT_TRUE(Active(0));
  EXPECT_TRUE(Active(1));  // not a page: left alone
  EXPECT_FALSE(Active(2));

  int done = 0;
  flip->NextPage({{flip, [&done] { ++done; }}});
  EXPECT_TRUE(flip->Animating);
  EXPECT_TRUE(Active(2));
  flip->NextPage({{flip, [&done] { done += 100; }}});  // refused while animating
  flip->GoToPage(7, {{flip, [&done] { done += 100; }}});
  Frames(8);
  EXPECT_GT(Pos(2).x, 0);
  EXPECT_LT(Pos(0).x, 0);
  Frames(20);
  EXPECT_EQ(done, 1);
  EXPECT_FALSE(flip->Animating);
  EXPECT_EQ(flip->CurrentPage, 1);
  EXPECT_FALSE(Active(0));
  EXPECT_EQ(Pos(2), glm::vec2(0, 0));
  EXPECT_EQ(Pos(0), glm::vec2(-600, 0));

  flip->GoToPage(1, {{flip, [&done] { done += 100; }}});  // the current page
  flip->PrevPage();
  Frames(30);
  EXPECT_EQ(flip->CurrentPage, 0);
  EXPECT_EQ(done, 1);
}

TEST_F(FlipPageTest, AChangeAtOnceCutsARunningFlipShort) {
  FlipPage* flip = Make(OutOfScreenCoord::SameAsIn, true);
  EXPECT_FALSE(flip->Initialized());
  int done = 0;
  flip->GoToPageImmediate(2);  // the first call sets up with that page
  EXPECT_EQ(flip->CurrentPage, 2);
  EXPECT_EQ(flip->OutSide(), glm::vec2(600, 0));
  EXPECT_TRUE(Active(3));
  EXPECT_FALSE(Active(0));

  flip->GoToPage(0, {{flip, [&done] { ++done; }}});
  Frames(5);
  flip->GoToPageImmediate(1);
  EXPECT_FALSE(flip->Animating);
  EXPECT_EQ(flip->CurrentPage, 1);
  EXPECT_TRUE(Active(2));
  EXPECT_FALSE(Active(3));
  EXPECT_FALSE(Active(0));  // the page that was sliding in is put away too
  EXPECT_EQ(Pos(2), glm::vec2(0, 0));
  Frames(30);
  EXPECT_EQ(done, 0);
  flip->GoToPageImmediate(9);  // no such page: nothing changes
  EXPECT_EQ(flip->CurrentPage, 1);
}

}  // namespace
