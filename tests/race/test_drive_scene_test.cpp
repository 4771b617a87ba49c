// The test drive as a player meets it: the track scene loaded through the screen manager's
// race entry, the cars built by the car factory in offline mode, and the race driven with the
// keys the HUD shows until the result screen opens.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <string>
#include <vector>

#include "../ui/ui_test_fixture.h"
#include "cars/dealer/car_shop_screen.h"
#include "engine/runtime/log_sink.h"
#include "engine/vehicle/vehicle.h"
#include "offline/offline_mode_manager.h"
#include "platform/data_folders.h"
#include "player/settings.h"
#include "player/settings_loader.h"
#include "race/cameras/drag_camera_controller.h"
#include "race/drag_race_environment.h"
#include "race/drivers/drag_player_controller.h"
#include "race/hud/drag_hud.h"
#include "race/modes/race_shop_test_drive.h"
#include "race/results/race_result_screen.h"
#include "race/results/race_statistics.h"
#include "wire/CarCustomBuild.h"

namespace {

class TestDriveSceneTest : public ui::testing::UiScreensTest {
 protected:
  void SetUp() override {
    UiScreensTest::SetUp();
    // The whole game's content: tracks, cars, the HUD and the result screen.
    Resources::SetRoot(ui::testing::SourceDir() + "/assets");
    Resources::ClearCache();
    DependencyInjector::Resolve<OfflineModeManager>()->EnableOfflineMode(
        std::nullopt, wire::CustomizationVariant::S);
  }
  void TearDown() override {
    UiScreensTest::TearDown();
    Settings::Loader().Drain(std::chrono::seconds(5));
  }

  RaceShopTestDrive* LoadTestDrive() {
    RaceShopTestDrive* race = nullptr;
    Ui().LoadRace(
        "RaceAmsterdamNight", RaceShopTestDrive::StaticType(),
        {{Keep{&Ui()}, [&](Component* c) { race = dynamic_cast<RaceShopTestDrive*>(c); }}});
    EXPECT_TRUE(Until([&] { return race != nullptr; }));
    return race;
  }
};

TEST_F(TestDriveSceneTest, KeysDriveTheRaceToTheResultScreenAndUnlockInput) {
  RaceShopTestDrive* race = LoadTestDrive();
  ASSERT_NE(race, nullptr);
  ASSERT_TRUE(Until([&] {
    DragPlayerController* c = race->PlayerController.get();
    return race->PlayerRaceCar() && c && c->FirstAccelCallback;
  }));
  EXPECT_EQ(race->RaceEventType, wire::EventType::TRAINING);

  // Hold the accelerator from the countdown on, shift whenever the needle passes the optimal
  // point, and fire nitro once in third gear.
  Frame({Key(SDL_SCANCODE_W, SDLK_w, true)});
  bool nitroFired = false;
  int shifts = 0;
  for (int frame = 0; frame < 60 * 60 && !race->ResultShown(); ++frame) {
    RacingCar* car = race->PlayerRaceCar();
    DragPlayerController* c = race->PlayerController.get();
    if (car && c && c->RaceStarted && !c->IsEnded()) {
      int gear = car->Physics().Gear();
      if (gear >= 3 && !nitroFired) {
        nitroFired = true;
        Tap(SDL_SCANCODE_N, SDLK_n);
        continue;
      }
      if (car->Physics().EngineRpm() >= 0.92f * car->Physics().RevLimiter()) {
        ++shifts;
        Tap(SDL_SCANCODE_SPACE, SDLK_SPACE);
        continue;
      }
    }
    Frame();
  }
  Frame({Key(SDL_SCANCODE_W, SDLK_w, false)});

  ASSERT_TRUE(race->ResultShown());
  EXPECT_GE(shifts, 2);
  EXPECT_TRUE(nitroFired);
  FullPlayerStatistics* player = race->PlayerStatistics.get();
  ASSERT_NE(player, nullptr);
  EXPECT_GT(player->Time, 5.0f);
  // The timer stopped on the finish time in hundredths.
  DragHud* hud = race->GetDragHud();
  ASSERT_NE(hud, nullptr);
  EXPECT_FLOAT_EQ(std::stof(hud->RaceTimeText()), std::nearbyint(player->Time * 100) / 100)
      << hud->RaceTimeText() << " for " << player->Time;
  EXPECT_EQ(hud->RaceTimeText().back(), '0');
  EXPECT_GT(race->RaceCarOpponent->TrackPosition(), 400.0f);
  // The expert driver's card shows the car it drove: the same catalogue car as the player's.
  FullStatistics* opponent = race->OpponentStatistics.get();
  ASSERT_NE(opponent, nullptr);
  ASSERT_NE(opponent->PlayerCar, nullptr);
  EXPECT_EQ(opponent->PlayerCar->StockCar(), player->PlayerCar->StockCar());
  EXPECT_FALSE(opponent->CarName().empty());
  // The chase camera's anchor rode down the strip with the player's car.
  SceneObject* anchor = race->Env()->cameraController->playerCarCameraAnchor.get();
  ASSERT_NE(anchor, nullptr);
  EXPECT_NEAR(anchor->Position().x, race->PlayerRaceCar()->FrontX(), 6.0f);
  ASSERT_TRUE(Until([&] { return Ui().DoesScreenExist<RaceResultScreen>(); }));
  RaceResultScreen* screen = Ui().GetScreen<RaceResultScreen>();
  ASSERT_NE(screen, nullptr);
  ASSERT_TRUE(Until([&] { return screen->Shown(); }));
  EXPECT_TRUE(Ui().IsInputEnabled());
}

}  // namespace

