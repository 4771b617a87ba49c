// The shop's offers of one upgrade for one of the player's cars and its gold passes, as the
// offline player meets them behind the top bar's plus button: a blueprint and a drift
// suspension upgrade with their car, time left and prices, bought by mouse and celebrated with
// the tile as it was sold, closed by key, then gone from the strip; an offer the wallet cannot
// pay opens the not-enough popup and takes nothing; an offer for a car the player does not own,
// or of an upgrade the game does not know, is left out while the rest shows; the month, year and
// lifetime passes in their tab until the lifetime one is owned.
#include "shop/offers/upgrade_offer_tiles.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include "../career/offline_lobby_fixture.h"
#include "engine/runtime/scene_object.h"
#include "engine/ui/ui_controls.h"
#include "engine/ui/ui_rect.h"
#include "engine/ui/ui_styled.h"
#include "engine/ui/ui_text.h"
#include "lobby/top_panel.h"
#include "net/answer_lost.h"
#include "offline/shop/offline_market_manager.h"
#include "player/player_cars.h"
#include "player/profile.h"
#include "player/settings.h"
#include "shop/goods/in_app_purchase_manager.h"
#include "shop/goods/shop_scroll_tabs.h"
#include "shop/not_enough/no_enough_currency.h"
#include "shop/offers/offer_timer.h"
#include "shop/products/product_tile_subscription.h"
#include "shop/products/shop_scroll_product_tiles.h"
#include "shop/screens/purchase_celebration_item_screen.h"
#include "shop/screens/shop_scroll_layout.h"
#include "shop/screens/shop_scroll_main_screen.h"
#include "ui/screens/ui_manager.h"
#include "ui/text/ui_format.h"
#include "upgrades/cards/small_item_tiles.h"
#include "upgrades/cards/suspension_upgrade_tiles.h"
#include "wire/BlueprintOffer.h"
#include "wire/DriftUpgradeOffer.h"
#include "wire/InventoryItem.h"
#include "wire/OfferType.h"
#include "wire/Price.h"
#include "wire/Profile.h"
#include "wire/PurchaseGood.h"
#include "wire/PurchaseProduct.h"
#include "wire/SpecialOffer.h"
#include "wire/SubscriptionSubType.h"
#include "wire/SuspensionTuningLevel.h"
#include "wire/SuspensionTuningType.h"
#include "wire/SuspensionTuningUpgrade.h"
#include "wire/UpgradeBlueprint.h"
#include "wire/UpgradeCategory.h"
#include "wire/UpgradeUnit.h"

namespace {

Ptr<wire::Price> Gold(int32_t amount) {
  auto price = New<wire::Price>();
  price->SetPremiumAmount(amount);
  return price;
}

class UpgradeOfferTest : public career_testing::OfflineLobbyTest {
 protected:
  Settings& Game() { return *DependencyInjector::Resolve<Settings>(); }
  Profile& Player() { return *Game().Profile(); }
  Ptr<PlayerCar> Car() { return Player().PlayerCars->CurrentCar(); }

