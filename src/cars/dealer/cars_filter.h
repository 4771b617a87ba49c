#pragma once

// The dealer's one filter: the conditions a car must meet to be listed, and the list itself,
// grouped so that new cars, personal offers and the cars the career needs come first and the
// cars that cannot be bought now come last. The conditions outlive screens and scenes, so a
// briefing, a lobby tile or the dealer's own filter screens set them and the dealer reads them.
//
//   Inject<CarsFilter> filter{this};
//   filter->Reset();
//   filter->SetBrandsFilter({brandId});
//   Ptr<FilteredCars> cars = filter->GetFilteredCars();
//
// Dealer conditions let a car through when it meets any set condition; event conditions only
// when it meets every set list. A filter that lets nothing through lists every car. Main thread
// only.

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "core/injector.h"
#include "engine/runtime/object.h"
#include "engine/runtime/reflection.h"
#include "player/catalogue/cars.h"
#include "wire/CarClass.h"
#include "wire/CarClassLevel.h"
#include "wire/Tier.h"
#include "wire/TuningAtelier.h"
#include "wire/wire_fwd.h"

class CarConditionManager;
class CarPurchaseManager;
class EventRestrictions;
class PriceManager;
class Settings;

enum class FilterConditionsType { CarDealer = 0, GameplayEvents = 1 };

// One class and tier pair of a filter (the wire record's two values, kept by value).
struct ClassTier {
  wire::CarClass carClass{};
  wire::Tier tier{};
  bool operator==(const ClassTier&) const = default;
};

// The condition flags as the filter screens see them.
class IConditionsRequired {
 public:
  virtual ~IConditionsRequired() = default;
  virtual bool IsAllCarsRequired() const = 0;
  virtual void SetIsAllCarsRequired(bool value) = 0;
  virtual bool IsCheckForIsBrandConditionRequired() const = 0;
  virtual bool IsCheckForIsClassAndTierConditionRequired() const = 0;
  virtual bool IsCheckForIsBestForDragConditionRequired() const = 0;
  virtual void SetIsCheckForIsBestForDragConditionRequired(bool value) = 0;
  virtual bool IsCheckForIsBestForDriftConditionRequired() const = 0;
  virtual void SetIsCheckForIsBestForDriftConditionRequired(bool value) = 0;
  virtual bool IsCheckForIsCustomConditionRequired() const = 0;
  virtual void SetIsCheckForIsCustomConditionRequired(bool value) = 0;
  virtual bool IsCheckForIsTunedConditionRequired() const = 0;
  virtual void SetIsCheckForIsTunedConditionRequired(bool value) = 0;
  virtual bool IsCheckForIsNewCarsConditionRequired() const = 0;
  virtual void SetIsCheckForIsNewCarsConditionRequired(bool value) = 0;
  virtual bool IsCheckForIsSalesConditionRequired() const = 0;
  virtual void SetIsCheckForIsSalesConditionRequired(bool value) = 0;
  virtual bool IsCheckForIsCratesOnlyConditionRequired() const = 0;
  virtual void SetIsCheckForIsCratesOnlyConditionRequired(bool value) = 0;
  virtual bool IsCheckForIsOtherConditionRequired() const = 0;
  virtual void SetIsCheckForIsOtherConditionRequired(bool value) = 0;
  virtual bool IsCheckForDisabledCarsRequired() const = 0;
  virtual void SetIsCheckForDisabledCarsRequired(bool value) = 0;
  virtual bool IsCheckForIsCustomAndTunedConditionRequired() const = 0;
  virtual void SetIsCheckForIsCustomAndTunedConditionRequired(bool value) = 0;
};

class CarFilterConditions : public Object, public IConditionsRequired {
 public:
  CarFilterConditions();
  ~CarFilterConditions() override;

  std::vector<int32_t> BrandIdsFilter;
  std::vector<int32_t> ModelIdsFilter;
  std::vector<ClassTier> ClassesAndTiersFilter;
  std::vector<wire::TuningAtelier> TuningAteliersFilter;

