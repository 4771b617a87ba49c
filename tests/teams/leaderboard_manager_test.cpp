// The leaderboard service against a recording client: the car introduction cache, the near
// player window, how season answers are completed and the season standings cache.
#include "teams/leaderboards/leaderboard_manager.h"

#include <gtest/gtest.h>

#include "events/season_manager.h"
#include "player/config.h"
#include "player/session.h"
#include "shop/service_fixture.h"
#include "wire/CarIntroLeaderboardRequest.h"
#include "wire/CarIntroLeaderboardResponse.h"
#include "wire/Config.h"
#include "wire/LeaderboardEntry.h"
#include "wire/PlacePrize.h"
#include "wire/Season.h"
#include "wire/SeasonLeaderboard.h"
#include "wire/SeasonLeaderboardRequest.h"
#include "wire/SeasonLeaderboardResponse.h"
#include "wire/SeasonLeague.h"
#include "wire/ShortTermLeaderboardRequest.h"
#include "wire/UnixTimeInterval.h"

namespace {

using wire::Operation;

// Each test gets its own manager from the injector, and requests go to the recording client. A
// test reads what was sent, then hands back an answer itself, so replies arrive exactly when the
// test says.
class LeaderboardManagerTest : public shop_testing::ServiceTest {
 protected:
  void SetUp() override {
    ServiceTest::SetUp();
    boards = DependencyInjector::Resolve<LeaderboardManager>();
    // Set to 60 so that a wait of 120 seconds in a test is twice the refresh period.
    settings_->Config()->GetThriftData()->SetRefreshLeaderboardPeriodInSeconds(60);
  }
  void TearDown() override {
    // Tests may end with requests nobody answered, such as the one for event 5, so the record is
    // emptied before the base fixture is taken down.
    client_->sent.clear();
    ServiceTest::TearDown();
  }
  // Time passes by running frames, 60 for each second asked: Seconds(120) runs 7200 of them.
  void Seconds(int seconds) {
    for (int i = 0; i < seconds * 60; ++i) runtime_.Frame();
  }
  // Builds an answer with ranks 1 to lastRank in order; a lastRank of 0 gives an empty list, not a
  // null one. Season number and interval are left unset.
  static Ptr<wire::SeasonLeaderboardResponse> SeasonAnswer(int32_t lastRank,
                                                           std::vector<int32_t> places) {
    auto entries = New<List<Ptr<wire::LeaderboardEntry>>>();
    for (int32_t rank = 1; rank <= lastRank; ++rank) {
      auto entry = New<wire::LeaderboardEntry>();
      entry->SetRank(rank);
      entries->Add(entry);
    }
    auto board = New<wire::SeasonLeaderboard>();
    board->SetLeaderboard(entries);
    auto response = New<wire::SeasonLeaderboardResponse>();
    response->SetLeaderboard(board);
    // With no places given the prize list stays unset, which is a different input from an empty
    // list.
    if (!places.empty()) {
      auto prizes = New<List<Ptr<wire::PlacePrize>>>();
      for (int32_t place : places) {
        auto prize = New<wire::PlacePrize>();
        prize->SetPlace(place);
        prizes->Add(prize);
      }
      response->SetPlacePrizes(prizes);
    }
    return response;
  }
  // Reads the places in the order they stand, so a comparison also checks sorting. The prize list
  // must be set, as it is dereferenced unchecked.
  static std::vector<int32_t> Places(const wire::SeasonLeaderboardResponse& response) {
    std::vector<int32_t> places;
    for (const auto& prize : *response.PlacePrizes()) places.push_back(prize->Place());
    return places;
  }
  Ptr<LeaderboardManager> boards;
};

TEST_F(LeaderboardManagerTest, CarIntroductionAnswersAreKeptPerEventForThePeriod) {
  std::vector<Ptr<wire::CarIntroLeaderboardResponse>> got;
  Callback<Ptr<wire::CarIntroLeaderboardResponse>> keep{
      {Keep{client_}, [&](Ptr<wire::CarIntroLeaderboardResponse> r) { got.push_back(r); }}};
  boards->GetCarIntroLeaderboard(4, 0, 10, keep);
  auto first = New<wire::CarIntroLeaderboardResponse>();
  client_->Answer(first);
  // The current car has no car introduction: the answer never ages.
  Seconds(120);
  // Offset 20 and size 5 differ from the first call, yet the kept answer is returned: the event
  // alone decides here, not the window asked for.
  boards->GetCarIntroLeaderboard(4, 20, 5, keep);
  EXPECT_EQ(client_->Count(Operation::CAR_INTRO_LEADERBOARD), 1u);
  ASSERT_EQ(got.size(), 2u);
  EXPECT_EQ(got[1], first);
  EXPECT_EQ(
      client_->Last<wire::CarIntroLeaderboardRequest>(Operation::CAR_INTRO_LEADERBOARD)->Size(),
      10);
  // Another event asks again.
  boards->GetCarIntroLeaderboard(5, 0, 10, keep);
  EXPECT_EQ(client_->Count(Operation::CAR_INTRO_LEADERBOARD), 2u);
}

TEST_F(LeaderboardManagerTest, TheNearPlayerWindowIsSevenAroundTheRankUnclamped) {
  // The window starts three places above the rank: 150 - 3 = 147, and 2 - 3 = -1, which is sent as
  // it is.
  for (auto [rank, offset] : {std::pair{150, 147}, std::pair{2, -1}}) {
    boards->GetNearPlayerShortTermLeaderboard(9, rank, {}, Callback<Failure>{});
    auto request =
        client_->Last<wire::ShortTermLeaderboardRequest>(Operation::SHORT_TERM_LEADERBOARD);
    EXPECT_EQ(request->Offset(), offset);
    EXPECT_EQ(request->Size(), 7);
    EXPECT_EQ(request->EventId(), 9);
  }
}

TEST_F(LeaderboardManagerTest, SeasonAnswersGainALastPrizeDownToTheLastRank) {
  struct Case {
    int32_t lastRank;
    std::vector<int32_t> places, expected;
  };
  // Places come back sorted. In the first case the highest prize is 50 and the last rank 57, so 57
  // is added; in the second 60 already reaches past 57, so nothing is. An empty board without
  // prizes still gets place 1.
  const Case cases[] = {
      {57, {50, 5, 20}, {5, 20, 50, 57}},
      {57, {60, 10}, {10, 60}},
      {0, {}, {1}},
  };
  for (const Case& c : cases) {
    // Declared inside the loop so that an answer from the previous case cannot satisfy the check
    // below.
    Ptr<wire::SeasonLeaderboardResponse> got;
    boards->GetSeasonStageLeaderboard(
        wire::SeasonLeague::SILVER, true,
        {{Keep{client_}, [&got](Ptr<wire::SeasonLeaderboardResponse> r) { got = r; }}}, {});
    auto request = client_->Last<wire::SeasonLeaderboardRequest>(Operation::SEASON_LEADERBOARD);
    EXPECT_FALSE(request->HasSeasonId());
    EXPECT_TRUE(request->Drift());
    client_->Answer(SeasonAnswer(c.lastRank, c.places));
    ASSERT_TRUE(got);
    EXPECT_EQ(Places(*got), c.expected);
    EXPECT_TRUE(got->PlacePrizes()->Items().back());
  }
  // Stage answers are never cached.
  EXPECT_TRUE(!settings_->Profile()->Session->SeasonLeaderboards ||
              settings_->Profile()->Session->SeasonLeaderboards->empty());
}

TEST_F(LeaderboardManagerTest, StandingsComeFromTheSessionUntilANewSeason) {
  auto season = New<wire::Season>();
  season->SetSeasonId(3);
  season->SetSeasonNumber(8);
  auto interval = New<wire::UnixTimeInterval>();
  interval->SetStarts(Now() - 10);
  interval->SetEnds(Now() + 1000);
  season->SetActiveInterval(interval);
  auto seasons = DependencyInjector::Resolve<SeasonManager>();
  // The season must be set before the first request, since its number and interval are expected in
  // the answer.
  seasons->SetSeason(season);

  std::vector<bool> cached;
  Ptr<wire::SeasonLeaderboardResponse> got;
  Callback<Ptr<wire::SeasonLeaderboardResponse>, bool> onSuccess{
      {Keep{client_}, [&](Ptr<wire::SeasonLeaderboardResponse> r, bool fromCache) {
         got = r;
         cached.push_back(fromCache);
       }}};
  boards->GetSeasonStandingLeaderboard(3, onSuccess, {}, false);
  // The last argument of the call, false, shows up as the request's UI lock flag.
  EXPECT_FALSE(client_->sent.back().withUiLock);
  client_->Answer(SeasonAnswer(3, {}));
  EXPECT_EQ(got->SeasonNumber(), 8);  // completed from the season
  EXPECT_EQ(got->ActiveInterval()->Ends(), Now() + 1000);
  boards->GetSeasonStandingLeaderboard(3, onSuccess, {}, true);
  EXPECT_EQ(client_->Count(Operation::SEASON_LEADERBOARD), 1u);

  // It is the same object with the same id 3, so setting a season is enough to drop the standings,
  // even when nothing in it changed.
  seasons->SetSeason(season);  // a new season empties the cache
  boards->GetSeasonStandingLeaderboard(3, onSuccess, {}, true);
  EXPECT_EQ(client_->Count(Operation::SEASON_LEADERBOARD), 2u);
  client_->Answer(SeasonAnswer(1, {}));
  // One flag for each call: answered by the client, taken from the session, then answered by the
  // client again.
  EXPECT_EQ(cached, (std::vector<bool>{false, true, false}));
}

}  // namespace
