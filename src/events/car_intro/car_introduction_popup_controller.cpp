/*
 * Presents an introduced car and offers one of two buttons, depending on whether the profile
 * already has it. The car has to be handed over before the screen starts, since the start writes
 * the texts, picks the button and draws the picture in one go. The shop button narrows the shared
 * dealer filter to this car and changes scene; the other just closes the popup.
 */
#include "events/car_intro/car_introduction_popup_controller.h"

#include <cctype>

#include "cars/car_asset_manager.h"
#include "cars/dealer/cars_filter.h"
#include "core/log.h"
#include "engine/runtime/scene_object.h"
#include "engine/ui/ui_picture.h"
#include "engine/ui/ui_text.h"
#include "events/game_event_manager.h"
#include "player/catalogue/cars.h"
#include "player/player_cars.h"
#include "player/profile.h"
#include "player/settings.h"
#include "ui/screens/ui_manager.h"
#include "ui/sprites/ui_asset_manager.h"
#include "ui/text/localization.h"

REFLECT(CarIntroductionPopupController, ScreenController, FIELD(carNameText), FIELD(titleText),
        FIELD(carPicture), FIELD(carModelPicture), FIELD(shopButton), FIELD(selectEventButton),
        METHOD(OnGoToShopPressed), METHOD(OnSelectEventPressed));

namespace {

void Write(const Ref<UiText>& label, std::string text) {
  if (UiText* l = label.get()) l->SetText(std::move(text));
}

void SetShown(const Ref<SceneObject>& object, bool shown) {
  if (SceneObject* o = object.get()) o->SetActive(shown);
}

}  // namespace

std::string CarIntroductionPopupController::TitleText(const std::string& localized) {
  std::string out;
  for (char c : localized) {
    if (c == ' ') {
      out += "  ";
      continue;
    }
    // The cast matters: `toupper` is undefined for negative values, which plain `char` can hold
    // for bytes above 127.
    out.push_back(static_cast<char>(std::toupper(static_cast<unsigned char>(c))));
  }
  return out;
}

void CarIntroductionPopupController::OnStart() {
  if (!car_) return;
  const std::string model = car_->ModelName();
  Write(carNameText, Format(Localize(CarNameLocKey), model));
  Write(titleText, TitleText(Format(Localize(TitleLocKey), model)));
  const Ptr<::Profile>& profile = settings ? settings->Profile() : nullptr;
  // A missing profile or car list counts as not owned, so the shop button is shown.
  const bool owned = profile && profile->PlayerCars && profile->PlayerCars->HasStockCar(car_->Id());
  SetShown(shopButton, !owned);
  SetShown(selectEventButton, owned);
  // The preselected item must be the button that is visible.
  SelectedItem = owned ? selectEventButton : shopButton;
  ShowPicture();
}

// Reads `car_` without a check, so call it only once a car is known to be set, as `OnStart` does.
void CarIntroductionPopupController::ShowPicture() {
  if (UiPicture* stage = carPicture.get(); stage && uiAssets) {
    const std::string own = std::string(PicturePrefix) + "-" + car_->AdditionalAssetName();
    Ptr<UiSprite> sprite = uiAssets->LoadSprite(own, true);
    if (!sprite) {
      Log::Warning("Can't find texture " + own);
      sprite = uiAssets->LoadSprite(PicturePrefix);
    }
    if (sprite) sprite->ApplyTo(stage);
  }
  // The stage holds no car: the car stands on it as the garage draws it, as on the event tiles.
  if (carModelPicture && carAssetService)
    CarAssetManager::ShowThumbnail(carModelPicture.get(), carAssetService->GetCarThumbnail(car_));
}

void CarIntroductionPopupController::OnGoToShopPressed() {
  // The filter is reset before the id goes in, and both precede the scene change so that the
  // dealer opens on this car. Without a car or a filter the dealer still opens.
  if (car_ && shopFilter) {
    shopFilter->Reset();
    shopFilter->SetModelIdsFilter({car_->Id()});
  }
  if (uiManager) uiManager->LoadScene(SceneName::Shop);
}

void CarIntroductionPopupController::OnSelectEventPressed() {
  CloseScreen();
}
