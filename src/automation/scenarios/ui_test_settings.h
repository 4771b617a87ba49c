// Scenarios of the settings reached through the profile screen: from the lobby and back,
// every tab of the profile, every language applied in turn and English again, the blueprint
// view switched and the upgrade and market screens visited, and the gyroscope, music, sound
// and units changed and back.
#pragma once

#include <string>
#include <vector>

#include "automation/ui_test_generic_functions.h"
#include "upgrades/inventory/vm_inventory.h"

class UITestSettings : public UITestGenericFunctions {
  REFLECTED;

 public:
  Routine Init();
  Routine Clear();
  Routine SettingsScreenOpenedFromLobbyAndReturnedToLobby();
  Routine CheckAllProfileTabs();
  Routine SettingsScreenChangeLanguage();
  Routine CheckSettingsBlueprintViewChange();
  Routine GameSettingsAreSavedWhenChanged();

  static std::vector<std::string> GetLanguagesList();

 private:
  Routine GoToProfile();
  // From a freshly loaded lobby through the profile to its settings page.
  Routine OpenSettingsPage();
  Routine OpenSettingsFromLobby();
  Routine OpenSettingsAndBack(bool switchView);
  Routine VisitUpgrades(float pause);
  Routine VisitMarket();
  void RequireSection(VMInventory::MarketTab tab);
};
