/*
 * Runs a dialog that gives one answer. Init stores both callbacks and fills the controls;
 * OnOkPressed or OnBackPressed then ends the dialog by setting `_locked` and passing one of the
 * callbacks to CloseScreen. An empty name in the answer means that the player typed nothing new.
 */
#include "cars/garage/rename_car_screen.h"

#include "cars/car_information.h"
#include "cars/garage/car_name_rule.h"
#include "core/device/system_tools.h"
#include "core/settings/options.h"
#include "engine/runtime/scene_object.h"
#include "engine/ui/ui_controls.h"
#include "ui/screens/alert.h"
#include "ui/screens/ui_manager.h"

REFLECT(RenameCarScreen, ScreenController, FIELD(_carInfo), FIELD(_buttonsContainerGO),
        FIELD(_shareGO), FIELD(_carNameInput), FIELD(_shareCheckbox), FIELD(_cancelButtons),
        FIELD(_confirm), METHOD(OnOkPressed), METHOD(OnBackPressed));

void RenameCarScreen::OnAwake() {
  if (UiToggle* toggle = _shareCheckbox.get())
    toggle->changed += {this, &RenameCarScreen::OnCheckboxChange};
  // Return in the field confirms, as the button does.
  if (UiInputField* input = _carNameInput.get())
    input->submitted += {this, [this](std::string) { OnOkPressed(); }};
}

bool RenameCarScreen::SharingAvailable() {
  return systemTools && systemTools->IsFacebookSharingEnabled();
}

void RenameCarScreen::Init(const Ptr<Cars::Car>& car, bool shouldShowFacebookShare,
                           SuccessCallback onSuccess, Callback<> onCancel) {
  _currentName = car ? car->ModelName() : std::string();
  _onSuccess = std::move(onSuccess);
  _onCancel = std::move(onCancel);
  if (CommonCarInfo* info = _carInfo.get()) info->Init(car);
  const bool share = shouldShowFacebookShare && SharingAvailable();
  if (SceneObject* block = _shareGO.get()) block->SetActive(share);
  if (UiToggle* toggle = _shareCheckbox.get(); toggle && share)
    toggle->SetIsOnSilently(Options::IsShareOnBuyEnabled());
  if (UiInputField* input = _carNameInput.get()) input->SetText(_currentName);
}

// Puts the name that Init stored back into the field, so text set there between Init and this call
// is lost.
void RenameCarScreen::OnStart() {
  if (SceneObject* buttons = _buttonsContainerGO.get()) buttons->SetActive(true);
  if (UiInputField* input = _carNameInput.get()) input->SetText(_currentName);
}

void RenameCarScreen::OnCheckboxChange(bool on) {
  Options::SetIsShareOnBuyEnabled(on);
}

void RenameCarScreen::OnOkPressed() {
  if (_locked) return;
  std::string text = _carNameInput ? _carNameInput->Text() : std::string();
  // Tested before the name rule, so a model name that itself breaks the rule can still be
  // confirmed unchanged. The answer carries an empty name in both cases.
  if (text.empty() || text == _currentName) {
    Confirm({});
    return;
  }
  // With the three-unit minimum, "GT" gives a reason and stays on screen, while "GT 1" goes on to
  // Confirm. `_locked` is still false after a refusal, so the player can try again.
  std::string refusal = CarNameRule::Refusal(text);
  if (refusal.empty()) {
    Confirm(std::move(text));
    return;
  }
  // The field keeps what was typed, so that the player can mend it. Leaving the field for the
  // confirm button ends its editing and then clicks: the refusal is shown once.
  Alert* alert = uiManager ? uiManager->GetAlert() : nullptr;
  if (alert && !alert->Shown()) alert->Message(refusal, "buttonLabelOk");
}

void RenameCarScreen::Confirm(std::string name) {
  // Set before the close begins, so a second press, Return in the field or back cannot start
  // another answer.
  _locked = true;
  if (SceneObject* buttons = _buttonsContainerGO.get()) buttons->SetActive(false);
  // The toggle counts only where it was offered; a hidden one keeps the stored choice.
  UiToggle* toggle = _shareCheckbox.get();
  if (toggle && _shareGO && _shareGO->ActiveSelf()) Options::SetIsShareOnBuyEnabled(toggle->IsOn());
  // The stored choice may be on from an earlier purchase, so availability is asked again here.
  const bool share = Options::IsShareOnBuyEnabled() && SharingAvailable();
  // The callback moves into the closure, which no longer depends on the member, and the cancel
  // callback is dropped because it can no longer be the answer.
  SuccessCallback success = std::move(_onSuccess);
  _onCancel = {};
  CloseScreen({{this, [success, name = std::move(name), share] { success.Fire(name, share); }}});
}

void RenameCarScreen::OnBackPressed() {
  if (_locked) return;
  _locked = true;
  Callback<> cancel = std::move(_onCancel);
  _onSuccess = {};
  CloseScreen({{this, [cancel] { cancel.Fire(); }}});
}
