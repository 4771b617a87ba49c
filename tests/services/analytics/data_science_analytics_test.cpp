/*
 * Follows the data-science events from a typed tracker call to the recorder, the error posts and
 * the event tracker's proxy. The shared fixture puts a settings clock and a fresh manager with a
 * recorder into the dependency injector. A typed event passes the once-a-second check, picks up
 * the common attributes and reaches the recorder through the manager, while error reports end in
 * the test instance's own list. Later fixtures add a main loop with a busy proxy for flushes, and
 * a scene for the hooks on UI controls.
 */
#include "services/analytics/data_science_analytics.h"

#include <gtest/gtest.h>

#include <stdlib.h>
#include <algorithm>
#include <ctime>

#include <filesystem>
#include <set>
#include <thread>

#include "core/application_event_dispatcher.h"
#include "core/device/low_memory_handler.h"
#include "core/device/system_tools.h"
#include "core/settings/options.h"
#include "engine/runtime/data_node.h"
#include "engine/runtime/log_sink.h"
#include "engine/runtime/runtime.h"
#include "engine/runtime/scene_object.h"
#include "engine/runtime/template.h"
#include "engine/ui/ui_controls.h"
#include "engine/ui/ui_event_system.h"
#include "lobby/lobby_requests_manager.h"
#include "platform/data_folders.h"
#include "platform/deployment.h"
#include "platform/services/consent_sdk.h"
#include "player/config.h"
#include "player/profile.h"
#include "player/settings.h"
#include "player/settings_loader.h"
#include "services/analytics/analytics.h"
#include "services/analytics/analytics_consent.h"
#include "services/analytics/analytics_manager.h"
#include "services/analytics/button_analytics.h"
#include "services/analytics/event_tracker.h"
#include "shop/goods/in_app_purchase_manager.h"
#include "wire/Career.h"
#include "wire/Config.h"
#include "wire/Consumable.h"
#include "wire/InternalMailType.h"
#include "wire/Price.h"
#include "wire/Profile.h"
#include "wire/PurchaseGood.h"
#include "wire/PurchaseProduct.h"
#include "wire/SpecialOffer.h"

namespace {

// The server time is in milliseconds and moves only when a test changes it, so adding 1000 opens
// exactly one new server second.
class ClockSettings : public Settings {
 public:
  int64_t now = 1'700'000'000'000;
  int64_t CurrentServerTime() const override { return now; }
};

class Recorder : public IAnalyticsLogger {
 public:
  // Events stay in the order they were sent. Attributes are kept as plain json, which sorts its
  // keys, so comparisons here say nothing about attribute order.
  std::vector<std::pair<std::string, nlohmann::json>> events;
  void LogEvent(const std::string& name, const nlohmann::json& attributes) override {
    events.emplace_back(name, attributes);
  }
};

// Error reports are kept instead of posted, on a clock the test moves.
class TestAnalytics : public DataScienceAnalytics {
 public:
  // Counted in seconds; the limit on repeated errors is measured on this clock and not on the
  // server time.
  double clock = 100;
  std::vector<nlohmann::ordered_json> posted;

