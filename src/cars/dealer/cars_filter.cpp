/*
 * Holds the conditions a dealer car must meet and builds the car list from them. The screens share
 * one CarsFilter: they fill its conditions through the setters, and GetFilteredCars then runs
 * PassingCars, sorts the survivors into buckets through ShopFilterHelper and joins the buckets
 * into an in-stock and an out-of-stock list. Conditions that match nothing are reset along the
 * way, so reading the list can change the filter, and a header asked for afterwards describes what
 * is really listed. The filterChanged_ flag tells users of the list whether a list they kept is
 * stale. OpenDefaultCarDealer ties this together for a plain opening of the dealer.
 */
#include "cars/dealer/cars_filter.h"

#include <algorithm>

#include "cars/car_class_level_extensions.h"
#include "cars/car_condition_manager.h"
#include "cars/car_purchase_manager.h"
#include "cars/dealer/shop_filter_helper.h"
#include "core/log.h"
#include "events/restrictions/event_restrictions.h"
#include "player/config.h"
#include "player/cross_session_data.h"
#include "player/player_cars.h"
#include "player/profile.h"
#include "player/settings.h"
#include "shop/funds/price_manager.h"
#include "ui/screens/ui_manager.h"
#include "ui/text/localization.h"
#include "wire/CarClassTier.h"
#include "wire/CarCustomBuild.h"
#include "wire/Config.h"

REFLECT(CarsFilter, Object);
SERVICE(CarsFilter)

namespace {

// An empty list holds nothing, so an unset filter list never lets a car through by itself. The
// event check relies on testing empty() first for that reason.
template <class T>
bool Holds(const std::vector<T>& list, const T& value) {
  return std::find(list.begin(), list.end(), value) != list.end();
}

// Without a profile the level is 0, so callers get a level even before a player is loaded.
wire::CarClassLevel LicenceLevel(const Settings& settings) {
  const Ptr<Profile>& profile = settings.Profile();
  return static_cast<wire::CarClassLevel>(profile ? static_cast<int>(profile->License()) : 0);
}

}  // namespace

// --- CarFilterConditions ---

CarFilterConditions::CarFilterConditions()
    : conditions_(DependencyInjector::Resolve<CarConditionManager>()) {}
// Defined here, where CarConditionManager is a complete type; the header only forward declares it.
CarFilterConditions::~CarFilterConditions() = default;

// IsAllCarsRequired counts as a filter although no pass test reads it. Set alone on dealer
// conditions it matches no car, and PassingCars then answers with the whole catalogue, while
// UpdateInitialFilter sees a filter and adds no default of its own.
bool CarFilterConditions::HaveAnyFilters() const {
  return IsAllCarsRequired() || !BrandIdsFilter.empty() || !ModelIdsFilter.empty() ||
         !ClassesAndTiersFilter.empty() || !TuningAteliersFilter.empty() ||
         IsCheckForIsBestForDragConditionRequired() ||
         IsCheckForIsBestForDriftConditionRequired() || IsCheckForIsCustomConditionRequired() ||
         IsCheckForIsTunedConditionRequired() || IsCheckForIsNewCarsConditionRequired() ||
         IsCheckForIsSalesConditionRequired() || IsCheckForIsCratesOnlyConditionRequired() ||
         IsCheckForIsOtherConditionRequired() || IsCheckForDisabledCarsRequired();
}

void CarFilterConditions::Reset() {
  BrandIdsFilter.clear();
  ModelIdsFilter.clear();
  ClassesAndTiersFilter.clear();
  TuningAteliersFilter.clear();
  SetIsCheckForIsBestForDragConditionRequired(false);
  SetIsCheckForIsBestForDriftConditionRequired(false);
  SetIsCheckForIsCustomConditionRequired(false);
  SetIsCheckForIsTunedConditionRequired(false);
  SetIsCheckForIsNewCarsConditionRequired(false);
  SetIsCheckForIsSalesConditionRequired(false);
  SetIsCheckForIsCratesOnlyConditionRequired(false);
  SetIsCheckForIsOtherConditionRequired(false);
  SetIsCheckForDisabledCarsRequired(false);
}

void CarFilterConditions::SetTuningAteliersFilter(
    const std::vector<wire::TuningAtelier>& ateliers) {
  // An empty list keeps the earlier ateliers; only Reset empties them.
  if (!ateliers.empty()) TuningAteliersFilter = ateliers;
}

