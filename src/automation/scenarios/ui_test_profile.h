// Scenarios of the player's profile screen: its tabs and pages, the VIP button shown only
// while VIP is on, the name, e-mail and password edits and the password recovery through the
// edit popup, the newsletter, the team line of a candidate and of a member, and the stored
// profiles added, removed and loaded from the account page.
#pragma once

#include <string>

#include "automation/ui_test_generic_functions.h"

class OfflineModeManager;
class Settings;

class UITestProfile : public UITestGenericFunctions {
  REFLECTED;

 public:
  static constexpr const char* PAGES_PATH = "ContentMask/Pages";
  static constexpr const char* PROFILE_PAGE_PATH = "ContentMask/Pages/Page-Profile";
  static constexpr const char* PROFILE_EDIT_SWITCH_PAGE_PATH = "ContentMask/Pages/Page-EditSwitch";
  static constexpr const char* PROFILE_TAB_PATH = "menu/Button-Profile";
  static constexpr const char* PROFILE_EDIT_SWITCH_TAB_PATH = "menu/Button-Edit";
  static constexpr const char* OPEN_SHORT_PROFILE_BUTTON_PATH =
      "ContentMask/Pages/Page-Profile/Layout-Vertical/TOP/PlayerNameStatus";
  static constexpr const char* HIDE_SHORT_PROFILE_BUTTON_PATH = "Screen-ShortProfile/Buttons/Hide";
  static constexpr const char* UNHIDE_SHORT_PROFILE_BUTTON_PATH =
      "Screen-ShortProfile/Buttons/Unhide";
  static constexpr const char* CLOSE_SHORT_PROFILE_BUTTON_PATH =
      "Screen-ShortProfile/Buttons/Close";
  static constexpr const char* OPEN_VIP_INFO_BUTTON_PATH =
      "ContentMask/Pages/Page-Profile/Layout-Vertical/TOP/PlayerVip";
  static constexpr const char* TEAM_OR_CLAN_PATH =
      "ContentMask/Pages/Page-Profile/Layout-Vertical/TOP/PlayerTeam";
  static constexpr const char* TEAM_RANK_PATH =
      "ContentMask/Pages/Page-Profile/Layout-Vertical/TOP/PlayerTeam/TeamLogo/TeamRank";
  static constexpr const char* TEAM_LOGO_PATH =
      "ContentMask/Pages/Page-Profile/Layout-Vertical/TOP/PlayerTeam/TeamLogo";
  static constexpr const char* CLAN_LOGO_PATH =
      "ContentMask/Pages/Page-Profile/Layout-Vertical/TOP/PlayerTeam/ClanLogo";
  static constexpr const char* NO_TEAM_OR_CLAN_PATH =
      "ContentMask/Pages/Page-Profile/Layout-Vertical/TOP/NoClub";
  static constexpr const char* EDIT_NAME_BUTTON_PATH =
      "ContentMask/Pages/Page-EditSwitch/EditProfile/Input/Input-1";
  static constexpr const char* EDIT_EMAIL_BUTTON_PATH =
      "ContentMask/Pages/Page-EditSwitch/EditProfile/Input/Input-2";
  static constexpr const char* EDIT_PASSWORD_BUTTON_PATH =
      "ContentMask/Pages/Page-EditSwitch/EditProfile/Input/Input-3";
  static constexpr const char* RESTORE_PASSWORD_BUTTON_PATH =
      "ContentMask/Pages/Page-EditSwitch/EditProfile/TipsAndRestorePass/Button-RestorePass";
  static constexpr const char* PROFILES_PATH = "ContentMask/Pages/Page-EditSwitch/SwitchProfile";
  static constexpr const char* TABS_PATH = "menu";
  // The labels of the three edit buttons.
  static constexpr const char* EDIT_NAME_BUTTON_TEXT_PATH =
      "ContentMask/Pages/Page-EditSwitch/EditProfile/Input/Input-1/PlayerName";
  static constexpr const char* EDIT_EMAIL_BUTTON_TEXT_PATH =
      "ContentMask/Pages/Page-EditSwitch/EditProfile/Input/Input-2/Email";
  static constexpr const char* EDIT_PASSWORD_BUTTON_TEXT_PATH =
      "ContentMask/Pages/Page-EditSwitch/EditProfile/Input/Input-3/Password";
  // The edit popup's fields and its confirmation, found anywhere in the popup.
  static constexpr const char* EDIT_POPUP_FIRST_INPUT_FIELD_PATH = "InputField-1";
  static constexpr const char* EDIT_POPUP_SECOND_INPUT_FIELD_PATH = "InputField-2";
  static constexpr const char* EDIT_POPUP_THIRD_INPUT_FIELD_PATH = "InputField-3";
  static constexpr const char* EDIT_POPUP_OK_BUTTON_PATH = "btn-ok";
  // A stored profile's buttons, under its row.
  static constexpr const char* REMOVE_PROFILE_BUTTON_PATH = "ButtonDelete";
  static constexpr const char* LOAD_PROFILE_BUTTON_PATH = "ButtonLoad";

  Inject<::Settings> settings{this};
  Inject<OfflineModeManager> offlineModeManager{this};

  Routine Init();
  Routine OpenProfileScreen();
  Routine OpenShortProfileScreen();
  Routine OpenVipInfoScreen();
  Routine OpenTeamScreen();
  // A player outside every club shows none; a club's member without a team shows his club, whose
  // press opens the club tournament's standings popup.
  Routine OpenClanScreen();
  Routine EditProfileUsername();
  Routine EditProfileEmail();
  Routine EditProfilePassword();
  Routine RestoreProfilePassword();
  Routine SubscribeNewsletter();
  Routine AddProfile();
  Routine RemoveProfile();
  Routine SwitchProfile();

 private:
  Routine OpenPage(std::string tab, std::string page);
  Routine OpenProfilePage();
  Routine OpenProfileEditSwitchPage();
  Routine WaitAlertAppeared();
  Routine WaitAlertDisappeared();
  Routine AcceptAlert();
  SceneObject* FindInActiveScreen(const std::string& path);
  std::string LabelIn(const std::string& path);
  void SetField(const std::string& name, const std::string& text);
  SceneObject* FirstStoredProfile();
  void SetVip(bool active);
};
