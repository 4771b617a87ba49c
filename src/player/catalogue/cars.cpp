/*
 * Wraps the server's car records and keeps them in a catalogue by id. A `Cars::Car` reads and
 * writes its `wire::Car` directly, adding fallbacks for absent fields and figures worked out by
 * `Upgrades`. `Cars` is filled from a full `CarsData`, changed by `Update` with a delta and
 * written back by `GetThriftData`; its lowest and highest attributes are worked out when first
 * needed and kept until the next delta. A `CustomBuildOrStock` pairs a car with a custom build,
 * and a null build means the stock car.
 */
#include "player/catalogue/cars.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <limits>

#include "core/data/assets_config.h"
#include "core/data/thrift_record_extensions.h"
#include "core/injector.h"
#include "core/log.h"
#include "player/catalogue/upgrades.h"
#include "player/settings.h"
#include "wire/Car.h"
#include "wire/CarClass.h"
#include "wire/CarClassTier.h"
#include "wire/CarClassTierCode.h"
#include "wire/CarCustomBuild.h"
#include "wire/CarDetails.h"
#include "wire/CarPart.h"
#include "wire/CarShopStats.h"
#include "wire/Cars.h"
#include "wire/CarsData.h"
#include "wire/ClutchMapCurveSample.h"
#include "wire/Consumable.h"
#include "wire/Coupon.h"
#include "wire/CustomBadge.h"
#include "wire/Customization.h"
#include "wire/CustomizationVariant.h"
#include "wire/Customizations.h"
#include "wire/Engine.h"
#include "wire/GearType.h"
#include "wire/License.h"
#include "wire/Position.h"
#include "wire/Price.h"
#include "wire/RaceTimes.h"
#include "wire/SuspensionTuningAttributes.h"
#include "wire/SuspensionTuningConfig.h"
#include "wire/TVersion.h"
#include "wire/Tier.h"
#include "wire/TorqueCurveSample.h"
#include "wire/TuningAtelier.h"
#include "wire/UpgradeAssembly.h"
#include "wire/UpgradeAttributes.h"
#include "wire/UpgradeCategory.h"
#include "wire/UpgradeResultData.h"
#include "wire/UpgradeUnit.h"
#include "wire/Upgrades.h"
#include "wire/codec.h"
#include "wire/network_common_constants.h"

// A null record becomes an empty one, so the accessors can use `car_` without a check.
Cars::Car::Car(Ptr<wire::Car> car) : car_(car ? std::move(car) : New<wire::Car>()) {}

int32_t Cars::Car::Id() const {
  return car_->Id();
}
void Cars::Car::SetId(int32_t id) {
  car_->SetId(id);
}
const std::string& Cars::Car::AssetName() const {
  return car_->AssetName();
}
void Cars::Car::SetAssetName(std::string name) {
  car_->SetAssetName(std::move(name));
}
const std::string& Cars::Car::ModelName() const {
  return car_->Model();
}
const std::string& Cars::Car::ShortModelName() const {
  return car_->ModelShort();
}
int32_t Cars::Car::BrandId() const {
  return car_->BrandId();
}
int32_t Cars::Car::ClassId() const {
  return static_cast<int32_t>(car_->Cls());
}
wire::CarClass Cars::Car::Class() const {
  return car_->Cls();
}
void Cars::Car::SetClass(wire::CarClass value) {
  car_->SetCls(value);
}
wire::Tier Cars::Car::Tier() const {
  return car_->Tier();
}
void Cars::Car::SetTier(wire::Tier value) {
  car_->SetTier(value);
}
int32_t Cars::Car::Year() const {
  return car_->Year();
}
bool Cars::Car::PremiumOnly() const {
  return car_->PremiumOnly();
}
bool Cars::Car::BuyingUnlockable() const {
  return car_->BuyingUnlockable();
}
bool Cars::Car::IsElectricCar() const {
  return car_->ElectricCar();
}
bool Cars::Car::MLCar() const {
  return car_->MlCar();
}
void Cars::Car::SetPriceId(int32_t priceId) {
  car_->SetPriceId(priceId);
}

// The record's own flag is not enough: the asset name must also be in the stock cars whitelist.
bool Cars::Car::Active() const {
  return car_->Active() && AssetsConfig::Contains(AssetsConfig::STOCK_CARS_WHITELIST, AssetName());
}

uint8_t Cars::Car::CountryId() const {
  return static_cast<uint8_t>(car_->CountryId());
}

std::optional<wire::TuningAtelier> Cars::Car::TuningAtelier() const {
  if (!car_->HasTuningAtelier()) return std::nullopt;
  return car_->TuningAtelier();
}

int32_t Cars::Car::PowerRating() const {
  return car_->HasPowerRating() ? car_->PowerRating() : 0;
}

