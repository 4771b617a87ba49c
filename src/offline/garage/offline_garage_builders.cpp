// The offline world's stock catalogue, its cars' upgrades and customizations, and player cars.
#include "offline/garage/offline_garage_builders.h"
#include "offline/offline_world.h"
#include "offline/races/offline_race_builders.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <utility>

#include "car_scene/physics/car_details_extension.h"
#include "car_scene/physics/standing_start.h"
#include "cars/car_class_level_extensions.h"
#include "content/cars/car_table.h"
#include "core/data/assets_config.h"
#include "core/extensions/base_types_extensions.h"
#include "core/injector.h"
#include "core/log.h"
#include "core/time/device_clock.h"
#include "customization/customization_manager.h"
#include "customization/decal_library.h"
#include "offline/garage/offline_car_data.h"
#include "offline/offline_configuration.h"
#include "offline/offline_mode_manager.h"
#include "offline/offline_settings.h"
#include "player/catalogue/upgrades.h"
#include "player/config.h"
#include "player/player_cars.h"
#include "player/profile.h"
#include "player/profile/game_event.h"
#include "player/settings.h"
#include "wire/Car.h"
#include "wire/CarClassTierConfig.h"
#include "wire/CarCustomBuild.h"
#include "wire/CarDetails.h"
#include "wire/CarShopStats.h"
#include "wire/Config.h"
#include "wire/CustomBadge.h"
#include "wire/CustomizationAsset.h"
#include "wire/CustomizationColor.h"
#include "wire/Customizations.h"
#include "wire/Distance.h"
#include "wire/PlayerCar.h"
#include "wire/PlayerCarRecords.h"
#include "wire/Price.h"
#include "wire/RaceTimes.h"
#include "wire/SpecialOffer.h"
#include "wire/SuspensionTuningAttribute.h"
#include "wire/SuspensionTuningAttributes.h"
#include "wire/SuspensionTuningLevel.h"
#include "wire/SuspensionTuningType.h"
#include "wire/UnderglowAsset.h"
#include "wire/UpgradeAssembly.h"
#include "wire/UpgradeAttribute.h"
#include "wire/UpgradeAttributes.h"
#include "wire/UpgradeBlueprintType.h"
#include "wire/UpgradePotential.h"
#include "wire/UpgradeQuota.h"
#include "wire/Upgrades.h"
#include "wire/codec.h"
#include "wire/record.h"
#include "wire/schema.h"

namespace {

// What one unit of each category adds; the nitro's units follow schema B, the others schema A.
struct UnitGains {
  // The key by which CreateUpgradeAttributes finds the row.
  wire::UpgradeCategory category;
  // Zero means that the category does not touch the attribute, which is then left unset and not
  // written as 0.
  int32_t power = 0, torque = 0, shiftTime = 0, grip = 0, weight = 0, nitroTorque = 0,
          nitroDuration = 0;
  bool schemaB = false;
};
// Holds one row for each category of the assembly table below. A category without a row would
// still get its sale prices and schema A, but no gains: keep the two tables in step.
const UnitGains kUnitGains[] = {
    {.category = wire::UpgradeCategory::ENGINE, .power = 10, .torque = 1},
    {.category = wire::UpgradeCategory::FORCED_INDUCTION, .power = 10, .torque = 1},
    {.category = wire::UpgradeCategory::DRIVETRAIN, .shiftTime = 1},
    {.category = wire::UpgradeCategory::INTAKE, .power = 10},
    {.category = wire::UpgradeCategory::TIRES, .grip = 1},
    {.category = wire::UpgradeCategory::WEIGHT, .weight = 1},
    {.category = wire::UpgradeCategory::NITRO,
     .nitroTorque = 50,
     .nitroDuration = 60,
     .schemaB = true},
};

// The assembly of each category, and where the car's upgrades keep it.
const std::pair<wire::UpgradeCategory, void (wire::Upgrades::*)(Ptr<wire::UpgradeAssembly>)>
    kAssemblies[] = {
        {wire::UpgradeCategory::ENGINE, &wire::Upgrades::SetEngine},
        {wire::UpgradeCategory::FORCED_INDUCTION, &wire::Upgrades::SetForcedInduction},
        {wire::UpgradeCategory::DRIVETRAIN, &wire::Upgrades::SetDrivetrain},
        {wire::UpgradeCategory::INTAKE, &wire::Upgrades::SetIntake},
        {wire::UpgradeCategory::TIRES, &wire::Upgrades::SetTires},
        {wire::UpgradeCategory::WEIGHT, &wire::Upgrades::SetWeight},
        {wire::UpgradeCategory::NITRO, &wire::Upgrades::SetNitro},
};

// The stock tints, and the finish of the stock paint of the same colour.
const std::pair<glm::vec4, wire::PaintFinishType> kStockColours[] = {
    {{0.99f, 0.45f, 0.1f, 1}, wire::PaintFinishType::PEARL},
    {{1, 0, 0, 1}, wire::PaintFinishType::PEARL},
    {{0.6f, 0.6f, 0.6f, 1}, wire::PaintFinishType::METALLIC},
    {{0.067f, 0.067f, 0.067f, 1}, wire::PaintFinishType::PEARL},
    {{0.34f, 0.55f, 0.74f, 1}, wire::PaintFinishType::METALLIC},
};

}  // namespace

