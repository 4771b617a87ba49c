// The weekly tournament's briefing against the test server, opened from its tile on the events
// page as a registered player with a car opens it: a week that has ended shows the player's
// final place and the wait for the next week, with the standings one press away, and asks
// nothing of the car.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "../../net/online_screens_fixture.h"
#include "career/briefings/event_briefing_base.h"
#include "cars/dealer/car_shop_screen.h"
#include "cars/dealer/car_shop_tile_list.h"
#include "cars/dealer/cars_filter.h"
#include "cars/garage/car_select_screen.h"
#include "engine/runtime/scene_object.h"
#include "engine/ui/ui_controls.h"
#include "engine/ui/ui_text.h"
#include "events/game_event_model.h"
#include "events/leaderboard/leaderboard_elements.h"
#include "events/leaderboard/leaderboard_weekly_screen.h"
#include "events/weekly/event_weekly_tournament_screen.h"
#include "lobby/event_tiles.h"
#include "lobby/lobby_screen.h"
#include "lobby/lobby_tile.h"
#include "lobby/top_panel.h"
#include "player/cross_session_data.h"
#include "player/player_cars.h"
#include "player/profile.h"
#include "ui/canvas/canvas_input_module.h"
#include "ui/screens/screen_controller.h"
#include "ui/screens/ui_manager.h"
#include "ui/text/localization.h"
#include "wire/EventType.h"

namespace {

class WeeklyTournamentOnlineTest : public net::testing::OnlineScreensTest {
 protected:
  // The briefing opened by a click on the weekly tile of the events page (or the tile of
  // `type`, opened by `content`), with the week as the server's `controls` leave it; null when
  // it does not come up.
  template <class Briefing = EventWeeklyTournamentScreen>
  Briefing* OpenFromTheTile(const std::vector<std::string>& controls, int32_t boughtCar = 0,
                            wire::EventType type = wire::EventType::SHORT_TERM_LEADERBOARD,
                            const std::string& content = "EVENT_GROUP_SHORT_TERM") {
    Register();
    if (HasFatalFailure() || !TakeFirstCar()) return nullptr;
    if (boughtCar != 0 && !BuyCar(boughtCar)) return nullptr;
    server_->Control("short_term on 12");
    for (const std::string& control : controls) server_->Control(control);
    server_->Control("unlock " + std::to_string(Saves()->Profile()->Id()) + " " + content);
    // The next start of the game holds the car and the week as the server has them.
    Quit();
    Launch(true);
    if (!Await([&] { return Ui().CurrentSceneName() == "Lobby" && !Client()->Active(); }, 60))
      return nullptr;
    LobbyOnTop();
    LobbyScreen* lobby = Ui().GetScreen<LobbyScreen>();
    if (!lobby) return nullptr;
    Press(lobby->GameObject()->Find("Pages/Page-Home/Hub/NavigationButtons/Button-5"));
    EventTile* weekly = nullptr;
    const bool shown = Await([&] {
      weekly = lobby->GetEventTile(LobbyPageType::Career, type);
      auto* tile = weekly ? weekly->GetComponent<LobbyTile>() : nullptr;
      return tile && tile->GameObject()->ActiveInHierarchy() && !tile->IsLoading() &&
             !tile->IsLocked() && lobby->CurrentLobbyPageType() == LobbyPageType::Career &&
             !Client()->Active() && Ui().IsInputEnabled() && lobby->Shown();
    });
    EXPECT_TRUE(shown) << "no open weekly tile on the events page";
    if (!shown) return nullptr;
    Frames(30);
    Press(weekly->GameObject());
    // The tournament's presentation may come over its briefing: closed by the back key.
    Briefing* briefing = nullptr;
    Await([&] {
      briefing = Ui().GetScreen<Briefing>();
      ScreenController* top = Ui().ActiveScreen();
      const bool calm = top && top->Shown() && Ui().IsInputEnabled() && !Client()->Active();
      if (briefing && top == briefing) return calm;
      if (calm && top != lobby) {
        Frames(15);
        Escape();
      }
      return false;
    });
    Frames(30);
    return briefing && Ui().ActiveScreen() == briefing ? briefing : nullptr;
  }

