// The live bet race reached as a player reaches it against the test game server: once the
// player's progress opens the live races, the lobby's live bet tile leads to the mode selection,
// whose race button searches for a rival; a rival who stopped searching is nobody's opponent,
// the back key leaves the search, and the rival found is shown in the car they race.
#include <gtest/gtest.h>

#include <chrono>
#include <string>

#include "../net/online_screens_fixture.h"
#include "cars/car_purchase_manager.h"
#include "engine/ui/ui_text.h"
#include "lobby/event_tiles.h"
#include "lobby/lobby_tile.h"
#include "net/opponent_game_wrapper.h"
#include "player/catalogue/cars.h"
#include "player/player_cars.h"
#include "realtime/modes/rtm_event_element.h"
#include "realtime/modes/rtm_select_screen.h"
#include "realtime/realtime_game_manager.h"
#include "realtime/search_opponent_screen.h"
#include "teams/screens/team_logo_library.h"
#include "teams/teams_manager.h"
#include "ui/screens/alert.h"
#include "ui/widgets/timer.h"
#include "wire/Opponent.h"
#include "wire/OpponentCar.h"
#include "wire/OpponentGame.h"
#include "wire/PriceCurrency.h"
#include "wire/PurchaseCarResponse.h"
#include "wire/RealtimeBet.h"
#include "wire/RealtimeBetRaiseState.h"
#include "wire/RealtimeBetRequestType.h"
#include "wire/RealtimeBetState.h"
#include "wire/RealtimeBetStatus.h"
#include "wire/RealtimeRace.h"
#include "wire/SimpleRealtimeBetResponse.h"
#include "wire/SimpleRealtimeSearchOpponentResponse.h"
#include "wire/Team.h"
#include "wire/TeamLogo.h"
#include "wire/TeamMemberRestriction.h"
#include "wire/TeamStyle.h"
#include "wire/TeamType.h"

