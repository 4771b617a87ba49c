// Back in the lobby from a screen, popup or page that one of its controls opened, the keys stand
// on that control again, whether the keys or the mouse opened it.
#include <SDL.h>
#include <gtest/gtest.h>

#include <string>

#include "../career/offline_lobby_fixture.h"
#include "../ui/virtual_pad.h"
#include "core/input/gamepad_input.h"
#include "engine/runtime/scene_object.h"
#include "engine/ui/ui_selectable.h"
#include "engine/ui/ui_text.h"
#include "lobby/lobby_screen.h"
#include "lobby/top_panel.h"
#include "player/settings.h"
#include "ui/canvas/canvas_input_module.h"
#include "ui/screens/ui_manager.h"

namespace {

class LobbyReturnTest : public career_testing::OfflineLobbyTest {
 protected:
  LobbyScreen* Lobby() { return Ui().GetScreen<LobbyScreen>(); }
  std::string PathOf(SceneObject* o) {
    std::string path;
    for (; o; o = o->Parent()) path = path.empty() ? o->Name() : o->Name() + "/" + path;
    return path.empty() ? "(none)" : path;
  }
};

// Where the lobby stands: the screen on top and, while that is the lobby, its page.
std::string Where(UIManager& ui) {
  ScreenController* top = ui.ActiveScreen();
  if (!top) return "(nothing)";
  auto* lobby = dynamic_cast<LobbyScreen*>(top);
  if (!lobby) return top->GameObject()->Name();
  return "lobby page " + std::string(EnumName(lobby->CurrentLobbyPageType()));
}

TEST_F(LobbyReturnTest, BackInTheLobbyTheKeysStandOnTheControlThatOpenedTheWayOut) {
  struct Case {
    const char* control;  // under the lobby, or under the top bar after "top:"
  } cases[] = {
      {"Racer"},
      {"Manager"},
      {"Promoter"},
      {"Tile-MyCars"},
      {"Tile-Crates"},
      {"Tile-FreeGifts"},
      {"Tile-LuckyWheel"},
      {"Button-FreeGift"},
      {"Button-4"},
      {"Button-5"},
      {"Button-6"},
      {"Button-AdQuest"},
      {"top:Button-Back"},
      {"top:Button-CarInfo"},
      {"top:Button-PremiumShop"},
      {"top:Button-Mail"},
  };
  Frames(30);
  const auto find = [&](const std::string& name) -> SceneObject* {
    if (name.rfind("top:", 0) == 0) {
      auto* bar = Ui().GetTopPanel<TopPanel>();
      return bar ? bar->GameObject()->FindDeep(name.substr(4)) : nullptr;
    }
    LobbyScreen* lobby = Lobby();
    return lobby ? lobby->GameObject()->FindDeep(name) : nullptr;
  };
  const auto home = [&] {
    LobbyScreen* lobby = Lobby();
    return lobby && lobby->Shown() && Ui().ActiveScreen() == lobby && Ui().IsInputEnabled() &&
           !Ui().IsLoadingShown() && lobby->CurrentLobbyPageType() == LobbyPageType::Home;
  };
  // Opened by the keys, which may then leave the screen for the shared top bar before going
  // back, or by the mouse.
  enum class Way { Keys, KeysThenTopBar, Mouse };
  for (Way way : {Way::Keys, Way::KeysThenTopBar, Way::Mouse}) {
    const bool byKeys = way != Way::Mouse;
    for (const Case& c : cases) {
      SCOPED_TRACE(std::string(c.control) + (way == Way::Mouse ? " by the mouse"
                                             : way == Way::KeysThenTopBar
                                                 ? " by the keys, left on the top bar"
                                                 : " by the keys"));
      ASSERT_TRUE(Until(home));
      Frames(20);
      SceneObject* opener = find(c.control);
      ASSERT_NE(opener, nullptr);
      if (!opener->GetComponent<UiSelectable>()) {
        auto under = opener->GetComponentsInChildren<UiSelectable>();
        ASSERT_FALSE(under.empty());
        opener = under.front()->GameObject();
      }
      const std::string path = PathOf(opener);
      const std::string before = Where(Ui());
      if (byKeys) {
        Ui().InputModule()->SetSelected(opener);
        Tap(SDL_SCANCODE_RETURN, SDLK_RETURN);
      } else {
        Click(opener);
      }
      ASSERT_TRUE(Until([&] { return Where(Ui()) != before && Ui().IsInputEnabled(); }));
      Frames(30);
      const std::string opened = Where(Ui());
      if (way == Way::KeysThenTopBar) {
        // As an arrow up from the screen's first row leads there.
        auto* bar = Ui().GetTopPanel<TopPanel>();
        SceneObject* back = bar ? bar->GameObject()->FindDeep("Button-Back") : nullptr;
        if (back && back->ActiveInHierarchy()) Ui().InputModule()->SetSelected(back);
      }
      for (int i = 0; i < 4 && !home(); ++i) {
        Escape();
        Until(home);
      }
      ASSERT_TRUE(Until(home)) << "left " << opened << ", now on " << Where(Ui());
      Frames(20);
      SceneObject* again = find(c.control);
      if (again && !again->GetComponent<UiSelectable>())
        again = again->GetComponentsInChildren<UiSelectable>().front()->GameObject();
      if (byKeys) {
        EXPECT_EQ(PathOf(Ui().InputModule()->Selected()), path) << "back from " << opened;
      } else {
        // The first key after the mouse shows the ring on the control the mouse pressed.
        Tap(SDL_SCANCODE_RETURN, SDLK_RETURN);
        Until([&] {
          return Ui().InputModule()->Selected() == again || Where(Ui()) != "lobby page Home";
        });
        if (Ui().InputModule()->Selected() != again) Until([&] { return Where(Ui()) == opened; });
        EXPECT_TRUE(Where(Ui()) == opened || Ui().InputModule()->Selected() == again)
            << "back from " << opened << ", Return took the keys to "
            << PathOf(Ui().InputModule()->Selected()) << " (" << Where(Ui()) << ")";
        for (int i = 0; i < 4 && !home(); ++i) {
          Escape();
          Until(home);
        }
      }
    }
  }
}

// The race badge on the navigation bar, as the player reads it: its number, or hidden.
std::string RaceBadge(LobbyScreen& lobby) {
  SceneObject* badge = lobby.raceNotificationGO.get();
  UiText* label = lobby.raceNotificationLabel.get();
  if (!badge || !label) return "(none)";
  return badge->ActiveInHierarchy() ? label->Text() : "(hidden)";
}

// UPGRADES leaves for the garage scene, and the lobby is built anew on the garage page on the
// way back, its hub set up but never shown; MECHANIC opens over the lobby. Either way the race
// badge still counts the hub's car series NEW mark, as it did before, by whichever way the
// player came back.
TEST_F(LobbyReturnTest, TheRaceBadgeCountsTheSameBackFromTheGarageScene) {
  ui::testing::VirtualPad pad(*input_, runtime_);
  enum class Way { Escape, PadB, BackButton };
  struct Case {
    const char* tile;
    Way way;
  } cases[] = {{"Tile-Upgrades", Way::Escape},
               {"Tile-Upgrades", Way::PadB},
               {"Tile-Upgrades", Way::BackButton},
               {"Tile-Mechanic", Way::Escape},
               {"Tile-Upgrades", Way::Escape}};
  // In the lobby, which takes input, come to rest on its garage page.
  const auto onGarage = [&] {
    LobbyScreen* lobby = Lobby();
    return lobby && lobby->Shown() && lobby->InitCompleted() && Ui().ActiveScreen() == lobby &&
           Ui().IsInputEnabled() && !Ui().IsLoadingShown() &&
           lobby->CurrentLobbyPageType() == LobbyPageType::Garage &&
           DependencyInjector::Resolve<Settings>()->LastLobbyPageIndex ==
               LobbyScreen::GaragePageIndex;
  };
  ASSERT_TRUE(Until([&] { return Lobby() && Lobby()->InitCompleted(); }));
  Frames(20);
  // The hub is shown first, so every tile on it has been updated.
  const std::string counted = RaceBadge(*Lobby());
  ASSERT_NE(counted, "(none)");
  ASSERT_NE(counted, "(hidden)") << "the offline player has news on the hub";
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.tile) + (c.way == Way::Escape ? " left by Escape"
                                        : c.way == Way::PadB ? " left by the pad's B"
                                                             : " left by the back button"));
    Lobby()->GoToPageByType(LobbyPageType::Garage);
    ASSERT_TRUE(Until([&] { return onGarage(); }));
    Frames(20);
    EXPECT_EQ(RaceBadge(*Lobby()), counted) << "before the trip";
    SceneObject* tile = Lobby()->GameObject()->FindDeep(c.tile);
    ASSERT_NE(tile, nullptr);
    Click(tile);
    ASSERT_TRUE(Until([&] {
      ScreenController* top = Ui().ActiveScreen();
      return top && top != Lobby() && top->Shown() && Ui().IsInputEnabled() &&
             !Ui().IsLoadingShown();
    })) << "nothing opened";
    Frames(30);
    const std::string opened = Where(Ui());
    for (int i = 0; i < 4 && !onGarage(); ++i) {
      if (c.way == Way::Escape) {
        Escape();
      } else if (c.way == Way::PadB) {
        pad.Press(SDL_CONTROLLER_BUTTON_B);
      } else {
        auto* bar = Ui().GetTopPanel<TopPanel>();
        SceneObject* back = bar ? bar->GameObject()->FindDeep("Button-Back") : nullptr;
        ASSERT_NE(back, nullptr);
        Click(back);
      }
      Until([&] { return onGarage(); });
    }
    ASSERT_TRUE(onGarage()) << "left " << opened << ", now on " << Where(Ui());
    EXPECT_EQ(RaceBadge(*Lobby()), counted) << "back from " << opened;
    Frames(30);
    EXPECT_EQ(RaceBadge(*Lobby()), counted) << "a moment after coming back from " << opened;
  }
  pad.Detach();
  GamepadInput::ResetForTests();
}

}  // namespace