REFLECT(OfflineGarageBuilders, Object);
SERVICE(OfflineGarageBuilders)

OfflineGarageBuilders::OfflineGarageBuilders() = default;
OfflineGarageBuilders::~OfflineGarageBuilders() = default;

// Adds a single car beside whatever the catalogue holds. Once it has run, InitStockCars finds the
// catalogue filled and adds nothing.
void OfflineGarageBuilders::InitStockCar(const std::string& assetName) {
  OfflineStockCarOptions options;
  options.assetName = assetName;
  options.modelName = assetName;
  options.variant = world->DefaultCarVariant();
  auto car = CreateStockCar(options);
  world->settings->Cars()->AddCar(car);
  auto& config = *world->settings->Config();
  config.AddPlayerSelectableCarMock(car->Id());
  // Class and tier are read from the finished car and not from the options, since CreateStockCar
  // may take the class from the car's offline data.
  config.GetCarClassTierConfig(car->Class(), car->Tier())->SetPriceToPremiumDivisor(1);
}

// Fills an empty catalogue from the whitelist, in its order. It can be called any number of times,
// as CreateThriftPlayerCar does for every car it makes.
void OfflineGarageBuilders::InitStockCars() {
  auto& cars = *world->settings->Cars();
  if (cars.Count() > 0) return;
  cars.Version = 0;
  for (const auto& name : world->CarsWhitelist()) {
    OfflineStockCarOptions options;
    options.assetName = name;
    options.modelName = name;
    options.variant = world->DefaultCarVariant();
    cars.AddCar(CreateStockCar(options));
  }
  auto& config = *world->settings->Config();
  std::vector<int32_t> ids;
  for (const auto& car : cars.All()) {
    ids.push_back(car->Id());
    config.GetCarClassTierConfig(car->Class(), car->Tier())->SetPriceToPremiumDivisor(1);
  }
  // Replaces the whole list of selectable cars, where the other two ways of adding cars append one
  // id at a time.
  config.SetPlayerSelectableCarsMock(ids);
}

// Adds the named cars that the catalogue lacks and returns only those, so a second call with the
// same names returns an empty list.
std::vector<Ptr<Cars::Car>> OfflineGarageBuilders::AddDealerCars(
    const std::vector<std::string>& assetNames) {
  auto& cars = *world->settings->Cars();
  auto& config = *world->settings->Config();
  std::vector<Ptr<Cars::Car>> added;
  for (const std::string& name : assetNames) {
    // An empty name counts as known and is skipped. The catalogue is searched again for each name,
    // so a name given twice in one call is added once.
    bool known = name.empty();
    for (const auto& car : cars.All()) known = known || car->AssetName() == name;
    if (known) continue;
    OfflineStockCarOptions options;
    options.assetName = name;
    // A car without offline data of its own gets a model name of ours, never its asset name.
    options.modelName = OfflineCarData::Load(name) ? name : CarContent::ModelNameOf(name);
    options.variant = world->DefaultCarVariant();
    Ptr<Cars::Car> car = CreateStockCar(options);
    cars.AddCar(car);
    config.AddPlayerSelectableCarMock(car->Id());
    config.GetCarClassTierConfig(car->Class(), car->Tier())->SetPriceToPremiumDivisor(1);
    added.push_back(car);
  }
  return added;
}

