/*
 * Rotates a lobby banner through newly announced cars. InitInternal builds the list,
 * ShouldShowBanner picks the next car and moves the index on, and SetupVisuals hands that car to
 * the banner. A click relies on the same index to find the car on display, so ShouldShowBanner has
 * to run before the other two.
 */
#include "cars/new_car_banner.h"

#include <algorithm>

#include "career/briefings/opponent_view.h"
#include "cars/car_asset_manager.h"
#include "cars/dealer/cars_filter.h"
#include "cars/garage/car_select_screen.h"
#include "core/data/assets_config.h"
#include "core/injector.h"
#include "core/log.h"
#include "engine/runtime/scene_object.h"
#include "engine/ui/ui_controls.h"
#include "events/game_event_model.h"
#include "player/config.h"
#include "player/settings.h"
#include "ui/screens/ui_manager.h"

REFLECT(NewCarBanner, SpecialOfferBanner, FIELD(_carInfo), FIELD(_clickButton),
        METHOD(OnBannerClicked));

// A null car leaves the banner unchanged, and a car for which no card model can be made keeps the
// old card.
void NewCarBanner::SetVisuals(const Ptr<Cars::Car>& car) {
  if (!car) return;
  if (OpponentView* view = _carInfo.get()) {
    Ptr<GameEventOpponentModel> card = OpponentModelFiller::FillCarModel(car->Id());
    if (card) view->Init(card.get());
  }
  // Whatever listened to the banner's button before; its template binds the click.
  if (UiButton* button = _clickButton.get()) button->clicked.Clear();
}

bool NewCarBannerController::CheckIfNewCarRelease(const Cars::Car& car) {
  const std::string name = CarAssetManager::AdditionalAssetName(car);
  const auto& released = AssetsConfig::RELEASE_NEW_CARS;
  return std::find(released.begin(), released.end(), name) != released.end();
}

// Clears the list first, so missing settings leave it empty. The index is kept, and
// ShouldShowBanner checks it against the new size.
void NewCarBannerController::InitInternal() {
  newCars_.clear();
  if (!Settings || !Settings->Config() || !Settings->Cars()) return;
  Ptr<List<int32_t>> ids = Settings->Config()->NewCars();
  if (!ids) return;
  for (int32_t id : *ids) {
    Ptr<Cars::Car> car = Settings->Cars()->Item(id);
    if (!car) {
      // The set outlives the list, so running this again does not repeat the warning for an id.
      if (unknownLogged_.insert(id).second)
        Log::Warning("the new car " + std::to_string(id) + " is not in the catalogue");
      continue;
    }
    if (CheckIfNewCarRelease(*car)) newCars_.push_back(car);
  }
}

// With two cars the answers run true, true, false, then true again with the first.
bool NewCarBannerController::ShouldShowBanner() {
  if (currentCarIndex_ >= 0 && currentCarIndex_ < static_cast<int32_t>(newCars_.size())) {
    currentCar_ = newCars_[static_cast<size_t>(currentCarIndex_)];
    ++currentCarIndex_;
    return true;
  }
  currentCar_ = nullptr;
  currentCarIndex_ = 0;
  return false;
}

void NewCarBannerController::SetupVisuals() {
  if (NewCarBanner* banner = GetOfferBanner<NewCarBanner>()) banner->SetVisuals(currentCar_);
}

void NewCarBannerController::OnBannerClicked() {
  // The index already points one past the car shown. After a false answer it is 0, which gives -1
  // here, and the click does nothing.
  const int32_t index = currentCarIndex_ - 1;
  if (index < 0 || index >= static_cast<int32_t>(newCars_.size())) return;
  // The dealer opens on the car shown.
  Ptr<CarsFilter> filter = DependencyInjector::Resolve<CarsFilter>();
  // Reset comes first so that earlier filter choices do not hide the car, and so that the id set
  // next is kept.
  filter->Reset();
  filter->SetModelIdsFilter({newCars_[index]->Id()});
  if (UiManager) CarSelectScreen::OpenDealer(*UiManager);
}

SpecialOfferBanner* NewCarBannerController::InstantiateBanner(SceneObject* parent) {
  return InstantiateBannerOf("NewCarBanner", parent);
}
