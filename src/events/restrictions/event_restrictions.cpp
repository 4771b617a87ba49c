/*
 * Turns a restriction record and the codes of the checks the current car fails into flags, lists
 * and localized texts, and finds which owned cars suit. Both public ways of filling end in the
 * long FillRestrictions, whose steps depend on their order: the model step reads the class and
 * brand results and may replace them. FilterCarModels and CurrentCarApplies work from what the
 * last fill left, so a fill has to come first, and again once the owned cars or their upgrades
 * have changed.
 */
#include "events/restrictions/event_restrictions.h"

#include <algorithm>
#include <utility>

#include "engine/runtime/reflection.h"
#include "events/restrictions/event_restriction_checks.h"
#include "player/locks.h"
#include "player/player_cars.h"
#include "player/profile.h"
#include "player/settings.h"
#include "ui/text/localization.h"
#include "upgrades/crew/crew_manager.h"
#include "wire/CarClass.h"
#include "wire/CarClassTier.h"
#include "wire/Engine.h"
#include "wire/EventRestrictions.h"
#include "wire/Range.h"
#include "wire/RestrictionErrorCode.h"
#include "wire/Tier.h"
#include "wire/TuningAtelier.h"

// Flags, texts and the rank bounds are registered here; the lists of required values and of
// suitable car ids are not, so they are reached from code only.
REFLECT(EventRestrictions, Object, FIELD(CarCountryRestricted), FIELD(CarCountryPassed),
        FIELD(CarBrandRestricted), FIELD(CarBrandPassed), FIELD(CarBrandRestriction),
        FIELD(TuningAtelierRestricted), FIELD(TuningAtelierPassed), FIELD(TuningAtelierRestriction),
        FIELD(CarModelRestricted), FIELD(CarModelPassed), FIELD(CarModelRestriction),
        FIELD(IsAnyCarModel), FIELD(CarClassRestricted), FIELD(CarClassPassed),
        FIELD(CarCPRRestricted), FIELD(CarCPRPassed), FIELD(CarCPRRestriction), FIELD(CarCPRMin),
        FIELD(CarCPRMax), FIELD(CarPowerRestricted), FIELD(CarPowerPassed),
        FIELD(CarPowerRestriction), FIELD(CarEngineRestricted), FIELD(CarEnginePassed),
        FIELD(CarEngineRestriction), FIELD(CarWeightRestricted), FIELD(CarWeightPassed),
        FIELD(CarWeightRestriction), FIELD(CarLicensePassed));

namespace {

// Must equal the constant of the same name in event_restriction_checks.cpp, or FilterCarModels and
// CheckCarForTuningAtelier would disagree about cars without an atelier.
constexpr int32_t kNoAtelier = 1000;  // TuningAtelier NONE

bool Has(const std::vector<wire::RestrictionErrorCode>& codes, wire::RestrictionErrorCode code) {
  return std::find(codes.begin(), codes.end(), code) != codes.end();
}

template <class S>
bool NonEmpty(const Ptr<S>& set) {
  return set && set->Count() > 0;
}

std::string Join(const std::vector<std::string>& parts) {
  std::string text;
  for (size_t i = 0; i < parts.size(); ++i) {
    if (i) text += ", ";
    text += parts[i];
  }
  return text;
}

Ptr<wire::CarClassTier> ClassTierOf(const Cars::Car& car) {
  auto tier = New<wire::CarClassTier>();
  tier->SetCarClass(car.Class());
  tier->SetTier(car.Tier());
  return tier;
}

// By tier, then by class.
void SortClassTiers(std::vector<Ptr<wire::CarClassTier>>& tiers) {
  // Tier decides first: tier 1 with class 3 comes before tier 2 with class 1.
  std::sort(tiers.begin(), tiers.end(), [](const auto& a, const auto& b) {
    if (a->Tier() != b->Tier()) return a->Tier() < b->Tier();
    return a->CarClass() < b->CarClass();
  });
}

// Range text of power and weight: "min - max suffix", or any when the range does not apply.
bool FillRange(const Ptr<wire::Range>& range, const char* metricSetSuffix,
               const char* metricClearSuffix, std::string& text) {
  // Both ends must be given for a text: 100 and 200 read "100 - 200" and the unit. A null range or
  // one with a negative end returns false, which the callers store as the Restricted flag.
  if (range && range->Min() >= 0 && range->Max() >= 0) {
    text = std::to_string(range->Min()) + " - " + std::to_string(range->Max()) + " " +
           Localize(range->MetricUnits() ? metricSetSuffix : metricClearSuffix);
    return true;
  }
  text = Localize("labelWEReqAny");
  return false;
}

// The count is tested before the current car is asked for, so an empty garage gives null, as does
// a missing profile or car list.
Ptr<PlayerCar> CurrentCar(const Settings& settings) {
  if (!settings.Profile() || !settings.Profile()->PlayerCars) return nullptr;
  auto& cars = *settings.Profile()->PlayerCars;
  return cars.Count() > 0 ? cars.CurrentCar() : nullptr;
}

}  // namespace

