/*
 * Checks the shop's rules without a screen: which goods can be found, bought or shown, when popups
 * are due, what the shop badge counts, and how prizes are ranked, grouped and merged. Small
 * builders make goods, tabs and a catalogue; a test hands the catalogue to the shop manager or the
 * goods storage and then asks its questions. Popup counters, tab signatures and view times live in
 * maps stored with the profile, so the fixture empties the maps that would disturb a test.
 * Requests stop at the recording client, where the sync test settles them by hand. The prize and
 * view-time rules get all their input as arguments and run without the fixture.
 */
#include <gtest/gtest.h>

#include <functional>

#include "player/cross_session_data.h"
#include "player/profile.h"
#include "rewards/gifts/gifts_manager.h"
#include "rewards/prizes/prize_view_wrappers.h"
#include "services/video_offers_manager.h"
#include "shop/goods/profile_values.h"
#include "shop/goods/purchase_goods_storage.h"
#include "shop/goods/shop_scroll_manager.h"
#include "shop/goods/shop_scroll_notify_utility.h"
#include "shop/goods/shop_scroll_prize_utility.h"
#include "shop/goods/shop_scroll_utility.h"
#include "shop/service_fixture.h"
#include "wire/CarBooster.h"
#include "wire/Gift.h"
#include "wire/GiftType.h"
#include "wire/GoodEventLinks.h"
#include "wire/GoodPopPlaceConfig.h"
#include "wire/GoodPopPlacesConfig.h"
#include "wire/GoodPopup.h"
#include "wire/GoodPopupConditions.h"
#include "wire/GoodPopupPlacement.h"
#include "wire/GoodPrice.h"
#include "wire/GoodPrize.h"
#include "wire/GoodShopTabConfig.h"
#include "wire/GoodShopTabsConfig.h"
#include "wire/GoodShopTile.h"
#include "wire/OfferType.h"
#include "wire/PlayerCarSelectResponse.h"
#include "wire/Price.h"
#include "wire/Prize.h"
#include "wire/PrizeCar.h"
#include "wire/PrizeCarBooster.h"
#include "wire/PrizePrizeBox.h"
#include "wire/PurchaseGood.h"
#include "wire/PurchaseGoods.h"
#include "wire/ResponseError.h"
#include "wire/SpecialOffer.h"
#include "wire/SubscriptionTypeV2.h"
#include "wire/SuspensionTuningLevel.h"
#include "wire/SuspensionTuningUpgrade.h"
#include "wire/UniqueGoodType.h"
#include "wire/UpgradeBlueprint.h"

