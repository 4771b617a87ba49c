// The premium store on the offline world's catalogue: its gold and cash packs in their places
// with amounts, bonus, badge and store price; the page selectors and the special marks; a
// special offer's bonus on a pack; the prize boxes and the luxury page's tiles.
#include "shop/premium/premium_screen.h"
#include "player/config.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include "../career/offline_lobby_fixture.h"
#include "engine/runtime/scene_object.h"
#include "engine/ui/ui_canvas.h"
#include "engine/ui/ui_controls.h"
#include "engine/ui/ui_graphic.h"
#include "engine/ui/ui_plate.h"
#include "engine/ui/ui_rect.h"
#include "engine/ui/ui_text.h"
#include "offline/shop/offline_subscriptions_manager.h"
#include "offline/shop/offline_vip_manager.h"
#include "player/profile.h"
#include "player/settings.h"
#include "rewards/prize_boxes/chest_popup_screen.h"
#include "rewards/vip/vip_manager.h"
#include "shop/goods/emoji_pack_product_tile.h"
#include "shop/goods/in_app_purchase_manager.h"
#include "shop/not_enough/no_enough_currency.h"
#include "shop/premium/product_list_popup_screen.h"
#include "shop/premium/product_tile_placeholder.h"
#include "shop/products/product_tile_career_offer.h"
#include "shop/products/product_tile_currency.h"
#include "shop/products/product_tile_license_unlock.h"
#include "shop/products/product_tile_loader.h"
#include "shop/products/product_tile_prizebox.h"
#include "shop/products/product_tile_reward.h"
#include "shop/products/product_tile_subscription.h"
#include "shop/products/shop_scroll_race_pass.h"
#include "shop/products/subscriptions_popup_screen.h"
#include "social/tickers/tickers_manager.h"
#include "ui/canvas/canvas_group.h"
#include "ui/canvas/canvas_input_module.h"
#include "ui/canvas/scroll_snap_rect.h"
#include "ui/canvas/snap_list.h"
#include "ui/drawn_glyphs.h"
#include "ui/screens/ui_manager.h"
#include "ui/text/localization.h"
#include "ui/widgets/ticker.h"
#include "ui/widgets/timer.h"
#include "wire/Bonus.h"
#include "wire/BonusPrize.h"
#include "wire/BonusType.h"
#include "wire/BonusesConfig.h"
#include "wire/Config.h"
#include "wire/InAppPurchaseOffer.h"
#include "wire/License.h"
#include "wire/Platform.h"
#include "wire/Prize.h"
#include "wire/Profile.h"
#include "wire/ProfileSubscriptions.h"
#include "wire/PurchaseGood.h"
#include "wire/PurchaseProduct.h"
#include "wire/SpecialOffer.h"
#include "wire/Subscription.h"
#include "wire/SubscriptionSubType.h"
#include "wire/SubscriptionType.h"
#include "wire/SubscriptionTypeV2.h"
#include "wire/SubscriptionV2.h"
#include "wire/VipStatusPurchase.h"