// Prefers the written name, then the name of the engine enum value, and is empty when the record
// has neither.
std::string Cars::Car::Engine() const {
  if (car_->HasEngineName()) return car_->EngineName();
  return car_->HasEngine() ? std::string(wire::EnumName(car_->Engine())) : std::string();
}

int32_t Cars::Car::Weight() const {
  return car_->Details() ? car_->Details()->Mass() : 0;
}
float Cars::Car::Displacement() const {
  return car_->Displacement() / 1000.0f;
}
float Cars::Car::Time60MphInSeconds() const {
  return car_->Time60mphInMillis() / 1000.0f;
}
float Cars::Car::Time14MileInSeconds() const {
  return car_->Time14mileInMillis() / 1000.0f;
}

// Looks in three places in turn: the first variant listed for `CarPart::ALL`, the first stock
// paint variant, then `S`. An empty list counts as absent, so index 0 is valid wherever it is
// read.
wire::CustomizationVariant Cars::Car::DefaultVariant() const {
  const Ptr<wire::Customizations>& catalogue = car_->Customizations();
  if (!catalogue) return wire::CustomizationVariant::S;
  if (catalogue->CustomParts())
    if (Ptr<List<wire::CustomizationVariant>> all =
            catalogue->CustomParts()->Get(wire::CarPart::ALL, nullptr))
      if (all->Count() > 0) return (*all)[0];
  const Ptr<List<wire::CustomizationVariant>>& stock = catalogue->StockPaintVariants();
  if (stock && stock->Count() > 0) return (*stock)[0];
  return wire::CustomizationVariant::S;
}

std::string Cars::Car::AdditionalAssetName() const {
  return ToAdditionalAssetName(AssetName(), DefaultVariant());
}

// `S` is the plain asset and gets no suffix; for another variant the lower-case enum name is
// appended, so "car" with a variant named `B` would give "car_b".
std::string Cars::Car::ToAdditionalAssetName(const std::string& assetName,
                                             wire::CustomizationVariant variant) {
  if (variant == wire::CustomizationVariant::S) return assetName;
  std::string letter(wire::EnumName(variant));
  for (char& c : letter) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return assetName + "_" + letter;
}

Ptr<wire::CarClassTier> Cars::Car::CarClassTier() const {
  auto pair = New<wire::CarClassTier>();
  pair->SetCarClass(Class());
  pair->SetTier(Tier());
  return pair;
}

// The table is keyed by tier first and then by class. A tier or a class it does not list gives
// nullopt, and the `Contains` test keeps `At` from being asked for a missing key.
std::optional<wire::CarClassTierCode> Cars::Car::CarClassTierCode() const {
  const auto& codes = wire::network_commonConstants::CAR_CLASS_TIER_CODE();
  const auto byClass = codes ? codes->Get(Tier(), nullptr) : nullptr;
  if (!byClass || !byClass->Contains(Class())) return std::nullopt;
  return byClass->At(Class());
}

// Taken from the car's `UpgradeResult`, not from a field of the record. A result of 350.5 gives
// 350 and 351.5 gives 352.
int32_t Cars::Car::Power() const {
  // nearbyint rounds in the default mode, half to the even neighbour.
  return static_cast<int32_t>(std::nearbyint(Upgrades::UpgradeResult::For(*this)->Power));
}
int32_t Cars::Car::Torque() const {
  return static_cast<int32_t>(std::nearbyint(Upgrades::UpgradeResult::For(*this)->Torque));
}
float Cars::Car::Grip() const {
  return car_->Details() ? Upgrades::CalculateGrip(*car_->Details()) : 0.0f;
}
float Cars::Car::Durability() const {
  return car_->Details() ? Upgrades::FromFixedFloat(car_->Details()->Durability()) : 0.0f;
}
int32_t Cars::Car::ShiftTimeInMillis() const {
  return car_->Details() ? car_->Details()->GearShiftingDelay() : 0;
}

Ptr<wire::CarShopStats> Cars::Car::CarShopStats() const {
  return car_->HasShopStats() ? car_->ShopStats() : nullptr;
}

namespace {

// Goes from car to assembly to unit and returns null at the first one missing. `HasUpgrade` and
// `GetDefaultUpgradeSchema` both rest on it, so they agree on which slots exist.
Ptr<wire::UpgradeAttributes> SlotOf(const wire::Car& car, wire::UpgradeCategory category,
                                    wire::UpgradeUnit unit) {
  if (!car.Upgrades()) return nullptr;
  const auto assembly = Upgrades::GetUpgradeAssembly(*car.Upgrades(), category);
  return assembly ? Upgrades::GetUpgradeAttributes(*assembly, unit) : nullptr;
}

}  // namespace

