// The drag season reached as a player reaches it against the test game server: once the
// player's progress has opened the season, the lobby's season tile is no longer locked, and
// pressing it opens the league tournament screen with the running drag stage.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "cars/dealer/car_shop_screen.h"
#include "cars/dealer/car_shop_tile_list.h"
#include "engine/runtime/runtime.h"
#include "engine/ui/ui_controls.h"
#include "engine/ui/ui_graphic.h"
#include "engine/ui/ui_text.h"
#include "events/league/league_tournament_screen.h"
#include "events/tickets/buy_tickets_popup_screen.h"
#include "events/tickets/event_tickets_controller.h"
#include "lobby/lobby_pages.h"
#include "lobby/lobby_tile.h"
#include "lobby/side_panels.h"
#include "online_screens_fixture.h"
#include "player/profile.h"
#include "race/drivers/ai_controller.h"
#include "race/drivers/drag_player_controller.h"
#include "race/modes/league_tournament_race.h"
#include "race/results/race_statistics.h"
#include "teams/leaderboards/season_leaderboard_list.h"
#include "teams/leaderboards/season_stage_leaderboard_page.h"
#include "teams/teams_manager.h"
#include "ui/canvas/running_line.h"
#include "ui/screens/alert.h"
#include "ui/screens/scene_name.h"
#include "ui/screens/ui_manager.h"
#include "ui/widgets/timer.h"
#include "wire/LeaderboardEntry.h"
#include "wire/OpponentGame.h"
#include "wire/Price.h"
#include "wire/RaceDetails.h"
#include "wire/SeasonLeaderboard.h"
#include "wire/SeasonLeaderboardResponse.h"
#include "wire/Team.h"

