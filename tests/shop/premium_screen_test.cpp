// The premium store on the offline world's catalogue: its gold and cash packs in their places
// with amounts, bonus, badge and store price; the page selectors and the special marks; a
// special offer's bonus on a pack; the prize boxes and the luxury page's tiles.
#include "shop/premium/premium_screen.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include "../career/offline_lobby_fixture.h"
#include "engine/runtime/scene_object.h"
#include "engine/ui/ui_controls.h"
#include "engine/ui/ui_text.h"
#include "player/profile.h"
#include "player/settings.h"
#include "rewards/prize_boxes/chest_popup_screen.h"
#include "shop/goods/in_app_purchase_manager.h"
#include "shop/premium/product_tile_placeholder.h"
#include "shop/products/product_tile_career_offer.h"
#include "shop/products/product_tile_currency.h"
#include "shop/products/product_tile_license_unlock.h"
#include "shop/products/product_tile_prizebox.h"
#include "ui/canvas/scroll_snap_rect.h"
#include "ui/screens/ui_manager.h"
#include "ui/text/localization.h"
#include "wire/InAppPurchaseOffer.h"
#include "wire/PurchaseGood.h"
#include "wire/PurchaseProduct.h"
#include "wire/SpecialOffer.h"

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
  EXPECT_TRUE(tiles[2]->shineAnimation->ActiveSelf());  // best value
  EXPECT_EQ(premium->cashPage->LoadedTiles().size(), 2u);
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

TEST_F(PremiumScreenTest, TheLuxuryPageHoldsTheLicenceTileAndCoversWhatIsNotAvailable) {
  PremiumScreen* premium = Open();
  ASSERT_NE(premium, nullptr);
  PremiumScreenLuxuryPage& luxury = *premium->luxuryPage.get();
  auto* licence = luxury.GameObject()->GetComponentInChildren<ProductTileLicenseUnlock>(true);
  ASSERT_NE(licence, nullptr);
  EXPECT_EQ(licence->realPriceText->Text(), "$2.99");
  EXPECT_TRUE(licence->storeOnlyRoot->ActiveSelf());
  EXPECT_FALSE(licence->saleMarker->ActiveSelf());
  // The gold pass place is covered; the career offer's place holds its tile or the cover.
  int covers = 0;
  for (const auto& child : luxury.GameObject()->Find("Row")->Children())
    if (child->Name() == "Element-Overlay-NotAvailable") ++covers;
  EXPECT_EQ(covers, luxury.CareerOfferTile() ? 1 : 2);
}

}  // namespace
