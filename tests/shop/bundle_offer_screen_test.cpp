// The bundle offer over the lobby: the goods popups of a place open their due goods in it one
// after another; it shows the good with its price and a page of all its prizes behind the info
// button, and once covered it closes instead of coming back.
#include "shop/goods/bundle_offer_screen.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "../career/offline_lobby_fixture.h"
#include "engine/runtime/scene_object.h"
#include "engine/ui/ui_controls.h"
#include "rewards/prizes/reward_prize.h"
#include "rewards/views/multi_reward_popup_screen.h"
#include "rewards/views/reward_views.h"
#include "shop/goods/purchase_good_popup_placement.h"
#include "shop/goods/shop_scroll_manager.h"
#include "shop/views/prize_placement_views.h"
#include "shop/views/purchase_good_prize_view.h"
#include "ui/canvas/canvas_input_module.h"
#include "ui/screens/ui_manager.h"
#include "wire/GoodPopPlaceConfig.h"
#include "wire/GoodPopPlacesConfig.h"
#include "wire/GoodPopup.h"
#include "wire/GoodPopupConditions.h"
#include "wire/GoodPrice.h"
#include "wire/GoodPrize.h"
#include "wire/Price.h"
#include "wire/Prize.h"
#include "wire/PurchaseGood.h"
#include "wire/PurchaseGoods.h"
#include "wire/Variant.h"

