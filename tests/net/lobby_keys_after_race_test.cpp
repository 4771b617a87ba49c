// The lobby made again after a career race, with the career opened over it as the race leaves
// it, played by keys: back from the career the keys stand on the hub's career tile, which the
// lobby names once its pages are set up from the server's sync.

#include <gtest/gtest.h>

#include <functional>

#include "career/briefings/event_briefing_base.h"
#include "career/career_screen.h"
#include "engine/runtime/runtime.h"
#include "engine/runtime/scene_object.h"
#include "engine/ui/ui_focus_look.h"
#include "events/clan/event_club_tournament_screen.h"
#include "firstrun/player_manager.h"
#include "lobby/event_tiles.h"
#include "lobby/lobby_screen.h"
#include "lobby/lobby_tile.h"
#include "online_screens_fixture.h"
#include "race/key_driving.h"
#include "race/modes/drag_race.h"
#include "race/results/race_result_screen.h"
#include "race/results/race_statistics.h"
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
  // The next start of the game, which holds the car as its own, with the events page opened by
  // its hub button: the tile of `type` there once it is open and settled, or null. `lobby` is the
  // lobby it stands in.
  EventTile* OpenOnTheEventsPage(wire::EventType type, LobbyScreen*& lobby) {
    Quit();
    Launch(true);
    if (!Await([&] { return Ui().CurrentSceneName() == "Lobby" && !Client()->Active(); }, 60))
      return nullptr;
    LobbyOnTop();
    LobbyScreen* shown = lobby = Ui().GetScreen<LobbyScreen>();
    if (!shown) return nullptr;
    Press(shown->GameObject()->Find("Pages/Page-Home/Hub/NavigationButtons/Button-5"));
    EventTile* event = nullptr;
    if (!Await([&] {
          event = shown->GetEventTile(LobbyPageType::Career, type);
          auto* tile = event ? event->GetComponent<LobbyTile>() : nullptr;
          return tile && tile->GameObject()->ActiveInHierarchy() && !tile->IsLoading() &&
                 !tile->IsLocked() && shown->CurrentLobbyPageType() == LobbyPageType::Career &&
                 !Client()->Active() && Ui().IsInputEnabled() && shown->Shown();
        }))
      return nullptr;
    Frames(30);
    return event;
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
  LobbyScreen* first = nullptr;
  EventTile* league = OpenOnTheEventsPage(wire::EventType::LEAGUE_LEADERBOARD, first);
  ASSERT_NE(league, nullptr) << "no league tile on the events page";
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

// A club member who plays the club tournament by keys alone: the tile on the events page, the
// briefing's RACE, the race itself against the server's rival, and the result's CONTINUE.
class LobbyKeysAfterAClubRaceTest : public race::testing::DrivingByKeys<LobbyKeysAfterRaceTest> {
 protected:
  // Taps `key` until the keys stand on `target`, at most `times` times.
  bool KeysTo(SceneObject* target, SDL_Scancode code, SDL_Keycode sym, int times) {
    for (int i = 0; i < times && Ui().InputModule()->Selected() != target; ++i) {
      Tap(code, sym);
      Frames(10);
    }
    return Ui().InputModule()->Selected() == target;
  }
  bool Calm(ScreenController* screen) {
    return screen && Ui().ActiveScreen() == screen && screen->Shown() && Ui().IsInputEnabled() &&
           !Ui().IsLoadingShown() && !Client()->Active();
  }
};

// Back from a club race won by keys and left by Return on its result's CONTINUE, the new lobby
// comes up under the loading overlay before its pages are built from the sync, and the first
// control it holds then is the league tile of the page's template: the keys stand on the club
// tile that opened the race once the pages are built, not on that stand-in.
TEST_F(LobbyKeysAfterAClubRaceTest, WonAndLeftByContinueTheRingStandsOnTheClubTile) {
  Register();
  ASSERT_FALSE(HasFatalFailure());
  ASSERT_TRUE(TakeFirstCar());
  const std::string id = std::to_string(Saves()->Profile()->Id());
  ASSERT_TRUE(server_->Control("unlock " + id +
                               " EVENT_GROUP_DAILY CLANS EVENT_GROUP_LEAGUE_LEADERBOARD")["ok"]);
  auto owner = New<Object>();
  bool joined = false;
  DependencyInjector::Resolve<PlayerManager>()->SetClan(2, {{Keep{owner}, [&] { joined = true; }}});
  ASSERT_TRUE(Await([&] { return joined && !Client()->Active(); }));
  LobbyScreen* first = nullptr;
  EventTile* club = OpenOnTheEventsPage(wire::EventType::CLAN_TOURNAMENT, first);
  ASSERT_NE(club, nullptr) << "no open club tile on the events page";
  ASSERT_TRUE(KeysTo(club->GameObject(), SDL_SCANCODE_RIGHT, SDLK_RIGHT, 12))
      << "the keys do not reach the club tile";
  Tap(SDL_SCANCODE_RETURN, SDLK_RETURN);
  EventClubTournamentScreen* briefing = nullptr;
  ASSERT_TRUE(Await([&] {
    briefing = Ui().GetScreen<EventClubTournamentScreen>();
    return Calm(briefing);
  })) << "the club tile opened no briefing";
  Frames(15);
  ASSERT_TRUE(
      KeysTo(briefing->GameObject()->Find("Footer/Button-Race"), SDL_SCANCODE_RIGHT, SDLK_RIGHT, 4))
      << "the briefing's keys are not on RACE";
  Tap(SDL_SCANCODE_RETURN, SDLK_RETURN);
  auto race = [&]() -> DragRace* {
    Scene* scene = Runtime::Current()->ActiveScene();
    if (!scene || Ui().CurrentSceneName().rfind("Race", 0) != 0) return nullptr;
    for (const Ptr<SceneObject>& root : scene->Roots())
      if (auto* found = root->GetComponentInChildren<DragRace>(true)) return found;
    return nullptr;
  };
  ASSERT_TRUE(Await(
      [&] {
        DragRace* r = race();
        return r && r->PlayerController && r->PlayerController->FirstAccelCallback;
      },
      60))
      << "no race under way; the scene is " << Ui().CurrentSceneName();
  RaceResultScreen* result = nullptr;
  auto resultUp = [&] {
    result = Ui().GetScreen<RaceResultScreen>();
    return Calm(result);
  };
  DriveByKeys(race(), resultUp);
  ASSERT_TRUE(Await(resultUp, 60)) << "no race result";
  ASSERT_TRUE(race()->PlayerStatistics && race()->PlayerStatistics->Winner) << "the race was lost";
  Frames(60);
  ASSERT_EQ(Ui().InputModule()->Selected(), result->continueButton.get())
      << "the result's keys are not on CONTINUE";
  // The lobby's first answers come late, as a window's do: the new lobby is shown under the
  // overlay before they have come.
  server_->Control("fault delay 1.5 4");
  Tap(SDL_SCANCODE_RETURN, SDLK_RETURN);
  LobbyScreen* lobby = nullptr;
  // Shown before its answers, the new lobby holds only its template's tiles, the league tile
  // first among them. In a window the scene's overlay goes down once in that while (the lobby's
  // own showing takes it down before the lobby covers itself again), and the keys, in use, take
  // that first tile, as a screen without a choice of its own gives them: here they are put there
  // as the window's frames put them.
  ASSERT_TRUE(Await([&] {
    lobby = Ui().CurrentSceneName() == "Lobby" ? Ui().GetScreen<LobbyScreen>() : nullptr;
    return lobby && lobby->Shown() && Ui().ActiveScreen() == lobby;
  })) << "no new lobby";
  ASSERT_FALSE(lobby->InitCompleted()) << "the lobby's answers came before it was shown";
  SceneObject* standIn = lobby->GameObject()->FindDeep("EventTile-LEAGUE_LEADERBOARD");
  ASSERT_TRUE(standIn && standIn->ActiveInHierarchy());
  Ui().InputModule()->SetSelected(standIn);
  ASSERT_TRUE(Await(
      [&] {
        lobby = Ui().GetScreen<LobbyScreen>();
        return Ui().CurrentSceneName() == "Lobby" && lobby && lobby->InitCompleted() && Calm(lobby);
      },
      60))
      << "CONTINUE led back to no lobby; the scene is " << Ui().CurrentSceneName() << ", on top "
      << (Ui().ActiveScreen() ? Ui().ActiveScreen()->GameObject()->Name() : "nothing");
  Frames(30);
  ASSERT_EQ(lobby->CurrentLobbyPageType(), LobbyPageType::Career);
  EventTile* again = lobby->GetEventTile(LobbyPageType::Career, wire::EventType::CLAN_TOURNAMENT);
  ASSERT_NE(again, nullptr);
  SceneObject* chosen = Ui().InputModule()->Selected();
  ASSERT_NE(chosen, nullptr);
  EXPECT_EQ(chosen, again->GameObject()) << "the ring stands on " << chosen->Name();
  EXPECT_TRUE(UiFocusLook::Shown());
}

}  // namespace
