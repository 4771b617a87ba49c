// The not-enough popups through real clicks and keys: which way out they offer (the shop, or a
// video that covers the amount), what each answer fires, and the funds-and-parts popup's cards.
#include <gtest/gtest.h>

#include <filesystem>

#include "core/device/system_tools.h"
#include "engine/runtime/scene_object.h"
#include "engine/ui/ui_controls.h"
#include "engine/ui/ui_rect.h"
#include "engine/ui/ui_text.h"
#include "player/config.h"
#include "player/profile.h"
#include "player/settings.h"
#include "player/settings_loader.h"
#include "rewards/views/reward_views.h"
#include "services/video_offers_manager.h"
#include "shop/not_enough/no_enough_currency.h"
#include "shop/not_enough/not_enough_funds_and_consumables_screen.h"
#include "shop/premium/product_list_popup_screen.h"
#include "shop/screens/shop_scroll_main_screen.h"
#include "ui/ui_test_fixture.h"
#include "ui/widgets/ticker.h"
#include "wire/Config.h"
#include "wire/Consumable.h"
#include "wire/Price.h"
#include "wire/VideoOfferConfig.h"
#include "wire/VideoOfferTypeConfig.h"

namespace {

// Video offers as on a phone, where the ad network runs.
class PhoneVideoOffers : public VideoOffersManager {
 public:
  // Without this the video button could not be tested, as the tests do not run on a phone with
  // ads.
  bool IsSupported() override { return true; }
};

// Runs the popups in the real screen stack, with the shop and rewards folders copied in for their
// templates and a profile of its own. Helpers wait for screens, count answers and switch the cash
// video offer on.
class NotEnoughScreensTest : public ui::testing::UiScreensTest {
 protected:
  void SetUp() override {
    UiScreensTest::SetUp();
    for (const char* folder : {"shop", "rewards"}) {
      CopyGameFolder(folder);
    }
    settings_ = DependencyInjector::Resolve<Settings>();
    settings_->SetProfile(New<Profile>(settings_.get(), 3, "hash"));
    // The replacement is made before a popup is opened, since the popup decides between shop and
    // video when it is initialised.
    DependencyInjector::ReplaceComponent<VideoOffersManager>(New<PhoneVideoOffers>());
    Ui();
  }
  void TearDown() override {
    // Pending work of the settings loader is let finish, for at most five seconds, before the base
    // class takes the screens down.
    Settings::Loader().Drain(std::chrono::seconds(5));
    UiScreensTest::TearDown();
  }
  // The cash video offer, running and covering up to maxAmount.
  void OfferCashVideo(int32_t maxAmount) {
    auto types = New<Map<wire::VideoOfferType, Ptr<wire::VideoOfferTypeConfig>>>();
    auto entry = New<wire::VideoOfferTypeConfig>();
    entry->SetActive(true);
    // The limit is inclusive of smaller amounts: with 500 a shortfall of 300 is covered and one of
    // 600 is not.
    entry->SetMaxAmount(maxAmount);
    types->Set(wire::VideoOfferType::NOT_ENOUGH_CASH, entry);
    auto config = New<wire::VideoOfferConfig>();
    config->SetTypeConfigs(types);
    settings_->Config()->SetVideoOfferConfig(config);
  }
  template <class T>
  T* Shown() {
    // Waits until the screen exists and is shown. If the wait runs out, the return value is null
    // or a screen not yet shown, so callers check it before use.
    Until([this] { return Ui().GetScreen<T>() && Ui().GetScreen<T>()->Shown(); });
    return Ui().GetScreen<T>();
  }
  // The counter is captured by reference and must outlive the popup that holds the callback.
  Callback<> Count(int& n) {
    return {{Keep{settings_}, [&n] { ++n; }}};
  }
  // A missing button counts as hidden.
  static bool Visible(UiButton* button) { return button && button->GameObject()->ActiveSelf(); }

