/*
 * Builds the choice of free first cars, tracks the one looked at and buys the approved one. Start
 * fills info_ and fires Inited; SelectCar records a car with an unpainted customization;
 * ApproveSelection only fires FreeCarApproved, and nothing is bought until a listener fires the
 * continuation it carries. Purchase then sends the request, and an answer, or a lost answer whose
 * purchase was applied, ends in OnPurchased and CarSelectionSuccess. purchasing_ is up from
 * request to answer and keeps a second purchase from starting.
 */
#include "firstrun/first_cars.h"

#include <utility>

#include "car_scene/garage/garage_environment.h"
#include "cars/car_purchase_manager.h"
#include "core/extensions/collection_extensions.h"
#include "core/log.h"
#include "customization/car_customization_data.h"
#include "engine/runtime/runtime.h"
#include "net/answer_lost.h"
#include "net/async_client.h"
#include "player/config.h"
#include "player/cross_session_data.h"
#include "player/player_cars.h"
#include "player/profile.h"
#include "player/settings.h"
#include "services/analytics/data_science_analytics.h"
#include "services/analytics/play_game_stats.h"
#include "wire/Car.h"
#include "wire/Config.h"
#include "wire/Customization.h"
#include "wire/Price.h"
#include "wire/PurchaseCarResponse.h"

REFLECT(FirstCar, Object, FIELD(IsFree), FIELD(ShowUpgrades));
REFLECT(FirstCars, Component);

void FirstCar::InitCustomizationBuild(const Ptr<Cars::Car>& car) {
  CustomBuildOrStock = New<Cars::CustomBuildOrStock>(car, nullptr);
}

namespace FirstCarsInitializer {

FirstCarsInfo InitCars(const Settings& settings, Random& random) {
  std::vector<int32_t> ids;
  const auto& config = settings.Config();
  if (config && config->GetThriftData()) {
    if (const auto& list = config->GetThriftData()->NewPlayerSelectableCars()) {
      for (int32_t id : *list) ids.push_back(id);
    }
  }
  // The default replaces a missing configuration, a missing list and an empty one alike. It does
  // not replace unknown ids: a list of 7 and 9 where the catalogue lacks 9 offers car 7 alone.
  if (ids.empty()) ids.push_back(FirstCars::DefaultCarId);
  FirstCarsInfo info;
  for (int32_t id : ids) {
    Ptr<Cars::Car> car = settings.Cars() ? settings.Cars()->Item(id) : nullptr;
    if (!car) {
      Log::Warning("New players are offered car " + std::to_string(id) +
                   ", which the catalogue lacks");
      continue;
    }
    info.FreeCars.push_back(car);
  }
  // Only FreeCars carries the shuffled order; the map filled below serves lookups by car id.
  CommonAlgorithms::Shuffle(info.FreeCars, random);
  for (const auto& car : info.FreeCars) {
    auto entry = New<FirstCar>();
    entry->InitCustomizationBuild(car);
    info.FirstCars->Set(car->Id(), entry);
  }
  return info;
}

}  // namespace FirstCarsInitializer

void FirstCars::Start() {
  garage_ = environmentManager->GetAbstractGarageEnvironment();
  // The shuffle runs on its own generator, seeded by a single draw from the shared one, however
  // many cars are offered.
  Random random(Random::Shared().NextU64());
  info_ = FirstCarsInitializer::InitCars(*settings, random);
  // Fired last, so that listeners already find the choice in Info().
  Inited.Fire();
}

std::vector<Ptr<Cars::CustomBuildOrStock>> FirstCars::CustomBuildOrStockCars() const {
  std::vector<Ptr<Cars::CustomBuildOrStock>> cars;
  for (const auto& [id, entry] : *info_.FirstCars) cars.push_back(entry->CustomBuildOrStock);
  return cars;
}

// Null is accepted: it clears the current car and gives the new customization no catalogue.
void FirstCars::SelectCar(const Ptr<Cars::Car>& car) {
  currentCar_ = car;
  // A first car leaves the garage unpainted: an empty customization over its catalogue.
  Ptr<wire::Customizations> catalogue =
      car && car->Thrift() ? car->Thrift()->Customizations() : nullptr;
  currentCustomization_ = New<CarCustomizationData>(New<wire::Customization>(), catalogue);
}

void FirstCars::ApproveSelection(const Ptr<FirstCar>& car) {
  // purchasing_ is not raised here, so an approval whose continuation is never fired does not
  // block the next one.
  if (!car || !car->IsFree || purchasing_) return;
  FreeCarApproved.Fire(Callback<>{{this, [this] { Purchase(); }}});
}

void FirstCars::Purchase() {
  // The car bought is the one the garage shows now, whatever was selected last.
  AbstractGarageEnvironment* garage = garage_.get();
  Ptr<Cars::Car> shown =
      garage && garage->CurrentStockCar() ? garage->CurrentStockCar() : currentCar_;
  // Checked again because the continuation runs at a time the listener picks: fired twice, it
  // stops here while the first request is out.
  if (!shown || purchasing_) return;
  // Raised before the call, so that an answer delivered during the call would still be the one to
  // lower it.
  purchasing_ = true;
  // A refusal is the error handler's to present, and the player stays here to approve again.
  // A car the server gave though its answer was lost is the player's after the sync that
  // followed: the choice ends as with an answer, rather than offering a second free car.
  purchases->PurchaseCar(*shown, std::string(), std::string(), std::string(), New<wire::Price>(),
                         currentCustomization_ ? currentCustomization_->ToThrift() : nullptr,
                         {{this, [this](Ptr<wire::PurchaseCarResponse>) { OnPurchased(); }}},
                         {{this, [this](Failure failure) {
                             purchasing_ = false;
                             const auto* lost = FailureAs<AnswerLost>(failure);
                             // False leaves the failure to the error handler; true, for a lost
                             // answer that was applied, marks it as dealt with here.
                             if (!lost || lost->GetOutcome() != AnswerLost::Outcome::Applied)
                               return false;
                             OnPurchased();
                             return true;
                           }}});
}

// Reads the new car back from the profile instead of the response, so it works equally for a lost
// answer, which brings no response. Without a profile or a current car, some records are skipped
// but the choice still ends.
void FirstCars::OnPurchased() {
  purchasing_ = false;
  const auto& profile = settings->Profile();
  auto car = profile && profile->PlayerCars ? profile->PlayerCars->CurrentCar() : nullptr;
  if (car && profile->CrossSessionData)
    profile->CrossSessionData->AddPlayerCarIdToSelectedList(car->Id());

  std::vector<int32_t> offered;
  for (const auto& [id, entry] : *info_.FirstCars) offered.push_back(id);
  AbstractGarageEnvironment* garage = garage_.get();
  Ptr<Cars::Car> shown = garage ? garage->CurrentStockCar() : nullptr;
  // Id 0 reports that the garage shows no stock car.
  analytics->TrackStartingCarsDecision(offered, shown ? shown->Id() : 0);

  if (car && currentCar_) {
    bool paid = false;
    // A car outside the offer has no entry and counts as not paid, like a free one.
    if (Ptr<FirstCar> entry = info_.FirstCars->Get(currentCar_->Id())) paid = !entry->IsFree;
    PlayGameStats::CarAcquired(currentCar_->Class(), car->CarRank(), paid);
  }
  CarSelectionSuccess.Fire();
}
