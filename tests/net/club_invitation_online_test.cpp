// The club invitation against the test game server: once the server opens the club tournament
// for a new player, the invitation asks the server for the clubs' standings, offers the clubs
// the leader aside, and the club picked is the one the server then holds.
#include <gtest/gtest.h>

#include <fmt/format.h>

#include <set>

#include "events/clan/join_clan_message_screen.h"
#include "events/game_event_manager.h"
#include "firstrun/player_manager.h"
#include "lobby/event_tiles.h"
#include "lobby/lobby_requests_manager.h"
#include "lobby/lobby_screen.h"
#include "lobby/lobby_tile.h"
#include "lobby/popups/popups_manager.h"
#include "online_screens_fixture.h"
#include "player/player_cars.h"
#include "player/profile.h"
#include "player/profile/game_event.h"
#include "wire/CareerRaceEndResponse.h"
#include "wire/CareerRaceStartResponse.h"
#include "wire/CareerState.h"
#include "wire/ClanRaceStats.h"
#include "wire/ClanStats.h"
#include "wire/Opponent.h"
#include "wire/Profile.h"
#include "wire/RaceAwards.h"
#include "wire/RaceDetails.h"
#include "wire/RaceEndResponse.h"
#include "wire/RaceResult.h"
#include "wire/ShortOpponentGame.h"