namespace {

using Place = wire::GoodPopupPlacement;

class BundleOfferScreenTest : public career_testing::OfflineLobbyTest {
 protected:
  // A good whose one prize holds `funds`, and `premium`, VIP points and season points when
  // they are above 0: one prize card for each.
  static Ptr<wire::PurchaseGood> Good(const std::string& id, int32_t funds, int32_t premium,
                                      int32_t vip, int32_t season) {
    auto prize = New<wire::Prize>();
    prize->SetFunds(funds);
    if (premium > 0) prize->SetPremiumFunds(premium);
    if (vip > 0) prize->SetVipPoints(vip);
    if (season > 0) prize->SetSeasonPoints(season);
    auto entry = New<wire::GoodPrize>();
    entry->SetActive(true);
    entry->SetPrize(prize);
    auto good = New<wire::PurchaseGood>();
    good->SetId(id);
    auto name = New<wire::Variant>();
    name->SetValue_string("Weekend pack");
    good->SetLocalizedName(name);
    auto cost = New<wire::Price>();
    cost->SetPremiumAmount(40);
    good->SetPrice(New<wire::GoodPrice>());
    good->Price()->SetPrice(cost);
    good->SetPrizes(New<List<Ptr<wire::GoodPrize>>>());
    good->Prizes()->Add(entry);
    return good;
  }
  // The catalogue with these goods, each a popup of the garage due at every visit.
  Ptr<ShopScrollManager> Catalogue(std::initializer_list<Ptr<wire::PurchaseGood>> goods) {
    auto catalogue = New<wire::PurchaseGoods>();
    catalogue->SetGoods(New<List<Ptr<wire::PurchaseGood>>>());
    auto place = New<wire::GoodPopPlaceConfig>();
    place->SetPopups(New<List<Ptr<wire::GoodPopup>>>());
    for (const Ptr<wire::PurchaseGood>& good : goods) {
      catalogue->Goods()->Add(good);
      auto conditions = New<wire::GoodPopupConditions>();
      conditions->SetActive(true);
      conditions->SetShowTimesTotal(5);
      auto popup = New<wire::GoodPopup>();
      popup->SetGoodId(good->Id());
      popup->SetConditions(conditions);
      place->Popups()->Add(popup);
    }
    catalogue->SetPopPlaces(New<wire::GoodPopPlacesConfig>());
    catalogue->PopPlaces()->SetPlaces(New<Map<Place, Ptr<wire::GoodPopPlaceConfig>>>());
    catalogue->PopPlaces()->Places()->Set(Place::GARAGE, place);
    auto shop = DependencyInjector::Resolve<ShopScrollManager>();
    shop->UpdateGoods(catalogue);
    return shop;
  }
  BundleOfferScreen* WaitBundle(const std::string& goodId) {
    BundleOfferScreen* screen = nullptr;
    EXPECT_TRUE(Until([&] {
      screen = Ui().GetScreen<BundleOfferScreen>();
      return screen && screen->Shown() && Ui().IsInputEnabled() && screen->PurchaseGood() &&
             screen->PurchaseGood()->Id() == goodId;
    })) << goodId;
    return screen;
  }
  static int Cards(const BundleOfferScreen& screen) {
    int n = 0;
    for (const Ptr<SceneObject>& child : screen.prizeAllView->root->Children())
      if (child && child->GetComponent<BigRewardController>()) ++n;
    return n;
  }
};

// Two due goods open one after the other, each as a popup of the place; the showing ends once
// the second is closed. The first, with four prizes, has the info and see-more buttons and its
// prizes page (by mouse); the second, with one prize, has neither (closed by keys).
TEST_F(BundleOfferScreenTest, ThePlacesGoodsOpenOneAfterAnotherWithTheirPrizes) {
  auto shop = Catalogue({Good("pack", 1000, 50, 30, 5), Good("cash", 2000, 0, 0, 0)});
  auto placement = New<PurchaseGoodPopupPlacement>(Place::GARAGE);
  int ended = 0;
  auto owner = New<Object>();
  placement->Show(&Ui(), shop.get(), {{Keep{owner.get()}, [&] { ++ended; }}});

  BundleOfferScreen* first = WaitBundle("pack");
  ASSERT_NE(first, nullptr);
  EXPECT_TRUE(first->isPopup);
  EXPECT_EQ(first->placement, Place::GARAGE);
  EXPECT_EQ(first->prizeAllView->PrizeCountCreated, 4);
  EXPECT_TRUE(first->infoButtonRoot->ActiveSelf());
  EXPECT_TRUE(first->seeMoreButtonRoot->ActiveSelf()) << "four prizes, three small rewards";
  EXPECT_FALSE(first->PrizesPageShown());
  EXPECT_EQ(Cards(*first), 4);
  ui::SavePng(Render(), std::string(STREVO_BINARY_DIR) + "/ui_bundle_offer.png");
  Frames(20);
  Click(first->infoButton->GameObject());
  ASSERT_TRUE(Until([&] { return first->PrizesPageShown(); }));
  EXPECT_FALSE(first->pageMainRoot->ActiveSelf());
  EXPECT_FALSE(first->buttonsRoot->ActiveSelf());
  Frames(2);
  ui::SavePng(Render(), std::string(STREVO_BINARY_DIR) + "/ui_bundle_offer_prizes.png");
  Frames(20);
  Click(first->infoButton->GameObject());
  ASSERT_TRUE(Until([&] { return first->pageMainRoot->ActiveSelf(); }));
  EXPECT_FALSE(first->PrizesPageShown());
  EXPECT_EQ(ended, 0);
  Frames(20);
  Click(first->GameObject()->Find("Panel/Button-Close"));

  BundleOfferScreen* second = WaitBundle("cash");
  ASSERT_NE(second, nullptr);
  EXPECT_EQ(second->prizeAllView->PrizeCountCreated, 1);
  EXPECT_FALSE(second->infoButtonRoot->ActiveSelf());
  EXPECT_FALSE(second->seeMoreButtonRoot->ActiveSelf());
  EXPECT_EQ(ended, 0);
  Frames(20);
  Escape();
  ASSERT_TRUE(Until([&] { return ended == 1 && !Ui().GetScreen<BundleOfferScreen>(); }));
  EXPECT_TRUE(Until([&] { return Ui().IsInputEnabled(); }));
  EXPECT_TRUE(placement->PurchaseGoods().empty());

  // Both were opened by this queue: the next visit counts them and opens nothing.
  placement->Show(&Ui(), shop.get(), {{Keep{owner.get()}, [&] { ++ended; }}});
  EXPECT_EQ(ended, 2);
  Frames(5);
  EXPECT_EQ(Ui().GetScreen<BundleOfferScreen>(), nullptr);
}

// A good whose own offer screen names no class opens in the bundle offer; covered by another
// screen, the offer closes once it would come back, and the showing goes on.
TEST_F(BundleOfferScreenTest, AnUnknownOfferScreenOpensTheBundleWhichClosesOnceCovered) {
  auto good = Good("odd", 500, 0, 0, 0);
  good->SetSpecialViewPrefab("NoSuchOfferScreen");
  auto shop = Catalogue({good});
  auto placement = New<PurchaseGoodPopupPlacement>(Place::GARAGE);
  int ended = 0;
  auto owner = New<Object>();
  placement->Show(&Ui(), shop.get(), {{Keep{owner.get()}, [&] { ++ended; }}});
  BundleOfferScreen* bundle = WaitBundle("odd");
  ASSERT_NE(bundle, nullptr);
  // Whoever listens for shown screens (the pictures of a test run) only hears of live ones.
  std::vector<std::string> shownAfterClosing;
  Ui().OnScreenShown +=
      {owner.get(), [&](ScreenController* screen) {
         auto in = [screen](const std::vector<Ref<ScreenController>>& list) {
           return std::any_of(list.begin(), list.end(),
                              [&](const auto& s) { return s.get() == screen; });
         };
         const bool listed = in(Ui().Screens()) || in(Ui().MixedScreensWithToolkit());
         if (!listed || !screen->GameObject())
           shownAfterClosing.push_back(screen->GameObject() ? screen->GameObject()->Name() : "?");
       }};
  auto* over = Ui().Open<MultiRewardPopupScreen>();
  ASSERT_NE(over, nullptr);
  over->Init("", "", New<List<Ptr<RewardPrize>>>(), true);
  ASSERT_TRUE(Until([&] { return bundle->IsClosing() && over->Shown(); }));
  EXPECT_EQ(ended, 0);
  Frames(20);
  Escape();
  ASSERT_TRUE(Until([&] { return ended == 1 && !Ui().GetScreen<BundleOfferScreen>(); }));
  EXPECT_TRUE(Until([&] { return Ui().IsInputEnabled(); }));
  EXPECT_TRUE(shownAfterClosing.empty()) << shownAfterClosing.front();
  Ui().OnScreenShown.RemoveOwner(owner.get());
}

}  // namespace