bool CarFilterConditions::IsPassesIsBrandCondition(int32_t brandId) const {
  return Holds(BrandIdsFilter, brandId);
}
bool CarFilterConditions::IsPassesIsBrandCondition(const Cars::Car& car) const {
  return IsPassesIsBrandCondition(car.BrandId());
}
bool CarFilterConditions::IsPassesIsClassAndTierCondition(wire::CarClass carClass,
                                                          wire::Tier tier) const {
  return Holds(ClassesAndTiersFilter, ClassTier{carClass, tier});
}
bool CarFilterConditions::IsPassesIsClassAndTierCondition(const Cars::Car& car) const {
  return IsPassesIsClassAndTierCondition(car.Class(), car.Tier());
}
bool CarFilterConditions::IsPassesIsModelCondition(const Cars::Car& car) const {
  return Holds(ModelIdsFilter, car.Id());
}
// This and the other flag tests below answer false while their flag is off. In the dealer's "any
// of" check an unset condition therefore adds no cars.
bool CarFilterConditions::IsPassesIsBestForDragCondition(const Cars::Car& car) const {
  return IsCheckForIsBestForDragConditionRequired() && conditions_->IsBestForDrag(car);
}
bool CarFilterConditions::IsPassesIsBestForDriftCondition(const Cars::Car& car) const {
  return IsCheckForIsBestForDriftConditionRequired() && conditions_->IsBestForDrift(car);
}
bool CarFilterConditions::IsPassesIsCustomCondition(const Cars::CustomBuildOrStock& entry) const {
  return IsCheckForIsCustomConditionRequired() && conditions_->IsCustom(entry.CustomBuild);
}
bool CarFilterConditions::IsPassesIsTunedCondition(const Cars::Car& car) const {
  // The atelier list decides; the tuned flag is not consulted.
  const auto atelier = car.TuningAtelier();
  return atelier && Holds(TuningAteliersFilter, *atelier);
}
bool CarFilterConditions::IsPassesIsNewCondition(const Cars::Car& car) const {
  return IsCheckForIsNewCarsConditionRequired() && conditions_->IsNew(car);
}
// The sales flag covers three cases: an ML car, an entry on sale, or a new car. A new car at full
// price therefore passes too.
bool CarFilterConditions::IsPassesIsSalesCondition(const Cars::CustomBuildOrStock& entry) const {
  if (!IsCheckForIsSalesConditionRequired()) return false;
  return conditions_->IsMLCar(*entry.Car, entry.CustomBuild) ||
         conditions_->IsOnSale(entry.Car, entry.CustomBuild) || conditions_->IsNew(*entry.Car);
}
// An ML car is excluded even when it is out of stock. IsPassedDisabledCondition makes the same
// test under its own flag, so a change to one rule probably concerns both.
bool CarFilterConditions::IsPassesIsCratesOnlyCondition(
    const Cars::CustomBuildOrStock& entry) const {
  return IsCheckForIsCratesOnlyConditionRequired() &&
         !conditions_->IsMLCar(*entry.Car, entry.CustomBuild) &&
         conditions_->IsOutOfStock(*entry.Car, entry.CustomBuild);
}
bool CarFilterConditions::IsPassesIsOtherCondition(const Cars::CustomBuildOrStock& entry) const {
  return IsCheckForIsOtherConditionRequired() &&
         conditions_->IsWithCustomBudge(*entry.Car, entry.CustomBuild);
}
bool CarFilterConditions::IsPassedDisabledCondition(const Cars::CustomBuildOrStock& entry) const {
  return IsCheckForDisabledCarsRequired() && !conditions_->IsMLCar(*entry.Car, entry.CustomBuild) &&
         conditions_->IsOutOfStock(*entry.Car, entry.CustomBuild);
}

// One match is enough: with brand 3 and the sales flag set, a car of brand 5 that is on sale
// passes. Without any filter the answer is false, not true; PassingCars turns "nothing passed"
// into the full list.
bool CarDealerFilerConditions::CheckForPassingAtLeastOneOfManyConditions(
    const Cars::CustomBuildOrStock& entry) {
  if (!HaveAnyFilters() || !entry.Car) return false;
  const Cars::Car& car = *entry.Car;
  return IsPassesIsBrandCondition(car) || IsPassesIsClassAndTierCondition(car) ||
         IsPassesIsModelCondition(car) || IsPassesIsBestForDragCondition(car) ||
         IsPassesIsBestForDriftCondition(car) || IsPassesIsCustomCondition(entry) ||
         IsPassesIsTunedCondition(car) || IsPassesIsNewCondition(car) ||
         IsPassesIsSalesCondition(entry) || IsPassesIsCratesOnlyCondition(entry) ||
         IsPassesIsOtherCondition(entry) || IsPassedDisabledCondition(entry);
}

