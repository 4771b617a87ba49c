// The weekly league event's race against the test game server: the server lists the running
// league event on the player's car, its race prepare offers the rival to beat, as it does for
// the short-term event beside it, and the race's end puts the player's time on the board.
#include <gtest/gtest.h>

#include "core/injector.h"
#include "events/game_event_manager.h"
#include "net/first_car.h"
#include "net/test_device.h"
#include "net/test_server.h"
#include "player/player_cars.h"
#include "player/profile/game_event.h"
#include "wire/CarCustomBuild.h"
#include "wire/Distance.h"
#include "wire/EventType.h"
#include "wire/LeaderboardEntry.h"
#include "wire/RaceDetails.h"
#include "wire/RacePrepareResponse.h"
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

TEST(LeagueRaceOnlineTest, ARunningLeagueEventIsRacedAndItsEndPlacesThePlayerOnTheBoard) {
  TestServer server{{.records = true}};
  TempDir dir;
  Ptr<Object> owner = New<Object>();
  Device device{server, dir.path};
  Register(device);
  Ptr<PlayerCar> car = TakeFirstCar(device, owner);
  ASSERT_TRUE(car);
  server.Control("short_term on 12");
  server.Control("short_term league");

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

  // The race against that rival, lost in 20 s: its end has the prepare asked again, which puts
  // the player on the board behind every rival.
  auto events = DependencyInjector::Resolve<GameEventManager>();
  bool started = false, ended = false, refused = false;
  events->StartRace(fresh, {{Keep{owner}, [&] { started = true; }}},
                    {{Keep{owner}, [&] { refused = true; }}});
  ASSERT_TRUE(device.Pump([&] { return started || refused; }));
  ASSERT_TRUE(started);
  auto details = New<wire::RaceDetails>();
  details->SetRaceTime(20000);
  details->SetDistance(wire::Distance::DISTANCE_1_4);
  events->EndRace(fresh, details, {{Keep{owner}, [&] { ended = true; }}},
                  {{Keep{owner}, [&] { refused = true; }}});
  ASSERT_TRUE(device.Pump([&] { return ended || refused; }));
  ASSERT_TRUE(ended);
  EXPECT_FALSE(fresh->IsRacePrepareResponseValid());
  prepared = PrepareOnCar(device, car, wire::EventType::LEAGUE_LEADERBOARD, league);
  ASSERT_TRUE(prepared.done);
  fresh = car->GetGameEvent(league->Id());
  ASSERT_TRUE(fresh && fresh->RacePrepareResponse());
  ASSERT_TRUE(fresh->RacePrepareResponse()->PlayerLeaderboardEntry());
  EXPECT_EQ(fresh->RacePrepareResponse()->PlayerLeaderboardEntry()->Rank(), 13);
  EXPECT_EQ(fresh->RacePrepareResponse()->PlayerLeaderboardEntry()->TimeInMillis(), 20000);

  // A league week that is over takes no more races.
  server.Control("short_term league completed");
  prepared = PrepareOnCar(device, car, wire::EventType::LEAGUE_LEADERBOARD, league);
  ASSERT_TRUE(league);
  EXPECT_TRUE(prepared.failed);
}

}  // namespace