 protected:
  double RealTime() const override { return clock; }
  void PostRequest(const nlohmann::ordered_json& record) override { posted.push_back(record); }
};

class AnalyticsTest : public ::testing::Test {
 protected:
  // The folders are set before anything else so that what is opened later lands in the suite's
  // folder. The settings and the manager are put into the injector before the analytics instance
  // is made, and a tag other than "OFFLINE" leaves tracking on.
  void SetUp() override {
    platform::SetCurrentFolders({folder_, folder_ / "cache"});
    previousTag = Options::HostTag();
    Options::SetHostTag("QA");
    settings = New<ClockSettings>();
    DependencyInjector::ReplaceComponent<Settings>(settings);
    manager = New<AnalyticsManager>();
    DependencyInjector::ReplaceComponent<AnalyticsManager>(manager);
    recorder = New<Recorder>();
    manager->AddLogger(recorder);
    analytics = New<TestAnalytics>();
  }
  // The host tag is static and must be put back. Draining gives work queued on the settings loader
  // up to five seconds to end, so it does not run into the next test.
  void TearDown() override {
    Options::SetHostTag(previousTag);
    DependencyInjector::ClearCache();
    Settings::Loader().Drain(std::chrono::seconds(5));
  }
  // One folder for the suite: saved preferences keep the folder they were first opened in.
  static void SetUpTestSuite() {
    // mkdtemp writes the generated name over the X characters, so the pattern has to be a writable
    // array and not a literal.
    char pattern[] = "/tmp/strevo-analytics-XXXXXX";
    folder_ = mkdtemp(pattern);
  }
  static void TearDownTestSuite() {
    // With an error code the removal reports a failure without throwing, so a leftover file cannot
    // fail the suite.
    std::error_code ignored;
    std::filesystem::remove_all(folder_, ignored);
  }
  static inline std::filesystem::path folder_;
  // An event that keeps to the once-a-second limit, as the typed events do.
  void TrackLimited(const std::string& name) {
    // Track itself does not apply the limit. The caller checks the name, saves the timestamp and
    // then tracks, and without the saved timestamp the next call in the same second would pass.
    if (!analytics->IsEventTrackingAvailable(name)) return;
    auto a = analytics->CreateAttributesWithCommonData();
    analytics->SaveEventTimestamp(name, settings->CurrentServerTimestamp());
    analytics->Track(name, a);
  }
  std::string previousTag;
  Ptr<ClockSettings> settings;
  Ptr<AnalyticsManager> manager;
  Ptr<Recorder> recorder;
  Ptr<TestAnalytics> analytics;
};

// Four calls give three events. The second "race_start" falls into the same second and is refused,
// "race_finish" has a limit of its own, and 1000 ms later "race_start" is accepted again.
TEST_F(AnalyticsTest, OneEventOfANamePerServerSecond) {
  TrackLimited("race_start");
  TrackLimited("race_start");
  TrackLimited("race_finish");
  settings->now += 1000;
  TrackLimited("race_start");
  ASSERT_EQ(recorder->events.size(), 3u);
  EXPECT_EQ(recorder->events[0].first, "race_start");
  EXPECT_EQ(recorder->events[1].first, "race_finish");
  // The clock stands at 1700000001000 ms, which is sent as whole seconds and as text.
  EXPECT_EQ(recorder->events[2].second["server_timestamp"], "1700000001");
  EXPECT_FALSE(recorder->events[0].second.contains("user_id"));  // no profile
}

// Three things decide here: the host tag picks the topic, "OFFLINE" turns analytics off, and the
// server configuration can turn it off for other tags.
TEST_F(AnalyticsTest, AvailabilityByHostTagAndServerConfiguration) {
  EXPECT_EQ(DataScienceAnalytics::TopicName(), "stv_1.3_dev");
  Options::SetHostTag("LIVE");
  EXPECT_EQ(DataScienceAnalytics::TopicName(), "stv_1.3");
  EXPECT_TRUE(analytics->IsAnalyticsAvaliable());

  auto record = New<wire::Config>();
  settings->Config()->Update(record);
  EXPECT_TRUE(analytics->IsAnalyticsAvaliable());  // the field is absent
  // Only a field that is present and false switches analytics off.
  record->SetDsAnalytiscEnabled(false);
  settings->Config()->Update(record);
  EXPECT_FALSE(analytics->IsAnalyticsAvaliable());

  // An empty configuration lifts the server's refusal, so from here on the host tag is the only
  // reason left.
  settings->Config()->Update(New<wire::Config>());
  Options::SetHostTag("OFFLINE");
  EXPECT_FALSE(analytics->IsAnalyticsAvaliable());
  TrackLimited("race_start");
  // Error reports follow the same availability as events, so nothing is posted either.
  analytics->LogError("boom", "");
  EXPECT_TRUE(recorder->events.empty());
  EXPECT_TRUE(analytics->posted.empty());
}

// Seven equal errors come 0.1 seconds apart. The first is posted as it is, the next three are
// marked as repeats and the last three are dropped, which makes four.
TEST_F(AnalyticsTest, RepeatedErrorsAreLimited) {
  for (int i = 0; i < 7; ++i) {
    analytics->LogError("boom", "at Race.Start");
    analytics->clock += 0.1;
  }
  ASSERT_EQ(analytics->posted.size(), 4u);
  EXPECT_FALSE(analytics->posted[0].contains("repeating_error"));
  for (int i = 1; i < 4; ++i) EXPECT_EQ(analytics->posted[i]["repeating_error"], "true");
  EXPECT_EQ(analytics->posted[0]["stack_trace"], "at Race.Start");

  // An empty stack trace is left out of the record and not sent as an empty text.
  analytics->LogError("other", "");  // a different error is not held back
  EXPECT_EQ(analytics->posted.size(), 5u);
  EXPECT_FALSE(analytics->posted[4].contains("stack_trace"));

  analytics->clock += 1.0;  // a pause ends the repeat
  // The previous "boom" came at 100.6 and this one comes at 101.7, so it is posted again as a
  // first occurrence without the mark.
  analytics->LogError("boom", "at Race.Start");
  ASSERT_EQ(analytics->posted.size(), 6u);
  EXPECT_FALSE(analytics->posted[5].contains("repeating_error"));
}

TEST_F(AnalyticsTest, SessionIdTextAndLogLine) {
  // The length is given because the id holds a zero byte, at which a plain C string would end.
  // Bytes above 127 must give two digits each, "ab" and "ff", with no sign extension.
  EXPECT_EQ(analytics->ConvertSessionIdToHexString(std::string("\x01\xab\x00\xff", 4)), "01ab00ff");
  // Sixteen bytes would need 32 digits; the text is cut to 20, which covers the first ten bytes.
  EXPECT_EQ(analytics->ConvertSessionIdToHexString(std::string(16, '\x10')).size(), 20u);

  EventAttributes a;
  // Zero, false and a null text are not stored, so "zero", "off" and "none" are missing from the
  // line below.
  a.Add("session_id", "01ab00ff").Add("count", 3).Add("zero", 0).Add("off", false);
  a.Add("none", static_cast<const char*>(nullptr));
  a.Add("ad_id", "38400000-8cf0-11bd-b23e-10b96e40000d").Add("install_appsflyer_id", "1700-42");
  a.Add("user_id", "42");
  // The session, advertising and install ids are masked in the log line, while the user id and
  // plain values stay readable.
  EXPECT_EQ(DataScienceAnalytics::TrackableEventLine("e", a),
            "STV Track event id: e | Attributes: session_id, ***; count, 3; ad_id, ***; "
            "install_appsflyer_id, ***; user_id, 42; ");
  analytics->Track("e", a);
  ASSERT_EQ(recorder->events.size(), 1u);
  EXPECT_EQ(recorder->events[0].second["session_id"], "01ab00ff");  // uploaded as it is
}

// Supplies a fixed advertising id, so the test knows which text must not appear in the log.
class AdIdTools : public SystemTools {
 public:
  std::optional<std::string> GetAdvertisingId() override {
    return "38400000-8cf0-11bd-b23e-10b96e40000d";
  }
};

TEST_F(AnalyticsTest, TheAdvertisingIdGoesOutWithItsEventButNeverIntoTheLog) {
  DependencyInjector::ReplaceComponent<SystemTools>(New<AdIdTools>());
  std::vector<std::string> lines;
  const int observer =
      LogSink::AddObserver([&](LogLevel, std::string_view text) { lines.emplace_back(text); });
  analytics->TrackAdId();
  // The observer writes into a local vector, so it is removed as soon as the tracked call is over
  // and before other code can log.
  LogSink::RemoveObserver(observer);
  ASSERT_EQ(recorder->events.size(), 1u);
  EXPECT_EQ(recorder->events[0].second["ad_id"], "38400000-8cf0-11bd-b23e-10b96e40000d");
  // Without this check the loop below would pass on an empty log.
  ASSERT_FALSE(lines.empty());
  // The first eight characters are searched for, so an id that was only shortened would be found
  // as well.
  for (const auto& line : lines) EXPECT_EQ(line.find("38400000"), std::string::npos) << line;
  EXPECT_TRUE(std::any_of(lines.begin(), lines.end(), [](const std::string& line) {
    return line.find("send_ids: ad_id = ***") != std::string::npos;
  }));
}

}  // namespace

