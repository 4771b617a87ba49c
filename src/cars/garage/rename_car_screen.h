// Asks for the name of a car the player is buying: the car's header, a text field that starts
// with the model's name, and, where sharing works, a toggle to share the purchase. A name that
// breaks the car-name rule is refused with its reason in an alert and the field keeps the text;
// nothing is sent from here. The screen answers exactly once, after it has closed:
//
//   auto* rename = uiManager->Open<RenameCarScreen>();
//   rename->Init(car, true, {this, &Dealer::Buy}, {this, &Dealer::BuyCancelled});
//   // Buy(name, share): an empty name keeps the model's
#pragma once

#include <string>
#include <vector>

#include "engine/runtime/delegate.h"
#include "player/catalogue/cars.h"
#include "ui/screens/screen_controller.h"

class CommonCarInfo;
class UiButton;
class UiInputField;
class UiToggle;

class RenameCarScreen : public ScreenController {
  REFLECTED;

 public:
  using SuccessCallback = Callback<std::string, bool>;

  // Set from the template; the share block and its toggle may be left out.
  Ref<CommonCarInfo> _carInfo;
  Ref<SceneObject> _buttonsContainerGO, _shareGO;
  Ref<UiInputField> _carNameInput;
  Ref<UiToggle> _shareCheckbox;
  std::vector<std::string> _cancelButtons;  // paths below the screen
  Ref<UiButton> _confirm;

  // Right after the screen is opened.
  void Init(const Ptr<Cars::Car>& car, bool shouldShowFacebookShare, SuccessCallback onSuccess,
            Callback<> onCancel);

  void OnOkPressed();
  void OnCheckboxChange(bool on);
  void OnBackPressed() override;

 protected:
  void OnAwake() override;
  void OnStart() override;

 private:
  void Confirm(std::string name);
  bool SharingAvailable();

  std::string _currentName;
  bool _locked = false;
  SuccessCallback _onSuccess;
  Callback<> _onCancel;
};
