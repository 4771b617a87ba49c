#pragma once

// The one action button of a page of the server's information popup: where it leads, its
// label when the document gives none, and the plain close button it turns into while its
// target is not open to the player yet. Main thread only.

#include <string>
#include <vector>

class InfoPopupConfigurationPageButton {
 public:
  // Filled from the document.
  std::vector<int> CarBrands, TuningAteliers, CarIds;
  std::vector<std::string> CarClassTierCodes;
  std::string ButtonName;  // a localized text; empty for the default label
  std::string ButtonType;  // CAR_DEALER, LOBBY_HOME, ..., PREMIUM_STORE_VIP; others close

  // Turns a button whose target the active profile cannot use yet into a close button.
  void Init();
  // The localized default label of the button's type.
  std::string GetDefaultButtonName() const;
  // Runs the type's action; the popup is the top screen when its button is pressed.
  void OnClick() const;
  void SetCustomButtonToCloseButton();
  // Whether the type's target is open to the active profile.
  bool CheckCustomButtonActionIsUnlocked() const;
};