namespace {

class DragSeasonScreenTest : public net::testing::OnlineScreensTest {
 protected:
  // The new player's season tile, on the lobby's page of online events.
  LobbyTile* SeasonTile() {
    auto* lobby = Ui().GetScreen<LobbyScreen>();
    if (!lobby) return nullptr;
    SceneObject* tile = lobby->GameObject()->FindDeep("EventTile-SEASON");
    return tile ? tile->GetComponent<LobbyTile>() : nullptr;
  }
  // The lobby's events button pressed, and the season tile there once it stands still.
  LobbyTile* OpenSeasonsPage() {
    auto* lobby = Ui().GetScreen<LobbyScreen>();
    if (!lobby) return nullptr;
    Press(lobby->GameObject()->Find("Pages/Page-Home/Hub/NavigationButtons/Button-4"));
    LobbyTile* tile = nullptr;
    Await([&] {
      tile = SeasonTile();
      return tile && tile->GameObject()->ActiveInHierarchy() && !tile->IsLoading() &&
             !Client()->Active() && Ui().IsInputEnabled();
    });
    Frames(30);
    return tile;
  }
  // The season tile pressed once it is open, and the season screen with its running stage once
  // it takes input; null when either never came.
  LeagueTournamentScreen* OpenSeasonScreen() {
    LobbyTile* tile = OpenSeasonsPage();
    if (!tile || !Await([&] { return !tile->IsLocked(); }, 10)) return nullptr;
    Press(tile->GameObject());
    LeagueTournamentScreen* screen = nullptr;
    const bool shown = Await([&] {
      screen = Ui().GetScreen<LeagueTournamentScreen>();
      return screen && screen->Shown() && Ui().IsInputEnabled() && screen->ActiveTile();
    });
    return shown ? screen : nullptr;
  }
  // A new player with a car (and in a team of that name, when one is given), started again
  // once the server runs the drag season and the progress named has opened its content.
  void StartWithTheSeason(const std::string& unlock, const std::string& team = "") {
    Register();
    ASSERT_FALSE(HasFatalFailure());
    ASSERT_TRUE(TakeFirstCar());
    LobbyOnTop();
    if (!team.empty()) {
      const int64_t teamId = server_->Control("team " + team)["team"].get<int64_t>();
      auto owner = New<Object>();
      bool joined = false;
      DependencyInjector::Resolve<TeamsManager>()->TeamJoin(
          Saves()->Profile().get(), teamId, nullptr,
          {{Keep{owner}, [&](Ptr<wire::Team>) { joined = true; }}}, {});
      ASSERT_TRUE(Await([&] { return joined && Saves()->Profile()->TeamId() == teamId; }));
    }
    server_->Control("drag_season on");
    if (!unlock.empty())
      ASSERT_TRUE(server_->Control("unlock " + std::to_string(Saves()->Profile()->Id()) + " " +
                                   unlock)["ok"]);
    Quit();
    Launch(true);
    ASSERT_TRUE(
        Await([&] { return Ui().CurrentSceneName() == "Lobby" && !Client()->Active(); }, 60));
    LobbyOnTop();
  }
};

TEST_F(DragSeasonScreenTest, TheSeasonTileStaysLockedUntilThePlayersProgressOpensIt) {
  StartWithTheSeason("");
  ASSERT_FALSE(HasFatalFailure());
  LobbyTile* tile = OpenSeasonsPage();
  ASSERT_TRUE(tile) << "no season tile on the events page";
  // The tile takes its state once the lobby has its events; locked, a press opens nothing.
  EXPECT_TRUE(Await([&] { return tile->IsLocked(); }, 10))
      << "the season opened without the player's progress";
  Press(tile->GameObject());
  Frames(120);
  EXPECT_EQ(Ui().GetScreen<LeagueTournamentScreen>(), nullptr);
}

TEST_F(DragSeasonScreenTest, OnceOpenedTheSeasonTileLeadsToTheRunningDragStage) {
  StartWithTheSeason("EVENT_GROUP_LEAGUE_LEADERBOARD");
  ASSERT_FALSE(HasFatalFailure());
  LobbyTile* tile = OpenSeasonsPage();
  ASSERT_TRUE(tile) << "no season tile on the events page";
  // Open, the tile shows the season as new until its screen has been seen.
  ASSERT_TRUE(Await([&] { return tile->IsNew() && !tile->IsLocked(); }, 10))
      << "the server's unlock did not open the season";
  Press(tile->GameObject());
  LeagueTournamentScreen* screen = nullptr;
  ASSERT_TRUE(Await([&] {
    screen = Ui().GetScreen<LeagueTournamentScreen>();
    return screen && screen->Shown() && Ui().IsInputEnabled();
  })) << "the season tile opened no league tournament screen";
  ActiveLTStageTile* active = screen->ActiveTile();
  ASSERT_TRUE(active) << "the running drag stage has no tile";
  EXPECT_EQ(active->Title(), "Stage 2");
  EXPECT_EQ(screen->activeStageNameLabel->Text(), active->Title());
  // The stage before shows the season points it brought; the one after waits for its start.
  auto finished = screen->tilesRoot->GetComponentsInChildren<FinishedLTStageTile>();
  ASSERT_EQ(finished.size(), 1u);
  EXPECT_EQ(finished[0]->Title(), "Stage 1");
  EXPECT_EQ(finished[0]->rewardLabel->Text(), "+\u00aa120");
  auto coming = screen->tilesRoot->GetComponentsInChildren<NonFinishedLTStageTile>();
  EXPECT_EQ(coming.size(), 2u) << "the running stage and the coming one";

  // The stage's group: the player ranked among the season's rivals.
  ASSERT_TRUE(screen->leaderboardButtonRoot->ActiveInHierarchy());
  Press(screen->leaderboardButton->GameObject());
  ASSERT_TRUE(Await([&] {
    return screen->leaderboardRoot->ActiveInHierarchy() && !Client()->Active() &&
           screen->leaderboardPage->PlayerEntry();
  })) << "the stage's leaderboard did not come";
  EXPECT_FALSE(screen->stagesRoot->ActiveInHierarchy());
  EXPECT_EQ(screen->leaderboardPage->PlayerEntry()->UserId(), Saves()->Profile()->Id());
  EXPECT_EQ(screen->leaderboardPage->PlayerEntry()->Rank(), 5)
      << "no stage points yet: last of five";
  EXPECT_EQ(Ui().GetAlert()->Shown(), false) << "the leaderboard's request failed";
  // Each prize bracket has its own colour from the list's gradient, not the template's grey.
  auto brackets =
      screen->leaderboardRoot->GetComponentsInChildren<SeasonLeaderboardPlacePrizeController>();
  ASSERT_GE(brackets.size(), 2u);
  EXPECT_NE(brackets[0]->backgroundImage->Color().rgba, brackets[1]->backgroundImage->Color().rgba);
  // The stage's leader: the car and the best time they raced it with.
  SeasonStageLeaderboardEntryController* leader = nullptr;
  for (auto* row :
       screen->leaderboardRoot->GetComponentsInChildren<SeasonStageLeaderboardEntryController>())
    if (row->rankText->Text() == "1" && row->GameObject()->Parent() != nullptr) leader = row;
  ASSERT_TRUE(leader);
  EXPECT_EQ(leader->nameText->Text(), "Mara Voss");
  EXPECT_EQ(leader->carModelText->Text(), Saves()->Cars()->Item(1)->ShortModelName());
  EXPECT_EQ(leader->resultText->Text(), "22.122 s");
  // Back returns to the stages.
  Escape();
  EXPECT_TRUE(Await([&] { return screen->stagesRoot->ActiveInHierarchy(); }, 5));
}

TEST_F(DragSeasonScreenTest, TheSeasonStripNamesThePlayersTeam) {
  StartWithTheSeason("EVENT_GROUP_LEAGUE_LEADERBOARD", "Night Shift");
  ASSERT_FALSE(HasFatalFailure());
  ASSERT_TRUE(OpenSeasonsPage()) << "no season tile on the events page";
  auto* seasons = dynamic_cast<LobbyPageSeasons*>(
      Ui().GetScreen<LobbyScreen>()->GetLobbyPage(LobbyPageType::Seasons));
  ASSERT_NE(seasons, nullptr);
  LobbySeasonLeaderboardTile* board = seasons->seasonLeaderboardTile.get();
  ASSERT_NE(board, nullptr);
  ASSERT_TRUE(Await([&] { return board->Shown() != nullptr && !Client()->Active(); }));
  // The player's row of the strip's top: their name, then their team's.
  const std::string me = Saves()->Profile()->Username();
  SeasonTileLeaderboardEntryController* mine = nullptr;
  for (auto* row : board->topRunningLine->ContentRoot()
                       ->GameObject()
                       ->GetComponentsInChildren<SeasonTileLeaderboardEntryController>())
    if (row->nameText->Text() == me && !mine) mine = row;
  ASSERT_NE(mine, nullptr) << "the player is not among the strip's top";
  EXPECT_EQ(mine->teamOrClanNameText->Text(), "Night Shift");
}

TEST_F(DragSeasonScreenTest, TheRunningStagesRaceButtonStartsASeasonRace) {
  StartWithTheSeason("EVENT_GROUP_LEAGUE_LEADERBOARD");
  ASSERT_FALSE(HasFatalFailure());
  LobbyTile* tile = OpenSeasonsPage();
  ASSERT_TRUE(tile);
  ASSERT_TRUE(Await([&] { return tile->IsNew() && !tile->IsLocked(); }, 10));
  Press(tile->GameObject());
  LeagueTournamentScreen* screen = nullptr;
  ASSERT_TRUE(Await([&] {
    screen = Ui().GetScreen<LeagueTournamentScreen>();
    return screen && screen->Shown() && Ui().IsInputEnabled() && screen->ActiveTile();
  }));
  Press(screen->ActiveTile()->GameObject()->FindDeep("Button-Race"));
  // The race scene sends the start, and the server answers it with the group's leader.
  EXPECT_TRUE(Await([&] { return Sent(131) == 1 && !Client()->Active(); }, 60))
      << "no season race started; the scene is " << Ui().CurrentSceneName();
  EXPECT_EQ(Ui().CurrentSceneName().rfind("Race", 0), 0u) << Ui().CurrentSceneName();
  // The race took the started race's opponent, the group's leader.
  auto race = [&]() -> LeagueTournamentRace* {
    for (const Ptr<SceneObject>& root : Runtime::Current()->ActiveScene()->Roots())
      if (auto* found = root->GetComponentInChildren<LeagueTournamentRace>(true)) return found;
    return nullptr;
  };
  EXPECT_TRUE(Await([&] { return race() && race()->opponentName == "Mara Voss"; }, 30))
      << "the season race has no started opponent";
  EXPECT_FALSE(Ui().GetAlert()->Shown()) << "the start was refused or lost";
  // The leader drives her recorded run to the finish in the time that run names, the time the
  // race judges the player against. The player holds the throttle and never shifts, so that
  // her run finishes first.
  ASSERT_TRUE(Await(
      [&] {
        return race() && race()->PlayerController && race()->PlayerController->FirstAccelCallback;
      },
      60));
  Frame({Key(SDL_SCANCODE_W, SDLK_w, true)});
  ASSERT_TRUE(
      Await([&] { return race() && race()->AiController && race()->AiController->Finished; }, 120))
      << "the leader never finished";
  Frame({Key(SDL_SCANCODE_W, SDLK_w, false)});
  const Ptr<wire::RaceDetails>& run = race()->OpponentGame->RaceDetails();
  ASSERT_TRUE(run && race()->OpponentStatistics);
  EXPECT_NEAR(race()->OpponentStatistics->Time * 1000, run->RaceTime(), 1);
  // The game closes here, with the player's car still driving: the race goes before the
  // services its cars step with.
  ASSERT_FALSE(race()->PlayerController->Finished());
}

// A stage that asks for other models than the player's: its tile marks the models failed, and
// RACE leads to the dealer, which lists only those models, not every car of the stage's class.
TEST_F(DragSeasonScreenTest, RaceOnAStageForOtherModelsOpensTheDealerOnThoseModels) {
  server_->Control("drag_season restrict 2 3");  // the player's first car is catalogue car 1
  StartWithTheSeason("EVENT_GROUP_LEAGUE_LEADERBOARD");
  ASSERT_FALSE(HasFatalFailure());
  LeagueTournamentScreen* screen = OpenSeasonScreen();
  ASSERT_TRUE(screen) << "the open season tile led to no running stage";
  LTStageRestrictions& rules = *screen->ActiveTile()->stageRestrictions;
  ASSERT_TRUE(rules.brandModelRestriction->GameObject()->ActiveInHierarchy());
  EXPECT_EQ(rules.brandModelRestriction->Items().size(), 2u);
  EXPECT_TRUE(rules.brandModelRestriction->nonPassedGO->ActiveInHierarchy());
  EXPECT_TRUE(rules.carClassRestriction->passedGO->ActiveInHierarchy());
  Press(screen->ActiveTile()->GameObject()->FindDeep("Button-Race"));
  CarShopScreen* dealer = nullptr;
  ASSERT_TRUE(Await(
      [&] {
        dealer = Ui().GetScreen<CarShopScreen>();
        return dealer && dealer->Shown() && Ui().IsInputEnabled() && !Ui().IsLoadingShown();
      },
      60))
      << "RACE opened no dealer; the scene is " << Ui().CurrentSceneName();
  Frames(10);
  std::vector<int32_t> listed;
  for (CarTileShop* shown : dealer->tileList->ShownTiles())
    if (shown && shown->Entry()) listed.push_back(shown->Entry()->Id());
  std::sort(listed.begin(), listed.end());
  EXPECT_EQ(listed, (std::vector<int32_t>{2, 3}));
  EXPECT_EQ(Sent(131), 0) << "a race started in a car the stage does not admit";
}

// With the season's tickets on and none held, the race button opens the out-of-tickets popup,
// its countdown to the free tickets running; a ticket bought from it is charged by the server,
// and the race it was bought for starts and takes the ticket.
TEST_F(DragSeasonScreenTest, WithoutATicketTheRaceOffersOneAndTheBoughtTicketStartsTheRace) {
  ASSERT_TRUE(server_->Control("tickets on 0")["ok"]);
  StartWithTheSeason("EVENT_GROUP_LEAGUE_LEADERBOARD");
  ASSERT_FALSE(HasFatalFailure());
  LeagueTournamentScreen* screen = OpenSeasonScreen();
  ASSERT_TRUE(screen) << "the open season tile led to no running stage";
  Press(screen->ActiveTile()->GameObject()->FindDeep("Button-Race"));
  BuyTicketsPopupScreen* popup = nullptr;
  ASSERT_TRUE(Await([&] {
    popup = Ui().GetScreen<BuyTicketsPopupScreen>();
    return popup && popup->Shown() && Ui().IsInputEnabled();
  }));
  EXPECT_EQ(Sent(131), 0) << "a race started without a ticket";
  EXPECT_EQ(popup->ticketsController->heldText->Text(), "0");
  EXPECT_EQ(popup->ticketsController->limitText->Text(), "3");
  const std::string before = popup->countdown->GameObject()->GetComponent<UiText>()->Text();
  Frames(90);
  EXPECT_NE(popup->countdown->GameObject()->GetComponent<UiText>()->Text(), before)
      << "the countdown to the free tickets stands still";
  const int premium = Player()["premiumFunds"].get<int>();

  Press(popup->buyButton.get());
  EXPECT_TRUE(Await([&] { return Sent(145) == 1 && Sent(131) == 1 && !Client()->Active(); }, 60))
      << "the bought ticket started no race; the scene is " << Ui().CurrentSceneName();
  EXPECT_EQ(Player()["premiumFunds"].get<int>(), premium - 15);
  EXPECT_FALSE(Ui().GetAlert()->Shown()) << "the purchase or the start was refused";
}

}  // namespace
