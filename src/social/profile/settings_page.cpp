/*
 * Ties the switches and dropdowns of the settings page to the stored options. Handlers are
 * attached once when the page is created; each show then copies the options into the controls
 * without notifying those handlers. A change by the player runs the other way: the handler stores
 * the option, applies it where something must react at once, and in most cases refreshes its group
 * from what was stored. The options are the only state, as the page keeps no values of its own.
 */
#include "social/profile/settings_page.h"

#include <string>

#include "console/developer_console.h"
#include "core/device/system_tools.h"
#include "core/settings/options.h"
#include "engine/input/input.h"
#include "engine/runtime/scene_object.h"
#include "engine/ui/ui_controls.h"
#include "engine/ui/ui_dropdown.h"
#include "engine/ui/ui_text.h"
#include "race/race_constants.h"
#include "render/quality_settings.h"
#include "services/analytics/data_science_analytics.h"
#include "ui/text/localization.h"

REFLECT(SettingsPage, ProfileTab, FIELD(unitsDropdown), FIELD(qualityDropdown), FIELD(musicToggle),
        FIELD(soundToggle), FIELD(gyroscopeToggle), FIELD(vibrationToggle), FIELD(blueprintsToggle),
        FIELD(screenRecordingToggle), FIELD(framerateToggle), FIELD(hideHudToggle),
        FIELD(developerConsoleToggle), FIELD(fullscreenOption), FIELD(developmentRoot),
        FIELD(versionText));

namespace {

// Silent, because a notifying call would run the change handler, which stores the option and
// refreshes the switch again.
void Show(UiToggle* toggle, bool on) {
  if (toggle) toggle->SetIsOnSilently(on);
}

// Shows or hides a switch with its row.
void SetActive(UiToggle* toggle, bool active) {
  // The parent is what gets hidden, so the label goes along with the switch; a toggle without a
  // parent is hidden itself. The row must therefore hold a single switch, or its neighbours would
  // vanish too.
  if (!toggle) return;
  SceneObject* row = toggle->GameObject()->Parent();
  (row ? row : toggle->GameObject())->SetActive(active);
}

// Rebuilds the list from localization keys, so the texts follow the current language at each
// refresh. Clearing first keeps repeated refreshes from adding the options again, and `value` is
// an index into `keys`.
void Fill(UiDropdown* dropdown, const std::vector<std::string>& keys, int value) {
  if (!dropdown) return;
  std::vector<std::string> texts;
  for (const std::string& key : keys) texts.push_back(Localize(key));
  dropdown->ClearOptions();
  dropdown->AddOptions(texts);
  dropdown->SetValueWithoutNotify(value);
}

// Sends both audio states together, whichever one changed, and reads them from the options. It
// therefore has to be called after the new value is stored.
void TrackVoiceSettings() {
  DependencyInjector::Resolve<DataScienceAnalytics>()->TrackVoiceSettings(
      Options::IsMusicEnabled(), Options::IsSoundEnabled());
}

}  // namespace

// Subscribing belongs here and not in OnEnabled: that one runs at every show, and each run would
// add every handler once more. A switch the template leaves out is skipped.
void SettingsPage::OnAwaked() {
  auto on = [this](const Ref<UiToggle>& toggle, void (SettingsPage::*handler)(bool)) {
    if (UiToggle* t = toggle.get()) t->changed += {this, handler};
  };
  on(musicToggle, &SettingsPage::OnSettingsAudioMusicChange);
  on(soundToggle, &SettingsPage::OnSettingsAudioSoundChange);
  on(gyroscopeToggle, &SettingsPage::OnSettingsExperimentalGyroscopeChange);
  on(vibrationToggle, &SettingsPage::OnSettingsExperimentalHapticsChange);
  on(blueprintsToggle, &SettingsPage::OnSettingsExperimentalBPAdvancedChange);
  on(screenRecordingToggle, &SettingsPage::OnSettingsExperimentalReplayKitChange);
  on(framerateToggle, &SettingsPage::OnVideoGraphicsFPSChange);
  on(hideHudToggle, &SettingsPage::OnHideHudToggleChange);
  on(developerConsoleToggle, &SettingsPage::OnDeveloperConsoleChange);
  unitsDropdown->changed += {this, &SettingsPage::OnUnitsChange};
  qualityDropdown->changed += {this, &SettingsPage::OnQualityChange};
}

void SettingsPage::OnEnabled() {
  RefreshUnits();
  RefreshAudio();
  RefreshExperimental();
  RefreshQuality();
  RefreshVideo();
  // The developer switches belong to development builds only.
  developmentRoot->SetActive(RaceRules::kDevelopmentBuild);
  SetActive(developerConsoleToggle.get(), RaceRules::kDevelopmentBuild);
  // Outside development builds the console is not even queried, since its switch has just been
  // hidden.
  if (RaceRules::kDevelopmentBuild) Show(developerConsoleToggle.get(), DeveloperConsole::IsOpen());
  Show(hideHudToggle.get(), Options::IsHideHud());
  versionText->SetText(systemTools->GetVersionName() + " " +
                       std::to_string(systemTools->GetVersionCode()));
}

