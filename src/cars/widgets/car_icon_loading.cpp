#include "cars/widgets/car_icon_loading.h"

#include <string>

#include "cars/car_asset_manager.h"
#include "engine/runtime/optional_reference.h"
#include "engine/runtime/scene_object.h"
#include "engine/ui/ui_picture.h"
#include "engine/ui/ui_text.h"
#include "ui/animation/tweens.h"
#include "ui/canvas/canvas_group.h"
#include "ui/text/localization.h"

REFLECT(CarIconLoading, Component, FIELD(brandImage), FIELD(modelName), FIELD(anim),
        OPTIONAL(controlPanel), FIELD(inTime), FIELD(outTime));

void CarIconLoading::Awake() {
  // The indicator fades only when asked.
  if (AutoAlphaCanvas* own = anim.get()) own->runOnStart = false;
  PreparePanelFade();
  // An indicator first switched on by the load that named its car keeps that name.
  if (UiText* text = modelName.get(); text && !named_) text->SetText(Localize("loading"));
}

void CarIconLoading::PreparePanelFade() {
  CanvasGroup* panel = controlPanel.get();
  if (!panel || panelAnim_) return;
  Ptr<AutoAlphaCanvas> fade = panel->GameObject()->AddComponent<AutoAlphaCanvas>();
  fade->target = panel;
  if (AutoAlphaCanvas* own = anim.get()) fade->CopyProps(*own);
  fade->runOnStart = false;
  fade->Cancel(false);
  panelAnim_ = fade.get();
}

void CarIconLoading::Init(const Ptr<Cars::Car>& car) {
  if (!carAssetManager) DependencyInjector::InjectObject(*this);
  PreparePanelFade();
  if (!car) return;
  if (UiPicture* logo = brandImage.get(); logo && carAssetManager) {
    std::string picture =
        carAssetManager->GetBrandLogo(Localize("brand_" + std::to_string(car->BrandId())));
    // A brand without a logo keeps the picture the indicator had.
    if (!picture.empty()) logo->SetPicture(std::move(picture));
  }
  if (UiText* text = modelName.get()) text->SetText(car->ModelName());
  named_ = true;
}

void CarIconLoading::FadeIn(Callback<> done) {
  Fade(1, inTime, std::move(done));
}

void CarIconLoading::FadeOut(Callback<> done) {
  Fade(0, outTime, std::move(done));
}

void CarIconLoading::Fade(float indicatorTo, float time, Callback<> done) {
  AutoAlphaCanvas* own = anim.get();
  const float indicatorFrom = 1 - indicatorTo;
  if (AutoAlphaCanvas* panel = panelAnim_.get();
      panel && panel->GameObject()->ActiveInHierarchy() && panel->Enabled()) {
    panel->SetTotalTime(time);
    panel->Play(indicatorTo, indicatorFrom, {});
  } else if (CanvasGroup* group = controlPanel.get()) {
    group->SetAlpha(indicatorFrom);
  }
  // A fade that cannot run (switched off, or no fade at all) lands at once: a caller waiting
  // for it holds the input meanwhile.
  if (!own || !own->IsActiveAndEnabled() || !own->GameObject()->ActiveInHierarchy()) {
    if (own) own->Cancel(false);
    if (CanvasGroup* group = own ? own->target.get() : nullptr) group->SetAlpha(indicatorTo);
    done.Fire();
    return;
  }
  own->SetTotalTime(time);
  own->Play(indicatorFrom, indicatorTo, std::move(done));
}

void CarIconLoading::OnDisable() {
  // A switched-off object animates no more: the fade ends here, so that whoever waits for it
  // (and holds the input meanwhile) goes on.
  if (AutoAlphaCanvas* panel = panelAnim_.get(); panel && panel->Playing()) panel->Stop();
  if (AutoAlphaCanvas* own = anim.get(); own && own->Playing()) own->Stop();
}

namespace {

// Both fades cancelled where they stand: the icon at `alpha` and the control panel at the
// opposite.
void SnapFades(AutoAlphaCanvas* own, AutoAlphaCanvas* panel, CanvasGroup* controls, float alpha) {
  if (own) {
    own->Cancel(false);
    if (CanvasGroup* group = own->target.get()) group->SetAlpha(alpha);
  }
  if (panel) panel->Cancel(false);
  if (controls) controls->SetAlpha(1 - alpha);
}

}  // namespace

void CarIconLoading::FadeInNow() {
  SnapFades(anim.get(), panelAnim_.get(), controlPanel.get(), 1);
}

void CarIconLoading::FadeOutNow() {
  SnapFades(anim.get(), panelAnim_.get(), controlPanel.get(), 0);
}

float CarIconLoading::Shown() const {
  AutoAlphaCanvas* own = anim.get();
  CanvasGroup* group = own ? own->target.get() : nullptr;
  return group ? group->Alpha() : 0;
}