// Builds the complete catalogue record, but leaves adding the car to the catalogue to the caller.
// It still reaches beyond the record: it registers the car's price and, depending on the options,
// puts its id on the config's lists or a sale offer on the player's profile. The order matters,
// because potential, shop figures, rating and price all come from the physics set midway.
Ptr<Cars::Car> OfflineGarageBuilders::CreateStockCar(const OfflineStockCarOptions& o) {
  auto record = New<wire::Car>();
  int32_t id = world->NextId();
  record->SetId(id);
  // Without a given brand the id picks one from 1 to 40. The sign is dropped first, because a
  // negative remainder could give a brand below 1: id -41 gives 41 % 40 + 1 = 2.
  record->SetBrandId(o.brandId ? *o.brandId : (id < 0 ? -id : id) % 40 + 1);
  record->SetCls(o.carClass);
  record->SetAssetName(o.assetName);
  record->SetModel(o.modelName);
  record->SetModelShort(o.modelName);
  record->SetTier(o.tier);
  record->SetActive(true);
  record->SetUpgrades(CreateUpgrades());
  wire::CustomizationVariant variant = o.variant.value_or(wire::CustomizationVariant::S);
  std::string variantName = o.assetName;
  if (variant != wire::CustomizationVariant::S) {
    std::string letter(wire::EnumName(variant));
    for (char& c : letter) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    variantName += "_" + letter;
  }
  record->SetCustomizations(CreateCustomizations(variant, variantName));
  auto stats = New<wire::CarShopStats>();
  // These three figures stay only when the car has no physics. The record keeps this same object,
  // so the values written to it further down need no second SetShopStats.
  stats->SetGrip(1);
  stats->SetWeight(2);
  stats->SetPower(3);
  record->SetShopStats(stats);
  if (o.tuningAtelier) record->SetTuningAtelier(*o.tuningAtelier);
  if (o.hasCustomBuilds) {
    auto builds = New<List<Ptr<wire::CarCustomBuild>>>();
    builds->Add(OfflineConfiguration::CreateCustomBuild(id, o.modelName));
    record->SetCustomBuilds(builds);
  }
  // The car's physics: the car table's for a catalogue car, or the test car's own.
  std::optional<OfflineCarData> data = OfflineCarData::Load(o.assetName);
  // A car without offline data asks a default OfflineCarData for its details, which may still
  // return none; every figure based on physics is then skipped.
  Ptr<wire::CarDetails> details =
      data ? data->Details(o.assetName) : OfflineCarData{}.Details(o.assetName);
  if (details) {
    record->SetDetails(details);
    // The car's own nitro time is the catalogue car's: the nitro screen states it for the stock
    // car, and a kit's time is added to it, as the race burns it.
    record->SetNitroDurationInMillis(details->NitroDurationInMillis());
  } else {
    Log::Error("There are no physics for the car " + o.assetName);
  }
  // The data's class replaces only the default one: a caller that asks for another class keeps it.
  if (data && data->carClass && o.carClass == OfflineModeManager::DEFAULT_CAR_CLASS) {
    record->SetCls(*data->carClass);
  }
  // A car that describes its own engine is named by it, not by the archetype it looks like.
  if (!record->HasEngineName() && data && !data->EngineName().empty())
    record->SetEngineName(data->EngineName());
  // The last resort is the content table; a car that is not in it either stays without an engine
  // name.
  if (!record->HasEngineName()) {
    if (const CarContent::CarEntry* entry = CarContent::FindCar(o.assetName))
      record->SetEngineName(CarContent::EngineNameOf(*entry));
  }
  // Equal model and asset names mean that the caller had no display name to give, so the data's
  // names are used. A model name of the caller's own is kept. An empty short name falls back to
  // the full one.
  if (data && o.modelName == o.assetName) {
    record->SetModel(data->modelName);
    record->SetModelShort(data->shortName.empty() ? data->modelName : data->shortName);
  }
  // Stays 0 for a car without physics, and its price is then registered with a power of 0.
  float powerKw = 0;
  if (record->Details()) {
    // Needs the upgrades set earlier, since the potential is stored in them. The call also empties
    // the result cache, so the lookup that follows cannot return figures of an earlier car with
    // the same id.
    record->Upgrades()->SetPotential(CreateUpgradePotential(*New<Cars::Car>(record)));
    // The dealer's figures from the car's own physics, and its times as the car runs them: a
    // standing start on its own physics, driven as the drag race drives it.
    Ptr<Upgrades::UpgradeResult> stock = Upgrades::UpgradeResult::For(*New<Cars::Car>(record));
    const float kw = stock->GetValue(wire::UpgradeAttribute::POWER);
    powerKw = kw;
    const float kg = stock->GetValue(wire::UpgradeAttribute::WEIGHT);
    // The shop figures are stored in thousandths, rounded to the nearest: 300 kW and 1500 kg
    // become 300000 and 1500000, and give a power rating of 300 / 1500 * 1000 = 200.
    stats->SetPower(static_cast<int32_t>(std::lround(kw * 1000)));
    stats->SetWeight(static_cast<int32_t>(std::lround(kg * 1000)));
    stats->SetGrip(
        static_cast<int32_t>(std::lround(stock->GetValue(wire::UpgradeAttribute::GRIP) * 1000)));
    // The power rating the dealer and the first-car panel show: the stock car's kilowatts per
    // tonne, as the test server rates its catalogue.
    if (kw > 0 && kg > 0) record->SetPowerRating(static_cast<int32_t>(std::lround(kw / kg * 1000)));
    const CarCalculator::StandingStartTimes run =
        CarCalculator::RunStandingStart(*New<Cars::Car>(record));
    // A run that gave no quarter-mile time, or a car without power or weight, gets no times at all
    // instead of zeros.
    if (kw > 0 && kg > 0 && run.quarterMile > 0) {
      const float quarter = run.quarterMile;
      stats->SetTime14mileInMillis(static_cast<int32_t>(std::lround(quarter * 1000)));
      stats->SetTime60mphInMillis(static_cast<int32_t>(std::lround(run.to60Mph * 1000)));
      // The car's own card (the upgrades screen's) reads the same times from the car.
      record->SetTime14mileInMillis(stats->Time14mileInMillis());
      record->SetTime60mphInMillis(stats->Time60mphInMillis());
      // The comparison chart's times over the four distances, stock and fully upgraded.
      auto stockTimes = New<Map<wire::Distance, int32_t>>();
      auto bestTimes = New<Map<wire::Distance, int32_t>>();
      const std::pair<wire::Distance, float> shares[] = {{wire::Distance::DISTANCE_1, 2.55f},
                                                         {wire::Distance::DISTANCE_1_2, 1.55f},
                                                         {wire::Distance::DISTANCE_1_4, 1.0f},
                                                         {wire::Distance::DISTANCE_1_8, 0.64f}};
      // Only the quarter mile is simulated; the other distances are fixed multiples of it, and the
      // fully upgraded time is 82 percent of the stock one. A quarter mile of 12 s gives 12 * 2.55
      // = 30600 ms over DISTANCE_1 and 30600 * 0.82 = 25092 ms fully upgraded.
      for (const auto& [distance, share] : shares) {
        const int32_t ms = static_cast<int32_t>(std::lround(quarter * share * 1000));
        stockTimes->Set(distance, ms);
        bestTimes->Set(distance, static_cast<int32_t>(std::lround(ms * 0.82)));
      }
      auto times = New<wire::RaceTimes>();
      times->SetStockTime(stockTimes);
      times->SetFullUpgradedTime(bestTimes);
      record->SetRaceTimes(times);
    }
  }
  // The dealer sells every offline car, at a price of its class and power.
  record->SetPriceId(id);
  if (auto* offline = dynamic_cast<OfflineSettings*>(world->settings.get()))
    offline->AddCarPrice(id,
                         static_cast<int32_t>(CarClassLevelExtensions::GetCarClassLevel(
                             record->Tier(), record->Cls())),
                         powerKw);
  auto tunings =
      New<Map<wire::SuspensionTuningType,
              Ptr<Map<wire::SuspensionTuningLevel, Ptr<wire::SuspensionTuningAttribute>>>>>();
  // Offers 4 types at 3 levels each, 12 attributes in all, each installed and sold at price id 1.
  // The loop counters are cast straight to the enums, so the bounds must match the declared
  // values.
  for (int type = 1; type <= 4; ++type) {
    auto levels = New<Map<wire::SuspensionTuningLevel, Ptr<wire::SuspensionTuningAttribute>>>();
    for (int level = 1; level <= 3; ++level) {
      auto attribute = New<wire::SuspensionTuningAttribute>();
      attribute->SetLevel(static_cast<wire::SuspensionTuningLevel>(level));
      attribute->SetInstallPriceId(1);
      attribute->SetSalePriceId(1);
      levels->Set(static_cast<wire::SuspensionTuningLevel>(level), attribute);
    }
    tunings->Set(static_cast<wire::SuspensionTuningType>(type), levels);
  }
  auto suspension = New<wire::SuspensionTuningAttributes>();
  suspension->SetAttributes(tunings);
  record->SetSuspensionTunings(suspension);
  wire::Config& config = *world->settings->Config()->GetThriftData();
  // Appends the id to one of the config's lists. A list that is not there yet is created, which is
  // why the result is always handed back through the setter.
  auto addTo = [id](const Ptr<List<int32_t>>& list, auto set, wire::Config& c) {
    Ptr<List<int32_t>> target = list ? list : New<List<int32_t>>();
    target->Add(id);
    (c.*set)(target);
  };
  if (o.bestForDrag) addTo(config.DragBestCars(), &wire::Config::SetDragBestCars, config);
  if (o.bestForDrift) addTo(config.DriftBestCars(), &wire::Config::SetDriftBestCars, config);
  if (o.isNew) world->settings->Config()->NewCars()->Add(id);
  if (o.obtainableFromCratesOnly)
    addTo(config.OutOfStockCars(), &wire::Config::SetOutOfStockCars, config);
  // A sale belongs to the player and not to the car: the offer goes into the profile's list, so
  // the profile has to exist before the car is built. The clock's milliseconds are divided down to
  // seconds for the offer.
  if (o.onSale) {
    if (const auto& profile = world->settings->Profile()) {
      const auto& player = profile->Thrift();
      if (!player->SpecialOffers()) player->SetSpecialOffers(New<List<Ptr<wire::SpecialOffer>>>());
      player->SpecialOffers()->Add(
          OfflineConfiguration::CreateCarSaleOffer(id, DeviceUtcMs() / 1000));
    } else {
      Log::Warning("A car on sale needs the offline player; " + o.assetName + " has no offer");
    }
  }
  // An empty text means no badge, not a blank one.
  if (!o.badge.empty()) {
    auto badge = New<wire::CustomBadge>();
    badge->SetText(o.badge);
    record->SetCustomBadge(badge);
  }
  return New<Cars::Car>(record);
}

