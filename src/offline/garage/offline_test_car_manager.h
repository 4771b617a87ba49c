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
#include "player/catalogue/cars.h"
#include "wire/CustomizationVariant.h"
#include "wire/TuningAtelier.h"

class CarAssetManager;
class CarFactory;
class OfflineModeManager;
class PlayerCar;
class Settings;

class OfflineTestCarManager : public Object {
  REFLECTED;

 public:
  // A car as a scene describes it. In data, a map of these keys; an empty asset name means
  // no car.
  struct TestCar {
    std::string assetName;
    wire::CustomizationVariant variant = wire::CustomizationVariant::S;
    // The resource path of a physics template ("Physics/<name>"); empty for none.
    std::string physicsPrefab;
    std::optional<wire::TuningAtelier> tuningAtelier;
    bool useStockPaint = false;
    int32_t stockPaint = 0;
    int32_t rimId = -1;

    bool IsSet() const { return !assetName.empty(); }
    static bool ParseData(const DataNode& node, TestCar& out, ParseContext& ctx);
  };
  // A test car with the paths of two YAML records: its CarDetails, and its Customization (or,
  // when the name holds "-TA-", the Customizations catalogue of a tuning-atelier car).
  struct TestPlayerCar : TestCar {
    std::string carDetails;
    std::string customization;

    bool IsAtelierCatalogue() const { return customization.find("-TA-") != std::string::npos; }
    static bool ParseData(const DataNode& node, TestPlayerCar& out, ParseContext& ctx);
  };

  OfflineTestCarManager();
  ~OfflineTestCarManager() override;

  Inject<OfflineModeManager> offlineModeManager{this};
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
