/*
 * Buys goods, syncs the catalogue, opens profile cards, likes pages and checks analytics in the
 * offline world, and reads YAML into wire records. The shop tests resolve their managers through
 * the injector, act on the profile held by settings_ and compare its balances before and after.
 * Callbacks must have run by the time a call returns, so no test waits for an answer. The record
 * reader tests need no world: they parse text in memory and look at the record or at the error
 * thrown.
 */
#include <gtest/gtest.h>

#include "offline/offline_world_fixture.h"

#include <memory>
#include <set>
#include <string>

#include "core/application_event_dispatcher.h"
#include "core/injector.h"
#include "firstrun/player_manager.h"
#include "offline/offline_record_reader.h"
#include "offline/shop/offline_shop_and_social.h"
#include "player/profile.h"
#include "player/settings.h"
#include "services/analytics/data_science_analytics.h"
#include "shop/goods/in_app_purchase_manager.h"
#include "shop/goods/shop_scroll_manager.h"
#include "social/short_profile_manager.h"
#include "wire/GetShortProfileResponse.h"
#include "wire/GoodPrice.h"
#include "wire/GoodPrize.h"
#include "wire/GoodShopTabConfig.h"
#include "wire/GoodShopTabsConfig.h"
#include "wire/GoodShopTile.h"
#include "wire/Price.h"
#include "wire/Prize.h"
#include "wire/Profile.h"
#include "wire/PurchaseGood.h"
#include "wire/PurchaseGoods.h"
#include "wire/ShortProfile.h"
#include "wire/ShortTeam.h"
#include "wire/SocialNetwork.h"

