// The promoter's events tab against the test game server: the club tournament that rests after
// a round shows its countdown and the renewal, which opens the promoter with the club race
// chosen; accepting makes the tournament raceable again on the server and in the game.
#include <gtest/gtest.h>

#include <fmt/format.h>

#include <string>

#include "../../net/online_screens_fixture.h"
#include "engine/runtime/scene_object.h"
#include "engine/ui/ui_controls.h"
#include "events/clan/event_club_tournament_screen.h"
#include "events/game_event_model.h"
#include "firstrun/player_manager.h"
#include "lobby/event_tiles.h"
#include "lobby/lobby_pages.h"
#include "lobby/lobby_screen.h"
#include "lobby/lobby_tile.h"
#include "player/player_cars.h"
#include "player/profile.h"
#include "player/profile/game_event.h"
#include "upgrades/crew/promoter_controller.h"
#include "wire/EventType.h"
#include "wire/Profile.h"

namespace {

using net::testing::OnlineScreensTest;

class PromoterEventsOnlineTest : public OnlineScreensTest {
 protected:
  // The current car's club tournament as the game holds it, or null.
  Ptr<GameEvent> ClubTournament() {
    const Ptr<::Profile>& profile = Saves()->Profile();
    Ptr<PlayerCar> car =
        profile && profile->PlayerCars ? profile->PlayerCars->CurrentCar() : nullptr;
    return car ? car->FindEventByType(wire::EventType::CLAN_TOURNAMENT) : nullptr;
  }
  // The player in a club, so that no invitation to one stands over the lobby.
  void JoinAClub() {
    bool set = false;
    auto owner = New<Object>();
    DependencyInjector::Resolve<PlayerManager>()->SetClan(2, {{Keep{owner}, [&] { set = true; }}});
    ASSERT_TRUE(Await([&] { return set && !Asking(); }));
  }
  // The club tournament's briefing, opened by its tile on the lobby's career page.
  EventClubTournamentScreen* OpenClubTournament() {
    LobbyOnTop();
    auto* lobby = Ui().GetScreen<LobbyScreen>();
    if (!lobby) return nullptr;
    Press(lobby->GameObject()->Find("Pages/Page-Home/Hub/NavigationButtons/Button-5"));
    EventTile* tile = nullptr;
    if (!Await([&] {
          tile = lobby->GetEventTile(LobbyPageType::Career, wire::EventType::CLAN_TOURNAMENT);
          auto* lobbyTile = tile ? tile->GetComponent<LobbyTile>() : nullptr;
          return lobbyTile && lobbyTile->GameObject()->ActiveInHierarchy() &&
                 !lobbyTile->IsLoading() && !lobbyTile->IsLocked() && Ui().IsInputEnabled() &&
                 !Asking();
        }))
      return nullptr;
    Frames(30);
    Press(tile->GameObject());
    EventClubTournamentScreen* screen = nullptr;
    Await([&] {
      screen = Ui().GetScreen<EventClubTournamentScreen>();
      return screen && screen->Shown() && Ui().IsInputEnabled() && !Asking();
    });
    return screen;
  }
};

}  // namespace

TEST_F(PromoterEventsOnlineTest, TheRestingClubTournamentIsMadeRaceableByThePromotersRenewal) {
  Register();
  ASSERT_TRUE(TakeFirstCar());
  const int64_t id = Saves()->Profile()->Id();
  ASSERT_TRUE(server_->Control(fmt::format("unlock {} CREW_PROMOTER EVENT_GROUP_DAILY", id))["ok"]);
  ASSERT_TRUE(server_->Control(fmt::format("clan_rest {}", id))["ok"]);
  JoinAClub();
  Quit();
  Launch(true);

  EventClubTournamentScreen* briefing = OpenClubTournament();
  ASSERT_TRUE(briefing && briefing->EventModel);
  ASSERT_TRUE(ClubTournament());
  EXPECT_FALSE(ClubTournament()->IsRaceable()) << "the resting tournament came raceable";
  EXPECT_FALSE(briefing->EventModel->IsRaceable);
  EXPECT_TRUE(briefing->EventModel->NextActivationTime.has_value())
      << "the resting tournament has no time it runs again";
  ASSERT_TRUE(briefing->_refreshButton->GameObject()->ActiveInHierarchy());
  Press(briefing->_refreshButton->GameObject());

  PromoterController* promoter = nullptr;
  ASSERT_TRUE(Await([&] {
    promoter = Ui().GetScreen<PromoterController>();
    return promoter && promoter->Shown() && Ui().IsInputEnabled();
  })) << "the renewal opened no promoter";
  EXPECT_EQ(promoter->SelectedTab(), PromoterController::PromoterTab::UnlockEvents);
  EXPECT_EQ(promoter->SelectedEvent(), wire::EventType::CLAN_TOURNAMENT);
  EXPECT_TRUE(promoter->IsPromoterEventAvailable(wire::EventType::CLAN_TOURNAMENT, false));
  EXPECT_TRUE(promoter->raceClubEventButton->Interactable());
  ASSERT_TRUE(promoter->AcceptEnabled());
  Press(promoter->acceptButton->GameObject());
  EXPECT_TRUE(Await([&] { return !Ui().GetScreen<PromoterController>() && !Asking(); }))
      << "the promoter's screen stayed up after its request";
  ASSERT_TRUE(ClubTournament());
  EXPECT_TRUE(ClubTournament()->IsRaceable()) << "the game still holds the tournament resting";

  // The server runs it again: a new start of the game meets it raceable, and its briefing
  // offers the race.
  Quit();
  Launch(true);
  briefing = OpenClubTournament();
  ASSERT_TRUE(briefing && briefing->EventModel);
  EXPECT_TRUE(briefing->EventModel->IsRaceable);
  EXPECT_FALSE(briefing->_refreshButton->GameObject()->ActiveInHierarchy());
}

// A promoter asked to renew a tournament that runs already is refused by the server: the
// events tab keeps the club race locked, so accepting does nothing.
TEST_F(PromoterEventsOnlineTest, ATournamentThatRunsCannotBeRenewed) {
  Register();
  ASSERT_TRUE(TakeFirstCar());
  const int64_t id = Saves()->Profile()->Id();
  ASSERT_TRUE(server_->Control(fmt::format("unlock {} CREW_PROMOTER EVENT_GROUP_DAILY", id))["ok"]);
  JoinAClub();
  Quit();
  Launch(true);
  LobbyOnTop();
  ASSERT_TRUE(Await([&] { return ClubTournament() != nullptr; }));
  EXPECT_TRUE(ClubTournament()->IsRaceable());
  PromoterController::OpenForEvent(wire::EventType::CLAN_TOURNAMENT);
  PromoterController* promoter = nullptr;
  ASSERT_TRUE(Await([&] {
    promoter = Ui().GetScreen<PromoterController>();
    return promoter && promoter->Shown() && Ui().IsInputEnabled() &&
           promoter->SelectedEvent().has_value();
  }));
  EXPECT_FALSE(promoter->raceClubEventButton->Interactable());
  EXPECT_FALSE(promoter->AcceptEnabled());
  const int sent = Sent(17);
  Press(promoter->acceptButton->GameObject());
  Frames(60);
  EXPECT_EQ(Sent(17), sent) << "a promoter request went out for a tournament that runs";
  EXPECT_TRUE(Ui().GetScreen<PromoterController>());
}
