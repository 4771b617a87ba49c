/*
 * Checks the rules for storage places, the cached lot list, purchases, recalls, slot prices and
 * filters, with a recording client in the server's place. The fixture gives the player a car and
 * small slot limits; a test fills the record, calls RefreshProfileItems so that the manager takes
 * the change in, and starts an operation. A request that goes out stays open until the test
 * answers, fails or loses it through client_, and the outcome reaches callbacks that write into
 * the test's own variables. An operation refused beforehand is told by its callback and by an
 * unchanged request count. The filter test at the end works on plain filter objects and needs none
 * of this.
 */
#include "shop/market/market_manager.h"

#include <gtest/gtest.h>

#include "net/answer_lost.h"
#include "player/config.h"
#include "services/analytics/analytics_manager.h"
#include "shop/not_enough/no_enough_currency.h"
#include "shop/service_fixture.h"
#include "ui/screens/ui_manager.h"
#include "upgrades/model/inventory_item_model.h"
#include "upgrades/model/upgrades_helper.h"
#include "wire/Config.h"
#include "wire/Consumable.h"
#include "wire/InventoryItem.h"
#include "wire/MarketAdsRequest.h"
#include "wire/MarketAdsResponse.h"
#include "wire/MarketConfig.h"
#include "wire/MarketItem.h"
#include "wire/MarketPurchaseRequest.h"
#include "wire/MarketPurchaseResponse.h"
#include "wire/MarketRecallRequest.h"
#include "wire/MarketRecallResponse.h"
#include "wire/PlayerCar.h"
#include "wire/Price.h"
#include "wire/Pricelist.h"
#include "wire/ResponseError.h"
#include "wire/SpecialOffer.h"
#include "wire/SpecialOfferPurchaseResponse.h"
#include "wire/SyncResponse.h"
#include "wire/UpgradeBlueprint.h"
#include "wire/UpgradeCategory.h"
#include "wire/WildCard.h"

