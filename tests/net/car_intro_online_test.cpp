// A car introduced by the test game server: its event stands open on the lobby's tile, and the
// event's screen presents the new car once, leading a player without it to the dealer.
#include <gtest/gtest.h>

#include <fmt/format.h>

#include "engine/runtime/scene_object.h"
#include "engine/ui/ui_controls.h"
#include "events/car_intro/car_introduction_popup_controller.h"
#include "events/car_intro/event_car_intro_season_screen.h"
#include "events/game_event_manager.h"
#include "lobby/event_tiles.h"
#include "lobby/lobby_screen.h"
#include "lobby/lobby_tile.h"
#include "online_screens_fixture.h"
#include "player/catalogue/cars.h"

namespace {

class CarIntroOnlineTest : public net::testing::OnlineScreensTest {
 protected:
  EventTileCarIntroduction* Tile() {
    LobbyScreen* lobby = Ui().GetScreen<LobbyScreen>();
    if (!lobby) return nullptr;
    auto found = lobby->GameObject()->GetComponentsInChildren<EventTileCarIntroduction>(true);
    return found.empty() ? nullptr : found.front();
  }
  bool ReloadEvents() {
    bool done = false;
    auto owner = New<Object>();
    DependencyInjector::Resolve<GameEventManager>()->LoadEventsForCurrentCar(
        {{Keep{owner}, [&] { done = true; }}});
    return Await([&] { return done; });
  }
};

TEST_F(CarIntroOnlineTest, TheIntroducedCarIsPresentedOnceWhenItsEventIsOpened) {
  Register();
  LobbyOnTop();
  ASSERT_TRUE(TakeFirstCar());
  // Catalogue car 4 comes to the game: the player owns car 1 only.
  server_->Control("car_intro 4 on");
  ASSERT_TRUE(SyncNow());
  ASSERT_TRUE(ReloadEvents());
  EventTileCarIntroduction* feature = Tile();
  ASSERT_TRUE(feature);
  feature->UpdateTile();
  LobbyTile* tile = feature->Tile();
  ASSERT_TRUE(Await([&] { return !tile->IsLoading() && !Client()->Active(); }));
  ASSERT_FALSE(tile->IsLocked()) << "the car introduction stays locked";

  // The tile's press, as the career page's click gives it.
  tile->OnClick();
  ASSERT_TRUE(Await([&] { return Ui().GetScreen<CarIntroductionPopupController>() != nullptr; }))
      << "the event's screen presented no car";
  auto* popup = Ui().GetScreen<CarIntroductionPopupController>();
  ASSERT_TRUE(popup->Car());
  EXPECT_EQ(popup->Car()->Id(), 4);
  EXPECT_TRUE(popup->shopButton->ActiveInHierarchy());
  EXPECT_FALSE(popup->selectEventButton->ActiveInHierarchy());
  ASSERT_TRUE(Ui().GetScreen<EventCarIntroSeasonScreen>()) << "the event's screen is not beneath";

  // Closed by the back key once it has come in, it leaves the event's screen, which presents it
  // no more.
  ASSERT_TRUE(Await([&] { return popup->Shown() && Ui().IsInputEnabled(); }));
  Tap(SDL_SCANCODE_ESCAPE, SDLK_ESCAPE);
  ASSERT_TRUE(Await([&] { return Ui().GetScreen<CarIntroductionPopupController>() == nullptr; }));
  Frames(30);
  EXPECT_FALSE(Ui().GetScreen<CarIntroductionPopupController>()) << "presented a second time";
  // The player's car is of another model: the event offers the dealer, and no race.
  auto* season = Ui().GetScreen<EventCarIntroSeasonScreen>();
  ASSERT_TRUE(season);
  EXPECT_TRUE(season->carDealerButton->GameObject()->ActiveInHierarchy());
  EXPECT_FALSE(season->availablePanel->GameObject()->ActiveSelf())
      << "the rival of a race this car may not run is offered";
}

}  // namespace