// Gives every car the same quota and one assembly per category. The potential is left out here,
// because it depends on the physics that CreateStockCar sets later.
Ptr<wire::Upgrades> OfflineGarageBuilders::CreateUpgrades() {
  auto upgrades = New<wire::Upgrades>();
  auto quota = New<wire::UpgradeQuota>();
  quota->SetPower(25500);
  quota->SetNitroDurationInMillis(20000);
  quota->SetNitroTorqueRating(20);
  quota->SetTorque(2);
  quota->SetWeight(30);
  upgrades->SetQuota(quota);
  // Each table row pairs a category with the setter for its place, so a new category needs a new
  // row and no change here.
  for (const auto& [category, set] : kAssemblies)
    (upgrades.get()->*set)(CreateUpgradeAssembly(category));
  return upgrades;
}

// Makes a new catalogue for each car in which the variant is the only difference: every part and
// the stock paint offer just that one. Price id 1 is used throughout.
Ptr<wire::Customizations> OfflineGarageBuilders::CreateCustomizations(
    wire::CustomizationVariant variant, const std::string& assetName) {
  (void)assetName;  // every offline car offers the same catalogue
  auto catalogue = New<wire::Customizations>();
  // The rim and decal assets are registered once and shared by every car's catalogue: one set
  // per car would fill the settings' asset table with hundreds of copies per car.
  if (!rimIds_ || assetsRoot_.get() != world->settings.get()) {
    // Remembers which settings hold the assets. A new settings object has an asset table without
    // them, so the lists are built again for it. Both lists are filled in this one block, which is
    // why testing the rim list is enough.
    assetsRoot_ = world->settings.get();
    rimIds_ = New<List<int32_t>>();
    for (const std::string& rim : AssetsConfig::RIMS_WHITELIST) {
      rimIds_->Add(world->settings->AddCarCustomizationAsset(CreateRimAsset(rim)));
    }
    decalIds_ = New<List<int32_t>>();
    for (const auto& [id, name] : DependencyInjector::Resolve<DecalLibrary>()->DecalsById()) {
      auto asset = New<wire::CustomizationAsset>();
      asset->SetId(id);
      asset->SetPriceId(1);
      asset->SetPaintPriceId(1);
      decalIds_->Add(world->settings->AddCarCustomizationAsset(asset));
    }
  }
  // Each car gets its own copies of the id lists, so changing one car's offer does not change the
  // shared lists or another car's.
  catalogue->SetRimIds(New<List<int32_t>>(rimIds_->Items()));
  catalogue->SetDecalIds(New<List<int32_t>>(decalIds_->Items()));
  auto tints = New<List<Ptr<wire::CustomizationColor>>>();
  auto paints = New<List<Ptr<wire::CustomizationColor>>>();
  for (const auto& [colour, finish] : kStockColours) {
    auto tint = New<wire::CustomizationColor>();
    tint->SetColor(BaseTypesExtensions::ColorToInt(colour));
    tint->SetPriceId(1);
    tints->Add(tint);
    // The paint is cloned from the tint to take over its colour and price id. The finish is set on
    // the clone only, so the tint stays without one.
    auto paint = wire::Clone(tint);
    paint->SetFinishType(finish);
    paints->Add(paint);
  }
  catalogue->SetStockTints(tints);
  catalogue->SetStockPaints(paints);
  auto prices = New<Map<wire::CarPart, Ptr<Map<wire::PaintFinishType, int32_t>>>>();
  auto parts = New<Map<wire::CarPart, Ptr<List<wire::CustomizationVariant>>>>();
  // Goes through every declared part and finish, so no combination is left without a price and no
  // part without a variant.
  for (int32_t part : BaseTypesExtensions::DeclaredValues<wire::CarPart>()) {
    auto byFinish = New<Map<wire::PaintFinishType, int32_t>>();
    for (int32_t finish : BaseTypesExtensions::DeclaredValues<wire::PaintFinishType>()) {
      byFinish->Set(static_cast<wire::PaintFinishType>(finish), 1);
    }
    prices->Set(static_cast<wire::CarPart>(part), byFinish);
    parts->Set(
        static_cast<wire::CarPart>(part),
        New<List<wire::CustomizationVariant>>(std::vector<wire::CustomizationVariant>{variant}));
  }
  catalogue->SetCustomPaintPriceMap(prices);
  catalogue->SetCustomParts(parts);
  catalogue->SetStockPaintVariants(
      New<List<wire::CustomizationVariant>>(std::vector<wire::CustomizationVariant>{variant}));
  auto underglow = New<wire::UnderglowAsset>();
  underglow->SetPrice(New<wire::Price>());
  catalogue->SetUnderglowAsset(underglow);
  // The styling offers the underglow at the price the car-entity list holds under this id.
  catalogue->SetUnderglowAssetPriceId(1);
  return catalogue;
}