EventRestrictions::EventRestrictions() = default;
EventRestrictions::~EventRestrictions() = default;

void EventRestrictions::FillRestrictions(const Ptr<wire::EventRestrictions>& restrictions,
                                         const Settings& settings) {
  // Without a current car the list stays empty, and a kind judged by its code alone then reads as
  // passed.
  std::vector<wire::RestrictionErrorCode> codes;
  if (auto car = CurrentCar(settings); car && restrictions)
    codes = EventRestrictionChecks::GetAllRestrictionErrorCodes(*restrictions, *car);
  FillRestrictions(codes, restrictions, settings);
}

void EventRestrictions::FillCareerRestrictions(const Ptr<Set<Ptr<wire::CarClassTier>>>& classes,
                                               const Settings& settings) {
  // The classes are wrapped in a record of their own so that the common fill can be used. No codes
  // are handed over, so the class and licence flags come out as passed whatever the current car
  // is; the lists of suitable cars are still worked out from the classes.
  auto record = New<wire::EventRestrictions>();
  if (classes) record->SetCarClassTiers(classes);
  FillRestrictions({}, record, settings);
}

void EventRestrictions::FillRestrictions(const std::vector<wire::RestrictionErrorCode>& codes,
                                         const Ptr<wire::EventRestrictions>& record,
                                         const Settings& settings) {
  using Code = wire::RestrictionErrorCode;
  // A null record leaves every field as the previous fill set it.
  if (!record) return;
  const Ptr<Cars>& catalogue = settings.Cars();
  // A model id that yields no car here stays in CarModelsRequired but adds no name, class or brand
  // to the results below.
  auto stockCar = [&](int32_t id) { return catalogue ? catalogue->Item(id) : nullptr; };

  // Class/tier.
  CarClassRestricted =
      NonEmpty(record->CarClassTiers()) && !EventRestrictionChecks::IsAllClassesPresented(*record);
  CarClassPassed = !Has(codes, Code::INVALID_CAR_CLASS_TIER);
  CarClassesRequired.clear();
  // A set that reaches every class level is treated like no set: the list stays empty and
  // FilterCarModels does not filter by class, unless the model step below fills it.
  if (CarClassRestricted) {
    for (const auto& tier : *record->CarClassTiers()) CarClassesRequired.push_back(tier);
    SortClassTiers(CarClassesRequired);
  }

  // Country.
  CarCountryPassed = !Has(codes, Code::INVALID_CAR_COUNTRY);
  CarCountryRestricted = NonEmpty(record->CarCountries());
  CarCountryRequired.clear();
  if (CarCountryRestricted)
    for (int32_t id : *record->CarCountries()) CarCountryRequired.push_back(id);

  // Brand.
  CarBrandRestricted = NonEmpty(record->CarBrands());
  CarBrandPassed = !Has(codes, Code::INVALID_CAR_MARK);
  CarBrandsRequired.clear();
  // Reads CarBrandsRequired at the moment it is called, so the list must be filled first. The
  // model step calls it again after it has replaced the list.
  auto brandText = [this] {
    std::vector<std::string> names;
    for (int32_t id : CarBrandsRequired) names.push_back(Localize("brand_" + std::to_string(id)));
    return Join(names);
  };
  if (CarBrandRestricted) {
    for (int32_t id : *record->CarBrands()) CarBrandsRequired.push_back(id);
    CarBrandRestriction = brandText();
  } else {
    CarBrandRestriction = Localize("labelWEReqAny");
  }

  // Tuning atelier.
  TuningAtelierPassed = !Has(codes, Code::INVALID_CAR_TUNING_ATELIER);
  TuningAtelierRestricted = NonEmpty(record->CarTuningAteliers());
  TuningAteliersRequired.clear();
  if (TuningAtelierRestricted) {
    for (int32_t value : *record->CarTuningAteliers()) TuningAteliersRequired.push_back(value);
    // The special text is for a set that holds 1000 and nothing else; with other values beside it,
    // each value is shown by name.
    if (TuningAteliersRequired.size() == 1 && TuningAteliersRequired[0] == kNoAtelier) {
      TuningAtelierRestriction = Localize("labelEditionReqStock");
    } else {
      std::vector<std::string> names;
      // The name of the enum value serves as the text key.
      for (int32_t value : TuningAteliersRequired)
        names.push_back(
            Localize(std::string(wire::EnumName(static_cast<wire::TuningAtelier>(value)))));
      TuningAtelierRestriction = Join(names);
    }
  } else {
    TuningAtelierRestriction = Localize("labelWEReqAny");
  }

  // Car model; it may stand in for the class and brand kinds.
  CarModelPassed = !Has(codes, Code::INVALID_CAR_MODEL);
  CarModelRestricted = NonEmpty(record->CarModels());
  CarModelsRequired.clear();
  // FilterCarModels tests this flag, not the emptiness of CarModelsRequired, to decide whether
  // models limit the choice.
  IsAnyCarModel = false;
  if (!CarModelRestricted) {
    CarModelRestriction = Localize("labelWEReqAny");
    IsAnyCarModel = true;
  } else {
    std::vector<std::string> names;
    for (int32_t id : *record->CarModels()) {
      CarModelsRequired.push_back(id);
      if (auto car = stockCar(id)) names.push_back(car->ModelName());
    }
    CarModelRestriction = Join(names);
    auto current = CurrentCar(settings);
    auto currentStock = current ? current->StockCar() : nullptr;
    // The record limits models but not classes, so the classes are taken from the models.
    // CarClassRestricted stays false, and only the list and the passed flag change. This must run
    // after the class step, which would otherwise clear the list again.
    if (!CarClassRestricted) {
      CarClassesRequired.clear();
      for (int32_t id : CarModelsRequired)
        if (auto car = stockCar(id)) CarClassesRequired.push_back(ClassTierOf(*car));
      SortClassTiers(CarClassesRequired);
      // The code said nothing useful about a class that was not asked for, so the current car's
      // stock class and tier are compared instead. Another model of the same class and tier passes
      // here while CarModelPassed is false; without a current car the flag is false.
      CarClassPassed =
          currentStock &&
          std::any_of(CarClassesRequired.begin(), CarClassesRequired.end(), [&](const auto& t) {
            return t->CarClass() == currentStock->Class() && t->Tier() == currentStock->Tier();
          });
    }
    // Brands are derived in the same way but on their own condition: a record with classes and
    // models, and no brands, keeps its class list and gets only the brands from the models.
    if (!CarBrandRestricted) {
      CarBrandsRequired.clear();
      for (int32_t id : CarModelsRequired)
        if (auto car = stockCar(id)) CarBrandsRequired.push_back(car->BrandId());
      CarBrandRestriction = brandText();
      CarBrandPassed =
          currentStock && std::find(CarBrandsRequired.begin(), CarBrandsRequired.end(),
                                    currentStock->BrandId()) != CarBrandsRequired.end();
    }
  }

  // Potential rank.
  CarCPRPassed = !Has(codes, Code::INVALID_CAR_POTENTIAL_RANK);
  // CarCPRMin and CarCPRMax are written only when both ends are given and not negative, so they
  // may be left from an earlier fill and are to be read only while CarCPRRestricted is true. Ends
  // of 300 and 450 give "^300 - ^450".
  CarCPRRestricted = false;
  if (record->HasCarPotentialRankMin() && record->CarPotentialRankMin() >= 0 &&
      record->HasCarPotentialRankMax()) {
    CarCPRRestricted = record->CarPotentialRankMax() >= 0;
    if (CarCPRRestricted) {
      CarCPRMin = record->CarPotentialRankMin();
      CarCPRMax = record->CarPotentialRankMax();
      CarCPRRestriction = "^" + std::to_string(CarCPRMin) + " - ^" + std::to_string(CarCPRMax);
    }
  }

  // Power: a set unit flag means horsepower.
  CarPowerPassed = !Has(codes, Code::INVALID_CAR_POWER);
  // The suffix keys stand the other way round from weight, since CheckCarForPower turns kilowatts
  // into horsepower when the flag is set. Swapping them would show the limits in the wrong unit.
  CarPowerRestricted = FillRange(record->HasCarPower() ? record->CarPower() : nullptr,
                                 "UpgradeParam_POWER_suffix_imperial",
                                 "UpgradeParam_POWER_suffix_metric", CarPowerRestriction);

  // Engine.
  CarEnginePassed = !Has(codes, Code::INVALID_CAR_ENGINE);
  CarEngineRestricted = NonEmpty(record->CarEngines());
  if (CarEngineRestricted) {
    std::vector<std::string> names;
    // Engines are shown as the enum spells them, without a lookup in the localized texts.
    for (int32_t value : *record->CarEngines())
      names.emplace_back(wire::EnumName(static_cast<wire::Engine>(value)));
    CarEngineRestriction = Join(names);
  } else {
    CarEngineRestriction = Localize("labelWEReqAny");
  }

  // Weight: a set unit flag means kilograms.
  CarWeightPassed = !Has(codes, Code::INVALID_CAR_WEIGHT);
  CarWeightRestricted = FillRange(record->HasCarWeight() ? record->CarWeight() : nullptr,
                                  "UpgradeParam_WEIGHT_suffix_metric",
                                  "UpgradeParam_WEIGHT_suffix_imperial", CarWeightRestriction);

  // Licence.
  CarLicensePassed = true;
  // The locks are consulted only when the car fails by class or model; otherwise the licence
  // counts as passed.
  if (Has(codes, Code::INVALID_CAR_CLASS_TIER) || Has(codes, Code::INVALID_CAR_MODEL)) {
    // Every class/tier asked for, directly or through a required model, must be unlocked.
    std::vector<std::pair<wire::CarClass, wire::Tier>> pairs;
    if (record->CarClassTiers())
      for (const auto& pair : *record->CarClassTiers())
        if (pair) pairs.emplace_back(pair->CarClass(), pair->Tier());
    if (record->CarModels())
      for (int32_t id : *record->CarModels())
        if (auto car = stockCar(id)) pairs.emplace_back(car->Class(), car->Tier());
    const Ptr<::Profile>& profile = settings.Profile();
    // One locked pair is enough to fail, and without a profile any pair counts as locked. When no
    // pair was collected, for instance because the required models are not in the catalogue, the
    // flag stays true.
    for (const auto& [carClass, tier] : pairs) {
      if (!profile || !profile->Locks().IsCarUnlocked(carClass, tier)) {
        CarLicensePassed = false;
        break;
      }
    }
  }

  // Suitable cars.
  ExactApplicablePlayerCarIds.clear();
  PartialApplicablePlayerCarIds.clear();
  // These lists cover the whole garage and do not depend on the codes passed in. Without a profile
  // they stay empty.
  if (const auto& profile = settings.Profile()) {
    ExactApplicablePlayerCarIds =
        EventRestrictionChecks::GetAllExactSuitableCars(*record, *profile);
    PartialApplicablePlayerCarIds =
        EventRestrictionChecks::GetAllPartialSuitableCars(*record, *profile);
  }
}