// An empty list restricts nothing here, while the filled brand, class and model lists must all
// match. With brand 3 and one class pair set, a brand 3 car of another class fails, though dealer
// conditions would accept it.
bool EventsFilterConditions::CheckForPassingAtLeastOneOfManyConditions(
    const Cars::CustomBuildOrStock& entry) {
  if (!HaveAnyFilters() || !entry.Car) return false;
  const Cars::Car& car = *entry.Car;
  return (BrandIdsFilter.empty() || IsPassesIsBrandCondition(car)) &&
         (ClassesAndTiersFilter.empty() || IsPassesIsClassAndTierCondition(car)) &&
         (ModelIdsFilter.empty() || IsPassesIsModelCondition(car)) &&
         (!IsCheckForIsCustomAndTunedConditionRequired() || IsPassesIsTunedCondition(car));
}

// --- FilteredCar ---

wire::Tier FilteredCar::Tier() const {
  // Tier, ClassLevel and Id dereference the entry's car unchecked, so a FilteredCar must be built
  // from an entry that has one.
  return Car()->Tier();
}
wire::CarClassLevel FilteredCar::ClassLevel() const {
  return CarClassLevelExtensions::GetCarClassLevel(Car()->Tier(), Car()->Class());
}
int32_t FilteredCar::Id() const {
  return Car()->Id();
}

// The first match wins, so a filter with both a brand and the sales flag gets the brand caption.
const char* CarDealerFilterHeader::GetCarDealerHeader(const CarFilterConditions& conditions) {
  if (!conditions.BrandIdsFilter.empty()) return DisabledBrandFilter;
  if (!conditions.ClassesAndTiersFilter.empty()) return DisabledCareerFilter;
  if (conditions.IsCheckForIsSalesConditionRequired()) return DisabledPromoFilter;
  return DisabledFilter;
}

// --- CarsFilter ---

CarsFilter::CarsFilter() : conditions_(New<CarDealerFilerConditions>()) {}
CarsFilter::~CarsFilter() = default;

// Null is replaced by fresh dealer conditions. Together with the constructor this keeps
// conditions_ non-null, which the other methods rely on when they dereference it.
void CarsFilter::ChangeFilterConditions(Ptr<CarFilterConditions> conditions) {
  if (!conditions) conditions = New<CarDealerFilerConditions>();
  conditions_ = std::move(conditions);
  filterChanged_ = true;
}

// The kind of conditions stays: event conditions remain event conditions, only emptied, until
// ChangeFilterConditions swaps them.
void CarsFilter::Reset() {
  conditions_->Reset();
  filterChanged_ = true;
}

// This and the setters below do not raise filterChanged_. The Reset or ChangeFilterConditions
// called before them is what marks an earlier list as stale.
void CarsFilter::SetBrandsFilter(const std::vector<int32_t>& brandIds) {
  if (!brandIds.empty()) conditions_->BrandIdsFilter = brandIds;
}
void CarsFilter::SetModelIdsFilter(const std::vector<int32_t>& carIds) {
  if (!carIds.empty()) conditions_->ModelIdsFilter = carIds;
}
void CarsFilter::SetClassTiersFilter(const std::vector<ClassTier>& pairs) {
  if (!pairs.empty()) conditions_->ClassesAndTiersFilter = pairs;
}
void CarsFilter::SetTuningAteliersFilter(const std::vector<wire::TuningAtelier>& ateliers) {
  conditions_->SetTuningAteliersFilter(ateliers);
}
void CarsFilter::SetTuningAteliersFilter(const std::vector<int32_t>& ateliers) {
  std::vector<wire::TuningAtelier> values;
  values.reserve(ateliers.size());
  for (int32_t a : ateliers) values.push_back(static_cast<wire::TuningAtelier>(a));
  SetTuningAteliersFilter(values);
}

// Restrictions that are empty leave the matching list as it was. If brand 3 was set before and the
// event names no brands, brand 3 still applies, so start from reset or new conditions.
void CarsFilter::SetEventRestriction(const EventRestrictions& restrictions) {
  SetModelIdsFilter(restrictions.CarModelsRequired);
  SetBrandsFilter(restrictions.CarBrandsRequired);
  SetTuningAteliersFilter(restrictions.TuningAteliersRequired);
  std::vector<ClassTier> pairs;
  for (const Ptr<wire::CarClassTier>& p : restrictions.CarClassesRequired) {
    if (p) pairs.push_back({p->CarClass(), p->Tier()});
  }
  SetClassTiersFilter(pairs);
}

