// The lobby made again after a career race, with the career opened over it as the race leaves
// it, played by keys: back from the career the keys stand on the hub's career tile, which the
// lobby names once its pages are set up from the server's sync.

#include <gtest/gtest.h>

#include <functional>

#include "career/briefings/event_briefing_base.h"
#include "career/career_screen.h"
#include "engine/runtime/scene_object.h"
#include "engine/ui/ui_focus_look.h"
#include "lobby/event_tiles.h"
#include "lobby/lobby_screen.h"
#include "lobby/lobby_tile.h"
#include "online_screens_fixture.h"
#include "ui/canvas/canvas_input_module.h"
#include "ui/screens/scene_name.h"
#include "ui/screens/screen_controller.h"
#include "ui/screens/ui_manager.h"
#include "wire/EventType.h"

namespace {

class LobbyKeysAfterRaceTest : public net::testing::OnlineScreensTest {
 protected:
  // A registered player on the keys, as after a race left by Return and Escape, in a new lobby
  // whose first request is answered late, as over a slow line, with the career opened over it
  // as the race leaves it; back from the career until the new lobby is on top and calm. With
  // `slowLobby` the line is slow only once the career is up: the lobby that the career's way
  // back loads anew is then shown before its sync has answered.
  // `watch` sees every frame of the way back. The new lobby, or null.
  LobbyScreen* BackFromTheCareerOverASlowLobby(bool slowLobby, const std::function<void()>& watch) {
    Register();
    if (HasFatalFailure()) return nullptr;
    LobbyOnTop();
    Tap(SDL_SCANCODE_RIGHT, SDLK_RIGHT);
    Frames(5);
    Tap(SDL_SCANCODE_LEFT, SDLK_LEFT);
    Frames(5);
    EXPECT_TRUE(Ui().InputModule()->KeysInUse());
    LobbyScreen* first = Ui().GetScreen<LobbyScreen>();
    EXPECT_EQ(Ui().InputModule()->Selected(),
              first->GetEventTile(LobbyPageType::Home, wire::EventType::CAREER)->GameObject());
    if (!slowLobby) server_->Control("fault delay 1.5");
    UIManager* ui = &Ui();
    Ui().LoadScene<CareerScreen>(
        SceneName::Lobby,
        {{ui, [ui](CareerScreen* screen) {
            if (!screen) return;
            screen->OpenRaceListAfterRace({{ui, [ui] { ui->LoadScene(SceneName::Lobby); }}});
          }}});
    auto calm = [&] {
      return Ui().IsInputEnabled() && !Ui().IsLoadingShown() && !Client()->Active();
    };
    if (!Await([&] {
          auto* career = Ui().GetScreen<CareerScreen>();
          return career && career->Shown() && calm();
        }))
      return nullptr;
    if (slowLobby) server_->Control("fault delay 1.5 4");
    LobbyScreen* lobby = nullptr;
    if (!Await([&] {
          watch();
          lobby = Ui().GetScreen<LobbyScreen>();
          if (lobby && Ui().ActiveScreen() == lobby && lobby->Shown() && calm() &&
              lobby->GetEventTile(LobbyPageType::Home, wire::EventType::CAREER))
            return true;
          if (calm() && Ui().ActiveScreen() && Ui().ActiveScreen()->Shown()) {
            Frames(15);
            Escape();
          }
          return false;
        }))
      return nullptr;
    Frames(30);
    return lobby;
  }
};

TEST_F(LobbyKeysAfterRaceTest, BackFromTheCareerOverANewLobbyTheKeysStandOnTheCareerTile) {
  LobbyScreen* lobby = BackFromTheCareerOverASlowLobby(false, [] {});
  ASSERT_NE(lobby, nullptr);
  EventTile* career = lobby->GetEventTile(LobbyPageType::Home, wire::EventType::CAREER);
  ASSERT_NE(career, nullptr);
  SceneObject* chosen = Ui().InputModule()->Selected();
  ASSERT_NE(chosen, nullptr);
  EXPECT_EQ(chosen, career->GameObject()) << chosen->Name();
}

// Counts the frames in which the lobby is on top and in sight before its pages are set up from
// the sync: under the loading overlay (`covered`) or bare (`bare`).
struct LobbyFrames {
  int covered = 0, bare = 0;
  void Watch(UIManager& ui) {
    auto* shown = ui.GetScreen<LobbyScreen>();
    if (!shown || ui.ActiveScreen() != shown ||
        shown->GetState() == ScreenController::State::HIDDEN || shown->InitCompleted())
      return;
    ++(ui.IsLoadingShown() ? covered : bare);
  }
};

// The next start of a registered player's game on a slow line: the lobby that the start loads
// waits under the loading overlay until its pages are set up, and takes the overlay down then.
TEST_F(LobbyKeysAfterRaceTest, AtTheStartOnASlowLineTheLobbyStaysUnderTheOverlayUntilItIsBuilt) {
  Register();
  ASSERT_FALSE(HasFatalFailure());
  LobbyOnTop();
  ASSERT_TRUE(TakeFirstCar());
  Quit();
  server_->Control("fault delay 1.5 4");
  Launch(true);
  LobbyFrames frames;
  LobbyScreen* lobby = nullptr;
  ASSERT_TRUE(Await(
      [&] {
        frames.Watch(Ui());
        lobby = Ui().GetScreen<LobbyScreen>();
        return lobby && lobby->InitCompleted() && Ui().ActiveScreen() == lobby && lobby->Shown() &&
               !Ui().IsLoadingShown() && Ui().IsInputEnabled();
      },
      60));
  EXPECT_EQ(frames.bare, 0);
  EXPECT_NE(lobby->GetEventTile(LobbyPageType::Home, wire::EventType::CAREER), nullptr);
}

// The lobby loaded anew on the way back from the career, on a slow line: before its sync has
// answered it has no hub tiles and its pages are not in place, so the loading overlay covers it
// until they are.
TEST_F(LobbyKeysAfterRaceTest, ANewLobbyShownBeforeItsSyncStaysUnderTheLoadingOverlay) {
  LobbyFrames frames;
  LobbyScreen* lobby = BackFromTheCareerOverASlowLobby(true, [&] { frames.Watch(Ui()); });
  ASSERT_NE(lobby, nullptr);
  EXPECT_EQ(frames.bare, 0);
  EXPECT_GT(frames.covered, 0);
  EXPECT_TRUE(lobby->InitCompleted());
  EXPECT_FALSE(Ui().IsLoadingShown());
  EventTile* career = lobby->GetEventTile(LobbyPageType::Home, wire::EventType::CAREER);
  ASSERT_NE(career, nullptr);
  EXPECT_EQ(Ui().InputModule()->Selected(), career->GameObject());
}

// A league race opened from its tile on the events page by a registered player with a car, the
// race's scene loaded over the briefing, and back from it to a new lobby on the keys, as its
// result screen's Return leads: the keys stand on the league tile that opened the race, not on
// the page's first tile.
TEST_F(LobbyKeysAfterRaceTest, BackFromARaceOfTheEventsPageTheKeysStandOnTheTileThatOpenedIt) {
  Register();
  ASSERT_FALSE(HasFatalFailure());
  ASSERT_TRUE(TakeFirstCar());
  server_->Control("short_term on 12");
  server_->Control("short_term league");
  ASSERT_TRUE(server_->Control("unlock " + std::to_string(Saves()->Profile()->Id()) +
                               " EVENT_GROUP_LEAGUE_LEADERBOARD")["ok"]);
  // The next start of the game holds the car as its own.
  Quit();
  Launch(true);
  ASSERT_TRUE(Await([&] { return Ui().CurrentSceneName() == "Lobby" && !Client()->Active(); }, 60));
  LobbyOnTop();
  LobbyScreen* first = Ui().GetScreen<LobbyScreen>();
  ASSERT_NE(first, nullptr);
  Press(first->GameObject()->Find("Pages/Page-Home/Hub/NavigationButtons/Button-5"));
  EventTile* league = nullptr;
  ASSERT_TRUE(Await([&] {
    league = first->GetEventTile(LobbyPageType::Career, wire::EventType::LEAGUE_LEADERBOARD);
    auto* tile = league ? league->GetComponent<LobbyTile>() : nullptr;
    return tile && tile->GameObject()->ActiveInHierarchy() && !tile->IsLoading() &&
           !tile->IsLocked() && first->CurrentLobbyPageType() == LobbyPageType::Career &&
           !Client()->Active() && Ui().IsInputEnabled() && first->Shown();
  })) << "no league tile on the events page";
  Frames(30);
  ASSERT_NE(first->GetEventTile(LobbyPageType::Career, wire::EventType::UNDERGROUND_CHALLENGE),
            nullptr);
  Press(league->GameObject());
  // The league's presentation comes over its briefing the first time: closed by the back key.
  EventBriefingLeagueLeaderboardController* briefing = nullptr;
  ASSERT_TRUE(Await([&] {
    briefing = Ui().GetScreen<EventBriefingLeagueLeaderboardController>();
    ScreenController* top = Ui().ActiveScreen();
    const bool calm = top && top->Shown() && Ui().IsInputEnabled() && !Client()->Active();
    if (briefing && top == briefing) return calm;
    if (calm && top != first) {
      Frames(15);
      Escape();
    }
    return false;
  })) << "the league tile opened no briefing; on top: "
      << (Ui().ActiveScreen() ? Ui().ActiveScreen()->GameObject()->Name() : "none");
  Press(briefing->GameObject()->Find("Footer/Button-Race"));
  ASSERT_TRUE(Await([&] { return Ui().CurrentSceneName().rfind("Race", 0) == 0; }, 60))
      << "no race scene; the scene is " << Ui().CurrentSceneName();
  ASSERT_TRUE(Await([&] { return !Ui().IsLoadingShown() && !Client()->Active(); }, 60));
  // The result screen left by Return: the keys are in use as the lobby loads.
  Tap(SDL_SCANCODE_RETURN, SDLK_RETURN);
  Ui().LoadScene(SceneName::Lobby);
  LobbyScreen* lobby = nullptr;
  ASSERT_TRUE(Await(
      [&] {
        lobby = Ui().GetScreen<LobbyScreen>();
        return lobby && lobby->InitCompleted() && Ui().ActiveScreen() == lobby && lobby->Shown() &&
               !Ui().IsLoadingShown() && Ui().IsInputEnabled() && !Client()->Active();
      },
      60));
  Frames(30);
  ASSERT_EQ(lobby->CurrentLobbyPageType(), LobbyPageType::Career);
  EventTile* opener =
      lobby->GetEventTile(LobbyPageType::Career, wire::EventType::LEAGUE_LEADERBOARD);
  ASSERT_NE(opener, nullptr);
  SceneObject* chosen = Ui().InputModule()->Selected();
  ASSERT_NE(chosen, nullptr);
  EXPECT_EQ(chosen, opener->GameObject()) << chosen->Name();
  EXPECT_TRUE(UiFocusLook::Shown());
}

}  // namespace