bool Cars::Car::HasUpgrade(wire::UpgradeCategory category, wire::UpgradeUnit unit) const {
  return static_cast<bool>(SlotOf(*car_, category, unit));
}

std::optional<int16_t> Cars::Car::GetDefaultUpgradeSchema(wire::UpgradeCategory category,
                                                          wire::UpgradeUnit unit) const {
  const auto attributes = SlotOf(*car_, category, unit);
  if (!attributes) return std::nullopt;
  return attributes->DefaultSchema();
}

// With null `settings` the injector's instance is resolved here, and `shared` holds it for the
// length of the call. Returns null when no price is found, after logging the car's id, active
// state and price id, so callers must check.
Ptr<wire::Price> Cars::Car::GetPurchasePrice(Settings* settings) const {
  Ptr<Settings> shared;
  if (!settings) {
    shared = DependencyInjector::Resolve<Settings>();
    settings = shared.get();
  }
  Ptr<wire::Price> price = settings->GetCarEntityPrice(car_->PriceId());
  if (price) {
    // Gone, not an empty set field: the price is compared and sent as the server wrote it.
    price->SetConsumables(nullptr);
    // Comes after the setter, since setting a field marks it as present, even when the value is
    // null.
    price->UnsetField("consumables");
    return price;
  }
  Log::InfoFormat("STV GetPurchasePrice Car_Id: {0}", Id());
  Log::InfoFormat("STV GetPurchasePrice Car active: {0}", Active() ? "True" : "False");
  Log::InfoFormat("STV GetPurchasePrice CarPriceID: {0}", car_->PriceId());
  return nullptr;
}

Cars::Cars(const Ptr<wire::CarsData>& data) {
  if (!data) return;
  Version = data->Version();
  if (data->Cars())
    for (const auto& car : *data->Cars())
      if (car) AddCar(New<Car>(car));
  // A version without cars is not kept: data with version 7 and an empty list ends at version 0.
  if (cars_->empty()) Version = 0;
  if (data->Min()) min_ = New<Upgrades::UpgradeResult>(*data->Min());
  if (data->Max()) max_ = New<Upgrades::UpgradeResult>(*data->Max());
}

Ptr<Cars::Car> Cars::Item(int32_t id) const {
  return cars_->Get(id);
}

// The key is the id at this moment, so a later `SetId` does not move the car. `Update` relies on
// `Set` replacing the entry under an existing id.
void Cars::AddCar(const Ptr<Car>& car) {
  if (car) cars_->Set(car->Id(), car);
}

std::vector<Ptr<Cars::Car>> Cars::Active() const {
  std::vector<Ptr<Car>> out;
  for (const auto& [id, car] : *cars_)
    if (car->Active()) out.push_back(car);
  return out;
}

std::vector<Ptr<Cars::Car>> Cars::All() const {
  std::vector<Ptr<Car>> out;
  for (const auto& [id, car] : *cars_) out.push_back(car);
  std::sort(out.begin(), out.end(), [](const auto& a, const auto& b) { return a->Id() < b->Id(); });
  return out;
}

// Cars in the delta are added or take the place of the old ones; those it does not name stay. The
// version only rises: from 10, cars at 9 and 12 lead to 12. The bounds are dropped and worked out
// again, since a changed car may have moved them.
void Cars::Update(const Ptr<wire::Cars>& delta) {
  if (!delta || !delta->Items()) return;
  for (const auto& car : *delta->Items()) {
    if (!car) continue;
    AddCar(New<Car>(car));
    Version = std::max(Version, car->Version());
  }
  min_ = nullptr;
  AttributesMin();
  max_ = nullptr;
  AttributesMax();
  // Only now: the bounds above may still use results cached before the delta.
  Upgrades::UpgradeResult::ClearCache();
}

// Bounds not yet known are worked out here, so the constructor that reads the data back can take
// them over without a scan of the cars.
Ptr<wire::CarsData> Cars::GetThriftData() const {
  auto data = New<wire::CarsData>();
  data->SetVersion(Version);
  auto list = New<List<Ptr<wire::Car>>>();
  for (const auto& [id, car] : *cars_) list->Add(car->Thrift());
  data->SetCars(list);
  data->SetMin(AttributesMin()->GetThriftData());
  data->SetMax(AttributesMax()->GetThriftData());
  return data;
}

Ptr<Upgrades::UpgradeResult> Cars::AttributesMin() const {
  return Attributes(false);
}

Ptr<Upgrades::UpgradeResult> Cars::AttributesMax() const {
  return Attributes(true);
}

