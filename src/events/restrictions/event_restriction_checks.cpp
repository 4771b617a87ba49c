/*
 * Measures one player car against a restriction record, one property at a time. A kind that the
 * record leaves out, gives as an empty set or leaves open at one end does not limit the car there.
 * The combined checks and the error code list are built from the same single checks, and the two
 * profile scans run a combined check over the cars the player owns. Nothing is kept between calls,
 * so an answer holds only until the car or its upgrades change.
 */
#include "events/restrictions/event_restriction_checks.h"

#include <cmath>
#include <limits>

#include "cars/car_class_level_extensions.h"
#include "player/player_cars.h"
#include "player/profile.h"
#include "upgrades/model/player_car_upgrades.h"
#include "wire/Car.h"
#include "wire/CarClassLevel.h"
#include "wire/CarClassTier.h"
#include "wire/CarDetails.h"
#include "wire/Engine.h"
#include "wire/EventRestrictions.h"
#include "wire/PlayerCar.h"
#include "wire/Range.h"
#include "wire/RestrictionErrorCode.h"
#include "wire/TuningAtelier.h"

namespace EventRestrictionChecks {

namespace {

// Stands for a car without an atelier, so a set can ask for such cars by listing 1000: the set
// {1000} admits them and turns away a car that has any other atelier.
constexpr int32_t kNoAtelier = 1000;

// A missing or empty set asks for nothing and passes. The fallback values the callers use for an
// unknown car, such as -1 or 0, therefore count only against a filled set.
template <class S, class V>
bool InSet(const S& set, const V& value) {
  return !set || set->Count() == 0 || set->Contains(value);
}

Ptr<Cars::Car> Stock(const PlayerCar& car) {
  return car.StockCar();
}

// One decimal, halves to even, in single precision as the server compares.
float RoundToTenth(float value) {
  // The product is narrowed to float before it is widened for rounding; multiplying in double
  // could fall on the other side of a half. 12.25 gives 122.5, then 122, then 12.2.
  float scaled = value * 10.0f;
  return static_cast<float>(std::nearbyint(static_cast<double>(scaled))) / 10.0f;
}

// Both ends are inclusive and a negative end is open. With 100 to 200, a value of 200.04 rounds to
// 200.0 and passes, while 200.06 rounds to 200.1 and fails.
bool InRange(const Ptr<wire::Range>& range, float value) {
  if (!range) return true;
  float low = range->Min() < 0 ? 0.0f : static_cast<float>(range->Min());
  float high =
      range->Max() < 0 ? std::numeric_limits<float>::max() : static_cast<float>(range->Max());
  float rounded = RoundToTenth(value);
  if (std::isnan(rounded)) return false;
  return low <= rounded && rounded <= high;
}

}  // namespace

bool CheckCarForModel(const wire::EventRestrictions& r, const PlayerCar& car) {
  auto stock = Stock(car);
  return InSet(r.CarModels(), stock ? stock->Id() : car.CarId());
}

bool CheckCarForBrand(const wire::EventRestrictions& r, const PlayerCar& car) {
  auto stock = Stock(car);
  return InSet(r.CarBrands(), stock ? stock->BrandId() : -1);
}

bool CheckCarForClassTier(const wire::EventRestrictions& r, const PlayerCar& car) {
  const auto& tiers = r.CarClassTiers();
  if (!tiers || tiers->Count() == 0) return true;
  // The pair looked up is a new object, so the lookup relies on the set comparing class and tier
  // rather than pointers.
  auto pair = New<wire::CarClassTier>();
  pair->SetCarClass(car.Class());
  pair->SetTier(car.Tier());
  return tiers->Contains(pair);
}

bool CheckCarForTuningAtelier(const wire::EventRestrictions& r, const PlayerCar& car) {
  auto stock = Stock(car);
  auto atelier = stock ? stock->TuningAtelier() : std::nullopt;
  // A car without a stock record is treated like one without an atelier.
  return InSet(r.CarTuningAteliers(), atelier ? static_cast<int32_t>(*atelier) : kNoAtelier);
}

bool CheckCarForCountry(const wire::EventRestrictions& r, const PlayerCar& car) {
  auto stock = Stock(car);
  return InSet(r.CarCountries(), static_cast<int32_t>(stock ? stock->CountryId() : 0));
}

bool CheckCarForEngine(const wire::EventRestrictions& r, const PlayerCar& car) {
  auto stock = Stock(car);
  int32_t engine = stock && stock->Thrift() ? static_cast<int32_t>(stock->Thrift()->Engine()) : 0;
  return InSet(r.CarEngines(), engine);
}

bool CheckCarForCPR(const wire::EventRestrictions& r, const PlayerCar& car) {
  // An absent or negative end is open here too: a minimum of 300 alone refuses rank 299 and admits
  // 300 and above.
  int32_t low = r.HasCarPotentialRankMin() ? std::max(0, r.CarPotentialRankMin()) : 0;
  int32_t high = r.HasCarPotentialRankMax() && r.CarPotentialRankMax() >= 0
                     ? r.CarPotentialRankMax()
                     : std::numeric_limits<int32_t>::max();
  int32_t rank = car.Thrift() ? car.Thrift()->PotentialRank() : 0;
  return low <= rank && rank <= high;
}

bool CheckCarForWeight(const wire::EventRestrictions& r, const PlayerCar& car) {
  const auto& range = r.CarWeight();
  if (!range) return true;
  auto stock = Stock(car);
  // With the installed upgrades; a car without physics has no weight to compare.
  float kg = stock && stock->Thrift()->Details() ? PlayerCarUpgrades::Weight(car) : 0.0f;
  // A range not marked metric is in pounds: 1000 kg is compared as 2204.6.
  float value = range->MetricUnits() ? kg : kg * 2.2046225f;
  return InRange(range, value);
}

bool CheckCarForPower(const wire::EventRestrictions& r, const PlayerCar& car) {
  const auto& range = r.CarPower();
  if (!range) return true;
  // In kW with the installed upgrades; a range marked metric is in horsepower.
  auto stock = Stock(car);
  float kw = stock && stock->Thrift()->Details() ? PlayerCarUpgrades::Power(car) : 0.0f;
  // 100 kW becomes 135.96 and is compared as 136.0, so a metric range starting at 136 admits it.
  // The product is taken in double here but in float for weight; changing either can move a value
  // across a tenth.
  float value = range->MetricUnits() ? static_cast<float>(static_cast<double>(kw) * 1.3596) : kw;
  return InRange(range, value);
}

bool CheckCarForExactSuits(const wire::EventRestrictions& r, const PlayerCar& car) {
  return CheckCarForModel(r, car) && CheckCarForBrand(r, car) && CheckCarForClassTier(r, car) &&
         CheckCarForTuningAtelier(r, car) && CheckCarForPower(r, car) && CheckCarForCPR(r, car) &&
         CheckCarForCountry(r, car) && CheckCarForWeight(r, car) && CheckCarForEngine(r, car);
}

std::vector<wire::RestrictionErrorCode> GetAllRestrictionErrorCodes(
    const wire::EventRestrictions& r, const PlayerCar& car) {
  using Code = wire::RestrictionErrorCode;
  // An empty result means the car passes CheckCarForExactSuits, which joins the same checks but
  // stops at the first failure.
  std::vector<Code> codes;
  auto check = [&](bool passed, Code code) {
    if (!passed) codes.push_back(code);
  };
  check(CheckCarForModel(r, car), Code::INVALID_CAR_MODEL);
  check(CheckCarForBrand(r, car), Code::INVALID_CAR_MARK);
  check(CheckCarForClassTier(r, car), Code::INVALID_CAR_CLASS_TIER);
  check(CheckCarForTuningAtelier(r, car), Code::INVALID_CAR_TUNING_ATELIER);
  check(CheckCarForPower(r, car), Code::INVALID_CAR_POWER);
  check(CheckCarForCPR(r, car), Code::INVALID_CAR_POTENTIAL_RANK);
  check(CheckCarForCountry(r, car), Code::INVALID_CAR_COUNTRY);
  check(CheckCarForEngine(r, car), Code::INVALID_CAR_ENGINE);
  check(CheckCarForWeight(r, car), Code::INVALID_CAR_WEIGHT);
  return codes;
}

// One pair is enough to reach a level, and each pair counts for one level, so a set of fewer than
// nine pairs cannot pass.
bool IsAllClassesPresented(const wire::EventRestrictions& r) {
  const auto& tiers = r.CarClassTiers();
  if (!tiers || tiers->empty()) return false;
  using L = wire::CarClassLevel;
  for (L level : {L::D, L::C, L::B, L::B1, L::A_A1, L::D_C, L::B_B1, L::A_A1_S, L::S1}) {
    bool reached = false;
    for (const auto& tier : *tiers)
      if (tier && CarClassLevelExtensions::ToCarClassLevel(*tier) == level) reached = true;
    if (!reached) return false;
  }
  return true;
}

bool CheckCarForPartialSuits(const wire::EventRestrictions& r, const PlayerCar& car) {
  return CheckCarForModel(r, car) && CheckCarForBrand(r, car) && CheckCarForClassTier(r, car) &&
         CheckCarForTuningAtelier(r, car) && CheckCarForCountry(r, car) &&
         CheckCarForEngine(r, car);
}

namespace {

template <class Check>
std::vector<int64_t> Suitable(const wire::EventRestrictions& r, const Profile& p, Check check) {
  std::vector<int64_t> ids;
  if (!p.PlayerCars) return ids;
  for (const auto& car : p.PlayerCars->Items()) {
    // This is the id of the player's own car, not the stock id that CheckCarForModel compares, so
    // two owned cars of one model give two entries.
    if (car && check(r, *car)) ids.push_back(car->Id());
  }
  return ids;
}

}  // namespace

std::vector<int64_t> GetAllExactSuitableCars(const wire::EventRestrictions& r, const Profile& p) {
  return Suitable(r, p, &CheckCarForExactSuits);
}

std::vector<int64_t> GetAllPartialSuitableCars(const wire::EventRestrictions& r, const Profile& p) {
  return Suitable(r, p, &CheckCarForPartialSuits);
}

}  // namespace EventRestrictionChecks
