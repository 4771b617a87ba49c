/*
 * Each step resolves the service it needs at the moment of the call, so the class keeps no state
 * between them.
 */
#include "app/scene_start.h"

#include "core/injector.h"
#include "offline/garage/offline_test_car_manager.h"
#include "offline/offline_mode_manager.h"
#include "player/player_cars.h"
#include "player/profile.h"
#include "player/settings.h"
#include "render/quality_settings.h"
#include "ui/screens/scene_initializer.h"

REFLECT(OfflineLoneSceneStart, LoneSceneStart);
SERVICE(OfflineLoneSceneStart)

void OfflineLoneSceneStart::EnterOfflineMode(SceneInitializer& scene) {
  // Offline mode is switched on even when the scene names no car.
  DependencyInjector::Resolve<OfflineModeManager>()->EnableOfflineMode(
      OfflineModeManager::PlayedWorldCars(), scene.offlineCar.variant);
  if (!scene.offlineCar.IsSet()) return;
  Ptr<PlayerCar> car = DependencyInjector::Resolve<OfflineTestCarManager>()->CreateOfflinePlayerCar(
      scene.offlineCar);
  // The profile is read after the switch to offline mode; without a car, profile or car list the
  // current car stays as it was.
  const Ptr<Profile>& profile = DependencyInjector::Resolve<Settings>()->Profile();
  if (car && profile && profile->PlayerCars) profile->PlayerCars->SetCurrentCar(car);
}

void OfflineLoneSceneStart::DetectQuality() {
  DependencyInjector::Resolve<GPUQualitySettings>()->DetectQualitySettings();
}