  // An offer of `type` that ends in an hour; `fill` sets its blueprint or drift part.
  Ptr<wire::SpecialOffer> Offer(wire::OfferType type, const std::string& id) {
    auto offer = New<wire::SpecialOffer>();
    offer->SetType(type);
    offer->SetId(id);
    offer->SetCodeName("code_" + id);
    offer->SetExpirationTime(static_cast<int32_t>(Game().CurrentServerTimestamp() + 3600));
    auto record = Player().Thrift();
    if (!record->SpecialOffers()) record->SetSpecialOffers(New<List<Ptr<wire::SpecialOffer>>>());
    record->SpecialOffers()->Add(offer);
    return offer;
  }
  Ptr<wire::SpecialOffer> Blueprint(const std::string& id, int64_t playerCarId, int32_t now,
                                    int32_t full, int32_t percent) {
    auto blueprint = New<wire::UpgradeBlueprint>();
    blueprint->SetCarId(Car()->CarId());
    blueprint->SetCategory(wire::UpgradeCategory::ENGINE);
    blueprint->SetUnit(wire::UpgradeUnit::UNIT_2);
    blueprint->SetPlusPoints(2);
    auto part = New<wire::BlueprintOffer>();
    part->SetUpgradeBlueprint(blueprint);
    part->SetPlayerCarId(playerCarId);
    part->SetDiscountPrice(Gold(now));
    part->SetFullPrice(Gold(full));
    part->SetDiscountInPercent(percent);
    auto offer = Offer(wire::OfferType::BLUEPRINT, id);
    offer->SetBlueprintOffer(part);
    return offer;
  }
  Ptr<wire::SpecialOffer> DriftUpgrade(
      const std::string& id, int64_t playerCarId,
      wire::SuspensionTuningType type = wire::SuspensionTuningType::FRONT_COILOVERS) {
    auto upgrade = New<wire::SuspensionTuningUpgrade>();
    upgrade->SetType(type);
    upgrade->SetCarId(Car()->CarId());
    upgrade->SetLevel(wire::SuspensionTuningLevel::MEDIUM);
    auto part = New<wire::DriftUpgradeOffer>();
    part->SetSuspensionUpgrade(upgrade);
    part->SetPlayerCarId(playerCarId);
    part->SetDiscountPrice(Gold(40));
    part->SetFullPrice(Gold(40));
    part->SetDiscountInPercent(0);
    auto offer = Offer(wire::OfferType::DRIFT_UPGRADE, id);
    offer->SetDriftUpgradeOffer(part);
    return offer;
  }

