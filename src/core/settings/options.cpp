/*
 * Keeps the device's options as objects bound to keys of the preference store and hands them out
 * through free functions. V() builds the whole set on first use, which also settles the game
 * language against the device's and applies the sound volume. The host, developer and Game Center
 * keys have no such object: their functions call V() for the set-up and then use the store
 * directly. In this code only the set-up, the developer switches, Clear and the making of an
 * install id call PlayerPrefs::Save.
 */
#include "core/settings/options.h"

#include <memory>
#include <random>

#include "core/audio/audio_tools.h"
#include "core/log.h"
#include "core/settings/player_pref_variables.h"
#include "core/settings/player_prefs.h"
#include "platform/device_locale.h"
#include "platform/preference_store.h"
#include "wire/schema.h"

namespace Options {
namespace {

using PlayerPrefVariables::PrefBoolsArr;
using PlayerPrefVariables::PrefVar;

// Each option pairs its store key with the default for a missing key. The key need not match the
// member's name (qualityLevelSetted is kept under "qualitySetted"), and changing one would leave
// the player's stored value behind.
struct Values {
  PrefVar metric{"metric", platform::DeviceUsesMetric()};
  PrefVar soundEnabled{"soundEnabled", true};
  PrefVar musicEnabled{"musicEnabled", true};
  PrefVar fullscreen{"fullscreen", true};
  PrefVar gyroscope{"gyroscope", true};
  PrefVar haptics{"haptics", false};
  PrefVar blueprintsAdvancedView{"blueprintsAdvancedView", false};
  PrefVar replayKitEnable{"replayKitEnable", false};
  PrefVar gpgs{"gpgs", true};
  PrefVar ratePressed{"ratePressed", false};
  // Bits 0 to 15 are set, so the warnings of all four crew specialities start switched on.
  PrefVar crewNotificationSettings{"crewNotificationSettings", int32_t{0xFFFF}};
  PrefVar rcNotificationSettings{"rcNotificationSettings", true};
  PrefVar shareOnBuyEnabled{"shareOnBuyEnabled", true};
  PrefVar qualityLevelSetted{"qualitySetted", false};
  PrefVar qualityLevelIndex{"qualityLevel", int32_t{0}};
  PrefVar driftControlsObsolete{"driftControls", ""};
  PrefVar mechanicFilter{"mechanicFilter", int32_t{0}};
  PrefVar carSelectFilter{"carSelectFilter", int32_t{0}};
  PrefVar framerateIsLimited{"framerateIsLimited", false};
  PrefVar developerConsoleEnabled{"developerConsoleEnabled", true};
  PrefVar hideHud{"hideHud", false};
  // Must stay above language and lastSystemLocale: members are initialized in order of
  // declaration, and both defaults are made from it.
  Language device = DeviceLanguage();
  PrefVar language{"language", std::string(LanguageName(device))};
  PrefVar lastSystemLocale{"lastSystemLocale", std::string(LanguageName(device))};
};

// Empty before the first set-up and after ResetForTests; V() takes that as the sign to run Init.
std::unique_ptr<Values>& Slot() {
  static std::unique_ptr<Values> values;
  return values;
}

void UpdateToolkitSoundVolume(bool soundEnabled) {
  AudioTools::SetSoundVolume(soundEnabled ? UISoundVolume : 0.0f);
}

void Init() {
  auto values = std::make_unique<Values>();
  std::string device(LanguageName(values->device));
  // The player's own choice stands until the device's language maps to another language.
  if (values->lastSystemLocale.String() != device) {
    // Both are set together. If the player chose Italian on a German device, Italian stays while
    // the device maps to German; once it maps to French, both become "French", and a later choice
    // stands again.
    values->lastSystemLocale.SetString(device);
    values->language.SetString(device);
  }
  Slot() = std::move(values);
  PlayerPrefs::Save();
}

Values& V() {
  if (!Slot()) {
    Init();
    // Applies the stored switch at first use, 0.7 when on and 0 when off; otherwise the volume
    // would wait for the next SetIsSoundEnabled.
    UpdateToolkitSoundVolume(Slot()->soundEnabled.Bool());
  }
  return *Slot();
}

platform::PreferenceStore& Store() {
  return PlayerPrefs::Store();
}

}  // namespace

Event<>& ReplayKitChanged() {
  static Event<> event;
  return event;
}

Event<>& HostTagChanged() {
  static Event<> event;
  return event;
}

// Makes a getter and a setter from one name: IsMetric gives IsMetric() and SetIsMetric(bool).
// Options whose setter does more than store the value, such as sound and replay kit, are written
// out below instead.
#define STREVO_BOOL_OPTION(Name, field) \
  bool Name() {                         \
    return V().field.Bool();            \
  }                                     \
  void Set##Name(bool value) {          \
    V().field.SetBool(value);           \
  }

