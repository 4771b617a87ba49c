// A good's view as the shop tile shows it: the wait before the good comes back or runs out,
// painted in the colours of the good's promotion badge.
#include "shop/views/purchase_good_view.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "engine/runtime/resources.h"
#include "engine/runtime/scene_object.h"
#include "engine/runtime/template.h"
#include "engine/ui/ui_canvas.h"
#include "engine/ui/ui_picture.h"
#include "engine/ui/ui_plate.h"
#include "engine/ui/ui_rect.h"
#include "engine/ui/ui_text.h"
#include "player/profile.h"
#include "player/settings.h"
#include "ui/ui_test_fixture.h"
#include "wire/CustomBadge.h"
#include "wire/GoodPromo.h"
#include "wire/PurchaseGood.h"

namespace {

class PurchaseGoodViewTest : public ui::testing::UiScreensTest {
 protected:
  void SetUp() override {
    UiScreensTest::SetUp();
    namespace fs = std::filesystem;
    for (const char* folder : {"shop", "rewards", "inventory"})
      fs::create_directory_symlink(ui::testing::SourceDir() + "/assets/" + folder, root_ / folder);
    settings_ = DependencyInjector::Resolve<Settings>();
    settings_->SetProfile(New<Profile>(settings_.get(), 5, "hash"));
  }
  PurchaseGoodView* MakeView() {
    Ptr<Template> t = Resources::LoadTemplate("shop/good_view");
    Ptr<SceneObject> made = t ? t->Instantiate(Ui().Canvas()->GameObject()) : nullptr;
    return made ? made->GetComponent<PurchaseGoodView>() : nullptr;
  }
  // A good that runs out in an hour.
  Ptr<wire::PurchaseGood> Expiring() {
    auto good = New<wire::PurchaseGood>();
    good->SetId("good");
    good->SetExpirationTimestamp(static_cast<int32_t>(settings_->CurrentServerTimestamp() + 3600));
    return good;
  }
  Ptr<Settings> settings_;
};

TEST_F(PurchaseGoodViewTest, TheTimerTakesThePromotionBadgesColoursOrTheDefaults) {
  struct Case {
    const char* name;
    bool badge, text, background;
  };
  const Case cases[] = {{"no promotion", false, false, false},
                        {"a badge of both colours", true, true, true},
                        {"a badge of a text colour only", true, true, false}};
  for (const Case& c : cases) {
    PurchaseGoodView* view = MakeView();
    ASSERT_NE(view, nullptr);
    PurchaseGoodRestrictionsView& restrictions = *view->restrictionsView;
    Ptr<wire::PurchaseGood> good = Expiring();
    if (c.badge) {
      auto promo = New<wire::GoodPromo>();
      promo->SetBadge(New<wire::CustomBadge>());
      if (c.text) promo->Badge()->SetTextColor(0x00FF00);        // green
      if (c.background) promo->Badge()->SetBkgrColor(0x0000FF);  // red: its lowest byte
      good->SetPromo(promo);
    }
    view->Init(good, true, true, "", false, true);
    ASSERT_TRUE(restrictions.timerRoot->ActiveSelf()) << c.name;
    const UiColor text = c.text ? UiColor(0x00FF00FF) : restrictions.defaultMarkerTextColor;
    const std::string background =
        c.background ? "#FF0000" : restrictions.defaultMarkerBackgroundColor;
    EXPECT_EQ(restrictions.timerText->Color(), text) << c.name;
    EXPECT_EQ(restrictions.timerMarkerText->Color(), text) << c.name;
    EXPECT_EQ(restrictions.timerBackground->fill, background) << c.name;
    Destroy(view->GameObject());
  }
}

// A sold-out good is dimmed under its lock, and the lock keeps off the middle of the first
// prize's picture, so the player still sees what the good gives.
TEST_F(PurchaseGoodViewTest, ASoldOutGoodsLockLeavesThePrizesPictureClear) {
  PurchaseGoodView* view = MakeView();
  ASSERT_NE(view, nullptr);
  Ptr<wire::PurchaseGood> good = Expiring();
  good->SetPurchaseTimesLimit(1);
  good->SetPurchasedTimes(1);
  view->Init(good, true, true, "", false, true);
  PurchaseGoodRestrictionsView& restrictions = *view->restrictionsView;
  ASSERT_TRUE(restrictions.lockRoot->ActiveSelf());
  EXPECT_FALSE(restrictions.lockText->Text().empty());
  SceneObject* picture = view->GameObject()->Find("Prize/Main/Image");
  ASSERT_NE(picture, nullptr);
  // The first prize's picture, where a prize gives one.
  for (SceneObject* o = picture; o && o != view->GameObject(); o = o->Parent()) o->SetActive(true);
  Ui().Canvas()->Rebuild();
  const UiPicture* lock = restrictions.lockRoot->GetComponentInChildren<UiPicture>();
  ASSERT_NE(lock, nullptr);
  const ui::Rect icon = lock->GameObject()->GetComponent<UiRect>()->WorldRect();
  const ui::Rect prize = picture->GetComponent<UiRect>()->WorldRect();
  EXPECT_FALSE(icon.Contains(prize.Center()))
      << "the lock at " << icon.y0 << ".." << icon.y1 << " covers the picture's middle at "
      << prize.Center().y;
  // The lock stands on its text's line.
  const ui::Rect line = restrictions.lockText->GameObject()->GetComponent<UiRect>()->WorldRect();
  EXPECT_GE(icon.Center().y, line.y0);
  EXPECT_LE(icon.Center().y, line.y1);
  Destroy(view->GameObject());
}

}  // namespace
