// A scene started on its own, without the game's start-up (`--scene NAME`, a scenario or a
// test), plays without a server: its root enters offline mode with the lobby's test cars,
// makes the scene's own car current, and checks the graphics quality once its screens are open.
#include "core/injector.h"
#include "offline/garage/offline_test_car_manager.h"
#include "offline/offline_mode_manager.h"
#include "player/player_cars.h"
#include "player/profile.h"
#include "player/settings.h"
#include "render/quality_settings.h"
#include "ui/screens/scene_initializer.h"

namespace {

void EnterOfflineMode(SceneInitializer& scene) {
  DependencyInjector::Resolve<OfflineModeManager>()->EnableOfflineMode(
      OfflineModeManager::PlayedWorldCars(), wire::CustomizationVariant::S);
  if (!scene.offlineCar.IsSet()) return;
  Ptr<PlayerCar> car = DependencyInjector::Resolve<OfflineTestCarManager>()->CreateOfflinePlayerCar(
      scene.offlineCar);
  const Ptr<Profile>& profile = DependencyInjector::Resolve<Settings>()->Profile();
  if (car && profile && profile->PlayerCars) profile->PlayerCars->SetCurrentCar(car);
}

[[maybe_unused]] const bool kInstalled = [] {
  SceneInitializer::EnterOfflineModeAlone = EnterOfflineMode;
  SceneInitializer::DetectQualityAlone = [] {
    DependencyInjector::Resolve<GPUQualitySettings>()->DetectQualitySettings();
  };
  return true;
}();

}  // namespace
