// The player's own hub: a paged screen whose tab bar switches between the summary, the
// account, the settings, the credits, the language, the privacy note and the controls help.
// A tab toggle and its page share one index; `Init` picks the page to open on, and callers
// open the screen and call it at once (`ProfileScreen::Open`). Beside the tabs: the
// achievements, the help centre and contact support. Main thread only.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "ui/screens/screen_controller.h"

class FlipPage;
class GrooveManager;
class UiToggle;

class ProfileScreen : public ScreenController {
  REFLECTED;

 public:
  // Page indices; there is no page 3 to open on.
  enum class StartingTab : int32_t {
    Profile = 0,
    ProfileEditSwitch = 1,
    Settings = 2,
    LanguageSelection = 4
  };

  Inject<GrooveManager> grooveManager{this};

  // Set from the template.
  Ref<FlipPage> pages;
  std::vector<std::string> tabPaths;  // in data `tabs`: one toggle per page index
  std::vector<Ref<UiToggle>> tabs;
  Ref<SceneObject> controlsHelpTab;

  // Opens the screen on `tab`.
  static ProfileScreen* Open(StartingTab tab);
  void Init(StartingTab tab);
  int CurrentPage() const;

  void OpenPrivacyPolicy();
  void OpenAchievements();
  void OpenHelpCentre();
  void OpenContactSupport();

 protected:
  void OnAwake() override;
  void OnStart() override;
  void OnShow() override;
  void OnBackPressed() override;

 private:
  void OnTab(int index, bool on);
  void FlipToPending();
  bool initialized_ = false;
  int pendingPage_ = -1;
};
REFLECT_ENUM(ProfileScreen::StartingTab, Profile, ProfileEditSwitch, Settings, LanguageSelection);