STREVO_BOOL_OPTION(IsMetric, metric)
STREVO_BOOL_OPTION(IsMusicEnabled, musicEnabled)
STREVO_BOOL_OPTION(IsFullscreen, fullscreen)
STREVO_BOOL_OPTION(IsGyroscopeEnabled, gyroscope)
STREVO_BOOL_OPTION(IsHapticsEnabled, haptics)
STREVO_BOOL_OPTION(IsBlueprintsAdvancedView, blueprintsAdvancedView)
STREVO_BOOL_OPTION(IsGooglePlayGameServiceAutoconnect, gpgs)
STREVO_BOOL_OPTION(IsRatePressed, ratePressed)
STREVO_BOOL_OPTION(WarnRCEventNotification, rcNotificationSettings)
STREVO_BOOL_OPTION(IsShareOnBuyEnabled, shareOnBuyEnabled)
STREVO_BOOL_OPTION(IsQualityLevelSettedByPlayer, qualityLevelSetted)
STREVO_BOOL_OPTION(DeveloperConsoleEnabled, developerConsoleEnabled)
STREVO_BOOL_OPTION(IsHideHud, hideHud)
#undef STREVO_BOOL_OPTION

bool IsSoundEnabled() {
  return V().soundEnabled.Bool();
}
void SetIsSoundEnabled(bool value) {
  V().soundEnabled.SetBool(value);
  UpdateToolkitSoundVolume(value);
}

bool IsReplayKitEnable() {
  return V().replayKitEnable.Bool();
}
void SetIsReplayKitEnable(bool value) {
  V().replayKitEnable.SetBool(value);
  ReplayKitChanged().Fire();
}

bool FramerateIsLimited() {
  return V().framerateIsLimited.Bool();
}
void SetFramerateIsLimited(bool value) {
  V().framerateIsLimited.SetBool(value);
  // The game loop reads it every frame: 30 frames a second when limited, else 60.
}

int32_t QualityLevelIndex() {
  return V().qualityLevelIndex.Int();
}
void SetQualityLevelIndex(int32_t value) {
  V().qualityLevelIndex.SetInt(value);
}
int32_t MechanicFilterMode() {
  return V().mechanicFilter.Int();
}
void SetMechanicFilterMode(int32_t value) {
  V().mechanicFilter.SetInt(value);
}
int32_t CarSelectFilter() {
  return V().carSelectFilter.Int();
}
void SetCarSelectFilter(int32_t value) {
  V().carSelectFilter.SetInt(value);
}
std::string DriftControlsObsolete() {
  return V().driftControlsObsolete.String();
}
void SetDriftControlsObsolete(const std::string& value) {
  V().driftControlsObsolete.SetString(value);
}

// Runs while Values is being built, so it must not call V(): the slot is still empty then, and
// Init would start again without end.
Language DeviceLanguage() {
  std::string name = platform::DeviceLanguageName();
  Log::ReleaseInfo("System language: " + name);
  if (auto same = ParseLanguage(name)) {
    // These two are reached only by the player's choice, never from the device.
    if (*same != Language::AmericanSpanish && *same != Language::Persian) return *same;
  }
  // Reached by names that match no language and by the two held back above, so a device set to
  // "Persian" ends at English.
  if (name == "Portuguese") return Language::BrazilianPortuguese;
  if (name == "ChineseSimplified" || name == "ChineseTraditional") return Language::Chinese;
  return Language::English;
}

Language GetLanguage() {
  std::string stored = V().language.String();
  if (auto language = ParseLanguage(stored)) return *language;
  Log::Warning("Stored language \"" + stored + "\" is unknown; using the device's");
  // The device's language as found at set-up, not asked again. The stored text is left as it is,
  // so each call warns until a valid language is set.
  return V().device;
}

wire::Locale Locale() {
  Language language = GetLanguage();
  auto number = static_cast<int32_t>(language);
  // The cast below is good only for a number that Locale names, so one without a name gives en_US
  // instead.
  if (wire::Describe(wire::Locale{}).NameOf(number).empty()) {
    Log::ReleaseInfo(Format("Can't convert language {0} to locale", V().language.String()));
    return wire::Locale::en_US;
  }
  return static_cast<wire::Locale>(number);
}

void SetLanguage(Language value) {
  V().language.SetString(std::string(LanguageName(value)));
}

