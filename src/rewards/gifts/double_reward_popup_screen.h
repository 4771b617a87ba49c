// The reminder that a rewarded video raises the race's cash: the base amount beside the raised
// one, a watch button and a decline button. Watching or declining closes it first.
#pragma once

#include <cstdint>

#include "engine/runtime/delegate.h"
#include "ui/screens/screen_controller.h"

class UiText;

class DoubleRewardPopupScreen : public PlanimatedScreen {
  REFLECTED;

 public:
  // Set from the template.
  Ref<UiText> baseAmountTxt, increasedAmountTxt;
  Ref<SceneObject> watchButton, declineButton;

  void Init(int32_t baseAmount, int32_t increasedAmount, Callback<> watchAdPressed,
            Callback<> onDeclined);
  void OnWatchAdPressed();
  void DeclinePressed();
  void OnBackPressed() override;

 private:
  Callback<> watchAdPressed_;
  Callback<> onDeclined_;
  bool answered_ = false;
};