std::vector<ClassTier> CarsFilter::LicenceClassTiers() const {
  std::vector<ClassTier> pairs;
  // A null list from the level gives no pairs, and null records in it are skipped.
  if (auto list = CarClassLevelExtensions::ToClassTierKeysList(LicenceLevel(*settings), false)) {
    for (const Ptr<wire::CarClassTier>& p : *list) {
      if (p) pairs.push_back({p->CarClass(), p->Tier()});
    }
  }
  return pairs;
}

// Assigns directly instead of going through SetClassTiersFilter, so a licence without pairs clears
// the class filter rather than keeping the old one.
void CarsFilter::SetCareerCarFilter() {
  conditions_->ClassesAndTiersFilter = LicenceClassTiers();
}

// Acts only on conditions without any filter, so a choice made by another screen survives. The
// licence branch returns even if it yields no pairs; the sales flag is then not set either.
void CarsFilter::UpdateInitialFilter() {
  if (!conditions_->HaveAnyFilters() && ShouldFilterByCurrentCarClass()) {
    conditions_->ClassesAndTiersFilter = LicenceClassTiers();
    return;
  }
  if (!conditions_->HaveAnyFilters()) conditions_->SetIsCheckForIsSalesConditionRequired(true);
}

// True when no owned car has the licence's class level, which includes a missing profile and an
// empty garage.
bool CarsFilter::ShouldFilterByCurrentCarClass() const {
  const Ptr<Profile>& profile = settings->Profile();
  if (!profile || !profile->PlayerCars) return true;
  const int licence = static_cast<int>(LicenceLevel(*settings));
  for (const Ptr<PlayerCar>& car : profile->PlayerCars->Items()) {
    if (!car) continue;
    Ptr<Cars::Car> stock = car->StockCar();
    // A car the catalogue does not know counts as one of the licence's class.
    if (!stock) return false;
    if (static_cast<int>(
            CarClassLevelExtensions::GetCarClassLevel(stock->Tier(), stock->Class())) == licence)
      return false;
  }
  return true;
}

// Makes new FilteredCar objects on each call. Entries are compared by identity, so one kept from
// an earlier call does not equal its counterpart here.
std::vector<Ptr<FilteredCar>> CarsFilter::GetAllCars() const {
  std::vector<Ptr<FilteredCar>> all;
  for (const Ptr<Cars::Car>& car : carPurchaseManager->ShopCars()) {
    if (!car) continue;
    for (Ptr<Cars::CustomBuildOrStock>& build : car->GetCustomBuilds(true))
      all.push_back(New<FilteredCar>(std::move(build)));
    // Only the stock entry depends on Active; the custom builds of an inactive car are still
    // listed. A null build marks the stock car.
    if (car->Active()) all.push_back(New<FilteredCar>(New<Cars::CustomBuildOrStock>(car, nullptr)));
  }
  return all;
}

std::vector<Ptr<FilteredCar>> CarsFilter::PassingCars() {
  std::vector<Ptr<FilteredCar>> all = GetAllCars();
  std::vector<Ptr<FilteredCar>> passing;
  for (const Ptr<FilteredCar>& car : all) {
    if (conditions_->CheckForPassingAtLeastOneOfManyConditions(*car->CustomBuildOrStock))
      passing.push_back(car);
  }
  if (!passing.empty()) return passing;
  // Nothing matched, so the filter is dropped as well as ignored: later reads of the conditions,
  // such as the career test in Compute and the header, then agree with the full list.
  conditions_->Reset();
  return all;
}

Ptr<FilteredCars> CarsFilter::Compute() {
  // Must come before the IsCareerFilter test below, because it may reset the conditions and with
  // them the class filter.
  std::vector<Ptr<FilteredCar>> passing = PassingCars();
  auto result = New<FilteredCars>();
  ShopFilterHelper helper(*settings, *carConditionManager, *carPurchaseManager);
  helper.FilterCars(passing);
  // OrderCar sorts within one tier's list only. The order of tiers comes from the bucket, and the
  // order of groups from the sequence of append calls below.
  auto append = [&](const ShopFilterHelper::Bucket& bucket, std::vector<Ptr<FilteredCar>>& to) {
    for (const auto& [tier, list] : bucket) {
      for (Ptr<FilteredCar>& car : helper.OrderCar(list, *priceManager)) to.push_back(car);
    }
  };
  append(helper.NewCars, result->InStockCars);
  if (conditions_->IsCareerFilter()) {
    // The ML cars now sit in the career bucket and are appended with it. Appending helper.MLCars
    // here too would list them twice.
    CombineMlAndCareerCars(helper.MLCars, helper.NeededCarsByCareer);
  } else {
    append(helper.MLCars, result->InStockCars);
  }
  append(helper.NeededCarsByCareer, result->InStockCars);
  append(helper.PurchasableCars, result->InStockCars);
  append(helper.OutOfStockCars, result->OutOfStockCars);
  return result;
}