// One bit per speciality: with 0xFFFF stored, speciality 2 gives 0xFFFF >> 2 = 0x3FFF, whose
// lowest bit is 1, so it warns. The & 31 keeps the shift within the 32 bits; 32 would read bit 0.
bool GetWarnCrewNotification(int32_t speciality) {
  return (V().crewNotificationSettings.Int() >> (speciality & 31) & 1) != 0;
}

void SetWarnCrewNotification(int32_t speciality, bool value) {
  int32_t mask = V().crewNotificationSettings.Int();
  // Shifted as unsigned so that bit 31 is reachable too. Switching speciality 2 off makes bit 4
  // and turns 0xFFFF into 0xFFFB, leaving the others alone.
  int32_t bit = static_cast<int32_t>(1u << (speciality & 31));
  V().crewNotificationSettings.SetInt(value ? mask | bit : mask & ~bit);
}

const NumberFormatInfo& GameNumberFormatInfo() {
  static const NumberFormatInfo format;
  return format;
}

void DisableAllNotifications() {
  // PROMOTER, MANAGER, MECHANIC, RACER
  for (int32_t speciality = 0; speciality <= 3; ++speciality) {
    SetWarnCrewNotification(speciality, false);
  }
  SetWarnRCEventNotification(false);
}

std::string HostTag() {
  // Called only for its set-up, so that a direct key is not used before the options exist.
  V();
  return Store().GetString("host-tag");
}
void SetHostTag(const std::string& value) {
  V();
  Store().SetString("host-tag", value);
  HostTagChanged().Fire();
}
std::string Host() {
  V();
  return Store().GetString("host");
}
void SetHost(const std::string& value) {
  V();
  Store().SetString("host", value);
}
std::string CustomHost() {
  V();
  return Store().GetString("custom-host");
}
void SetCustomHost(const std::string& value) {
  V();
  Store().SetString("custom-host", value);
}

bool DevNewAccountEveryLaunch() {
  V();
  // A missing key reads as off here, but as on in DevSkipFirstRaceTutorial, whose default is 1.
  return Store().GetInt("dev-new-account-every-launch", 0) == 1;
}
void SetDevNewAccountEveryLaunch(bool value) {
  V();
  Store().SetInt("dev-new-account-every-launch", value ? 1 : 0);
  PlayerPrefs::Save();
}
bool DevSkipFirstRaceTutorial() {
  V();
  return Store().GetInt("dev-skip-first-race-tutorial", 1) == 1;
}
void SetDevSkipFirstRaceTutorial(bool value) {
  V();
  Store().SetInt("dev-skip-first-race-tutorial", value ? 1 : 0);
  PlayerPrefs::Save();
}

// Three states: no key means no answer yet, 1 means yes and any other number no. Setting nullopt
// must therefore delete the key, since a stored 0 would read as a refusal.
std::optional<bool> GameCenterResponse() {
  V();
  if (!Store().HasKey(GcResponseKey)) return std::nullopt;
  return Store().GetInt(GcResponseKey) == 1;
}
void SetGameCenterResponse(std::optional<bool> value) {
  V();
  if (value) {
    Store().SetInt(GcResponseKey, *value ? 1 : 0);
  } else {
    Store().DeleteKey(GcResponseKey);
  }
}

std::string Id() {
  return CommonTools::Id();
}

void Clear() {
  // Read before DeleteAll, which would take it along. Putting it back raises HostTagChanged
  // although the tag is the same. The install id is not kept, so the next Id() makes a new one.
  std::string tag = HostTag();
  Store().DeleteAll();
  SetHostTag(tag);
  PlayerPrefs::Save();
  // Replaces the option objects, whose cached values would otherwise outlive the deleted keys.
  Init();
}

void ResetForTests() {
  // Leaves the store untouched; after PlayerPrefs::Use this makes the options read the new store.
  Slot().reset();
}

}  // namespace Options

namespace CommonTools {

std::string Id() {
  // Goes to the store directly, so asking for the id does not set up the options.
  auto& store = PlayerPrefs::Store();
  std::string id = store.GetString("id");
  if (!id.empty()) return id;
  std::mt19937 generator(std::random_device{}());
  static const char* digits = "0123456789abcdef";
  for (int i = 0; i < 128; ++i) {
    unsigned byte = generator() & 0xFF;
    // High half first: byte 0xA7 adds "a7", and 128 bytes make the 256 digits.
    id += digits[byte >> 4];
    id += digits[byte & 15];
  }
  store.SetString("id", id);
  // Flushed at once: an id lost before the next flush would make the next start a new device.
  PlayerPrefs::Save();
  return id;
}

std::string DeviceId() {
  // Goes through Id(), so the first call may create and save the install id.
  return Id().substr(0, 20);
}

}  // namespace CommonTools