namespace {

// The own attributes of the last event of that name: what the common ones do not hold.
nlohmann::json Own(const Recorder& recorder, DataScienceAnalytics& analytics,
                   const std::string& name) {
  // This set is built after the event, so its values can differ from those sent, for example in
  // the event counter. Only the keys are compared for that reason.
  const auto common = analytics.CreateAttributesWithCommonData().Json();
  // The search runs from the end, so a repeated event name yields the latest one.
  for (auto it = recorder.events.rbegin(); it != recorder.events.rend(); ++it) {
    if (it->first != name) continue;
    nlohmann::json own = nlohmann::json::object();
    // "session_id" is excluded by name and so never counts as an event's own, even when the common
    // set lacks it.
    for (const auto& [key, value] : it->second.items())
      if (!common.contains(key) && key != "session_id") own[key] = value;
    return own;
  }
  // A null tells that no such event was sent. It differs from an empty object, which stands for an
  // event without attributes of its own.
  return nullptr;
}

TEST_F(AnalyticsTest, CatalogueEventsCarryTheirOwnAttributesWithZerosLeftOut) {
  // A cost of 0 means that the spin was paid with an ad: the flag is sent and the zero cost is
  // left out. With a cost of 50 the reverse holds.
  analytics->TrackSpinFortuneWheel(0);
  EXPECT_EQ(Own(*recorder, *analytics, "spin_fortune_wheel"),
            (nlohmann::json{{"spin_with_ad", true}}));
  // Both spins share one event name, so the second needs a new server second.
  settings->now += 1000;
  analytics->TrackSpinFortuneWheel(50);
  EXPECT_EQ(Own(*recorder, *analytics, "spin_fortune_wheel"), (nlohmann::json{{"spin_cost", 50}}));

  // The offered cars travel as one JSON text and not as an array; the second argument is 0 and
  // leaves no attribute.
  analytics->TrackRentCarDecision({12, 40}, 0);
  EXPECT_EQ(Own(*recorder, *analytics, "car_rent"), (nlohmann::json{{"offered_cars", "[12,40]"}}));
  EXPECT_EQ(DataScienceAnalytics::GetCarsJson({}), "[]");

  // Durations are sent as text with three decimals, so 12.3456 is rounded to "12.346".
  analytics->TrackRaceFinish("career", 310, 7, "win", 12.3456);
  EXPECT_EQ(Own(*recorder, *analytics, "race_finish")["race_duration"], "12.346");

  // The mail type is sent by its name, and a missing optional value leaves no attribute.
  analytics->TrackNotSeenMailOpening(3, wire::InternalMailType::REWARD, std::nullopt);
  EXPECT_EQ(Own(*recorder, *analytics, "mail_opened"),
            (nlohmann::json{{"mail_id", 3}, {"type", "REWARD"}}));

  // A known screen name loses its "Screen-" prefix, while an unknown one is passed on unchanged.
  EXPECT_EQ(DataScienceAnalytics::CheckPlacement("Screen-Garage"), "Garage");
  EXPECT_EQ(DataScienceAnalytics::CheckPlacement("Screen-Elsewhere"), "Screen-Elsewhere");
}

// A price with premium currency is reported in that currency alone: 10 premium and 500 funds give
// one event of 10. Earning differs, since each currency earned has its own event.
TEST_F(AnalyticsTest, SpendingSendsOneCurrencyAndEarningPremiumFirst) {
  auto price = New<wire::Price>();
  price->SetPremiumAmount(10);
  price->SetAmount(500);
  analytics->TrackSpendVirtualCurrency(price, "crates", "crate", {{"funds", 1}});
  ASSERT_EQ(recorder->events.size(), 1u);
  EXPECT_EQ(recorder->events[0].second["currency_name"], "premium_funds");
  EXPECT_EQ(recorder->events[0].second["item_value"], 10);

  recorder->events.clear();
  // A price made of consumables alone gives one event for each kind. Chip tuning comes first
  // although it was set second, so the order is not that of insertion.
  auto kits = New<wire::Price>();
  kits->SetConsumables(New<Map<wire::Consumable, int32_t>>());
  kits->Consumables()->Set(wire::Consumable::NITROUS_KIT, 2);
  kits->Consumables()->Set(wire::Consumable::CHIP_TUNING, 1);
  analytics->TrackSpendVirtualCurrency(kits, "upgrade", "kit", nlohmann::json::object());
  // Both events have the same name and fall into the same server second, so the limit must not
  // swallow the second one.
  ASSERT_EQ(recorder->events.size(), 2u);
  EXPECT_EQ(recorder->events[0].second["currency_name"], "consumables.chip_tuning");
  EXPECT_EQ(recorder->events[1].second["currency_name"], "consumables.nitrous_kit");
  EXPECT_EQ(recorder->events[1].second["item_value"], 2);

  recorder->events.clear();
  analytics->TrackEarnVirtualCurrency("race", "career", 100, 5, nlohmann::json::object());
  // As with consumables, two currencies earned at once are both recorded within one server second.
  ASSERT_EQ(recorder->events.size(), 2u);
  EXPECT_EQ(recorder->events[0].second["currency_name"], "premium_funds");
  EXPECT_EQ(recorder->events[1].second["currency_name"], "funds");
  EXPECT_EQ(recorder->events[1].first, "earn_virtual_currency");
}

}  // namespace