// Fills the cache on first use and returns that same object afterwards. Each car counts twice, as
// `For` gives it and as `BestOf` gives it, so the bounds span both. Cars without details are left
// out.
Ptr<Upgrades::UpgradeResult> Cars::Attributes(bool max) const {
  Ptr<Upgrades::UpgradeResult>& cached = max ? max_ : min_;
  if (!cached) {
    cached = Upgrades::UpgradeResult::Empty();
    auto& r = *cached;
    if (max) {
      r.Durability = 100;
    } else {
      // The search for a minimum starts from the largest float so that the first car's value
      // replaces it; starting from 0 would hold these bounds at 0 for positive values.
      const float top = std::numeric_limits<float>::max();
      r.Power = r.Torque = r.Weight = r.Grip = r.NitroDurationInMillis = r.ShiftTimeInMillis = top;
    }
    auto pick = [max](float& bound, float value) {
      bound = max ? std::max(bound, value) : std::min(bound, value);
    };
    for (const auto& [id, car] : *cars_) {
      if (!car->Thrift()->Details()) continue;
      for (const auto& result :
           {Upgrades::UpgradeResult::For(*car), Upgrades::UpgradeResult::BestOf(*car)}) {
        pick(r.Power, result->Power);
        pick(r.Torque, result->Torque);
        pick(r.Weight, result->Weight);
        pick(r.Grip, result->Grip);
        pick(r.NitroTorqueBonus, result->NitroTorqueBonus);
        pick(r.NitroDurationInMillis, result->NitroDurationInMillis);
        pick(r.ShiftTimeInMillis, result->ShiftTimeInMillis);
      }
    }
  }
  // These four are fixed on every call, also for bounds that came with the data: a strongest car
  // of 900 still gives a highest `Power` of 1200. The nitro fields and the shift time keep what
  // was found or delivered.
  cached->Power = max ? 1200.0f : 50.0f;
  cached->Torque = max ? 1500.0f : 50.0f;
  cached->Weight = max ? 2000.0f : 800.0f;
  cached->Grip = max ? 800.0f : 100.0f;
  return cached;
}

Cars::Car::~Car() = default;
Cars::Cars() = default;
Cars::~Cars() = default;

// --- custom builds ---

Ptr<Upgrades::UpgradeResult> Cars::Car::BestAttributes() const {
  return Upgrades::UpgradeResult::BestOf(*this);
}

Ptr<List<Ptr<wire::CarCustomBuild>>> Cars::Car::CustomBuiltCars() const {
  return car_->HasCustomBuilds() ? car_->CustomBuilds() : nullptr;
}

std::vector<Ptr<Cars::CustomBuildOrStock>> Cars::Car::GetCustomBuilds(bool activeOnly) const {
  std::vector<Ptr<CustomBuildOrStock>> entries;
  const auto builds = CustomBuiltCars();
  if (!builds) return entries;
  // Read once, so all builds are judged at the same moment; without `activeOnly` no settings are
  // resolved and the 0 is not used.
  int64_t now = activeOnly ? DependencyInjector::Resolve<Settings>()->CurrentServerTimestamp() : 0;
  Ptr<Car> self(const_cast<Car*>(this));
  for (const Ptr<wire::CarCustomBuild>& build : *builds) {
    if (!build || (activeOnly && !ThriftExtensions::IsActive(*build, now))) continue;
    entries.push_back(New<CustomBuildOrStock>(self, build));
  }
  return entries;
}

Cars::CustomBuildOrStock::CustomBuildOrStock(Ptr<Cars::Car> car, Ptr<wire::CarCustomBuild> build)
    : Car(std::move(car)), CustomBuild(std::move(build)) {}

void Cars::CustomBuildOrStock::Update(Ptr<Cars::Car> car, Ptr<wire::CarCustomBuild> build) {
  Car = std::move(car);
  CustomBuild = std::move(build);
}

std::string Cars::CustomBuildOrStock::CustomBuildId() const {
  return CustomBuild ? CustomBuild->Id() : std::string();
}

// A build answers for itself, even with null; the car's stats are used only for a stock entry.
Ptr<wire::CarShopStats> Cars::CustomBuildOrStock::ShopStats() const {
  if (CustomBuild) return CustomBuild->ShopStats();
  return Car ? Car->CarShopStats() : nullptr;
}

// The build's own flag decides alone: for a premium-only car with a build that is not, this is
// false.
bool Cars::CustomBuildOrStock::PremiumOnly() const {
  if (CustomBuild) return CustomBuild->PremiumOnly();
  return Car && Car->PremiumOnly();
}

Ptr<wire::CustomBadge> Cars::CustomBuildOrStock::CarCustomBadge() const {
  if (CustomBuild) return CustomBuild->CustomBadge();
  return Car ? Car->Thrift()->CustomBadge() : nullptr;
}
