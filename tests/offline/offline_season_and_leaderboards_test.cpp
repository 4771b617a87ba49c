// The offline season and leaderboards: the season built at entry, its configuration and the
// made-up boards.
#include <gtest/gtest.h>

#include <limits>
#include <set>

#include "engine/runtime/runtime.h"
#include "events/season_manager.h"
#include "offline/races/offline_leaderboard_manager.h"
#include "offline/races/offline_season_manager.h"
#include "offline_world_fixture.h"
#include "player/config.h"
#include "social/short_profile_manager.h"
#include "wire/Config.h"
#include "wire/DriftSeasonStageInfo.h"
#include "wire/EventRestrictions.h"
#include "wire/GetShortProfileResponse.h"
#include "wire/LeaderboardEntry.h"
#include "wire/LeaderboardEventGroup.h"
#include "wire/LeagueLeaderboardResponse.h"
#include "wire/PlacePrize.h"
#include "wire/Range.h"
#include "wire/Season.h"
#include "wire/SeasonConfig.h"
#include "wire/SeasonLeaderboard.h"
#include "wire/SeasonLeaderboardResponse.h"
#include "wire/SeasonLeague.h"
#include "wire/SeasonStageInfo.h"
#include "wire/ShortProfile.h"
#include "wire/UnixTimeInterval.h"

