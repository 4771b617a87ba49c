/*
 * Wraps the server's car records in Car objects and keeps them in a catalogue looked up by id. The
 * catalogue is filled from a full CarsData, Update merges later deltas into it, and GetThriftData
 * packs the result back into the same wire form. Version rises with the newest car merged. The Car
 * getters read the wire record directly, with fallbacks for some unset fields and conversion of
 * thousandths to whole units.
 */
#include "cars/cars.h"

#include <algorithm>

#include "core/injector.h"
#include "core/log.h"
#include "player/profile.h"
#include "player/settings.h"
#include "wire/Car.h"
#include "wire/CarClass.h"
#include "wire/CarCustomBuild.h"
#include "wire/CarDetails.h"
#include "wire/CarShopStats.h"
#include "wire/Cars.h"
#include "wire/CarsData.h"
#include "wire/ClutchMapCurveSample.h"
#include "wire/Consumable.h"
#include "wire/Coupon.h"
#include "wire/CustomBadge.h"
#include "wire/Customization.h"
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
#include "wire/UpgradeResultData.h"
#include "wire/Upgrades.h"
#include "wire/codec.h"

// A null record is replaced by an empty one, so car_ is never null after construction and the
// getters use it without a check.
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
void Cars::Car::SetPriceId(int32_t priceId) {
  car_->SetPriceId(priceId);
}

bool Cars::Car::Active() const {
  // TODO(AssetsConfig): also require AssetName() in STOCK_CARS_WHITELIST once the asset list
  // exists; until then every car the server activates counts.
  return car_->Active();
}

uint8_t Cars::Car::CountryId() const {
  return static_cast<uint8_t>(car_->CountryId());
}

std::optional<wire::TuningAtelier> Cars::Car::TuningAtelier() const {
  if (!car_->HasTuningAtelier()) return std::nullopt;
  return car_->TuningAtelier();
}

int32_t Cars::Car::PowerRating() const {
  // An unset rating reads as 0, so callers cannot tell it from a rating of 0.
  return car_->HasPowerRating() ? car_->PowerRating() : 0;
}

std::string Cars::Car::Engine() const {
  // The engine's own name comes first; without one, the name of its enum value is shown.
  if (car_->HasEngineName()) return car_->EngineName();
  return std::string(wire::EnumName(car_->Engine()));
}

int32_t Cars::Car::Weight() const {
  return car_->Details() ? car_->Details()->Mass() : 0;
}
float Cars::Car::Displacement() const {
  // The float divisor keeps the fraction: 1984 gives 1.984, where integer division would give 1.
  return car_->Displacement() / 1000.0f;
}
float Cars::Car::Time60MphInSeconds() const {
  return car_->Time60mphInMillis() / 1000.0f;
}
float Cars::Car::Time14MileInSeconds() const {
  return car_->Time14mileInMillis() / 1000.0f;
}

Ptr<wire::Price> Cars::Car::GetPurchasePrice(Settings* settings) const {
  // Holds the resolved Settings until the method returns, since `settings` is only a raw pointer
  // into it.
  Ptr<Settings> shared;
  if (!settings) {
    shared = Injector::Resolve<Settings>();
    settings = shared.get();
  }
  Ptr<wire::Price> price = settings->GetCarEntityPrice(car_->PriceId());
  if (price) {
    // Clears the consumables on the very object the lookup returned, so the caller gets a price
    // without them.
    price->SetConsumables(nullptr);
    return price;
  }
  // Reached only when Settings has no price for the car's price id; the three lines log what is
  // needed to trace it, and the caller must handle the null.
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
  // A version without cars would claim data that is not there: version 57 with an empty list
  // leaves Version at 0.
  if (cars_->empty()) Version = 0;
  min_ = data->Min();
  max_ = data->Max();
}

Ptr<Cars::Car> Cars::Item(int32_t id) const {
  return cars_->Get(id);
}

void Cars::AddCar(const Ptr<Car>& car) {
  // The key is the id at this moment; a later SetId on the car does not move its entry.
  if (car) cars_->Set(car->Id(), car);
}

std::vector<Ptr<Cars::Car>> Cars::Active() const {
  std::vector<Ptr<Car>> out;
  // The result follows the map's own order; only All sorts by id.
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

void Cars::Update(const Ptr<wire::Cars>& delta) {
  if (!delta || !delta->Items()) return;
  for (const auto& car : *delta->Items()) {
    if (!car) continue;
    // Each listed car gets a new Car object, so a pointer taken before the update still shows the
    // old record. Cars missing from the delta stay as they are.
    AddCar(New<Car>(car));
    // Version never goes down: at 40, cars of versions 38 and 43 leave it at 43.
    Version = std::max(Version, car->Version());
  }
  // TODO(Upgrades): recompute the catalogue-wide minimum and maximum attributes from every
  // car's stock and best results, then empty the performance-result cache.
}

Ptr<wire::CarsData> Cars::GetThriftData() const {
  auto data = New<wire::CarsData>();
  data->SetVersion(Version);
  auto list = New<List<Ptr<wire::Car>>>();
  for (const auto& [id, car] : *cars_) list->Add(car->Thrift());
  data->SetCars(list);
  // The bounds are those received with the full data, and stay unset when none came.
  if (min_) data->SetMin(min_);
  if (max_) data->SetMax(max_);
  return data;
}

Cars::Car::~Car() = default;
Cars::Cars() = default;
Cars::~Cars() = default;
