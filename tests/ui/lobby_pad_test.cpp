// The lobby and the popups it opens, played by a pad of SDL's own: A presses the chosen control,
// B goes back, and every popup and screen on the way gives way to the one below it until the
// lobby's home page takes input again.
#include <SDL.h>
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "../career/offline_lobby_fixture.h"
#include "career/career_screen.h"
#include "cars/garage/garage_screen.h"
#include "core/input/gamepad_input.h"
#include "engine/runtime/scene_object.h"
#include "engine/ui/ui_controls.h"
#include "engine/ui/ui_selectable.h"
#include "events/league/league_tournament_screen.h"
#include "lobby/event_tiles.h"
#include "lobby/lobby_pages.h"
#include "lobby/lobby_screen.h"
#include "lobby/lobby_tile.h"
#include "lobby/side_panels.h"
#include "lobby/top_panel.h"
#include "player/profile.h"
#include "player/settings.h"
#include "realtime/modes/rtm_event_element.h"
#include "realtime/modes/rtm_leaderboard_screen.h"
#include "realtime/modes/rtm_select_screen.h"
#include "shop/screens/shop_scroll_main_screen.h"
#include "social/profile/profile_screen.h"
#include "ui/canvas/canvas_input_module.h"
#include "ui/canvas/scroll_snap_rect.h"
#include "ui/screens/ui_manager.h"
#include "ui/virtual_pad.h"
#include "upgrades/crew/crew_manager.h"
#include "upgrades/crew/crew_racer_screen.h"
#include "upgrades/crew/promoter_controller.h"
#include "upgrades/crew/vm_crew_manager.h"
#include "wire/CrewMember.h"
#include "wire/CrewSpeciality.h"
#include "wire/EventType.h"
#include "wire/Profile.h"

