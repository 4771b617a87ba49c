// The lobby's two offer popups. The ad-free offer shows its VIP points and price, says that the
// phone's store sells it, and does not come back once hidden. The notification popup fills its
// texts, icon, discount and time left from the server's notification, leads to the shop, and
// closes at once without a notification.
#include "shop/offers/offer_popups.h"

#include <SDL.h>
#include <gtest/gtest.h>
#include <algorithm>
#include <cmath>
#include <glm/trigonometric.hpp>

#include "../career/offline_lobby_fixture.h"
#include "engine/runtime/scene_object.h"
#include "engine/ui/ui_controls.h"
#include "engine/ui/ui_plate.h"
#include "engine/ui/ui_rect.h"
#include "engine/ui/ui_text.h"
#include "lobby/top_panel.h"
#include "player/settings.h"
#include "rewards/prizes/reward_prize.h"
#include "rewards/views/multi_reward_popup_screen.h"
#include "shop/goods/in_app_price_info_view.h"
#include "shop/goods/shop_scroll_manager.h"
#include "shop/products/subscriptions_popup_screen.h"
#include "shop/screens/shop_scroll_main_screen.h"
#include "ui/canvas/canvas_input_module.h"
#include "ui/screens/ui_manager.h"
#include "wire/GoodPopupPlacement.h"
#include "wire/GoodPrice.h"
#include "wire/GoodPrize.h"
#include "wire/Prize.h"
#include "wire/PurchaseGood.h"
#include "wire/PurchaseGoods.h"
#include "wire/ServerNotification.h"
#include "wire/Variant.h"
#include "wire/codec.h"

