#include "events/car_intro/car_introduction_popup_controller.h"

#include <cctype>

#include "cars/car_asset_manager.h"
#include "cars/dealer/cars_filter.h"
#include "core/log.h"
#include "engine/render/texture.h"
#include "engine/runtime/resources.h"
#include "engine/runtime/scene_object.h"
#include "engine/ui/ui_picture.h"
#include "engine/ui/ui_text.h"
#include "events/game_event_manager.h"
#include "player/catalogue/cars.h"
#include "player/player_cars.h"
#include "player/profile.h"
#include "player/settings.h"
#include "ui/screens/ui_manager.h"
#include "ui/text/localization.h"

REFLECT(CarIntroductionPopupController, ScreenController, FIELD(carNameText), FIELD(titleText),
        FIELD(carPicture), FIELD(shopButton), FIELD(selectEventButton), METHOD(OnGoToShopPressed),
        METHOD(OnSelectEventPressed));

namespace {

void Write(const Ref<UiText>& label, std::string text) {
  if (UiText* l = label.get()) l->SetText(std::move(text));
}

void SetShown(const Ref<SceneObject>& object, bool shown) {
  if (SceneObject* o = object.get()) o->SetActive(shown);
}

Ptr<Texture2D> LoadPicture(const std::string& path) {
  for (const char* extension : {".png", ".svg"})
    if (Resources::Exists(path + extension)) return Texture2D::Load(path + extension);
  return nullptr;
}

}  // namespace

std::string CarIntroductionPopupController::TitleText(const std::string& localized) {
  std::string out;
  for (char c : localized) {
    if (c == ' ') {
      out += "  ";
      continue;
    }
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
  const bool owned = profile && profile->PlayerCars && profile->PlayerCars->HasStockCar(car_->Id());
  SetShown(shopButton, !owned);
  SetShown(selectEventButton, owned);
  SelectedItem = owned ? selectEventButton : shopButton;
  ShowPicture();
}

void CarIntroductionPopupController::ShowPicture() {
  UiPicture* picture = carPicture.get();
  if (!picture) return;
  const std::string own = std::string(PicturePrefix) + "-" + car_->AdditionalAssetName();
  Ptr<Texture2D> texture = LoadPicture(own);
  if (!texture) {
    Log::Warning("Can't find texture " + own);
    texture = LoadPicture(PicturePrefix);
  }
  // Generated cars come without drawn presentation pictures: the car's own picture shows it.
  if (!texture && carAssetService) texture = carAssetService->GetCarThumbnail(car_);
  if (texture)
    picture->SetTexture("car-intro-presentation-" + std::to_string(car_->Id()), texture.get());
}

void CarIntroductionPopupController::OnGoToShopPressed() {
  if (car_ && shopFilter) {
    shopFilter->Reset();
    shopFilter->SetModelIdsFilter({car_->Id()});
  }
  if (uiManager) uiManager->LoadScene(SceneName::Shop);
}

void CarIntroductionPopupController::OnSelectEventPressed() {
  CloseScreen();
}
