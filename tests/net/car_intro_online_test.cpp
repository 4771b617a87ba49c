// A car introduced by the test game server: its event stands open on the lobby's tile, and the
// event's screen presents the new car once, leading a player without it to the dealer; its races
// move it on and put the player on its world board.
#include <gtest/gtest.h>

#include <fmt/format.h>

#include "engine/runtime/log_sink.h"
#include "engine/runtime/scene_object.h"
#include "engine/ui/ui_controls.h"
#include "engine/ui/ui_picture.h"
#include "events/car_intro/car_introduction_popup_controller.h"
#include "events/car_intro/event_car_intro_season_screen.h"
#include "events/game_event_manager.h"
#include "lobby/event_tiles.h"
#include "lobby/lobby_screen.h"
#include "lobby/lobby_tile.h"
#include "net/client.h"
#include "online_screens_fixture.h"
#include "player/catalogue/cars.h"
#include "player/player_cars.h"
#include "player/profile.h"
#include "player/profile/game_event.h"
#include "player/settings.h"
#include "wire/CarIntroEventInfo.h"
#include "wire/Operation.h"
#include "wire/Profile.h"
#include "wire/RaceAwards.h"
#include "wire/RaceCacheSigned.h"
#include "wire/RaceDetails.h"
#include "wire/RaceEndRequest.h"
#include "wire/RaceEndResponse.h"
#include "wire/RaceStartRequest.h"
#include "wire/RaceStartResponse.h"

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
  Ptr<GameEvent> Event() {
    Ptr<PlayerCar> car = Saves()->Profile()->PlayerCars->CurrentCar();
    return car ? car->FindEventByType(wire::EventType::CAR_INTRODUCTION) : nullptr;
  }
  // A race of the event started and ended in `millis`; whether the end said it was won, or
  // nullopt when either request was refused.
  std::optional<bool> Race(int32_t millis) {
    auto owner = New<Object>();
    const int64_t car = Saves()->Profile()->PlayerCars->CurrentCar()->Id();
    auto start = New<wire::RaceStartRequest>();
    start->SetEventId(Event()->Id());
    start->SetPlayerCarId(car);
    Ptr<wire::RaceStartResponse> started;
    bool failed = false;
    Client()->Send<wire::RaceStartResponse>(
        wire::Operation::RACE_START, start,
        {{Keep{owner}, [&](Ptr<wire::RaceStartResponse> a) { started = a; }}},
        {{Keep{owner}, [&](Failure) { failed = true; }}});
    if (!Await([&] { return started || failed; }) || failed) return std::nullopt;
    auto end = New<wire::RaceEndRequest>();
    end->SetEventId(Event()->Id());
    end->SetPlayerCarId(car);
    end->SetRaceCacheSigned(started->RaceCacheSigned());
    auto details = New<wire::RaceDetails>();
    details->SetRaceTime(millis);
    end->SetRaceDetails(details);
    Ptr<wire::RaceEndResponse> ended;
    Client()->Send<wire::RaceEndResponse>(
        wire::Operation::RACE_END, end,
        {{Keep{owner}, [&](Ptr<wire::RaceEndResponse> a) { ended = a; }}},
        {{Keep{owner}, [&](Failure) { failed = true; }}});
    if (!Await([&] { return ended || failed; }) || failed) return std::nullopt;
    lastEnd_ = ended;
    return ended->Win();
  }
  // What the last race paid, and the funds the server then held.
  std::pair<int32_t, int32_t> Paid() const {
    const auto& awards = lastEnd_ ? lastEnd_->Awards() : nullptr;
    const auto& profile = lastEnd_ ? lastEnd_->Profile() : nullptr;
    return {awards ? awards->TotalFunds() : -1, profile ? profile->Funds() : -1};
  }
  Ptr<wire::RaceEndResponse> lastEnd_;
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

// A catalogue that names the introduced car by a factory paint: the presentation and the event
// find that paint's own pictures of it, with no warning of a missing one.
TEST_F(CarIntroOnlineTest, ACarNamedByAFactoryPaintStandsOnItsOwnStage) {
  Register();
  LobbyOnTop();
  ASSERT_TRUE(TakeFirstCar());
  std::vector<std::string> warnings;
  const int observer = LogSink::AddObserver([&](LogLevel level, std::string_view text) {
    if (level == LogLevel::Warning) warnings.emplace_back(text);
  });
  server_->Control("car_intro 4 on 3600 b");
  ASSERT_TRUE(SyncNow());
  ASSERT_TRUE(ReloadEvents());
  Ptr<Cars::Car> car = Saves()->Cars()->Item(4);
  ASSERT_TRUE(car);
  EXPECT_EQ(car->AdditionalAssetName(), "bmw_m4_b");
  EventTileCarIntroduction* feature = Tile();
  ASSERT_TRUE(feature);
  feature->UpdateTile();
  LobbyTile* tile = feature->Tile();
  ASSERT_TRUE(Await([&] { return !tile->IsLoading() && !Client()->Active(); }));
  tile->OnClick();
  ASSERT_TRUE(Await([&] { return Ui().GetScreen<CarIntroductionPopupController>() != nullptr; }));
  auto* popup = Ui().GetScreen<CarIntroductionPopupController>();
  ASSERT_TRUE(Await([&] { return popup->Shown(); }));
  LogSink::RemoveObserver(observer);
  EXPECT_EQ(popup->carPicture->Picture(), "sprites/EventTiles/CarIntroduction_big-bmw_m4_b");
  for (const std::string& w : warnings)
    EXPECT_EQ(w.find("Can't find texture EventTiles/CarIntroduction"), std::string::npos) << w;
}

// In the introduced car, a race run faster than the rival's is won and moves the event on to the
// next race; a slower one is lost and leaves it there.
TEST_F(CarIntroOnlineTest, ARaceInTheIntroducedCarWonOverTheRivalMovesTheEventOn) {
  Register();
  LobbyOnTop();
  ASSERT_TRUE(TakeFirstCar());
  server_->Control("car_intro 1 on");
  ASSERT_TRUE(SyncNow());
  ASSERT_TRUE(ReloadEvents());
  ASSERT_TRUE(Event());
  EXPECT_EQ(Event()->Race(), 0);
  // The world board's place and size, as the event names them.
  auto place = [&] {
    const auto& info = Event()->CarIntroInfo();
    return info ? std::pair(info->Rank(), info->ParticipiantsCount()) : std::pair(-1, -1);
  };
  EXPECT_EQ(place(), std::pair(0, 8)) << "a player who has not raced has a place";
  EXPECT_EQ(Race(16000), std::optional<bool>(false));
  ASSERT_TRUE(ReloadEvents());
  EXPECT_EQ(Event()->Race(), 0) << "a lost race moved the event on";
  EXPECT_EQ(place(), std::pair(9, 9)) << "a finished race, slower than the board's, is last";
  const auto [lost, funds] = Paid();
  EXPECT_EQ(lost, 0);
  EXPECT_EQ(Race(12000), std::optional<bool>(true));
  // The win pays what the rival's card showed for the first stage's races.
  EXPECT_EQ(Paid(), std::pair(200, funds + 200));
  ASSERT_TRUE(ReloadEvents());
  EXPECT_EQ(Event()->Race(), 1);
  EXPECT_EQ(place(), std::pair(1, 9)) << "the best time is not the one that counts";
  EXPECT_FALSE(ShownAlert()) << "a race request was refused";
}

}  // namespace
