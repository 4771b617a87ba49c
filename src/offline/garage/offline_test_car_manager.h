// Test cars of offline play, built from the descriptions that scenes and races carry: a
// catalogue car of the asset (its physics from a physics template when one is named), a
// player car of it dressed from readable designer data and added to the offline player, and
// the race tutorial's car, which touches neither the catalogue nor the profile. A service;
// main thread only.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "core/injector.h"
#include "engine/runtime/data_node.h"
#include "engine/runtime/object.h"
#include "engine/runtime/reflection.h"
#include "offline/garage/offline_garage_builders.h"
#include "player/catalogue/cars.h"
#include "ui/screens/scene_test_car.h"
#include "wire/CustomizationVariant.h"
#include "wire/TuningAtelier.h"

class CarAssetManager;
class CarFactory;
class PlayerCar;
class Settings;

class OfflineTestCarManager : public Object {
  REFLECTED;

 public:
  // A car as a scene describes it, and one with its designer records (see the header).
  using TestCar = SceneTestCar;
  using TestPlayerCar = SceneTestPlayerCar;

  OfflineTestCarManager();
  ~OfflineTestCarManager() override;

  Inject<OfflineGarageBuilders> garage{this};
  Inject<CarFactory> offlineCarFactory{this};
  Inject<CarAssetManager> carAssetManager{this};
  Inject<Settings> settings{this};

  // A new catalogue car (not yet in the catalogue); null, logged, when a physics template is
  // named and the car's model cannot be loaded.
  Ptr<Cars::Car> CreateOfflineStockCar(const TestCar& testCar);
  // Adds the catalogue car and a dressed player car of it to the offline world; null when
  // the catalogue car cannot be made.
  Ptr<PlayerCar> CreateOfflinePlayerCar(TestPlayerCar testCar);
  // The tutorial race's car over a catalogue of its own; null without physics.
  Ptr<PlayerCar> CreateTutorialCar(const TestPlayerCar& testCar);
};
