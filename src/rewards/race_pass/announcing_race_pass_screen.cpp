/*
 * Fills a season popup as it awakes and leads from it to the race pass. The helper supplies the
 * tier count and the car picture; the car's stand shows when there is a picture, the emblem when
 * there is none. The open button either returns to a race pass screen that already exists or opens
 * a new one, and on both paths a callback closes the popup.
 */
#include "rewards/race_pass/announcing_race_pass_screen.h"

#include "cars/car_asset_manager.h"
#include "engine/render/texture.h"
#include "engine/runtime/format.h"
#include "engine/runtime/optional_reference.h"
#include "engine/runtime/scene_object.h"
#include "engine/ui/ui_picture.h"
#include "engine/ui/ui_text.h"
#include "rewards/race_pass/race_pass_helper.h"
#include "rewards/race_pass/race_pass_screen.h"
#include "ui/screens/ui_manager.h"
#include "ui/text/localization.h"
#include "wire/RacePassConfig.h"

namespace RacePass {

REFLECT(AnnouncingRacePassScreen, PlanimatedScreen, FIELD(_carIcon), FIELD(_descriptionLabel),
        OPTIONAL(_seasonEmblem), METHOD(OpenRacePass), METHOD(Close));

void AnnouncingRacePassScreen::OnAwake() {
  PlanimatedScreen::OnAwake();
  DependencyInjector::InjectObject(*this);
  RacePassHelper* helper = _racePassHelper.get();
  if (!helper) return;
  Ptr<wire::RacePassConfig> config = helper->RacePassConfig();
  // A missing configuration or tier list still gives a text, with 0 tiers.
  const int32_t tiers =
      config && config->TiersInfo() ? static_cast<int32_t>(config->TiersInfo()->Count()) : 0;
  _descriptionLabel->SetText(Format(Localize(DescriptionLocalizationKey), tiers));
  Ptr<Texture2D> car = helper->GetRacePassCarIcon();
  // Without a season car its stand goes too.
  SceneObject* stand = _carIcon->GameObject()->Parent();
  (stand ? stand : _carIcon->GameObject())->SetActive(car != nullptr);
  if (SceneObject* emblem = _seasonEmblem.get()) emblem->SetActive(car == nullptr);
  CarAssetManager::ShowThumbnail(_carIcon.get(), car);
}

void AnnouncingRacePassScreen::OpenRacePass() {
  UIManager* ui = uiManager.get();
  if (!ui) return;
  // The callbacks run later, so they hold a Ref and test it rather than use this directly.
  Ref<AnnouncingRacePassScreen> self = this;
  auto closeSelf = [self] {
    if (AnnouncingRacePassScreen* s = self.get()) s->CloseScreenImmediate();
  };
  if (auto* open = ui->GetScreen<RacePassScreen>()) {
    // Opened from the race pass's own info button: that screen comes back.
    Ref<RacePassScreen> pass = open;
    // The steps are chained: this popup hides, then the race pass screen shows, then the popup
    // closes. No new screen is opened here, so Init is not called.
    HideScreen({{this, [pass, closeSelf] {
                   if (RacePassScreen* p = pass.get()) p->ShowScreen({{p, closeSelf}});
                 }}});
    return;
  }
  if (auto* pass = ui->Open<RacePassScreen>({{this, closeSelf}})) pass->Init();
}

}  // namespace RacePass