// Takes the id from the customization manager instead of counting one up, so that the asset and
// the manager agree on which rim is meant.
Ptr<wire::CustomizationAsset> OfflineGarageBuilders::CreateRimAsset(const std::string& rimName) {
  auto customization = DependencyInjector::Resolve<CustomizationManager>();
  auto asset = New<wire::CustomizationAsset>();
  asset->SetId(customization->RimIdOf(rimName));
  asset->SetPriceId(1);
  asset->SetPaintPriceId(1);
  return asset;
}

// Every unit gets an attributes object of its own with equal values, so one can be changed without
// the others. All categories name POWER as primary, even those that add no power.
Ptr<wire::UpgradeAssembly> OfflineGarageBuilders::CreateUpgradeAssembly(
    wire::UpgradeCategory category) {
  auto assembly = New<wire::UpgradeAssembly>();
  assembly->SetPrimary(wire::UpgradeAttribute::POWER);
  assembly->SetShare(CreateUpgradeAttributes(category));
  assembly->SetUnit_1(CreateUpgradeAttributes(category));
  assembly->SetUnit_2(CreateUpgradeAttributes(category));
  assembly->SetUnit_3(CreateUpgradeAttributes(category));
  assembly->SetUnit_4(CreateUpgradeAttributes(category));
  // Nitro and forced induction have four units, the other categories five.
  if (category != wire::UpgradeCategory::NITRO &&
      category != wire::UpgradeCategory::FORCED_INDUCTION)
    assembly->SetUnit_5(CreateUpgradeAttributes(category));
  return assembly;
}

