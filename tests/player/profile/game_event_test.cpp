/*
 * Checks the views a game event gives over its server record and the answers cached beside it.
 * While a prepare answer is valid, the offered opponents supply counts, race and distance; once it
 * has expired the record or a default does. Tests build a record and a list of game results, hand
 * both to a GameEvent and move the virtual clock to cross the time limit. Prizes, bets,
 * restriction errors and team data are read from the record or from answers set directly.
 */
#include "player/profile/game_event.h"

#include <gtest/gtest.h>

#include "engine/runtime/runtime.h"
#include "wire/Distance.h"
#include "wire/Event.h"
#include "wire/EventState.h"
#include "wire/EventType.h"
#include "wire/LeaderboardEntry.h"
#include "wire/RaceEndResponse.h"
#include "wire/RacePrepareResponse.h"
#include "wire/RaceStartResponse.h"
#include "wire/RaceTrack.h"
#include "wire/RestrictionError.h"
#include "wire/RestrictionErrorCode.h"
#include "wire/ShortOpponentGame.h"
#include "wire/ShortOpponentGames.h"
#include "wire/SimpleRealtimeStatusResponse.h"
#include "wire/TeamEventInfo.h"

namespace {

// In milliseconds, like the offsets passed to At.
constexpr int64_t kStart = 1'800'000'000'000;

// The calendar under the virtual clock, moved by hand.
class GameEventTest : public ::testing::Test {
 protected:
  void SetUp() override { At(0); }
  // Counts from kStart and not from the last call, so a test can name the moment it means.
  void At(int64_t msAfterStart) { runtime_.SetVirtualClock(true, kStart + msAfterStart); }

  // Five races and no race index or wins; tests set what they need on top.
  static Ptr<wire::Event> Record(wire::EventType type = wire::EventType::TRAINING) {
    auto e = New<wire::Event>();
    e->SetId(7);
    e->SetType(type);
    e->SetState(wire::EventState::STARTED);
    e->SetRaceCount(5);
    return e;
  }
  // One offered opponent per entry: no result, won, or lost.
  enum Game { kOpen, kWon, kLost };
  static Ptr<wire::RacePrepareResponse> Prepare(std::initializer_list<Game> games) {
    auto list = New<List<Ptr<wire::ShortOpponentGame>>>();
    for (Game g : games) {
      auto game = New<wire::ShortOpponentGame>();
      // An open game leaves the field unset, because false would mean a lost race.
      if (g != kOpen) game->SetRaceCompletedWithWin(g == kWon);
      game->SetDistance(wire::Distance::DISTANCE_1_2);
      list->Add(game);
    }
    auto offered = New<wire::ShortOpponentGames>();
    offered->SetGames(list);
    // Validity does not count from this value: answers built here are still good minutes after
    // kStart, since their age runs from when the event receives them.
    offered->SetTimeCreated(1);
    auto prepare = New<wire::RacePrepareResponse>();
    prepare->SetShortOpponentGames(offered);
    return prepare;
  }

