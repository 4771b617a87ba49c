// The user's device-wide settings, kept in the preference store: units, sound, language,
// quality, filters, notification switches, the game server's address and tag, and a few
// developer switches. Values are global to the device, not per profile.
//
// Everything is set up on the first use of any member. Bool and int options are cached after
// their first read; texts and the direct keys read the store each time. Main thread only.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "core/settings/language.h"
#include "engine/runtime/delegate.h"
#include "wire/Locale.h"

namespace Options {

inline constexpr float UISoundVolume = 0.7f;
inline constexpr const char* GcResponseKey = "gc_response";

// Raised after every set of IsReplayKitEnable and HostTag, changed or not.
Event<>& ReplayKitChanged();
Event<>& HostTagChanged();

bool IsMetric();
void SetIsMetric(bool value);
bool IsSoundEnabled();
void SetIsSoundEnabled(bool value);  // also applies the sound volume
bool IsMusicEnabled();
void SetIsMusicEnabled(bool value);
bool IsFullscreen();
void SetIsFullscreen(bool value);
bool IsGyroscopeEnabled();
void SetIsGyroscopeEnabled(bool value);
bool IsHapticsEnabled();
void SetIsHapticsEnabled(bool value);
bool IsBlueprintsAdvancedView();
void SetIsBlueprintsAdvancedView(bool value);
bool IsReplayKitEnable();
void SetIsReplayKitEnable(bool value);
bool IsGooglePlayGameServiceAutoconnect();
void SetIsGooglePlayGameServiceAutoconnect(bool value);
bool IsRatePressed();
void SetIsRatePressed(bool value);
bool WarnRCEventNotification();
void SetWarnRCEventNotification(bool value);
bool IsShareOnBuyEnabled();
void SetIsShareOnBuyEnabled(bool value);
bool IsQualityLevelSettedByPlayer();
void SetIsQualityLevelSettedByPlayer(bool value);
bool FramerateIsLimited();
void SetFramerateIsLimited(bool value);
bool DeveloperConsoleEnabled();
void SetDeveloperConsoleEnabled(bool value);
bool IsHideHud();
void SetIsHideHud(bool value);

// The graphics quality level by number (Low 0, Medium 1, High 2, Ultra 3, SWPE 4, SWOPE 5).
int32_t QualityLevelIndex();
void SetQualityLevelIndex(int32_t value);
int32_t MechanicFilterMode();
void SetMechanicFilterMode(int32_t value);
int32_t CarSelectFilter();
void SetCarSelectFilter(int32_t value);
std::string DriftControlsObsolete();
void SetDriftControlsObsolete(const std::string& value);

// The game language. A stored name that is no language reads as the device's language.
Language GetLanguage();
void SetLanguage(Language value);
// The language the device's own setting maps to.
Language DeviceLanguage();
// The locale with the same number as the game language (English: en_US ... Persian: fa_IR).
wire::Locale Locale();

// The game's number format: the invariant one with a single blank between digit groups. Made
// on first use; the same object afterwards.
struct NumberFormatInfo {
  std::string decimalSeparator = ".";
  std::string groupSeparator = " ";
  int32_t groupSize = 3;
};
const NumberFormatInfo& GameNumberFormatInfo();

// One warning switch per crew speciality (PROMOTER 0, MANAGER 1, MECHANIC 2, RACER 3).
bool GetWarnCrewNotification(int32_t speciality);
void SetWarnCrewNotification(int32_t speciality, bool value);
void DisableAllNotifications();

// The game-server environment tag, address ("host:port") and the developer's custom address.
std::string HostTag();
void SetHostTag(const std::string& value);
std::string Host();
void SetHost(const std::string& value);
std::string CustomHost();
void SetCustomHost(const std::string& value);
bool DevNewAccountEveryLaunch();
void SetDevNewAccountEveryLaunch(bool value);
bool DevSkipFirstRaceTutorial();
void SetDevSkipFirstRaceTutorial(bool value);
std::optional<bool> GameCenterResponse();
void SetGameCenterResponse(std::optional<bool> value);

// The install id: 256 lower-case hex digits, made once per installation.
std::string Id();

// Deletes every stored key but the host tag and writes the defaults back (before each
// automation scenario).
void Clear();

// Forgets the cached option objects, so that the next use sets up again from the store.
// For tests that swap the store.
void ResetForTests();

}  // namespace Options

namespace CommonTools {
std::string Id();
// The first 20 characters of the install id.
std::string DeviceId();
}  // namespace CommonTools
