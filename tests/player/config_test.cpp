// The configuration wrapper's derived tables: team leagues by rating, member limits, and the
// achievement tables.
#include "player/config.h"

#include <gtest/gtest.h>

#include "wire/Achievement.h"
#include "wire/AchievementConfig.h"
#include "wire/AchievementLevel.h"
#include "wire/AchievementType.h"
#include "wire/AnalyticsConfig.h"
#include "wire/Config.h"
#include "wire/NotificationConfig.h"
#include "wire/PromotionConfig.h"
#include "wire/ServerNotification.h"
#include "wire/TeamConfig.h"
#include "wire/TeamLeagueLevelConfig.h"

namespace {

using wire::TeamLeague;
using wire::TeamLeagueLevel;

// Builds a configuration record with three league levels, at ratings 0, 1000 and 2500, nested by
// league and then by level.
Ptr<wire::Config> WithLeagues() {
  auto entries =
      New<Map<TeamLeague, Ptr<Map<TeamLeagueLevel, Ptr<wire::TeamLeagueLevelConfig>>>>>();
  auto add = [&](TeamLeague league, TeamLeagueLevel level, int32_t rating, int32_t limit) {
    // The inner map is created on the first level of a league; creating it again for BRONZE would
    // lose the level added before.
    if (!entries->Contains(league))
      entries->Set(league, New<Map<TeamLeagueLevel, Ptr<wire::TeamLeagueLevelConfig>>>());
    auto config = New<wire::TeamLeagueLevelConfig>();
    config->SetRating(rating);
    // A limit of 0 leaves the field unset, so the level exists without a stated limit.
    if (limit) config->SetTeamSizeLimit(limit);
    entries->At(league)->Set(level, config);
  };
  // Out of order on purpose: the ratings are sorted when the table is built.
  add(TeamLeague::SILVER, TeamLeagueLevel::ONE, 2500, 40);
  add(TeamLeague::BRONZE, TeamLeagueLevel::ONE, 0, 20);
  add(TeamLeague::BRONZE, TeamLeagueLevel::TWO, 1000, 0);
  auto team = New<wire::TeamConfig>();
  team->SetEntries(entries);
  auto record = New<wire::Config>();
  record->SetTeam(team);
  return record;
}

TEST(ConfigTeamLeaguesTest, RatingsPassAndLeadToLeagueLevels) {
  Config empty;
  EXPECT_EQ(empty.TeamLeagues(), nullptr);  // no team configuration: nothing is built

  Config config(WithLeagues());
  const Config::TeamLeaguesMap* leagues = config.TeamLeagues();
  ASSERT_NE(leagues, nullptr);
  struct Case {
    int32_t rating, passed, next;
  } cases[] = {
      {-5, 0, 1000}, {999, 0, 1000}, {1000, 1000, 2500}, {2499, 1000, 2500}, {10000, 2500, 2500}};
  for (const Case& c : cases) {
    EXPECT_EQ(leagues->GetPassedRating(c.rating), c.passed) << c.rating;
    EXPECT_EQ(leagues->GetNextRating(c.rating), c.next) << c.rating;
  }
  EXPECT_EQ(leagues->GetLeague(1200), TeamLeague::BRONZE);
  // 1200 lies between 1000 and 2500, so it belongs to the level that starts at 1000.
  EXPECT_EQ(leagues->GetLeagueLevel(1200), TeamLeagueLevel::TWO);
  EXPECT_EQ(leagues->GetLeague(3000), TeamLeague::SILVER);
  ASSERT_TRUE(leagues->GetLeagueLevelConfig(3000));
  EXPECT_EQ(leagues->GetLeagueLevelConfig(3000)->TeamSizeLimit(), 40);

  EXPECT_EQ(config.GetTeamMaxMembers(TeamLeague::SILVER, TeamLeagueLevel::ONE), 40);
  EXPECT_EQ(config.GetTeamMaxMembers(TeamLeague::BRONZE, TeamLeagueLevel::TWO), 0);  // no limit
  // GOLD has no entry at all and gives the same 0 as a level without a limit, so callers cannot
  // tell the two apart.
  EXPECT_EQ(config.GetTeamMaxMembers(TeamLeague::GOLD, TeamLeagueLevel::ONE), 0);

  // A new record from a sync builds the table again.
  config.Update(New<wire::Config>());
  EXPECT_EQ(config.TeamLeagues(), nullptr);
}

TEST(ConfigAchievementTablesTest, LevelsUnlocksAndPointsOfOneVersion) {
  auto record = New<wire::Config>();
  auto levels = New<List<Ptr<wire::AchievementLevel>>>();
  auto level = [&](int32_t version, int32_t number, std::initializer_list<int32_t> decals) {
    auto entry = New<wire::AchievementLevel>();
    entry->SetVersion(version);
    entry->SetLevel(number);
    auto set = New<Set<int32_t>>();
    for (int32_t id : decals) set->Add(id);
    entry->SetUnlockDecals(set);
    levels->Add(entry);
  };
  // Decal 12 is listed at levels 7 and 3 and must come out at 3. Decal 11 is also listed at level
  // 1, but in version 1, so for version 2 it stays at 7.
  level(2, 7, {11, 12});
  level(2, 3, {12});
  level(1, 1, {11});
  record->SetAchievementLevels(levels);
  Config config(record);
  EXPECT_EQ(config.CustomizationAssetsUnlocksByAchievementLevels(2),
            (std::map<int32_t, int32_t>{{11, 7}, {12, 3}}));
  // No level here unlocks a car, which gives an empty map and not an error.
  EXPECT_TRUE(config.CarsUnlocksByAchievementLevels(2).empty());
  // The level number comes first and the version second.
  ASSERT_TRUE(config.GetAchievementLevel(3, 2));
  EXPECT_FALSE(config.GetAchievementLevel(3, 1));  // the level exists in another version only

  AchievementConfig achievements;
  wire::Achievement achievement;
  achievement.SetType(static_cast<wire::AchievementType>(1));
  // With no data about achievements, none is active, and the points lookup below gives null.
  EXPECT_FALSE(achievements.IsAchievementActive(achievement));
  EXPECT_EQ(achievements.GetAchievementPoints(achievement.Type()), nullptr);
  auto points = New<Map<int32_t, int32_t>>();
  points->Set(1, 10);
  achievements.SetAchievementPoints(achievement.Type(), points);
  // The table handed in is kept by pointer and returned as the same object.
  EXPECT_EQ(achievements.GetAchievementPoints(achievement.Type()), points);
}

TEST(ConfigPromotionTest, PopupCountsNeedThePromotionSettings) {
  Config config;
  // Without promotion settings these two counts have no fallback and throw, whereas the career
  // stage award at the end gives 0.
  EXPECT_THROW(config.JoinTeamPopupPerRaceCount(), std::runtime_error);
  EXPECT_THROW(config.RatePopupPerRaceCount(), std::runtime_error);
  auto promotion = New<wire::PromotionConfig>();
  // The two counts differ so that a getter reading the wrong field is noticed.
  promotion->SetJoinTeamPopupPerRaceCount(13);
  promotion->SetRatePopupPerRaceCountObsolette(17);
  // Writes into the record the configuration already holds; the getters see it at once, without a
  // call to Update.
  config.GetThriftData()->SetPromotion(promotion);
  EXPECT_EQ(config.JoinTeamPopupPerRaceCount(), 13);
  EXPECT_EQ(config.RatePopupPerRaceCount(), 17);
  EXPECT_EQ(config.CareerStageAward(3), 0);
}

}  // namespace