namespace {

// Values that are still zero or empty are missing from the first set and appear once the profile
// holds them. Building a set also advances the event counter: the first has index 0, which is left
// out as a zero, and the second has index 1.
TEST_F(AnalyticsTest, CommonAttributesCarryTheProfilesRaceCountAndInstallId) {
  auto profile = New<Profile>(settings.get(), 7, "hash");
  profile->Career = New<wire::Career>();
  settings->SetProfile(profile);
  nlohmann::json first = analytics->CreateAttributesWithCommonData().Json();
  for (const char* key : {"race_count", "install_appsflyer_id", "applied_patches", "event_index"})
    EXPECT_FALSE(first.contains(key)) << key;
  profile->Thrift()->SetRaceCount(4);
  profile->Thrift()->SetAppsFlyerId("af-1");
  nlohmann::json second = analytics->CreateAttributesWithCommonData().Json();
  EXPECT_EQ(second.at("race_count"), 4);
  EXPECT_EQ(second.at("install_appsflyer_id"), "af-1");
  EXPECT_EQ(second.at("event_index"), 1) << "the counter before this event, as a number";
}

// The device time must come from the runtime's virtual clock and not from the system clock. The
// expected text is made with the same local time zone and locale, so the test gives the same
// result on machines set up differently.
TEST_F(AnalyticsTest, TheDeviceTimeIsTheGamesClock) {
  Runtime runtime;
  const int64_t noon = 1'797'768'000;  // 2026-12-20 12:00 UTC, far from the real day
  // The clock takes milliseconds, hence the factor of 1000.
  runtime.SetVirtualClock(true, noon * 1000);
  std::time_t at = static_cast<std::time_t>(noon);
  std::tm local{};
  localtime_r(&at, &local);
  char expected[64];
  std::strftime(expected, sizeof expected, "%x %X", &local);
  EXPECT_EQ(analytics->CreateAttributesWithCommonData().Json().at("device_time"),
            std::string(expected));
}

// Offline mode swaps its own analytics in for the one the game started with; the one it
// replaces leaves the suspension and lobby sync it flushed at.
TEST_F(AnalyticsTest, AReplacedInstanceLeavesTheEventsItFlushedAt) {
  auto dispatcher = DependencyInjector::Resolve<ApplicationEventDispatcher>();
  auto lobby = DependencyInjector::Resolve<LobbyRequestsManager>();
  // Other components may listen to these events too, so the counts are compared with what was
  // there before and not with fixed numbers.
  const size_t suspend = dispatcher->OnSuspend.HandlerCount();
  const size_t sync = lobby->OnLobbySync.HandlerCount();
  DependencyInjector::ReplaceComponent<DataScienceAnalytics>(New<TestAnalytics>());
  EXPECT_EQ(dispatcher->OnSuspend.HandlerCount(), suspend + 1);
  EXPECT_EQ(lobby->OnLobbySync.HandlerCount(), sync + 1);
  DependencyInjector::ReplaceComponent<DataScienceAnalytics>(New<TestAnalytics>());
  // Still one above the baseline: the new instance added its handler and the replaced one took its
  // own away. A handler left behind would make it two.
  EXPECT_EQ(dispatcher->OnSuspend.HandlerCount(), suspend + 1);
  EXPECT_EQ(lobby->OnLobbySync.HandlerCount(), sync + 1);
}

}  // namespace