namespace {

// The good that Buy sells has a fixed price of 1000 premium, so a test decides through the
// profile's premium balance whether the player can pay.
class OfflineShopTest : public offline_testing::OfflineWorldTest {
 protected:
  // Buys a good giving the amounts; true when the success callback ran, false for failure.
  std::optional<bool> Buy(int32_t funds, int32_t premium) {
    auto prize = New<wire::Prize>();
    prize->SetFunds(funds);
    prize->SetPremiumFunds(premium);
    auto goodPrize = New<wire::GoodPrize>();
    goodPrize->SetPrize(prize);
    auto good = New<wire::PurchaseGood>();
    good->SetId("test_good");
    // The price is in premium funds, the same currency as one of the prizes, so a purchase moves
    // that balance both ways: 1000 off and the premium amount on.
    auto price = New<wire::Price>();
    price->SetPremiumAmount(1000);
    auto goodPrice = New<wire::GoodPrice>();
    goodPrice->SetPrice(price);
    good->SetPrice(goodPrice);
    good->SetPrizes(New<List<Ptr<wire::GoodPrize>>>(std::initializer_list{goodPrize}));
    auto config = std::make_shared<PurchasingGoodConfig>();
    config->Product = New<InAppProductInfo>(good, false);
    config->ShowCelebrationPopup = false;
    // Stays empty when neither callback runs, and an empty result equals neither true nor false,
    // so a purchase that gives no answer fails the tests that compare it.
    std::optional<bool> result;
    auto keep = New<Object>();
    // Both callbacks write to the local result by reference, so they must run before Buy returns;
    // an answer that came later would write to a dead variable.
    config->OnSuccess = {{Keep{keep}, [&] { result = true; }}};
    config->OnFailure = {{Keep{keep}, [&] { result = false; }}};
    DependencyInjector::Resolve<InAppPurchaseManager>()->PurchaseV2(config);
    return result;
  }
};

// Tiles refer to goods by id alone, so a mistyped id in the data shows up here as a failed lookup,
// with the tab and the id in the message.
TEST_F(OfflineShopTest, TheCatalogueComesFromTheDesignerDataAndEveryTileNamesAGood) {
  auto shop = DependencyInjector::Resolve<ShopScrollManager>();
  // Makes sure the injector gave the offline manager; otherwise the checks below would say nothing
  // about the offline catalogue.
  ASSERT_TRUE(dynamic_cast<OfflineShopScrollManager*>(shop.get()));
  ASSERT_TRUE(shop->PurchaseGoods && shop->PurchaseGoods->Goods());
  // This is a floor, not an exact count: goods can be added to the data without touching the test,
  // but fewer than five fail it.
  EXPECT_GE(shop->PurchaseGoods->Goods()->Count(), 5u);
  ASSERT_TRUE(shop->PurchaseGoods->Shop() && shop->PurchaseGoods->Shop()->Tabs());
  for (const auto& tab : *shop->PurchaseGoods->Shop()->Tabs()) {
    ASSERT_TRUE(tab->Tiles()) << tab->Name();
    for (const auto& tile : *tab->Tiles())
      EXPECT_TRUE(shop->TryFindGood(tile->GoodId())) << tab->Name() << ": " << tile->GoodId();
  }
  // A good needs at least one prize entry, and its first entry must hold a Prize record; the list
  // is checked before it is indexed.
  for (const auto& good : *shop->PurchaseGoods->Goods()) {
    ASSERT_TRUE(good->Prizes() && !good->Prizes()->empty()) << good->Id();
    EXPECT_TRUE(good->Prizes()->operator[](0)->Prize()) << good->Id();
  }
}

// A catalogue sync is answered at once with the catalogue offline mode holds.
TEST_F(OfflineShopTest, ACatalogueSyncIsAnsweredAtOnce) {
  auto shop = DependencyInjector::Resolve<ShopScrollManager>();
  // Keeps the catalogue from before the sync alive, so that the counts can be compared even if the
  // sync puts a new object in its place.
  auto before = shop->PurchaseGoods;
  int updated = 0;
  auto keep = New<Object>();
  shop->PurchaseGoodsUpdated += {Keep{keep}, [&] { ++updated; }};
  shop->RequestSync(false);
  // The request is already closed when RequestSync returns, and listeners are told once.
  EXPECT_FALSE(shop->IsSyncRequested);
  EXPECT_EQ(updated, 1);
  ASSERT_TRUE(shop->PurchaseGoods && shop->PurchaseGoods->Goods());
  EXPECT_EQ(shop->PurchaseGoods->Goods()->Count(), before->Goods()->Count());
}

// The good costs 1000 gold: the price comes off as its prizes arrive.
TEST_F(OfflineShopTest, AGoodGrantsItsFundsAndPremiumFundsAndTakesItsPrice) {
  auto profile = settings_->Profile();
  // Adds the price to whatever the fixture's profile holds, so the purchase can be paid. The
  // balances are read after this, which makes the expected premium change -1000 + 10 = -990.
  profile->SetPremiumFunds(profile->PremiumFunds() + 1000);
  const int32_t funds = profile->Funds(), premium = profile->PremiumFunds();
  const int32_t version = profile->Version();
  EXPECT_EQ(Buy(500, 10), std::optional<bool>(true));
  EXPECT_EQ(profile->Funds(), funds + 500);
  EXPECT_EQ(profile->PremiumFunds(), premium - 1000 + 10);
  // The price and both prizes together raise the version by one, not by one for each change.
  EXPECT_EQ(profile->Version(), version + 1);
}

// FailPurchase belongs to the offline purchase manager, hence the cast. With it set, the purchase
// must answer through OnFailure and leave the funds as they were.
TEST_F(OfflineShopTest, AFailingShopCallsTheFailureAndGrantsNothing) {
  auto shop =
      Cast<OfflineInAppPurchaseManager>(DependencyInjector::Resolve<InAppPurchaseManager>());
  ASSERT_TRUE(shop);
  shop->FailPurchase = true;
  auto profile = settings_->Profile();
  const int32_t funds = profile->Funds();
  EXPECT_EQ(Buy(500, 10), std::optional<bool>(false));
  EXPECT_EQ(profile->Funds(), funds);
}

TEST_F(OfflineShopTest, AGoodThePlayerCannotPayIsRefusedAndChargesNothing) {
  auto profile = settings_->Profile();
  // One below the price, which is the closest balance that must still be refused.
  profile->SetPremiumFunds(999);  // the good costs 1000
  const int32_t funds = profile->Funds();
  EXPECT_EQ(Buy(500, 10), std::optional<bool>(false));
  EXPECT_EQ(profile->Funds(), funds);
  EXPECT_EQ(profile->PremiumFunds(), 999);
}

// A player id without a card of its own is still answered, with a team and with a profile equal to
// a newly made record, so a caller gets no null parts.
TEST_F(OfflineShopTest, ProfileCardsAreEmptyAndHidingTakesItsPrice) {
  auto cards = DependencyInjector::Resolve<ShortProfileManager>();
  Ptr<wire::GetShortProfileResponse> answer;
  cards->GetShortProfile(
      42, {{Keep{cards}, [&](const Ptr<wire::GetShortProfileResponse>& r) { answer = r; }}},
      Callback<Failure>());
  ASSERT_TRUE(answer && answer->Profile() && answer->Team());
  EXPECT_TRUE(answer->Profile()->Equals(*New<wire::ShortProfile>()));

  auto profile = settings_->Profile();
  // Hiding costs the price handed in: 20 - 7 leaves 13.
  profile->SetPremiumFunds(20);
  auto price = New<wire::Price>();
  price->SetPremiumAmount(7);
  bool done = false;
  int updates = 0;
  auto events = DependencyInjector::Resolve<ApplicationEventDispatcher>();
  events->OnProfileUpdate += {Keep{cards}, [&updates](const Ptr<Profile>&) { ++updates; }};
  cards->SetProfileVisibility(true, price, {{Keep{cards}, [&] { done = true; }}},
                              Callback<Failure>());
  EXPECT_TRUE(done);
  EXPECT_TRUE(profile->IsHidden());
  EXPECT_EQ(profile->PremiumFunds(), 13);
  // The wallet hears of the gold taken, as it does of a server's answer.
  EXPECT_EQ(updates, 1);
}

// A page liked once pays once: the like is kept on the profile, as the server keeps it, and the
// wallet hears of the gold.
TEST_F(OfflineShopTest, ALikedPageIsPaidOnce) {
  auto players = DependencyInjector::Resolve<PlayerManager>();
  auto profile = settings_->Profile();
  profile->SetPremiumFunds(0);
  int updates = 0;
  auto events = DependencyInjector::Resolve<ApplicationEventDispatcher>();
  events->OnProfileUpdate += {Keep{players}, [&updates](const Ptr<Profile>&) { ++updates; }};
  // The two pages start unsubscribed and pay one gold apiece, so the balance goes from 0 to 2 with
  // one profile update per like.
  for (wire::SocialNetwork network : {wire::SocialNetwork::YOUTUBE, wire::SocialNetwork::DISCORD}) {
    EXPECT_FALSE(profile->IsSubscribed(network));
    bool done = false;
    players->SavePageLike(network, {{Keep{players}, [&] { done = true; }}});
    EXPECT_TRUE(done);
    EXPECT_TRUE(profile->IsSubscribed(network));
  }
  EXPECT_EQ(profile->PremiumFunds(), 2);
  EXPECT_EQ(updates, 2);
  // The same page again pays nothing more.
  players->SavePageLike(wire::SocialNetwork::YOUTUBE, {});
  EXPECT_EQ(profile->PremiumFunds(), 2);
}

TEST_F(OfflineShopTest, AnalyticsAreOff) {
  EXPECT_FALSE(DependencyInjector::Resolve<DataScienceAnalytics>()->IsAnalyticsAvaliable());
}

// Enumeration values are written by name, both as map keys (CHIP_TUNING) and as list items
// (WHITE_CARD).
TEST(OfflineRecordReaderTest, ReadsNestedRecordsListsEnumsAndMaps) {
  DataNode node = ParseYaml(R"(
id: g
price: {price: {premiumAmount: 3, consumables: {CHIP_TUNING: 2}}, free: false}
prizes:
  - prize: {funds: 7, cards: [WHITE_CARD, BLACK_CARD]}
)",
                            "good.yaml");
  auto good = OfflineRecordReader::Read<wire::PurchaseGood>(node);
  EXPECT_EQ(good->Id(), "g");
  ASSERT_TRUE(good->Price() && good->Price()->Price());
  EXPECT_EQ(good->Price()->Price()->PremiumAmount(), 3);
  // The text says free: false, yet the field counts as present: being set is tracked apart from
  // the value.
  EXPECT_TRUE(good->Price()->HasFree());
  ASSERT_TRUE(good->Price()->Price()->Consumables());
  EXPECT_EQ(good->Price()->Price()->Consumables()->Count(), 1u);
  ASSERT_TRUE(good->Prizes() && good->Prizes()->Count() == 1);
  const auto& prize = good->Prizes()->operator[](0)->Prize();
  EXPECT_EQ(prize->Funds(), 7);
  ASSERT_TRUE(prize->Cards());
  EXPECT_EQ(prize->Cards()->Count(), 2u);
  // A field the text leaves out stays unset instead of being filled with zero.
  EXPECT_FALSE(prize->HasPremiumFunds());
}

// Every text has a valid id and one fault, so the error can come from that fault alone.
TEST(OfflineRecordReaderTest, FaultyDataNamesTheFileAndLine) {
  const char* cases[] = {
      "id: g\nprce: {}\n",                            // unknown field
      "id: g\npurchaseTimesLimit: many\n",            // not a number
      "id: g\npurchaseTimesLimit: 99999999999\n",     // out of range
      "id: g\nprizes:\n  - prize: {cards: [TIN]}\n",  // unknown enumeration name
      "id: g\nprizes: {a: 1}\n",                      // a map for a list
      "id: g\nlinkedToPurchaseCar: yes\n",            // not a bool
  };
  for (const char* text : cases) {
    try {
      OfflineRecordReader::Read<wire::PurchaseGood>(ParseYaml(text, "bad.yaml"));
      ADD_FAILURE() << "accepted: " << text;
    } catch (const DataError& e) {
      // The colon after the file name is where the position follows, so a message with the bare
      // name is not enough.
      EXPECT_NE(std::string(e.what()).find("bad.yaml:"), std::string::npos) << e.what();
    }
  }
}

}  // namespace