namespace {

class LobbyPadTest : public career_testing::OfflineLobbyTest {
 protected:
  void SetUp() override {
    OfflineLobbyTest::SetUp();
    pad_ = std::make_unique<ui::testing::VirtualPad>(*input_, runtime_);
  }
  void TearDown() override {
    pad_ = nullptr;
    GamepadInput::ResetForTests();
    OfflineLobbyTest::TearDown();
  }
  LobbyScreen& Lobby() { return *Ui().GetScreen<LobbyScreen>(); }
  bool Ready(ScreenController* screen) {
    return screen && screen->Shown() && Ui().IsInputEnabled() && !Ui().IsLoadingShown();
  }
  bool HomeTakesInput() {
    auto* lobby = Ui().GetScreen<LobbyScreen>();
    return Ready(lobby) && Ui().ActiveScreen() == lobby &&
           lobby->CurrentLobbyPageType() == LobbyPageType::Home;
  }
  // The pad's choice goes to the control (the object itself or the first one under it), and A
  // presses it.
  void PressWithA(SceneObject* object) {
    ASSERT_NE(object, nullptr);
    Frames(20);
    UiSelectable* control = object->GetComponent<UiSelectable>();
    if (!control) {
      auto under = object->GetComponentsInChildren<UiSelectable>();
      ASSERT_FALSE(under.empty()) << object->Name() << " has no control";
      control = under.front();
    }
    Ui().InputModule()->SetSelected(control->GameObject());
    pad_->Press(SDL_CONTROLLER_BUTTON_A);
  }
  template <class T>
  T* Opened() {
    T* screen = nullptr;
    EXPECT_TRUE(Until([&] {
      screen = Ui().GetScreen<T>();
      return Ready(screen);
    }));
    return screen;
  }
  template <class T>
  bool ClosedByB() {
    Frames(20);
    pad_->Press(SDL_CONTROLLER_BUTTON_B);
    return Until([&] { return !Ui().DoesScreenExist<T>() && Ui().IsInputEnabled(); });
  }
  void Awake(wire::CrewSpeciality speciality) {
    DependencyInjector::Resolve<Settings>()
        ->Profile()
        ->Thrift()
        ->Crew()
        ->At(speciality)
        ->SetLastUseTime(0);
  }
  std::unique_ptr<ui::testing::VirtualPad> pad_;
};

// The crew's three popups open by A on their buttons and close by B, each leaving the lobby's
// home page to take input.
TEST_F(LobbyPadTest, TheCrewPopupsOpenByAAndCloseByB) {
  for (auto s :
       {wire::CrewSpeciality::MANAGER, wire::CrewSpeciality::PROMOTER, wire::CrewSpeciality::RACER})
    Awake(s);
  PressWithA(Lobby().GameObject()->FindDeep("Manager"));
  ASSERT_NE(Opened<VMCrewManager>(), nullptr);
  EXPECT_TRUE(ClosedByB<VMCrewManager>()) << "the manager's popup stays";
  EXPECT_TRUE(Until([&] { return HomeTakesInput(); }));

  PressWithA(Lobby().GameObject()->FindDeep("Promoter"));
  ASSERT_NE(Opened<PromoterController>(), nullptr);
  EXPECT_TRUE(ClosedByB<PromoterController>()) << "the promoter's popup stays";
  EXPECT_TRUE(Until([&] { return HomeTakesInput(); }));

  PressWithA(Lobby().GameObject()->FindDeep("Racer"));
  ASSERT_NE(Opened<CrewRacerScreen>(), nullptr);
  EXPECT_TRUE(ClosedByB<CrewRacerScreen>()) << "the racer's screen stays";
  EXPECT_TRUE(Until([&] { return HomeTakesInput(); }));
}

// Online events, the live races and their league tables by A; B leaves each in turn and the
// lobby comes back to its home page.
TEST_F(LobbyPadTest, TheLeagueTablesOfTheLiveRacesAreReachedByAAndLeftByB) {
  PressWithA(Lobby().GameObject()->FindDeep("Button-4"));
  ASSERT_TRUE(Until(
      [&] { return Ready(&Lobby()) && Lobby().CurrentLobbyPageType() == LobbyPageType::Seasons; }));
  EventTile* live = Lobby().GetEventTile(LobbyPageType::Seasons, wire::EventType::REALTIME_BET);
  ASSERT_NE(live, nullptr);
  PressWithA(live->GameObject());
  RTMSelectScreen* select = Opened<RTMSelectScreen>();
  ASSERT_NE(select, nullptr);
  PressWithA(select->DragEvent()->GameObject()->Find("Footer/Leaderboard"));
  ASSERT_NE(Opened<RTMLeaderboardScreen>(), nullptr);
  EXPECT_TRUE(ClosedByB<RTMLeaderboardScreen>()) << "the league tables stay";
  ASSERT_TRUE(Until([&] { return Ready(Ui().GetScreen<RTMSelectScreen>()); }));
  EXPECT_TRUE(ClosedByB<RTMSelectScreen>()) << "the live races stay";
  ASSERT_TRUE(Until(
      [&] { return Ready(&Lobby()) && Lobby().CurrentLobbyPageType() == LobbyPageType::Seasons; }));
  Frames(20);
  pad_->Press(SDL_CONTROLLER_BUTTON_B);
  EXPECT_TRUE(Until([&] { return HomeTakesInput(); })) << "back leaves the events page";
}

// Each of the lobby's ways out is left again by B alone: the garage's own scene, the career, the
// career page of events, and the store and garage pages, whose back opens the profile, which B
// closes again.
TEST_F(LobbyPadTest, TheGarageCareerAndEveryPageAreLeftByB) {
  PressWithA(Lobby().GameObject()->FindDeep("Tile-MyCars"));
  ASSERT_TRUE(Until([&] {
    auto* garage = Ui().GetScreen<GarageScreen>();
    return Ready(garage) && !garage->Loading();
  }));
  Frames(20);
  pad_->Press(SDL_CONTROLLER_BUTTON_B);
  ASSERT_TRUE(Until([&] { return !Ui().GetScreen<GarageScreen>() && HomeTakesInput(); }))
      << "the garage stays";

  PressWithA(Lobby().GameObject()->FindDeep("EventTile-CAREER"));
  ASSERT_NE(Opened<CareerScreen>(), nullptr);
  EXPECT_TRUE(ClosedByB<CareerScreen>()) << "the career stays";
  ASSERT_TRUE(Until([&] { return HomeTakesInput(); }));

  PressWithA(Lobby().GameObject()->FindDeep("Button-5"));
  ASSERT_TRUE(Until(
      [&] { return Ready(&Lobby()) && Lobby().CurrentLobbyPageType() == LobbyPageType::Career; }));
  Frames(20);
  pad_->Press(SDL_CONTROLLER_BUTTON_B);
  EXPECT_TRUE(Until([&] { return HomeTakesInput(); })) << "back leaves the career page";

  for (UiButton* bar : {Lobby().storePageButton.get(), Lobby().garagePageButton.get()}) {
    ASSERT_NE(bar, nullptr);
    PressWithA(bar->GameObject());
    ASSERT_TRUE(Until(
        [&] { return Ready(&Lobby()) && Lobby().CurrentLobbyPageType() != LobbyPageType::Home; }));
    const LobbyPageType page = Lobby().CurrentLobbyPageType();
    Frames(20);
    pad_->Press(SDL_CONTROLLER_BUTTON_B);
    ASSERT_NE(Opened<ProfileScreen>(), nullptr) << bar->GameObject()->Name();
    EXPECT_TRUE(ClosedByB<ProfileScreen>()) << "the profile stays";
    EXPECT_TRUE(Until([&] {
      return Ready(&Lobby()) && Ui().ActiveScreen() == &Lobby() &&
             Lobby().CurrentLobbyPageType() == page;
    }));
    PressWithA(Lobby().racePageButton->GameObject());
    ASSERT_TRUE(Until([&] { return HomeTakesInput(); }));
  }
}

// The events page's arrows follow its tiles as they stand: right from the season goes over the
// tall team tile to the rumble, down from the rumble to the live tile below it and on to the
// season's standings, and up and left from the live tile lead back the same way.
TEST_F(LobbyPadTest, TheEventsPagesArrowsReachEveryTileInTheOrderTheyStand) {
  PressWithA(Lobby().GameObject()->FindDeep("Button-4"));
  ASSERT_TRUE(Until([&] {
    return Ready(&Lobby()) && Ui().ActiveScreen() == &Lobby() &&
           Lobby().CurrentLobbyPageType() == LobbyPageType::Seasons;
  }));
  auto control = [&](wire::EventType type) -> SceneObject* {
    EventTile* tile = Lobby().GetEventTile(LobbyPageType::Seasons, type);
    if (!tile) return nullptr;
    auto* own = tile->GameObject()->GetComponent<UiSelectable>();
    if (own) return own->GameObject();
    auto under = tile->GameObject()->GetComponentsInChildren<UiSelectable>();
    return under.empty() ? nullptr : under.front()->GameObject();
  };
  using wire::EventType;
  SceneObject* season = control(EventType::SEASON);
  ASSERT_NE(season, nullptr);
  Frames(20);
  Ui().InputModule()->SetSelected(season);
  const struct {
    SDL_Scancode code;
    SDL_Keycode sym;
    EventType to;
  } steps[] = {
      {SDL_SCANCODE_RIGHT, SDLK_RIGHT, EventType::TEAM_TOURNAMENT},
      {SDL_SCANCODE_RIGHT, SDLK_RIGHT, EventType::RUMBLE},
      {SDL_SCANCODE_DOWN, SDLK_DOWN, EventType::REALTIME_BET},
      {SDL_SCANCODE_UP, SDLK_UP, EventType::RUMBLE},
      {SDL_SCANCODE_DOWN, SDLK_DOWN, EventType::REALTIME_BET},
      {SDL_SCANCODE_LEFT, SDLK_LEFT, EventType::TEAM_TOURNAMENT},
  };
  for (const auto& step : steps) {
    SCOPED_TRACE(wire::EnumName(step.to));
    Tap(step.code, step.sym);
    Frames(5);
    EXPECT_EQ(Ui().InputModule()->Selected(), control(step.to));
  }
  // Down from the live tile is the standings below the row.
  Ui().InputModule()->SetSelected(control(EventType::REALTIME_BET));
  Tap(SDL_SCANCODE_DOWN, SDLK_DOWN);
  Frames(5);
  SceneObject* standings = Ui().InputModule()->Selected();
  ASSERT_NE(standings, nullptr);
  EXPECT_NE(standings->GetComponentInParent<LobbySeasonLeaderboardTile>(), nullptr)
      << standings->Name();
}

// The season and the drift season open their league tournaments by A, and B brings the events
// page back each time.
TEST_F(LobbyPadTest, TheSeasonsLeagueTournamentsAreLeftByB) {
  PressWithA(Lobby().GameObject()->FindDeep("Button-4"));
  for (auto type : {wire::EventType::SEASON, wire::EventType::DRIFT_SEASON}) {
    ASSERT_TRUE(Until([&] {
      return Ready(&Lobby()) && Ui().ActiveScreen() == &Lobby() &&
             Lobby().CurrentLobbyPageType() == LobbyPageType::Seasons;
    }));
    EventTile* season = Lobby().GetEventTile(LobbyPageType::Seasons, type);
    ASSERT_NE(season, nullptr) << wire::EnumName(type);
    PressWithA(season->GameObject());
    ASSERT_NE(Opened<LeagueTournamentScreen>(), nullptr) << wire::EnumName(type);
    EXPECT_TRUE(ClosedByB<LeagueTournamentScreen>()) << wire::EnumName(type) << " stays";
  }
}

// Every control of the lobby's bottom row is reached by the arrow keys, one after the other from
// the racer to the ad quest and back again, and each one the ring stands on is the one a click on
// that spot would press.
TEST_F(LobbyPadTest, TheBottomRowIsWalkedByTheArrowKeysBothWays) {
  ASSERT_TRUE(Until([&] { return HomeTakesInput(); }));
  Frames(20);
  SceneObject* lobby = Lobby().GameObject();
  const std::vector<std::string> row = {"Racer",    "Manager",  "Promoter",      "Button-1",
                                        "Button-3", "Button-2", "Button-AdQuest"};
  auto chosen = [&] {
    SceneObject* o = Ui().InputModule()->Selected();
    return o ? o->Name() : std::string("<none>");
  };
  for (const std::string& name : row) {
    SceneObject* o = lobby->FindDeep(name);
    ASSERT_NE(o, nullptr) << name;
    EXPECT_TRUE(Ui().InputModule()->IsRaycastable(o)) << name << " is covered where it is drawn";
  }
  Ui().InputModule()->SetSelected(lobby->FindDeep("Racer"));
  for (std::size_t i = 1; i < row.size(); ++i) {
    Tap(SDL_SCANCODE_RIGHT, SDLK_RIGHT);
    Frames(3);
    EXPECT_EQ(chosen(), row[i]) << "Right from " << row[i - 1];
  }
  for (std::size_t i = row.size() - 1; i > 0; --i) {
    Tap(SDL_SCANCODE_LEFT, SDLK_LEFT);
    Frames(3);
    EXPECT_EQ(chosen(), row[i - 1]) << "Left from " << row[i];
  }
}

}  // namespace