namespace {

// Callers name T themselves, so a pointer to a derived type converts to the element type:
// ListOf<Object>({box}) turns a prize box pointer into a Ptr<Object>.
template <class T>
Ptr<List<Ptr<T>>> ListOf(std::initializer_list<Ptr<T>> items) {
  return New<List<Ptr<T>>>(items);
}

using namespace ShopScrollPrizeUtility;
using namespace PrizeViewWrappers;

// The good gets no price, expiry or limits, and it belongs to no catalogue until the test adds it
// to Goods(). A tile or popup that merely names its id does not put it there.
Ptr<wire::PurchaseGood> Good(const std::string& id,
                             wire::UniqueGoodType unique = wire::UniqueGoodType::NONE) {
  auto good = New<wire::PurchaseGood>();
  good->SetId(id);
  good->SetUniqueGoodType(unique);
  return good;
}

// The tab itself is always active; each pair gives a tile's good id and whether that tile is
// active. Ids are not checked against any catalogue, so a test can name a missing good or an empty
// id.
Ptr<wire::GoodShopTabConfig> Tab(const std::string& name,
                                 std::initializer_list<std::pair<std::string, bool>> tiles) {
  auto tab = New<wire::GoodShopTabConfig>();
  tab->SetName(name);
  tab->SetActive(true);
  tab->SetTiles(New<List<Ptr<wire::GoodShopTile>>>());
  for (const auto& [id, active] : tiles) {
    auto tile = New<wire::GoodShopTile>();
    tile->SetGoodId(id);
    tile->SetActive(active);
    tab->Tiles()->Add(tile);
  }
  return tab;
}

// Builds a catalogue whose Goods() list exists but is empty, so tests about availability add their
// goods afterwards. The tab pointers are stored as given, which lets a test compare a lookup's
// result with the tab it built. Every popup goes to the LOBBY place; other placements have no
// entry.
Ptr<wire::PurchaseGoods> Catalogue(std::initializer_list<Ptr<wire::GoodShopTabConfig>> tabs,
                                   std::initializer_list<std::string> popupGoods) {
  auto goods = New<wire::PurchaseGoods>();
  goods->SetGoods(New<List<Ptr<wire::PurchaseGood>>>());
  auto shop = New<wire::GoodShopTabsConfig>();
  shop->SetTabs(New<List<Ptr<wire::GoodShopTabConfig>>>(tabs));
  goods->SetShop(shop);
  auto place = New<wire::GoodPopPlaceConfig>();
  place->SetPopups(New<List<Ptr<wire::GoodPopup>>>());
  for (const auto& id : popupGoods) {
    auto popup = New<wire::GoodPopup>();
    popup->SetGoodId(id);
    // The conditions carry no settings yet. A test that wants the popup as a candidate has to set
    // Active on them itself.
    popup->SetConditions(New<wire::GoodPopupConditions>());
    place->Popups()->Add(popup);
  }
  auto places = New<wire::GoodPopPlacesConfig>();
  places->SetPlaces(New<Map<wire::GoodPopupPlacement, Ptr<wire::GoodPopPlaceConfig>>>());
  places->Places()->Set(wire::GoodPopupPlacement::LOBBY, place);
  goods->SetPopPlaces(places);
  return goods;
}

class ShopGoodsTest : public shop_testing::ServiceTest {
 protected:
  // The base goes first: it selects the profile whose maps are emptied below and installs the
  // recording client in place of the server client.
  void SetUp() override {
    ServiceTest::SetUp();
    shop_ = DependencyInjector::Resolve<ShopScrollManager>();
    // These maps are cross-session values that outlast a profile object, so counters or signatures
    // left by earlier use would change which popups are due and which tabs call for a look.
    ProfileValues::SetTextMap(*settings_->Profile(), ShopScrollManager::TabsContentHashKey, {});
    for (const char* key : {ShopScrollManager::PopupGoodPlacementViewTotalKey,
                            ShopScrollManager::PopupGoodPlacementViewPauseKey})
      ProfileValues::SetIntMap(*settings_->Profile(), key, {});
  }
  Ptr<ShopScrollManager> shop_;
};

TEST_F(ShopGoodsTest, UniqueGoodsAreTheFirstOfTheirKindAndSurviveANullCatalogue) {
  auto storage = DependencyInjector::Resolve<PurchaseGoodsStorage>();
  // Before any catalogue has arrived the lookup returns null instead of failing.
  EXPECT_EQ(storage->GetUniqueGoodByType(wire::UniqueGoodType::RACE_PASS), nullptr);
  auto goods = Catalogue({}, {});
  auto first = Good("pass-1", wire::UniqueGoodType::RACE_PASS);
  goods->Goods()->Add(Good("plain"));
  goods->Goods()->Add(first);
  goods->Goods()->Add(Good("pass-2", wire::UniqueGoodType::RACE_PASS));
  storage->Update(goods);
  // A null catalogue must leave the held one in place; if it cleared the storage, the next lookup
  // would return null instead of the first pass.
  storage->Update(nullptr);
  EXPECT_EQ(storage->GetUniqueGoodByType(wire::UniqueGoodType::RACE_PASS), first);
  EXPECT_EQ(storage->GetUniqueGoodByType(wire::UniqueGoodType::EMOJIS), nullptr);
}

TEST_F(ShopGoodsTest, StoredValuesArePrunedAgainstTheCatalogueHeldUntilNow) {
  const auto& profile = *settings_->Profile();
  ProfileValues::SetTextMap(profile, ShopScrollManager::TabsContentHashKey,
                            {{"cars", "a"}, {"gone", "b"}});
  ProfileValues::SetIntMap(profile, ShopScrollManager::PopupGoodPlacementViewTotalKey,
                           {{"STORE-g1", 2}, {"LOBBY-old", 3}});
  shop_->UpdateGoods(Catalogue({Tab("cars", {{"g1", true}})}, {"g1"}));  // first: no pruning
  EXPECT_EQ(ProfileValues::GetTextMap(profile, ShopScrollManager::TabsContentHashKey).size(), 2u);
  // The stored keys are compared with the catalogue being replaced, not with the empty one coming
  // in. That is why "cars" survives although the new catalogue has no tabs, while "gone" and
  // "LOBBY-old", which the old catalogue did not name either, are dropped.
  shop_->UpdateGoods(Catalogue({}, {}));
  EXPECT_EQ(ProfileValues::GetTextMap(profile, ShopScrollManager::TabsContentHashKey),
            (std::map<std::string, std::string>{{"cars", "a"}}));
  // A popup of another placement naming g1 keeps the STORE counter.
  EXPECT_EQ(ProfileValues::GetIntMap(profile, ShopScrollManager::PopupGoodPlacementViewTotalKey),
            (std::map<std::string, int64_t>{{"STORE-g1", 2}}));
}

TEST_F(ShopGoodsTest, LookupsPricesAndContentHash) {
  auto tab = Tab("cars", {{"g1", false}, {"g2", true}, {"", true}, {"g3", true}});
  // The tab without tiles stands first, so the search for a good has to pass over it and go on to
  // the next tab.
  shop_->UpdateGoods(Catalogue({Tab("empty", {}), tab}, {}));
  // Finding a good's tab ignores whether its tile is active, while IsDefinedAtShop needs an active
  // tile. The inactive g1 therefore has a category but is not defined at the shop.
  EXPECT_EQ(shop_->TryFindCategoryByGood("g1"), tab);
  EXPECT_FALSE(shop_->IsDefinedAtShop("g1"));
  EXPECT_TRUE(shop_->IsDefinedAtShop("g2"));
  // The signature joins the ids of the active tiles in tile order: g1 is inactive and left out,
  // the empty id adds nothing, and g2 and g3 remain.
  EXPECT_EQ(shop_->CreateTabContentHash(tab), "g2g3");
  EXPECT_EQ(ShopScrollManager::GetPopupPlacementId(wire::GoodPopupPlacement::CARDEALER, "x"),
            "CARDEALER-x");

  auto good = Good("g2");
  // A good without a price object cannot be had by price; a missing price does not mean free.
  EXPECT_FALSE(shop_->IsAvailableByPrice(good));
  good->SetPrice(New<wire::GoodPrice>());
  auto price = New<wire::Price>();
  price->SetPremiumAmount(50);
  good->Price()->SetPrice(price);
  // The price is 50 premium and the player holds 10, so each positive answer below must come from
  // the free flag or from the ad views, not from the funds.
  Hold(0, 10);
  EXPECT_FALSE(shop_->IsAvailableByPrice(good));
  good->Price()->SetFree(true);
  EXPECT_TRUE(shop_->IsAvailableByPrice(good));
  good->Price()->SetFree(false);
  good->Price()->SetAdViewTimes(3);
  good->SetAdTimesViewed(2);
  // Two of the three ad views are done, so one is left and the good is available although the
  // premium funds still fall short.
  EXPECT_TRUE(shop_->IsAvailableByPrice(good));
  // At 3 of 3 the ad way is closed: the count has to stay below AdViewTimes.
  good->SetAdTimesViewed(3);
  EXPECT_FALSE(shop_->IsAvailableByPriceAd(good));
}

// A popup with a total of 3 and a pause of 2 is due at visits 1, 4 and 7 of its place and never
// after; a personal offer whose offer id changes is due again.
TEST_F(ShopGoodsTest, PopupsAreDueByTheirCountersAndANewPersonalOfferStartsAgain) {
  auto conditions = New<wire::GoodPopupConditions>();
  conditions->SetShowTimesTotal(3);
  conditions->SetShowTimesPause(2);
  auto good = Good("pack");
  std::vector<int> due;
  for (int visit = 1; visit <= 10; ++visit) {
    if (shop_->CheckPopupConditions(good, "LOBBY-pack", *conditions)) due.push_back(visit);
    // The increment runs on every visit, due or not. Visits 2 and 3 use up the pause after the
    // show at visit 1, which makes visit 4 due again. The check must come before the increment,
    // since it asks about the visit now being made.
    shop_->IncrementPopupView("LOBBY-pack", *conditions);
  }
  EXPECT_EQ(due, (std::vector<int>{1, 4, 7}));
  const auto& profile = *settings_->Profile();
  // Ten increments leave the total at 3: visits inside a pause, or after the last show, do not
  // raise it.
  EXPECT_EQ(ProfileValues::GetIntMap(profile, ShopScrollManager::PopupGoodPlacementViewTotalKey)
                .at("LOBBY-pack"),
            3);

  auto offer = Good("ml");
  offer->SetPrice(New<wire::GoodPrice>());
  offer->Price()->SetSku("stv.ml.pack");
  offer->SetMlPersonalOfferId("first");
  // One show in all and no pause, so after the first increment the total alone stops the popup.
  conditions->SetShowTimesTotal(1);
  conditions->SetShowTimesPause(0);
  EXPECT_TRUE(shop_->CheckPopupConditions(offer, "STORE-ml", *conditions));
  shop_->IncrementPopupView("STORE-ml", *conditions);
  EXPECT_FALSE(shop_->CheckPopupConditions(offer, "STORE-ml", *conditions));
  // The good, its placement key and the stored counters stay the same; the new offer id by itself
  // makes the popup due again, although the total of 1 was used up.
  offer->SetMlPersonalOfferId("second");
  EXPECT_TRUE(shop_->CheckPopupConditions(offer, "STORE-ml", *conditions));
}

// The counters, signatures and view times are the player's cross-session values: a restart
// builds the profile's values again from the store and finds them as they were left.
TEST_F(ShopGoodsTest, PopupCountersTabSignaturesAndViewTimesOutliveARestart) {
  auto conditions = New<wire::GoodPopupConditions>();
  conditions->SetShowTimesTotal(3);
  conditions->SetShowTimesPause(2);
  auto good = Good("pack");
  ASSERT_TRUE(shop_->CheckPopupConditions(good, "LOBBY-pack", *conditions));
  shop_->IncrementPopupView("LOBBY-pack", *conditions);
  ShopScrollNotifyUtility::UpdateTabContentHash(*settings_, "CARS2", "abc");
  ShopScrollNotifyUtility::UpdateLastTimeView(*settings_, "CARS2");
  ShopScrollNotifyUtility::UpdateLastTimeAdView(*settings_, "Goldpack");

  auto& profile = *settings_->Profile();
  // Stands for the restart: a fresh object for the same profile id can know the values only from
  // the store, so whatever was held in memory alone would be missing below.
  profile.CrossSessionData = New<CrossSessionData>(profile.Id());

  EXPECT_FALSE(shop_->CheckPopupConditions(good, "LOBBY-pack", *conditions));  // paused
  EXPECT_EQ(profile.CrossSessionData->PopupGoodPlacementViewTotal(),
            (PlayerPrefVariables::PrefEntries<int32_t>{{"LOBBY-pack", 1}}));
  std::string hash;
  ASSERT_TRUE(ShopScrollNotifyUtility::TryGetTabContentHash(*settings_, "CARS2", hash));
  EXPECT_EQ(hash, "abc");
  // The stamps were written earlier in the test. Comparing them for equality relies on the
  // fixture's virtual clock, as no frame runs between those writes and this reading.
  const int64_t now = ShopScrollNotifyUtility::LocalNow();
  EXPECT_EQ(ShopScrollNotifyUtility::GetLastTimeView(*settings_, "CARS2"), now);
  EXPECT_EQ(ShopScrollNotifyUtility::GetLastTimeAdView(*settings_, "Goldpack"), now);
}

// Candidates need active conditions and a good in the catalogue that is available, or linked
// to an active event; asking makes the place the previous placement.
TEST_F(ShopGoodsTest, PopupCandidatesAndThePreviousPlacement) {
  // Four popups ask for four goods, but "missing" is never added to Goods(), so its popup has
  // nothing to offer and must be left out.
  auto goods = Catalogue({}, {"shown", "expired", "event", "missing"});
  for (const auto& popup :
       *goods->PopPlaces()->Places()->Get(wire::GoodPopupPlacement::LOBBY)->Popups())
    popup->Conditions()->SetActive(true);
  goods->Goods()->Add(Good("shown"));
  auto expired = Good("expired");
  expired->SetExpirationTimestamp(Now() - 1);
  goods->Goods()->Add(expired);
  auto event = Good("event");
  event->SetExpirationTimestamp(Now() - 1);
  event->SetGoodEventLinks(New<wire::GoodEventLinks>());
  // This good expired a second ago just like "expired"; the active event link is what lets it
  // through.
  event->GoodEventLinks()->SetActive(true);
  goods->Goods()->Add(event);
  shop_->UpdateGoods(goods);
  // Taking in a catalogue does not touch the previous placement, which stays unset until popups
  // are first asked for.
  EXPECT_FALSE(shop_->PreviousPlacement);
  std::vector<std::string> ids;
  for (const auto& popup : shop_->GetPopups(wire::GoodPopupPlacement::LOBBY))
    ids.push_back(popup->GoodId());
  // The candidates keep the order in which the place lists its popups.
  EXPECT_EQ(ids, (std::vector<std::string>{"shown", "event"}));
  EXPECT_EQ(shop_->PreviousPlacement, wire::GoodPopupPlacement::LOBBY);
  // The catalogue has no GARAGE entry. The answer is an empty list, and the place is still
  // remembered as the previous placement.
  EXPECT_TRUE(shop_->GetPopups(wire::GoodPopupPlacement::GARAGE).empty());
  EXPECT_EQ(shop_->PreviousPlacement, wire::GoodPopupPlacement::GARAGE);
}

// One sync at a time; its answer, or its failure, lets the next one go.
TEST_F(ShopGoodsTest, ACatalogueSyncIsSentOnceUntilItsAnswer) {
  shop_->RequestSync(false);
  // The second request is dropped while the first waits, even with the other argument. It is not
  // queued either: the count at the end of the syncs is 2, not 3.
  shop_->RequestSync(true);
  EXPECT_EQ(client_->sent.size(), 1u);
  // The catalogue sync has no operation of its own here; it goes out as a car selection.
  EXPECT_EQ(client_->sent[0].operation, wire::Operation::PLAYER_CAR_SELECT);
  EXPECT_TRUE(shop_->IsSyncRequested);
  // The client settles the oldest waiting request, running the real response handler before the
  // success callback. An empty response is enough to release the flag.
  client_->Answer(New<wire::PlayerCarSelectResponse>());
  EXPECT_FALSE(shop_->IsSyncRequested);
  shop_->RequestSync(false);
  // This settles the second request, as the first is already answered. Were the flag kept after a
  // failure, no later sync could be sent.
  client_->Fail(wire::ResponseError::TECHNICAL_ERROR);
  EXPECT_FALSE(shop_->IsSyncRequested);
  EXPECT_EQ(client_->sent.size(), 2u);

  // A watched ad of a good counts for the tab that holds it.
  shop_->UpdateGoods(Catalogue({Tab("cash", {{"ad-cash", false}})}, {}));
  // The tile is inactive, yet its tab still gets the ad view time, because the tab is looked up by
  // good and not by what is on show.
  ShopScrollNotifyUtility::UpdateLastTimeAdViewByGood(*settings_, *shop_, "ad-cash");
  // No tab holds this good, so the call has no tab to mark and must pass without failing.
  ShopScrollNotifyUtility::UpdateLastTimeAdViewByGood(*settings_, *shop_, "nowhere");
  EXPECT_GT(ShopScrollNotifyUtility::GetLastTimeAdView(*settings_, "cash"), 0);
}

TEST(ShopPrizeUtilityTest, PrioritiesPutCarsFirstAndUnlistedKindsLast) {
  const auto& info = DefaultPriorityInfo();
  EXPECT_EQ(info.GetPriority(wire::PrizeCar()), 0);
  EXPECT_EQ(info.GetPriority(PrizeVipPoints()), 18);
  // A kind missing from the priority table gets the largest int32_t, which sorts it behind every
  // listed kind.
  EXPECT_EQ(info.GetPriority(PrizeDecals()), std::numeric_limits<int32_t>::max());
  const auto& less = DefaultPriorityComparer();
  Ptr<Object> car = New<wire::PrizeCar>(), funds = New<PrizeFunds>();
  // Null is accepted and comes before any prize. Compare answers by sign, while calling the
  // comparer directly answers "less than", as a sort needs.
  EXPECT_LT(less.Compare(nullptr, car), 0);
  EXPECT_EQ(less.Compare(car, car), 0);
  EXPECT_TRUE(less(car, funds));
  EXPECT_FALSE(less(funds, car));
  std::string name;
  auto booster = New<wire::PrizeCarBooster>();
  booster->SetCarBooster(wire::CarBooster::NITRO_BOOST);
  ASSERT_TRUE(TryGetDisplayGroupName(booster, name));
  // The group name is the prize's kind plus the booster, so boosters of different kinds do not
  // fall into one display group.
  EXPECT_EQ(name, "PrizeCarBooster-NITRO_BOOST");
}

TEST(ShopPrizeUtilityTest, GroupingByDisplayMergesBlueprintsAndSuspensionOfOneLevel) {
  auto prize = New<wire::Prize>();
  // Each call makes a new object, so the two blueprints can be merged only by what they hold, not
  // by being the same pointer.
  auto blueprint = [] {
    auto b = New<wire::UpgradeBlueprint>();
    b->SetPlusPoints(3);
    return b;
  };
  prize->SetBlueprints(ListOf<wire::UpgradeBlueprint>({blueprint(), blueprint()}));
  auto suspension = New<wire::SuspensionTuningUpgrade>();
  suspension->SetLevel(wire::SuspensionTuningLevel::FULL);
  prize->SetSuspensionUpgrades(ListOf<wire::SuspensionTuningUpgrade>({suspension}));
  prize->SetPrizeCars(ListOf<wire::PrizeCar>({New<wire::PrizeCar>()}));
  prize->SetFunds(100);
  auto items = GroupPrizes(ExtractPrizes(prize), GroupingMiniRewards);
  // Five prizes go in (two blueprints, a suspension upgrade, a car and funds) and three come out:
  // both blueprints and the suspension become one PrizeUpgrade with an Amount of 3.
  ASSERT_EQ(items->Count(), 3);
  EXPECT_TRUE(Cast<wire::PrizeCar>((*items)[0]));  // sorted by priority
  EXPECT_EQ(Cast<PrizeUpgrade>((*items)[1])->Amount, 3);
  EXPECT_EQ(Cast<PrizeFunds>((*items)[2])->Amount, 100);
  // By type, blueprints, suspension and cars stay apart.
  EXPECT_EQ(GroupPrizes(ExtractPrizes(prize), GroupingMainRewards)->Count(), 5);
}

TEST(ShopPrizeUtilityTest, AmountsCopiesAndMerging) {
  auto box = New<wire::PrizePrizeBox>();
  // An amount of zero still stands for one box once grouped, so GetAmount gives 1.
  box->SetAmount(0);
  auto grouped = GroupPrizes(ListOf<Object>({box}), GroupingBigRewards);
  EXPECT_EQ(GetAmount((*grouped)[0]), 1);
  // Grouping returns a copy; otherwise adding up amounts would change the prize object the caller
  // passed in.
  EXPECT_NE((*grouped)[0], box);
  EXPECT_THROW(Copy(New<PrizeReal>()), std::invalid_argument);
  // The list is empty, yet the unknown grouping type still throws, so the type is checked even
  // when there is nothing to group.
  EXPECT_THROW(GroupPrizes(New<List<Ptr<Object>>>(), {static_cast<PrizeGroupingType>(7)}),
               std::out_of_range);

  wire::Prize into;
  wire::Prize add;
  add.SetFunds(-5);
  add.SetPremiumFunds(7);
  // Appending twice shows that amounts add up, 7 + 7 = 14, and that a negative amount is skipped:
  // the funds field stays unset rather than becoming -10.
  AppendPrize(into, add);
  AppendPrize(into, add);
  EXPECT_FALSE(into.HasFunds());
  EXPECT_EQ(into.PremiumFunds(), 14);
}

}  // namespace