void SettingsPage::RefreshUnits() {
  // Index 0 is metric and 1 imperial. OnUnitsChange reads the index the same way, so changing the
  // order of the keys means changing both places.
  Fill(unitsDropdown.get(), {"labelMetric", "labelImperial"}, Options::IsMetric() ? 0 : 1);
}

void SettingsPage::RefreshAudio() {
  Show(musicToggle.get(), Options::IsMusicEnabled());
  Show(soundToggle.get(), Options::IsSoundEnabled());
}

void SettingsPage::RefreshExperimental() {
  Show(vibrationToggle.get(), Options::IsHapticsEnabled());
  Show(screenRecordingToggle.get(), Options::IsReplayKitEnable());
  Show(gyroscopeToggle.get(), Options::IsGyroscopeEnabled());
  Show(blueprintsToggle.get(), Options::IsBlueprintsAdvancedView());
  // Vibration is a phone's, and screen recording a broadcast service's; the desktop has
  // neither.
  const int32_t platform = systemTools->GetPlatform();
  // The row is set in both directions, shown on the two phone platforms and hidden on any other.
  // The switch's value is filled in either way.
  SetActive(vibrationToggle.get(),
            platform == PlatformValue::ANDROID || platform == PlatformValue::IOS);
  SetActive(screenRecordingToggle.get(), false);
}

void SettingsPage::RefreshQuality() {
  // The keys stand in the order of the quality index: 0 is low, 3 is ultra. OnQualityChange stores
  // the chosen index unchanged, so inserting a level in the middle would shift the meaning of
  // values already stored.
  Fill(qualityDropdown.get(),
       {"labelQualityLow", "labelQualityMedium", "labelQualityHigh", "labelQualityUltra"},
       Options::QualityLevelIndex());
}

void SettingsPage::RefreshVideo() {
  Show(framerateToggle.get(), Options::FramerateIsLimited());
  fullscreenOption->SetActive(false);
}

// Choosing the second entry gives 1, which stores metric as false; the refresh then maps false
// back to 1. The refresh does not notify, so the handler is not entered again.
void SettingsPage::OnUnitsChange(int value) {
  Options::SetIsMetric(value == 0);
  RefreshUnits();
}

void SettingsPage::OnSettingsAudioMusicChange(bool on) {
  // Compared before the option is written; afterwards the two would always match and no change
  // would be tracked. A notification that repeats the stored value still refreshes the switches
  // but sends nothing.
  const bool changed = Options::IsMusicEnabled() != on;
  Options::SetIsMusicEnabled(on);
  if (changed) TrackVoiceSettings();
  RefreshAudio();
}

void SettingsPage::OnSettingsAudioSoundChange(bool on) {
  const bool changed = Options::IsSoundEnabled() != on;
  Options::SetIsSoundEnabled(on);
  if (changed) TrackVoiceSettings();
  RefreshAudio();
}

void SettingsPage::OnSettingsExperimentalGyroscopeChange(bool on) {
  Options::SetIsGyroscopeEnabled(on);
  // The stored option alone does not reach the running input, so it is told directly. When there
  // is no current input, only the option is kept.
  if (Input* input = Input::Current()) input->SetGyroscopeEnabled(on);
  RefreshExperimental();
}

void SettingsPage::OnSettingsExperimentalHapticsChange(bool on) {
  Options::SetIsHapticsEnabled(on);
  RefreshExperimental();
}

void SettingsPage::OnSettingsExperimentalBPAdvancedChange(bool on) {
  Options::SetIsBlueprintsAdvancedView(on);
  RefreshExperimental();
}

void SettingsPage::OnSettingsExperimentalReplayKitChange(bool on) {
  Options::SetIsReplayKitEnable(on);
  RefreshExperimental();
}

void SettingsPage::OnQualityChange(int value) {
  // The engine takes the new level at once, the pictures already loaded included.
  ApplyQualityPreset(value);
  // Records that the level is the player's own choice, apart from the level itself. This page sets
  // the mark only here, in answer to the dropdown; refreshing the dropdown does not notify and so
  // does not set it.
  Options::SetIsQualityLevelSettedByPlayer(true);
  Options::SetQualityLevelIndex(value);
}

void SettingsPage::OnVideoGraphicsFPSChange(bool on) {
  // On means the frame rate is limited, not raised: the switch shows FramerateIsLimited directly,
  // without inverting it.
  Options::SetFramerateIsLimited(on);
  RefreshVideo();
}

void SettingsPage::OnHideHudToggleChange(bool on) {
  Options::SetIsHideHud(on);
}

void SettingsPage::OnDeveloperConsoleChange(bool on) {
  // The same build condition that hides the switch is tested again, so a change notified in any
  // other build neither stores the option nor opens the console.
  if (!RaceRules::kDevelopmentBuild) return;
  Options::SetDeveloperConsoleEnabled(on);
  DeveloperConsole::SetOpen(on);
  // The switch is set from the console's real state, not from `on`, so it falls back if the
  // console did not follow the request.
  Show(developerConsoleToggle.get(), DeveloperConsole::IsOpen());
}
