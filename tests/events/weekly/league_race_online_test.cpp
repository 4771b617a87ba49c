// The weekly league event's race against the test game server: the server lists the running
// league event on the player's car, its race prepare offers the rival to beat, as it does for
// the short-term event beside it, and the race's end puts the player's time on the league's own
// board, which the short-term event does not share; the week, its boards and the league's stage
// stay when the server starts again from its state file; a week that ended, and one that admits
// other cars only, take no race from the car; a finished league tells each of its racers their
// place, prize and next league.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "core/injector.h"
#include "events/game_event_manager.h"
#include "firstrun/player_manager.h"
#include "net/client_server_exception.h"
#include "net/first_car.h"
#include "net/test_device.h"
#include "net/test_server.h"
#include "player/player_cars.h"
#include "player/profile.h"
#include "player/profile/game_event.h"
#include "player/settings.h"
#include "wire/CarCustomBuild.h"
#include "wire/Distance.h"
#include "wire/EventRestrictions.h"
#include "wire/EventState.h"
#include "wire/EventType.h"
#include "wire/LeaderboardEntry.h"
#include "wire/LeaderboardEventGroup.h"
#include "wire/LeaderboardEventLeague.h"
#include "wire/LeagueLeaderboardStats.h"
#include "wire/Prize.h"
#include "wire/RaceDetails.h"
#include "wire/RacePrepareResponse.h"
#include "wire/ResponseError.h"
#include "wire/RestrictionErrorCode.h"
#include "wire/ShortOpponentGames.h"

using namespace net_testing;

namespace {

struct Prepared {
  bool done = false;
  bool failed = false;
};

// Syncs the car's events and sends the race prepare of the event of TYPE on it.
Prepared PrepareOnCar(Device& device, const Ptr<PlayerCar>& car, wire::EventType type,
                      Ptr<GameEvent>& event) {
  Ptr<Object> owner = New<Object>();
  auto events = DependencyInjector::Resolve<GameEventManager>();
  bool synced = false;
  events->LoadEventsForCurrentCar({{Keep{owner}, [&] { synced = true; }}});
  EXPECT_TRUE(device.Pump([&] { return synced; }));
  event = car->FindEventByType(type);
  Prepared result;
  if (!event) return result;
  events->GameEventPrepare(car, event->Id(), {{Keep{owner}, [&] { result.done = true; }}},
                           {{Keep{owner}, [&](std::exception_ptr) { result.failed = true; }}});
  EXPECT_TRUE(device.Pump([&] { return result.done || result.failed; }));
  return result;
}

// Starts and ends a race of the prepared EVENT in MILLIS; whether the server took both.
bool Race(Device& device, const Ptr<GameEvent>& event, int32_t millis) {
  Ptr<Object> owner = New<Object>();
  auto events = DependencyInjector::Resolve<GameEventManager>();
  bool started = false, ended = false, refused = false;
  events->StartRace(event, {{Keep{owner}, [&] { started = true; }}},
                    {{Keep{owner}, [&] { refused = true; }}});
  if (!device.Pump([&] { return started || refused; }) || !started) return false;
  auto details = New<wire::RaceDetails>();
  details->SetRaceTime(millis);
  details->SetDistance(wire::Distance::DISTANCE_1_4);
  events->EndRace(event, details, {{Keep{owner}, [&] { ended = true; }}},
                  {{Keep{owner}, [&] { refused = true; }}});
  return device.Pump([&] { return ended || refused; }) && ended;
}

// A new player with their first car, and the weekly events of 12 rivals with the league event
// beside them.
struct LeagueWeek {
  TestServer server{{.records = true}};
  TempDir dir;
  Ptr<Object> owner = New<Object>();
  Device device{server, dir.path};
  Ptr<PlayerCar> car;