namespace {

TEST(ShopNotifyTest, AViewIsDueBeforeFourOClockOfThePreviousDay) {
  const int64_t day = 86400;
  int64_t now = 20 * day + 15 * 3600;         // 15:00 on some day
  // Seen from 15:00, the limit lies 35 hours back. A view one second older makes a new look due; a
  // view exactly at the limit does not.
  int64_t limit = 20 * day + 4 * 3600 - day;  // 04:00 the day before
  EXPECT_TRUE(ShopScrollNotifyUtility::IsShowTodayRequired(limit - 1, now));
  EXPECT_FALSE(ShopScrollNotifyUtility::IsShowTodayRequired(limit, now));
  // Just after midnight the same view is about 20 hours old and still counts.
  EXPECT_FALSE(ShopScrollNotifyUtility::IsShowTodayRequired(limit, 20 * day + 1));
}

TEST_F(ShopGoodsTest, ViewTimesAndNewOffersArePerProfile) {
  ShopScrollNotifyUtility::UpdateLastTimeAdView(*settings_, "Goldpack");
  EXPECT_EQ(ShopScrollNotifyUtility::GetLastTimeAdView(*settings_, "Goldpack"),
            ShopScrollNotifyUtility::LocalNow());
  // A tab never viewed reads as 0, the oldest possible time, rather than as an error.
  EXPECT_EQ(ShopScrollNotifyUtility::GetLastTimeView(*settings_, "nothing"), 0);

  Record()->SetSpecialOffers(New<List<Ptr<wire::SpecialOffer>>>());
  auto offer = New<wire::SpecialOffer>();
  offer->SetType(wire::OfferType::CAR);
  offer->SetCreationTime(500);
  Record()->SpecialOffers()->Add(offer);
  // The offer was created at 500, after the view at 100, but car offers are not counted. Changing
  // the type alone makes it new.
  EXPECT_FALSE(ShopScrollNotifyUtility::HasNewOffers(*settings_, 100));
  offer->SetType(wire::OfferType::BLUEPRINT);
  EXPECT_TRUE(ShopScrollNotifyUtility::HasNewOffers(*settings_, 100));
  // An offer created in the very second of the last view is not new; the creation time has to be
  // later.
  EXPECT_FALSE(ShopScrollNotifyUtility::HasNewOffers(*settings_, 500));
}

TEST_F(ShopGoodsTest, AvailabilityStopsAtTheFirstFailingTest) {
  // Taken once so that the boundary cases hit the exact second the manager compares with; this
  // relies on the virtual clock standing still during the loop.
  const int32_t now = static_cast<int32_t>(Now());
  struct Case {
    const char* what;
    std::function<void(wire::PurchaseGood&)> set;
    // The first is the expected IsAvailable, the second IsAvailableToDisplay. A good that cannot
    // be bought now is mostly still displayed; it is hidden where its wait would outlast the good
    // itself.
    bool available, displayed;
  };
  // Both time limits include their own second: a good expiring now can still be bought, and a
  // pause ending now is over.
  const Case cases[] = {
      {"plain", [](auto&) {}, true, true},
      {"expires now", [&](auto& g) { g.SetExpirationTimestamp(now); }, true, true},
      {"expired", [&](auto& g) { g.SetExpirationTimestamp(now - 1); }, false, true},
      {"pause ends now", [&](auto& g) { g.SetCooldownExpirationTimestamp(now); }, true, true},
      {"paused", [&](auto& g) { g.SetCooldownExpirationTimestamp(now + 60); }, false, true},
      {"paused past its end",
       [&](auto& g) {
         // The pause ends at now + 60 but the good expires at now + 30, so it can never come back
         // and is not displayed either.
         g.SetCooldownExpirationTimestamp(now + 60);
         g.SetExpirationTimestamp(now + 30);
       },
       false, false},
      {"vip too low", [](auto& g) { g.SetRequiredMinVipLevel(1); }, false, true},
      {"vip within", [](auto& g) { g.SetRequiredMaxVipLevel(0); }, true, true},
      {"bought out",
       [](auto& g) {
         // A limit is reached when the count equals it: 2 bought of 2 closes the good, and the
         // global counter below works the same way.
         g.SetPurchasedTimes(2);
         g.SetPurchaseTimesLimit(2);
       },
       false, true},
      {"bought out by all",
       [](auto& g) {
         g.SetGlobalPurchasedTimes(9);
         g.SetGlobalPurchaseTimesLimit(9);
       },
       false, true},
      {"period used up, reset ahead",
       [&](auto& g) {
         g.SetPurchaseTimesLimitBeforePriceReset(1);
         g.SetTimesPurchasedSinceLastPriceReset(1);
         // The single purchase of this period is used, and the reset at now + 100 comes after the
         // expiry at now + 50, so waiting for it is pointless and the good is hidden.
         g.SetNextPriceResetTimestamp(now + 100);
         g.SetExpirationTimestamp(now + 50);
       },
       false, false},
      {"no subscription",
       [](auto& g) { g.SetRequiredSubscriptionType(wire::SubscriptionTypeV2{}); }, false, true},
  };
  for (const Case& c : cases) {
    // Each case starts from a new good, so limits set by one case cannot leak into the next.
    auto good = Good("g");
    c.set(*good);
    EXPECT_EQ(shop_->IsAvailable(good), c.available) << c.what;
    EXPECT_EQ(shop_->IsAvailableToDisplay(good), c.displayed) << c.what;
  }
}

TEST_F(ShopGoodsTest, TheBadgeCountsTabsBeyondTheFirstAndNeverGoesNegative) {
  auto videoOffers = DependencyInjector::Resolve<VideoOffersManager>();
  auto gifts = DependencyInjector::Resolve<GiftsManager>();
  auto count = [&] {
    return ShopScrollNotifyUtility::GetTotalCount(*settings_, *shop_, *videoOffers, *gifts);
  };
  EXPECT_EQ(count(), 0);  // no catalogue at all

  // The only tile of EXCLUSIVE names a good that is never added to Goods(), so that tab has
  // nothing to show.
  auto catalogue = Catalogue({Tab("CARS2", {{"a", true}}), Tab("Goldpack", {{"a", true}}),
                              Tab("EXCLUSIVE", {{"missing", true}})},
                             {});
  catalogue->Goods()->Add(Good("a"));
  shop_->UpdateGoods(catalogue);
  EXPECT_EQ(count(), 0);  // one tab calls for a look: the first does not count

  // The catalogue is changed in place after UpdateGoods, and the manager sees it because it holds
  // this same object. Two tabs now call for a look, and leaving out the first gives 1.
  catalogue->Shop()->Tabs()->Add(Tab("Free", {{"a", true}}));
  EXPECT_EQ(count(), 1);
  // Back to one calling tab, the count is 0 again, not -1.
  catalogue->Shop()->Tabs()->Items().back()->SetActive(false);
  EXPECT_EQ(count(), 0);

  // A tab looked at today and unchanged no longer calls.
  auto views = ProfileValues::GetIntMap(*settings_->Profile(),
                                        ShopScrollNotifyUtility::LastCategoryViewTimesKey);
  views["CARS2"] = ShopScrollNotifyUtility::LocalNow();
  ProfileValues::SetIntMap(*settings_->Profile(), ShopScrollNotifyUtility::LastCategoryViewTimesKey,
                           views);
  auto tab = shop_->TryFindCategory("CARS2");
  EXPECT_FALSE(ShopScrollNotifyUtility::IsCustomCategoryRequiredToView(tab, *settings_, *shop_));
  // A stored signature that differs from the tab's present one, "a", calls for a look again even
  // though the tab was viewed a moment ago.
  ProfileValues::SetTextMap(*settings_->Profile(), ShopScrollManager::TabsContentHashKey,
                            {{"CARS2", "other"}});
  EXPECT_TRUE(ShopScrollNotifyUtility::IsCustomCategoryRequiredToView(tab, *settings_, *shop_));
  ProfileValues::SetTextMap(*settings_->Profile(), ShopScrollManager::TabsContentHashKey,
                            {{"CARS2", "A"}});  // the same goods, in other case
  EXPECT_FALSE(ShopScrollNotifyUtility::IsCustomCategoryRequiredToView(tab, *settings_, *shop_));
}

TEST_F(ShopGoodsTest, TheFreeGiftsCountedAreThoseThatOpenNow) {
  auto gifts = DependencyInjector::Resolve<GiftsManager>();
  auto videoOffers = DependencyInjector::Resolve<VideoOffersManager>();
  EXPECT_EQ(ShopScrollUtility::GetActivePrizeboxCount(*gifts), 0);  // no gifts at all
  // Without an advertising provider no video offer is active.
  EXPECT_EQ(ShopScrollUtility::GetActiveVideoOffersCount(*videoOffers), 0);

  const int32_t now = static_cast<int32_t>(settings_->CurrentServerTimestamp());
  auto gift = [](int32_t openTime) {
    auto g = New<wire::Gift>();
    g->SetOpenTime(openTime);
    return g;
  };
  Record()->SetGifts(New<Map<wire::GiftType, Ptr<wire::Gift>>>());
  Record()->Gifts()->Set(wire::GiftType::BASIC_PRIZE_BOX, gift(now - 60));
  // This gift opens in ten minutes, so of the two only the basic box is counted.
  Record()->Gifts()->Set(wire::GiftType::PRO_PRIZE_BOX, gift(now + 600));
  EXPECT_EQ(ShopScrollUtility::GetActivePrizeboxCount(*gifts), 1);
  // A gift whose opening time is exactly now already counts.
  Record()->Gifts()->Set(wire::GiftType::ELITE_PRIZE_BOX, gift(now));
  EXPECT_EQ(ShopScrollUtility::GetActivePrizeboxCount(*gifts), 2);
  // Set replaces the PRO box's entry instead of adding a second one, so the count rises from 2 to
  // 3 because that gift has become open.
  Record()->Gifts()->Set(wire::GiftType::PRO_PRIZE_BOX, gift(now - 1));
  EXPECT_EQ(ShopScrollUtility::GetActivePrizeboxCount(*gifts), 3);
}

}  // namespace