  Runtime runtime_;
};

TEST_F(GameEventTest, PrepareAnswerHoldsForFiveMinutesIncludedThenViewsFallBack) {
  auto record = Record();
  record->SetRaceWinsCount(1);
  GameEvent event(record);
  event.SetRacePrepareResponse(Prepare({kWon, kOpen}));

  // Inside the limit, the two offered games give the opponents, the one win and the half-mile
  // distance.
  At(4 * 60'000 + 59'000);
  EXPECT_EQ(event.OpponentsCount(), 2);
  EXPECT_EQ(event.WinsCount(), 1);
  EXPECT_EQ(event.Distance(), wire::Distance::DISTANCE_1_2);
  // Exactly five minutes is still valid; one second more, below, is not.
  At(5 * 60'000);
  EXPECT_TRUE(event.IsRacePrepareResponseValid());

  At(5 * 60'000 + 1'000);
  EXPECT_FALSE(event.IsRacePrepareResponseValid());
  EXPECT_EQ(event.OpponentsCount(), 0);
  EXPECT_EQ(event.WinsCount(), 1);  // the record's own count
  // Neither the expired answer nor the record gives a distance now, so the default is used.
  EXPECT_EQ(event.Distance(), wire::Distance::DISTANCE_1);
  EXPECT_TRUE(event.RacePrepareResponse());  // stale, but kept
  std::string text = event.GetPrepareValidnessLogString();
  EXPECT_NE(text.find("GameEvent.GetPrepareValidnessLogString :: racePrepareTime is invalid. "),
            std::string::npos);
  EXPECT_EQ(text.substr(text.size() - 5), " // 5");
}

TEST_F(GameEventTest, RaceIsTheFirstOpenOpponentOnceTheRecordedOneIsRaced) {
  struct Case {
    int32_t recordRace;
    std::initializer_list<Game> games;
    int32_t race;
  };
  // Game indexes start at 0. Race 0 is won, so the first open game, 2, is taken; race 2 is itself
  // open and stays. With no game open race 1 stays, and with both open it stays too, although 0
  // comes earlier.
  for (const Case& c : {Case{0, {kWon, kLost, kOpen}, 2}, Case{2, {kWon, kLost, kOpen}, 2},
                        Case{1, {kWon, kLost}, 1}, Case{1, {kOpen, kOpen}, 1}}) {
    auto record = Record();
    record->SetRace(c.recordRace);
    GameEvent event(record);
    event.SetRacePrepareResponse(Prepare(c.games));
    EXPECT_EQ(event.Race(), c.race) << "record race " << c.recordRace;
  }
}

TEST_F(GameEventTest, CountsWithAndWithoutPrepareAnswer) {
  auto record = Record();
  record->SetRace(4);
  record->SetRaceWinsCount(3);
  GameEvent event(record);
  EXPECT_EQ(event.CompleteRacesCount(), 3);  // wins, not the race index
  // Without an answer the record decides: 5 races less 3 wins leave 2, and race index 4 less 3
  // wins gives 1 loss.
  EXPECT_EQ(event.RestRacesCount(), 2);
  EXPECT_EQ(event.LosesCount(), 1);

  event.SetRacePrepareResponse(Prepare({kWon, kLost, kLost, kOpen}));
  // With an answer, its four games are counted instead: 1 won, 2 lost, so 3 complete and 1 left.
  EXPECT_EQ(event.WinsCount(), 1);
  EXPECT_EQ(event.CompleteRacesCount(), 3);
  EXPECT_EQ(event.RestRacesCount(), 1);
  EXPECT_EQ(event.LosesCount(), 2);

  event.SetState(wire::EventState::COMPLETED);
  // The wins here are the record's: 5 - 3 = 2, where the single offered win would give 4.
  EXPECT_EQ(event.LosesCount(), 2);  // raceCount - wins, whatever was offered
  event.ClearRaceResponces();
  // A completed event has no races left, though the record's 3 wins of 5 would otherwise leave 2.
  EXPECT_EQ(event.RestRacesCount(), 0);
  EXPECT_FALSE(event.IsRaceable());
}

TEST_F(GameEventTest, TrackBetAndPrizesByRace) {
  auto record = Record();
  record->SetRace(1);
  record->SetRaceCost(100);
  record->SetRaceCosts(New<List<int32_t>>(std::initializer_list<int32_t>{0, 50}));
  auto raceAwards = New<Map<int32_t, Ptr<Map<int32_t, int32_t>>>>();
  auto second = New<Map<int32_t, int32_t>>();
  // Keyed by the race index; 4 is the last of five races.
  second->Set(3, 2);
  raceAwards->Set(4, second);
  record->SetRaceConsumableAwards(raceAwards);
  auto final = New<Map<int32_t, int32_t>>();
  final->Set(3, 5);
  final->Set(9, 1);
  record->SetConsumableAward(final);
  GameEvent event(record);

  EXPECT_EQ(event.RaceTrack(), wire::RaceTrack::AmsterdamDay);
  // The base cost plus the entry for race 1: 100 + 50.
  EXPECT_EQ(event.RaceBet(), 150);
  // The index starts at 0 and the text at 1, so race 1 reads as 2.
  EXPECT_EQ(event.RaceCountString(), "2/5");
  // The record had no track list, and setting a track creates one in it.
  event.SetRaceTrack(static_cast<wire::RaceTrack>(3));
  ASSERT_TRUE(record->RaceTracks());
  EXPECT_EQ(record->RaceTracks()->Count(), 1);

  // The last race pays its own award and the event's final one together: 2 + 5 = 7 of item 3, and
  // 1 of item 9.
  auto last = event.GetConsumablesPrize(4);
  EXPECT_EQ(last->Get(3), 7);
  EXPECT_EQ(last->Get(9), 1);
  // An earlier race without an award gives an empty map, not null, so callers can read it
  // directly.
  auto early = event.GetConsumablesPrize(3);
  EXPECT_EQ(early->Count(), 0);
  EXPECT_EQ(event.GetCouponsPrize(0)->Count(), 0);
}

TEST_F(GameEventTest, StartAndEndAnswersReplaceEachOther) {
  GameEvent event(Record());
  event.SetRacePrepareResponse(Prepare({kOpen}));
  event.SetRaceEndResponse(New<wire::RaceEndResponse>());
  // Even a null start answer clears the end answer, but it leaves the prepare answer alone.
  event.SetRaceStartResponse(nullptr);
  EXPECT_FALSE(event.RaceEndResponse());
  EXPECT_TRUE(event.RacePrepareResponse());

  auto reset = New<wire::RaceStartResponse>();
  reset->SetResetOpponents(true);
  // A reset of the opponents makes the offered games stale, so the prepare answer is dropped.
  event.SetRaceStartResponse(reset);
  EXPECT_FALSE(event.RacePrepareResponse());
  EXPECT_EQ(event.RaceStartResponse(), reset);
}

TEST_F(GameEventTest, RealtimeBetIsValidOnItsStatusAlone) {
  GameEvent event(Record(wire::EventType::REALTIME_BET));
  EXPECT_FALSE(event.IsRacePrepareResponseValid());
  auto status = New<wire::SimpleRealtimeStatusResponse>();
  status->SetDistance(wire::Distance::DISTANCE_1_4);
  event.RealtimeStatusResponse = status;
  // An hour is far past the five minutes of a prepare answer; the status has no such limit.
  At(60 * 60'000);
  EXPECT_TRUE(event.IsRacePrepareResponseValid());
  EXPECT_EQ(event.Distance(), wire::Distance::DISTANCE_1_4);
}

TEST_F(GameEventTest, LeaderboardRankComesFromThePrepareAnswer) {
  GameEvent event(Record(wire::EventType::SHORT_TERM_LEADERBOARD));
  EXPECT_EQ(event.WeeklyLeaderboardRank, GameEvent::kNoRank);
  auto prepare = Prepare({kOpen});
  auto entry = New<wire::LeaderboardEntry>();
  entry->SetRank(12);
  prepare->SetPlayerLeaderboardEntry(entry);
  event.SetRacePrepareResponse(prepare);
  EXPECT_EQ(event.WeeklyLeaderboardRank, 12);
  // The newer answer has no leaderboard entry, and the old rank must not outlive the answer it
  // came from.
  event.SetRacePrepareResponse(Prepare({kOpen}));
  EXPECT_EQ(event.WeeklyLeaderboardRank, GameEvent::kNoRank);
}

TEST_F(GameEventTest, RestrictionErrorsTeamInfoAndTimestamps) {
  auto record = Record(wire::EventType::CAR_INTRODUCTION);
  GameEvent event(record);
  EXPECT_FALSE(event.GetCarIntroCarId());
  auto error = New<wire::RestrictionError>();
  error->SetErrorCode(wire::RestrictionErrorCode::INVALID_CAR_MODEL);
  error->SetRestrictions(New<List<int32_t>>(std::initializer_list<int32_t>{42, 43}));
  event.SetFirstRestrictionError(error);
  // The first restriction of the error is read as the car's id; 43 is ignored.
  EXPECT_EQ(event.GetCarIntroCarId(), 42);
  EXPECT_EQ(event.RestrictionErrorCodes().size(), 1u);

  EXPECT_EQ(event.TeamEventUsersRegistered(), 0);
  EXPECT_FALSE(event.TeamEventRequireClasses());
  // The reads above answered with defaults without adding team info to the record.
  EXPECT_FALSE(record->HasTeamEventInfo());
  // This accessor does create it on first use, and what is set through it lands in the record.
  event.TeamEventInfo()->SetUsers(8);
  EXPECT_TRUE(record->HasTeamEventInfo());
  EXPECT_EQ(event.TeamEventUsersRegistered(), 8);

  event.SetNextActivationTime(1'900'000'000);
  EXPECT_EQ(event.NextActivationTime(), 1'900'000'000);
  // Clearing removes the record's resync timestamp, where the time is kept, instead of storing 0.
  event.SetNextActivationTime(std::nullopt);
  EXPECT_FALSE(event.NextActivationTime());
  EXPECT_FALSE(record->HasResyncEventTimestamp());
}

TEST_F(GameEventTest, UpdateKeepsCachesAndChoices) {
  GameEvent event(Record());
  event.SetRacePrepareResponse(Prepare({kOpen}));
  // Chosen by hand, this wins over the distance of the offered game, which Prepare sets to a half
  // mile.
  event.ManualDistance = wire::Distance::DISTANCE_1_4;
  auto newer = Record();
  newer->SetRaceCount(9);
  // Swaps in the new record, hence 9 races, while what the event itself holds stays.
  event.Update(newer);
  EXPECT_EQ(event.RaceCount(), 9);
  EXPECT_TRUE(event.RacePrepareResponse());
  EXPECT_EQ(event.Distance(), wire::Distance::DISTANCE_1_4);
}

}  // namespace