namespace {

// The ad trackers build the set from the common attributes and add the ad's own in order.
TEST_F(AnalyticsTest, AdEventsAreBuiltByTheTrackersWithTheirOwnAttributesInOrder) {
  // The part after the prefix is taken from the function itself, so the comparisons below do not
  // depend on its exact text.
  const std::string placement = AdsAnalytics::PlacementName(wire::VideoOfferType::RACE_RESULT);
  EXPECT_EQ(placement.rfind("RACE_RESULT_", 0), 0u) << placement;

  analytics->StartTrackingRewardAd(wire::VideoOfferType::RACE_RESULT);
  EXPECT_EQ(Own(*recorder, *analytics, "ad_start"), (nlohmann::json{{"placement", placement}}));

  // The false means that the ad was not watched to its end, so the status is "canceled". The last
  // argument is the number of ads watched, and 5 also sends the milestone event
  // "rewarded_video_5".
  analytics->EndTrackingRewardAd(wire::VideoOfferType::RACE_RESULT, false, 31, 5);
  EXPECT_EQ(Own(*recorder, *analytics, "ad_finish"),
            (nlohmann::json{{"placement", placement}, {"time_spent", 31}, {"status", "canceled"}}));
  // An empty object shows that the milestone event was sent and carries nothing of its own; had it
  // not been sent, Own would return null.
  EXPECT_EQ(Own(*recorder, *analytics, "rewarded_video_5"), nlohmann::json::object());

  // An interstitial reports its revenue and has no status.
  analytics->EndTrackingInterstitial(wire::VideoOfferType::RACE_RESULT, 4, 0.25);
  EXPECT_EQ(Own(*recorder, *analytics, "is_finish"),
            (nlohmann::json{{"placement", placement}, {"time_spent", 4}, {"revenue", 0.25}}));

  // The time spent is 0 and is therefore left out, while the stage is sent.
  analytics->TrackStartAdQuestAwardReceived(wire::VideoOfferType::RACE_RESULT, 0, true, 2);
  EXPECT_EQ(
      Own(*recorder, *analytics, "ad_quest_award_received"),
      (nlohmann::json{{"placement", placement}, {"status", "completed"}, {"ad_quest_stage", 2}}));

  // A second ad start in the same server second is refused; a milestone only at 5, 10, 20.
  const size_t before = recorder->events.size();
  analytics->StartTrackingRewardAd(wire::VideoOfferType::RACE_RESULT);
  // "ad_finish" was already sent in this server second, and 6 is not a milestone, so this call
  // adds nothing either.
  analytics->EndTrackingRewardAd(wire::VideoOfferType::RACE_RESULT, true, 3, 6);
  EXPECT_EQ(recorder->events.size(), before);
}

TEST_F(AnalyticsTest, AdTrackersWithoutCallbacksDoNothingAndTheirBuildersSendNothing) {
  AdsQuestsAnalytics quests;
  // Before Init there is neither a sender nor a source of common attributes, and the call has to
  // return quietly.
  quests.StartTrackingAdQuestStage("ad_quest_started", wire::VideoOfferType::RACE_RESULT, 1);
  std::vector<std::pair<std::string, nlohmann::ordered_json>> sent;
  // The first callback sends a finished event, and the second supplies a fresh set of common
  // attributes for each event. The sender keeps ordered_json, since plain json would sort the keys
  // and hide their order.
  quests.Init(
      [&](const std::string& name, const EventAttributes& a) { sent.emplace_back(name, a.Json()); },
      [] { return EventAttributes().Add("common", "yes"); });
  // The builder only returns the set and leaves sending it to the caller, so sent is still empty
  // afterwards.
  EventAttributes built =
      quests.GetEndRewardAdAttributes(wire::VideoOfferType::RACE_RESULT, 12, true);
  EXPECT_TRUE(sent.empty());
  std::vector<std::string> keys;
  for (const auto& [key, value] : built.Json().items()) keys.push_back(key);
  // Common attributes come first, and the ad's own follow in the order they were added.
  EXPECT_EQ(keys, (std::vector<std::string>{"common", "placement", "time_spent", "status"}));
  quests.EndTrackAdQuestStage("ad_quest_award_received", wire::VideoOfferType::RACE_RESULT, 12,
                              false, 3);
  ASSERT_EQ(sent.size(), 1u);
  EXPECT_EQ(sent[0].first, "ad_quest_award_received");
  EXPECT_EQ(sent[0].second.at("status"), AdsAnalytics::CanceledRewardAdState);
  EXPECT_EQ(sent[0].second.back(), 3) << "the stage comes last";
}

}  // namespace