  // Whether the player and the week are there.
  bool Start() {
    Register(device);
    car = TakeFirstCar(device, owner);
    return car && server.Control("short_term on 12")["ok"].get<bool>() &&
           server.Control("short_term league")["ok"].get<bool>();
  }
};

TEST(LeagueRaceOnlineTest, ARunningLeagueEventIsRacedAndItsEndPlacesThePlayerOnTheBoard) {
  LeagueWeek setup;
  ASSERT_TRUE(setup.Start());
  TestServer& server = setup.server;
  Device& device = setup.device;
  Ptr<PlayerCar> car = setup.car;

  Ptr<GameEvent> league;
  Prepared prepared = PrepareOnCar(device, car, wire::EventType::LEAGUE_LEADERBOARD, league);
  ASSERT_TRUE(league);
  EXPECT_TRUE(prepared.done);
  EXPECT_FALSE(prepared.failed);
  Ptr<GameEvent> fresh = car->GetGameEvent(league->Id());
  ASSERT_TRUE(fresh && fresh->IsRacePrepareResponseValid());
  const Ptr<wire::RacePrepareResponse>& answer = fresh->RacePrepareResponse();
  ASSERT_TRUE(answer->ShortOpponentGames());
  EXPECT_EQ(answer->ShortOpponentGames()->Games()->size(), 1u);
  ASSERT_TRUE(answer->OpponentLeaderboardEntry());
  EXPECT_EQ(answer->OpponentLeaderboardEntry()->Name(), "Weekly Racer 12");
  // Each racer on the board races for a country, whose flag the board shows.
  EXPECT_GT(answer->OpponentLeaderboardEntry()->CountryId(), 0);

  // The race against that rival, lost in 20 s: its end has the prepare asked again, which puts
  // the player on the board behind every rival.
  ASSERT_TRUE(Race(device, fresh, 20000));
  EXPECT_FALSE(fresh->IsRacePrepareResponseValid());
  prepared = PrepareOnCar(device, car, wire::EventType::LEAGUE_LEADERBOARD, league);
  ASSERT_TRUE(prepared.done);
  fresh = car->GetGameEvent(league->Id());
  ASSERT_TRUE(fresh && fresh->RacePrepareResponse());
  ASSERT_TRUE(fresh->RacePrepareResponse()->PlayerLeaderboardEntry());
  EXPECT_EQ(fresh->RacePrepareResponse()->PlayerLeaderboardEntry()->Rank(), 13);
  EXPECT_EQ(fresh->RacePrepareResponse()->PlayerLeaderboardEntry()->TimeInMillis(), 20000);
  // The short-term event beside it keeps a board of its own, where the league race put nobody.
  Ptr<GameEvent> week;
  prepared = PrepareOnCar(device, car, wire::EventType::SHORT_TERM_LEADERBOARD, week);
  ASSERT_TRUE(week && prepared.done);
  Ptr<GameEvent> weekFresh = car->GetGameEvent(week->Id());
  ASSERT_TRUE(weekFresh && weekFresh->RacePrepareResponse());
  EXPECT_FALSE(weekFresh->RacePrepareResponse()->PlayerLeaderboardEntry());
  EXPECT_EQ(weekFresh->RacePrepareResponse()->OpponentLeaderboardEntry()->Name(),
            "Weekly Racer 12");

  // A league week that is over takes no more races.
  server.Control("short_term league completed");
  prepared = PrepareOnCar(device, car, wire::EventType::LEAGUE_LEADERBOARD, league);
  ASSERT_TRUE(league);
  EXPECT_TRUE(prepared.failed);
}

// A finished league week tells each player who raced in it where they ended: the place, the
// prize of its range, and the league of the next week (up from the top three, down from below
// the transfer threshold); the prize is paid once, however often the sync brings the standing.
TEST(LeagueRaceOnlineTest, AFinishedLeagueBringsThePlayerTheirPlacePrizeAndNextLeague) {
  LeagueWeek setup;
  ASSERT_TRUE(setup.Start());
  TestServer& server = setup.server;
  Device& device = setup.device;
  Ptr<PlayerCar> car = setup.car;
  const std::string user = std::to_string(device.settings()->Profile()->Id());
  ASSERT_TRUE(server.Control("short_term league completed")["ok"].get<bool>());
  const int fundsBefore = server.Control("player " + user)["funds"].get<int>();
  struct Case {
    int millis, rank;
    wire::LeaderboardEventLeague next;
    int prize;
  };
  // The rivals run 12480, 12653, 12826 ... ms; the group is the silver league's.
  const Case cases[] = {{12400, 1, wire::LeaderboardEventLeague::GOLD, 5000},
                        {12700, 3, wire::LeaderboardEventLeague::GOLD, 2500},
                        {13000, 5, wire::LeaderboardEventLeague::SILVER, 1000},
                        {20000, 13, wire::LeaderboardEventLeague::BRONZE, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.millis);
    ASSERT_TRUE(
        server.Control("short_term time " + user + " " + std::to_string(c.millis) + " league")["ok"]
            .get<bool>());
    Ptr<GameEvent> league;
    PrepareOnCar(device, car, wire::EventType::LEAGUE_LEADERBOARD, league);
    const Ptr<wire::LeagueLeaderboardStats>& stats =
        device.settings()->Profile()->LeagueLeaderboardStats;
    ASSERT_TRUE(stats) << "the sync brought no final standing";
    EXPECT_EQ(stats->Rank(), c.rank);
    EXPECT_EQ(stats->NextEventLeague(), c.next);
    ASSERT_TRUE(stats->LeaderboardEventGroup());
    EXPECT_EQ(stats->LeaderboardEventGroup()->League(), wire::LeaderboardEventLeague::SILVER);
    ASSERT_TRUE(stats->SpecialPrize());
    EXPECT_EQ(stats->SpecialPrize()->Funds(), c.prize);
    EXPECT_EQ(stats->WonSomething(), c.prize > 0);
  }
  // The first standing's prize, once.
  EXPECT_EQ(server.Control("player " + user)["funds"].get<int>() - fundsBefore, 5000);
}

// The briefing's finished and restricted views come from the server's event: a week ended early
// stands completed and refuses the prepare; a week that admits only another model names it and
// the car's failed model restriction, prepares the car's standing and refuses its race until its
// own model is admitted.
TEST(LeagueRaceOnlineTest, AnEndedOrRestrictedWeekTakesNoRaceFromTheCar) {
  TestServer server{{.records = true}};
  TempDir dir;
  Ptr<Object> owner = New<Object>();
  Device device{server, dir.path};
  Register(device);
  Ptr<PlayerCar> car = TakeFirstCar(device, owner);
  ASSERT_TRUE(car);
  ASSERT_TRUE(server.Control("short_term on 12")["ok"].get<bool>());
  ASSERT_TRUE(server.Control("short_term completed")["ok"].get<bool>());
  Ptr<GameEvent> week;
  Prepared prepared = PrepareOnCar(device, car, wire::EventType::SHORT_TERM_LEADERBOARD, week);
  ASSERT_TRUE(week);
  EXPECT_EQ(week->State(), wire::EventState::COMPLETED);
  EXPECT_FALSE(prepared.done);

  const int32_t own = car->CarId(), other = own % 3 + 1;
  ASSERT_TRUE(server.Control("short_term on 12")["ok"].get<bool>());
  ASSERT_TRUE(server.Control("short_term restrict " + std::to_string(other))["ok"].get<bool>());
  prepared = PrepareOnCar(device, car, wire::EventType::SHORT_TERM_LEADERBOARD, week);
  ASSERT_TRUE(week);
  EXPECT_EQ(week->State(), wire::EventState::STARTED);
  ASSERT_TRUE(week->Restrictions() && week->Restrictions()->CarModels());
  const auto& models = *week->Restrictions()->CarModels();
  EXPECT_EQ(std::vector<int32_t>(models.begin(), models.end()), std::vector<int32_t>{other});
  EXPECT_EQ(week->RestrictionErrorCodes(),
            std::vector<wire::RestrictionErrorCode>{wire::RestrictionErrorCode::INVALID_CAR_MODEL});
  // Its standing is still the player's to see; the race is not.
  ASSERT_TRUE(prepared.done);
  EXPECT_FALSE(Race(device, car->GetGameEvent(week->Id()), 14000));

  const std::string both = std::to_string(other) + " " + std::to_string(own);
  ASSERT_TRUE(server.Control("short_term restrict " + both)["ok"].get<bool>());
  prepared = PrepareOnCar(device, car, wire::EventType::SHORT_TERM_LEADERBOARD, week);
  ASSERT_TRUE(week);
  EXPECT_TRUE(week->RestrictionErrorCodes().empty());
  ASSERT_TRUE(prepared.done);
  EXPECT_TRUE(Race(device, car->GetGameEvent(week->Id()), 14000));
}

// A client that has not seen the league week end, as a briefing left open over the week's end,
// asks to race it again: the server answers that the event is not running, and its answer
// brings the event's new state, so the client's next look at the event finds it over.
TEST(LeagueRaceOnlineTest, APrepareAfterTheWeekEndedIsRefusedAndBringsTheEventsNewState) {
  LeagueWeek setup;
  ASSERT_TRUE(setup.Start());
  Ptr<GameEvent> league;
  ASSERT_TRUE(
      PrepareOnCar(setup.device, setup.car, wire::EventType::LEAGUE_LEADERBOARD, league).done);
  ASSERT_TRUE(league);
  const int32_t id = league->Id();
  ASSERT_TRUE(setup.server.Control("short_term league completed")["ok"].get<bool>());

  auto events = DependencyInjector::Resolve<GameEventManager>();
  bool done = false;
  std::exception_ptr failure;
  events->GameEventPrepare(setup.car, id, {{Keep{setup.owner}, [&] { done = true; }}},
                           {{Keep{setup.owner}, [&](std::exception_ptr e) { failure = e; }}});
  ASSERT_TRUE(setup.device.Pump([&] { return done || failure; }));
  EXPECT_FALSE(done);
  ASSERT_TRUE(failure);
  wire::ResponseError code = wire::ResponseError::TECHNICAL_ERROR;
  try {
    std::rethrow_exception(failure);
  } catch (const ClientServerException& e) {
    code = e.Error();
  } catch (...) {
  }
  EXPECT_EQ(code, wire::ResponseError::INVALID_EVENT_STATE);
  Ptr<GameEvent> now = setup.car->GetGameEvent(id);
  ASSERT_TRUE(now) << "the answer took the league event off the car";
  EXPECT_EQ(now->State(), wire::EventState::COMPLETED);
}

// A live server keeps its running week across its own restarts: after one, the time the player
// raced still places them on the short-term board, and the league week that was over stays over.
TEST(LeagueRaceOnlineTest, TheWeekItsTimesAndTheLeaguesStageOutliveAServerRestart) {
  TempDir kept;  // the server's state file and key pair
  TempDir dir;
  const std::filesystem::path state = kept.path / "state.json", key = kept.path / "key";
  const TestServer::Options options{.records = true, .state = state, .key = key};
  Ptr<Object> owner = New<Object>();
  {
    TestServer server(options);
    Device device{server, dir.path};
    Register(device);
    Ptr<PlayerCar> car = TakeFirstCar(device, owner);
    ASSERT_TRUE(car);
    for (const std::string command :
         {"short_term on 12", "short_term league", "short_term league completed"})
      ASSERT_TRUE(server.Control(command)["ok"].get<bool>()) << command;
    // The race last, so that what it changed is all the server holds of the player's week: in
    // 12600 ms, between the first rival (12480 ms) and the second (12653 ms), second on the
    // board.
    Ptr<GameEvent> week;
    ASSERT_TRUE(PrepareOnCar(device, car, wire::EventType::SHORT_TERM_LEADERBOARD, week).done);
    ASSERT_TRUE(Race(device, car->GetGameEvent(week->Id()), 12600));
  }
  TestServer server(options);
  Device device{server, dir.path};
  bool synced = false;
  DependencyInjector::Resolve<PlayerManager>()->Sync({{Keep{owner}, [&] { synced = true; }}},
                                                     nullptr);
  ASSERT_TRUE(device.PumpFrames([&] { return synced; }));
  Ptr<PlayerCar> car = device.settings()->Profile()->PlayerCars->CurrentCar();
  ASSERT_TRUE(car);

  Ptr<GameEvent> week;
  Prepared prepared = PrepareOnCar(device, car, wire::EventType::SHORT_TERM_LEADERBOARD, week);
  ASSERT_TRUE(week) << "the weekly event is gone after the restart";
  ASSERT_TRUE(prepared.done);
  Ptr<GameEvent> fresh = car->GetGameEvent(week->Id());
  ASSERT_TRUE(fresh && fresh->RacePrepareResponse());
  const Ptr<wire::LeaderboardEntry>& mine = fresh->RacePrepareResponse()->PlayerLeaderboardEntry();
  ASSERT_TRUE(mine) << "the player's time is gone after the restart";
  EXPECT_EQ(mine->Rank(), 2);
  EXPECT_EQ(mine->TimeInMillis(), 12600);

  Ptr<GameEvent> league;
  prepared = PrepareOnCar(device, car, wire::EventType::LEAGUE_LEADERBOARD, league);
  ASSERT_TRUE(league) << "the league event is gone after the restart";
  EXPECT_EQ(league->State(), wire::EventState::COMPLETED);
  EXPECT_TRUE(prepared.failed);
}

}  // namespace