  bool IsAllCarsRequired() const override { return isAllCarsRequired_; }
  void SetIsAllCarsRequired(bool value) override { isAllCarsRequired_ = value; }
  bool IsCheckForIsBestForDragConditionRequired() const override {
    return isCheckForIsBestForDragConditionRequired_;
  }
  void SetIsCheckForIsBestForDragConditionRequired(bool value) override {
    isCheckForIsBestForDragConditionRequired_ = value;
  }
  bool IsCheckForIsBestForDriftConditionRequired() const override {
    return isCheckForIsBestForDriftConditionRequired_;
  }
  void SetIsCheckForIsBestForDriftConditionRequired(bool value) override {
    isCheckForIsBestForDriftConditionRequired_ = value;
  }
  bool IsCheckForIsCustomConditionRequired() const override {
    return isCheckForIsCustomConditionRequired_;
  }
  void SetIsCheckForIsCustomConditionRequired(bool value) override {
    isCheckForIsCustomConditionRequired_ = value;
  }
  bool IsCheckForIsTunedConditionRequired() const override {
    return isCheckForIsTunedConditionRequired_;
  }
  void SetIsCheckForIsTunedConditionRequired(bool value) override {
    isCheckForIsTunedConditionRequired_ = value;
  }
  bool IsCheckForIsNewCarsConditionRequired() const override {
    return isCheckForIsNewCarsConditionRequired_;
  }
  void SetIsCheckForIsNewCarsConditionRequired(bool value) override {
    isCheckForIsNewCarsConditionRequired_ = value;
  }
  bool IsCheckForIsSalesConditionRequired() const override {
    return isCheckForIsSalesConditionRequired_;
  }
  void SetIsCheckForIsSalesConditionRequired(bool value) override {
    isCheckForIsSalesConditionRequired_ = value;
  }
  bool IsCheckForIsCratesOnlyConditionRequired() const override {
    return isCheckForIsCratesOnlyConditionRequired_;
  }
  void SetIsCheckForIsCratesOnlyConditionRequired(bool value) override {
    isCheckForIsCratesOnlyConditionRequired_ = value;
  }
  bool IsCheckForIsOtherConditionRequired() const override {
    return isCheckForIsOtherConditionRequired_;
  }
  void SetIsCheckForIsOtherConditionRequired(bool value) override {
    isCheckForIsOtherConditionRequired_ = value;
  }
  bool IsCheckForDisabledCarsRequired() const override { return isCheckForDisabledCarsRequired_; }
  void SetIsCheckForDisabledCarsRequired(bool value) override {
    isCheckForDisabledCarsRequired_ = value;
  }

  bool IsCheckForIsBrandConditionRequired() const override { return !BrandIdsFilter.empty(); }
  bool IsCheckForIsClassAndTierConditionRequired() const override {
    return !ClassesAndTiersFilter.empty();
  }
  bool IsCheckForIsModelConditionRequired() const { return !ModelIdsFilter.empty(); }
  bool TuningAteliersFiltered() const { return !TuningAteliersFilter.empty(); }
  // Any class filter counts, whoever set it.
  bool IsCareerFilter() const { return !ClassesAndTiersFilter.empty(); }
  bool IsCheckForIsCustomAndTunedConditionRequired() const override {
    return isCheckForIsCustomConditionRequired_ && isCheckForIsTunedConditionRequired_;
  }
  void SetIsCheckForIsCustomAndTunedConditionRequired(bool value) override {
    isCheckForIsCustomConditionRequired_ = isCheckForIsTunedConditionRequired_ = value;
  }
  bool HaveAnyFilters() const;

  virtual FilterConditionsType FilterType() const = 0;
  virtual bool CheckForPassingAtLeastOneOfManyConditions(const Cars::CustomBuildOrStock& entry) = 0;

  // Empties the lists and clears the nine condition flags; IsAllCarsRequired stays.
  void Reset();
  // Ignores an empty list.
  void SetTuningAteliersFilter(const std::vector<wire::TuningAtelier>& ateliers);

  bool IsPassesIsBrandCondition(int32_t brandId) const;
  bool IsPassesIsBrandCondition(const Cars::Car& car) const;
  bool IsPassesIsClassAndTierCondition(wire::CarClass carClass, wire::Tier tier) const;
  bool IsPassesIsClassAndTierCondition(const Cars::Car& car) const;
  bool IsPassesIsModelCondition(const Cars::Car& car) const;
  bool IsPassesIsBestForDragCondition(const Cars::Car& car) const;
  bool IsPassesIsBestForDriftCondition(const Cars::Car& car) const;
  bool IsPassesIsCustomCondition(const Cars::CustomBuildOrStock& entry) const;
  bool IsPassesIsTunedCondition(const Cars::Car& car) const;
  bool IsPassesIsNewCondition(const Cars::Car& car) const;
  bool IsPassesIsSalesCondition(const Cars::CustomBuildOrStock& entry) const;
  bool IsPassesIsCratesOnlyCondition(const Cars::CustomBuildOrStock& entry) const;
  bool IsPassesIsOtherCondition(const Cars::CustomBuildOrStock& entry) const;
  bool IsPassedDisabledCondition(const Cars::CustomBuildOrStock& entry) const;

 protected:
  Ptr<CarConditionManager> conditions_;

 private:
  bool isAllCarsRequired_ = false;
  bool isCheckForIsBestForDragConditionRequired_ = false;
  bool isCheckForIsBestForDriftConditionRequired_ = false;
  bool isCheckForIsCustomConditionRequired_ = false;
  bool isCheckForIsTunedConditionRequired_ = false;
  bool isCheckForIsNewCarsConditionRequired_ = false;
  bool isCheckForIsSalesConditionRequired_ = false;
  bool isCheckForIsCratesOnlyConditionRequired_ = false;
  bool isCheckForIsOtherConditionRequired_ = false;
  bool isCheckForDisabledCarsRequired_ = false;
};

