// Game values as localized text: the keys of enumerations and numbers, texts with
// parameters, the server's localized values, and seconds, speeds, revolutions, months and
// dates with their units. The texts themselves live in the language files.
//
//   Localize(wire::Tier::PRO)                      // the text of "CarTier_PRO"
//   Localize("labelRaceWon", place, "Amsterdam")  // "{0}" and "{1}" filled in
//   ToLocalizedSpeed(241.5f, 1, false)             // "241.5 km/h" or "241.5 mph"
//
// Main thread only.
#pragma once

#include <string>
#include <string_view>

#include "engine/runtime/format.h"
#include "ui/text/localization.h"
#include "wire/CarBooster.h"
#include "wire/CarClass.h"
#include "wire/CarClassLevel.h"
#include "wire/Consumable.h"
#include "wire/CountryGroup.h"
#include "wire/Distance.h"
#include "wire/LeaderboardEventLeague.h"
#include "wire/TeamBonusType.h"
#include "wire/TeamStyle.h"
#include "wire/TeamType.h"
#include "wire/Tier.h"
#include "wire/UnlockableContent.h"
#include "wire/UpgradeAttribute.h"
#include "wire/UpgradeCategory.h"
#include "wire/UpgradeUnit.h"
#include "wire/WildCardType.h"
#include "wire/wire_fwd.h"

class Settings;

namespace LocalizationExtensions {

std::string Localize(wire::CarClass carClass);           // "CarClass_" + number
std::string Localize(wire::Tier tier);                   // "CarTier_" + name
std::string Localize(wire::Distance distance);           // the name alone
std::string Localize(wire::UpgradeAttribute attribute);  // "UpgradeParam_" + name
std::string Localize(wire::TeamType type);               // "labelTeamType_" + name
std::string Localize(wire::Consumable consumable);       // "Consumable_" + name
std::string Localize(wire::TeamStyle style);             // "labelTeamStyle_" + name
std::string Localize(wire::TeamBonusType bonus);         // "TeamBoosterName_" + name
std::string Localize(wire::CarClassLevel level);         // "CarClassLevel_" + name
std::string Localize(int32_t league);                    // "labelLeagueName" + number
// The fixed tables; a value outside one gives the empty text.
std::string Localize(wire::UpgradeCategory category);
std::string Localize(wire::LeaderboardEventLeague league);
std::string Localize(wire::CountryGroup group);

std::string GetIconName(wire::TeamBonusType bonus);
std::string GetDescription(wire::TeamBonusType bonus);
std::string GetDescription(wire::WildCardType type);  // empty outside the table
// Throw std::out_of_range outside their tables.
std::string GetDescription(wire::CarBooster carBooster);
std::string GetDescription(wire::Consumable consumable);
std::string GetUpgradeUnitName(wire::UpgradeCategory category, wire::UpgradeUnit unit,
                               bool upperCase);

// The localized text of a key formatted with parameters. An empty or unknown key comes back
// as it is; a text without "{0}" comes back unformatted. Development builds warn when the
// placeholders and the parameters do not match.
std::string LocalizeArgs(std::string_view locKey, const FormatArg* parameters, size_t count);
template <class... A>
  requires(sizeof...(A) > 0)
std::string Localize(std::string_view locKey, const A&... parameters) {
  const FormatArg list[] = {FormatArg(parameters)...};
  return LocalizeArgs(locKey, list, sizeof...(A));
}

bool IsLocalizationKeyExists(std::string_view locKey);
// A text about content the career unlocks: "{0}" is the stage and "{1}" the race, from 1.
std::string LocalizeUnlockMessage(const Settings& settings, std::string_view locKey,
                                  wire::UnlockableContent content);
// One of the numbered texts prefix + "0", prefix + "1", ... at random.
std::string LocalizeByPrefix(std::string_view prefix);
// The text of a localized value the server sent: a key, or one column per known language
// after an id and a key, filled with the value's list.
std::string ParseServerLocalization(const Ptr<wire::Variant>& parameter);

std::string ToTitleCase(std::string_view text);
// "[b]" becomes "<b>".
std::string FixOldTags(std::string text);
std::string ToLocalizedSec(std::string_view text);
std::string ToLocalizedSec(float seconds, int digitsNum, bool forceZeroes);
std::string ToLocalizedSpeed(float speed, int digitsNum, bool forceZeroes);
std::string ToLocalizedRPM(int32_t revolutions);
std::string ToLocalizedMonth(int32_t month);           // empty outside 1-12
std::string LocalizeDateShort(int32_t unixTimestamp);  // "dd/MM/yyyy", UTC
// How many of "{0}" to "{9}" the text holds.
int ParametersCount(std::string_view text);

}  // namespace LocalizationExtensions

using LocalizationExtensions::Localize;
