/*
 * Lays the offered rent cars out over the template's slots and passes the player's choice to the
 * rent manager. The screen collects its slots, gives each one a car by index and a callback that
 * closes the screen; a slot keeps both and hands them to the manager when pressed. Slots without a
 * car are switched off.
 */
#include "ads/car_rent/car_rent_screen.h"

#include <utility>

#include "ads/car_rent/car_rent_manager.h"
#include "cars/car_asset_manager.h"
#include "engine/runtime/format.h"
#include "engine/runtime/scene_object.h"
#include "engine/ui/ui_picture.h"
#include "engine/ui/ui_text.h"
#include "player/catalogue/cars.h"
#include "player/settings.h"
#include "ui/sprites/ui_asset_manager.h"
#include "ui/text/localization.h"
#include "ui/text/ui_format.h"
#include "wire/OpponentCar.h"
#include "wire/RentCar.h"

REFLECT(CarRentSlot, Component, FIELD(brand), FIELD(model), FIELD(cogs), FIELD(carImage),
        FIELD(freeRent), FIELD(videoAdRent), METHOD(OnPressed));
REFLECT(CarRentScreen, PlanimatedScreen, FIELD(slotsRoot));

namespace {

// Tolerates a reference the template left unset, as does SetText below.
void SetShown(const Ref<SceneObject>& object, bool shown) {
  if (SceneObject* o = object.get()) o->SetActive(shown);
}

void SetText(const Ref<UiText>& text, const std::string& value) {
  if (UiText* t = text.get()) t->SetText(value);
}

}  // namespace

// ---- a slot ----

void CarRentSlot::Awake() {
  DependencyInjector::InjectObject(*this);
}

void CarRentSlot::Init(const Ptr<wire::RentCar>& car, Callback<> onSelected) {
  car_ = car;
  onSelected_ = std::move(onSelected);
  const Ptr<wire::OpponentCar>& opponent = car ? car->OpponentCar() : nullptr;
  const auto& catalogue = settings ? settings->Cars() : nullptr;
  Ptr<Cars::Car> stock = opponent && catalogue ? catalogue->Item(opponent->CarId()) : nullptr;
  // A missing car, opponent data or catalogue ends here too, so the slot is hidden rather than
  // shown half filled.
  if (!stock) {
    GameObject()->SetActive(false);
    return;
  }
  GameObject()->SetActive(true);
  SetText(brand, Localize("brand_" + std::to_string(stock->BrandId())));
  SetText(model, stock->ModelName());
  const int32_t rank = opponent->PotentialRank();
  SetText(cogs, std::string(UiFormat::CPR_ICON_SDF) + std::to_string(rank));
  cogs->GameObject()->SetActive(rank > 0);
  if (carAssetManager) {
    // Cars without a rent picture of their own show their thumbnail.
    if (Ptr<UiSprite> sprite = carAssetManager->GetRentCarSprite(stock))
      sprite->ApplyTo(carImage.get());
    else
      CarAssetManager::ShowThumbnail(carImage.get(), carAssetManager->GetCarThumbnail(stock));
  }
  // Just one of the two labels is shown: the video one when the manager has rent videos available,
  // otherwise the free one, also when there is no manager.
  const bool forVideo = carRentManager && carRentManager->IsRentCarsVideoAvailable();
  SetShown(videoAdRent, forVideo);
  SetShown(freeRent, !forVideo);
}

void CarRentSlot::OnPressed() {
  // The callback travels with the request, so a press does not close the screen by itself.
  if (car_ && carRentManager) carRentManager->SelectCar(car_->RentCarId(), onSelected_);
}

// ---- the screen ----

std::vector<CarRentSlot*> CarRentScreen::Slots() const {
  std::vector<CarRentSlot*> found;
  // Looks at direct children only, and their order decides which car each slot gets.
  if (SceneObject* root = slotsRoot.get())
    for (const Ptr<SceneObject>& child : root->Children())
      if (auto* slot = child->GetComponent<CarRentSlot>()) found.push_back(slot);
  return found;
}

void CarRentScreen::Init(const std::vector<Ptr<wire::RentCar>>& cars) {
  DependencyInjector::InjectObject(*this);
  const std::vector<CarRentSlot*> found = Slots();
  for (size_t i = 0; i < found.size(); ++i) {
    // With five cars and three slots, cars 0 to 2 are shown; with two cars, the third slot is
    // switched off.
    if (i < cars.size()) {
      // Must precede the slot's Init, which may switch the slot off again for an unknown car.
      found[i]->GameObject()->SetActive(true);
      found[i]->Init(cars[i], {{this, [this] { CloseScreen(); }}});
    } else {
      found[i]->GameObject()->SetActive(false);
    }
  }
}

void CarRentScreen::OnBackPressed() {
  // The manager is told of the refusal before the base class handles the back action.
  if (carRentManager) carRentManager->RentRejected();
  PlanimatedScreen::OnBackPressed();
}