namespace {

// Left and right turn the lobby's page only where the ring stands on a tile of the page with
// nothing further that way: the top bar's profile button, which has nothing to its left, keeps
// the ring and leaves the page where it is, while the home page's garage tile, at the page's
// left edge, turns it to the store.
TEST_F(LobbyPadTest, LeftTurnsThePageOnlyFromTheEdgeOfAPage) {
  ASSERT_TRUE(Until([&] { return HomeTakesInput(); }));
  Frames(20);
  TopPanel* bar = Ui().GetTopPanel();
  ASSERT_NE(bar, nullptr);
  SceneObject* profile = bar->GameObject()->FindDeep("Button-Back");
  ASSERT_NE(profile, nullptr);
  ASSERT_TRUE(Ui().InputModule()->IsRaycastable(profile));
  Ui().InputModule()->SetSelected(profile);
  for (int press = 0; press < 2; ++press) {
    Tap(SDL_SCANCODE_LEFT, SDLK_LEFT);
    Frames(5);
    // The page a turn heads for, before its glide has arrived.
    EXPECT_EQ(Lobby().scrollSnapRect->CurrentPage(), LobbyScreen::RacePageIndex)
        << "press " << press;
    Frames(60);
    EXPECT_EQ(Lobby().CurrentLobbyPageType(), LobbyPageType::Home) << "press " << press;
    EXPECT_EQ(Ui().InputModule()->Selected(), profile) << "press " << press;
  }

  SceneObject* garage = Lobby().GameObject()->FindDeep("Tile-MyCars");
  ASSERT_NE(garage, nullptr);
  auto* control = garage->GetComponent<UiSelectable>();
  if (!control) control = garage->GetComponentsInChildren<UiSelectable>().front();
  Ui().InputModule()->SetSelected(control->GameObject());
  // The first Left finds nothing further on the page and the ring stays; the next one turns it.
  Tap(SDL_SCANCODE_LEFT, SDLK_LEFT);
  Frames(5);
  EXPECT_EQ(Ui().InputModule()->Selected(), control->GameObject());
  Tap(SDL_SCANCODE_LEFT, SDLK_LEFT);
  EXPECT_TRUE(Until([&] { return Lobby().ActivePage() == LobbyScreen::StorePageIndex; }))
      << "the page stays at " << Lobby().ActivePage();
}

}  // namespace

