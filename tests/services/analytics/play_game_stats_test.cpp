/*
 * Checks that statistics events reach the one logger set for them and bypass the ordinary loggers
 * and the combo counter. Two loggers that would both record such an event are given to the same
 * manager by different routes, and their records are compared.
 */
#include "services/analytics/play_game_stats.h"

#include <gtest/gtest.h>

#include "ads/ads_test_support.h"
#include "services/analytics/analytics_loggers.h"
#include "wire/CarClass.h"
#include "wire/UpgradeCategory.h"
#include "wire/UpgradeUnit.h"

namespace {

// The store's statistics logger, recording what reaches it instead of the game services.
class RecordingStats : public PlayGamesStatsLogger {
 public:
  // Ordered JSON keeps properties as they were added, so comparing the dumped text also fixes
  // their order.
  std::vector<std::pair<std::string, nlohmann::ordered_json>> stats;
  void LogGameStatsEvent(const std::string& name, const nlohmann::ordered_json& p) override {
    stats.emplace_back(name, p);
  }
};

// An ordinary logger that would take statistics events if they were handed to it.
class OrdinaryLogger : public ads_testing::RecordingLogger {
 public:
  // Counts what must not arrive: any value but 0 means statistics events were handed to ordinary
  // loggers.
  int statsEvents = 0;
  void LogGameStatsEvent(const std::string&, const nlohmann::ordered_json&) override {
    ++statsEvents;
  }
};

class PlayGameStatsTest : public ads_testing::AdsTest {};

TEST_F(PlayGameStatsTest, EventsGoToTheStatisticsLoggerOnlyWithTheirProperties) {
  auto stats = New<RecordingStats>();
  auto ordinary = New<OrdinaryLogger>();
  auto analytics = DependencyInjector::Resolve<AnalyticsManager>();
  // This route, not `AddLogger`, makes a logger the receiver of statistics.
  analytics->SetGameStatsLogger(stats);
  analytics->AddLogger(ordinary);
  PlayGameStats::CarAcquired(wire::CarClass::STREET_RACER, 3, false);
  PlayGameStats::CarCustomized("rims", 2);
  PlayGameStats::CarUpgradeInstalled(wire::UpgradeCategory::ENGINE, wire::UpgradeUnit::UNIT_1, 2,
                                     wire::CarClass::STREET_RACER);
  PlayGameStats::DriftRunCompleted(1234, 56, true);
  ASSERT_EQ(stats->stats.size(), 4u);
  EXPECT_EQ(stats->stats[0].first, "car_acquired");
  EXPECT_EQ(stats->stats[0].second.dump(),
            R"({"car_class":"STREET_RACER","car_rank":3,"is_iap":false})");
  EXPECT_EQ(stats->stats[1].second.dump(), R"({"customization_type":"rims","parts_changed":2})");
  // The rarity is passed as the number 2 but sent as text.
  EXPECT_EQ(stats->stats[2].second["upgrade_rarity"], "2");
  EXPECT_EQ(stats->stats[3].second["is_pvp"], true);
  EXPECT_TRUE(ordinary->events.empty()) << "no ordinary event";
  EXPECT_EQ(ordinary->statsEvents, 0) << "the other loggers never see them";
  EXPECT_EQ(analytics->ComboTracker().GetCount("car_acquired"), 0) << "no combo count";
}

}  // namespace