// The dealer's own kind: any one set condition lets a car through.
class CarDealerFilerConditions : public CarFilterConditions {
 public:
  FilterConditionsType FilterType() const override { return FilterConditionsType::CarDealer; }
  bool CheckForPassingAtLeastOneOfManyConditions(const Cars::CustomBuildOrStock& entry) override;
};

// An event's restrictions: every set list must hold the car.
class EventsFilterConditions : public CarFilterConditions {
 public:
  FilterConditionsType FilterType() const override { return FilterConditionsType::GameplayEvents; }
  bool CheckForPassingAtLeastOneOfManyConditions(const Cars::CustomBuildOrStock& entry) override;
};

// One car of a filtered list; two entries are the same only when they are the same object.
class FilteredCar : public Object {
 public:
  explicit FilteredCar(Ptr<Cars::CustomBuildOrStock> entry)
      : CustomBuildOrStock(std::move(entry)) {}
  Ptr<Cars::CustomBuildOrStock> CustomBuildOrStock;
  const Ptr<Cars::Car>& Car() const { return CustomBuildOrStock->Car; }
  wire::Tier Tier() const;
  wire::CarClassLevel ClassLevel() const;
  int32_t Id() const;
};

class FilteredCars : public Object {
 public:
  std::vector<Ptr<FilteredCar>> InStockCars;
  std::vector<Ptr<FilteredCar>> OutOfStockCars;
};

namespace CarDealerFilterHeader {
inline constexpr const char* DisabledBrandFilter = "CardealerFeedDisabledBrandFilter";
inline constexpr const char* DisabledCareerFilter = "CardealerFeedDisabledCareerFilter";
inline constexpr const char* DisabledPromoFilter = "CardealerFeedDisabledPromoFilter";
inline constexpr const char* DisabledFilter = "CardealerFeedDisabledFilter";
// A list narrowed to several chosen models, whose caption would otherwise claim every car.
inline constexpr const char* ModelFilter = "CardealerFeedModelFilter";
// The text key of the dealer kind's header.
const char* GetCarDealerHeader(const CarFilterConditions& conditions);
}  // namespace CarDealerFilterHeader

class CarsFilter : public Object {
  REFLECTED;

 public:
  CarsFilter();
  ~CarsFilter() override;

  Inject<::Settings> settings{this};
  Inject<::CarPurchaseManager> carPurchaseManager{this};
  Inject<::PriceManager> priceManager{this};
  Inject<::CarConditionManager> carConditionManager{this};

  CarFilterConditions& ConditionsRequired() { return *conditions_; }
  const Ptr<CarFilterConditions>& Conditions() const { return conditions_; }
  bool HaveAnyFilters() const { return conditions_->HaveAnyFilters(); }
  bool FilterChanged() const { return filterChanged_; }
  void SetFilterChanged(bool value) { filterChanged_ = value; }

  void ChangeFilterConditions(Ptr<CarFilterConditions> conditions);
  void Reset();
  // Each replaces its list with the given values and ignores an empty one.
  void SetBrandsFilter(const std::vector<int32_t>& brandIds);
  void SetModelIdsFilter(const std::vector<int32_t>& carIds);
  void SetClassTiersFilter(const std::vector<ClassTier>& pairs);
  void SetTuningAteliersFilter(const std::vector<wire::TuningAtelier>& ateliers);
  void SetTuningAteliersFilter(const std::vector<int32_t>& ateliers);
  // An event's car restrictions: models, brands, ateliers and classes, in this order.
  void SetEventRestriction(const EventRestrictions& restrictions);
  // The class and tier pairs of the profile's licence, without the fun class.
  void SetCareerCarFilter();
  // The default filter: the licence's class when the player owns no car of it, else sales.
  void UpdateInitialFilter();
  bool ShouldFilterByCurrentCarClass() const;

  // Every entry the dealer can show: each car's active custom builds, then the car itself.
  std::vector<Ptr<FilteredCar>> GetAllCars() const;
  // The filtered lists, grouped and ordered; never throws on a catalogue without cars.
  Ptr<FilteredCars> GetFilteredCars();
  // Each tier's personal offers join the end of that tier's career cars (a tier without career
  // cars takes them as its list), so that the two are ordered together.
  using TierBucket = std::map<wire::Tier, std::vector<Ptr<FilteredCar>>>;
  static void CombineMlAndCareerCars(const TierBucket& mlCars, TierBucket& careerCars);
  std::string GetFilterHeader() const;

  // The licence's pairs without the fun class.
  std::vector<ClassTier> LicenceClassTiers() const;

 private:
  std::vector<Ptr<FilteredCar>> PassingCars();
  Ptr<FilteredCars> Compute();

  Ptr<CarFilterConditions> conditions_;
  bool filterChanged_ = true;
};

namespace CarDealerHelper {
// Opens the dealer scene with a fresh default filter and marks the new cars as seen.
void OpenDefaultCarDealer();
}  // namespace CarDealerHelper