// Builds what one unit adds: the default schema, the sale prices and the gains of the category's
// table row.
Ptr<wire::UpgradeAttributes> OfflineGarageBuilders::CreateUpgradeAttributes(
    wire::UpgradeCategory category) {
  auto a = New<wire::UpgradeAttributes>();
  a->SetDefaultSchema(Upgrades::Schema_A);
  // Every offline sale pays the default price (id 1). A blueprint with plus points is priced by
  // its colour in the blueprint map; a plain one, like a fitted part, by the sale map's white key.
  auto sale = New<Map<wire::UpgradeBlueprintType, int32_t>>();
  for (int32_t colour : BaseTypesExtensions::DeclaredValues<wire::UpgradeBlueprintType>())
    sale->Set(static_cast<wire::UpgradeBlueprintType>(colour), 1);
  a->SetBlueprintSalePriceMap(sale);
  auto plainSale = New<Map<wire::UpgradeBlueprintType, int32_t>>();
  plainSale->Set(wire::UpgradeBlueprintType::WHITE, 1);
  a->SetSalePriceMap(plainSale);
  for (const UnitGains& row : kUnitGains) {
    if (row.category != category) continue;
    // Only gains other than zero are written. A DRIVETRAIN unit, for instance, ends with a shift
    // time of 1 and no other gain.
    if (row.power) a->SetPower(row.power);
    if (row.torque) a->SetTorque(row.torque);
    if (row.shiftTime) a->SetShiftTime(row.shiftTime);
    if (row.grip) a->SetGrip(row.grip);
    if (row.weight) a->SetWeight(row.weight);
    if (row.nitroTorque) a->SetNitroTorque(row.nitroTorque);
    if (row.nitroDuration) a->SetNitroDuration(row.nitroDuration);
    // Overrides the schema A set at the top, and only for the nitro row.
    if (row.schemaB) a->SetDefaultSchema(Upgrades::Schema_B);
  }
  return a;
}