void CarsFilter::CombineMlAndCareerCars(const TierBucket& mlCars, TierBucket& careerCars) {
  for (const auto& [tier, list] : mlCars) {
    // The index operator creates the tier when it is missing. Two career cars and one ML car in a
    // tier become a list of three, with the ML car last until OrderCar sorts it; mlCars itself is
    // unchanged.
    auto& career = careerCars[tier];
    career.insert(career.end(), list.begin(), list.end());
  }
}

Ptr<FilteredCars> CarsFilter::GetFilteredCars() {
  // A second round runs on reset conditions; a catalogue without any shop car ends empty
  // instead of starting over for ever.
  for (int round = 0; round < 2; ++round) {
    Ptr<FilteredCars> result = Compute();
    if (!result->InStockCars.empty()) {
      // Within this method the flag drops only on this path; the fallback below and the empty
      // result leave it as it was.
      filterChanged_ = false;
      return result;
    }
    if (!result->OutOfStockCars.empty()) {
      // With nothing in stock the out-of-stock cars become the main list, so the row is not empty.
      // The clear that follows guarantees an empty source, since a moved-from vector has an
      // unspecified content.
      result->InStockCars = std::move(result->OutOfStockCars);
      result->OutOfStockCars.clear();
      return result;
    }
    // Cars passed the conditions but none reached a list, so the next round starts from the whole
    // catalogue.
    conditions_->Reset();
  }
  Log::Warning("the dealer has no car to list");
  return New<FilteredCars>();
}

std::string CarsFilter::GetFilterHeader() const {
  const char* key = conditions_->FilterType() == FilterConditionsType::GameplayEvents
                        ? CarDealerFilterHeader::DisabledFilter
                        : CarDealerFilterHeader::GetCarDealerHeader(*conditions_);
  // That last caption reads "all cars", which a list of chosen models (a new car's
  // presentation, an event's car) is not: it names its one model, or says the cars were chosen.
  const std::vector<int32_t>& models = conditions_->ModelIdsFilter;
  // This compares pointers, not text. It works because both sides come from the same
  // DisabledFilter constant; a key copied into another string would not match.
  if (key != CarDealerFilterHeader::DisabledFilter || models.empty()) return Localize(key);
  Ptr<::Cars> cars = settings ? settings->Cars() : nullptr;
  // Only a single model that the catalogue knows gives its name. Two models, or one unknown id,
  // fall through to the general caption.
  if (Ptr<Cars::Car> car = models.size() == 1 && cars ? cars->Item(models.front()) : nullptr)
    return car->ModelName();
  return Localize(CarDealerFilterHeader::ModelFilter);
}

void CarDealerHelper::OpenDefaultCarDealer() {
  Ptr<CarsFilter> filter = DependencyInjector::Resolve<CarsFilter>();
  Ptr<Settings> settings = DependencyInjector::Resolve<Settings>();
  // Fresh conditions have to come first: UpdateInitialFilter does nothing while any filter is set,
  // so an old brand choice would otherwise stay.
  filter->ChangeFilterConditions(New<CarDealerFilerConditions>());
  filter->UpdateInitialFilter();
  std::vector<int32_t> seen;
  const auto& config = settings->Config()->GetThriftData();
  // Either config list may be null and is then skipped. An id found in both is stored twice.
  for (const auto& list : {config->NewCars(), config->InStockCars()}) {
    if (list) seen.insert(seen.end(), list->begin(), list->end());
  }
  if (const Ptr<Profile>& profile = settings->Profile(); profile && profile->CrossSessionData)
    profile->CrossSessionData->SetNewCarsShown(std::move(seen));
  // One press opens the dealer once: the input waits until the shop scene is there.
  Ptr<UIManager> ui = DependencyInjector::Resolve<UIManager>();
  Ptr<InputLock> lock = ui->LockInput();
  // The callback holds the lock and releases it once the scene load reports back.
  ui->LoadScene(SceneName::Shop, Callback<>{{Keep{lock}, [lock] { lock->Unlock(); }}});
}
