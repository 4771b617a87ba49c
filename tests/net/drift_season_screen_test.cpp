// The drift season reached as a player reaches it against the test game server: the lobby's
// drift season tile opens the league screen of the drift stages alone, the running stage's
// race button starts a drift season race, and the first run of the stage puts the player in
// its group, whose leaderboard the league screen then offers.
#include <gtest/gtest.h>

#include <string>

#include "car_scene/car_drift_race.h"
#include "drift/drift_manager.h"
#include "drift/race/drift_race_timer.h"
#include "drift/race/drift_season_race.h"
#include "drift/screens/drift_race_result_screen_controller.h"
#include "drift/tracking/drift_race_tracker.h"
#include "engine/runtime/runtime.h"
#include "engine/ui/ui_controls.h"
#include "engine/ui/ui_picture.h"
#include "events/league/league_tournament_screen.h"
#include "events/season_manager.h"
#include "lobby/lobby_tile.h"
#include "online_screens_fixture.h"
#include "player/player_cars.h"
#include "player/profile.h"
#include "teams/leaderboards/season_leaderboard_list.h"
#include "teams/leaderboards/season_stage_leaderboard_page.h"
#include "ui/screens/alert.h"
#include "wire/DriftRaceCarPoint.h"
#include "wire/LeaderboardEntry.h"
#include "wire/Season.h"
#include "wire/SeasonGroup.h"
#include "wire/SeasonStageInfo.h"

