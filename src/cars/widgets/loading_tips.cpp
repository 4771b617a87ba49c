/*
 * Fills the loading screen from one tip index and lets a held press put off the switch to the
 * loaded scene. Awake looks up each text under a key that ends in the index, and the brand's text
 * decides where the logo comes from. The hold handlers raise and drop a flag on the UI manager,
 * which outlives this component, so Awake and OnDestroy clear it too.
 */
#include "cars/widgets/loading_tips.h"

#include "cars/car_asset_manager.h"
#include "engine/runtime/optional_reference.h"
#include "engine/runtime/runtime.h"
#include "engine/runtime/scene_object.h"
#include "engine/ui/ui_picture.h"
#include "engine/ui/ui_text.h"
#include "ui/screens/ui_manager.h"
#include "ui/sprites/ui_asset_manager.h"
#include "ui/text/localization.h"
#include "ui/widgets/planimator.h"

REFLECT(LoadingTips, Component, FIELD(brand), FIELD(titleBold), FIELD(titleNormal), FIELD(text),
        FIELD(background), FIELD(brandLogo), FIELD(holdTapIcon), OPTIONAL(planimator),
        METHOD(OnBeginHoldScreen), METHOD(OnEndHoldScreen));

void LoadingTips::Awake() {
  DependencyInjector::InjectObject(*this);
  if (!planimator) planimator = GetComponent<Planimator>();
  std::string n = std::to_string(kTipIndex);
  if (UiPicture* picture = background.get(); picture && uiAssetManager) {
    if (Ptr<UiSprite> sprite = uiAssetManager->LoadTexture2D(kBackground)) sprite->ApplyTo(picture);
  }
  const std::string brandText = Localize("loadingTipBrand" + n);
  if (brand) brand->SetText(brandText);
  if (UiPicture* logo = brandLogo.get()) {
    // The game's own tips have a logo of their own; a car brand's comes from the brand atlas.
    Ptr<UiSprite> sprite;
    // The localized text is tested, not its key: "loadingTipBrand0" is only looked up, and a
    // result containing "Tips" doubles as the picture's name under kTipsIconsFolder.
    if (brandText.find("Tips") != std::string::npos) {
      if (uiAssetManager) sprite = uiAssetManager->LoadTexture2D(kTipsIconsFolder + brandText);
    } else if (carAssetManager) {
      sprite = carAssetManager->GetBrandLogoFromAtlas(brandText);
    }
    // When neither source yields a sprite the logo is switched off, so the template's picture
    // never stands in for it.
    logo->GameObject()->SetActive(sprite != nullptr);
    if (sprite) sprite->ApplyTo(logo);
  }
  if (titleBold) titleBold->SetText(Localize("loadingTipTitle1_" + n));
  if (titleNormal) titleNormal->SetText(Localize("loadingTipTitle2_" + n));
  if (text) text->SetText(Localize("loadingTip" + n));
  if (holdTapIcon) holdTapIcon->SetActive(true);
  if (Runtime* rt = Runtime::Current()) rt->scene_loaded += {this, &LoadingTips::OnSceneLoaded};
  if (uiManager) uiManager->LockSceneActivation = false;
}

void LoadingTips::OnBeginHoldScreen() {
  if (uiManager) uiManager->LockSceneActivation = true;
  if (planimator && !planimator->Playing()) planimator->Play("pause");
}

void LoadingTips::OnEndHoldScreen() {
  if (uiManager) uiManager->LockSceneActivation = false;
  if (planimator && !planimator->Playing()) planimator->Play("resume");
}

void LoadingTips::OnSceneLoaded(Scene*) {
  if (holdTapIcon) holdTapIcon->SetActive(false);
}

void LoadingTips::OnDestroy() {
  // The runtime can outlive this screen, so its event must drop the handler bound to this object.
  if (Runtime* rt = Runtime::Current()) rt->scene_loaded.RemoveOwner(this);
  if (uiManager) uiManager->LockSceneActivation = false;
}