namespace {

class PremiumScreenTest : public career_testing::OfflineLobbyTest {
 protected:
  PremiumScreen* Open() {
    PremiumScreen* premium = Ui().Open<PremiumScreen>();
    EXPECT_NE(premium, nullptr);
    if (!premium) return nullptr;
    EXPECT_TRUE(Until([&] { return premium->Shown() && Ui().IsInputEnabled(); }));
    return premium;
  }
  static Ptr<InAppProductInfo> Product(const std::string& id) {
    return DependencyInjector::Resolve<InAppPurchaseManager>()->FindProductDescriptor(id);
  }
};

TEST_F(PremiumScreenTest, TheGoldPageFillsItsPlacesWithThePacksAndHidesTheRest) {
  PremiumScreen* premium = Open();
  ASSERT_NE(premium, nullptr);
  const auto& tiles = premium->goldPage->LoadedTiles();
  ASSERT_EQ(tiles.size(), 3u);
  for (size_t i = 0; i < tiles.size(); ++i)
    EXPECT_EQ(tiles[i]->GameObject()->Name(),
              "Element-ProductTile-Currency-GOLD-" + std::to_string(i));
  const auto& places = premium->goldPage->Placeholders();
  ASSERT_EQ(places.size(), 5u);
  for (const Ref<ProductTilePlaceholder>& place : places)
    EXPECT_FALSE(place->GameObject()->ActiveSelf());

  // 500 and a bonus of 50: the whole amount, the base struck through, the badge, the price.
  ProductTileCurrency& bag = *tiles[1].get();
  EXPECT_EQ(bag.titleText->Text(), "Bag of gold");
  EXPECT_EQ(bag.baseAmountText->Text(), "№550");
  EXPECT_TRUE(bag.oldAmountText->GameObject()->ActiveSelf());
  EXPECT_EQ(bag.oldAmountText->Text(), "№500");
  EXPECT_TRUE(bag.markerRoot->ActiveSelf());
  EXPECT_EQ(bag.markerText->Text(), "Most popular");
  EXPECT_EQ(bag.realPriceText->Text(), "$4.99");
  EXPECT_FALSE(bag.saleBannerGo->ActiveSelf());
  // The phone's store sells it: the tile says so and its button is off.
  EXPECT_TRUE(bag.storeOnlyRoot->ActiveSelf());
  EXPECT_FALSE(bag.button->Interactable());
  // No bonus: no old amount and no badge.
  EXPECT_FALSE(tiles[0]->oldAmountText->GameObject()->ActiveSelf());
  EXPECT_FALSE(tiles[0]->markerRoot->ActiveSelf());
  // The best value pack's shine swells and ebbs while it shows.
  ASSERT_TRUE(tiles[2]->shineAnimation->ActiveSelf());
  auto* glow = tiles[2]->shineAnimation->GetComponent<CanvasGroup>();
  ASSERT_NE(glow, nullptr);
  const float alpha = glow->Alpha();
  Frames(20);
  EXPECT_NE(glow->Alpha(), alpha);
  EXPECT_EQ(premium->cashPage->LoadedTiles().size(), 2u);
  // The store sells the packs: their price buttons look off however often a page refreshes.
  const UiColor off(0x8C94C6FFu);  // the theme's dim text of a control that is off
  premium->goldPage->UpdatePage();
  premium->goldPage->UpdatePage();
  for (const Ref<ProductTileCurrency>& tile : tiles) {
    EXPECT_FALSE(tile->button->Interactable());
    EXPECT_EQ(tile->realPriceText->Color(), off);
  }
  for (const Ref<ProductTileCurrency>& tile : premium->cashPage->LoadedTiles())
    EXPECT_EQ(tile->realPriceText->Color(), off);
}

// The packs' titles, the longest ("Handful of gold") among them, stand inside their tiles'
// leaning sides, clear of the border.
TEST_F(PremiumScreenTest, ThePacksTitlesStandClearOfTheirTilesLeaningSides) {
  PremiumScreen* premium = Open();
  ASSERT_NE(premium, nullptr);
  int titles = 0;
  for (PremiumScreenCurrencyPage* page : {premium->goldPage.get(), premium->cashPage.get()}) {
    for (const Ref<ProductTileCurrency>& tile : page->LoadedTiles()) {
      const UiPlate* plate = tile->GameObject()->GetComponent<UiPlate>();
      ASSERT_NE(plate, nullptr);
      EXPECT_EQ(ui::testing::GlyphCornersOff(*tile->titleText, *plate, 8), 0)
          << tile->titleText->Text();
      ++titles;
    }
  }
  EXPECT_EQ(titles, 5);
}

TEST_F(PremiumScreenTest, AOneTimeOfferAddsItsBonusPercentAndTakesTheBadge) {
  EXPECT_EQ(ProductTileCurrency::OfferBonus(10, 33), 4);
  EXPECT_EQ(ProductTileCurrency::OfferBonus(100, 15), 15);
  PremiumScreen* premium = Open();
  ASSERT_NE(premium, nullptr);
  ProductTileCurrency& tile = *premium->goldPage->LoadedTiles()[0].get();
  auto offer = New<wire::SpecialOffer>();
  offer->SetOneTime(true);
  auto inApp = New<wire::InAppPurchaseOffer>();
  inApp->SetBonusInPercent(15);
  offer->SetInAppPurchaseOffer(inApp);
  tile.UpdateValues(offer, 100, 20);
  EXPECT_TRUE(tile.BadgeOverridden());
  EXPECT_EQ(tile.markerText->Text(), Localize("labelLobbyOfferX2_3"));
  EXPECT_EQ(tile.oldAmountText->Text(), "№100");
  EXPECT_EQ(tile.baseAmountText->Text(), "№135");
}

TEST_F(PremiumScreenTest, ASpecialPackMarksItsPageAndTheStoreStartsThere) {
  PremiumScreen* premium = Open();
  ASSERT_NE(premium, nullptr);
  Ptr<InAppProductInfo> gold = Product("stv.gold.starter");
  Ptr<InAppProductInfo> cash = Product("stv.cash.starter");
  ASSERT_TRUE(gold && cash);
  premium->HighlightAndSelectSpecialTab({gold, cash});
  EXPECT_FALSE(premium->goldMark->ActiveSelf());
  EXPECT_EQ(premium->scrollSnapRect->startingPage, 0);

  cash->Product->SetSpecial(true);
  premium->HighlightAndSelectSpecialTab({gold, cash});
  EXPECT_FALSE(premium->goldMark->ActiveSelf());
  EXPECT_TRUE(premium->creditsMark->ActiveSelf());
  EXPECT_EQ(premium->scrollSnapRect->startingPage, PremiumScreen::PAGE_CASH);

  gold->Product->SetSpecial(true);
  premium->HighlightAndSelectSpecialTab({gold, cash});
  EXPECT_TRUE(premium->goldMark->ActiveSelf());
  EXPECT_EQ(premium->scrollSnapRect->startingPage, PremiumScreen::PAGE_GOLD);
  // A featured special product marks nothing.
  gold->Product->SetFeatured(true);
  cash->Product->SetFeatured(true);
  premium->HighlightAndSelectSpecialTab({gold, cash});
  EXPECT_FALSE(premium->goldMark->ActiveSelf());
  EXPECT_FALSE(premium->creditsMark->ActiveSelf());
}

TEST_F(PremiumScreenTest, TheSelectorsTurnThePagesAndABoxOpensItsPopup) {
  PremiumScreen* premium = Open();
  ASSERT_NE(premium, nullptr);
  Click(premium->GameObject()->Find("Tabs/Tab-Prizebox"));
  ASSERT_TRUE(Until([&] {
    return premium->scrollSnapRect->CurrentPage() == PremiumScreen::PAGE_PRIZEBOX &&
           !premium->scrollSnapRect->Gliding();
  }));
  const auto& boxes = premium->prizeBoxPage->Tiles();
  ASSERT_EQ(boxes.size(), 3u);
  EXPECT_EQ(boxes[2]->title->Text(), "Elite box");
  EXPECT_EQ(boxes[2]->priceText->Text(), "№100");
  Click(boxes[2]->button->GameObject());
  ASSERT_TRUE(Until([&] {
    auto* popup = Ui().GetScreen<ChestPopupScreen>();
    return popup && popup->Shown();
  }));

  // A page that is not there changes nothing.
  premium->EnableOnlyOnePage(7);
  EXPECT_TRUE(premium->GameObject()->Find("Tabs/Tab-Gold")->ActiveSelf());
}

// The selector of the page shown stays lit whatever the player does with it: pressed again,
// left by the pointer, or chosen by the keys.
TEST_F(PremiumScreenTest, TheSelectorOfThePageShownStaysLitWhenPressedAgain) {
  PremiumScreen* premium = Open();
  ASSERT_NE(premium, nullptr);
  SceneObject* luxury = premium->GameObject()->Find("Tabs/Tab-Luxury");
  SceneObject* gold = premium->GameObject()->Find("Tabs/Tab-Gold");
  auto lit = [](SceneObject* tab) { return tab->GetComponent<UiPlate>()->fill == "selected"; };
  auto settled = [&] {
    return Until([&] {
      return premium->scrollSnapRect->CurrentPage() == PremiumScreen::PAGE_LUXURY &&
             !premium->scrollSnapRect->Gliding();
    });
  };
  Click(luxury);
  ASSERT_TRUE(settled());
  Frames(5);
  EXPECT_TRUE(lit(luxury));
  EXPECT_FALSE(lit(gold));
  Frames(30);
  Click(luxury);
  ASSERT_TRUE(settled());
  Frames(5);
  EXPECT_TRUE(lit(luxury)) << "pressed again";
  Frame({Mouse(SDL_MOUSEMOTION, CentreOf(premium->GameObject()->Find("TitleRow/Title")))});
  Frames(5);
  EXPECT_TRUE(lit(luxury)) << "the pointer gone";
  Ui().InputModule()->SetSelected(luxury);
  Frames(5);
  EXPECT_TRUE(lit(luxury)) << "chosen by the keys";
  EXPECT_FALSE(lit(gold));
}

TEST_F(PremiumScreenTest, TheLuxuryPageHoldsTheLicenceTileAndCoversWhatIsNotAvailable) {
  PremiumScreen* premium = Open();
  ASSERT_NE(premium, nullptr);
  PremiumScreenLuxuryPage& luxury = *premium->luxuryPage.get();
  auto* licence = luxury.GameObject()->GetComponentInChildren<ProductTileLicenseUnlock>(true);
  ASSERT_NE(licence, nullptr);
  EXPECT_EQ(licence->realPriceText->Text(), "$2.99");
  EXPECT_TRUE(licence->storeOnlyRoot->ActiveSelf());
  EXPECT_FALSE(licence->saleMarker->ActiveSelf());
  // The gold pass place holds its entry tile; the career offer's its tile or the cover.
  ASSERT_NE(luxury.SubscriptionTile(), nullptr);
  EXPECT_TRUE(luxury.SubscriptionTile()->genericViewRoot->ActiveSelf());
  EXPECT_EQ(luxury.SubscriptionTile()->footerMainText->Text(), "Show all");
  int covers = 0;
  for (const auto& child : luxury.GameObject()->Find("Row")->Children())
    if (child->Name() == "Element-Overlay-NotAvailable") ++covers;
  EXPECT_EQ(covers, luxury.CareerOfferTile() ? 0 : 1);
  // Where the device sells no plans, the plans' place stays empty.
  EXPECT_EQ(luxury.InvestmentTile(), nullptr);
}

TEST_F(PremiumScreenTest, ALifetimePassBoughtWhileTheStoreIsOpenCoversThePassTileOnTheNextRefresh) {
  PremiumScreen* premium = Open();
  ASSERT_NE(premium, nullptr);
  PremiumScreenLuxuryPage& luxury = *premium->luxuryPage.get();
  ASSERT_NE(luxury.SubscriptionTile(), nullptr);
  SceneObject* row = luxury.GameObject()->Find("Row");
  ASSERT_NE(row, nullptr);
  auto covers = [&] {
    int count = 0;
    for (const auto& child : row->Children())
      if (child->Name() == "Element-Overlay-NotAvailable") ++count;
    return count;
  };
  const int before = covers();
  // The server's answer to the purchase: a lifetime pass that runs for ever.
  auto settings = DependencyInjector::Resolve<Settings>();
  auto pass = New<wire::Subscription>();
  pass->SetType(wire::SubscriptionType::GOLD_PASS);
  pass->SetTimeActivated(static_cast<int32_t>(settings->CurrentServerTimestamp()) - 10);
  pass->SetTimeExpire(-1);
  pass->SetProducts(New<List<Ptr<wire::PurchaseProduct>>>());
  auto lifetime = New<wire::PurchaseProduct>();
  lifetime->SetSubscriptionSubType(wire::SubscriptionSubType::GOLD_PASS_LIFETIME);
  pass->Products()->Add(lifetime);
  settings->Profile()->Thrift()->SetSubscriptions(New<List<Ptr<wire::Subscription>>>());
  settings->Profile()->Thrift()->Subscriptions()->Add(pass);
  ASSERT_TRUE(settings->Profile()->IsLifetimeSubBought());
  // The page is shown again: the pass can no more be bought, so its tile gives way to the cover.
  luxury.GameObject()->SetActive(false);
  luxury.GameObject()->SetActive(true);
  Frames(2);
  EXPECT_EQ(luxury.SubscriptionTile(), nullptr);
  EXPECT_EQ(covers(), before + 1);
  // Later refreshes keep the one cover.
  luxury.UpdatePage();
  Frames(2);
  EXPECT_EQ(covers(), before + 1);
}

TEST_F(PremiumScreenTest, WhereTheDeviceSellsPlansTheLuxuryPageHoldsThePlansTileWhichOpensThem) {
  auto* offline = dynamic_cast<OfflineSubscriptionsManager*>(
      DependencyInjector::Resolve<SubscriptionsManager>().get());
  ASSERT_NE(offline, nullptr);
  offline->SetIsSupported(true);
  PremiumScreen* premium = Open();
  ASSERT_NE(premium, nullptr);
  premium->GoToPage(PremiumScreen::PAGE_LUXURY);
  Frames(60);
  SubscriptionsStatusTileWide* tile = premium->luxuryPage->InvestmentTile();
  ASSERT_NE(tile, nullptr);
  EXPECT_TRUE(tile->GameObject()->ActiveInHierarchy());
  ui::SavePng(Render(), std::string(STREVO_BINARY_DIR) + "/ui_premium_luxury.png");
  Click(tile->GameObject());
  EXPECT_TRUE(Until([&] {
    auto* plans = Ui().GetScreen<SubscriptionsPopupScreen>();
    return plans && plans->Shown();
  }));
}

class GoldPassTest : public PremiumScreenTest {
 protected:
  // The luxury page's gold pass tile, pressed: the list of passes.
  ProductListPopupScreen* OpenPasses() {
    PremiumScreen* premium = Open();
    if (!premium) return nullptr;
    Click(premium->GameObject()->Find("Tabs/Tab-Luxury"));
    EXPECT_TRUE(Until([&] {
      return premium->scrollSnapRect->CurrentPage() == PremiumScreen::PAGE_LUXURY &&
             !premium->scrollSnapRect->Gliding();
    }));
    ProductTileSubscription* entry = premium->luxuryPage->SubscriptionTile();
    EXPECT_NE(entry, nullptr);
    if (!entry) return nullptr;
    Click(entry->button->GameObject());
    ProductListPopupScreen* popup = nullptr;
    EXPECT_TRUE(Until([&] {
      popup = Ui().GetScreen<ProductListPopupScreen>();
      return popup && popup->Shown() && Ui().IsInputEnabled();
    }));
    return popup;
  }
  static std::vector<ProductTileSubscription*> Passes(ProductListPopupScreen& popup) {
    UiRect* content = popup.SnapList->ContentRoot();
    if (!content) return {};
    return content->GameObject()->GetComponentsInChildren<ProductTileSubscription>();
  }
  // Whether a ticker with that text shows or waits.
  static bool Ticked(const std::string& message) {
    auto tickers = DependencyInjector::Resolve<TickersManager>();
    if (tickers->Displayer() && tickers->Displayer()->CurrentTicker().Message == message)
      return true;
    for (const auto& t : tickers->Queue())
      if (t.Message == message) return true;
    return false;
  }
  // A press on the pass, once the ticker before it has gone.
  void Press(ProductTileSubscription& tile) {
    EXPECT_TRUE(Until([&] {
      auto tickers = DependencyInjector::Resolve<TickersManager>();
      Ticker* ticker = tickers->Displayer() ? tickers->Displayer()->GetTicker() : nullptr;
      return !ticker || !ticker->GameObject()->ActiveSelf();
    }));
    Click(tile.button->GameObject());
  }
  Settings& settings() { return *DependencyInjector::Resolve<Settings>(); }
};

TEST_F(GoldPassTest, TheEntryTileOpensOnePassTileByTermWithItsDaysGoldAndPrice) {
  ProductListPopupScreen* popup = OpenPasses();
  ASSERT_NE(popup, nullptr);
  std::vector<ProductTileSubscription*> passes = Passes(*popup);
  ASSERT_EQ(passes.size(), 3u);
  struct Row {
    const char* days;
    const char* perDay;
    const char* total;  // empty: hidden
    const char* price;
  };
  const Row rows[] = {{"30 days", "№20", "№600", "$4.99"},
                      {"365 days", "№25", "№9,125", "$39.99"},
                      {"Forever", "№30", "", "$99.99"}};
  for (size_t i = 0; i < 3; ++i) {
    SCOPED_TRACE(i);
    ProductTileSubscription& tile = *passes[i];
    EXPECT_TRUE(tile.detailedViewRoot->ActiveSelf());
    EXPECT_EQ(tile.numberOfDays->Text(), rows[i].days);
    EXPECT_EQ(tile.amountPerDayTxt->Text(), rows[i].perDay);
    EXPECT_EQ(tile.totalAmount->GameObject()->ActiveSelf(), *rows[i].total != 0);
    if (*rows[i].total) EXPECT_EQ(tile.totalAmount->Text(), rows[i].total);
    EXPECT_EQ(tile.footerMainText->Text(), rows[i].price);
    EXPECT_FALSE(tile.vipMarker->ActiveSelf());
    EXPECT_FALSE(tile.saleMarker->ActiveSelf());
  }
  EXPECT_EQ(passes[0]->highlighImage->Color(), UiColor(0xD7DA6AFFu));
  EXPECT_EQ(passes[1]->highlighImage->Color(), UiColor(0x3298A9FFu));
  EXPECT_EQ(popup->Tips->Text(), Localize("labelSubscriptionInfo"));
  // No pass runs: the status tile offers the yearly pass's gold a day.
  ASSERT_NE(popup->StatusTile.get(), nullptr);
  EXPECT_TRUE(popup->StatusTile->GameObject()->ActiveSelf());
  EXPECT_EQ(popup->StatusTile->activateText->Text(), "Get a gold pass");
  EXPECT_EQ(popup->StatusTile->amountPerDayValue->Text(), "№25");
  EXPECT_FALSE(popup->StatusTile->subscriptionTimer->GameObject()->ActiveSelf());
  // Escape closes the list and leaves the store.
  Escape();
  EXPECT_TRUE(Until([&] { return !Ui().GetScreen<ProductListPopupScreen>(); }));
  EXPECT_NE(Ui().GetScreen<PremiumScreen>(), nullptr);
}

TEST_F(GoldPassTest, APressSaysWhatStopsThePurchaseAndChargesNothing) {
  ProductListPopupScreen* popup = OpenPasses();
  ASSERT_NE(popup, nullptr);
  std::vector<ProductTileSubscription*> passes = Passes(*popup);
  ASSERT_EQ(passes.size(), 3u);
  wire::PurchaseProduct& month = *passes[0]->Product()->Product;
  const int32_t gold = settings().Profile()->PremiumFunds();
  const int32_t cash = settings().Profile()->Funds();
  settings().Profile()->SetLicense(wire::License::LICENSE_3);

  // LICENSE_4 is the fourth licence: the player must have passed the third.
  month.SetRequiredLicense(wire::License::LICENSE_4);
  Press(*passes[0]);
  EXPECT_TRUE(Ticked("You can buy this once you have passed licence 3"));
  settings().Profile()->SetLicense(wire::License::LICENSE_4);

  // VIP-only, and the player's level grants no in-app access.
  month.SetVipOnly(true);
  Press(*passes[0]);
  EXPECT_TRUE(Ticked(Localize("labelPremiumStoreVipLevelNotAchived")));
  passes[0]->InitSpecificType(passes[0]->Product(), {});
  EXPECT_TRUE(passes[0]->vipMarker->ActiveSelf());
  EXPECT_EQ(passes[0]->footerMainText->Text(), Localize("labelPremiumStoreVipProductNotAvailable"));

  // A pass the checks let through: the phone's store sells it, and nothing is charged.
  month.SetVipOnly(false);
  Press(*passes[0]);
  EXPECT_TRUE(Ticked(Localize("labelShopStoreOnly")));
  EXPECT_EQ(settings().Profile()->PremiumFunds(), gold);
  EXPECT_EQ(settings().Profile()->Funds(), cash);
  EXPECT_TRUE(Ui().IsInputEnabled());
}

TEST_F(GoldPassTest, ARunningPassShowsItsTimeOrTheLifetimeNoteAndTheListSaysItRuns) {
  ProductListPopupScreen* popup = OpenPasses();
  ASSERT_NE(popup, nullptr);
  SubscriptionStatusTileWide& status = *popup->StatusTile.get();
  const int32_t now = static_cast<int32_t>(settings().CurrentServerTimestamp());
  auto pass = New<wire::Subscription>();
  pass->SetType(wire::SubscriptionType::GOLD_PASS);
  pass->SetTimeActivated(now - 10);
  pass->SetTimeExpire(now + 2 * 86400 + 3600);
  pass->SetPremiumAmountReward(20);
  settings().Profile()->Thrift()->SetSubscriptions(New<List<Ptr<wire::Subscription>>>());
  settings().Profile()->Thrift()->Subscriptions()->Add(pass);
  status.UpdateTile();
  EXPECT_EQ(status.activateText->Text(), "Active");
  EXPECT_TRUE(status.subscriptionTimer->GameObject()->ActiveSelf());
  EXPECT_EQ(status.subscriptionTimer->EndTime(), pass->TimeExpire());
  EXPECT_EQ(status.amountPerDayValue->Text(), "№20");
  // A monthly pass runs and other passes are sold: the list opens again.
  status.OpenSubscriptionsList();
  EXPECT_FALSE(Ticked(Localize("labelGPAlreadyActiveTicker")));

  pass->SetTimeExpire(-1);
  status.UpdateTile();
  EXPECT_EQ(status.subscriptionTimer->text->Text(), "Runs forever");
  EXPECT_FALSE(status.subscriptionTimer->Ticking());
  status.OpenSubscriptionsList();
  EXPECT_TRUE(Ticked(Localize("labelGPAlreadyActiveTicker")));
}

TEST_F(GoldPassTest, VipTimeForGoldIsListedShortestFirstAndAPressBuysItOrSaysWhatIsMissing) {
  ASSERT_NE(Open(), nullptr);
  auto vip = DependencyInjector::Resolve<VipManager>();
  // The offline VIP club of a played world: running, sold by the day for gold.
  auto* offline = dynamic_cast<OfflineVipManager*>(vip.get());
  ASSERT_NE(offline, nullptr);
  offline->InitVipConfing(true, false, true);
  ASSERT_TRUE(vip->IsVipStatusPurchaseActive());
  ProductListPopupScreen* popup = ProductListVipTime::Open(Ui());
  ASSERT_NE(popup, nullptr);
  ASSERT_TRUE(Until([&] { return popup->Shown() && Ui().IsInputEnabled(); }));
  UiRect* content = popup->SnapList->ContentRoot();
  ASSERT_NE(content, nullptr);
  std::vector<ProductTileVipTime*> tiles =
      content->GameObject()->GetComponentsInChildren<ProductTileVipTime>();
  ASSERT_EQ(tiles.size(), 2u);
  EXPECT_EQ(tiles[0]->numberOfDays->Text(), "10 days");
  EXPECT_EQ(tiles[0]->footerMainText->Text(), "№5");
  EXPECT_EQ(tiles[1]->numberOfDays->Text(), "30 days");
  EXPECT_EQ(tiles[1]->footerMainText->Text(), "№50");
  EXPECT_EQ(popup->StatusTile->activateText->Text(), Localize("labelVipStatusInactive"));
  ASSERT_NE(tiles[0]->button, nullptr);
  // Two tiles in a list made for more stand in the middle of the panel, not at its left.
  Frames(30);
  Ui().Canvas()->Rebuild();
  const ui::Rect list = popup->SnapList->GameObject()->GetComponent<UiRect>()->WorldRect();
  const ui::Rect first = tiles[0]->GameObject()->GetComponent<UiRect>()->WorldRect();
  const ui::Rect last = tiles[1]->GameObject()->GetComponent<UiRect>()->WorldRect();
  EXPECT_NEAR((first.x0 + last.x1) / 2, list.Center().x, 4.0f);

  // Without the gold: the not-enough popup, and nothing is taken.
  settings().Profile()->SetPremiumFunds(3);
  Click(tiles[0]->button->GameObject());
  ASSERT_TRUE(Until([&] {
    auto* missing = Ui().GetScreen<NotEnoughPremiumScreen>();
    return missing && missing->Shown() && Ui().IsInputEnabled();
  }));
  EXPECT_EQ(settings().Profile()->PremiumFunds(), 3);
  Escape();
  ASSERT_TRUE(
      Until([&] { return !Ui().GetScreen<NotEnoughPremiumScreen>() && Ui().IsInputEnabled(); }));

  // With it: ten days of VIP status for 5 gold, and the status tile counts them down.
  settings().Profile()->SetPremiumFunds(100);
  Click(tiles[0]->button->GameObject());
  EXPECT_TRUE(Until([&] { return settings().Profile()->PremiumFunds() == 95; }));
  EXPECT_TRUE(vip->IsVipStatusActive());
  EXPECT_EQ(popup->StatusTile->activateText->Text(), "Active");
  EXPECT_TRUE(popup->StatusTile->subscriptionTimer->GameObject()->ActiveSelf());
  // A single day is a day, not "1 days".
  for (const auto& [days, text] : {std::pair{1, "1 day"}, std::pair{3, "3 days"}}) {
    auto purchase = New<wire::VipStatusPurchase>();
    purchase->SetDays(days);
    purchase->SetGold(5);
    tiles[0]->InitStatusPurchase(purchase, {});
    EXPECT_EQ(tiles[0]->numberOfDays->Text(), text);
  }
}

// By keys, Returns that go on from the popups before do not buy VIP time: the list opens with
// the keys on its close button, and only an arrow onto a tile and a Return there spend gold.
TEST_F(GoldPassTest, AReturnCarriedIntoTheVipTimeListSpendsNoGold) {
  ASSERT_NE(Open(), nullptr);
  auto* offline = dynamic_cast<OfflineVipManager*>(DependencyInjector::Resolve<VipManager>().get());
  ASSERT_NE(offline, nullptr);
  offline->InitVipConfing(true, false, true);
  settings().Profile()->SetPremiumFunds(100);
  CanvasInputModule* input = Ui().InputModule();
  Tap(SDL_SCANCODE_DOWN, SDLK_DOWN);
  ASSERT_TRUE(input->KeysInUse());
  auto openList = [&] {
    ProductListPopupScreen* popup = ProductListVipTime::Open(Ui());
    EXPECT_TRUE(Until([&] { return popup && popup->Shown() && Ui().IsInputEnabled(); }));
    Frames(3);
    return popup;
  };
  ProductListPopupScreen* popup = openList();
  ASSERT_NE(popup, nullptr);
  std::vector<ProductTileVipTime*> tiles =
      popup->SnapList->ContentRoot()->GameObject()->GetComponentsInChildren<ProductTileVipTime>();
  ASSERT_EQ(tiles.size(), 2u);
  auto onATile = [&] {
    for (ProductTileVipTime* tile : tiles)
      if (input->Selected() == tile->button->GameObject()) return true;
    return false;
  };
  EXPECT_FALSE(onATile()) << "the keys stand on a tile the player did not move to";
  Tap(SDL_SCANCODE_RETURN, SDLK_RETURN);
  Frames(30);
  EXPECT_EQ(settings().Profile()->PremiumFunds(), 100) << "a Return nobody aimed bought VIP time";
  EXPECT_FALSE(offline->IsVipStatusActive());

  // The player moves onto a tile and presses it: that buys.
  if (!Ui().GetScreen<ProductListPopupScreen>()) {
    popup = openList();
    ASSERT_NE(popup, nullptr);
    tiles =
        popup->SnapList->ContentRoot()->GameObject()->GetComponentsInChildren<ProductTileVipTime>();
  }
  for (int i = 0; i < 4 && !onATile(); ++i) {
    Tap(i % 2 ? SDL_SCANCODE_LEFT : SDL_SCANCODE_DOWN, i % 2 ? SDLK_LEFT : SDLK_DOWN);
    Frames(3);
  }
  ASSERT_TRUE(onATile()) << "no arrow reaches a tile from "
                         << (input->Selected() ? input->Selected()->Path() : "nothing");
  Tap(SDL_SCANCODE_RETURN, SDLK_RETURN);
  EXPECT_TRUE(Until([&] { return settings().Profile()->PremiumFunds() < 100; }));
}

TEST_F(GoldPassTest, TheInvestmentStatusTileShowsTheDailyGoldAndOpensThePlans) {
  PremiumScreen* premium = Open();
  ASSERT_NE(premium, nullptr);
  // The daily gold of a plan is the first daily bonus of the server's configuration.
  auto prize = New<wire::Prize>();
  prize->SetPremiumFunds(1250);
  auto bonusPrize = New<wire::BonusPrize>();
  bonusPrize->SetPrize(prize);
  auto daily = New<wire::Bonus>();
  daily->SetType(wire::BonusType::DAILY);
  daily->SetBonusPrize(bonusPrize);
  auto data = settings().Config()->GetThriftData();
  ASSERT_NE(data, nullptr);
  data->SetBonusConfig(New<wire::BonusesConfig>());
  data->BonusConfig()->SetBonuses(New<List<Ptr<wire::Bonus>>>());
  data->BonusConfig()->Bonuses()->Add(daily);

  Ptr<SceneObject> place = SceneObject::Create("Place", premium->GameObject());
  place->AddComponent<UiRect>()->SetSize({1180, 150});
  auto* placeholder = place->AddComponent<ProductTilePlaceholder>().get();
  SubscriptionsStatusTileWide* tile =
      DependencyInjector::Resolve<ProductTileLoader>()->LoadSubscriptionsStatus(placeholder);
  ASSERT_NE(tile, nullptr);
  EXPECT_FALSE(place->ActiveSelf());
  tile->Init();
  EXPECT_EQ(tile->amountPerDayValue->Text(), "№1,250");
  EXPECT_TRUE(tile->activateText->GameObject()->ActiveSelf());
  EXPECT_EQ(tile->activateText->Text(), Localize("labelSubscriptionBannerHeader"));

  // While the plans load the tile is covered and takes no press.
  tile->InitLocked();
  EXPECT_TRUE(tile->loadingGo->ActiveSelf());
  Click(tile->GameObject());
  Frames(20);  // past the press that follows too soon after another
  EXPECT_EQ(Ui().GetScreen<SubscriptionsPopupScreen>(), nullptr);

  tile->loadingGo->SetActive(false);
  tile->EnableButton(true);
  Click(tile->GameObject());
  EXPECT_TRUE(Until([&] {
    auto* plans = Ui().GetScreen<SubscriptionsPopupScreen>();
    return plans && plans->Shown();
  }));

  // A player who holds a plan is not asked to take one.
  auto all = New<wire::ProfileSubscriptions>();
  all->SetInvestments(New<Map<wire::Platform, Ptr<wire::SubscriptionV2>>>());
  auto yearly = New<wire::SubscriptionV2>();
  yearly->SetType(wire::SubscriptionTypeV2::YEARLY);
  all->Investments()->Set(static_cast<wire::Platform>(1), yearly);
  settings().Profile()->Thrift()->SetSubscriptionsV2(all);
  tile->UpdateTile();
  EXPECT_FALSE(tile->activateText->GameObject()->ActiveSelf());
  EXPECT_EQ(tile->amountPerDayValue->Text(), "№1,250");
}

// The loaders whose tiles other screens fill: each gives its tile, the race pass at the top level.
TEST_F(PremiumScreenTest, TheLoadersGiveTheirTilesUnderTheirParents) {
  auto loader = DependencyInjector::Resolve<ProductTileLoader>();
  SceneObject* host = SceneObject::Create("Host", Ui().Canvas()->GameObject()).get();
  ProductTileReward* reward = loader->LoadRewardTile(host);
  ASSERT_NE(reward, nullptr);
  EXPECT_NE(reward->RewardRoot(), nullptr);
  EXPECT_EQ(reward->GameObject()->Parent(), host);
  EmojiPackProductTile* pack = loader->LoadEmojiPack(host);
  EmojiPackProductTile* samePack = loader->LoadEmojiPackProductTile(host);
  ASSERT_NE(pack, nullptr);
  ASSERT_NE(samePack, nullptr);
  EXPECT_EQ(pack->GameObject()->Name(), samePack->GameObject()->Name());
  RacePassProductTile* pass = loader->LoadRacePass();
  ASSERT_NE(pass, nullptr);
  EXPECT_EQ(pass->GameObject()->Parent(), nullptr);
  Destroy(pass->GameObject());
  Destroy(host);
}

}  // namespace
