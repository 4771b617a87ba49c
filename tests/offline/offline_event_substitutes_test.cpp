#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <limits>
#include <optional>

#include "career/race_awards_model.h"
#include "core/application_event_dispatcher.h"
#include "core/injector.h"
#include "engine/runtime/runtime.h"
#include "events/game_event_manager.h"
#include "events/game_event_model.h"
#include "events/rumble_event_manager.h"
#include "events/tickets/event_tickets_manager.h"
#include "net/client_server_exception.h"
#include "offline/offline_mode_manager.h"
#include "offline/offline_world_fixture.h"
#include "offline/races/offline_game_event_manager.h"
#include "offline/races/offline_rumble_event_manager.h"
#include "offline/shop/offline_holiday_and_tickets.h"
#include "platform/data_folders.h"
#include "player/player_cars.h"
#include "player/profile.h"
#include "player/profile/game_event.h"
#include "player/settings.h"
#include "player/settings_loader.h"
#include "race/modes/game_event_race.h"
#include "teams/leaderboards/leaderboard_manager.h"
#include "teams/teams_manager.h"
#include "ui/text/localization_extensions.h"
#include "wire/CarIntroEventInfo.h"
#include "wire/Event.h"
#include "wire/EventState.h"
#include "wire/EventType.h"
#include "wire/LeaderboardEntry.h"
#include "wire/LeaderboardEventGroup.h"
#include "wire/LeagueLeaderboardResponse.h"
#include "wire/Opponent.h"
#include "wire/OpponentCar.h"
#include "wire/OpponentGame.h"
#include "wire/PlacePrize.h"
#include "wire/Price.h"
#include "wire/Prize.h"
#include "wire/PrizeCarBooster.h"
#include "wire/PrizeConsumable.h"
#include "wire/PrizePrizeBox.h"
#include "wire/Profile.h"
#include "wire/RaceAwards.h"
#include "wire/RaceDetails.h"
#include "wire/RaceEndResponse.h"
#include "wire/RacePrepareResponse.h"
#include "wire/RaceStartResponse.h"
#include "wire/RealtimeBet.h"
#include "wire/RealtimeLeague.h"
#include "wire/RealtimeLeaguePlace.h"
#include "wire/ResponseError.h"
#include "wire/Rumble.h"
#include "wire/RumbleEnterResponse.h"
#include "wire/RumbleLeaderboard.h"
#include "wire/RumbleLeaderboardEntry.h"
#include "wire/RumbleQuest.h"
#include "wire/RumbleSet.h"
#include "wire/RumbleSets.h"
#include "wire/RumbleStatus.h"
#include "wire/RumbleStatusResponse.h"
#include "wire/ShortOpponentCar.h"
#include "wire/ShortOpponentGame.h"
#include "wire/ShortOpponentGames.h"
#include "wire/SimpleRealtimeStatusResponse.h"
#include "wire/Team.h"
#include "wire/UnixTimeInterval.h"
#include "wire/UpgradeBlueprint.h"
#include "wire/UpgradeBlueprintImprover.h"
#include "wire/Variant.h"
#include "wire/WildCard.h"
#include "wire/codec.h"
#include "wire/network_common_constants.h"

namespace fs = std::filesystem;