namespace {

TEST_F(TestDriveSceneTest, AStalledDriversTimeOfMinusOneDoesNotBeatTheFinisher) {
  RaceShopTestDrive* race = LoadTestDrive();
  ASSERT_NE(race, nullptr);
  ASSERT_TRUE(Until([&] {
    DragPlayerController* c = race->PlayerController.get();
    return race->PlayerRaceCar() && c && c->FirstAccelCallback;
  }));
  // Without a shift the player stays in first gear while the AI driver finishes; then the
  // player's engine stalls short of the line.
  Frame({Key(SDL_SCANCODE_W, SDLK_w, true)});
  for (int frame = 0; frame < 60 * 60 && race->OpponentStatistics->Time <= 0; ++frame) Frame();
  ASSERT_GT(race->OpponentStatistics->Time, 0.0f);
  ASSERT_FALSE(race->PlayerController->IsEnded());
  race->PlayerRaceCar()->StopEngine();
  Frame({Key(SDL_SCANCODE_W, SDLK_w, false)});
  for (int frame = 0; frame < 60 * 60 && !race->ResultShown(); ++frame) Frame();
  ASSERT_TRUE(race->ResultShown());
  FullPlayerStatistics* player = race->PlayerStatistics.get();
  EXPECT_TRUE(player->EngineStalled);
  EXPECT_LT(player->Time, 0.0f);
  EXPECT_FALSE(player->Winner);
}

}  // namespace

namespace {

TEST_F(TestDriveSceneTest, ARaceWhoseServicesWentFirstClosesWithoutAnErrorLine) {
  RaceShopTestDrive* race = LoadTestDrive();
  ASSERT_NE(race, nullptr);
  ASSERT_TRUE(Until([&] { return race->PlayerRaceCar() && race->RaceCarOpponent; }));
  std::vector<std::string> errors;
  int observer = LogSink::AddObserver([&](LogLevel level, std::string_view text) {
    if (level == LogLevel::Error || level == LogLevel::Exception) errors.emplace_back(text);
  });
  // A world reset or a switch of server lets every service go while the race's cars are still
  // up; the next scene then takes the cars down.
  DependencyInjector::ClearCache();
  runtime_.NewScene("Empty");
  Frames(3);
  LogSink::RemoveObserver(observer);
  EXPECT_EQ(errors, std::vector<std::string>{});
}

}  // namespace

namespace {

// The result's Continue leaves for the shop behind the tips: the shop shows the test car and
// lifts the tips, so the player is not left on them without input.
TEST_F(TestDriveSceneTest, ContinueFromTheResultOpensTheShopAndLiftsTheTips) {
  RaceShopTestDrive* race = LoadTestDrive();
  ASSERT_NE(race, nullptr);
  ASSERT_TRUE(Until([&] { return race->PlayerRaceCar() && race->RaceCarOpponent; }));
  race->ProcessAfterRace();
  ASSERT_TRUE(Until([&] { return Ui().DoesScreenExist<CarShopScreen>(); }));
  EXPECT_TRUE(Until([&] { return !Ui().IsLoadingShown() && Ui().IsInputEnabled(); }))
      << "loading shown " << Ui().IsLoadingShown() << ", input " << Ui().IsInputEnabled();
}

}  // namespace
