/*
 * Shows or hides a loading mark by tweening its object's alpha, and holds a UI input lock while
 * the tween runs. Fade writes the car's facts first, then either answers at once or takes the lock
 * and leaves the rest to the tween's finish handler. That handler and OnDisable share ReleaseLock,
 * which does nothing when no lock is held.
 */
#include "cars/widgets/loading_indicator_fade.h"

#include <string>

#include "cars/car_asset_manager.h"
#include "engine/runtime/scene_object.h"
#include "engine/ui/toolkit/tk_label.h"
#include "engine/ui/toolkit/tk_texture.h"
#include "engine/ui/toolkit/tk_tween.h"
#include "engine/ui/toolkit/tk_widget.h"
#include "ui/screens/ui_manager.h"
#include "ui/text/localization.h"

REFLECT(LoadingIndicatorFade, Component, FIELD(brandTexture), FIELD(modelName));

void LoadingIndicatorFade::Awake() {
  if (TkWidget* w = GetComponent<TkWidget>()) w->SetAlpha(0);
}

void LoadingIndicatorFade::Fade(bool showIndicator, bool fadeIn, Callback<> callback,
                                const Ptr<Cars::Car>& car) {
  SceneObject* o = GameObject();
  if (car) {
    CarAssetManager* assets = carAssetManager.get();
    if (TkTexture* t = brandTexture.get(); t && assets)
      t->SetTexture(assets->GetBrandLogo(Localize("brand_" + std::to_string(car->BrandId()))));
    if (TkLabel* l = modelName.get()) l->SetText(car->ModelName());
  }
  o->SetActive(true);
  if (!showIndicator) {
    callback.Fire();
    if (!fadeIn) o->SetActive(false);
    return;
  }
  UIManager* ui = uiManager.get();
  // A fade still under way gives up its lock first, so that a second call never holds two.
  ReleaseLock();
  lock_.TakeWhileOn(ui, this);
  TkTweenAlpha* tween = TkTweenAlpha::Begin(o, 0.2f, fadeIn ? 1.0f : 0.0f);
  tween->AddOnFinished({{this,
                         [this, callback, fadeIn] {
                           ReleaseLock();
                           callback.Fire();
                           // The callback has run by now and may have removed the object, hence
                           // the check before hiding it.
                           if (!fadeIn && GameObject()) GameObject()->SetActive(false);
                         }}},
                       true);
}

void LoadingIndicatorFade::ReleaseLock() {
  if (lock_) lock_->Unlock();
  lock_ = nullptr;
}

void LoadingIndicatorFade::OnDisable() {
  // A fade cut short (the object switched off or gone) must not leave the UI locked.
  ReleaseLock();
}