TEST(ConfigReadOutsTest, AnalyticsAndNoticesHaveTheirDefaultsWhenTheRecordLacksThem) {
  Config config(New<wire::Config>());
  Ptr<wire::AnalyticsConfig> analytics = config.Analytics();
  EXPECT_TRUE(analytics->LogSceneViews());
  // The presence check separates a field explicitly set to false from one that was left out, since
  // both would read as false.
  EXPECT_TRUE(analytics->HasLogScreenViews() && !analytics->LogScreenViews());
  EXPECT_TRUE(analytics->LogNetworkClientEvents());
  EXPECT_TRUE(analytics->HasLogNetworkClientTimings() && !analytics->LogNetworkClientTimings());
  EXPECT_EQ(analytics->LogScreenMinimalTimeInSeconds(), 270);
  EXPECT_FALSE(config.GetThriftData()->HasAnalytics());  // the default is not stored
  // Callers get an empty list and not null, so they can loop over it without a check.
  ASSERT_TRUE(config.ServerNotification());
  EXPECT_EQ(config.ServerNotification()->Count(), 0);

  auto sent = New<wire::AnalyticsConfig>();
  sent->SetLogScreenMinimalTimeInSeconds(5);
  config.GetThriftData()->SetAnalytics(sent);
  // Once the record has its own analytics, that object is returned as it is, not merged with the
  // defaults.
  EXPECT_EQ(config.Analytics(), sent);
  auto notices = New<List<Ptr<wire::ServerNotification>>>();
  notices->Add(New<wire::ServerNotification>());
  auto notification = New<wire::NotificationConfig>();
  notification->SetServerNotifications(notices);
  config.GetThriftData()->SetNotification(notification);
  EXPECT_EQ(config.ServerNotification(), notices);
}