// Estimates the car's upgrade ceiling by scaling the figures of its stock result. The car must
// already have its details, which is why CreateStockCar calls this only when it has found some.
Ptr<wire::UpgradePotential> OfflineGarageBuilders::CreateUpgradePotential(const Cars::Car& car) {
  // Results are cached by car id, and offline ids start again at every entry.
  Upgrades::UpgradeResult::ClearCache();
  auto p = Upgrades::UpgradeResult::ToUpgradePotential(*Upgrades::UpgradeResult::For(car), true);
  auto potential = New<wire::UpgradePotential>();
  // The casts cut off the fraction instead of rounding: a power of 5 gives 7.5, stored as 7. Grip
  // and power are scaled up, shift time and weight down, as less is better there. Nitro has no
  // figure of its own and comes from power: 0.04 * 4000 makes it 160 times as large.
  potential->SetGrip(static_cast<int32_t>(p->Grip() * 1.6));
  potential->SetNitro(static_cast<int32_t>(p->Power() * 0.04 * 4000));
  potential->SetPower(static_cast<int32_t>(p->Power() * 1.5));
  potential->SetShiftTime(static_cast<int32_t>(p->ShiftTime() * 0.6));
  potential->SetWeight(static_cast<int32_t>(p->Weight() * 0.6));
  return potential;
}

