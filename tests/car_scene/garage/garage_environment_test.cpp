// Garage-type scenes over the offline world: showing the player's car (once), the showroom's
// choice of car, and the scene's own music, which plays on muted while music is off.
#include "car_scene/garage/garage_environment.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "car_scene/garage/garage_scene_initializers.h"
#include "cars/car_asset_manager.h"
#include "content/cars/car_generator.h"
#include "core/settings/options.h"
#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_source.h"
#include "engine/render/camera.h"
#include "engine/render/renderer.h"
#include "engine/runtime/resources.h"
#include "engine/runtime/runtime.h"
#include "engine/runtime/scene_object.h"
#include "offline/offline_world_fixture.h"
#include "player/player_cars.h"
#include "player/profile.h"
#include "player/session.h"
#include "player/settings.h"
#include "support/game_assets_world.h"
#include "wire/Car.h"

namespace {

using GarageEnvironmentTest = testing_support::GameAssetsSceneTest;

}  // namespace

TEST_F(GarageEnvironmentTest, ThePlayersCarIsBuiltOnceAndShowingItAgainAnswersAtOnce) {
  Resources::InstallSceneBuilder(runtime);
  ASSERT_TRUE(runtime.LoadScene("Garage"));
  runtime.Frame();
  auto* env =
      DependencyInjector::Resolve<EnvironmentManager>()->GetGarageEnvironment<GarageEnvironment>();
  ASSERT_TRUE(env);
  // The picture cameras draw only for pictures.
  ASSERT_TRUE(env->thumbnailCamera.get() && env->garageButtonCamera.get());
  EXPECT_FALSE(env->thumbnailCamera->Enabled());
  EXPECT_FALSE(env->garageButtonCamera->Enabled());
  int shown = 0;
  env->ShowPlayerCar(car_, {{Keep{car_}, [&shown] { ++shown; }}});
  EXPECT_TRUE(env->ShouldRenderThumbnail());
  for (int i = 0; i < 5 && shown == 0; ++i) runtime.Frame();
  ASSERT_EQ(shown, 1);
  CarGarage* first = env->CurrentCar();
  ASSERT_TRUE(first);
  EXPECT_EQ(env->CurrentPlayerCar(), car_);
  EXPECT_FALSE(env->CurrentStockCar());
  env->podium->SetLocalRotation(glm::angleAxis(0.5f, glm::vec3(0, 1, 0)));
  const glm::quat turned = env->podium->LocalRotation();
  env->ShowPlayerCar(car_, {{Keep{car_}, [&shown] { ++shown; }}});
  EXPECT_EQ(shown, 2);  // at once
  EXPECT_FALSE(env->ShouldRenderThumbnail());
  EXPECT_EQ(env->CurrentCar(), first);
  EXPECT_EQ(env->podium->LocalRotation(), turned);
  // With a drawing context the car's thumbnail is now in the cache under its id.
  if (Renderer::CurrentMode() != Renderer::Mode::None)
    EXPECT_TRUE(DependencyInjector::Resolve<CarAssetManager>()->IsCarThumbnailsExists(
        std::to_string(car_->Id())));

  // A catalogue car forgets the player's car.
  env->ShowStockCar(car_->StockCar(), {});
  EXPECT_FALSE(env->CurrentPlayerCar());
  EXPECT_EQ(env->CurrentStockCar(), car_->StockCar());
  env->UnloadCurrentCar();
  EXPECT_FALSE(env->CurrentCar());
}

// Requests that come before the car of an earlier one is built wait for the latest one's car:
// every caller hears back only once that car stands on the podium, a repeated request for the
// car still being built included.
TEST_F(GarageEnvironmentTest, RequestsInQuickSuccessionBuildTheLatestCarOnceAndAnswerWhenItStands) {
  Resources::InstallSceneBuilder(runtime);
  ASSERT_TRUE(runtime.LoadScene("Garage"));
  runtime.Frame();
  auto* env =
      DependencyInjector::Resolve<EnvironmentManager>()->GetGarageEnvironment<GarageEnvironment>();
  ASSERT_TRUE(env);
  bool stockShown = false;
  env->ShowStockCar(car_->StockCar(), {{Keep{car_}, [&stockShown] { stockShown = true; }}});
  for (int i = 0; i < 5 && !stockShown; ++i) runtime.Frame();
  ASSERT_TRUE(stockShown);
  // The dealer's car, then the player's car asked for twice before it is built.
  std::vector<bool> standing;
  auto answer = [&] {
    CarGarage* car = env->CurrentCar();
    standing.push_back(car && car->PlayerCarValue == car_);
  };
  env->ShowStockCar(car_->StockCar(), {{Keep{car_}, answer}});
  env->ShowPlayerCar(car_, {{Keep{car_}, answer}});
  env->ShowPlayerCar(car_, {{Keep{car_}, answer}});
  // The coming car is still a new one: its thumbnail stays due.
  EXPECT_TRUE(env->ShouldRenderThumbnail());
  for (int i = 0; i < 8 && standing.size() < 3; ++i) runtime.Frame();
  EXPECT_EQ(standing, (std::vector<bool>{true, true, true}));
}

TEST_F(GarageEnvironmentTest, TheShowroomShowsTheWonCarOrElseTheCurrentOne) {
  auto root = SceneObject::Create("Root");
  root->SetActive(false);
  auto initializer = root->AddComponent<CarShowRoomInitializer>();
  DependencyInjector::InjectObject(*initializer);
  settings_->Profile()->Session->NewCarIndex = 0;
  EXPECT_EQ(initializer->ChooseCar(), car_);
  settings_->Profile()->Session->NewCarIndex = car_->StockCar()->Id();
  EXPECT_EQ(initializer->ChooseCar(), car_);
  settings_->Profile()->Session->NewCarIndex = 987654;  // not owned: no car
  EXPECT_FALSE(initializer->ChooseCar());
}

TEST_F(GarageEnvironmentTest, TheScenesMusicPlaysOnMutedWhileMusicIsOff) {
  runtime.SetVirtualClock(true, 1'000'000);
  auto o = SceneObject::Create("Environment");
  o->SetActive(false);
  auto source = o->AddComponent<AudioSource>();
  auto clip = AudioClip::Create("loop", 44100, 1, 44100);
  source->SetClip(clip);
  source->SetLoop(true);
  source->SetVolume(0.2f);
  o->AddComponent<CarShowRoomEnvironment>();
  Options::SetIsMusicEnabled(false);
  o->SetActive(true);
  runtime.Frame();
  runtime.Frame();
  EXPECT_TRUE(source->IsPlaying());
  EXPECT_TRUE(source->Mute());
  EXPECT_FLOAT_EQ(source->Volume(), 0.2f);
  Options::SetIsMusicEnabled(true);
  for (int i = 0; i < 60; ++i) runtime.Frame();
  EXPECT_FALSE(source->Mute());
  // It rises toward full volume, (1 - v) × frame time each frame.
  EXPECT_GT(source->Volume(), 0.45f);
  EXPECT_LT(source->Volume(), 1);
}