namespace {

// On the garage page the keys stay on it: Up from the GARAGE tab rings a tile of the page's bottom
// row, and Left from there walks the row, leaving the page where it is with the ring in sight.
TEST_F(LobbyPadTest, UpFromTheGarageTabAndLeftStayOnTheGaragePage) {
  ASSERT_TRUE(Until([&] { return HomeTakesInput(); }));
  Frames(20);
  SceneObject* lobby = Lobby().GameObject();
  SceneObject* tab = Lobby().garagePageButton->GameObject();
  Ui().InputModule()->SetSelected(lobby->FindDeep("Button-3"));
  Tap(SDL_SCANCODE_RIGHT, SDLK_RIGHT);
  Frames(3);
  ASSERT_EQ(Ui().InputModule()->Selected(), tab);
  Tap(SDL_SCANCODE_RETURN, SDLK_RETURN);
  ASSERT_TRUE(Until([&] {
    return Lobby().ActivePage() == LobbyScreen::GaragePageIndex && Ui().IsInputEnabled();
  }));
  Frames(60);
  SceneObject* page = lobby->FindDeep("Page-Garage");
  ASSERT_NE(page, nullptr);
  auto onThePage = [&](SceneObject* o) {
    for (; o; o = o->Parent())
      if (o == page) return true;
    return false;
  };
  auto name = [&] {
    SceneObject* o = Ui().InputModule()->Selected();
    return o ? o->Path() : std::string("<none>");
  };
  Ui().InputModule()->SetSelected(tab);
  Tap(SDL_SCANCODE_UP, SDLK_UP);
  Frames(5);
  SceneObject* up = Ui().InputModule()->Selected();
  EXPECT_TRUE(onThePage(up)) << "Up from the GARAGE tab went to " << name();
  Tap(SDL_SCANCODE_LEFT, SDLK_LEFT);
  Frames(60);
  SceneObject* left = Ui().InputModule()->Selected();
  EXPECT_TRUE(onThePage(left) && left != up) << "Left went to " << name();
  EXPECT_EQ(Lobby().ActivePage(), LobbyScreen::GaragePageIndex);
  EXPECT_TRUE(left && Ui().InputModule()->IsRaycastable(left)) << name() << " is out of sight";
}

// On the store page the pad's stick goes up from the lucky wheel to the shop tile above it, A
// opens the shop, and B brings the ring back to that tile.
TEST_F(LobbyPadTest, ThePadGoesUpFromTheLuckyWheelToTheShopAndBackToIt) {
  ASSERT_TRUE(Until([&] { return HomeTakesInput(); }));
  PressWithA(Lobby().storePageButton->GameObject());
  ASSERT_TRUE(Until([&] {
    return Lobby().ActivePage() == LobbyScreen::StorePageIndex && Ui().IsInputEnabled();
  }));
  Frames(60);
  SceneObject* page = Lobby().GameObject()->FindDeep("Page-Store");
  ASSERT_NE(page, nullptr);
  SceneObject* shop = page->FindDeep("Tile-Shop");
  auto name = [&] {
    SceneObject* o = Ui().InputModule()->Selected();
    return o ? o->Path() : std::string("<none>");
  };
  Ui().InputModule()->SetSelected(page->FindDeep("Tile-FortuneWheel"));
  Frames(3);
  pad_->Press(SDL_CONTROLLER_BUTTON_DPAD_UP);
  Frames(3);
  ASSERT_EQ(Ui().InputModule()->Selected(), shop) << "up went to " << name();
  pad_->Press(SDL_CONTROLLER_BUTTON_A);
  ASSERT_NE(Opened<ShopScrollMainScreen>(), nullptr);
  ASSERT_TRUE(ClosedByB<ShopScrollMainScreen>());
  ASSERT_TRUE(Until([&] { return Ready(&Lobby()); }));
  Frames(20);
  EXPECT_EQ(Ui().InputModule()->Selected(), shop) << "back on " << name();
}

// The profile, opened from the garage page by B or by A on the top bar's back button, and closed
// by B, gives the ring back to the control it stood on when it opened.
TEST_F(LobbyPadTest, TheProfileClosedByBGivesTheRingBackToWhereItStood) {
  ASSERT_TRUE(Until([&] { return HomeTakesInput(); }));
  PressWithA(Lobby().garagePageButton->GameObject());
  ASSERT_TRUE(Until([&] {
    return Lobby().ActivePage() == LobbyScreen::GaragePageIndex && Ui().IsInputEnabled();
  }));
  Frames(60);
  auto name = [&] {
    SceneObject* o = Ui().InputModule()->Selected();
    return o ? o->Path() : std::string("<none>");
  };
  struct Case {
    SceneObject* from;
    SDL_GameControllerButton opens;
  };
  for (const Case& c :
       {Case{Lobby().GameObject()->FindDeep("Page-Garage")->FindDeep("Tile-Upgrades"),
             SDL_CONTROLLER_BUTTON_B},
        Case{Ui().GetTopPanel<TopPanel>()->backButton->GameObject(), SDL_CONTROLLER_BUTTON_A}}) {
    ASSERT_NE(c.from, nullptr);
    SCOPED_TRACE(c.from->Name());
    Ui().InputModule()->SetSelected(c.from);
    Frames(20);
    pad_->Press(c.opens);
    ASSERT_NE(Opened<ProfileScreen>(), nullptr);
    ASSERT_TRUE(ClosedByB<ProfileScreen>());
    ASSERT_TRUE(Until([&] { return Ready(&Lobby()) && Ui().ActiveScreen() == &Lobby(); }));
    Frames(20);
    EXPECT_EQ(Ui().InputModule()->Selected(), c.from) << "back on " << name();
  }
}

}  // namespace