namespace {

class DriftSeasonScreenTest : public net::testing::OnlineScreensTest {
 protected:
  // Both seasons run; the player's progress has opened both.
  void StartWithBothSeasons() {
    Register();
    ASSERT_FALSE(HasFatalFailure());
    ASSERT_TRUE(TakeFirstCar());
    LobbyOnTop();
    server_->Control("drag_season on");
    server_->Control("drift_season on");
    ASSERT_TRUE(server_->Control("unlock " + std::to_string(Saves()->Profile()->Id()) +
                                 " EVENT_GROUP_LEAGUE_LEADERBOARD DRIFT_SEASONS")["ok"]);
    Quit();
    Launch(true);
    ASSERT_TRUE(
        Await([&] { return Ui().CurrentSceneName() == "Lobby" && !Client()->Active(); }, 60));
    LobbyOnTop();
  }
  // The lobby's events button pressed, the drift season tile pressed once it stands still,
  // and the league screen it opens, shown and idle.
  LeagueTournamentScreen* OpenDriftSeason() {
    auto* lobby = Ui().GetScreen<LobbyScreen>();
    if (!lobby) return nullptr;
    Press(lobby->GameObject()->Find("Pages/Page-Home/Hub/NavigationButtons/Button-4"));
    LobbyTile* tile = nullptr;
    Await([&] {
      SceneObject* found = lobby->GameObject()->FindDeep("EventTile-DRIFT_SEASON");
      tile = found ? found->GetComponent<LobbyTile>() : nullptr;
      return tile && tile->GameObject()->ActiveInHierarchy() && !tile->IsLoading() &&
             !tile->IsLocked() && !Client()->Active() && Ui().IsInputEnabled();
    });
    if (!tile) return nullptr;
    Frames(30);
    Press(tile->GameObject());
    return WaitLeague();
  }
  LeagueTournamentScreen* WaitLeague(double seconds = 30) {
    LeagueTournamentScreen* screen = nullptr;
    Await(
        [&] {
          screen = Ui().GetScreen<LeagueTournamentScreen>();
          return screen && screen->Shown() && Ui().IsInputEnabled() && !Ui().IsLoadingShown() &&
                 !Client()->Active();
        },
        seconds);
    return screen && screen->Shown() ? screen : nullptr;
  }
  // The scene's drift season race once it holds the token of its started race, or null when
  // none did within a minute.
  DriftSeasonRace* AwaitStartedRace() {
    DriftSeasonRace* race = nullptr;
    const bool started = Await(
        [&] {
          race = nullptr;
          for (const Ptr<SceneObject>& root : Runtime::Current()->ActiveScene()->Roots())
            if ((race = root->GetComponentInChildren<DriftSeasonRace>(true))) break;
          return race && race->GetRaceToken().size() > 0;
        },
        60);
    return started ? race : nullptr;
  }
  // The leaderboard's row of a rank, not one of the pinned copies of the player's row.
  static SeasonStageLeaderboardEntryController* Row(LeagueTournamentScreen* screen,
                                                    const std::string& rank) {
    for (auto* row :
         screen->leaderboardRoot->GetComponentsInChildren<SeasonStageLeaderboardEntryController>())
      if (row->rankText->Text() == rank && row->Parent() &&
          row->Parent()->GetComponent<SeasonLeaderboardPlacePrizeController>())
        return row;
    return nullptr;
  }
};

TEST_F(DriftSeasonScreenTest, TheDriftTileShowsTheDriftStagesAlone) {
  StartWithBothSeasons();
  ASSERT_FALSE(HasFatalFailure());
  LeagueTournamentScreen* screen = OpenDriftSeason();
  ASSERT_TRUE(screen) << "the drift season tile opened no league tournament screen";
  ActiveLTStageTile* active = screen->ActiveTile();
  ASSERT_TRUE(active) << "the running drift stage has no tile";
  EXPECT_TRUE(active->IsDrift());
  EXPECT_EQ(active->Title(), "Drift Stage 2");
  EXPECT_EQ(screen->activeStageNameLabel->Text(), active->Title());
  // A drift stage is raced for a time, not over a distance.
  EXPECT_FALSE(active->distanceImage->GameObject()->ActiveInHierarchy());
  EXPECT_TRUE(active->driftRaceTime->GameObject()->ActiveInHierarchy());
  EXPECT_NE(active->driftRaceTime->Text().find("30"), std::string::npos)
      << active->driftRaceTime->Text();
  // Every car may race it: no restrictions block.
  EXPECT_FALSE(active->stageRestrictions->GameObject()->ActiveInHierarchy());
  auto finished = screen->tilesRoot->GetComponentsInChildren<FinishedLTStageTile>();
  ASSERT_EQ(finished.size(), 1u);
  EXPECT_EQ(finished[0]->Title(), "Drift Stage 1");
  EXPECT_EQ(finished[0]->rewardLabel->Text(), "+\u00aa85");
  // The coming drift stage, which still shows its distance; none of the drag stages.
  auto tiles = screen->tilesRoot->GetComponentsInChildren<NonFinishedLTStageTile>();
  ASSERT_EQ(tiles.size(), 2u) << "the running stage and the coming one";
  for (NonFinishedLTStageTile* tile : tiles) {
    EXPECT_EQ(tile->Title().rfind("Drift Stage", 0), 0u) << tile->Title();
    if (tile != active) EXPECT_TRUE(tile->distanceImage->GameObject()->ActiveInHierarchy());
  }
  // The player stands in the bronze league without a group yet: no stage leaderboard.
  EXPECT_FALSE(screen->leaderboardButtonRoot->ActiveInHierarchy());
  EXPECT_FALSE(Ui().GetAlert()->Shown());
  Escape();
  EXPECT_TRUE(Await([&] { return Ui().GetScreen<LeagueTournamentScreen>() == nullptr; }, 10))
      << "Escape did not close the drift season";
}

TEST_F(DriftSeasonScreenTest, TheFirstRunOfTheStagePutsThePlayerInItsGroup) {
  StartWithBothSeasons();
  ASSERT_FALSE(HasFatalFailure());
  LeagueTournamentScreen* screen = OpenDriftSeason();
  ASSERT_TRUE(screen && screen->ActiveTile());
  auto seasons = DependencyInjector::Resolve<SeasonManager>();
  ASSERT_TRUE(seasons->GetSeasonGroup(true));
  EXPECT_FALSE(seasons->HasLeaderboardOfActiveStage(true));
  Press(screen->ActiveTile()->raceButton->GameObject());
  EXPECT_TRUE(Await([&] { return Sent(131) == 1 && !Client()->Active(); }, 60))
      << "no season race started; the scene is " << Ui().CurrentSceneName();
  DriftSeasonRace* race = AwaitStartedRace();
  ASSERT_TRUE(race) << "the drift season race took no started race";
  EXPECT_EQ(race->GetRaceTimeInSeconds(), 30);
  // The run ends on the stage's clock; the end's answer names the group the run put the
  // player in, before the league screen asks for the season again.
  DriftRaceResultScreenController* result = nullptr;
  ASSERT_TRUE(Await(
      [&] {
        result = Ui().GetScreen<DriftRaceResultScreenController>();
        return result && result->Shown() && Ui().IsInputEnabled() && !Client()->Active();
      },
      240))
      << "the drift season race showed no result";
  EXPECT_EQ(Sent(132), 1);
  EXPECT_EQ(Sent(134), 1) << "only the status that opened the league screen";
  ASSERT_TRUE(seasons->GetSeasonGroup(true));
  EXPECT_EQ(seasons->GetSeasonGroup(true)->GroupNumber(), 1);
  EXPECT_TRUE(seasons->HasLeaderboardOfActiveStage(true));
  EXPECT_FALSE(Ui().GetAlert()->Shown()) << "the end was refused or lost";

  // On past the result and the rewards by Return, back to the drift season.
  screen = nullptr;
  Await(
      [&] {
        screen = Ui().GetScreen<LeagueTournamentScreen>();
        if (screen && screen->Shown()) return true;
        if (Ui().IsInputEnabled() && !Ui().IsLoadingShown() && !Client()->Active()) {
          Frames(30);
          Tap(SDL_SCANCODE_RETURN, SDLK_RETURN);
        }
        return false;
      },
      90);
  screen = WaitLeague();
  ASSERT_TRUE(screen) << "the race did not lead back to the league screen";
  ASSERT_TRUE(screen->ActiveTile() && screen->ActiveTile()->IsDrift());
  ASSERT_TRUE(screen->leaderboardButtonRoot->ActiveInHierarchy())
      << "the new group's leaderboard is not offered";
  Press(screen->leaderboardButton->GameObject());
  ASSERT_TRUE(Await([&] {
    return screen->leaderboardRoot->ActiveInHierarchy() && !Client()->Active() &&
           screen->leaderboardPage->PlayerEntry();
  })) << "the stage's leaderboard did not come";
  EXPECT_EQ(screen->leaderboardPage->PlayerEntry()->UserId(), Saves()->Profile()->Id());
  SeasonStageLeaderboardEntryController* leader = Row(screen, "1");
  ASSERT_TRUE(leader);
  EXPECT_EQ(leader->nameText->Text(), "Kira Holm");
  EXPECT_EQ(leader->resultText->Text(), "\u00ac426");
  // The group's leader moves up to the silver league, whose button shows the one rank.
  SeasonStageLeaderboardLeagueController* next =
      screen->leaderboardPage->nextLeagueController.get();
  ASSERT_TRUE(next && next->buttonRoot->ActiveInHierarchy());
  EXPECT_EQ(next->rangeRanksText->Text(), "1");
  EXPECT_TRUE(leader->LeagueUpHighlighted());
  // The league above is a group of other players.
  Press(next->button->GameObject());
  ASSERT_TRUE(Await([&] {
    SeasonStageLeaderboardEntryController* top = Row(screen, "1");
    return top && top->nameText->Text() == "Noor Haddad" && !Client()->Active() &&
           Ui().IsInputEnabled();
  })) << "the silver league's group did not come";
  EXPECT_EQ(Ui().GetAlert()->Shown(), false);
  Escape();
  EXPECT_TRUE(Await([&] { return screen->stagesRoot->ActiveInHierarchy(); }, 5));
}

// A run on a track that is not the one the server knows, one of its barriers moved under the
// race, reports another checksum: the server refuses the end as unverified, the game says so
// in its alert and shows no result, and the run puts the player in no group.
TEST_F(DriftSeasonScreenTest, ARunOnADoctoredTrackIsRefusedAndTheGameSaysSo) {
  StartWithBothSeasons();
  ASSERT_FALSE(HasFatalFailure());
  LeagueTournamentScreen* screen = OpenDriftSeason();
  ASSERT_TRUE(screen && screen->ActiveTile());
  const int funds = Player()["funds"].get<int>();
  Press(screen->ActiveTile()->raceButton->GameObject());
  DriftSeasonRace* race = AwaitStartedRace();
  ASSERT_TRUE(race) << "the drift season race took no started race";
  SceneObject* barrier = nullptr;
  for (const Ptr<SceneObject>& root : Runtime::Current()->ActiveScene()->Roots())
    if (!barrier) barrier = root->FindDeep("Obstacles_40");
  ASSERT_TRUE(barrier && barrier->Tag() == "DriftHardObstacles");
  barrier->SetPosition(barrier->Position() + glm::vec3(0, 0.5f, 0));
  // The run ends on the stage's clock.
  ASSERT_TRUE(Await([&] { return Sent(132) == 1 && !Client()->Active(); }, 240))
      << "the drift season race sent no end";
  EXPECT_EQ(ReadAndCloseAlert(), "This race could not be verified, so it does not count.");
  EXPECT_EQ(Sent(132), 1);
  EXPECT_FALSE(Ui().GetScreen<DriftRaceResultScreenController>() &&
               Ui().GetScreen<DriftRaceResultScreenController>()->Shown());
  EXPECT_TRUE(Await([&] { return Ui().CurrentSceneName() == "Lobby" && !Client()->Active(); }, 60));
  EXPECT_FALSE(DependencyInjector::Resolve<SeasonManager>()->HasLeaderboardOfActiveStage(true));
  EXPECT_EQ(Player()["funds"].get<int>(), funds) << "the refused run was paid";
}

}  // namespace
