#pragma once

// The showroom's screen over a newly won car: a heading, the car's facts panel (filled by the
// scene's initializer once the car stands on the podium) and the button that leads on to the
// lobby. Back leads there too, so the showroom is never a dead end.

#include "ui/screens/screen_controller.h"

#include <vector>

class CarInfoView;
struct CarInfoUnit;
class PlayerCar;
class SceneObject;
class UiButton;
class UiText;

class CarShowRoomScreen : public ScreenController {
  REFLECTED;

 public:
  // Set from the template.
  Ref<CarInfoView> carInfo;
  Ref<UiButton> continueButton;
  // Optional: the panel's class badge (a ui/kit/class_badge), rank label and the row of facts
  // whose cells each hold a "Value" label.
  Ref<SceneObject> classBadge;
  Ref<UiText> rankLabel;
  Ref<SceneObject> specs;

  // After the info view was filled for `car`: shows its class, rank and the power, weight and
  // grip among `units` in the cells "Power", "Weight" and "Grip", and leaves out the facts
  // that are not known instead of showing a dash for them.
  void ShowCarFacts(const PlayerCar& car, const std::vector<CarInfoUnit>& units);
  void OnContinuePressed();
  void OnBackPressed() override;

 protected:
  void OnShow() override;

 private:
  bool leaving_ = false;
};