// Makes the record of a newly owned car. A null stock car means the first active one of the
// catalogue, and the call throws if there is none.
Ptr<wire::PlayerCar> OfflineGarageBuilders::CreateThriftPlayerCar(const Ptr<Cars::Car>& stockCar) {
  // Fills the catalogue on first use, so a player car can be asked for before anything else has
  // set the garage up.
  InitStockCars();
  Ptr<Cars::Car> stock = stockCar;
  if (!stock) {
    // The catalogue's own order is the whitelist's; every offline car is active.
    auto cars = world->settings->Cars()->Active();
    if (cars.empty()) throw std::logic_error("the offline catalogue has no car");
    stock = cars.front();
  }
  auto car = New<wire::PlayerCar>();
  car->SetName(stock->ModelName());
  // The id names this one owned car, while the car id set below points to its catalogue model.
  // Buying the same model twice gives two ids and one car id.
  car->SetId(world->NextId());
  car->SetVersion(1);
  car->SetCarId(stock->Id());
  // Stays 0 until RecalculateRank runs for the car, which happens with its first upgrade change.
  car->SetPotentialRank(0);
  // A new car has raced nowhere, so it has no best time at any distance: its first finished run
  // becomes its record there, and a later run is a new record only against the player's own.
  car->SetRecords(New<Map<wire::Distance, Ptr<wire::PlayerCarRecords>>>());
  return car;
}

// Wraps the new record together with the catalogue it refers to, and gives the car its own set of
// race events.
Ptr<::PlayerCar> OfflineGarageBuilders::CreatePlayerCar(const Ptr<Cars::Car>& stockCar) {
  auto car = New<::PlayerCar>(CreateThriftPlayerCar(stockCar), world->settings->Cars());
  car->SetEvents(races->CreateEvents());
  return car;
}

// Always returns a car. An unknown id is logged and answered with the catalogue's first car, and
// an unknown or missing build is logged and leaves the car as stock. Callers that must not get
// another car have to check the id first, as the offline purchase does.
Ptr<::PlayerCar> OfflineGarageBuilders::CreatePlayerCar(int32_t carId,
                                                        const std::string& customBuildId) {
  Ptr<Cars::Car> stock = world->settings->Cars()->Item(carId);
  if (!stock) Log::Error("Can't find stock car with id: " + std::to_string(carId));
  auto car = CreatePlayerCar(stock);
  if (customBuildId.empty()) return car;
  // The stock car is still null after an unknown id, even though a car was made, so it is tested
  // again before its builds are read.
  const auto& builds = stock && stock->Thrift() ? stock->Thrift()->CustomBuilds() : nullptr;
  if (!builds || builds->Count() == 0) {
    Log::Error(
        "Stock car: " + std::to_string(carId) +
        " doesn't have custom builds, but we are looking for customBuildId: " + customBuildId);
    return car;
  }
  for (const auto& build : *builds) {
    // Empty entries are skipped and the first build with the id wins.
    if (!build || build->Id() != customBuildId) continue;
    car->SetCustomization(build->Customization());
    // A build without details of its own changes only the looks, and the car's details stay as
    // they were.
    if (build->CarDetails()) car->SetDetails(build->CarDetails());
    return car;
  }
  Log::Error("Can't find custom build: " + customBuildId + ", for car: " + std::to_string(carId));
  return car;
}