// Narrows catalogue cars to those that meet the class, brand, country, atelier and model lists
// together, keeping the order given and dropping null entries. An empty list sets no limit.
// Engine, power, potential rank and weight are not looked at, so a kept car can still fail the
// exact check.
std::vector<Ptr<Cars::Car>> EventRestrictions::FilterCarModels(
    const std::vector<Ptr<Cars::Car>>& cars) const {
  std::vector<int32_t> brands = CarBrandsRequired;
  // The model step adds one brand for each model, so two models of one brand leave it in the list
  // twice. Sorting a copy lets unique drop the repeats and keeps the member's own order.
  std::sort(brands.begin(), brands.end());
  brands.erase(std::unique(brands.begin(), brands.end()), brands.end());
  auto contains = [](const auto& values, int32_t v) {
    return std::find(values.begin(), values.end(), v) != values.end();
  };
  std::vector<Ptr<Cars::Car>> kept;
  for (const auto& car : cars) {
    if (!car) continue;
    if (!brands.empty() && !contains(brands, car->BrandId())) continue;
    if (!CarClassesRequired.empty() &&
        std::none_of(CarClassesRequired.begin(), CarClassesRequired.end(), [&](const auto& t) {
          return t->CarClass() == car->Class() && t->Tier() == car->Tier();
        }))
      continue;
    if (!CarCountryRequired.empty() && !contains(CarCountryRequired, car->CountryId())) continue;
    // A catalogue car without an atelier takes the same value as in the checks, so a set of {1000}
    // keeps exactly the cars without one.
    int32_t atelier =
        car->TuningAtelier() ? static_cast<int32_t>(*car->TuningAtelier()) : kNoAtelier;
    if (!TuningAteliersRequired.empty() && !contains(TuningAteliersRequired, atelier)) continue;
    if (!IsAnyCarModel && !contains(CarModelsRequired, car->Id())) continue;
    kept.push_back(car);
  }
  return kept;
}

// The current car is read anew, but the list it is looked up in dates from the last fill.
// Switching to another owned car therefore needs no new fill, while an upgrade that changes power
// or weight does. A null crew skips the test of the crew racer's car.
bool EventRestrictions::CurrentCarApplies(const Settings& settings, const CrewManager* crew) const {
  auto current = CurrentCar(settings);
  if (!current) return false;
  if (std::find(ExactApplicablePlayerCarIds.begin(), ExactApplicablePlayerCarIds.end(),
                current->Id()) == ExactApplicablePlayerCarIds.end())
    return false;
  // The crew racer's car is away at its work.
  return !(crew && crew->CrewRacerActiveCarId() == current->Id());
}
