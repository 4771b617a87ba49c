// A loading mark of the toolkit that shows a car's brand and model while it is up.
#pragma once

#include "core/injector.h"
#include "engine/runtime/component.h"
#include "engine/runtime/delegate.h"
#include "engine/runtime/reflection.h"
#include "player/catalogue/cars.h"
#include "ui/screens/held_input_lock.h"

class CarAssetManager;
class InputLock;
class TkLabel;
class TkTexture;
class UIManager;

// A loading mark of the toolkit that fades in or out (0.2 s, holding the UI's input meanwhile),
// optionally showing a car's brand and model while it is up.
class LoadingIndicatorFade : public Component {
  REFLECTED;

 public:
  Inject<UIManager> uiManager{this};
  Inject<CarAssetManager> carAssetManager{this};
  Ref<TkTexture> brandTexture;
  Ref<TkLabel> modelName;

  // Without `showIndicator` it calls back at once (and hides unless fading in).
  void Fade(bool showIndicator, bool fadeIn, Callback<> callback,
            const Ptr<Cars::Car>& car = nullptr);
  void Awake() override;
  void OnDisable() override;

 private:
  void ReleaseLock();
  HeldInputLock lock_;
};