namespace {

constexpr int kSearch = 81;    // REALTIME_SIMPLE_SEARCH_OPPONENT
constexpr int kStatus = 84;    // REALTIME_SIMPLE_STATUS
constexpr int kEventSync = 2;  // SYNC_CHALLENGE_EVENT

class LiveRaceOnlineTest : public net::testing::OnlineScreensTest {
 protected:
  // A new player in the lobby, with the catalogue's car `car` (one of the three free first
  // cars) and, with `unlocked`, the live races opened by their progress.
  void StartPlayer(int car, bool unlocked) {
    Register();
    ASSERT_FALSE(HasFatalFailure());
    auto owner = New<Object>();
    bool owns = false;
    DependencyInjector::Resolve<CarPurchaseManager>()->PurchaseCar(
        Saves()->Cars()->Item(car), nullptr, "", wire::PriceCurrency::Soft,
        {{Keep{owner}, [&](Ptr<wire::PurchaseCarResponse>) { owns = true; }}},
        Client::FailureHandler{{Keep{owner}, [](Failure) { return false; }}});
    ASSERT_TRUE(Await([&] { return owns; }));
    LobbyOnTop();
    if (unlocked)
      ASSERT_TRUE(server_->Control("unlock " + std::to_string(Saves()->Profile()->Id()) +
                                   " EVENT_GROUP_REALTIME")["ok"]);
    Quit();
    Launch(true);
    ASSERT_TRUE(
        Await([&] { return Ui().CurrentSceneName() == "Lobby" && !Client()->Active(); }, 60));
    LobbyOnTop();
  }
  // The lobby's events button pressed, and the live bet tile there once it stands still.
  LobbyTile* OpenLiveBetTile() {
    auto* lobby = Ui().GetScreen<LobbyScreen>();
    if (!lobby) return nullptr;
    Press(lobby->GameObject()->Find("Pages/Page-Home/Hub/NavigationButtons/Button-4"));
    LobbyTile* tile = nullptr;
    Await([&] {
      SceneObject* o = lobby->GameObject()->FindDeep("EventTile-REALTIME_BET");
      tile = o ? o->GetComponent<LobbyTile>() : nullptr;
      return tile && tile->GameObject()->ActiveInHierarchy() && !tile->IsLoading() &&
             !Client()->Active() && Ui().IsInputEnabled();
    });
    Frames(30);
    return tile;
  }
  // From the open tile, the mode selection's drag race button pressed: the search screen.
  SearchOpponentScreen* SearchFromTile(LobbyTile* tile) {
    Press(tile->GameObject());
    RTMSelectScreen* select = nullptr;
    Await([&] {
      select = Ui().GetScreen<RTMSelectScreen>();
      return select && ModeSelectionSettled(select);
    });
    if (!select) return nullptr;
    // The drag card counts down to the next distance of the hour.
    auto* countdown = select->DragEvent()->distanceTimer->GameObject()->GetComponent<UiText>();
    EXPECT_TRUE(Await([&] { return !countdown->Text().empty(); }, 5))
        << "the card's new distance has no time";
    Press(select->DragEvent()->GameObject()->Find("Button"));
    SearchOpponentScreen* search = nullptr;
    Await([&] {
      search = Ui().GetScreen<SearchOpponentScreen>();
      return search && search->Shown();
    });
    return search;
  }
  bool ModeSelectionSettled(RTMSelectScreen* select) {
    RTMEventElement* drift = select->driftEvent.get();
    return select->Shown() && Ui().IsInputEnabled() && !Client()->Active() &&
           !select->DragEvent()->IsUpdateInProgress() && !(drift && drift->IsUpdateInProgress());
  }
  Ptr<wire::SimpleRealtimeSearchOpponentResponse> Match() {
    return DependencyInjector::Resolve<DragRealtimeGameManager>()->SearchResponse;
  }
};

TEST_F(LiveRaceOnlineTest, TheLiveBetTileStaysLockedUntilTheLiveRacesOpen) {
  StartPlayer(1, false);
  ASSERT_FALSE(HasFatalFailure());
  LobbyTile* tile = OpenLiveBetTile();
  ASSERT_TRUE(tile) << "no live bet tile on the events page";
  EXPECT_TRUE(Await([&] { return tile->IsLocked(); }, 10));
  Press(tile->GameObject());
  Frames(120);
  EXPECT_EQ(Ui().GetScreen<RTMSelectScreen>(), nullptr);
}

// A server whose clock is behind the game's names a next distance that is already due in the
// game: the tile asks again for it after a pause each time, not every frame.
TEST_F(LiveRaceOnlineTest, ANextDistanceAlreadyDueIsAskedForAgainOnlyAfterAPause) {
  StartPlayer(1, true);
  ASSERT_FALSE(HasFatalFailure());
  ASSERT_TRUE(server_->Control("distance_time -60")["ok"]);
  LobbyTile* tile = OpenLiveBetTile();
  ASSERT_TRUE(tile);
  ASSERT_TRUE(Await([&] { return !tile->IsLocked(); }, 10));
  const int statusBefore = Sent(kStatus), eventsBefore = Sent(kEventSync);
  // Twenty seconds of the game's clock on the events page.
  int frames = 0;
  ASSERT_TRUE(Await([&] { return ++frames >= 20 * 60; }, 120));
  const int reloads = EventTileRealtimeBet::kDueDistanceRetrySeconds;
  EXPECT_LE(Sent(kEventSync) - eventsBefore, 20 / reloads + 1);
  EXPECT_LE(Sent(kStatus) - statusBefore, 20 / reloads + 1);
  EXPECT_GE(Sent(kEventSync) - eventsBefore, 1) << "the due distance was never asked for again";
  EXPECT_NE(Ui().GetScreen<LobbyScreen>(), nullptr);
}

TEST_F(LiveRaceOnlineTest, OnceOpenTheRaceButtonSearchesUntilNoRivalTurnsUp) {
  StartPlayer(1, true);
  ASSERT_FALSE(HasFatalFailure());
  LobbyTile* tile = OpenLiveBetTile();
  ASSERT_TRUE(tile);
  ASSERT_TRUE(Await([&] { return !tile->IsLocked(); }, 10))
      << "the server's unlock did not open the live bet race";
  SearchOpponentScreen* search = SearchFromTile(tile);
  ASSERT_TRUE(search) << "the race button opened no search";
  EXPECT_EQ(search->statusLbl->Text(), "Looking for a rival");
  // Nobody else searches: the search asks for about thirty seconds, gives up with the
  // ticker and leaves the player on the mode selection.
  ASSERT_TRUE(Await([&] { return Ui().GetScreen<SearchOpponentScreen>() == nullptr; }, 90));
  EXPECT_GE(Sent(kSearch), 50);
  EXPECT_EQ(Match(), nullptr);
  EXPECT_NE(Ui().GetScreen<RTMSelectScreen>(), nullptr);
}

TEST_F(LiveRaceOnlineTest, TheRivalFoundIsTheOneStillSearchingInTheCarTheyRace) {
  // The rival: another player, in the third of the free first cars.
  StartPlayer(3, true);
  ASSERT_FALSE(HasFatalFailure());
  const int64_t rival = Saves()->Profile()->Id();
  const std::string rivalName = Saves()->Profile()->Username();
  const int32_t rivalCar = Saves()->Cars()->Item(3)->Id();
  // The rival races for a team: the match names it, as the result's card shows it.
  auto restriction = New<wire::TeamMemberRestriction>();
  restriction->SetMinCarPotentialRank(0);
  Ptr<wire::Team> founded;
  auto founder = New<Object>();
  DependencyInjector::Resolve<TeamsManager>()->CreateTeam(
      Saves()->Profile().get(), "Harbour Owls", "", wire::TeamType::OPEN, wire::TeamStyle::FUN,
      restriction, TeamLogoLibrary::GetDefaultTeamLogo(),
      {{Keep{founder}, [&](Ptr<wire::Team> team) { founded = team; }}});
  ASSERT_TRUE(Await([&] { return founded != nullptr; }));
  Quit();
  StartPlayer(1, true);
  ASSERT_FALSE(HasFatalFailure());
  LobbyTile* tile = OpenLiveBetTile();
  ASSERT_TRUE(tile && Await([&] { return !tile->IsLocked(); }, 10));

  // The rival searched, then their game stopped asking: they are nobody's opponent.
  ASSERT_TRUE(server_->Control("rival " + std::to_string(rival))["ok"]);
  FramesFor(std::chrono::milliseconds(2500));
  SearchOpponentScreen* search = SearchFromTile(tile);
  ASSERT_TRUE(search);
  const int before = Sent(kSearch);
  ASSERT_TRUE(Await([&] { return Sent(kSearch) >= before + 4; }, 20));
  EXPECT_EQ(Match(), nullptr) << "paired with a rival who had stopped searching";
  // The back key leaves the search, and the search stops asking.
  Escape();
  ASSERT_TRUE(Await([&] { return Ui().GetScreen<SearchOpponentScreen>() == nullptr; }, 10));
  Frames(120);
  const int left = Sent(kSearch);
  Frames(120);
  EXPECT_EQ(Sent(kSearch), left) << "the search went on behind the closed screen";

  // The rival searches now: the match names them and the car of their garage. Its turns last
  // what the server sets, which the statuses carry.
  EXPECT_FALSE(server_->Control("bet_turn 0")["ok"]);
  ASSERT_TRUE(server_->Control("bet_turn 20")["ok"]);
  ASSERT_TRUE(server_->Control("rival " + std::to_string(rival))["ok"]);
  RTMSelectScreen* select = Ui().GetScreen<RTMSelectScreen>();
  ASSERT_TRUE(select);
  // Both cards refresh when the selection comes back, each holding the input while it asks:
  // a press before they are done is not taken.
  ASSERT_TRUE(Await([&] { return ModeSelectionSettled(select); }, 10));
  Press(select->DragEvent()->GameObject()->Find("Button"));
  ASSERT_TRUE(Await([&] { return Match() != nullptr; }, 20)) << "no match with the rival";
  Ptr<wire::OpponentGame> opponent = Match()->Race()->Opponent();
  ASSERT_TRUE(opponent && opponent->OpponentCar());
  EXPECT_EQ(opponent->OpponentCar()->CarId(), rivalCar);
  EXPECT_EQ(opponent->Opponent()->Name(), rivalName);
  EXPECT_EQ(OpponentGameWrapper(opponent).OpponentTeamName, "Harbour Owls");
  EXPECT_FALSE(Match()->Race()->Host()) << "the rival searched first and hosts";

  // The rival's game is gone before the bets: their turn is the first, and once it is past its
  // time the server decides it for them (a call) and the turn comes to the player.
  const std::string token = Match()->Race()->Token();
  auto game = DependencyInjector::Resolve<DragRealtimeGameManager>();
  auto owner = New<Object>();
  Ptr<wire::RealtimeBetStatus> status;
  auto ask = [&] {
    status = nullptr;
    game->SendBetRequest(wire::RealtimeBetRequestType::STATUS, token,
                         {{Keep{owner}, [&](Ptr<wire::SimpleRealtimeBetResponse> r) {
                             status = r ? r->BetStatus() : nullptr;
                           }}});
    return Await([&] { return status != nullptr; }, 10);
  };
  ASSERT_TRUE(ask());
  EXPECT_EQ(status->State(), wire::RealtimeBetState::OPPONENT_TURN);
  EXPECT_EQ(status->TimeoutDuration(), 20);
  const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(40);
  while (status && status->State() == wire::RealtimeBetState::OPPONENT_TURN &&
         std::chrono::steady_clock::now() < until) {
    FramesFor(std::chrono::seconds(1));
    ASSERT_TRUE(ask());
  }
  ASSERT_TRUE(status);
  EXPECT_EQ(status->State(), wire::RealtimeBetState::PLAYER_TURN)
      << "the exchange stood still on the turn of a rival who had gone";

  // The player's first turn names nothing to call, so the bets show the race button alone
  // and not "call and race" for nothing; the stakes are cash, so no raise in gold is offered
  // (a locked "raise 0" beside the cash raise).
  EXPECT_FALSE(status->HasBetCall());
  EXPECT_FALSE(status->HasBetRaiseStateGold());
  EXPECT_EQ(status->BetRaiseStateCash(), wire::RealtimeBetRaiseState::RAISE_POSSIBLE);
}

// The raises the server offers: a raise needs the player's stake to reach the rival's and one
// raise more, in both wallets; the exchange allows two raises in all, past which the rival can
// go no higher, which the bets word as a rival who cannot answer a raise ("Your rival raised
// and can go no higher"). A player who holds plenty is never told that they lack the money.
TEST_F(LiveRaceOnlineTest, TheServerSaysWhyARaiseIsLocked) {
  StartPlayer(3, true);
  ASSERT_FALSE(HasFatalFailure());
  const std::string rival = std::to_string(Saves()->Profile()->Id());
  Quit();
  StartPlayer(1, true);
  ASSERT_FALSE(HasFatalFailure());
  const std::string player = std::to_string(Saves()->Profile()->Id());
  LobbyTile* tile = OpenLiveBetTile();
  ASSERT_TRUE(tile && Await([&] { return !tile->IsLocked(); }, 10));
  // The rival hosts and calls, and answers the player's raise with one of their own.
  ASSERT_TRUE(server_->Control("bet_turn 120")["ok"]);
  EXPECT_FALSE(server_->Control("rival_bets " + rival + " shout")["ok"]);
  ASSERT_TRUE(server_->Control("rival_bets " + rival + " call raise")["ok"]);
  ASSERT_TRUE(server_->Control("rival " + rival)["ok"]);
  ASSERT_TRUE(SearchFromTile(tile));
  ASSERT_TRUE(Await([&] { return Match() != nullptr; }, 20)) << "no match with the rival";
  const std::string token = Match()->Race()->Token();
  auto game = DependencyInjector::Resolve<DragRealtimeGameManager>();
  auto owner = New<Object>();
  Ptr<wire::RealtimeBetStatus> status;
  auto ask = [&](wire::RealtimeBetRequestType type) {
    status = nullptr;
    game->SendBetRequest(type, token, {{Keep{owner}, [&](Ptr<wire::SimpleRealtimeBetResponse> r) {
                                          status = r ? r->BetStatus() : nullptr;
                                        }}});
    return Await([&] { return status != nullptr; }, 10);
  };
  ASSERT_TRUE(ask(wire::RealtimeBetRequestType::STATUS));
  ASSERT_EQ(status->State(), wire::RealtimeBetState::PLAYER_TURN) << "the rival did not call";

  // Who can pay the first raise (200 in all).
  struct Case {
    int playerFunds, rivalFunds;
    wire::RealtimeBetRaiseState raise;
  };
  for (const Case& c : {Case{199, 1000, wire::RealtimeBetRaiseState::PLAYER_HAS_NO_MONEY},
                        Case{1000, 199, wire::RealtimeBetRaiseState::OPPONENT_HAS_NO_MONEY},
                        Case{200, 200, wire::RealtimeBetRaiseState::RAISE_POSSIBLE}}) {
    SCOPED_TRACE(std::to_string(c.playerFunds) + " against " + std::to_string(c.rivalFunds));
    ASSERT_TRUE(server_->Control("funds " + player + " " + std::to_string(c.playerFunds))["ok"]);
    ASSERT_TRUE(server_->Control("funds " + rival + " " + std::to_string(c.rivalFunds))["ok"]);
    ASSERT_TRUE(ask(wire::RealtimeBetRequestType::STATUS));
    EXPECT_EQ(status->BetRaiseStateCash(), c.raise);
  }
  ASSERT_TRUE(server_->Control("funds " + player + " 1000")["ok"]);
  ASSERT_TRUE(server_->Control("funds " + rival + " 1000")["ok"]);

  // The player raises; the rival's raise is the second and the last.
  ASSERT_TRUE(ask(wire::RealtimeBetRequestType::RAISE_CASH));
  ASSERT_TRUE(ask(wire::RealtimeBetRequestType::STATUS));
  ASSERT_EQ(status->State(), wire::RealtimeBetState::PLAYER_TURN_OPPONENT_RAISED);
  EXPECT_EQ(status->BetCall()->Cash(), 100);
  EXPECT_EQ(status->BetRaiseStateCash(), wire::RealtimeBetRaiseState::OPPONENT_HAS_NO_MONEY)
      << "a new player holding 1,000 would read that they cannot pay";
  ASSERT_TRUE(ask(wire::RealtimeBetRequestType::CALL));
  EXPECT_EQ(status->State(), wire::RealtimeBetState::START_RACE);
}

// Played by keys: down from the tile above reaches the open live bet tile, and Return opens the
// mode selection with the keys on the drag card's race button.
TEST_F(LiveRaceOnlineTest, TheKeysReachTheOpenTileAndStartOnTheDragCardsRace) {
  StartPlayer(1, true);
  ASSERT_FALSE(HasFatalFailure());
  LobbyTile* tile = OpenLiveBetTile();
  ASSERT_TRUE(tile && Await([&] { return !tile->IsLocked(); }, 10));
  auto* lobby = Ui().GetScreen<LobbyScreen>();
  SceneObject* above = lobby->GameObject()->FindDeep("EventTile-RUMBLE");
  ASSERT_TRUE(above && above->ActiveInHierarchy());
  auto within = [](SceneObject* o, SceneObject* root) {
    for (; o; o = o->Parent())
      if (o == root) return true;
    return false;
  };
  Ui().InputModule()->SetSelected(above);
  Frames(2);
  Tap(SDL_SCANCODE_DOWN, SDLK_DOWN);
  Frames(5);
  SceneObject* chosen = Ui().InputModule()->Selected();
  ASSERT_TRUE(chosen && within(chosen, tile->GameObject()))
      << "down from the tile above went to " << (chosen ? chosen->Name() : "nothing");
  Tap(SDL_SCANCODE_RETURN, SDLK_RETURN);
  chosen = Ui().InputModule()->Selected();
  const std::string after = chosen ? chosen->Name() : "nothing";
  RTMSelectScreen* select = nullptr;
  // What the player still waited for, should the mode selection never settle.
  std::string waiting;
  ASSERT_TRUE(Await([&] {
    select = Ui().GetScreen<RTMSelectScreen>();
    waiting.clear();
    if (!select || !select->Shown()) waiting += " the mode selection shown;";
    if (!Ui().IsInputEnabled()) waiting += " input;";
    if (Client()->Active()) waiting += " the client idle;";
    if (select && select->DragEvent()->IsUpdateInProgress()) waiting += " the drag card;";
    return waiting.empty();
  })) << "after Return on the tile (the keys on "
      << after << ") the player still waited for:" << waiting;
  Frames(10);
  SceneObject* race = select->DragEvent()->GameObject()->Find("Button");
  chosen = Ui().InputModule()->Selected();
  EXPECT_EQ(chosen, race) << "the keys stood on " << (chosen ? chosen->Name() : "nothing");
  // Left from there is the card's other button, not the top bar.
  Tap(SDL_SCANCODE_LEFT, SDLK_LEFT);
  Frames(5);
  chosen = Ui().InputModule()->Selected();
  EXPECT_TRUE(chosen && within(chosen, select->DragEvent()->GameObject()))
      << "the first arrow went to " << (chosen ? chosen->Name() : "nothing");
}

// Played by keys: a search whose request the server refuses shows the error box over the
// search, which closes under it; the Return that closes the box leaves the keys back on the drag
// card's race, and the next Return searches again.
TEST_F(LiveRaceOnlineTest, AfterAFailedSearchsErrorTheKeysAreBackOnTheDragCardsRace) {
  StartPlayer(1, true);
  ASSERT_FALSE(HasFatalFailure());
  LobbyTile* tile = OpenLiveBetTile();
  ASSERT_TRUE(tile && Await([&] { return !tile->IsLocked(); }, 10));
  Ui().InputModule()->SetSelected(tile->GameObject());
  Frames(2);
  // The keys were not in use yet: the first Return only shows the ring on the tile.
  Tap(SDL_SCANCODE_RETURN, SDLK_RETURN);
  Frames(2);
  EXPECT_EQ(Ui().GetScreen<RTMSelectScreen>(), nullptr) << "the first Return opened the tile";
  Tap(SDL_SCANCODE_RETURN, SDLK_RETURN);
  RTMSelectScreen* select = nullptr;
  ASSERT_TRUE(Await([&] {
    select = Ui().GetScreen<RTMSelectScreen>();
    return select && ModeSelectionSettled(select);
  }));
  Frames(10);
  SceneObject* race = select->DragEvent()->GameObject()->Find("Button");
  ASSERT_EQ(Ui().InputModule()->Selected(), race);
  ASSERT_TRUE(server_->Control("refusable " + std::to_string(kSearch))["refusable"]);
  ASSERT_TRUE(server_->Control("fault error_op " + std::to_string(kSearch) + ":1 1")["ok"]);
  const int searches = Sent(kSearch);
  Tap(SDL_SCANCODE_RETURN, SDLK_RETURN);
  Alert* box = Ui().GetAlert();
  ASSERT_TRUE(Await([&] {
    return box->Shown() && !box->Fading() && !Ui().GetScreen<SearchOpponentScreen>() &&
           select->Shown() && Ui().IsInputEnabled();
  })) << "no error over the search";
  EXPECT_EQ(Sent(kSearch), searches + 1);
  Frames(10);
  Tap(SDL_SCANCODE_RETURN, SDLK_RETURN);
  ASSERT_TRUE(Await([&] { return !box->Shown() && Ui().IsInputEnabled(); }));
  Frames(5);
  SceneObject* chosen = Ui().InputModule()->Selected();
  EXPECT_EQ(chosen, race) << "the keys stood on " << (chosen ? chosen->Name() : "nothing");
  Tap(SDL_SCANCODE_RETURN, SDLK_RETURN);
  EXPECT_TRUE(Await([&] { return Ui().GetScreen<SearchOpponentScreen>() != nullptr; }, 10))
      << "the next Return searched nothing";
}

}  // namespace