namespace {

class ClubInvitationOnlineTest : public net::testing::OnlineScreensTest {
 protected:
  // The awards of a career race that the server counts as won; none when it gave none.
  Ptr<wire::RaceAwards> WinCareerRace() {
    auto owner = New<Object>();
    auto* requests = DependencyInjector::Resolve<LobbyRequestsManager>().get();
    Ptr<wire::CareerRaceStartResponse> started;
    requests->StartRaceCareer(
        -1, {{Keep{owner}, [&](Ptr<wire::CareerRaceStartResponse> a) { started = a; }}}, {});
    if (!Await([&] { return started && !Client()->Active(); }) || !started->State()) return {};
    Ptr<wire::CareerRaceEndResponse> ended;
    requests->EndRaceCareer(started->State()->Token(), nullptr, true, false, -1,
                            {{Keep{owner}, [&](Ptr<wire::CareerRaceEndResponse> a) { ended = a; }}},
                            {});
    if (!Await([&] { return ended && !Client()->Active(); }) || !ended->RaceResult()) return {};
    return ended->RaceResult()->Awards();
  }
};

// The server answered no standings, so the invitation ended on "The server cannot be reached"
// and a new player online could never join a club.
TEST_F(ClubInvitationOnlineTest, APlayerPicksAClubAndTheServerKeepsIt) {
  Register();
  LobbyOnTop();
  ASSERT_TRUE(TakeFirstCar());
  server_->Control(fmt::format("unlock {} EVENT_GROUP_DAILY CLANS", Saves()->Profile()->Id()));
  ASSERT_TRUE(SyncNow());
  ASSERT_FALSE(Saves()->Profile()->IsClanMember());

  bool closed = false;
  auto owner = New<Object>();
  DependencyInjector::Resolve<PopupsManager>()->ShowJoinClanPopup(
      {{Keep{owner}, [&] { closed = true; }}});
  JoinClanMessageScreen* screen = nullptr;
  ASSERT_TRUE(Await([&] {
    screen = Ui().GetScreen<JoinClanMessageScreen>();
    return (screen && screen->Shown() && Ui().IsInputEnabled() && !Client()->Active()) ||
           ShownAlert();
  }));
  ASSERT_FALSE(ShownAlert()) << ShownAlert()->message->Text();
  ASSERT_TRUE(screen);
  // Club 4 leads the standings: its button is the one left out.
  EXPECT_FALSE(screen->ClanButton(4)->ActiveSelf());
  for (int32_t clan : {1, 2, 3}) EXPECT_TRUE(screen->ClanButton(clan)->ActiveInHierarchy()) << clan;

  Frames(66);
  Press(screen->ClanButton(2));
  ASSERT_TRUE(screen->IsClanSelected());
  Press(screen->buttonsParent->Find("Button-Join"));
  ASSERT_TRUE(Await([&] { return screen->IsJoined() && !Client()->Active(); }));
  EXPECT_FALSE(ShownAlert());

  ASSERT_TRUE(SyncNow());
  EXPECT_TRUE(Saves()->Profile()->IsClanMember());
  EXPECT_EQ(Saves()->Profile()->Thrift()->Clan(), 2) << "the server keeps another club";
}

// A club member's won race earns the club points that the result's club points row shows; a
// player in no club earns none, and the row stays hidden.
TEST_F(ClubInvitationOnlineTest, AClubMembersWonRaceEarnsClubPoints) {
  Register();
  LobbyOnTop();
  ASSERT_TRUE(TakeFirstCar());
  Ptr<wire::RaceAwards> before = WinCareerRace();
  ASSERT_TRUE(before);
  EXPECT_FALSE(before->HasClanPoints()) << "a player in no club earned club points";

  bool set = false;
  auto owner = New<Object>();
  DependencyInjector::Resolve<PlayerManager>()->SetClan(2, {{Keep{owner}, [&] { set = true; }}});
  ASSERT_TRUE(Await([&] { return set && !Client()->Active(); }));
  Ptr<wire::RaceAwards> member = WinCareerRace();
  ASSERT_TRUE(member);
  EXPECT_GT(member->ClanPoints(), 0) << "the club member's race earned the club nothing";
}

// A club member whose daily events the server opened finds the club tournament's tile open on its
// first race, and a race won in it earns the club points that its briefing offered, which the
// standings then count for the club; the tile stayed locked, since no event came for it.
TEST_F(ClubInvitationOnlineTest, AClubMemberRacesTheClubTournamentForItsPoints) {
  Register();
  LobbyOnTop();
  ASSERT_TRUE(TakeFirstCar());
  server_->Control(fmt::format("unlock {} EVENT_GROUP_DAILY CLANS", Saves()->Profile()->Id()));
  auto owner = New<Object>();
  bool set = false;
  DependencyInjector::Resolve<PlayerManager>()->SetClan(2, {{Keep{owner}, [&] { set = true; }}});
  ASSERT_TRUE(Await([&] { return set && !Client()->Active(); }));
  ASSERT_TRUE(SyncNow());
  auto events = DependencyInjector::Resolve<GameEventManager>();
  bool loaded = false;
  events->LoadEventsForCurrentCar({{Keep{owner}, [&] { loaded = true; }}});
  ASSERT_TRUE(Await([&] { return loaded && !Client()->Active(); }));
  Ptr<PlayerCar> car = Saves()->Profile()->PlayerCars->CurrentCar();
  Ptr<GameEvent> event = car->FindEventByType(wire::EventType::CLAN_TOURNAMENT);
  ASSERT_TRUE(event) << "the server sent no club tournament";

  LobbyScreen* lobby = Ui().GetScreen<LobbyScreen>();
  ASSERT_TRUE(lobby);
  EventTile* feature = lobby->GetEventTile(LobbyPageType::Career, wire::EventType::CLAN_TOURNAMENT);
  ASSERT_TRUE(feature);
  feature->UpdateTile();
  LobbyTile* tile = feature->Tile();
  ASSERT_TRUE(Await([&] { return !tile->IsLoading() && !Client()->Active(); }));
  EXPECT_FALSE(tile->IsLocked()) << "the club tournament stays locked for a club member";
  EXPECT_FALSE(ShownAlert()) << "the preparation failed";

  bool prepared = false, failed = false;
  events->PrepareRace(event, {{Keep{owner}, [&] { prepared = true; }}},
                      {{Keep{owner}, [&](std::exception_ptr) { failed = true; }}});
  ASSERT_TRUE(Await([&] { return prepared || failed; }));
  ASSERT_TRUE(prepared);
  bool started = false;
  events->StartRace(event, {{Keep{owner}, [&] { started = true; }}},
                    {{Keep{owner}, [&] { failed = true; }}});
  ASSERT_TRUE(Await([&] { return started || failed; }));
  ASSERT_TRUE(started) << "the race did not start";
  auto details = New<wire::RaceDetails>();
  details->SetRaceTime(11000);
  bool ended = false;
  events->EndRace(event, details, {{Keep{owner}, [&] { ended = true; }}},
                  {{Keep{owner}, [&] { failed = true; }}});
  ASSERT_TRUE(Await([&] { return (ended || failed) && !Client()->Active(); }));
  ASSERT_TRUE(ended);
  Ptr<wire::RaceEndResponse> end = event->RaceEndResponse();
  ASSERT_TRUE(end && end->Win() && end->Awards());
  const int32_t points = end->Awards()->ClanPoints();
  EXPECT_GT(points, 0) << "the won race earned the club nothing";
  EXPECT_EQ(car->EarnedClanPoints, points) << "the car does not hold what the player earned";

  Ptr<wire::ClanRaceStats> stats;
  events->GetClanRaceStats(car, {{Keep{owner}, [&](Ptr<wire::ClanRaceStats> s) { stats = s; }}});
  ASSERT_TRUE(Await([&] { return stats && !Client()->Active(); }));
  int64_t club = -1;
  int coefficient = -1;
  std::set<int> coefficients;
  for (const auto& entry : *stats->ClanStats()) {
    coefficients.insert(entry->Coefficient());
    if (entry->ClanId() != 2) continue;
    club = entry->ClanPoints();
    coefficient = entry->Coefficient();
  }
  // The club's 100, its one member's 10 and the race's points.
  EXPECT_EQ(club, 110 + points);
  EXPECT_GT(coefficients.size(), 1u) << "every club has the same coefficient";
  // The race's points carry the club's bonus.
  EXPECT_EQ(points, 5 * (100 + coefficient) / 100);

  // The round's next race: its rival stands at the race's index among the games offered, where
  // the briefing finds the opponent it shows and the start names it.
  loaded = false;
  events->LoadEventsForCurrentCar({{Keep{owner}, [&] { loaded = true; }}});
  ASSERT_TRUE(Await([&] { return loaded && !Client()->Active(); }));
  event = Saves()->Profile()->PlayerCars->CurrentCar()->FindEventByType(
      wire::EventType::CLAN_TOURNAMENT);
  ASSERT_TRUE(event);
  ASSERT_EQ(event->Race(), 1);
  prepared = failed = false;
  events->PrepareRace(event, {{Keep{owner}, [&] { prepared = true; }}},
                      {{Keep{owner}, [&](std::exception_ptr) { failed = true; }}});
  ASSERT_TRUE(Await([&] { return (prepared || failed) && !Client()->Active(); }));
  ASSERT_TRUE(prepared);
  Ptr<wire::ShortOpponentGame> next = event->GetShortOpponentGame(event->Race());
  ASSERT_TRUE(next && next->Opponent()) << "the second race offers no rival";
  EXPECT_EQ(next->Opponent()->Name(), "Selma Brandt");
  started = false;
  events->StartRace(event, {{Keep{owner}, [&] { started = true; }}},
                    {{Keep{owner}, [&] { failed = true; }}});
  ASSERT_TRUE(Await([&] { return (started || failed) && !Client()->Active(); }));
  ASSERT_TRUE(started) << "the second race did not start";
  ended = false;
  events->EndRace(event, details, {{Keep{owner}, [&] { ended = true; }}},
                  {{Keep{owner}, [&] { failed = true; }}});
  ASSERT_TRUE(Await([&] { return (ended || failed) && !Client()->Active(); }));
  ASSERT_TRUE(ended && event->RaceEndResponse() && event->RaceEndResponse()->Win());
}

}  // namespace