namespace {

ProductManager::CareerOffer CareerOfferOf(const std::string& codeName, int32_t thousandths) {
  // The price is given in thousandths of a dollar: 4990 is reported as 4.99.
  auto offer = New<wire::SpecialOffer>();
  offer->SetCodeName(codeName);
  auto product = New<wire::PurchaseProduct>();
  product->SetId("career_pack_2");
  product->SetPriceInDollars(thousandths);
  auto inApp = New<InAppProductInfo>();
  inApp->Product = product;
  return ProductManager::CareerOffer(offer, inApp);
}

// The shown and bought events carry the same attributes. The placement passed in, such as
// "Screen-Lobby", is not among them.
TEST_F(AnalyticsTest, CareerOfferEventsCarryTheOfferAndLeaveThePlacementToTheLog) {
  const auto offer = CareerOfferOf("career_stage_2", 4990);
  analytics->TrackCareerOfferShown(offer, "Screen-Lobby", true);
  // The price is written as a float because it is sent as one: 4.99f widened to double is not
  // equal to the double 4.99. The popup flag is the text "True" and not a JSON boolean.
  const nlohmann::json shown = {{"code_name", "career_stage_2"},
                                {"purchase_product_id", "career_pack_2"},
                                {"price_in_dollars", 4.99f},
                                {"is_popup", "True"}};
  EXPECT_EQ(Own(*recorder, *analytics, "career_offer_shown"), shown);
  analytics->TrackCareerOfferBought(offer, "Screen-Lobby", true);
  EXPECT_EQ(Own(*recorder, *analytics, "career_offer_bought"), shown);
  analytics->TrackCareerOfferIconShown(offer, "Screen-CarShop");
  // The icon event has the same offer data but no popup flag.
  auto icon = shown;
  icon.erase("is_popup");
  EXPECT_EQ(Own(*recorder, *analytics, "career_offer_icon_shown"), icon);

  // An offer without its product still reports its code name; zero prices are left out.
  analytics->TrackCareerOfferShown(ProductManager::CareerOffer(offer.Offer, nullptr), "", false);
  EXPECT_EQ(recorder->events.size(), 3u) << "one event of a name per server second";
  settings->now += 1000;
  analytics->TrackCareerOfferShown(ProductManager::CareerOffer(offer.Offer, nullptr), "", false);
  EXPECT_EQ(Own(*recorder, *analytics, "career_offer_shown"),
            (nlohmann::json{{"code_name", "career_stage_2"}, {"is_popup", "False"}}));
}

// The store's listing of a sku adds its local price to the purchase events and lets the
// purchase report reach the analytics manager; without one nothing of it is sent.
class ListingRecorder : public Recorder {
 public:
  // Holds the purchase reports, which reach loggers by their own method and not as named events.
  std::vector<std::pair<StoreProduct, nlohmann::json>> purchases;
  void LogInAppPurchase(const StoreProduct& product, const nlohmann::json& parameters,
                        bool restore) override {
    // The purchases in this test are new ones, so a report marked as restored is a failure.
    EXPECT_FALSE(restore);
    purchases.emplace_back(product, parameters);
  }
};

// Every step runs twice, first without a listing for the sku and then with one. Without it the
// purchase event lacks the local price and currency, and the purchase report is not passed on at
// all.
TEST_F(AnalyticsTest, StoreListingsAddTheLocalPriceAndCarryThePurchaseReport) {
  auto listings = New<ListingRecorder>();
  manager->AddLogger(listings);
  DependencyInjector::ReplaceComponent<DataScienceAnalytics>(analytics);
  auto product = New<wire::PurchaseProduct>();
  product->SetId("gold_1");
  product->SetSku("stv.gold.1");
  product->SetPriceInDollars(1990);

  analytics->TrackPurchaseProduct(*product, false);
  auto own = Own(*recorder, *analytics, "good_purchase");
  EXPECT_FALSE(own.contains("localized_price"));
  EXPECT_FALSE(own.contains("currency_code"));
  analytics->TrackIAP(*product, {{"source", "Shop"}});
  EXPECT_TRUE(listings->purchases.empty());

  // The listing is stored in the Analytics component under the sku, and the events of the
  // data-science instance find it there.
  DependencyInjector::Resolve<Analytics>()->SetStoreListing("stv.gold.1", {2.49, "EUR"});
  // "good_purchase" was already sent in this second, so the second one needs a new second.
  settings->now += 1000;
  analytics->TrackPurchaseProduct(*product, true);
  own = Own(*recorder, *analytics, "good_purchase");
  EXPECT_EQ(own.at("localized_price"), 2.49);
  EXPECT_EQ(own.at("currency_code"), "EUR");
  analytics->TrackIAP(*product, {{"source", "Shop"}});
  ASSERT_EQ(listings->purchases.size(), 1u);
  EXPECT_EQ(listings->purchases[0].first.Id, "stv.gold.1");
  EXPECT_EQ(listings->purchases[0].first.PriceText, "2.49");
  EXPECT_EQ(listings->purchases[0].first.IsoCurrencyCode, "EUR");
  // The product's id is added to the parameters the caller passed, which are kept.
  EXPECT_EQ(listings->purchases[0].second.at("product_id"), "gold_1");
  EXPECT_EQ(listings->purchases[0].second.at("source"), "Shop");
}

// The control hooks report the control's scene path; a build without the UI-event option
// sends nothing, one with it sends "button_pressed", "toggle_pressed" and "slider_dragged".
// A proxy that stays busy: every upload fails as a 503 would, and each is counted.
class BusyRemote : public EventTracker::IEventRemote {
 public:
  // Atomic because uploads can run on another thread than the one on which the test reads the
  // count.
  std::atomic<int> submits{0};
  Outcome Submit(const std::vector<EventTracker::Event>&, long*) override {
    ++submits;
    // Counted before the throw, so a failed upload is still seen as an attempt.
    throw platform::HttpError("busy proxy");
  }
};

// The game's flushes over a deployment that names a proxy, on a main loop.
class FlushTest : public AnalyticsTest {
 protected:
  // Uploads need a deployment that names a target. The tests install their own remote, so the
  // address only has to be present. The analytics instance goes into the injector so that the
  // report of a failed flush ends up in its posted list.
  void SetUp() override {
    AnalyticsTest::SetUp();
    runtime_.NewScene("Flush");
    platform::Deployment deployment;
    deployment.analytics = platform::Deployment::Upload{"http://127.0.0.1:9", "user", "secret"};
    platform::SetCurrentDeployment(deployment);
    DependencyInjector::ReplaceComponent<DataScienceAnalytics>(analytics);
  }
  void TearDown() override {
    // The tracker is static and is reset first, while the deployment and the scene it was used
    // with are still there.
    EventTracker::Reset();
    platform::SetCurrentDeployment(std::nullopt);
    runtime_.NewScene("Empty");
    AnalyticsTest::TearDown();
  }
  // Counts the posted error records whose message contains the text, wherever in the message it
  // stands.
  int Reports(const std::string& text) const {
    int n = 0;
    for (const auto& r : analytics->posted)
      if (r["error_message"].get<std::string>().find(text) != std::string::npos) ++n;
    return n;
  }
  Runtime runtime_;
};

// The failed flush is reported, and reporting it flushes nothing more: a busy proxy is asked
// once, and the record waits in the file for the next flush.
TEST_F(FlushTest, AFailedFlushIsReportedOnceAndStartsNoOtherFlush) {
  auto busy = std::make_shared<BusyRemote>();
  EventTracker::Initializer().InstallRemote(busy).Init().get();
  // Waiting on the result makes sure that the record is stored before the flush is asked for;
  // otherwise the flush could find nothing to upload.
  EventTracker::Track("race_start", std::chrono::seconds(10), EventTracker::Json::object()).get();
  analytics->FlushEvents();
  // The failure comes back through the main loop, so frames have to run while the upload works
  // elsewhere. The pause of 1 ms gives the other thread time, and the bound of 20000 rounds ends
  // the wait if no report comes.
  for (int i = 0; i < 20000 && Reports("busy proxy") == 0; ++i) {
    runtime_.Frame();
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  ASSERT_EQ(Reports("busy proxy"), 1);
  // Gives a flush that the report might have started the chance to be asked for, so that the
  // counts below would show it.
  for (int i = 0; i < 20; ++i) runtime_.Frame();
  // The collector works in the order asked: once this is in, any flush asked meanwhile ran.
  EventTracker::Track("barrier", std::chrono::seconds(11), EventTracker::Json::object()).get();
  EXPECT_EQ(busy->submits, 1);
  EXPECT_EQ(Reports("busy proxy"), 1);
}

// A consent SDK that has no answer from the player until the test gives one.
class UnansweredConsent : public platform::ConsentSdk {
 public:
  platform::ConsentStatus status = platform::ConsentStatus::Unknown;
  // The requests end without an error but leave the status as it is, so a completed request must
  // not be taken for an answer from the player.
  void RequestInfoUpdate(bool, Done done) override { done(std::nullopt); }
  void LoadAndShowFormIfRequired(Done done) override { done(std::nullopt); }
  void ShowPrivacyOptionsForm(Done done) override { done(std::nullopt); }
  bool CanRequestAds() override { return false; }
  bool IsFormAvailable() override { return true; }
  platform::ConsentStatus Status() override { return status; }
  platform::PrivacyOptionsRequirementStatus PrivacyOptionsRequirement() override {
    return platform::PrivacyOptionsRequirementStatus::Required;
  }
  void Reset() override {}
};

TEST_F(FlushTest, NothingIsUploadedBeforeThePlayerAnswersTheConsentQuestion) {
  auto sdk = std::make_unique<UnansweredConsent>();
  UnansweredConsent* consent = sdk.get();
  auto previous = platform::Installed<platform::ConsentSdk>::Install(std::move(sdk));
  // Held requests are static, so leftovers would disturb the count of one expected below.
  AnalyticsConsent::Clear();
  auto busy = std::make_shared<BusyRemote>();
  EventTracker::Initializer().InstallRemote(busy).Init().get();
  EventTracker::Track("race_start", std::chrono::seconds(10), EventTracker::Json::object()).get();
  analytics->FlushEvents();
  for (int i = 0; i < 20; ++i) runtime_.Frame();
  // As the collector works in order, a flush that had slipped through would have been submitted
  // before this record is stored.
  EventTracker::Track("barrier", std::chrono::seconds(11), EventTracker::Json::object()).get();
  EXPECT_EQ(busy->submits, 0) << "the proxy hears nothing before the answer";
  // The flush is kept and not dropped, which is what lets it go out later without being asked for
  // again.
  EXPECT_EQ(AnalyticsConsent::HeldCount(), 1u);

  // The status changes before the release, so that the consent is already there when the held
  // flush is let go.
  consent->status = platform::ConsentStatus::Obtained;
  AnalyticsConsent::Release();
  for (int i = 0; i < 20000 && Reports("busy proxy") == 0; ++i) {
    runtime_.Frame();
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  EXPECT_EQ(busy->submits, 1) << "the held flush goes out once the player has agreed";
  // The held list is emptied before the previous SDK returns, so nothing kept by this test is
  // decided by that SDK's status.
  AnalyticsConsent::Clear();
  platform::Installed<platform::ConsentSdk>::Install(std::move(previous));
}

class ButtonAnalyticsTest : public AnalyticsTest {
 protected:
  void SetUp() override {
    AnalyticsTest::SetUp();
    runtime_.NewScene("Controls");
    DependencyInjector::ReplaceComponent<DataScienceAnalytics>(analytics);
    // The option is static. Its value is saved untouched, so one test can check the shipped
    // setting and the others can switch it on.
    shipped_ = ButtonAnalytics::TrackUiEvents;
    root_ = SceneObject::Create("Canvas");
  }
  void TearDown() override {
    ButtonAnalytics::TrackUiEvents = shipped_;
    // The canvas is released before the scene changes and before the base teardown clears the
    // injector.
    root_.Reset();
    runtime_.NewScene("Empty");
    AnalyticsTest::TearDown();
  }
  template <class Control>
  std::pair<Control*, ButtonAnalytics*> Add(const char* name) {
    // The order matters: the object gets its parent and the hook its control before Awake runs,
    // because Awake takes the scene path. Without the parent the path would be "Play" and not
    // "Canvas/Play".
    auto object = SceneObject::Create(name);
    object->SetParent(root_.get());
    auto* control = object->AddComponent<Control>().get();
    auto* hook = object->AddComponent<ButtonAnalytics>().get();
    // Only the field that fits the control's type is set; the other two stay empty, so the hook
    // reports one kind of event.
    if constexpr (std::is_same_v<Control, UiButton>) hook->button = control;
    if constexpr (std::is_same_v<Control, UiToggle>) hook->toggle = control;
    if constexpr (std::is_same_v<Control, UiSlider>) hook->slider = control;
    // Called by hand, since the hook's control is filled in only after the component was added.
    hook->Awake();
    return {control, hook};
  }
  // Goes through the event system and does not call the hook directly, so the hook has to accept
  // the event as well as report it.
  void Click(ButtonAnalytics* hook, UiEventKind kind = UiEventKind::Click) {
    UiPointer pointer;
    UiEventSystem::Send(hook->GameObject(), kind, pointer);
  }
  Runtime runtime_;
  Ptr<SceneObject> root_;
  bool shipped_ = false;
};

// A screen's template names the control beside the hook; the path is taken once the tree is
// built, from the template's root down.
TEST_F(ButtonAnalyticsTest, ATemplateNamesTheControlAndThePathFollowsTheTree) {
  ButtonAnalytics::TrackUiEvents = true;
  // The dot in "button: ." refers to the object that holds the hook itself, so the button next to
  // it is found without a name.
  Ptr<Template> t = Template::Compile(ParseYaml("name: Screen-Garage\n"
                                                "children:\n"
                                                "  - name: Buttons\n"
                                                "    children:\n"
                                                "      - name: Button-Upgrade\n"
                                                "        components:\n"
                                                "          UiButton: {}\n"
                                                "          ButtonAnalytics: {button: .}\n",
                                                "garage.yaml"),
                                      "garage");
  Ptr<SceneObject> screen = t->Instantiate(nullptr, true);
  SceneObject* upgrade = screen->Find("Buttons/Button-Upgrade");
  ASSERT_NE(upgrade, nullptr);
  auto* hook = upgrade->GetComponent<ButtonAnalytics>();
  ASSERT_NE(hook, nullptr);
  // The path begins with the name of the template's root and joins the names on the way down with
  // slashes. The test does not call Awake here; instantiating the template has already filled the
  // path in.
  EXPECT_EQ(hook->pathInScene, "Screen-Garage/Buttons/Button-Upgrade");
  Click(hook);
  EXPECT_EQ(Own(*recorder, *analytics, "button_pressed"),
            (nlohmann::json{{"clicked_button_id", "Screen-Garage/Buttons/Button-Upgrade"}}));
  // The screen was made without a parent, so the fixture's canvas does not remove it and the test
  // has to.
  Destroy(screen.get());
}

TEST_F(ButtonAnalyticsTest, TheShippedConfigurationSendsNothing) {
  EXPECT_FALSE(ButtonAnalytics::TrackUiEvents) << "the option is off unless the build asks";
  auto [button, hook] = Add<UiButton>("Play");
  // The path is taken even with the option off; only the sending is held back.
  EXPECT_EQ(hook->pathInScene, "Canvas/Play");
  Click(hook);
  EXPECT_TRUE(recorder->events.empty());
}

TEST_F(ButtonAnalyticsTest, WithTheOptionControlsReportTheirPathAndValue) {
  ButtonAnalytics::TrackUiEvents = true;
  auto [button, buttonHook] = Add<UiButton>("Play");
  Click(buttonHook);
  EXPECT_EQ(Own(*recorder, *analytics, "button_pressed"),
            (nlohmann::json{{"clicked_button_id", "Canvas/Play"}}));

  auto [toggle, toggleHook] = Add<UiToggle>("Music");
  // Set without notification, so the event below can only come from the click.
  toggle->SetIsOnSilently(true);
  toggleHook->OnPointerClick();
  // The toggle's value is sent as a boolean, whereas the slider's value further down is sent as
  // text.
  EXPECT_EQ(Own(*recorder, *analytics, "toggle_pressed"),
            (nlohmann::json{{"toggle_id", "Canvas/Music"}, {"toggle_value", true}}));

  auto [slider, sliderHook] = Add<UiSlider>("Volume");
  slider->SetValue(0.5f);
  sliderHook->OnEndDrag();
  EXPECT_EQ(Own(*recorder, *analytics, "slider_dragged"),
            (nlohmann::json{{"slider_id", "Canvas/Volume"}, {"slider_value", "0.5"}}));

  // A disabled button leaves the click to the toggle beside it; without controls: "No Path".
  settings->now += 1000;
  // This hook now has two controls, an object with both a button and a toggle. The disabled button
  // must not claim the click, so the event is the toggle's.
  toggleHook->button = button;
  button->SetEnabled(false);
  toggleHook->OnPointerClick();
  EXPECT_EQ(recorder->events.back().first, "toggle_pressed");
  // A hook without any control gets the fixed placeholder as its path and must refuse clicks, so
  // that they can travel on to a parent.
  auto bare = SceneObject::Create("Bare");
  auto* none = bare->AddComponent<ButtonAnalytics>().get();
  none->Awake();
  EXPECT_EQ(none->pathInScene, ButtonAnalytics::NoPath);
  EXPECT_FALSE(none->Handles(UiEventKind::Click)) << "it must not take a parent's click";

  // Opening a screen is tracked directly and not by a control hook, and it carries the screen's
  // name alone.
  analytics->TrackScreenOpened("Garage");
  EXPECT_EQ(Own(*recorder, *analytics, "screen_opened"), (nlohmann::json{{"screen_id", "Garage"}}));
}

}  // namespace
