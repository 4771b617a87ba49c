// The profile screen's settings: units, music and sound, the experimental switches (gyroscope,
// vibration, advanced blueprint view, screen recording), graphics quality, the frame-rate cap,
// the race HUD, the developer console (development builds only) and the game's version. Every
// change is stored in the options at once, and read back each time the page is shown; nothing is
// sent to the server. Switches the device cannot use (vibration and screen recording on the
// desktop) are hidden, as is the window's full-screen switch. Main thread only.
#pragma once

#include "social/profile/profile_tab.h"

class SystemTools;
class UiDropdown;
class UiText;
class UiToggle;

class SettingsPage : public ProfileTab {
  REFLECTED;

 public:
  Inject<SystemTools> systemTools{this};

  // Set from the template.
  Ref<UiDropdown> unitsDropdown, qualityDropdown;
  Ref<UiToggle> musicToggle, soundToggle, gyroscopeToggle, vibrationToggle, blueprintsToggle,
      screenRecordingToggle, framerateToggle, hideHudToggle, developerConsoleToggle;
  Ref<SceneObject> fullscreenOption, developmentRoot;
  Ref<UiText> versionText;

  void OnUnitsChange(int value);
  void OnSettingsAudioMusicChange(bool on);
  void OnSettingsAudioSoundChange(bool on);
  void OnSettingsExperimentalGyroscopeChange(bool on);
  void OnSettingsExperimentalHapticsChange(bool on);
  void OnSettingsExperimentalBPAdvancedChange(bool on);
  void OnSettingsExperimentalReplayKitChange(bool on);
  void OnQualityChange(int value);
  void OnVideoGraphicsFPSChange(bool on);
  void OnHideHudToggleChange(bool on);
  // Stores the option and opens or closes the developer console to match.
  void OnDeveloperConsoleChange(bool on);

 protected:
  void OnAwaked() override;
  void OnEnabled() override;

 private:
  void RefreshUnits();
  void RefreshAudio();
  void RefreshExperimental();
  void RefreshQuality();
  void RefreshVideo();
};
