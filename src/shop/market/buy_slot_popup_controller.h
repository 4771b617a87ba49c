// The question whether to buy a storage or auction slot, with its premium cost: OK closes and
// goes on, back or the close button closes and cancels.
#pragma once

#include <cstdint>
#include <string>

#include "engine/runtime/delegate.h"
#include "ui/screens/view_model_abstract.h"

class UiText;

class BuySlotPopupController : public ToolkitScreenController {
  REFLECTED;

 public:
  // Set from the template.
  Ref<UiText> premium, message;
  Ref<SceneObject> okButton, closeButton;

  void Init(const std::string& questionLabel, int32_t cost, Callback<> onOk, Callback<> onCancel);
  void OnOkPressed();
  void OnBackPressed() override;

 private:
  Callback<> onOk_;
  Callback<> onCancel_;
  bool answered_ = false;
};