namespace {

class OfflineEventsTest : public offline_testing::OfflineWorldTest {
 protected:
  // Resolves the manager by its base type and then narrows it. The result is null if some other
  // manager is registered, which the first test rules out for the rest.
  Ptr<OfflineRumbleEventManager> Rumble() {
    return Cast<OfflineRumbleEventManager>(DependencyInjector::Resolve<RumbleEventManager>());
  }
  // Lets a test set a virtual clock. As a member of the fixture it is constructed before SetUp
  // runs and destroyed after TearDown.
  Runtime runtime_;
};

TEST_F(OfflineEventsTest, EntryInstallsTheEventAndRumbleSubstitutes) {
  EXPECT_TRUE(Cast<OfflineGameEventManager>(DependencyInjector::Resolve<GameEventManager>()));
  EXPECT_TRUE(Rumble());
}

// The live bets' race distance and the offline league change every hour: a card prepared after
// the hour has passed counts down to the next hour, not to the one gone by, where its timers
// would stand at 0 for good.
TEST_F(OfflineEventsTest, TheLiveBetsDistanceAndLeagueHourMoveOnOnceItHasPassed) {
  auto events = Cast<OfflineGameEventManager>(DependencyInjector::Resolve<GameEventManager>());
  auto settings = DependencyInjector::Resolve<Settings>();
  auto model = New<GameRealtimeBetEventModel>();
  model->EventType = wire::EventType::REALTIME_BET;
  // 1'800'000'000'000 / 3'600'000 is exactly 500'000, so the offsets added below are also offsets
  // into an hour.
  constexpr int64_t kNoon = 1'800'000'000'000;  // ms, a whole hour
  // The manager and the model are kept from one round to the next, so the second and third rounds
  // meet an answer whose hour has already gone by.
  for (int64_t hours : {0, 2, 5}) {
    SCOPED_TRACE(hours);
    // The extra 600'000 ms puts the clock ten minutes into the hour, which leaves 3000 seconds to
    // the next one, well inside the range checked below.
    runtime_.SetVirtualClock(true, kNoon + hours * 3'600'000 + 600'000);
    events->PrepareRealTime(model, {});
    const int64_t now = settings->CurrentServerTimestamp();
    const Ptr<wire::SimpleRealtimeStatusResponse>& answer = events->RealtimeBetResponse();
    ASSERT_TRUE(answer && answer->ActiveLeague() && answer->ActiveLeague()->ActiveInterval());
    EXPECT_GT(answer->NextDistanceTime(), now);
    EXPECT_LE(answer->NextDistanceTime(), now + 3600);
    // A league kept from the first round would end one hour after the start, yet in the second
    // round the clock stands at two hours and ten minutes, so a stale end fails here.
    EXPECT_GT(answer->ActiveLeague()->ActiveInterval()->Ends(), now);
  }
}

TEST_F(OfflineEventsTest, APrepareAnswerIsMadeOnceAndKept) {
  auto events = Cast<OfflineGameEventManager>(DependencyInjector::Resolve<GameEventManager>());
  auto record = New<wire::Event>();
  record->SetId(-50);
  record->SetType(wire::EventType::TRAINING);
  auto event = New<GameEvent>(record);
  event->SetRaceCount(3);
  bool answered = false;
  // The lambda captures a local by reference. That works because the answer comes within the call;
  // an answer given later would write to a variable that may be gone.
  events->PrepareRace(event, {{Keep{event}, [&answered] { answered = true; }}}, {});
  ASSERT_TRUE(answered) << "the answer comes before the call returns";
  Ptr<wire::RacePrepareResponse> first = event->RacePrepareResponse();
  ASSERT_TRUE(first);
  // For this training event the answer holds one opponent game for each race, three as set above.
  EXPECT_EQ(first->ShortOpponentGames()->Games()->Count(), 3);
  events->PrepareRace(event, {}, {});
  // The pointers are compared, not the contents: a second prepare must leave the same object in
  // place, or the opponents already shown could change.
  EXPECT_EQ(event->RacePrepareResponse().get(), first.get());
}

TEST_F(OfflineEventsTest, AnEventRaceIsWonByACleanRunThatFinishedFirst) {
  auto events = Cast<OfflineGameEventManager>(DependencyInjector::Resolve<GameEventManager>());
  // The largest float stands for a rival who is still on the track, since any real race time is
  // below it.
  const float unfinished = std::numeric_limits<float>::max();
  // The player's time is in milliseconds and the rival's in seconds: 12300 against 12.31 wins by a
  // hundredth, and against 12.3 it is a tie, which loses. A time of 0 means race details without a
  // time, whereas an empty optional means that no details are passed at all.
  struct Case {
    const char* name;
    std::optional<int32_t> time;  // none: no race details
    float opponent;
    bool blown, stall, dnf, won;
  } cases[] = {
      {"faster than the opponent", 12300, 12.31f, false, false, false, true},
      {"equal times lose", 12300, 12.3f, false, false, false, false},
      {"slower", 12300, 12.0f, false, false, false, false},
      {"the opponent had not finished", 35992, unfinished, false, false, false, true},
      {"blown engine", 12300, unfinished, true, false, false, false},
      {"stalled", 12300, unfinished, false, true, false, false},
      {"did not finish", 12300, unfinished, false, false, true, false},
      {"no time", 0, unfinished, false, false, false, false},
      {"no race details", std::nullopt, unfinished, false, false, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Each case gets a new event, so an end answer left by the case before cannot satisfy the
    // checks.
    auto record = New<wire::Event>();
    record->SetId(-60);
    record->SetType(wire::EventType::TRAINING);
    auto event = New<GameEvent>(record);
    Ptr<wire::RaceDetails> details;
    if (c.time) {
      details = New<wire::RaceDetails>();
      details->SetRaceTime(*c.time);
      details->SetEngineBlown(c.blown);
      details->SetEngineStall(c.stall);
      details->SetDnf(c.dnf);
    }
    // This has to be set before EndRace, which compares the player's time with it.
    events->OfflineModTimeForTests = c.opponent;
    events->EndRace(event, details, {}, {}, false, false);
    ASSERT_TRUE(event->RaceEndResponse());
    EXPECT_EQ(event->RaceEndResponse()->Win(), c.won);
    // The player's time is reported for lost races as well, and is 0 when there are no race
    // details.
    EXPECT_EQ(event->RaceEndResponse()->VerifiedRaceTime(), c.time.value_or(0));
  }
}

// The race prize the result lists reaches the wallet, and the event's board ranks the player
// with their best clean run, kept when the prepare answer is made again after a reset.
TEST_F(OfflineEventsTest, AnEventRaceCreditsItsPrizeAndRanksTheBestRun) {
  auto events = Cast<OfflineGameEventManager>(DependencyInjector::Resolve<GameEventManager>());
  const Ptr<Profile>& profile = DependencyInjector::Resolve<Settings>()->Profile();
  ASSERT_TRUE(profile && profile->Thrift());
  // The wallet starts from a known sum, so the prizes can be added up exactly later on.
  profile->Thrift()->SetFunds(500);
  auto record = New<wire::Event>();
  record->SetId(-70);
  record->SetType(wire::EventType::SHORT_TERM_LEADERBOARD);
  auto event = New<GameEvent>(record);
  event->SetRaceCount(1);
  events->OfflineModTimeForTests = 60;  // the rival is far behind: each clean run wins
  events->PrepareRace(event, {}, {});
  ASSERT_TRUE(event->RacePrepareResponse());
  EXPECT_FALSE(event->RacePrepareResponse()->PlayerLeaderboardEntry()) << "no run yet";

  // Ends a race on the same event without preparing it again, so the runs build on one prepare
  // answer and its leaderboard entry.
  auto run = [&](int32_t ms, bool stall) {
    auto details = New<wire::RaceDetails>();
    details->SetRaceTime(ms);
    details->SetEngineStall(stall);
    events->EndRace(event, details, {}, {}, false, false);
  };
  run(13000, false);
  ASSERT_TRUE(event->RaceEndResponse() && event->RaceEndResponse()->Awards());
  const int32_t prize = event->RaceEndResponse()->Awards()->TotalFunds();
  EXPECT_GT(prize, 0);
  EXPECT_EQ(profile->Funds(), 500 + prize);
  // This pointer is kept for the checks that follow. They see the better time of 12000 through it,
  // so EndRace has to update the entry in place and not put a new one on the answer.
  Ptr<wire::LeaderboardEntry> entry = event->RacePrepareResponse()->PlayerLeaderboardEntry();
  ASSERT_TRUE(entry);
  EXPECT_EQ(entry->Rank(), 1);
  EXPECT_EQ(entry->TimeInMillis(), 13000);

  run(12500, true);   // a stalled run is no record
  run(14000, false);  // nor a slower one
  EXPECT_EQ(entry->TimeInMillis(), 13000);
  run(12000, false);
  EXPECT_EQ(entry->TimeInMillis(), 12000);
  // The three paid runs are 13000, 14000 and 12000 ms, each under the rival's 60 seconds. The
  // 14000 run pays although it is no record: prize and standing are decided apart.
  EXPECT_EQ(profile->Funds(), 500 + 3 * prize) << "every won run pays, the stalled one nothing";

  // With the answers cleared, PrepareRace has to build a new one, so the best time of 12000 must
  // have been kept somewhere other than in the old answer.
  event->ClearRaceResponces();
  events->PrepareRace(event, {}, {});
  ASSERT_TRUE(event->RacePrepareResponse() &&
              event->RacePrepareResponse()->PlayerLeaderboardEntry());
  EXPECT_EQ(event->RacePrepareResponse()->PlayerLeaderboardEntry()->TimeInMillis(), 12000);
}

// The holiday track rests after a race, so that the tile and the briefing count down to the
// next; the last race ends the event.
TEST_F(OfflineEventsTest, AHolidayRaceCountsAndRestsTheTrackUntilTheLastEndsTheEvent) {
  auto events = Cast<OfflineGameEventManager>(DependencyInjector::Resolve<GameEventManager>());
  auto record = New<wire::Event>();
  record->SetId(-71);
  record->SetType(wire::EventType::HOLIDAY);
  record->SetState(wire::EventState::STARTED);
  auto event = New<GameEvent>(record);
  event->SetRaceCount(2);
  events->PrepareRace(event, {}, {});
  auto details = New<wire::RaceDetails>();
  details->SetRaceTime(13000);
  // Taken before the race ends, so the rest that EndRace starts must lie after it.
  const int64_t now = DependencyInjector::Resolve<Settings>()->CurrentServerTimestamp();
  // Before the first race no rest is set at all; the value is absent, not zero.
  EXPECT_FALSE(event->RaceCooldownExpire());
  events->EndRace(event, details, {}, {}, false, false);
  EXPECT_EQ(event->Race(), 1);
  ASSERT_TRUE(event->RaceCooldownExpire());
  EXPECT_GT(*event->RaceCooldownExpire(), now);
  EXPECT_LE(*event->RaceCooldownExpire(), now + 24 * 3600);
  EXPECT_EQ(event->State(), wire::EventState::STARTED);
  // The rest from the first race is still running, and EndRace counts this race all the same, so
  // the test need not move the clock. It is the second of two races and completes the event.
  events->EndRace(event, details, {}, {}, false, false);
  EXPECT_EQ(event->Race(), 2);
  EXPECT_EQ(event->State(), wire::EventState::COMPLETED);
}

// The offline car introduction is raced stage by stage: each won race brings the next rival,
// whose card shows what his race pays; the last race of a stage opens the next, the last of all
// ends the event, and the world rank exists only once a run has been timed.
TEST_F(OfflineEventsTest, AWonCarIntroductionRaceMovesTheEventOnToTheNextRivalAndStage) {
  auto events = Cast<OfflineGameEventManager>(DependencyInjector::Resolve<GameEventManager>());
  const Ptr<Profile>& profile = DependencyInjector::Resolve<Settings>()->Profile();
  ASSERT_TRUE(profile && profile->PlayerCars && profile->PlayerCars->CurrentCar());
  // This event is not made by hand: the offline world has already given it to the player's current
  // car.
  Ptr<GameEvent> event =
      profile->PlayerCars->CurrentCar()->FindEventByType(wire::EventType::CAR_INTRODUCTION);
  ASSERT_TRUE(event && event->CarIntroInfo());
  // Each number is the zero-based index of the race that closes a stage. With six races in two
  // stages of three, the list would be 2 and 5.
  const auto& stages = event->Thrift()->EventStagesNumbers();
  ASSERT_TRUE(stages && stages->Count() > 1);
  // Each stage ends on a later race than the one before, the last on the event's last race.
  for (int32_t s = 1; s < stages->Count(); ++s)
    EXPECT_GT((*stages)[static_cast<size_t>(s)], (*stages)[static_cast<size_t>(s - 1)]);
  EXPECT_EQ((*stages)[static_cast<size_t>(stages->Count() - 1)], event->RaceCount() - 1);
  EXPECT_EQ(event->CarIntroInfo()->Rank(), 0) << "no world rank before any race";

  events->PrepareRace(event, {}, {});
  // Builds a new model on each call, because the card depends on the race the event has reached. A
  // missing list, a race past its end or a rival without awards gives 0, so the callers need just
  // one check above zero.
  auto rivalPays = [&] {
    Ptr<GameEventModel> model = events->CreateGameEventModel(event);
    const int32_t race = event->Race();
    if (!model->Opponents || race >= model->Opponents->Count()) return 0;
    const auto& rival = (*model->Opponents)[static_cast<size_t>(race)];
    return rival && rival->Awards ? rival->Awards->RacePrize : 0;
  };
  EXPECT_GT(rivalPays(), 0) << "the first rival's rewards";

  auto run = [&](int32_t ms) {
    auto details = New<wire::RaceDetails>();
    details->SetRaceTime(ms);
    events->EndRace(event, details, {}, {}, false, false);
  };
  // The rival's 20 seconds lie between the two player times used here: 25000 ms loses and 15000 ms
  // wins.
  events->OfflineModTimeForTests = 20.0f;
  run(25000);  // slower than the rival: the same race again
  EXPECT_EQ(event->Race(), 0);
  EXPECT_EQ(event->State(), wire::EventState::STARTED);
  EXPECT_GE(event->CarIntroInfo()->Rank(), 1) << "a timed run has a world rank";

  // The stage is worked out here independently of the event, to be compared with it after each
  // race.
  int32_t stage = 0;
  for (int32_t race = 0; race < event->RaceCount(); ++race) {
    run(15000);
    EXPECT_EQ(event->Race(), race + 1);
    // Winning a stage's closing race opens the next stage, except on the event's last race, where
    // there is none to open. With closing races 2 and 5 out of six, the stage goes to 1 after race
    // 2 and stays there after race 5.
    if (stages->Contains(race) && race + 1 < event->RaceCount()) ++stage;
    EXPECT_EQ(event->CarIntroInfo()->CurrentEventStage(), stage) << "after race " << race;
    // Once the last race is won there is no further rival, so the state and the next card are
    // checked just for the races before it.
    if (race + 1 < event->RaceCount()) {
      EXPECT_EQ(event->State(), wire::EventState::STARTED);
      EXPECT_GT(rivalPays(), 0) << "the rival of race " << race + 1;
    }
  }
  // Shows that the loop really went through the whole list of stages and did not stay in the
  // first.
  EXPECT_EQ(stage, stages->Count() - 1);
  EXPECT_EQ(event->State(), wire::EventState::COMPLETED);
  EXPECT_EQ(event->CarIntroInfo()->Rank(), 1) << "15 s beats every bot";
}

// The race sets' briefings show the rewards of the rival to race, and a won race pays what
// they showed.
TEST_F(OfflineEventsTest, TheRaceSetsRivalCardsShowWhatTheirRacesPay) {
  auto events = Cast<OfflineGameEventManager>(DependencyInjector::Resolve<GameEventManager>());
  const Ptr<Profile>& profile = DependencyInjector::Resolve<Settings>()->Profile();
  ASSERT_TRUE(profile && profile->PlayerCars && profile->PlayerCars->CurrentCar());
  for (wire::EventType type :
       {wire::EventType::SPECIAL_RACE_SET, wire::EventType::DRIVERS_BATTLE}) {
    SCOPED_TRACE(wire::EnumName(type));
    Ptr<GameEvent> event = profile->PlayerCars->CurrentCar()->FindEventByType(type);
    ASSERT_TRUE(event);
    events->PrepareRace(event, {}, {});
    Ptr<GameEventModel> model = events->CreateGameEventModel(event);
    ASSERT_TRUE(model->SelectedOpponent);
    ASSERT_TRUE(model->SelectedOpponent->Awards);
    // The amount is copied before the race is run, because ending it may move the event on to
    // another rival.
    const int32_t shown = model->SelectedOpponent->Awards->RacePrize;
    EXPECT_GT(shown, 0);
    auto details = New<wire::RaceDetails>();
    details->SetRaceTime(12000);
    events->OfflineModTimeForTests = 20.0f;
    events->EndRace(event, details, {}, {}, false, false);
    ASSERT_TRUE(event->RaceEndResponse() && event->RaceEndResponse()->Win());
    // The two sums can be equal because the player is in no team here. A team bonus would come on
    // top of the prize, as the next test shows.
    EXPECT_EQ(event->RaceEndResponse()->Awards()->TotalFunds(), shown);
  }
}

// As online, a member of a team is paid his team level's passive bonus (10 % at the offline
// world's one level) on a won race set race: the awards' team bonus, which their total and the
// wallet take with the race's funds. A lost race pays none, and neither does a player in no team.
TEST_F(OfflineEventsTest, AWonRaceSetRacePaysATeamMemberHisTeamLevelsBonus) {
  auto events = Cast<OfflineGameEventManager>(DependencyInjector::Resolve<GameEventManager>());
  const Ptr<Profile>& profile = DependencyInjector::Resolve<Settings>()->Profile();
  ASSERT_TRUE(profile && profile->PlayerCars && profile->PlayerCars->CurrentCar());
  Ptr<GameEvent> event =
      profile->PlayerCars->CurrentCar()->FindEventByType(wire::EventType::SPECIAL_RACE_SET);
  ASSERT_TRUE(event);
  events->OfflineModTimeForTests = 20.0f;
  // Prepares and ends one race with the given time and returns its awards, or null if no end
  // answer was made, so that the caller's assert catches it.
  auto race = [&](int32_t ms) {
    events->PrepareRace(event, {}, {});
    auto details = New<wire::RaceDetails>();
    details->SetRaceTime(ms);
    events->EndRace(event, details, {}, {}, false, false);
    return event->RaceEndResponse() ? event->RaceEndResponse()->Awards() : nullptr;
  };

  // The race without a team has to come first, since the player stays a member for the rest of the
  // test once he has joined.
  Ptr<wire::RaceAwards> alone = race(12000);
  ASSERT_TRUE(alone && event->RaceEndResponse()->Win());
  EXPECT_FALSE(alone->HasBonusFundsTeam()) << "a player in no team";

  bool joined = false;
  DependencyInjector::Resolve<TeamsManager>()->TeamJoin(
      profile.get(), 1, nullptr, {{Keep{events}, [&](auto) { joined = true; }}}, {});
  ASSERT_TRUE(joined && profile->HasTeam());

  // Read after the first race and the join, so the difference covers the one race that follows.
  const int32_t before = profile->Funds();
  Ptr<wire::RaceAwards> won = race(12000);
  ASSERT_TRUE(won && event->RaceEndResponse()->Win());
  const int32_t funds = won->OriginalFunds();
  ASSERT_GT(funds, 0);
  ASSERT_TRUE(won->HasBonusFundsTeam());
  // Integer arithmetic rounds the bonus down: funds of 1255 would give 12550 / 100 = 125.
  EXPECT_EQ(won->BonusFundsTeam(), funds * 10 / 100);
  EXPECT_EQ(won->BonusFundsTeamInPercent(), 10);
  EXPECT_EQ(won->TotalFunds(), funds + won->BonusFundsTeam());
  EXPECT_EQ(profile->Funds(), before + funds + won->BonusFundsTeam()) << "the wallet";

  const int32_t beforeLoss = profile->Funds();
  Ptr<wire::RaceAwards> lost = race(25000);
  ASSERT_TRUE(lost && !event->RaceEndResponse()->Win());
  // For a lost race the bonus field is left unset, which differs from a bonus of 0.
  EXPECT_FALSE(lost->HasBonusFundsTeam());
  EXPECT_EQ(profile->Funds(), beforeLoss);
}

// The player has not raced live yet: the league holds no score or place of his, and it ends with
// the distance of the hour.
TEST_F(OfflineEventsTest, TheRealTimeEventGetsOneLeagueStatusWithThePlayerNotYetPlaced) {
  auto events = Cast<OfflineGameEventManager>(DependencyInjector::Resolve<GameEventManager>());
  // A plain event model is enough here: its EventType makes PrepareGameEvent fill the manager's
  // live-bet answer.
  auto model = New<GameEventModel>();
  model->EventType = wire::EventType::REALTIME_BET;
  bool answered = false;
  events->PrepareGameEvent(model, {{Keep{model}, [&answered] { answered = true; }}});
  EXPECT_TRUE(answered);
  Ptr<wire::SimpleRealtimeStatusResponse> status = events->RealtimeBetResponse();
  ASSERT_TRUE(status && status->ActiveLeague());
  EXPECT_EQ(status->PlayersOnline(), 101);
  EXPECT_EQ(status->Distance(), wire::Distance::DISTANCE_1_8);
  EXPECT_EQ(status->BetEntryFee()->Cash(), 100);
  EXPECT_FALSE(status->HasCompletedLeague());
  const auto& league = *status->ActiveLeague();
  EXPECT_FALSE(league.ActiveInterval()->HasStarts());
  const int64_t now = DependencyInjector::Resolve<Settings>()->CurrentServerTimestamp();
  EXPECT_GT(league.ActiveInterval()->Ends(), now);
  EXPECT_LE(league.ActiveInterval()->Ends(), now + 3600);
  // Times are in seconds, so a remainder of 0 by 3600 means that the league ends on a whole hour.
  EXPECT_EQ(league.ActiveInterval()->Ends() % 3600, 0);
  EXPECT_EQ(status->NextDistanceTime(), league.ActiveInterval()->Ends());
  ASSERT_EQ(league.Places()->Count(), 6);
  EXPECT_FALSE(league.HasPlace());
  EXPECT_FALSE(league.HasScore());
  // Every division carries the offline league's one test name, in every language's column.
  for (const Ptr<wire::RealtimeLeaguePlace>& place : *league.Places()) {
    // The text is a comma-separated row: an empty first column, then the same name thirteen times.
    // The parser below has to pick a single column out of it.
    EXPECT_EQ(place->LocalizedName()->Value_string(),
              ",testDivisionName,testDivisionName,testDivisionName,testDivisionName,"
              "testDivisionName,testDivisionName,testDivisionName,testDivisionName,"
              "testDivisionName,testDivisionName,testDivisionName,testDivisionName,"
              "testDivisionName");
    EXPECT_EQ(LocalizationExtensions::ParseServerLocalization(place->LocalizedName()),
              "testDivisionName");
  }
  // A later preparation hands out the same record.
  events->PrepareGameEvent(model, {});
  // No new record is made while the hour lasts. The test with the virtual clock covers what
  // happens when it has passed.
  EXPECT_EQ(events->RealtimeBetResponse().get(), status.get());
}

TEST_F(OfflineEventsTest, LeaguePlacesAreClampedAndScoredInTheirBand) {
  auto events = Cast<OfflineGameEventManager>(DependencyInjector::Resolve<GameEventManager>());
  struct Case {
    int32_t asked, place;
  };
  // The places run from 0 to 5, so -3 is raised to 0 and 40 is lowered to 5, while values inside
  // the range are kept.
  for (Case c : {Case{-3, 0}, Case{0, 0}, Case{5, 5}, Case{40, 5}}) {
    // The score is checked as a range, not as one value, so the call is repeated to give a result
    // outside the band a chance to show.
    for (int round = 0; round < 20; ++round) {
      auto league = events->CreateCompletedLeague(c.asked);
      EXPECT_EQ(league->Place(), c.place);
      // Each place owns a band of 300 points, of which the last is not reached: place 2 scores
      // from 600 to 898, and place 3 starts at 900.
      EXPECT_GE(league->Score(), 300 * c.place);
      EXPECT_LE(league->Score(), 300 * c.place + 298);
    }
  }
  // Without a requested place the manager picks one from 1 to 4, leaving out both ends of the
  // range, and gives no score.
  for (int round = 0; round < 20; ++round) {
    auto league = events->CreateCompletedLeague(std::nullopt);
    EXPECT_GE(league->Place(), 1);
    EXPECT_LE(league->Place(), 4);
    EXPECT_FALSE(league->HasScore());
  }
  // An upcoming league has no places yet, and its interval is left without an end.
  auto upcoming = events->CreateUpcomingLeague(60);
  EXPECT_FALSE(upcoming->Places());
  EXPECT_FALSE(upcoming->ActiveInterval()->HasEnds());
}

TEST_F(OfflineEventsTest, LeaguePrizesShowEveryIconKind) {
  auto events = Cast<OfflineGameEventManager>(DependencyInjector::Resolve<GameEventManager>());
  auto places = events->CreatePlacesForIconsCheck();
  // The scores are gathered in list order, so a single comparison covers their number, values and
  // order.
  std::vector<int32_t> scores;
  for (const auto& place : *places) scores.push_back(place->Score());
  EXPECT_EQ(scores, (std::vector<int32_t>{0, 300, 400, 600, 1000, 1200}));
  EXPECT_EQ((*places)[0]->Prize()->PrizeBoxes()->Count(), 3);
  EXPECT_EQ((*places)[1]->Prize()->WildCards()->Count(), 3);
  EXPECT_EQ((*places)[2]->Prize()->BlueprintImprovers()->Count(), 3);
  EXPECT_EQ((*places)[3]->Prize()->Funds(), 1200);
  EXPECT_EQ((*places)[4]->Prize()->BlueprintImprovers()->Count(), 2);
  EXPECT_EQ((*places)[4]->Prize()->CarBoosters()->Count(), 1);
  EXPECT_EQ((*places)[5]->Prize()->Blueprints()->Count(), 3);
  using K = OfflineGameEventManager::PrizeType;
  // The kinds are applied one after the other to a single prize. Both of these write the
  // consumables, so one entry with the second kind's amount of 5 is left, not two.
  auto consumables = events->CreatePrize({K::Consumables, K::ConsumablesNitrous});
  ASSERT_EQ(consumables->Consumables()->Count(), 1) << "the later kind replaces the field";
  EXPECT_EQ((*consumables->Consumables())[0]->Amount(), 5);
  // No kinds give a prize with nothing set, compared by value with a newly made one.
  EXPECT_TRUE(events->CreatePrize({})->Equals(*New<wire::Prize>()));
}

TEST_F(OfflineEventsTest, TheRumbleSetOffersAPremiumAndAFundsRumble) {
  auto sets = Rumble()->CreateRumblerSet();
  ASSERT_EQ(sets->Sets()->Count(), 1);
  const auto& rumbles = *(*sets->Sets())[0]->Rumbles();
  ASSERT_EQ(rumbles.Count(), 2);
  EXPECT_EQ(rumbles[0]->Id(), 1);
  // The two rumbles differ in currency: the first costs 99 premium, the second 999 of the ordinary
  // funds.
  EXPECT_EQ(rumbles[0]->ParticipationCost()->PremiumAmount(), 99);
  EXPECT_EQ(rumbles[1]->ParticipationCost()->Amount(), 999);
  for (const auto& rumble : rumbles) {
    EXPECT_EQ(rumble->MaxParticipants(), 10);
    EXPECT_EQ(rumble->MinParticipants(), 1);
    // The commission is checked as a range from 3 to 7, so callers should not count on one fixed
    // percentage.
    EXPECT_GE(rumble->CommissionPercent(), 3);
    EXPECT_LE(rumble->CommissionPercent(), 7);
    // This also declares the empty string ten, which the loop fills. For rumble 1 it becomes
    // ",Test Rumble1" ten times over, a row with an empty first column.
    std::string piece = ",Test Rumble" + std::to_string(rumble->Id()), ten;
    for (int i = 0; i < 10; ++i) ten += piece;
    EXPECT_EQ(rumble->LocalizedName()->Value_string(), ten);
    std::vector<int32_t> shares;
    for (const auto& place : *rumble->PlacePrizes()) {
      shares.push_back(place->BankDistributionPercent());
      // The places pay a share of the bank and carry no prize of their own.
      EXPECT_FALSE(place->Prize());
    }
    EXPECT_EQ(shares, (std::vector<int32_t>{50, 40, 30}));
  }
}

TEST_F(OfflineEventsTest, RumbleAnswersWithoutPresets) {
  auto rumble = Rumble();
  Ptr<wire::RumbleEnterResponse> entered;
  // An empty rumble is enough, since without presets the answer is made from the manager's own
  // defaults.
  rumble->SendEnterRumbleRequest(
      New<wire::Rumble>(), {{Keep{rumble}, [&](Ptr<wire::RumbleEnterResponse> r) { entered = r; }}},
      {});
  ASSERT_TRUE(entered);
  EXPECT_EQ(entered->Quest()->CurrentProgress(), 0);
  EXPECT_EQ(entered->Quest()->MaxProgress(), 10);
  EXPECT_EQ(entered->PreparationTimeInSeconds(), 30);
  EXPECT_EQ(entered->CompetitionTimeInSeconds(), 120);
  EXPECT_EQ(entered->Status()->CountdownInSeconds(), 60);
  EXPECT_EQ(entered->Status()->Leaderboard()->Entries()->Count(), 5);
  // Entering has a side effect besides the answer: the manager keeps the current rumble's info,
  // with the same competition time of 120 that was sent.
  ASSERT_TRUE(rumble->CurrentRumbleInfo());
  EXPECT_EQ(rumble->CurrentRumbleInfo()->CompetitionTime, 120);

  Ptr<wire::RumbleStatusResponse> status;
  rumble->SendRumbleStatusRequest(
      7, {{Keep{rumble}, [&](Ptr<wire::RumbleStatusResponse> r) { status = r; }}},
      Callback<std::exception_ptr>{});
  ASSERT_TRUE(status);
  EXPECT_EQ(status->Status()->State(), wire::RumbleState::PREPARATION);
  EXPECT_EQ(status->Status()->CountdownInSeconds(), 10);
  // The status answer is made separately from the enter answer: six rows where that had five, and
  // a countdown of 10 where that had 60.
  EXPECT_EQ(status->Status()->Leaderboard()->Entries()->Count(), 6);
}

TEST_F(OfflineEventsTest, RumbleLeaderboardsShareTheBankWithTheFirstTwo) {
  auto rumble = Rumble();
  // The argument counts the opponents. The player's own row comes on top, so 0 gives one entry and
  // 3 gives four rows.
  auto alone = rumble->CreateRumblerLeaderboard(0);
  EXPECT_EQ(alone->TotalEntries(), 1);
  EXPECT_EQ(alone->Player()->BankShare()->Amount(), 110);
  auto board = rumble->CreateRumblerLeaderboard(3);
  const auto& rows = *board->Entries();
  ASSERT_EQ(rows.Count(), 4);
  EXPECT_EQ(rows[1]->BankShare()->Amount(), 100);
  EXPECT_EQ(rows[2]->BankShare()->Amount(), 99);
  // From the third opponent on, the bank share is absent and not 0, so it has to be tested before
  // its amount is read.
  EXPECT_FALSE(rows[3]->BankShare());
  // Opponents are numbered from 0, so the third of them, in row 3, is "Test2".
  EXPECT_EQ(rows[3]->Entry()->Name(), "Test2");
  // A price passed in is shared by the rows that show it, not copied, so changing it later would
  // change them together.
  auto price = New<wire::Price>();
  auto shared = rumble->CreateRumblerLeaderboard(2, price);
  EXPECT_EQ(shared->Player()->BankShare().get(), price.get());
  EXPECT_EQ((*shared->Entries())[2]->BankShare().get(), price.get());
}

TEST_F(OfflineEventsTest, RumbleErrorModeFailsEveryAnswerUntilCleared) {
  auto rumble = Rumble();
  // The error stays set over several requests until it is cleared: both calls below fail from this
  // one setting.
  rumble->SetResponseError(wire::ResponseError::TECHNICAL_ERROR);
  bool entered = false, failed = false;
  rumble->SendEnterRumbleRequest(
      New<wire::Rumble>(),
      {{Keep{rumble}, [&](Ptr<wire::RumbleEnterResponse>) { entered = true; }}},
      {{Keep{rumble}, [&] { failed = true; }}});
  EXPECT_FALSE(entered);
  EXPECT_TRUE(failed);
  std::exception_ptr error;
  // This request hands its failure over as an exception pointer, whereas the enter request above
  // calls a failure callback with no argument.
  rumble->SendRaceEndRequest(nullptr, {},
                             {{Keep{rumble}, [&](std::exception_ptr e) { error = e; }}});
  ASSERT_TRUE(error);
  // The pointer has to be rethrown to reach the error code. An exception of any other type would
  // pass this handler and fail the test.
  try {
    std::rethrow_exception(error);
  } catch (const ClientServerException& e) {
    EXPECT_EQ(e.Error(), wire::ResponseError::TECHNICAL_ERROR);
  }
  rumble->ClearResponseError();
  // The flag is still false from the refused request, so a true value now can come from this
  // request alone.
  rumble->SendEnterRumbleRequest(
      New<wire::Rumble>(),
      {{Keep{rumble}, [&](Ptr<wire::RumbleEnterResponse>) { entered = true; }}}, {});
  EXPECT_TRUE(entered);
}

TEST_F(OfflineEventsTest, TicketsAreSetNotRaisedWhenThePremiumFundsCoverThePrice) {
  auto tickets =
      Cast<OfflineEventTicketsManager>(DependencyInjector::Resolve<EventTicketsManager>());
  ASSERT_TRUE(tickets);
  // The setup leaves no tickets in hand but a free limit of 5, which is the number the first
  // purchase brings.
  tickets->SetupTicketsForEvent(wire::EventType::RUMBLE, false, 600);
  EXPECT_EQ(tickets->GetAvaliableTickets(wire::EventType::RUMBLE), 0);
  EXPECT_EQ(tickets->GetFreeTicketsLimit(wire::EventType::RUMBLE), 5);
  auto free = New<wire::Price>();
  free->SetPremiumAmount(0);
  int bought = 0;
  // With true as the third argument the count is set to the free limit of 5; with false, as in the
  // next purchase, it is set to 1 even though 5 were there. A price of 0 is covered by any
  // balance.
  tickets->PurchaseTickets(wire::EventType::RUMBLE, free, true,
                           {{Keep{tickets}, [&bought] { ++bought; }}}, {});
  EXPECT_EQ(bought, 1);
  EXPECT_EQ(tickets->GetAvaliableTickets(wire::EventType::RUMBLE), 5);
  tickets->PurchaseTickets(wire::EventType::RUMBLE, free, false,
                           {{Keep{tickets}, [&bought] { ++bought; }}}, {});
  EXPECT_EQ(tickets->GetAvaliableTickets(wire::EventType::RUMBLE), 1) << "set, not raised";
  auto dear = New<wire::Price>();
  dear->SetPremiumAmount(1000000);
  tickets->PurchaseTickets(wire::EventType::RUMBLE, dear, true,
                           {{Keep{tickets}, [&bought] { ++bought; }}}, {});
  // The refused purchase leaves both the callback counter and the ticket count as they were.
  EXPECT_EQ(bought, 2) << "no callback when the funds are short";
  EXPECT_EQ(tickets->GetAvaliableTickets(wire::EventType::RUMBLE), 1);
}

// A ticket bought for premium coins costs them, once, and the wallet hears of it.
TEST_F(OfflineEventsTest, ABoughtTicketTakesItsPriceOnce) {
  auto tickets =
      Cast<OfflineEventTicketsManager>(DependencyInjector::Resolve<EventTicketsManager>());
  ASSERT_TRUE(tickets);
  const Ptr<Profile>& profile = DependencyInjector::Resolve<Settings>()->Profile();
  ASSERT_TRUE(profile);
  // The sum is chosen to cover two tickets at 5 but not three: 12, then 7, then 2.
  profile->SetPremiumFunds(12);
  int updates = 0;
  // The handler is added after the funds are set and before the purchase, so the updates it counts
  // come from buying tickets and not from the preparation.
  DependencyInjector::Resolve<ApplicationEventDispatcher>()->OnProfileUpdate +=
      {Keep{tickets}, [&updates](const Ptr<Profile>&) { ++updates; }};
  tickets->SetupTicketsForEvent(wire::EventType::SEASON, false, 600);
  auto price = New<wire::Price>();
  price->SetPremiumAmount(5);
  int bought = 0;
  tickets->PurchaseTickets(wire::EventType::SEASON, price, false,
                           {{Keep{tickets}, [&bought] { ++bought; }}}, {});
  EXPECT_EQ(bought, 1);
  EXPECT_EQ(tickets->GetAvaliableTickets(wire::EventType::SEASON), 1);
  EXPECT_EQ(profile->PremiumFunds(), 7);
  // At least one update is asked for, since the exact number of notifications is not part of the
  // rule.
  EXPECT_GE(updates, 1);
  // Seven left: one more ticket, and then too little for a third.
  tickets->PurchaseTickets(wire::EventType::SEASON, price, false,
                           {{Keep{tickets}, [&bought] { ++bought; }}}, {});
  tickets->PurchaseTickets(wire::EventType::SEASON, price, false,
                           {{Keep{tickets}, [&bought] { ++bought; }}}, {});
  // Three purchases were tried with 12 premium. The last found 2 left against a price of 5, so it
  // took nothing and its callback stayed silent.
  EXPECT_EQ(bought, 2);
  EXPECT_EQ(profile->PremiumFunds(), 2);
}

}  // namespace

// The leaderboard events' next rival is a bot of the offline standings with a real time: the
// last one before any run, then the one just ahead of the best run, then the player's own best
// once it tops them all; and the standings give their bots those times.
TEST_F(OfflineEventsTest, TheNextRivalOfALeaderboardEventHasAStandingsTime) {
  auto events = Cast<OfflineGameEventManager>(DependencyInjector::Resolve<GameEventManager>());
  const Ptr<Profile>& profile = DependencyInjector::Resolve<Settings>()->Profile();
  ASSERT_TRUE(profile);
  // The last rank is the size of the standings, which differs between the two kinds.
  struct Case {
    wire::EventType type;
    int32_t lastRank;
  } kinds[] = {{wire::EventType::LEAGUE_LEADERBOARD, 500},
               {wire::EventType::SHORT_TERM_LEADERBOARD, 100}};
  for (const Case& kind : kinds) {
    SCOPED_TRACE(static_cast<int>(kind.type));
    auto record = New<wire::Event>();
    // Each kind gets an event id of its own, so the two events cannot be taken for one another.
    record->SetId(-80 - static_cast<int>(kind.type));
    record->SetType(kind.type);
    auto event = New<GameEvent>(record);
    event->SetRaceCount(1);
    events->PrepareRace(event, {}, {});
    // Reads the entry anew on each call, because ending a race may put another rival on the
    // answer.
    auto rival = [&] { return event->RacePrepareResponse()->OpponentLeaderboardEntry(); };
    ASSERT_TRUE(rival());
    EXPECT_EQ(rival()->Rank(), kind.lastRank);
    // Rank 1 has 30000 ms and each rank after it 100 more, so rank 100 has 39900 and rank 500 has
    // 79900.
    EXPECT_EQ(rival()->TimeInMillis(), 30000 + 100 * (kind.lastRank - 1));

    auto details = New<wire::RaceDetails>();
    // 35050 falls between rank 51 at 35000 and rank 52 at 35100, so Bot_51 is the one just ahead.
    details->SetRaceTime(35050);
    events->EndRace(event, details, {}, {}, false, false);
    ASSERT_TRUE(rival());
    EXPECT_EQ(rival()->Name(), "Bot_51");
    EXPECT_EQ(rival()->TimeInMillis(), 35000);

    // Faster than rank 1 with its 30000 ms, so no bot is left ahead.
    details->SetRaceTime(29000);
    events->EndRace(event, details, {}, {}, false, false);
    ASSERT_TRUE(rival());
    EXPECT_EQ(rival()->TimeInMillis(), 29000);
    EXPECT_EQ(rival()->UserId(), profile->Id()) << "the player's own best is the one to beat";

    auto model = New<GameShortTermEventModel>();  // the briefing's standing of either kind
    model->UpdateSpecificData(event);
    // The model gives the rival's time in seconds, so 29000 ms becomes 29.
    EXPECT_FLOAT_EQ(model->NextOpponentRival, 29.0f);
    EXPECT_TRUE(model->OpponentIsPlayer);
  }

  Ptr<wire::LeagueLeaderboardResponse> league;
  DependencyInjector::Resolve<LeaderboardManager>()->GetLeagueLeaderboard(
      2, 3, New<wire::LeaderboardEventGroup>(),
      {{Keep{profile}, [&league](Ptr<wire::LeagueLeaderboardResponse> r) { league = r; }}},
      Callback<Failure>{});
  // The expected time is worked out from each entry's own rank, so the check holds whichever part
  // of the standings is returned.
  ASSERT_TRUE(league && league->Entries()->Count() == 3);
  for (const auto& entry : league->Entries()->Items())
    EXPECT_EQ(entry->TimeInMillis(), 30000 + 100 * (entry->Rank() - 1)) << entry->Name();
}

// The underground race is against the rival picked from the stage's offer, and a won stage
// pays the cash its stage prize shows.
TEST_F(OfflineEventsTest, AnUndergroundStageRacesThePickedRivalAndPaysItsStageCash) {
  auto events = Cast<OfflineGameEventManager>(DependencyInjector::Resolve<GameEventManager>());
  const Ptr<Profile>& profile = DependencyInjector::Resolve<Settings>()->Profile();
  ASSERT_TRUE(profile && profile->Thrift());
  profile->Thrift()->SetFunds(1000);
  auto record = New<wire::Event>();
  record->SetId(-80);
  record->SetType(wire::EventType::UNDERGROUND_CHALLENGE);
  record->SetState(wire::EventState::STARTED);
  record->SetRaceCount(5);
  record->SetLossCount(3);
  // The race number counts from 0, so 1 means the second stage, whose prize is the second in the
  // list below, 450.
  record->SetRace(1);
  auto prizes = New<List<Ptr<wire::Prize>>>();
  for (int32_t funds : {300, 450, 600, 750, 900}) {
    auto prize = New<wire::Prize>();
    prize->SetFunds(funds);
    prizes->Add(prize);
  }
  record->SetRacePrizes(prizes);
  auto event = New<GameEvent>(record);
  events->PrepareRace(event, {}, {});
  ASSERT_TRUE(event->RacePrepareResponse());
  const auto& offered = event->RacePrepareResponse()->ShortOpponentGames()->Games();
  ASSERT_EQ(offered->Count(), 4);
  // These references point into the prepare answer, so it has to stay on the event, unchanged,
  // until the comparisons after StartRace are done.
  const Ptr<wire::ShortOpponentGame>& picked = (*offered)[2];

  // The choice must be on the event before StartRace, which takes the rival at this index from the
  // offer.
  event->OpponentIndex = 2;
  events->StartRace(event, {}, {});
  ASSERT_TRUE(event->RaceStartResponse() && event->RaceStartResponse()->OpponentGame());
  const auto& game = event->RaceStartResponse()->OpponentGame();
  EXPECT_EQ(game->Opponent()->Name(), picked->Opponent()->Name());
  EXPECT_EQ(game->Opponent()->CountryId(), picked->Opponent()->CountryId());
  EXPECT_EQ(game->OpponentCar()->CarId(), picked->OpponentCar()->CarId());

  auto details = New<wire::RaceDetails>();
  details->SetRaceTime(12000);
  // The player's 12000 ms beats 12.5 seconds, so the stage counts as won.
  events->OfflineModTimeForTests = 12.5f;
  events->EndRace(event, details, {}, {}, false, false);
  ASSERT_TRUE(event->RaceEndResponse() && event->RaceEndResponse()->Awards());
  ASSERT_TRUE(event->RaceEndResponse()->Win());
  EXPECT_EQ(event->RaceEndResponse()->Awards()->TotalFunds(), 450) << "the second stage's cash";
  EXPECT_EQ(profile->Funds(), 1000 + 450);
  // The win moves the event from race 1 to race 2, while the prize paid was that of the stage just
  // raced.
  EXPECT_EQ(event->Thrift()->Race(), 2);
}

// The car boosters a race start buys cost their price-list gold, as the server charges them;
// a start whose boosters the gold does not cover is refused and charges nothing.
TEST_F(OfflineEventsTest, AnUndergroundStartChargesTheBoostersItBuys) {
  auto events = Cast<OfflineGameEventManager>(DependencyInjector::Resolve<GameEventManager>());
  auto settings = DependencyInjector::Resolve<Settings>();
  const Ptr<Profile>& profile = settings->Profile();
  ASSERT_TRUE(profile && profile->Thrift());
  // The expected cost is added up from the price list itself, so the test keeps working when the
  // booster prices change.
  int32_t price = 0;
  for (wire::CarBooster kind : {wire::CarBooster::POWER_BOOST, wire::CarBooster::NITRO_BOOST}) {
    auto entry =
        settings->GetPrice(wire::network_commonConstants::CAR_BOOSTER_PRICELIST()->Get(kind, 0));
    ASSERT_TRUE(entry);
    price += entry->PremiumAmount();
  }
  ASSERT_GT(price, 0);
  auto record = New<wire::Event>();
  record->SetId(-81);
  record->SetType(wire::EventType::UNDERGROUND_CHALLENGE);
  record->SetState(wire::EventState::STARTED);
  record->SetRaceCount(5);
  record->SetLossCount(3);
  auto event = New<GameEvent>(record);
  events->PrepareRace(event, {}, {});
  event->OpponentIndex = 0;
  // One coin too few, then four more than needed. The second case should leave exactly 4, which
  // shows that the price is taken once.
  for (int32_t gold : {price - 1, price + 4}) {
    SCOPED_TRACE(gold);
    profile->Thrift()->SetPremiumFunds(gold);
    // The event is used for both rounds, so the start answer and the booster lists are emptied
    // first; otherwise the second round would order the boosters twice.
    event->SetRaceStartResponse(nullptr);
    event->UseCarBoosters()->clear();
    event->PurchaseCarBoosters()->clear();
    for (wire::CarBooster kind : {wire::CarBooster::POWER_BOOST, wire::CarBooster::NITRO_BOOST,
                                  wire::CarBooster::GRIP_BOOST}) {
      event->UseCarBoosters()->Add(kind);
      // The grip booster is used but not bought, so it must add nothing to the price.
      if (kind != wire::CarBooster::GRIP_BOOST) event->PurchaseCarBoosters()->Add(kind);
    }
    bool started = false, failed = false;
    auto owner = New<Object>();
    events->StartRace(event, {{Keep{owner}, [&] { started = true; }}},
                      {{Keep{owner}, [&] { failed = true; }}});
    if (gold < price) {
      EXPECT_TRUE(failed && !started) << "a start the gold does not cover went ahead";
      // The start is refused as a whole: no gold goes on part of the order, even if it would have
      // covered one booster.
      EXPECT_EQ(profile->PremiumFunds(), gold);
    } else {
      EXPECT_TRUE(started && !failed);
      EXPECT_EQ(profile->PremiumFunds(), gold - price) << "the boosters bought cost nothing";
    }
  }
}

// The last attempt of a run ends it unless the race is won: a race that never ends (a stalled
// engine sends no end) leaves the challenge waiting for a new fee, so the race scene takes the
// player out of the run rather than back to a race room with no attempt left.
TEST_F(OfflineEventsTest, AnUndergroundRunsLastAttemptEndsItUnlessItIsWon) {
  auto events = Cast<OfflineGameEventManager>(DependencyInjector::Resolve<GameEventManager>());
  // Never stands for a race that was started but for which EndRace is not called.
  enum class Ending { Never, Lost, Won };
  for (Ending ending : {Ending::Never, Ending::Lost, Ending::Won}) {
    SCOPED_TRACE(static_cast<int>(ending));
    auto record = New<wire::Event>();
    record->SetId(-82);
    record->SetType(wire::EventType::UNDERGROUND_CHALLENGE);
    record->SetState(wire::EventState::STARTED);
    record->SetRaceCount(5);
    record->SetLossCount(3);
    // Two of three losses are used up, so the start below takes the last attempt.
    record->SetLoss(2);
    record->SetRace(1);
    auto event = New<GameEvent>(record);
    events->PrepareRace(event, {}, {});
    event->OpponentIndex = 1;
    bool started = false;
    auto owner = New<Object>();
    events->StartRace(event, {{Keep{owner}, [&] { started = true; }}}, {});
    ASSERT_TRUE(started);
    if (ending != Ending::Never) {
      auto details = New<wire::RaceDetails>();
      // Against the rival's 12.5 seconds, 12000 ms wins and 13000 ms loses.
      details->SetRaceTime(ending == Ending::Won ? 12000 : 13000);
      events->OfflineModTimeForTests = 12.5f;
      events->EndRace(event, details, {}, {}, false, false);
    }
    // The next screen is worked out from the event's state and from whether its prepare answer
    // still holds, so both have to be right after the race. The other flags stay false.
    const auto next =
        GameEventRace::NextAfterRace(wire::EventType::UNDERGROUND_CHALLENGE, event->State(), false,
                                     event->IsRacePrepareResponseValid(), false, false);
    if (ending == Ending::Won) {
      EXPECT_EQ(event->State(), wire::EventState::STARTED);
      EXPECT_EQ(event->Thrift()->Race(), 2);
      // The loss count is back at 2 of 3, as it was before the start.
      EXPECT_EQ(event->LossCount() - event->Loss(), 1) << "the won race's attempt is given back";
      EXPECT_EQ(next, GameEventRace::AfterRace::UndergroundOpponents);
    } else {
      // The spent run is wound back to its beginning, with race and losses at 0, and the state
      // waits for a new entry. This holds for the race that never ended too, so StartRace alone
      // has to bring it about.
      EXPECT_EQ(event->State(), wire::EventState::ASSIGNED) << "the spent run still runs";
      EXPECT_EQ(event->Thrift()->Race(), 0);
      EXPECT_EQ(event->Loss(), 0);
      EXPECT_EQ(next, GameEventRace::AfterRace::Lobby)
          << "the race room opens again with no attempt left";
    }
  }
}
