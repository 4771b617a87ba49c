/*
 * Checks what analytics sends for store purchases, finished races and user ids, by reading the
 * fixture's recorded events or by passing in its own sender. The id tests replace the platform's
 * id and SDK services with doubles that keep the callbacks they are given, so the test decides
 * when and in what order answers arrive. User ids and the SDK initializer are shared by the whole
 * process, so a test that changes them resets them and puts the replaced services back before it
 * ends.
 */
#include "services/analytics/analytics.h"

#include <gtest/gtest.h>

#include <stdexcept>

#include "ads/ads_test_support.h"
#include "platform/services/mobile_analytics.h"
#include "race/results/race_statistics.h"
#include "services/analytics/analytics_loggers.h"
#include "services/analytics/firebase_analytics_manager.h"
#include "services/analytics/play_game_stats.h"
#include "services/analytics/user_ids.h"
#include "wire/CarClass.h"
#include "wire/EventType.h"
#include "wire/GoodPrice.h"
#include "wire/Price.h"
#include "wire/PurchaseGood.h"
#include "wire/PurchaseProduct.h"
#include "wire/PurchaseSource.h"
#include "wire/PurchaseTransaction.h"

namespace {

class PurchaseAnalyticsTest : public ads_testing::AdsTest {
 protected:
  // Builds a purchase of "good_7" that costs 30 in premium currency. Only the sku and the dollar
  // price vary, and a dollar price of 0 makes it a purchase with game currency.
  Ptr<wire::PurchaseTransaction> GoodTransaction(const std::string& sku, int32_t dollars) {
    auto price = New<wire::GoodPrice>();
    price->SetSku(sku);
    price->SetPriceInDollars(dollars);
    auto cost = New<wire::Price>();
    cost->SetPremiumAmount(30);
    price->SetPrice(cost);
    auto good = New<wire::PurchaseGood>();
    good->SetId("good_7");
    good->SetPrice(price);
    auto transaction = New<wire::PurchaseTransaction>();
    transaction->SetSource(wire::PurchaseSource::Lobby);
    transaction->SetGood(good);
    return transaction;
  }
  // Returns the first event of that name, or null if there is none. The pointer leads into the
  // logger's own list, so it must not be used once that list is cleared.
  const ads_testing::RecordedEvent* Event(const std::string& name) const {
    for (const auto& e : logger_->events)
      if (e.name == name) return &e;
    return nullptr;
  }
};

TEST_F(PurchaseAnalyticsTest, RevenueHasAtMostTwoDecimalsAndNoGrouping) {
  // The amount is rounded to two decimals and then loses trailing zeros and a bare point: 4.999
  // becomes 5.00 and then "5", and 0.5 stays "0.5". 1000 has no thousands separator, so the text
  // remains readable as a number.
  for (auto [price, text] :
       {std::pair{4.999, "5"}, {0.5, "0.5"}, {1000.0, "1000"}, {1.25, "1.25"}, {0.0, "0"}})
    EXPECT_EQ(Analytics::RevenueText(price), text) << price;
}

TEST_F(PurchaseAnalyticsTest, AListedSkuIsAPurchaseAndAGoodForCurrencyIsSpending) {
  auto analytics = DependencyInjector::Resolve<Analytics>();
  // The listing supplies both the price and the currency of the purchase event, so the good's
  // dollar price of 0 does not become its revenue.
  analytics->SetStoreListing("sku.pack", {4.999, "EUR"});
  auto transactions = New<List<Ptr<wire::PurchaseTransaction>>>();
  auto product = New<wire::PurchaseProduct>();  // no sku: the good decides
  auto first = GoodTransaction("sku.pack", 0);
  first->SetProduct(product);
  transactions->push_back(first);
  // A null entry in the list must be passed over without disturbing the others.
  transactions->push_back(nullptr);
  analytics->LogInAppPurchaseTransactions(transactions, false, 120, 900);

  const auto* purchase = Event("purchase");
  ASSERT_TRUE(purchase);
  EXPECT_EQ(purchase->attributes.at("currency"), "EUR");
  EXPECT_EQ(purchase->attributes.at("revenue"), "5");
  EXPECT_EQ(purchase->attributes.at("quantity"), "1");
  EXPECT_EQ(purchase->attributes.at("name"), "good_7");
  // A dollar price of 0 is paid in game currency: spending, with the balances from before.
  const auto* spend = Event("spend_virtual_currency");
  ASSERT_TRUE(spend);
  // The dumped text is searched, so the check holds wherever in the attributes the value sits.
  EXPECT_EQ(spend->attributes.dump().find("\"good\"") != std::string::npos, true)
      << spend->attributes.dump();
  // The balance is reported as it was passed in, 120, and not as the 90 that would remain after
  // paying 30.
  EXPECT_NE(spend->attributes.dump().find("120"), std::string::npos) << spend->attributes.dump();

  // A sku the store does not list is no purchase event.
  logger_->events.clear();
  auto unlisted = New<List<Ptr<wire::PurchaseTransaction>>>();
  unlisted->push_back(GoodTransaction("sku.other", 0));
  analytics->LogInAppPurchaseTransactions(unlisted, false, 0, 0);
  EXPECT_FALSE(Event("purchase"));
  // Spending follows from the dollar price alone and does not need a store listing.
  EXPECT_TRUE(Event("spend_virtual_currency"));
}

TEST_F(PurchaseAnalyticsTest, RaceCompletedCountsShiftsAndTellsPlayerVersusPlayer) {
  // Keeps only "race_completed" events, so the positions in races match the order of the two calls
  // below.
  struct Stats : PlayGamesStatsLogger {
    std::vector<nlohmann::ordered_json> races;
    void LogGameStatsEvent(const std::string& name, const nlohmann::ordered_json& p) override {
      if (name == "race_completed") races.push_back(p);
    }
  };
  auto recorder = New<Stats>();
  DependencyInjector::Resolve<AnalyticsManager>()->SetGameStatsLogger(recorder);
  auto object = SceneObject::Create("stats");
  auto* stats = object->AddComponent<FullPlayerStatistics>().get();
  // Two gear changes and one nitro give total_shifts 2, since nitro is counted apart. One of the
  // two gear changes is PERFECT, so perfect_shifts is 1.
  stats->SwitchDataList->push_back(SwitchData::Gear(0.2f, 1, 50, 7000, Grade::PERFECT));
  stats->SwitchDataList->push_back(SwitchData::Gear(0.4f, 2, 80, 7000, Grade::GOOD));
  stats->SwitchDataList->push_back(SwitchData::Nitro(0.5f, 0.1f, 3, 90, 7000));
  stats->Winner = true;
  stats->RaceStartGrade = Grade::PERFECT;
  // 10.5 seconds beats the old record of 11.0, which makes the first race a personal record.
  stats->Time = 10.5f;
  stats->OldRecord = 11.0f;

  PlayGameStats::RaceCompleted(*stats, wire::EventType::REALTIME_BET, wire::CarClass{});
  // An old record of 0 means that there was none, so the same time no longer counts as beating it.
  stats->OldRecord = 0;
  PlayGameStats::RaceCompleted(*stats, wire::EventType::CAREER, wire::CarClass{});
  ASSERT_EQ(recorder->races.size(), 2u);
  const auto& pvp = recorder->races[0];
  EXPECT_EQ(pvp.at("race_count"), 1);
  EXPECT_EQ(pvp.at("is_pvp"), true);
  EXPECT_EQ(pvp.at("is_pvp_win"), true);
  EXPECT_EQ(pvp.at("perfect_shifts"), 1);
  EXPECT_EQ(pvp.at("total_shifts"), 2);
  EXPECT_EQ(pvp.at("nitro_activations"), 1);
  EXPECT_EQ(pvp.at("launch_grade"), "PERFECT");
  EXPECT_EQ(pvp.at("is_personal_record"), true);
  const auto& career = recorder->races[1];
  EXPECT_EQ(career.at("race_mode"), "CAREER");
  EXPECT_EQ(career.at("is_pvp"), false);
  // Winner is still true here; a win counts as a player-versus-player win only when the event type
  // is one.
  EXPECT_EQ(career.at("is_pvp_win"), false);
  EXPECT_EQ(career.at("is_personal_record"), false) << "no previous record";
}

// Keeps the id callbacks without calling them, so a test can answer late, in any order or twice.
// The device id is returned directly and is empty unless the test sets it.
class ScriptedIds : public platform::DeviceIds {
 public:
  std::function<void(std::string)> appSet, player;
  std::string device;
  void GetAppSetId(std::function<void(std::string)> done) override { appSet = std::move(done); }
  void GetGamesPlayerId(std::function<void(std::string)> done) override {
    player = std::move(done);
  }
  std::string DeviceId() override { return device; }
};

TEST_F(PurchaseAnalyticsTest, UserIdsHoldOnlyTheIdsThatAreKnown) {
  auto ids = std::make_unique<ScriptedIds>();
  ScriptedIds* scripted = ids.get();
  auto previous = platform::Installed<platform::DeviceIds>::Install(std::move(ids));
  // The game's user id is static, so one left by an earlier test would otherwise join the ids
  // expected here.
  UserIds::SetUserId("");
  std::vector<std::pair<std::string, nlohmann::json>> sent;
  UserIds::SendUserIdsAsync(
      [&](const std::string& name, const nlohmann::json& p) { sent.emplace_back(name, p); });
  EXPECT_TRUE(sent.empty()) << "waits for the ids that arrive later";
  scripted->appSet("app-set-1");
  // An empty id still counts as an answer. It completes the wait, but the id is left out of the
  // event.
  scripted->player("");
  ASSERT_EQ(sent.size(), 1u);
  EXPECT_EQ(sent[0].first, "user_ids");
  EXPECT_EQ(sent[0].second, (nlohmann::json{{"GooglePlayServices_appSetId", "app-set-1"}}));

  // Nothing known: nothing sent.
  sent.clear();
  UserIds::SendUserIdsAsync(
      [&](const std::string& name, const nlohmann::json& p) { sent.emplace_back(name, p); });
  scripted->appSet("");
  scripted->player("");
  EXPECT_TRUE(sent.empty());

  // The manager passes the id on to UserIds, where it is read back and then cleared for the
  // following tests.
  DependencyInjector::Resolve<AnalyticsManager>()->SetUserId("77");
  EXPECT_EQ(UserIds::GameUserId(), "77");
  UserIds::SetUserId("");
  platform::Installed<platform::DeviceIds>::Install(std::move(previous));
}

// Its player-id query fails at once.
class FailingPlayerIds : public ScriptedIds {
 public:
  void GetGamesPlayerId(std::function<void(std::string)>) override {
    throw std::runtime_error("no games service");
  }
};

// A query that throws counts as answered without an id, so it neither stops the others nor keeps
// the event waiting. The second app-set answer must neither replace the first nor send a second
// event.
TEST_F(PurchaseAnalyticsTest, AFailingIdQueryStillSendsTheIdsGatheredAndADoubleAnswerCountsOnce) {
  auto ids = std::make_unique<FailingPlayerIds>();
  ScriptedIds* scripted = ids.get();
  auto previous = platform::Installed<platform::DeviceIds>::Install(std::move(ids));
  UserIds::SetUserId("9");
  std::vector<nlohmann::json> sent;
  UserIds::SendUserIdsAsync(
      [&](const std::string&, const nlohmann::json& p) { sent.push_back(p); });
  EXPECT_TRUE(sent.empty()) << "the app-set id is still on its way";
  scripted->appSet("app-set-1");
  scripted->appSet("app-set-2");  // a second answer of the same query
  ASSERT_EQ(sent.size(), 1u);
  EXPECT_EQ(sent[0],
            (nlohmann::json{{"game_userId", "9"}, {"GooglePlayServices_appSetId", "app-set-1"}}));
  UserIds::SetUserId("");
  platform::Installed<platform::DeviceIds>::Install(std::move(previous));
}

// An SDK whose dependency check answers when the test says, with an instance id.
class LateSdk : public platform::MobileAnalytics {
 public:
  std::function<void(platform::SdkDependencyStatus)> pending;
  void CheckAndFixDependencies(std::function<void(platform::SdkDependencyStatus)> done) override {
    pending = std::move(done);
  }
  // Answers at once, so the dependency check alone decides when the instance id can join.
  void GetAnalyticsInstanceId(std::function<void(std::string)> done) override {
    done("instance-7");
  }
  void LogEvent(const std::string&, const std::map<std::string, Parameter>&) override {}
  void CrashBreadcrumb(const std::string&) override {}
  void RecordNonFatal(const std::string&) override {}
};

TEST_F(PurchaseAnalyticsTest, TheInstanceIdWaitsForTheSdkCheckAndJoinsOnlyWhenItFoundTheSdk) {
  struct Case {
    platform::SdkDependencyStatus status;
    nlohmann::json expected;
  };
  // With the SDK available both ids are sent. With any other answer shown here the instance id is
  // left out, but the event still goes out with the device id.
  const Case cases[] = {
      {platform::SdkDependencyStatus::Available,
       {{"androidId", "device-1"}, {"Firebase_analyticsId", "instance-7"}}},
      {platform::SdkDependencyStatus::UnavailableUpdating, {{"androidId", "device-1"}}},
  };
  for (const Case& c : cases) {
    auto sdk = std::make_unique<LateSdk>();
    LateSdk* late = sdk.get();
    auto previousSdk = platform::Installed<platform::MobileAnalytics>::Install(std::move(sdk));
    auto ids = std::make_unique<ScriptedIds>();
    ScriptedIds* scripted = ids.get();
    scripted->device = "device-1";
    auto previous = platform::Installed<platform::DeviceIds>::Install(std::move(ids));
    // The reset makes the initializer start over, so that its check is asked of the double
    // installed just above and the double receives the pending callback.
    FirebaseInitializer::Instance().ResetForTests();
    FirebaseInitializer::Instance().InitializeAsync();
    std::vector<nlohmann::json> sent;
    UserIds::SendUserIdsAsync(
        [&](const std::string&, const nlohmann::json& p) { sent.push_back(p); });
    scripted->appSet("");
    scripted->player("");
    EXPECT_TRUE(sent.empty()) << "the SDK's check has not ended";
    // Both id queries are answered by now, so the end of the SDK check is the last thing the event
    // waits for.
    late->pending(c.status);
    ASSERT_EQ(sent.size(), 1u) << int(c.status);
    EXPECT_EQ(sent[0], c.expected);

    // Asked after the check ended: answered at once.
    sent.clear();
    UserIds::SendUserIdsAsync(
        [&](const std::string&, const nlohmann::json& p) { sent.push_back(p); });
    scripted->appSet("");
    scripted->player("");
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0], c.expected);
    // The initializer is reset while the double is still installed, so its state from this case
    // does not carry over to the next one.
    FirebaseInitializer::Instance().ResetForTests();
    platform::Installed<platform::DeviceIds>::Install(std::move(previous));
    platform::Installed<platform::MobileAnalytics>::Install(std::move(previousSdk));
  }
}

TEST_F(PurchaseAnalyticsTest, AnAnalyticsIdAskedBeforeTheSdkIsReadyDoesNotKeepItsInitializer) {
  FirebaseInitializer& initializer = FirebaseInitializer::Instance();
  initializer.ResetForTests();
  // The count is taken after the reset, while the SDK is not ready, so the request below has to
  // wait. A waiting handler that held a strong reference to the initializer would form a cycle,
  // because the initializer's event holds the handler; the count would then be one higher.
  const int32_t refs = initializer.RefCount();
  FirebaseId::GetFirebaseAnalyticsIdAsync([](std::string) {});
  EXPECT_EQ(initializer.RefCount(), refs) << "the initializer's own event would keep it forever";
  initializer.ResetForTests();
}

}  // namespace