namespace {

using wire::Operation;

// Keeps the attributes of spending events and drops other events, so the size of spent tells how
// many purchases were reported, whatever else is logged meanwhile.
class SpendLog : public IAnalyticsLogger {
 public:
  // Attributes in order of arrival; the test reads them through its own pointer after handing the
  // logger over.
  std::vector<nlohmann::json> spent;
  void LogEvent(const std::string& name, const nlohmann::json& attributes) override {
    if (name == "spend_virtual_currency") spent.push_back(attributes);
  }
};

// An engine blueprint for car 10, the car that the fixture puts in the profile. The plus points
// follow from the id: 100 gives 1, 101 gives 2, 102 gives 0. Neighbouring ids therefore differ in
// more than their number, and a list of them is not uniform.
Ptr<wire::InventoryItem> Blueprint(int32_t id) {
  auto item = New<wire::InventoryItem>();
  item->SetId(id);
  auto bp = New<wire::UpgradeBlueprint>();
  bp->SetCarId(10);
  bp->SetCategory(wire::UpgradeCategory::ENGINE);
  bp->SetPlusPoints(id % 3);
  item->SetUpgradeBlueprint(bp);
  return item;
}

// Puts an item on sale for premium currency, with no cash amount set. The lot refers to the very
// item passed in, so a test can have one object both in storage and on sale.
Ptr<wire::MarketItem> Lot(Ptr<wire::InventoryItem> item, int32_t premium) {
  auto lot = New<wire::MarketItem>();
  lot->SetInventoryItem(std::move(item));
  auto price = New<wire::Price>();
  price->SetPremiumAmount(premium);
  lot->SetPrice(price);
  return lot;
}

// A price in premium currency alone, used for the entries of a price list.
Ptr<wire::Price> Premium(int32_t amount) {
  auto price = New<wire::Price>();
  price->SetPremiumAmount(amount);
  return price;
}

// Sets the common ground: one owned car, 18 storage places, 3 auction places and a cool-down of 60
// seconds. Tests add bought places and items to the record themselves.
class MarketManagerTest : public shop_testing::ServiceTest {
 protected:
  // The base set-up comes first because it supplies settings_, and the manager is resolved last,
  // once the car and the limits are in place.
  void SetUp() override {
    ServiceTest::SetUp();
    auto car = New<wire::PlayerCar>();
    // The two ids differ on purpose of the checks: 77 is the owned car's own id, 10 the id that
    // blueprints and the request for the market list refer to. A mix-up of the two would show as
    // 77 in that request.
    car->SetId(77);
    car->SetCarId(10);
    settings_->Profile()->PlayerCars->Add(New<PlayerCar>(car, settings_->Cars()));
    auto record = New<wire::Config>();
    record->SetInventorySlots(18);
    record->SetMarketSlots(3);
    auto market = New<wire::MarketConfig>();
    market->SetRefreshCooldownInSeconds(60);
    record->SetMarket(market);
    settings_->Config()->Update(record);
    market_ = DependencyInjector::Resolve<MarketManager>();
  }
  Ptr<MarketManager> market_;
};

// Free places are the configured ones plus the bought ones, less those taken. For storage that is
// 18 + 2 = 20 places with 5 left; for the auction it is 3 + 2 = 5 places, of which the two
// blueprint lots take 2, leaving 3.
TEST_F(MarketManagerTest, StorageAndAuctionSlotsCountListedItemsOnly) {
  auto items = New<List<Ptr<wire::InventoryItem>>>();
  for (int i = 0; i < 12; ++i) items->Add(Blueprint(100 + i));
  auto kit = New<wire::InventoryItem>();
  kit->SetConsumable(wire::Consumable::NITROUS_KIT);
  items->Add(kit);
  // A clone makes the second kit an object of its own, so the list does not hold the same pointer
  // twice.
  items->Add(wire::Clone(kit));
  auto card = New<wire::InventoryItem>();
  card->SetWildCard(New<wire::WildCard>());
  items->Add(card);
  Record()->SetInventoryItems(items);
  Record()->SetInventoryPurchasedSlots(2);
  Record()->SetMarketPurchasedSlots(2);
  auto lots = New<List<Ptr<wire::MarketItem>>>();
  lots->Add(Lot(Blueprint(200), 5));
  lots->Add(Lot(Blueprint(201), 5));
  lots->Add(Lot(card, 5));  // a wild card on sale is not listed
  Record()->SetMarketItems(lots);
  // The record was filled behind the manager's back; the counts below are read after this refresh.
  market_->RefreshProfileItems();
  EXPECT_EQ(market_->GetStorageItems().size(), 15u);
  const auto& listed = market_->GetStorageItems();
  // Neighbours must not rise in stars from one to the next; equal counts may stand in either
  // order. The loop starts at 1 because it compares with the entry before.
  for (size_t i = 1; i < listed.size(); ++i)
    EXPECT_GE(listed[i - 1]->GetStarsCount(), listed[i]->GetStarsCount());
  EXPECT_EQ(market_->StorageEmptySlotsCount, 20 - 13 - 2);
  EXPECT_EQ(market_->AuctionEmptySlotsCount(), 5 - 2);
}

// Follows the list through its life: two calls before an answer send two requests, the first
// answer then serves both receivers, a call within the cool-down sends nothing, and a call after
// it sends the third request.
TEST_F(MarketManagerTest, TheMarketListIsCachedForItsCooldownAndServesEveryWaitingReceiver) {
  std::vector<int> answers;
  auto receiver = [&] {
    return Callback<MarketManager::Lots>{{Keep{client_}, [&](MarketManager::Lots lots) {
                                            // A null list is noted as -1, which keeps it apart
                                            // from an empty list, noted as 0.
                                            answers.push_back(lots ? lots->Count() : -1);
                                          }}};
  };
  market_->GetMarketItems(receiver(), false);
  market_->GetMarketItems(receiver(), false);
  EXPECT_EQ(client_->Count(Operation::MARKET_ADS), 2u);
  // The request names the player's car by its car id, 10, and not by the owned car's id, 77.
  EXPECT_EQ(client_->Last<wire::MarketAdsRequest>(Operation::MARKET_ADS)->CarId(), 10);
  auto response = New<wire::MarketAdsResponse>();
  response->SetMarketItems(New<List<Ptr<wire::MarketItem>>>());
  response->MarketItems()->Add(Lot(Blueprint(1), 5));
  client_->Answer(response);
  EXPECT_EQ(answers, (std::vector<int>{1, 1}));  // the first answer serves both

  market_->GetMarketItems(receiver(), false);  // cached, a blueprint in it: no request
  EXPECT_EQ(client_->Count(Operation::MARKET_ADS), 2u);
  // The timestamp is in whole seconds while the clock gives milliseconds, hence the division
  // before the 60 seconds are added.
  EXPECT_EQ(market_->MarketItemsRefreshTimestamp(), Time::NowUnixMs() / 1000 + 60);
  // 62 * 60 = 3720 frames make 62 seconds at 60 frames a second, 2 more than the cool-down, so the
  // check does not sit on the exact limit.
  for (int i = 0; i < 62 * 60; ++i) runtime_.Frame();  // past the 60 s cool-down
  market_->GetMarketItems(receiver(), false);
  EXPECT_EQ(client_->Count(Operation::MARKET_ADS), 3u);
}

// Takes a purchase through its outcomes: refused for lack of funds, refused while another one
// runs, answered by the server, and failed because the lot is gone. A refusal or failure reports
// false with id 0, a purchase reports true with the id of the stored blueprint.
TEST_F(MarketManagerTest, BuyingALotChecksFundsSendsItAndFindsTheStoredBlueprint) {
  Record()->SetInventoryItems(New<List<Ptr<wire::InventoryItem>>>());
  market_->RefreshProfileItems();
  std::vector<std::pair<bool, int32_t>> done;
  MarketManager::BuyFinished finished{
      {Keep{client_}, [&](bool bought, int32_t id) { done.push_back({bought, id}); }}};
  // The second number is the premium balance. With 10 held against a price of 40 the purchase ends
  // at once and no request goes out.
  Hold(0, 10);
  auto lot = Lot(Blueprint(5), 40);
  market_->BuyMarketItem(lot, finished);
  EXPECT_EQ(done, (std::vector<std::pair<bool, int32_t>>{{false, 0}}));
  EXPECT_EQ(client_->Count(Operation::MARKET_PURCHASE), 0u);

  Hold(0, 100);
  market_->BuyMarketItem(lot, finished);
  // The first purchase is still unanswered, so this one is turned down with false and 0 without
  // disturbing it; the first still ends as bought below.
  market_->BuyMarketItem(lot, finished);  // while one runs
  EXPECT_EQ(done.back(), std::make_pair(false, 0));
  auto request = client_->Last<wire::MarketPurchaseRequest>(Operation::MARKET_PURCHASE);
  ASSERT_TRUE(request);
  EXPECT_EQ(request->MarketItem(), lot);
  // Storage was set up empty, so there is room for the blueprint and the request carries no price
  // for an extra place.
  EXPECT_FALSE(request->HasInventorySlotPurchasePrice());
  // The answer's profile holds the bought blueprint under a new id.
  auto stored = Blueprint(5);
  // Made from id 5 and then renumbered, so it keeps the lot's plus points: 5 % 3 = 2, while
  // Blueprint(900) would have 0. The id alone differs, and the purchase has to find the blueprint
  // by its other properties.
  stored->SetId(900);
  auto profile = New<wire::Profile>();
  profile->SetInventoryItems(New<List<Ptr<wire::InventoryItem>>>());
  profile->InventoryItems()->Add(stored);
  auto response = New<wire::MarketPurchaseResponse>();
  response->SetProfile(profile);
  auto spending = New<SpendLog>();
  // The logger has to be in place before the answer, since the spending is reported when the
  // purchase goes through.
  DependencyInjector::Resolve<AnalyticsManager>()->AddLogger(spending);
  client_->Answer(response);
  // The id handed on is 900, that of the blueprint in storage, and not 5, that of the lot's item.
  EXPECT_EQ(done.back(), std::make_pair(true, 900));
  // The bought blueprint is reported as spending, with the balance from before the check.
  ASSERT_EQ(spending->spent.size(), 1u);
  const auto& spent = spending->spent[0];
  EXPECT_EQ(spent.at("item_group"), "upgrade.buy");
  EXPECT_EQ(spent.at("item_name"), "engine");
  EXPECT_EQ(spent.at("item_value"), 40);
  EXPECT_EQ(spent.at("balance").at("premium_funds"), 100);
  EXPECT_EQ(spent.at("car.id"), 10);
  EXPECT_EQ(spent.at("upgrade.category"), "engine");

  market_->BuyMarketItem(Lot(Blueprint(6), 40), finished);
  client_->Fail(wire::ResponseError::MARKET_ITEM_SOLD);
  EXPECT_EQ(done.back(), std::make_pair(false, 0));
}

// An offer purchase has one outcome however its answer arrives: an answer repeated by the link
// or an error after it neither buys twice nor fails a purchase that went through, and an answer
// after an error does not turn the failure into a purchase.
TEST_F(MarketManagerTest, AnOfferPurchaseAnsweredTwiceEndsOnce) {
  // The counters run across both purchases, so the second round expects bought to stay at 1 and
  // failed to rise from 0 to 1.
  int bought = 0, failed = 0;
  auto offer = New<wire::SpecialOffer>();
  offer->SetId("offer-1");
  market_->PurchaseBlueprintOffer(settings_->Profile(), offer, Count(bought),
                                  Count<Failure>(failed));
  ASSERT_EQ(client_->Count(Operation::SPECIAL_OFFER_PURCHASE), 1u);
  auto answer = New<wire::SpecialOfferPurchaseResponse>();
  client_->Answer(answer);
  // Fires the first request's own callback again, standing for an answer that the link delivers
  // twice.
  client_->sent[0].onSuccess.Fire(answer);
  // The late error is still reported as handled, although it changes neither counter.
  EXPECT_TRUE(client_->sent[0].failureHandler.Fire(
      std::make_exception_ptr(ClientServerException(wire::ResponseError::TECHNICAL_ERROR))));
  EXPECT_EQ(bought, 1);
  EXPECT_EQ(failed, 0);

  market_->PurchaseBlueprintOffer(settings_->Profile(), offer, Count(bought),
                                  Count<Failure>(failed));
  client_->Fail(wire::ResponseError::TECHNICAL_ERROR);
  // The second purchase is sent[1]. Its error came first and settled it, so the answer that
  // follows is ignored.
  client_->sent[1].onSuccess.Fire(answer);
  EXPECT_EQ(bought, 1);
  EXPECT_EQ(failed, 1);
}

// Two recalls run one after the other: the first is answered and reports true, the second meets a
// technical error and reports false. Each one has ended before the next step, so the order of the
// results is that of the calls.
TEST_F(MarketManagerTest, ARecallOfASoldLotSyncsAndCountsAsDone) {
  std::vector<bool> done;
  Callback<bool> finished{{Keep{client_}, [&](bool ok) { done.push_back(ok); }}};
  market_->RecallMarketItem(Lot(Blueprint(3), 1), finished);
  // A lot is recalled by the id of the item in it, here 3.
  EXPECT_EQ(client_->Last<wire::MarketRecallRequest>(Operation::MARKET_RECALL)->InventoryItemId(),
            3);
  client_->Answer(New<wire::MarketRecallResponse>());
  market_->RecallMarketItem(Lot(Blueprint(3), 1), finished);
  client_->Fail(wire::ResponseError::TECHNICAL_ERROR);
  EXPECT_EQ(done, (std::vector<bool>{true, false}));
}

// A lot sold to someone else meanwhile leaves the cached list; a recall the player cannot pay
// opens the not-enough popup, sends nothing and answers false once the popup is closed.
TEST_F(MarketManagerTest, ASoldLotLeavesTheListAndAnUnaffordableRecallSendsNothing) {
  Record()->SetInventoryItems(New<List<Ptr<wire::InventoryItem>>>());
  market_->RefreshProfileItems();
  MarketManager::Lots shown;
  auto receiver = [&] {
    return Callback<MarketManager::Lots>{
        {Keep{client_}, [&](MarketManager::Lots lots) { shown = lots; }}};
  };
  market_->GetMarketItems(receiver(), false);
  auto response = New<wire::MarketAdsResponse>();
  response->SetMarketItems(New<List<Ptr<wire::MarketItem>>>());
  auto sold = Lot(Blueprint(1), 5);
  response->MarketItems()->Add(sold);
  response->MarketItems()->Add(Lot(Blueprint(2), 5));
  client_->Answer(response);
  ASSERT_TRUE(shown);
  ASSERT_EQ(shown->Count(), 2);

  // The balance of 100 covers the price of 5, so the purchase does go out and it is the server
  // that turns it down.
  Hold(0, 100);
  std::vector<std::pair<bool, int32_t>> done;
  market_->BuyMarketItem(
      sold, {{Keep{client_}, [&](bool bought, int32_t id) { done.push_back({bought, id}); }}});
  client_->Fail(wire::ResponseError::MARKET_ITEM_SOLD);
  EXPECT_EQ(done, (std::vector<std::pair<bool, int32_t>>{{false, 0}}));
  market_->GetMarketItems(receiver(), false);
  EXPECT_EQ(client_->Count(Operation::MARKET_ADS), 1u);  // still cached
  ASSERT_EQ(shown->Count(), 1);
  // The lot that stays is the one with item 2; the sold lot was removed from the cached list
  // without a new request.
  EXPECT_EQ((*shown)[static_cast<size_t>(0)]->InventoryItem()->Id(), 2);
  // A purchase that failed takes nothing from the balance.
  EXPECT_EQ(Record()->PremiumFunds(), 100);

  auto list = New<wire::Pricelist>();
  list->SetItems(New<Map<int32_t, Ptr<wire::Price>>>());
  // From here a recall costs 5 premium. With the 4 held below, 5 - 4 = 1 is missing, the amount
  // the popup must show.
  list->Items()->Set(MarketManager::MARKET_RECALL_PRICE_ID, Premium(5));
  auto sync = New<wire::SyncResponse>();
  sync->SetPricelist(list);
  settings_->Update(sync);
  Hold(0, 4);
  std::vector<bool> recalled;
  market_->RecallMarketItem(Lot(Blueprint(3), 1),
                            {{Keep{client_}, [&](bool ok) { recalled.push_back(ok); }}});
  EXPECT_EQ(client_->Count(Operation::MARKET_RECALL), 0u);
  // The popup says what is missing; the recall waits for its answer, and closing it ends the
  // recall unpaid.
  auto ui = DependencyInjector::Resolve<UIManager>();
  NoEnoughCurrency* popup = ui->GetScreen<NotEnoughPremiumScreen>();
  ASSERT_NE(popup, nullptr);
  EXPECT_EQ(popup->NotEnoughAmount(), 1);
  EXPECT_TRUE(recalled.empty());
  popup->OnBackPressed();
  // Gives the popup up to 60 frames, one second, to close and pass its answer on, and stops as
  // soon as the answer is there.
  for (int i = 0; i < 60 && recalled.empty(); ++i) runtime_.Frame(1.0 / 60);
  EXPECT_EQ(recalled, std::vector<bool>{false});
  EXPECT_EQ(client_->Count(Operation::MARKET_RECALL), 0u);
}

// A lot whose answer was lost is bought when the sync after it finds it in storage: it leaves
// the list and the purchase ends as bought, with the stored blueprint. When nothing tells, the
// list is asked for anew, so the lot is offered again only if the server still sells it.
TEST_F(MarketManagerTest, ALotWhoseAnswerWasLostEndsAsTheServerHasIt) {
  Record()->SetInventoryItems(New<List<Ptr<wire::InventoryItem>>>());
  market_->RefreshProfileItems();
  MarketManager::Lots shown;
  auto receiver = [&] {
    return Callback<MarketManager::Lots>{
        {Keep{client_}, [&](MarketManager::Lots lots) { shown = lots; }}};
  };
  market_->GetMarketItems(receiver(), false);
  auto response = New<wire::MarketAdsResponse>();
  response->SetMarketItems(New<List<Ptr<wire::MarketItem>>>());
  // The two lots are kept in variables because each is bought later with a different outcome; the
  // third stays in the list throughout.
  auto bought = Lot(Blueprint(1), 5);
  auto unknown = Lot(Blueprint(2), 5);
  response->MarketItems()->Add(bought);
  response->MarketItems()->Add(unknown);
  response->MarketItems()->Add(Lot(Blueprint(3), 5));
  client_->Answer(response);
  ASSERT_TRUE(shown);

  Hold(0, 100);
  std::vector<std::pair<bool, int32_t>> done;
  MarketManager::BuyFinished finished{
      {Keep{client_}, [&](bool ok, int32_t id) { done.push_back({ok, id}); }}};
  market_->BuyMarketItem(bought, finished);
  // The sync that judged it brought the blueprint into storage.
  auto stored = Blueprint(1);
  // Id 1 leaves 1 plus point, and renumbering keeps it, so the stored blueprint matches the lot in
  // all but its id.
  stored->SetId(901);
  Record()->InventoryItems()->Add(stored);
  // The loss is reported after the blueprint was added: the purchase looks for it in storage at
  // this moment, and reports its id, 901.
  client_->Lose(AnswerLost::Outcome::Applied);
  EXPECT_EQ(done, (std::vector<std::pair<bool, int32_t>>{{true, 901}}));
  market_->GetMarketItems(receiver(), false);
  // The list is still the cached one. Of its three lots the bought one is gone, which leaves 2
  // with item 2 in front.
  EXPECT_EQ(client_->Count(Operation::MARKET_ADS), 1u);
  ASSERT_EQ(shown->Count(), 2);
  EXPECT_EQ((*shown)[static_cast<size_t>(0)]->InventoryItem()->Id(), 2);

  market_->BuyMarketItem(unknown, finished);
  // Without knowing the outcome the purchase ends as not bought, and the cached list is given up:
  // the next call raises the request count from 1 to 2, though the cool-down has not passed.
  client_->Lose(AnswerLost::Outcome::Unknown);
  EXPECT_EQ(done.back(), std::make_pair(false, 0));
  market_->GetMarketItems(receiver(), false);
  EXPECT_EQ(client_->Count(Operation::MARKET_ADS), 2u);
}

// The entries for buying a place take their price when they are first read and keep it. Prices
// must therefore be in the settings before that first read, as the order of the calls here shows.
TEST_F(MarketManagerTest, SlotEntriesArePricedAtTheirFirstReadAndSharedByEveryList) {
  // Brings in a price list with the two slot prices through a sync, the way prices reach the
  // settings in play.
  auto prices = [this](int32_t storageSlot, int32_t auctionSlot) {
    auto list = New<wire::Pricelist>();
    list->SetItems(New<Map<int32_t, Ptr<wire::Price>>>());
    list->Items()->Set(MarketManager::INVENTORY_ADDITIONAL_SLOT_PRICE_ID, Premium(storageSlot));
    list->Items()->Set(MarketManager::MARKET_ADDITIONAL_SLOT_PRICE_ID, Premium(auctionSlot));
    auto sync = New<wire::SyncResponse>();
    sync->SetPricelist(list);
    settings_->Update(sync);
  };
  prices(30, 45);
  EXPECT_TRUE(market_->EmptySlotItemModel()->IsEmpty());
  Ptr<InventoryItemModel> storage = market_->BuyStorageSlotItemModel();
  Ptr<InventoryItemModel> auction = market_->BuyAuctionSlotItemModel();
  ASSERT_TRUE(storage->IsBuySlot() && auction->IsBuySlot());
  EXPECT_EQ(storage->GetSellPrice(*settings_)->PremiumAmount(), 30);
  EXPECT_EQ(auction->GetSellPrice(*settings_)->PremiumAmount(), 45);
  // A later price change leaves the entries as they were made.
  prices(99, 99);
  market_->RefreshProfileItems();
  // The same object comes back after a price change and a refresh, still at 30 and not at 99.
  EXPECT_EQ(market_->BuyStorageSlotItemModel(), storage);
  EXPECT_EQ(market_->BuyStorageSlotItemModel()->GetSellPrice(*settings_)->PremiumAmount(), 30);
}

// A hint needs a nitro blueprint for car 10 that is free to use. The locked one with id 2 and the
// one on sale with id 3 give none; the plain one with id 4 does.
TEST_F(MarketManagerTest, UpgradeHintsSkipBlueprintsOnSaleOrLocked) {
  auto items = New<List<Ptr<wire::InventoryItem>>>();
  auto nitro = [](int32_t id) {
    auto item = Blueprint(id);
    item->UpgradeBlueprint()->SetCategory(wire::UpgradeCategory::NITRO);
    return item;
  };
  auto locked = nitro(2);
  locked->SetLocked(true);
  items->Add(locked);
  Record()->SetInventoryItems(items);
  auto lots = New<List<Ptr<wire::MarketItem>>>();
  lots->Add(Lot(nitro(3), 5));
  Record()->SetMarketItems(lots);
  market_->RefreshProfileItems();
  EXPECT_FALSE(UpgradesHelper::HasNitroUpgrade(10));
  // The record still holds this same list, so adding to it is enough, and the refresh makes the
  // change count.
  items->Add(nitro(4));
  market_->RefreshProfileItems();
  EXPECT_TRUE(UpgradesHelper::HasNitroUpgrade(10));
}

// Covers the filters by themselves: which values they take, what counts as a filter being set, and
// that clearing and copying reach the settings.
TEST(MarketFiltersTest, StarsCategoriesAndClearing) {
  MarketManager::InventoryBlueprintsFilter filter;
  // With no category chosen a category passes; once engine is chosen, nitro no longer does.
  EXPECT_TRUE(filter.IsFilterByCategory(wire::UpgradeCategory::NITRO));
  filter.SwitchFilterByCategory(wire::UpgradeCategory::ENGINE);
  EXPECT_FALSE(filter.IsFilterByCategory(wire::UpgradeCategory::NITRO));
  filter.SetFilterByStars(4, true);
  // A star count of 4 is not accepted, so no star filter is set. Asking for a star count then
  // gives false, unlike the category query, which gives true while nothing is chosen.
  EXPECT_FALSE(filter.HaveStarFilters());
  EXPECT_FALSE(filter.IsFilterByStars(0));
  filter.SetFilterByStars(2, true);
  EXPECT_TRUE(filter.IsFilterByStars(2));
  EXPECT_TRUE(filter.HaveFilters());
  filter.SwitchFilterByCategory(wire::UpgradeCategory::ENGINE);
  filter.Clear();
  EXPECT_FALSE(filter.HaveFilters());

  // Each flag alone counts as a filter and survives a copy.
  using Blueprints = MarketManager::InventoryBlueprintsFilter;
  // Goes through the setters by member pointer, with a fresh filter in each round so that a single
  // flag is on.
  for (auto set : std::vector<void (Blueprints::*)(bool)>{
           &Blueprints::SetFilterByCar, &Blueprints::SetSuspensionFilter,
           &Blueprints::SetFilterByCarClassTier, &Blueprints::SetFilterOnlyOnSale}) {
    Blueprints one;
    (one.*set)(true);
    EXPECT_TRUE(one.HaveFilters());
    Blueprints copy;
    copy.Set(one);
    // Comparing the four flags, and not just the one set, also catches a copy that puts a flag in
    // the wrong place.
    EXPECT_EQ(copy.IsFilterByCar(), one.IsFilterByCar());
    EXPECT_EQ(copy.IsSuspensionFilter(), one.IsSuspensionFilter());
    EXPECT_EQ(copy.IsFilterByCarClassTier(), one.IsFilterByCarClassTier());
    EXPECT_EQ(copy.IsFilterOnlyOnSale(), one.IsFilterOnlyOnSale());
    EXPECT_TRUE(copy.HaveFilters());
  }
  MarketManager::InventoryImproversFilter improvers;
  improvers.SetFilterByCar(true);
  EXPECT_TRUE(improvers.IsFilterByCar() && improvers.HaveFilters());
  // The car flag makes the filter active but must not pass for a star filter.
  EXPECT_FALSE(improvers.HaveStarFilters());
}

}  // namespace