namespace {

using OfflineSeasonTest = offline_testing::OfflineWorldTest;

TEST_F(OfflineSeasonTest, EntryBuildsTwentyAlternatingStagesAroundToday) {
  auto seasons = DependencyInjector::Resolve<SeasonManager>();
  ASSERT_TRUE(seasons->HasSeason());
  const auto season = seasons->Season();
  ASSERT_EQ(season->Stages()->Count(), 20);
  // The season was built from the clock when offline mode started, which may be a second or
  // more before this line reads it: the stages are held to the time they were built at.
  const int64_t now = settings_->CurrentServerTimestamp();
  const int64_t built = season->Stages()->Items()[10]->ActiveInterval()->Starts() + 600;
  EXPECT_LE(built, now);
  EXPECT_GE(built, now - 3600);
  for (int32_t i = 0; i < 20; ++i) {
    const auto& stage = season->Stages()->Items()[i];
    EXPECT_EQ(static_cast<bool>(stage->Drift()), i % 2 == 0) << i;
    EXPECT_EQ(stage->ActiveInterval()->Starts(), built + 86400 * (i - 10) - 600);
  }
  // The qualifications run; the drift one is the active drift stage.
  EXPECT_EQ(seasons->GetActiveStage(true), season->DriftQualification());
  EXPECT_EQ(season->Qualification()->ActiveInterval()->Ends(), built - 600 + 86400);
  EXPECT_TRUE(settings_->Config()->GetThriftData()->DriftSeasonConfig());
  EXPECT_EQ(seasons->GetLeagueDownRank(false, wire::SeasonLeague::BRONZE), 60);

  std::vector<int64_t> saved = seasons->SaveStageLastLeaderboardUserId({1, 2}, false);
  EXPECT_TRUE(saved.empty());
  EXPECT_TRUE(seasons->LoadLastStageLeaderboardUserId({1, 0, 7}, false).empty());

  static_cast<OfflineSeasonManager&>(*seasons).RemoveStageRestrictions();
  for (const auto& stage : *season->Stages()) {
    EXPECT_EQ(stage->Restrictions()->CarPotentialRankMax(), 1000);
    EXPECT_FALSE(stage->Restrictions()->CarPower());
  }
}

TEST_F(OfflineSeasonTest, BoardsAreMadeUpWithThePlayerInPlace) {
  auto boards = DependencyInjector::Resolve<LeaderboardManager>();
  Ptr<wire::SeasonLeaderboardResponse> season;
  boards->GetSeasonStageLeaderboard(
      std::nullopt, false,
      {{Keep{settings_}, [&season](Ptr<wire::SeasonLeaderboardResponse> r) { season = r; }}}, {});
  ASSERT_TRUE(season);
  const auto& entries = *season->Leaderboard()->Leaderboard();
  ASSERT_EQ(entries.Count(), 100);
  EXPECT_EQ(entries.Items()[59]->UserId(), settings_->Profile()->Id());
  EXPECT_EQ(entries.Items()[59]->Rank(), 60);
  EXPECT_FALSE(season->Leaderboard()->Player());
  std::set<int64_t> ids;
  for (int32_t i = 0; i < 100; ++i)
    if (i != 59) {
      EXPECT_NE(entries.Items()[i]->UserId(), settings_->Profile()->Id());
      ids.insert(entries.Items()[i]->UserId());
    }
  EXPECT_EQ(ids.size(), 99u);
  // A racer of the standings opens a card under the name and country the row gives.
  Ptr<wire::GetShortProfileResponse> card;
  DependencyInjector::Resolve<ShortProfileManager>()->GetShortProfile(
      entries.Items()[3]->UserId(),
      {{Keep{settings_}, [&card](Ptr<wire::GetShortProfileResponse> r) { card = r; }}}, {});
  ASSERT_TRUE(card && card->Profile());
  EXPECT_EQ(card->Profile()->Username(), "Name_3");
  EXPECT_EQ(card->Profile()->CountryId(), 4);
  // The season's own place prizes, the last at place 100.
  EXPECT_EQ(season->PlacePrizes()->Items().back()->Place(), 100);

  struct Case {
    int32_t size, threshold;
  };
  for (Case c : {Case{7, 3}, Case{0, 0}}) {
    Ptr<wire::LeagueLeaderboardResponse> league;
    boards->GetLeagueLeaderboard(
        2, c.size, New<wire::LeaderboardEventGroup>(),
        {{Keep{settings_}, [&league](Ptr<wire::LeagueLeaderboardResponse> r) { league = r; }}},
        Callback<Failure>{});
    ASSERT_TRUE(league);
    EXPECT_EQ(league->Entries()->Count(), c.size);
    EXPECT_EQ(league->TransferThreshold(), c.threshold);
    EXPECT_EQ(league->TotalEventEntries(), 3 * c.size);
    if (c.size) EXPECT_EQ(league->Entries()->Items().back()->Name(), "Bot_7");
  }
}

// The events page's strip and the standings ask separately: both must see the same players with
// the same scores, best first, for as long as the offline world lasts.
TEST_F(OfflineSeasonTest, SeasonStandingsStayTheSameAndAreInScoreOrder) {
  Runtime runtime;
  runtime.SetVirtualClock(true, 1'800'000'000'000);
  auto boards = DependencyInjector::Resolve<LeaderboardManager>();
  auto ask = [&](bool drift) {
    Ptr<wire::SeasonLeaderboardResponse> got;
    boards->GetSeasonStageLeaderboard(
        std::nullopt, drift,
        {{Keep{settings_}, [&got](Ptr<wire::SeasonLeaderboardResponse> r) { got = r; }}}, {});
    return got;
  };
  for (bool drift : {false, true}) {
    Ptr<wire::SeasonLeaderboardResponse> first = ask(drift);
    // Later requests come at other times of the day.
    runtime.SetVirtualClock(true, 1'800'003'600'000 + (drift ? 1 : 0));
    Ptr<wire::SeasonLeaderboardResponse> second = ask(drift);
    ASSERT_TRUE(first && second);
    const auto& a = first->Leaderboard()->Leaderboard()->Items();
    const auto& b = second->Leaderboard()->Leaderboard()->Items();
    ASSERT_EQ(a.size(), 100u);
    ASSERT_EQ(b.size(), 100u);
    for (size_t i = 0; i < a.size(); ++i) {
      EXPECT_EQ(a[i]->Name(), b[i]->Name()) << i;
      EXPECT_EQ(a[i]->UserId(), b[i]->UserId()) << i;
      EXPECT_EQ(a[i]->SeasonPoints(), b[i]->SeasonPoints()) << i;
      EXPECT_EQ(a[i]->HasRankImproved(), b[i]->HasRankImproved()) << i;
    }
    int32_t last = std::numeric_limits<int32_t>::max();
    for (size_t i = 0; i < a.size(); ++i) {
      if (!a[i]->HasSeasonPoints()) continue;  // the player's own row
      EXPECT_LE(a[i]->SeasonPoints(), last) << "rank " << a[i]->Rank();
      last = a[i]->SeasonPoints();
    }
    EXPECT_NE(a.front()->SeasonPoints(), a.back()->SeasonPoints());
    // A caller that changes its answer leaves the next one as it was.
    a[0]->SetSeasonPoints(1);
    EXPECT_NE(ask(drift)->Leaderboard()->Leaderboard()->Items()[0]->SeasonPoints(), 1);
  }
}

}  // namespace
