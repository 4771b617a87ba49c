/*
 * Turns scene descriptions into cars by combining the garage builders, physics templates and
 * readable designer records. The player path first runs the stock path, puts the stock car in the
 * settings' catalogue, builds the player car over it and then lays customization and details on
 * top. The tutorial path assembles its records by hand instead. A missing designer record does not
 * stop either path from returning a car.
 */
#include "offline/garage/offline_test_car_manager.h"

#include <algorithm>
#include <cctype>

#include "car_scene/car_factory.h"
#include "car_scene/looks/car_model.h"
#include "car_scene/physics/car_details_extension.h"
#include "car_scene/physics/car_physics_template.h"
#include "cars/car_asset_manager.h"
#include "core/log.h"
#include "engine/runtime/resources.h"
#include "offline/garage/offline_garage_builders.h"
#include "offline/offline_record_reader.h"
#include "player/player_cars.h"
#include "player/profile.h"
#include "player/settings.h"
#include "wire/Car.h"
#include "wire/CarDetails.h"
#include "wire/Customization.h"
#include "wire/Customizations.h"
#include "wire/PlayerCar.h"
#include "wire/Rims.h"
#include "wire/record.h"

REFLECT(OfflineTestCarManager, Object);
SERVICE(OfflineTestCarManager)

namespace {

// Works on its own copy, so the caller's spelling survives for names and logs. The cast to
// unsigned char is needed because std::tolower is undefined for negative char values.
std::string Lower(std::string text) {
  for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return text;
}

}  // namespace

// Defined here, where the injected types that the header only forward-declares are complete.
OfflineTestCarManager::OfflineTestCarManager() = default;
OfflineTestCarManager::~OfflineTestCarManager() = default;

Ptr<Cars::Car> OfflineTestCarManager::CreateOfflineStockCar(const TestCar& testCar) {
  OfflineStockCarOptions options;
  // The asset name is lowered for loading, while the model name keeps the scene's spelling.
  options.assetName = Lower(testCar.assetName);
  options.modelName = testCar.assetName;
  options.variant = testCar.variant;
  options.tuningAtelier = testCar.tuningAtelier;
  options.carClass = wire::CarClass::STREET_RACER;
  options.tier = wire::Tier::STREET;
  Ptr<Cars::Car> car = garage->CreateStockCar(options);
  // Without a named template the builder's car goes out unchanged. A null car leaves here too, so
  // the code below may dereference it.
  if (testCar.physicsPrefab.empty() || !car) return car;
  if (!carAssetManager->LoadCarPrefab(options.assetName)) {
    Log::Error("Unable to load geometry for " + testCar.assetName);
    return nullptr;
  }
  Ptr<CarPhysicsTemplate> physics = Resources::Load<CarPhysicsTemplate>(testCar.physicsPrefab);
  if (!physics) {
    Log::Error("There is no physics template " + testCar.physicsPrefab + " for the test car " +
               testCar.assetName);
    // A missing template is milder than a missing model: the car is still returned, with the
    // details the builder gave it.
    return car;
  }
  // The template's wheel points are the wheel locators of the car's model.
  car->Thrift()->SetDetails(CarDetailsExtension::ToCarDetails(physics->desc, physics->wheels));
  return car;
}

Ptr<PlayerCar> OfflineTestCarManager::CreateOfflinePlayerCar(TestPlayerCar testCar) {
  const bool atelier = testCar.IsAtelierCatalogue();
  // This must precede CreateOfflineStockCar, which copies the atelier into its options. The
  // parameter is taken by value, so the scene's own description does not change.
  if (atelier) testCar.tuningAtelier = static_cast<wire::TuningAtelier>(1001);
  Ptr<Cars::Car> stock = CreateOfflineStockCar(testCar);
  if (!stock) return nullptr;
  settings->Cars()->AddCar(stock);
  Ptr<PlayerCar> car = garage->CreatePlayerCar(stock);
  // Without a profile or its car list the player car is still dressed and returned, but joins no
  // garage.
  if (const Ptr<::Profile>& profile = settings->Profile(); profile && profile->PlayerCars)
    profile->PlayerCars->Add(car);
  if (!testCar.customization.empty()) {
    // The same field names two kinds of record: a whole catalogue, which goes to the stock car, or
    // one customization, which goes to the player car.
    if (atelier) {
      if (auto catalogue = OfflineRecordReader::Load<wire::Customizations>(testCar.customization))
        stock->Thrift()->SetCustomizations(catalogue);
      else
        Log::Error("The test car's customization catalogue is missing: " + testCar.customization);
    } else if (auto customization =
                   OfflineRecordReader::Load<wire::Customization>(testCar.customization)) {
      car->SetCustomization(customization);
    } else {
      Log::Error("The test car's customization is missing: " + testCar.customization);
    }
  } else if (testCar.rimId >= 0) {
    auto rims = New<wire::Rims>();
    rims->SetRimsId(testCar.rimId);
    auto customization = New<wire::Customization>();
    customization->SetRims(rims);
    car->SetCustomization(customization);
  }
  // These details go on the player car; those from a physics template stay on the stock car.
  if (!testCar.carDetails.empty()) {
    if (auto details = OfflineRecordReader::Load<wire::CarDetails>(testCar.carDetails))
      car->SetDetails(details);
    else
      Log::Error("The test car's details are missing: " + testCar.carDetails);
  }
  return car;
}

Ptr<PlayerCar> OfflineTestCarManager::CreateTutorialCar(const TestPlayerCar& testCar) {
  auto record = New<wire::Car>();
  // The id -1 is repeated in the player record below and ties the two together, so both must
  // change alike.
  record->SetId(-1);
  record->SetAssetName(Lower(testCar.assetName));
  record->SetActive(true);
  // Variant S uses the bare asset name and others add a lower-case suffix: "Abc" with variant R
  // becomes "Abc_r".
  std::string name = testCar.assetName;
  if (testCar.variant != wire::CustomizationVariant::S)
    name += "_" + Lower(std::string(wire::EnumName(testCar.variant)));
  record->SetCustomizations(garage->CreateCustomizations(testCar.variant, name));
  auto stock = New<Cars::Car>(record);
  // The stock car is made before this because the lookup without a named template takes the car
  // itself.
  Ptr<CarPhysicsTemplate> physics =
      testCar.physicsPrefab.empty() ? carAssetManager->LoadPhysicsPrefab(*stock)
                                    : Resources::Load<CarPhysicsTemplate>(testCar.physicsPrefab);
  if (!physics) {
    Log::Error("There are no physics for the tutorial car " + testCar.assetName);
    return nullptr;
  }
  record->SetDetails(CarDetailsExtension::ToCarDetails(physics->desc));
  auto cars = New<Cars>();
  cars->AddCar(stock);
  auto car = New<wire::PlayerCar>();
  car->SetCarId(-1);
  // An atelier description names a catalogue, not a single customization, so it is skipped here.
  if (!testCar.customization.empty() && !testCar.IsAtelierCatalogue()) {
    if (auto customization = OfflineRecordReader::Load<wire::Customization>(testCar.customization))
      car->SetCustomization(customization);
  }
  return New<PlayerCar>(car, cars);
}