  Ptr<Settings> settings_;
};

// A video is offered when three things hold: the caller allows it, the missing amount is above
// zero, and an offer covers it. So 300 of 500 gives the video, while 600 of 500, 0, -40, a
// caller's refusal and a missing offer give the shop. The two buttons exclude each other, which is
// why both are checked.
TEST_F(NotEnoughScreensTest, TheVideoStandsInForTheShopOnlyWhenItCoversAPositiveAmount) {
  struct Case {
    int32_t missing;
    bool allowVideo;
    int32_t maxAmount;  // 0: no offer at all
    bool video;
  } cases[] = {
      {300, true, 500, true},  {300, false, 500, false}, {0, true, 500, false},
      {600, true, 500, false}, {300, true, 0, false},    {-40, true, 500, false},
  };
  for (const Case& c : cases) {
    if (c.maxAmount)
      OfferCashVideo(c.maxAmount);
    else
      settings_->Config()->SetVideoOfferConfig(nullptr);
    // The offer is configured before this call, and the callbacks are left empty because this test
    // looks at the buttons alone.
    Ui().Open<NotEnoughFundsScreen>()->Init(c.missing, {}, {}, c.allowVideo);
    NotEnoughFundsScreen* popup = Shown<NotEnoughFundsScreen>();
    ASSERT_TRUE(popup);
    EXPECT_EQ(Visible(popup->_adsButton.get()), c.video) << c.missing << " of " << c.maxAmount;
    EXPECT_EQ(Visible(popup->_shopButton.get()), !c.video) << c.missing << " of " << c.maxAmount;
    popup->CloseScreenImmediate();
    // The closed popup gets two frames to go, so that the next round does not pick it up in place
    // of its own.
    Frames(2);
  }
}

// The shop callback waits until the player leaves the shop: both counters are still 0 while it is
// open, and Escape there brings shop to 1. Closing a popup directly counts as cancel instead.
TEST_F(NotEnoughScreensTest, TheShopButtonOpensTheShopAndLeavingItAnswersOnce) {
  int shop = 0, cancel = 0;
  Ui().Open<NotEnoughPremiumScreen>()->Init(120, Count(shop), Count(cancel), false);
  NotEnoughPremiumScreen* popup = Shown<NotEnoughPremiumScreen>();
  ASSERT_TRUE(popup);
  ASSERT_TRUE(popup->_reward);
  // Looks for the number inside the text, so whatever stands around it does not matter.
  EXPECT_NE(popup->_reward->prizeCount->Text().find("120"), std::string::npos);
  ui::SavePng(Render(), std::string(STREVO_BINARY_DIR) + "/not_enough_premium.png");
  Click(popup->_shopButton->GameObject());
  EXPECT_TRUE(Until([this] { return Ui().GetScreen<NotEnoughPremiumScreen>() == nullptr; }));
  ASSERT_TRUE(Shown<ShopScrollMainScreen>());
  EXPECT_EQ(shop, 0);
  EXPECT_EQ(cancel, 0);
  Escape();
  EXPECT_TRUE(Until([this] { return Ui().GetScreen<ShopScrollMainScreen>() == nullptr; }));
  EXPECT_EQ(shop, 1);
  EXPECT_EQ(cancel, 0);

  Ui().Open<NotEnoughFundsScreen>()->Init(40, Count(shop), Count(cancel), false);
  ASSERT_TRUE(Shown<NotEnoughFundsScreen>());
  Escape();
  EXPECT_TRUE(Until([this] { return Ui().GetScreen<NotEnoughFundsScreen>() == nullptr; }));
  // The counters carry on from the first popup, so shop staying at 1 shows that this one fired
  // cancel alone.
  EXPECT_EQ(cancel, 1);
  EXPECT_EQ(shop, 1);
}

TEST_F(NotEnoughScreensTest, TheShopButtonBringsAShopUnderOtherScreensForward) {
  // The VIP time list opened from the shop: the shop is on the stack, hidden beneath it.
  Ui().Open<ShopScrollMainScreen>();
  ShopScrollMainScreen* shopScreen = Shown<ShopScrollMainScreen>();
  ASSERT_TRUE(shopScreen);
  Ui().Open<ProductListPopupScreen>();
  ASSERT_TRUE(Shown<ProductListPopupScreen>());
  // Makes sure the shop really is hidden, as otherwise the checks after the key press would prove
  // nothing.
  ASSERT_FALSE(shopScreen->Shown());
  int shop = 0, cancel = 0;
  Ui().Open<NotEnoughPremiumScreen>()->Init(120, Count(shop), Count(cancel), false);
  NotEnoughPremiumScreen* popup = Shown<NotEnoughPremiumScreen>();
  ASSERT_TRUE(popup);
  // By keys: the first key brings up the popup's selection on its shop button; Return presses
  // it.
  Tap(SDL_SCANCODE_DOWN, SDLK_DOWN);
  // Return acts on the selected object, so the selection is checked before the key is pressed.
  ASSERT_EQ(Ui().InputModule()->Selected(), popup->_shopButton->GameObject());
  Tap(SDL_SCANCODE_RETURN, SDLK_RETURN);
  EXPECT_TRUE(Until([this] { return Ui().GetScreen<ProductListPopupScreen>() == nullptr; }));
  EXPECT_TRUE(Until([shopScreen] { return shopScreen->Shown(); }));
  // The active screen must be the very shop opened at the start, not a second one on top; the list
  // above it has been closed.
  EXPECT_EQ(Ui().ActiveScreen(), shopScreen);
  EXPECT_EQ(shop, 0);
  EXPECT_EQ(cancel, 0);
  Escape();
  EXPECT_TRUE(Until([this] { return Ui().GetScreen<ShopScrollMainScreen>() == nullptr; }));
  EXPECT_EQ(shop, 1);
  EXPECT_EQ(cancel, 0);
}

// Cards stand for kinds, not pieces: 200 cash and 2 kits of one kind make two cards. The accept
// button and Escape each answer, but a popup gives one answer in total.
TEST_F(NotEnoughScreensTest, FundsAndPartsShowsACardPerMissingKindAndAnswersOnce) {
  auto missing = New<wire::Price>();
  missing->SetAmount(200);
  auto parts = New<Map<wire::Consumable, int32_t>>();
  parts->Set(wire::Consumable::ENGINE_UPGRADE_KIT, 2);
  missing->SetConsumables(parts);
  auto required = New<wire::Price>();
  required->SetPremiumAmount(35);
  int ok = 0, cancel = 0;
  Ui().Open<NotEnoughFundsAndConsumablesScreen>()->Init(missing, required, Count(ok),
                                                        Count(cancel));
  auto* popup = Shown<NotEnoughFundsAndConsumablesScreen>();
  ASSERT_TRUE(popup);
  SceneObject* cards = popup->_resourcesForUpgrade->_rewardParent.get();
  ASSERT_EQ(cards->ChildCount(), 2u);
  // The cash card comes first, ahead of the parts.
  EXPECT_NE(cards->Child(0)->GetComponent<BigRewardController>()->prizeCount->Text().find("200"),
            std::string::npos);
  EXPECT_NE(popup->_premiumLabel->Text().find("35"), std::string::npos);
  // Each card stands between the title and the two buttons, on the panel.
  Frames(2);
  auto rectOf = [](SceneObject* o) { return o->GetComponent<UiRect>()->WorldRect(); };
  const ui::Rect title = rectOf(popup->GameObject()->Find("Panel/Title"));
  const ui::Rect pay = rectOf(popup->_acceptButton->GameObject());
  const ui::Rect panel = rectOf(popup->GameObject()->Find("Panel"));
  for (int i = 0; i < cards->ChildCount(); ++i) {
    const ui::Rect card = rectOf(cards->Child(i));
    // Heights grow downwards, so a card whose y0 is at or past the title's y1 starts below the
    // title.
    EXPECT_GE(card.y0, title.y1) << i;
    EXPECT_LE(card.y1, pay.y0) << i;
    EXPECT_LE(card.y1, panel.y1) << i;
  }
  ui::SavePng(Render(), std::string(STREVO_BINARY_DIR) + "/not_enough_parts.png");
  Click(popup->_acceptButton->GameObject());
  // Escape follows the click at once, while the popup may still be closing; it must not add a
  // cancel to the answer already given.
  Escape();
  EXPECT_TRUE(
      Until([this] { return Ui().GetScreen<NotEnoughFundsAndConsumablesScreen>() == nullptr; }));
  EXPECT_EQ(ok, 1);
  EXPECT_EQ(cancel, 0);

  // With the cash amount at 0 its card goes away and the kit's card remains. The empty callbacks
  // leave the counters untouched for the last part.
  missing->SetAmount(0);
  Ui().Open<NotEnoughFundsAndConsumablesScreen>()->Init(missing, required, {}, {});
  popup = Shown<NotEnoughFundsAndConsumablesScreen>();
  ASSERT_TRUE(popup);
  EXPECT_EQ(popup->_resourcesForUpgrade->_rewardParent->ChildCount(), 1u);
  Escape();
  EXPECT_TRUE(
      Until([this] { return Ui().GetScreen<NotEnoughFundsAndConsumablesScreen>() == nullptr; }));

  // A popup made without the block of cards still shows its price and answers.
  auto* bare = Ui().Open<NotEnoughFundsAndConsumablesScreen>();
  ASSERT_TRUE(bare);
  // Has to be cleared between Open and Init, as Init is where the cards would be filled in.
  bare->_resourcesForUpgrade = nullptr;
  EXPECT_NO_THROW(bare->Init(missing, required, Count(ok), Count(cancel)));
  ASSERT_TRUE(Shown<NotEnoughFundsAndConsumablesScreen>());
  EXPECT_NE(bare->_premiumLabel->Text().find("35"), std::string::npos);
  Escape();
  EXPECT_TRUE(
      Until([this] { return Ui().GetScreen<NotEnoughFundsAndConsumablesScreen>() == nullptr; }));
  EXPECT_EQ(ok, 1);
  // This cancel comes from the last popup; ok is still the 1 from the first.
  EXPECT_EQ(cancel, 1);
}

// Designer blocks bind the missing amount and its premium price by these names.
TEST(ViewDataNotEnoughTest, BindsTheMissingAmountAndItsPremiumPriceByName) {
  auto context = New<ViewDataNotEnough>();
  // The cast gives null both for an unknown name and for a member that is not a property, so the
  // checks below cover either case.
  auto* needed = dynamic_cast<PropertyBase*>(context->FindMember("NeededMoney"));
  auto* premium = dynamic_cast<PropertyBase*>(context->FindMember("Premium"));
  ASSERT_NE(needed, nullptr);
  ASSERT_NE(premium, nullptr);
  // Before anything is set the amount is an empty text and the premium price is the number 0.
  EXPECT_EQ(needed->Get().AsString(), "");
  EXPECT_EQ(premium->Get().AsInt(), 0);
  EXPECT_TRUE(premium->SetFromText("125"));
  // Reading the value from the context itself shows that the member found by name is its own
  // property and not a copy, and that the text 125 was turned into a number.
  EXPECT_EQ(context->PremiumProperty.Get(), 125);
}

}  // namespace
