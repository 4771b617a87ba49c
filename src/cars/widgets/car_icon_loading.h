// The mark that stands in a car's place while the car is being placed in a garage-type scene:
// the brand's logo and the model's full name over a fade. While it shows, the screen's control
// panel (when one is set) fades the other way, so that nothing can be pressed on a car that is
// not there yet.
//
//   indicator->Init(car);                               // brand and model of the car coming
//   indicator->FadeIn({{this, [this] { PlaceCar(); }}}); // 0.2 s, then place it
//   indicator->FadeOut({{this, &Screen::Done}});        // 0.5 s once it stands there
//
// A fade always calls back: when the indicator cannot animate (its object is switched off or
// it has no fade), the alpha is set at once and the callback runs straight away; a fade under
// way when the indicator is switched off (its screen hidden under another) lands at once. A fade
// started while another runs replaces it; the replaced fade's callback does not run.
#pragma once

#include "core/injector.h"
#include "engine/runtime/component.h"
#include "engine/runtime/delegate.h"
#include "engine/runtime/reflection.h"
#include "player/catalogue/cars.h"

class AutoAlphaCanvas;
class CanvasGroup;
class CarAssetManager;
class UiPicture;
class UiText;

class CarIconLoading : public Component {
  REFLECTED;

 public:
  Inject<CarAssetManager> carAssetManager{this};

  // Set from the template; the control panel is optional.
  Ref<UiPicture> brandImage;
  Ref<UiText> modelName;
  Ref<AutoAlphaCanvas> anim;      // the indicator's own fade
  Ref<CanvasGroup> controlPanel;  // the screen's controls, faded against the indicator

  float inTime = 0.2f;   // seconds
  float outTime = 0.5f;  // seconds

  // The brand's logo and the model's full name of the car about to be shown.
  void Init(const Ptr<Cars::Car>& car);
  void FadeIn(Callback<> done);
  void FadeOut(Callback<> done);
  void FadeInNow();
  void FadeOutNow();
  // The indicator's alpha now (0 hidden, 1 shown).
  float Shown() const;

  void Awake() override;
  void OnDisable() override;

 private:
  void PreparePanelFade();
  void Fade(float indicatorTo, float time, Callback<> done);

  Ref<AutoAlphaCanvas> panelAnim_;
  // A car was named before the indicator first woke (it is made switched off).
  bool named_ = false;
};
