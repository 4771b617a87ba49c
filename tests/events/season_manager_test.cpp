/*
 * Checks how the season manager finds the running, next and past stage of the drag and drift
 * tracks, and how leagues and their rank limits follow from the configuration. Stage times are
 * offsets from one server time read in the set-up, and the flag in the queries picks the track,
 * true for drift. A season stays shared with the manager after it is set, so later changes to it
 * count.
 */
#include "events/season_manager.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>

#include "core/injector.h"
#include "engine/runtime/runtime.h"
#include "platform/data_folders.h"
#include "player/config.h"
#include "player/local_state_fixture.h"
#include "player/profile.h"
#include "player/settings.h"
#include "player/settings_loader.h"
#include "wire/Config.h"
#include "wire/DriftSeasonStageInfo.h"
#include "wire/Season.h"
#include "wire/SeasonConfig.h"
#include "wire/SeasonGroup.h"
#include "wire/SeasonLeague.h"
#include "wire/SeasonLeagueConfig.h"
#include "wire/SeasonStageInfo.h"
#include "wire/UnixTimeInterval.h"

namespace {

class SeasonManagerTest : public player_testing::LocalStateTest {
 protected:
  void SetUp() override {
    LocalStateTest::SetUp();
    UseProfile(9);
    seasons_ = DependencyInjector::Resolve<SeasonManager>();
    now_ = settings_->CurrentServerTimestamp();
  }
  static Ptr<wire::UnixTimeInterval> Interval(int64_t starts, int64_t ends) {
    auto interval = New<wire::UnixTimeInterval>();
    interval->SetStarts(static_cast<int32_t>(starts));
    interval->SetEnds(static_cast<int32_t>(ends));
    return interval;
  }
  static Ptr<wire::SeasonStageInfo> Stage(int32_t id, int64_t starts, int64_t ends,
                                          bool drift = false) {
    auto stage = New<wire::SeasonStageInfo>();
    stage->SetId(id);
    stage->SetActiveInterval(Interval(starts, ends));
    // The presence of this record, even empty, is what puts a stage on the drift track.
    if (drift) stage->SetDrift(New<wire::DriftSeasonStageInfo>());
    return stage;
  }
  Ptr<wire::Season> Running(std::initializer_list<Ptr<wire::SeasonStageInfo>> stages) {
    auto season = New<wire::Season>();
    season->SetSeasonId(1);
    season->SetActiveInterval(Interval(now_ - 1000, now_ + 100'000));
    season->SetStages(New<List<Ptr<wire::SeasonStageInfo>>>(stages));
    return season;
  }

  Ptr<SeasonManager> seasons_;
  int64_t now_ = 0;
};

TEST_F(SeasonManagerTest, StagesAreSortedAndFoundPerTrack) {
  // Given out of order: next drag, previous drag, running drag, running drift.
  seasons_->SetSeason(
      Running({Stage(3, now_ + 500, now_ + 900), Stage(1, now_ - 900, now_ - 500),
               Stage(2, now_ - 100, now_ + 100), Stage(4, now_ - 50, now_ + 50, true)}));
  ASSERT_TRUE(seasons_->GetActiveStage(false));
  EXPECT_EQ(seasons_->GetActiveStage(false)->Id(), 2);
  EXPECT_EQ(seasons_->GetNextStage(false)->Id(), 3);
  EXPECT_EQ(seasons_->GetPrevStage(false)->Id(), 1);
  EXPECT_EQ(seasons_->GetActiveStage(true)->Id(), 4);
  EXPECT_FALSE(seasons_->GetNextStage(true));
  // Setting the season leaves its stage list sorted: stage 1, given second, now stands first.
  EXPECT_EQ((*seasons_->Season()->Stages())[0]->Id(), 1);
  // Valid until the end of the next stage, or of the running one without a next.
  EXPECT_EQ(seasons_->ValidTimestamp(false), now_ + 900);
  EXPECT_EQ(seasons_->ValidTimestamp(true), now_ + 50);
  EXPECT_TRUE(seasons_->IsSeasonValid(false));
}

TEST_F(SeasonManagerTest, AtAStagesEndItIsNeitherActiveNorPast) {
  // Both comparisons are strict: running needs now before the end, past needs the end before now.
  // A stage that ends exactly now falls between them, yet HasAnyStage still counts it.
  seasons_->SetSeason(Running({Stage(1, now_ - 100, now_)}));
  EXPECT_FALSE(seasons_->GetActiveStage(false));
  EXPECT_FALSE(seasons_->GetPrevStage(false));
  EXPECT_FALSE(seasons_->GetNextStage(false));
  EXPECT_TRUE(seasons_->HasAnyStage(false));
  EXPECT_FALSE(seasons_->HasAnyStage(true));
}

TEST_F(SeasonManagerTest, TheQualificationComesFirstAndHasNoLeague) {
  auto season = Running({Stage(1, now_ - 100, now_ + 100)});
  auto group = New<wire::SeasonGroup>();
  group->SetLeague(wire::SeasonLeague::GOLD);
  season->SetGroup(group);
  seasons_->SetSeason(season);
  EXPECT_EQ(seasons_->GetLeague(false), wire::SeasonLeague::GOLD);
  // Set on the season the manager already holds, so it takes effect without a new SetSeason. Stage
  // 1 is running too, but the qualification wins, and GetLeague then gives nothing although the
  // group still says GOLD.
  season->SetQualification(Stage(9, now_ - 10, now_ + 10));
  EXPECT_EQ(seasons_->GetActiveStage(false)->Id(), 9);
  EXPECT_FALSE(seasons_->GetLeague(false));
  EXPECT_FALSE(seasons_->GetLeague(true));

  auto ended = Running({});
  // An end equal to now already closes the season, with 0 seconds left.
  ended->SetActiveInterval(Interval(now_ - 100, now_));
  seasons_->SetSeason(ended);
  EXPECT_FALSE(seasons_->SeasonIsActive());
  EXPECT_EQ(seasons_->GetSeasonTimeLeftInSeconds(ended), 0);
}

TEST_F(SeasonManagerTest, LeagueWalkAndRanksFollowTheConfiguration) {
  auto league = [](int32_t groupSize, int32_t top, int32_t tail) {
    auto c = New<wire::SeasonLeagueConfig>();
    c->SetGroupSize(groupSize);
    c->SetTopPercent(top);
    c->SetTailPercent(tail);
    return c;
  };
  auto leagues = New<Map<wire::SeasonLeague, Ptr<wire::SeasonLeagueConfig>>>();
  // Just these two leagues have an entry, so the walk goes from SILVER straight to PLATINUM and
  // ends there.
  leagues->Set(wire::SeasonLeague::SILVER, league(7, 10, 30));
  leagues->Set(wire::SeasonLeague::PLATINUM, league(20, 25, 0));
  auto drag = New<wire::SeasonConfig>();
  drag->SetLeagueConfig(leagues);
  drag->SetQualification(league(100, 50, 0));
  auto record = New<wire::Config>();
  record->SetSeasonConfig(drag);
  settings_->Config()->Update(record);

  using L = wire::SeasonLeague;
  EXPECT_EQ(seasons_->GetFirstLeague(false), L::SILVER);
  EXPECT_FALSE(seasons_->GetFirstLeague(true));
  EXPECT_EQ(seasons_->GetNextLeague(false, L::SILVER), L::PLATINUM);
  EXPECT_EQ(seasons_->GetPreviousLeague(false, L::PLATINUM), L::SILVER);
  EXPECT_FALSE(seasons_->GetNextLeague(false, L::PLATINUM));
  // The down rank is the share above the tail: 7 * (100 - 30)% = 4.9, rounded up to 5.
  EXPECT_EQ(seasons_->GetLeagueDownRank(false, L::SILVER), 5);                // ceil(4.9)
  // The up rank is the top share rounded down, less 1. Here 7 * 10% = 0.7 gives 0 and then -1, so
  // no rank in so small a group moves up.
  EXPECT_EQ(seasons_->GetLeagueOrQualificationUpRank(false, L::SILVER), -1);  // floor(0.7) - 1
  // A tail of 0 percent gives no down rank at all, not one at the group's end.
  EXPECT_FALSE(seasons_->GetLeagueDownRank(false, L::PLATINUM));
  // Without a league the qualification's numbers apply: 100 * 50% = 50, less 1 is 49.
  EXPECT_EQ(seasons_->GetLeagueOrQualificationUpRank(false, std::nullopt), 49);
}

}  // namespace