  ShopScrollMainScreen* OpenShop() {
    TopPanel* top = Ui().GetTopPanel();
    EXPECT_TRUE(top && top->premiumShop);
    if (!top || !top->premiumShop) return nullptr;
    Click(top->premiumShop->GameObject());
    ShopScrollMainScreen* shop = nullptr;
    EXPECT_TRUE(Until([&] {
      shop = Ui().GetScreen<ShopScrollMainScreen>();
      return shop && shop->Shown() && shop->IsReady() && Ui().IsInputEnabled();
    }));
    return shop;
  }
  template <class T>
  static std::vector<T*> Elements(ShopScrollMainScreen& shop) {
    std::vector<T*> found;
    for (const Ref<ShopScrollElement>& element : shop.layout->Elements())
      if (auto* e = dynamic_cast<T*>(element.get())) found.push_back(e);
    return found;
  }
  static std::vector<std::string> Names(ShopScrollMainScreen& shop) {
    std::vector<std::string> names;
    for (const Ref<ShopScrollElement>& element : shop.layout->Elements())
      if (element) names.push_back(element->GameObject()->Name());
    return names;
  }
};

TEST_F(UpgradeOfferTest, TheOffersShowTheirItemCarTimeAndPricesAndAStrangersCarIsLeftOut) {
  Blueprint("bp_sale", Car()->Id(), 30, 40, 25);
  Blueprint("bp_full", Car()->Id(), 40, 40, 0);
  Blueprint("bp_not_mine", 987654, 30, 40, 25);
  DriftUpgrade("drift_mine", Car()->Id());
  DriftUpgrade("drift_not_mine", 987654);
  DriftUpgrade("drift_unknown_kind", Car()->Id(), static_cast<wire::SuspensionTuningType>(77));
  ShopScrollMainScreen* shop = OpenShop();
  ASSERT_NE(shop, nullptr);
  std::vector<ShopScrollElementUpgradeOffer*> offers =
      Elements<ShopScrollElementUpgradeOffer>(*shop);
  ASSERT_EQ(offers.size(), 3u);
  // The drift upgrade comes first, then the blueprints in the profile's order.
  EXPECT_EQ(offers[0]->GameObject()->Name(), "ShopScrollElementDriftUpgrade-offer_drift_upgrade");
  EXPECT_EQ(offers[1]->GameObject()->Name(), "ShopScrollElementBlueprint-offer_blueprint");
  EXPECT_EQ(offers[1]->Tile()->Offer()->Id(), "bp_sale");
  EXPECT_EQ(offers[2]->Tile()->Offer()->Id(), "bp_full");

  auto* sale = dynamic_cast<BlueprintOfferTile*>(offers[1]->Tile());
  ASSERT_NE(sale, nullptr);
  EXPECT_TRUE(sale->oldPriceRoot->ActiveSelf());
  EXPECT_NE(sale->nowPriceText->Text().find("30"), std::string::npos);
  EXPECT_NE(sale->oldPriceText->Text().find("40"), std::string::npos);
  EXPECT_EQ(sale->carModelName->Text(), Car()->StockCar()->ModelName());
  EXPECT_FALSE(sale->carBrandName->Text().empty());
  EXPECT_TRUE(sale->timer->TimerRoot->ActiveSelf());
  EXPECT_FALSE(sale->blueprintSmall->unitName->Text().empty());
  EXPECT_FALSE(offers[2]->Tile()->oldPriceRoot->ActiveSelf());
  // The price on the button is in the currency's colour, as the goods show theirs, also while
  // the button is pointed at or has the keys' focus.
  EXPECT_EQ(sale->nowPriceText->Color(), UiFormat::GOLD_COLOR);
  auto* styled = sale->button->GetComponent<UiStyled>();
  ASSERT_NE(styled, nullptr);
  for (const char* state : {"hover", "focus", ""}) {
    styled->SetState(state);
    EXPECT_EQ(sale->nowPriceText->Color(), UiFormat::GOLD_COLOR) << state;
  }

  auto* drift = dynamic_cast<CarOfferDriftUpgradeTile*>(offers[0]->Tile());
  ASSERT_NE(drift, nullptr);
  EXPECT_EQ(drift->carModelName->Text(), Car()->ModelName());
  EXPECT_NE(drift->root->GetComponentInChildren<SuspensionUpgradeTileSmall>(), nullptr);
  shop->RequestOpenElement("offer_drift_upgrade", SnapList::SnapAlignment::MinBound, "");
  Frames(60);
  ui::SavePng(Render(), std::string(STREVO_BINARY_DIR) + "/ui_shop_upgrade_offers.png");
}

TEST_F(UpgradeOfferTest, ABoughtOfferIsCelebratedByItsTileThenLeavesTheStrip) {
  Player().SetPremiumFunds(100);
  Blueprint("bp_sale", Car()->Id(), 30, 40, 25);
  ShopScrollMainScreen* shop = OpenShop();
  ASSERT_NE(shop, nullptr);
  std::vector<ShopScrollElementUpgradeOffer*> offers =
      Elements<ShopScrollElementUpgradeOffer>(*shop);
  ASSERT_EQ(offers.size(), 1u);
  shop->RequestOpenElement("offer_blueprint", SnapList::SnapAlignment::Center, "");
  Frames(60);
  Click(offers[0]->Tile()->button->GameObject());

  PurchaseCelebrationItemScreen* celebration = nullptr;
  ASSERT_TRUE(Until([&] {
    celebration = Ui().GetScreen<PurchaseCelebrationItemScreen>();
    return celebration && celebration->Shown() && Ui().IsInputEnabled();
  }));
  EXPECT_EQ(Player().PremiumFunds(), 70);
  // The copy on the screen is the tile as it was sold, without its timer: its footer still
  // reads the price paid, with the full price struck through beside it, on a button that takes
  // no press, so OK is the one thing to press.
  auto* copy = celebration->itemRoot->GetComponentInChildren<BlueprintOfferTile>();
  ASSERT_NE(copy, nullptr);
  EXPECT_FALSE(copy->timer->TimerRoot->ActiveSelf());
  EXPECT_TRUE(copy->GameObject()->ActiveInHierarchy());
  EXPECT_TRUE(copy->nowPriceText->GameObject()->ActiveInHierarchy());
  EXPECT_NE(copy->nowPriceText->Text().find("30"), std::string::npos) << copy->nowPriceText->Text();
  EXPECT_TRUE(copy->oldPriceRoot->ActiveInHierarchy());
  EXPECT_NE(copy->oldPriceText->Text().find("40"), std::string::npos) << copy->oldPriceText->Text();
  EXPECT_FALSE(copy->button->Interactable());
  ui::SavePng(Render(), std::string(STREVO_BINARY_DIR) + "/ui_shop_upgrade_offer_bought.png");

  // By keyboard: the first key lands on OK, the second presses it.
  Tap(SDL_SCANCODE_RETURN, SDLK_RETURN);
  Tap(SDL_SCANCODE_RETURN, SDLK_RETURN);
  ASSERT_TRUE(Until([&] { return !Ui().GetScreen<PurchaseCelebrationItemScreen>(); }));
  ASSERT_TRUE(Until([&] { return shop->Shown() && Ui().IsInputEnabled(); }));
  Frames(5);
  EXPECT_TRUE(Elements<ShopScrollElementUpgradeOffer>(*shop).empty());
}

// A market whose offer purchase the server applies (the sync then holds the offer gone and the
// price paid) and whose answer is lost.
class LostOfferAnswerMarket : public OfflineMarketManager {
 public:
  int sent = 0;
  Profile* player = nullptr;
  void PurchaseBlueprintOffer(const Ptr<::Profile>&, const Ptr<wire::SpecialOffer>& offer,
                              Callback<>, Callback<Failure> failure) override {
    ++sent;
    player->SetPremiumFunds(player->PremiumFunds() -
                            offer->BlueprintOffer()->DiscountPrice()->PremiumAmount());
    player->Thrift()->SpecialOffers()->Remove(offer);
    failure.Fire(std::make_exception_ptr(AnswerLost(AnswerLost::Outcome::Applied, "the offer")));
  }
};

// An offer that the server sold though its answer was lost is celebrated and leaves the strip
// as a bought one does, instead of staying on sale for a second charge.
TEST_F(UpgradeOfferTest, AnOfferWhoseAnswerWasLostButAppliedIsCelebratedAndLeavesTheStrip) {
  Player().SetPremiumFunds(100);
  Blueprint("bp_sale", Car()->Id(), 30, 40, 25);
  auto market = New<LostOfferAnswerMarket>();
  market->player = &Player();
  DependencyInjector::ReplaceComponent<MarketManager>(market);
  ShopScrollMainScreen* shop = OpenShop();
  ASSERT_NE(shop, nullptr);
  std::vector<ShopScrollElementUpgradeOffer*> offers =
      Elements<ShopScrollElementUpgradeOffer>(*shop);
  ASSERT_EQ(offers.size(), 1u);
  shop->RequestOpenElement("offer_blueprint", SnapList::SnapAlignment::Center, "");
  Frames(60);
  Click(offers[0]->Tile()->button->GameObject());
  PurchaseCelebrationItemScreen* celebration = nullptr;
  ASSERT_TRUE(Until([&] {
    celebration = Ui().GetScreen<PurchaseCelebrationItemScreen>();
    return celebration && celebration->Shown() && Ui().IsInputEnabled();
  }));
  Tap(SDL_SCANCODE_RETURN, SDLK_RETURN);
  Tap(SDL_SCANCODE_RETURN, SDLK_RETURN);
  ASSERT_TRUE(Until([&] { return !Ui().GetScreen<PurchaseCelebrationItemScreen>(); }));
  ASSERT_TRUE(Until([&] { return shop->Shown() && Ui().IsInputEnabled(); }));
  Frames(5);
  EXPECT_TRUE(Elements<ShopScrollElementUpgradeOffer>(*shop).empty());
  EXPECT_EQ(market->sent, 1);
  EXPECT_EQ(Player().PremiumFunds(), 70);
}

TEST_F(UpgradeOfferTest, AnOfferWhoseTimerRunsOutLeavesTheStripWhileTheShopIsOpen) {
  auto offer = Blueprint("bp_short", Car()->Id(), 30, 40, 25);
  offer->SetExpirationTime(static_cast<int32_t>(Game().CurrentServerTimestamp() + 3));
  ShopScrollMainScreen* shop = OpenShop();
  ASSERT_NE(shop, nullptr);
  std::vector<ShopScrollElementUpgradeOffer*> offers =
      Elements<ShopScrollElementUpgradeOffer>(*shop);
  ASSERT_EQ(offers.size(), 1u);
  EXPECT_TRUE(offers[0]->Tile()->timer->TimerRoot->ActiveSelf());
  // In view, its countdown ends after three seconds: the shop builds its strip again without it.
  shop->RequestOpenElement("offer_blueprint", SnapList::SnapAlignment::Center, "");
  ASSERT_TRUE(Until(
      [&] { return shop->IsReady() && Elements<ShopScrollElementUpgradeOffer>(*shop).empty(); }));
  EXPECT_TRUE(shop->Shown());
}

TEST_F(UpgradeOfferTest, AnOfferTheWalletCannotPayOpensTheNotEnoughPopupAndTakesNothing) {
  Player().SetPremiumFunds(10);
  DriftUpgrade("drift_mine", Car()->Id());
  ShopScrollMainScreen* shop = OpenShop();
  ASSERT_NE(shop, nullptr);
  std::vector<ShopScrollElementUpgradeOffer*> offers =
      Elements<ShopScrollElementUpgradeOffer>(*shop);
  ASSERT_EQ(offers.size(), 1u);
  shop->RequestOpenElement("offer_drift_upgrade", SnapList::SnapAlignment::Center, "");
  Frames(60);
  Click(offers[0]->Tile()->button->GameObject());
  ASSERT_TRUE(Until([&] { return Ui().GetScreen<NotEnoughPremiumScreen>() != nullptr; }));
  EXPECT_EQ(Player().PremiumFunds(), 10);
  EXPECT_EQ(Player().Thrift()->SpecialOffers()->size(), 1u);
  EXPECT_EQ(Ui().GetScreen<PurchaseCelebrationItemScreen>(), nullptr);
}

TEST_F(UpgradeOfferTest, TheGoldPassesHaveTheirTabUntilTheLifetimePassIsOwned) {
  ShopScrollMainScreen* shop = OpenShop();
  ASSERT_NE(shop, nullptr);
  ASSERT_NE(shop->tabs->TryGetTab("subscriptions"), nullptr);
  std::vector<ShopScrollElementSubscription*> passes =
      Elements<ShopScrollElementSubscription>(*shop);
  ASSERT_EQ(passes.size(), 3u);
  const wire::SubscriptionSubType order[] = {wire::SubscriptionSubType::GOLD_PASS_MONTH,
                                             wire::SubscriptionSubType::GOLD_PASS_YEAR,
                                             wire::SubscriptionSubType::GOLD_PASS_LIFETIME};
  for (size_t i = 0; i < passes.size(); ++i) {
    EXPECT_EQ(passes[i]->GameObject()->Name(), "ShopScrollElementSubscription-subscription");
    ASSERT_NE(passes[i]->Tile(), nullptr);
    ASSERT_NE(passes[i]->Tile()->Product(), nullptr);
    EXPECT_EQ(passes[i]->Tile()->Product()->Product->SubscriptionSubType(), order[i]) << i;
    EXPECT_TRUE(passes[i]->Tile()->detailedViewRoot->ActiveSelf());
  }
  Ptr<InAppProductInfo> year = passes[1]->Tile()->Product();
  Escape();
  ASSERT_TRUE(Until([&] { return !Ui().GetScreen<ShopScrollMainScreen>(); }));

  // Only the passes the catalogue has are offered, none once the lifetime pass is owned.
  auto onlyYear = [year](wire::SubscriptionSubType type) {
    return type == wire::SubscriptionSubType::GOLD_PASS_YEAR ? year : nullptr;
  };
  auto found = ShopScrollProductSubscription::GoldPasses(nullptr, false, onlyYear, {540, 600});
  ASSERT_EQ(found.size(), 1u);
  EXPECT_EQ(found[0]->SubscriptionSubType, wire::SubscriptionSubType::GOLD_PASS_YEAR);
  EXPECT_EQ(found[0]->ProductInfoName, "subscription");
  EXPECT_TRUE(ShopScrollProductSubscription::GoldPasses(nullptr, true, onlyYear, {}).empty());
}

}  // namespace