  // A catalogue car bought at the dealer's price; whether the server sold it.
  bool BuyCar(int32_t carId) {
    auto owner = New<Object>();
    bool owns = false;
    DependencyInjector::Resolve<CarPurchaseManager>()->PurchaseCar(
        Saves()->Cars()->Item(carId), nullptr, "", wire::PriceCurrency::Soft,
        {{Keep{owner}, [&](Ptr<wire::PurchaseCarResponse>) { owns = true; }}},
        Client::FailureHandler{{Keep{owner}, [](Failure) { return false; }}});
    return Await([&] { return owns; });
  }
  // The cars the dealer lists once a press on `button` has opened it; fails the test when no
  // dealer comes up.
  std::vector<int32_t> CarsListedByTheDealerOpenedBy(SceneObject* button) {
    Press(button);
    CarShopScreen* dealer = nullptr;
    const bool opened = Await(
        [&] {
          dealer = Ui().GetScreen<CarShopScreen>();
          return dealer && dealer->Shown() && Ui().IsInputEnabled() && !Ui().IsLoadingShown();
        },
        60);
    EXPECT_TRUE(opened) << "CAR DEALER opened no dealer";
    if (!opened) return {};
    Frames(10);
    std::vector<int32_t> listed;
    for (CarTileShop* tile : dealer->tileList->ShownTiles())
      if (tile && tile->Entry()) listed.push_back(tile->Entry()->Id());
    return listed;
  }
  static bool InSight(SceneObject* root, const std::string& path) {
    SceneObject* o = root->Find(path);
    return o && o->ActiveInHierarchy();
  }
  static std::string TextAt(SceneObject* root, const std::string& path) {
    SceneObject* o = root->Find(path);
    auto* text = o ? o->GetComponent<UiText>() : nullptr;
    return text ? text->Text() : "<no text at " + path + ">";
  }
};

TEST_F(WeeklyTournamentOnlineTest, AnEndedWeekShowsTheFinalPlaceAndTheStandingsNotRequirements) {
  EventWeeklyTournamentScreen* briefing = OpenFromTheTile({"short_term completed"});
  ASSERT_NE(briefing, nullptr) << "the weekly tile opened no briefing";
  SceneObject* root = briefing->GameObject();
  // The week is over: no requirements, no dealer, no race, no countdown to its end.
  EXPECT_FALSE(InSight(root, "Content/Unavailable/Panel"));
  EXPECT_FALSE(InSight(root, "Content/Unavailable/Panel/Button-CarDealer"));
  EXPECT_FALSE(InSight(root, "Content/Available/Panel"));
  EXPECT_FALSE(InSight(root, "Footer/Button-Race"));
  EXPECT_FALSE(InSight(root, "Content/Event/TimeLeft"));
  // What it shows instead: that it is finished, the final place (none raced: no place) and the
  // wait for the next week, which no announcement dates yet.
  EXPECT_TRUE(InSight(root, "Content/Event/Finished"));
  ASSERT_TRUE(InSight(root, "Content/Finished"));
  EXPECT_EQ(TextAt(root, "Content/Finished/Place/Value"), "--/--");
  EXPECT_EQ(TextAt(root, "Content/Finished/Next/Value"), Localize("labelWEsoon"));
  EXPECT_FALSE(InSight(root, "Content/Finished/Congratulations"));
  // By keys the first Down lands on the standings, which Return opens.
  EXPECT_TRUE(InSight(root, "Footer/Button-Leaderboard"));
  Tap(SDL_SCANCODE_DOWN, SDLK_DOWN);
  Frames(5);
  EXPECT_EQ(Ui().InputModule()->Selected(), root->Find("Footer/Button-Leaderboard"));
  Tap(SDL_SCANCODE_RETURN, SDLK_RETURN);
  EXPECT_TRUE(Await([&] {
    auto* board = Ui().GetScreen<LeaderboardWeeklyScreen>();
    return board && Ui().ActiveScreen() == board && board->Shown();
  })) << "Return on LEADERBOARD opened no standings";
}

// The same briefing while the week runs keeps its countdown and leaves the finished view out.
TEST_F(WeeklyTournamentOnlineTest, ARunningWeekShowsTheStandingAndItsCountdown) {
  EventWeeklyTournamentScreen* briefing = OpenFromTheTile({});
  ASSERT_NE(briefing, nullptr) << "the weekly tile opened no briefing";
  SceneObject* root = briefing->GameObject();
  EXPECT_TRUE(InSight(root, "Content/Available/Panel"));
  EXPECT_TRUE(InSight(root, "Content/Event/TimeLeft"));
  EXPECT_TRUE(InSight(root, "Footer/Button-Race"));
  EXPECT_FALSE(InSight(root, "Content/Event/Finished"));
  EXPECT_FALSE(InSight(root, "Content/Finished"));
}

// The standings name each racer's own car: the player's row the car that raced the player's
// time (a race on another device, in the player's current car), where every player's row named
// the catalogue's first car.
TEST_F(WeeklyTournamentOnlineTest, TheStandingsNameTheCarThatRacedThePlayersTime) {
  constexpr int kRaced = 3;
  EventWeeklyTournamentScreen* briefing = OpenFromTheTile({}, kRaced);
  ASSERT_NE(briefing, nullptr) << "the weekly tile opened no briefing";
  const int64_t me = Saves()->Profile()->Id();
  ASSERT_TRUE(server_->Control("short_term time " + std::to_string(me) + " 12000")["ok"]);
  Press(briefing->GameObject()->Find("Footer/Button-Leaderboard"));
  LeaderboardWeeklyScreen* board = nullptr;
  ASSERT_TRUE(Await([&] {
    board = Ui().GetScreen<LeaderboardWeeklyScreen>();
    return board && Ui().ActiveScreen() == board && board->Shown() && !board->Loading() &&
           !Client()->Active();
  })) << "LEADERBOARD opened no standings";
  Frames(10);
  const std::string raced = Saves()->Cars()->Item(kRaced)->ModelName();
  ASSERT_NE(raced, Saves()->Cars()->Item(1)->ModelName());
  auto* mine = dynamic_cast<WeeklyTournamentElement*>(board->PlayerElement());
  ASSERT_NE(mine, nullptr) << "the standings pinned no row of the player";
  EXPECT_EQ(mine->carNameLabel->Text(), raced);
  // The row on the board itself, first with the fastest time, says the same.
  ASSERT_GE(board->ElementsCount(), 1);
  auto* first = dynamic_cast<WeeklyTournamentElement*>(board->Elements()[0].get());
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(first->carNameLabel->Text(), raced);
}

// A week that admits only another model: the dealer opened from its requirements lists the
// cars that meet all of them, not every car that shares one of them (here the class).
TEST_F(WeeklyTournamentOnlineTest, TheDealerOfARestrictedWeekListsOnlyTheAdmittedModel) {
  constexpr int kAdmitted = 3;  // the player's first car is catalogue car 1
  EventWeeklyTournamentScreen* briefing =
      OpenFromTheTile({"short_term restrict " + std::to_string(kAdmitted)});
  ASSERT_NE(briefing, nullptr) << "the weekly tile opened no briefing";
  SceneObject* dealerButton =
      briefing->GameObject()->Find("Content/Unavailable/Panel/Button-CarDealer");
  ASSERT_TRUE(dealerButton && dealerButton->ActiveInHierarchy());
  EXPECT_EQ(CarsListedByTheDealerOpenedBy(dealerButton), std::vector<int32_t>{kAdmitted});
}

// The top bar's car button on the briefing: a car the week does not admit, chosen there, gives
// the requirements on the way back, where the standing and RACE of the car before it stayed,
// and RACE only led back to the events page.
TEST_F(WeeklyTournamentOnlineTest, ACarChosenFromTheTopBarRedrawsTheBriefingForThatCar) {
  constexpr int kAdmitted = 3;
  EventWeeklyTournamentScreen* briefing =
      OpenFromTheTile({"short_term restrict " + std::to_string(kAdmitted)}, kAdmitted);
  ASSERT_NE(briefing, nullptr) << "the weekly tile opened no briefing";
  SceneObject* root = briefing->GameObject();
  PlayerCars& cars = *Saves()->Profile()->PlayerCars;
  ASSERT_EQ(cars.CurrentCar()->CarId(), kAdmitted);
  ASSERT_TRUE(InSight(root, "Footer/Button-Race"));
  Press(Ui().GetTopPanel()->GameObject()->Find("MainPanel/Button-CarInfo"));
  CarSelectScreen* select = nullptr;
  ASSERT_TRUE(Await([&] {
    select = Ui().GetScreen<CarSelectScreen>();
    return select && select->Shown() && Ui().IsInputEnabled();
  })) << "the top bar's car button opened no car select";
  // The first car, the one the week does not admit.
  SceneObject* tile = nullptr;
  const std::string first = std::to_string(cars.GetCarByStockId(1)->Id());
  Await([&] {
    SceneObject* p = select->GameObject()->Find(
        "Panel/ScrollRect/List/Element-Category-Lumo/Element-CarTile-Placeholder-" + first);
    tile = p && p->ChildCount() > 0 ? p->Child(0) : nullptr;
    return tile != nullptr;
  });
  ASSERT_NE(tile, nullptr) << "no tile of the first car";
  Press(tile);
  Frames(30);
  Press(tile->Find("Selector"));
  ASSERT_TRUE(Await([&] {
    return Ui().ActiveScreen() == briefing && briefing->Shown() && Ui().IsInputEnabled() &&
           !Client()->Active() && !briefing->loadingGO->ActiveSelf();
  })) << "no way back to the briefing";
  Frames(30);
  ASSERT_NE(cars.CurrentCar()->CarId(), kAdmitted);
  EXPECT_FALSE(InSight(root, "Footer/Button-Race"));
  EXPECT_FALSE(InSight(root, "Content/Available/Panel"));
  EXPECT_TRUE(InSight(root, "Content/Unavailable/Panel"));
  EXPECT_TRUE(InSight(root, "Content/Unavailable/Panel/Button-CarDealer") ||
              InSight(root, "Content/Unavailable/Panel/Button-ChangeCar"));
}

// The same week in the older short-term briefing: its CAR DEALER too lists only the admitted
// model, not every car of the class that model brings with it.
TEST_F(WeeklyTournamentOnlineTest, TheShortTermBriefingsDealerListsOnlyTheAdmittedModel) {
  constexpr int kAdmitted = 3;
  ASSERT_NE(OpenFromTheTile({"short_term restrict " + std::to_string(kAdmitted)}), nullptr)
      << "the weekly tile opened no briefing";
  // Its presentation was seen before.
  Saves()->Profile()->CrossSessionData->SetShortTermPresentationPopupShown(true);
  auto* briefing = Ui().Open<EventBriefingShortTermLeaderboardController>();
  ASSERT_NE(briefing, nullptr);
  ASSERT_TRUE(Await([&] { return briefing->Shown() && Ui().IsInputEnabled(); }));
  Frames(10);
  SceneObject* dealerButton = briefing->buttonCarsDealer->GameObject();
  ASSERT_TRUE(dealerButton->ActiveInHierarchy()) << "no CAR DEALER for a player without the car";
  EXPECT_EQ(CarsListedByTheDealerOpenedBy(dealerButton), std::vector<int32_t>{kAdmitted});
}

// The league tournament's briefing, the older briefing that a player reaches (from its tile),
// has a CAR DEALER that lists only the model the week admits, not every car of its class.
TEST_F(WeeklyTournamentOnlineTest, TheLeagueBriefingsDealerListsOnlyTheAdmittedModel) {
  constexpr int kAdmitted = 3;
  auto* briefing = OpenFromTheTile<EventBriefingLeagueLeaderboardController>(
      {"short_term league", "short_term restrict " + std::to_string(kAdmitted)}, 0,
      wire::EventType::LEAGUE_LEADERBOARD, "EVENT_GROUP_LEAGUE_LEADERBOARD");
  ASSERT_NE(briefing, nullptr) << "the league tile opened no briefing";
  SceneObject* dealerButton = briefing->buttonCarsDealer->GameObject();
  ASSERT_TRUE(dealerButton->ActiveInHierarchy()) << "no CAR DEALER for a player without the car";
  EXPECT_EQ(CarsListedByTheDealerOpenedBy(dealerButton), std::vector<int32_t>{kAdmitted});
}

}  // namespace
