// The lobby made again after a career race, with the career opened over it as the race leaves
// it, played by keys: back from the career the keys stand on the hub's career tile, which the
// lobby names once its pages are set up from the server's sync.

#include <gtest/gtest.h>

#include "career/career_screen.h"
#include "engine/runtime/scene_object.h"
#include "lobby/event_tiles.h"
#include "lobby/lobby_screen.h"
#include "online_screens_fixture.h"
#include "ui/canvas/canvas_input_module.h"
#include "ui/screens/scene_name.h"
#include "ui/screens/ui_manager.h"
#include "wire/EventType.h"

namespace {

class LobbyKeysAfterRaceTest : public net::testing::OnlineScreensTest {};

TEST_F(LobbyKeysAfterRaceTest, BackFromTheCareerOverANewLobbyTheKeysStandOnTheCareerTile) {
  Register();
  ASSERT_FALSE(HasFatalFailure());
  LobbyOnTop();
  // The player is on the keys, as after a race left by Return and Escape.
  Tap(SDL_SCANCODE_RIGHT, SDLK_RIGHT);
  Frames(5);
  Tap(SDL_SCANCODE_LEFT, SDLK_LEFT);
  Frames(5);
  ASSERT_TRUE(Ui().InputModule()->KeysInUse());
  LobbyScreen* first = Ui().GetScreen<LobbyScreen>();
  ASSERT_EQ(Ui().InputModule()->Selected(),
            first->GetEventTile(LobbyPageType::Home, wire::EventType::CAREER)->GameObject());
  // The new lobby's first request is answered late, as over a slow line: it shows before its
  // pages are set up.
  server_->Control("fault delay 1.5");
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
  ASSERT_TRUE(Await([&] {
    auto* career = Ui().GetScreen<CareerScreen>();
    return career && career->Shown() && calm();
  }));
  LobbyScreen* lobby = nullptr;
  ASSERT_TRUE(Await([&] {
    lobby = Ui().GetScreen<LobbyScreen>();
    if (lobby && Ui().ActiveScreen() == lobby && lobby->Shown() && calm() &&
        lobby->GetEventTile(LobbyPageType::Home, wire::EventType::CAREER))
      return true;
    if (calm() && Ui().ActiveScreen() && Ui().ActiveScreen()->Shown()) {
      Frames(15);
      Escape();
    }
    return false;
  }));
  Frames(30);
  EventTile* career = lobby->GetEventTile(LobbyPageType::Home, wire::EventType::CAREER);
  ASSERT_NE(career, nullptr);
  SceneObject* chosen = Ui().InputModule()->Selected();
  ASSERT_NE(chosen, nullptr);
  EXPECT_EQ(chosen, career->GameObject()) << chosen->Name();
}

}  // namespace