namespace {

class OfferPopupsTest : public career_testing::OfflineLobbyTest {
 protected:
  // Wraps a string in a wire variant. A notification's parameter list mixes value kinds, so the
  // tests put these beside a variant that holds an i32.
  static Ptr<wire::Variant> Text(const std::string& text) {
    auto v = New<wire::Variant>();
    v->SetValue_string(text);
    return v;
  }
};

TEST_F(OfferPopupsTest, TheAdFreeOfferSaysTheStoreSellsItAndComesBackNoMoreOnceHidden) {
  auto good = New<wire::PurchaseGood>();
  good->SetId("stv.no_ads");
  auto price = New<wire::GoodPrice>();
  price->SetSku("stv.no_ads");
  // The price counts thousandths of a dollar: 2990 is shown as "$2.99" below.
  price->SetPriceInDollars(2990);
  good->SetPrice(price);
  auto prize = New<wire::Prize>();
  prize->SetVipPoints(30);
  auto entry = New<wire::GoodPrize>();
  entry->SetActive(true);
  entry->SetPrize(prize);
  good->SetPrizes(New<List<Ptr<wire::GoodPrize>>>());
  good->Prizes()->Add(entry);
  // The done action captures this flag by reference, so the test must outlast the popup's closing;
  // its last wait sees to that.
  bool closed = false;
  auto* popup = Ui().Open<PurchasingNoAdsOfferScreen>();
  ASSERT_NE(popup, nullptr);
  auto owner = New<Object>();
  popup->Init(good, wire::GoodPopupPlacement::LOBBY, "",
              {{Keep{owner.get()}, [&] { closed = true; }}}, true);
  ASSERT_EQ(WaitShown<PurchasingNoAdsOfferScreen>(), popup);
  EXPECT_EQ(popup->vipAmount->Text(), "+30");
  EXPECT_EQ(popup->inAppPriceInfo->priceText->Text(), "$2.99");
  EXPECT_TRUE(popup->GameObject()->Find("Panel/StoreOnly")->ActiveSelf());
  // The title reads whole beside the close button, not under it.
  auto rectOf = [&](const char* path) {
    return popup->GameObject()->Find(path)->GetComponent<UiRect>()->WorldRect();
  };
  EXPECT_TRUE(rectOf("Panel/Label-Title").Intersect(rectOf("Panel/Button-Close")).Empty());
  // The picture is for looking at; no check reads it back.
  ui::SavePng(Render(), std::string(STREVO_BINARY_DIR) + "/ui_no_ads_offer.png");
  // As drawn, too: the title's last glyph ends a clear gap before the close button's plate,
  // whose lower corner leans out to the left of its box.
  {
    const ui::Rect title = rectOf("Panel/Label-Title");
    // The search starts at the label's left edge. Glyph corners are measured from that edge, so
    // title.x0 is added to each before it is compared with the button's world position.
    float textEnd = title.x0;
    for (const text::GlyphQuad& g :
         popup->GameObject()->Find("Panel/Label-Title")->GetComponent<UiText>()->Mesh().glyphs)
      for (const glm::vec2& c : g.corner) textEnd = std::max(textEnd, title.x0 + c.x);
    SceneObject* close = popup->GameObject()->Find("Panel/Button-Close");
    const ui::Rect button = rectOf("Panel/Button-Close");
    // The lean is an angle in degrees, and its tangent is the sideways shift per unit of height.
    // Half the height is used because the side tilts about its middle: a lean of 10 on a plate 60
    // high pushes the lower corner 0.176 * 30, about 5.3, to the left.
    const float lean = std::tan(glm::radians(close->GetComponent<UiPlate>()->lean));
    const float plateStart = button.x0 - lean * button.Height() / 2;
    // y grows downwards. A gap measured along x means something only if the title starts above the
    // button's bottom edge, so the test stops here otherwise.
    ASSERT_LT(title.y0, button.y1) << "the title shares its row with the close button";
    EXPECT_GE(plateStart - textEnd, 24.0f)
        << "the title ends at " << textEnd << ", the close button starts at " << plateStart;
  }
  // A second popup covers the offer. The offer must begin to close at once instead of waiting
  // underneath, but its done action is held back until the covering popup has gone, which is why
  // closed is still false after the wait.
  auto* over = Ui().Open<MultiRewardPopupScreen>();
  ASSERT_NE(over, nullptr);
  over->Init("", "", New<List<Ptr<RewardPrize>>>(), true);
  ASSERT_TRUE(Until([&] { return popup->IsClosing() && over->Shown(); }));
  EXPECT_FALSE(closed);
  Escape();
  ASSERT_TRUE(Until([&] { return closed && !Ui().GetScreen<PurchasingNoAdsOfferScreen>(); }));
}

TEST_F(OfferPopupsTest, TheNotificationsOfferFillsItsTextsAndLeadsToTheShop) {
  auto note = New<wire::ServerNotification>();
  auto now = DependencyInjector::Resolve<Settings>()->CurrentServerTimestamp();
  // This is 191250 seconds ahead. The 30 spare seconds keep the label at 7 minutes while the popup
  // opens; without them the first second to pass would turn it to 6.
  note->SetExpirationTime(static_cast<int32_t>(now + 2 * 86400 + 5 * 3600 + 7 * 60 + 30));
  auto discount = New<wire::Variant>();
  discount->SetValue_i32(40);
  note->SetParameters(New<List<Ptr<wire::Variant>>>());
  // The popup reads these by position, so their order matters: 0 is the discount number, 1 the
  // header, 2 and 4 the messages, 3 the discount pattern, 5 the time pattern, 6 the word after it,
  // 7 the button's text and 10 the icon's name. The 40 at 0 goes into "-{0}%" at 3 and gives
  // "-40%".
  for (const Ptr<wire::Variant>& p :
       {discount, Text("Weekend deal"), Text("Gold packs are cheaper"), Text("-{0}%"),
        Text("Only this weekend"), Text("{0}d {1}h {2}m"), Text("left"), Text("To the shop"),
        Text(""), Text(""), Text("cash")})
    note->Parameters()->Add(p);
  auto* popup = Ui().Open<CustomizableOfferPopupController>();
  ASSERT_NE(popup, nullptr);
  // Set straight after opening, before any frame is awaited, because a popup left without a
  // notification closes itself.
  popup->notification = note;
  ASSERT_EQ(WaitShown<CustomizableOfferPopupController>(), popup);
  EXPECT_EQ(popup->labelHeader->Text(), "Weekend deal");
  EXPECT_EQ(popup->labelMessage1->Text(), "Gold packs are cheaper");
  EXPECT_EQ(popup->labelMessage2->Text(), "Only this weekend");
  EXPECT_EQ(popup->labelDiscount->Text(), "-40%");
  EXPECT_EQ(popup->labelMainButtonText->Text(), "To the shop");
  EXPECT_EQ(popup->labelTimeLeft->Text(), "2d 5h 7m left");
  EXPECT_FALSE(popup->icons->Find("gold")->ActiveSelf());
  EXPECT_TRUE(popup->icons->Find("cash")->ActiveSelf());
  ui::SavePng(Render(), std::string(STREVO_BINARY_DIR) + "/ui_customizable_offer.png");
  // Return presses the main button once the keys selected it: the popup goes, the shop opens.
  Ui().InputModule()->SetSelected(popup->GameObject()->Find("Panel/Button-Main"));
  Frames(2);
  Tap(SDL_SCANCODE_RETURN, SDLK_RETURN);
  ASSERT_NE(WaitShown<ShopScrollMainScreen>(), nullptr);
  EXPECT_EQ(Ui().GetScreen<CustomizableOfferPopupController>(), nullptr);
}

TEST_F(OfferPopupsTest, ANotificationNamingNoIconShowsTheFirstAndNoneClosesThePopup) {
  auto note = New<wire::ServerNotification>();
  note->SetParameters(New<List<Ptr<wire::Variant>>>());
  // Index 10 names the icon. No child of icons has this name, so the popup falls back to the gold
  // one.
  for (int i = 0; i < 11; ++i) note->Parameters()->Add(Text(i == 10 ? "unknown_icon" : ""));
  auto* popup = Ui().Open<CustomizableOfferPopupController>();
  ASSERT_NE(popup, nullptr);
  popup->notification = note;
  ASSERT_EQ(WaitShown<CustomizableOfferPopupController>(), popup);
  EXPECT_TRUE(popup->icons->Find("gold")->ActiveSelf());
  // The notification was given no expiration time, so there is no time left to show.
  EXPECT_EQ(popup->labelTimeLeft->Text(), "");
  Escape();
  ASSERT_TRUE(Until([&] { return !Ui().GetScreen<CustomizableOfferPopupController>(); }));

  // This second popup gets no notification and must go without any key being pressed.
  ASSERT_NE(Ui().Open<CustomizableOfferPopupController>(), nullptr);
  ASSERT_TRUE(Until([&] { return !Ui().GetScreen<CustomizableOfferPopupController>(); }));
  // A popup that closes while still opening must also give input back, or the lobby would stop
  // responding.
  EXPECT_TRUE(Ui().IsInputEnabled());
}

// The banner's way to the ad-free offer opens it only while the shop sells the good.
TEST_F(OfferPopupsTest, TheBannerLeadsToTheAdFreeOfferOnlyWhileTheShopSellsIt) {
  auto* bar = Ui().GetTopPanel<TopPanel>();
  ASSERT_NE(bar, nullptr);
  auto shop = DependencyInjector::Resolve<ShopScrollManager>();
  // The first half of the test depends on the offline catalogue lacking this good, so that is
  // checked before the banner is used.
  ASSERT_EQ(shop->TryFindGood("stv.noads.offer"), nullptr);
  bar->OpenBannerNoAdOffer();
  // An absence can only be checked after a popup opened by mistake has had some frames to appear.
  Frames(10);
  EXPECT_EQ(Ui().GetScreen<PurchasingNoAdsOfferScreen>(), nullptr);

  // The good is added to a copy, so the manager's own catalogue changes only through UpdateGoods.
  // Both the catalogue and its list of goods may be null, and each is then created.
  auto goods = shop->PurchaseGoods ? wire::Clone(shop->PurchaseGoods) : New<wire::PurchaseGoods>();
  if (!goods->Goods()) goods->SetGoods(New<List<Ptr<wire::PurchaseGood>>>());
  auto good = New<wire::PurchaseGood>();
  good->SetId("stv.noads.offer");
  good->SetPrice(New<wire::GoodPrice>());
  good->Price()->SetSku("stv.noads.offer");
  good->Price()->SetPriceInDollars(2990);
  goods->Goods()->Add(good);
  shop->UpdateGoods(goods);
  bar->OpenBannerNoAdOffer();
  ASSERT_NE(WaitShown<PurchasingNoAdsOfferScreen>(), nullptr);
}

// The shop button opens no second shop over a store popup that is open already.
TEST_F(OfferPopupsTest, TheShopButtonOpensNoShopOverAnOpenStorePopup) {
  auto* bar = Ui().GetTopPanel<TopPanel>();
  ASSERT_NE(bar, nullptr);
  ASSERT_NE(Ui().Open<SubscriptionsPopupScreen>(), nullptr);
  // The popup has to be fully shown before the shop button's action runs, since it is the open
  // popup that must hold the shop back.
  ASSERT_NE(WaitShown<SubscriptionsPopupScreen>(), nullptr);
  bar->OpenPremiumShop();
  Frames(30);
  EXPECT_EQ(Ui().GetScreen<ShopScrollMainScreen>(), nullptr);
  // The popup must also remain the active screen: the call neither closes nor replaces it. The
  // std::string makes this a comparison of text, not of pointers.
  EXPECT_EQ(Ui().ActiveScreen()->Type().Name(), std::string("SubscriptionsPopupScreen"));
}

}  // namespace
