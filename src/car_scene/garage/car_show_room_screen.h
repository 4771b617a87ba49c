#pragma once

// The showroom's screen over a newly won car: a heading, the car's facts panel (filled by the
// scene's initializer once the car stands on the podium) and the button that leads on to the
// lobby. Back leads there too, so the showroom is never a dead end.

#include "ui/screen_controller.h"

class CarInfoView;
class UiButton;

class CarShowRoomScreen : public ScreenController {
  REFLECTED;

 public:
  // Set from the template.
  Ref<CarInfoView> carInfo;
  Ref<UiButton> continueButton;

  void OnContinuePressed();
  void OnBackPressed() override;

 protected:
  void OnAwake() override;
  void OnShow() override;

 private:
  bool leaving_ = false;
};
