/*
 * Turns game values into text keys, has Localization look them up, and fills placeholders or adds
 * units where the text needs them. Enumerations go through ByName or a fixed switch. Texts with
 * parameters pass from the Localize template to LocalizeArgs, which checks the key before it
 * formats. Values sent by the server take their own path through ParseServerLocalization, which
 * picks a column by language and fills it from the value's list. No text is kept here, but a first
 * lookup may load the language's table.
 */
#include "ui/text/localization_extensions.h"

#include <algorithm>
#include <chrono>
#include <sstream>
#include <stdexcept>
#include <vector>

#include "core/data/csv_file_reader.h"
#include "core/log.h"
#include "core/settings/options.h"
#include "engine/runtime/random.h"
#include "engine/text/utf8_text.h"
#include "player/settings.h"
#include "wire/Variant.h"
#include "wire/record.h"

namespace LocalizationExtensions {
namespace {

// The enumerator's wire name becomes part of the key, so renaming or adding one calls for a
// matching key in the language files; without it Get gives the key back.
template <class E>
std::string ByName(std::string_view prefix, E value) {
  std::string key(prefix);
  key += wire::EnumName(value);
  return Localization::Get(key);
}

// The number pattern "0." followed by `digits` marks, in the game's culture.
std::string Number(float value, int digits, bool forceZeroes) {
  std::string pattern = "0";
  // '0' prints a digit in any case and '#' leaves out a trailing zero: with a decimal point, 2.5
  // at two digits gives "2.50" when forced and "2.5" otherwise.
  if (digits > 0) pattern += "." + std::string(digits, forceZeroes ? '0' : '#');
  return FormatValue(Value(value), pattern);
}

bool Contains(std::string_view text, std::string_view what) {
  return text.find(what) != std::string_view::npos;
}

std::string Placeholder(int n) {
  return "{" + std::to_string(n) + "}";
}

// The columns of the first row of a comma-separated text; an empty line has none.
std::vector<std::string> ReadCSV(const std::string& text) {
  std::vector<std::string> columns;
  std::istringstream in(text);
  CsvFileReader reader(in, EmptyLineBehavior::NoColumns);
  reader.ReadRow(columns);
  return columns;
}

#if STREVO_DEVELOPMENT
// Placeholders are counted upward from "{0}" until the first number that is missing. "{0} {1}"
// with one parameter warns that parameters are lacking, and "{0}" with two warns that places are.
// This only logs; the text is formatted all the same.
void CheckParameters(std::string_view text, std::string_view key, size_t count) {
  const std::string about = std::string(key) + " localizedMessage = " + std::string(text);
  if (Contains(text, "{0}") || Contains(text, "{1}")) {
    size_t n = 0;
    for (; Contains(text, Placeholder(static_cast<int>(n))); ++n) {
      if (n >= count) {
        Log::Warning("Not enough parameters for key = " + about);
        return;
      }
    }
    if (n < count) Log::Warning("Not enough place for parameters for key = " + about);
  } else if (count > 0) {
    Log::Warning("No place for parameter in key = " + about);
  }
}
#endif

}  // namespace

std::string Localize(wire::CarClass carClass) {
  return Localization::Get("CarClass_" + std::to_string(static_cast<int32_t>(carClass)));
}
std::string Localize(wire::Tier tier) {
  return ByName("CarTier_", tier);
}
std::string Localize(wire::Distance distance) {
  return ByName("", distance);
}
std::string Localize(wire::UpgradeAttribute attribute) {
  return ByName("UpgradeParam_", attribute);
}
std::string Localize(wire::TeamType type) {
  return ByName("labelTeamType_", type);
}
std::string Localize(wire::Consumable consumable) {
  return ByName("Consumable_", consumable);
}
std::string Localize(wire::TeamStyle style) {
  return ByName("labelTeamStyle_", style);
}
std::string Localize(wire::TeamBonusType bonus) {
  return ByName("TeamBoosterName_", bonus);
}
std::string Localize(wire::CarClassLevel level) {
  return ByName("CarClassLevel_", level);
}
// A lone int argument picks this overload, so a plain number is read as a league.
std::string Localize(int32_t league) {
  return Localization::Get("labelLeagueName" + std::to_string(league));
}

std::string Localize(wire::UpgradeCategory category) {
  using C = wire::UpgradeCategory;
  switch (category) {
    case C::ENGINE:
      return Localization::Get("labelUpgradeCategoryEngine");
    case C::FORCED_INDUCTION:
      return Localization::Get("labelUpgradeCategoryInduction");
    case C::DRIVETRAIN:
      return Localization::Get("labelUpgradeCategoryDrivetrain");
    case C::INTAKE:
      return Localization::Get("labelUpgradeCategoryIntake");
    case C::TIRES:
      return Localization::Get("labelUpgradeCategoryTires");
    case C::WEIGHT:
      return Localization::Get("labelUpgradeCategoryWeight");
    case C::NITRO:
      return Localization::Get("labelUpgradeCategoryNitro");
    default:
      // Returns without a lookup, so an unlisted value leaves no missing-key warning.
      return {};
  }
}

std::string Localize(wire::LeaderboardEventLeague league) {
  using L = wire::LeaderboardEventLeague;
  switch (league) {
    case L::BRONZE:
      return Localization::Get("labelStWeeklyBronze");
    case L::SILVER:
      return Localization::Get("labelStWeeklySilver");
    case L::GOLD:
      return Localization::Get("labelStWeeklyGold");
    default:
      return {};
  }
}

std::string Localize(wire::CountryGroup group) {
  using G = wire::CountryGroup;
  switch (group) {
    case G::A:
      return Localization::Get("labelStWeeklyReg1");
    case G::B:
      return Localization::Get("labelStWeeklyReg2");
    case G::C:
      return Localization::Get("labelStWeeklyReg3");
    case G::D:
      return Localization::Get("labelStWeeklyReg4");
    default:
      return {};
  }
}

// The icon's name is itself an entry in the text table, so a missing entry gives the key back as
// the name.
std::string GetIconName(wire::TeamBonusType bonus) {
  return ByName("TeamBoosterIcon_", bonus);
}
std::string GetDescription(wire::TeamBonusType bonus) {
  return ByName("TeamBoosterDescription_", bonus);
}

std::string GetDescription(wire::WildCardType type) {
  using W = wire::WildCardType;
  switch (type) {
    case W::BLUEPRINT_BLUE:
      return Localization::Get("labelCreateBlue");
    case W::BLUEPRINT_YELLOW:
      return Localization::Get("labelCreateYellow");
    case W::BLUEPRINT_BLACK:
      return Localization::Get("labelCreateBlack");
    default:
      return {};
  }
}

std::string GetDescription(wire::CarBooster carBooster) {
  using B = wire::CarBooster;
  switch (carBooster) {
    case B::POWER_BOOST:
      return Localization::Get("labelBoosterShopDescr1");
    case B::GRIP_BOOST:
      return Localization::Get("labelBoosterShopDescr2");
    case B::NITRO_BOOST:
      return Localization::Get("labelBoosterShopDescr3");
    case B::PERFECT_RT_BOOST:
      return Localization::Get("labelBoosterShopDescr4");
    default:
      // A booster added to the enumeration needs a case above, or asking for its description
      // throws.
      throw std::out_of_range("carBooster: " + std::to_string(static_cast<int32_t>(carBooster)));
  }
}

std::string GetDescription(wire::Consumable consumable) {
  using C = wire::Consumable;
  switch (consumable) {
    case C::ENGINE_UPGRADE_KIT:
      return Localization::Get("labelUseKitsShopDescr1");
    case C::FORCED_INDUCTION_KIT:
      return Localization::Get("labelUseKitsShopDescr2");
    case C::CHIP_TUNING:
      return Localization::Get("labelUseKitsShopDescr3");
    case C::TRANSMISSION_UPGRADE_KIT:
      return Localization::Get("labelUseKitsShopDescr4");
    case C::TIRE_PREP:
      return Localization::Get("labelUseKitsShopDescr5");
    case C::CHASSIS_UPGRADE_KIT:
      return Localization::Get("labelUseKitsShopDescr6");
    case C::NITROUS_KIT:
      return Localization::Get("labelUseKitsShopDescr7");
    case C::WEIGHT_REDUCTION_KIT:
      return Localization::Get("labelUseKitsShopDescr8");
    case C::RANDOM_KIT:
      return Localization::Get("lblPackRandomUpgradeKits");
    default:
      throw std::out_of_range("consumable: " + std::to_string(static_cast<int32_t>(consumable)));
  }
}

std::string GetUpgradeUnitName(wire::UpgradeCategory category, wire::UpgradeUnit unit,
                               bool upperCase) {
  std::string key = "Upgrade_";
  key += wire::EnumName(category);
  key += '_';
  key += wire::EnumName(unit);
  std::string text = Localization::Get(key);
  // Upper case is applied to the text found, not to the key, so a key that comes back for want of
  // a text is changed as well.
  return upperCase ? text::ToUpper(text) : text;
}

std::string LocalizeArgs(std::string_view locKey, const FormatArg* parameters, size_t count) {
  // Exists is asked before Get so that a string that is no key, such as a text ready to show,
  // passes through without a missing-key warning.
  if (locKey.empty() || !Localization::Exists(locKey)) return std::string(locKey);
  std::string text = Localization::Get(locKey);
#if STREVO_DEVELOPMENT
  CheckParameters(text, locKey, count);
#endif
  // The formatter leaves a placeholder without an argument as written and never throws, so a
  // bad text from the server or a language file cannot fail here.
  if (!Contains(text, "{0}")) return text;
  return FormatArgs(text, parameters, count);
}

bool IsLocalizationKeyExists(std::string_view locKey) {
  return !locKey.empty() && Localization::Exists(locKey);
}

std::string LocalizeUnlockMessage(const Settings& settings, std::string_view locKey,
                                  wire::UnlockableContent content) {
  if (!IsLocalizationKeyExists(locKey)) return std::string(locKey);
  const auto& unlocks = settings.CareerUnlocks;
  const std::pair<int32_t, int32_t>* at = unlocks ? unlocks->Find(content) : nullptr;
  if (!at) {
    // Without a known stage the numbers cannot be filled in: a text of its own, made for that
    // case, reads better than the placeholders.
    const std::string unknown = std::string(locKey) + "NoStage";
    // Get does no formatting, so when there is no "NoStage" text either, the plain text keeps its
    // placeholders as written.
    return Localization::Get(Localization::Exists(unknown) ? std::string_view(unknown) : locKey);
  }
  // The stored pair counts from zero and the text from one: (0, 4) reads as stage 1, race 5.
  return Localize(locKey, at->first + 1, at->second + 1);
}

// The numbering must start at 0 and have no gap: with "tip0", "tip1", "tip2" and "tip4", counting
// stops at 3 and "tip4" is not reached.
std::string LocalizeByPrefix(std::string_view prefix) {
  const std::string base(prefix);
  int n = 0;
  while (Localization::Exists(base + std::to_string(n))) ++n;
  // Without numbered texts the key ending in "0" is still asked for, which leaves a missing key to
  // Get.
  const int i = n > 0 ? Random::Shared().Range(0, n) : 0;
  return Localization::Get(base + std::to_string(i));
}

// Counts different placeholders, not occurrences: "{0} {0} {2}" gives 2. One with a format inside,
// such as "{0:D2}", is not matched.
int ParametersCount(std::string_view text) {
  int count = 0;
  for (int n = 0; n <= 9; ++n) count += Contains(text, Placeholder(n)) ? 1 : 0;
  return count;
}

std::string ParseServerLocalization(const Ptr<wire::Variant>& parameter) {
  if (!parameter || !parameter->HasValue_string() || parameter->Value_string().empty()) return {};
  const std::vector<std::string> columns = ReadCSV(parameter->Value_string());
  if (columns.empty()) return {};
  std::string text;
  // One or two columns carry no translations; the last one is a key into the local table.
  if (columns.size() < 3) {
    text = Localization::Get(columns.back());
  } else {
    const auto languages = Localization::KnownLanguages();
    const auto position = [&](std::string_view name) -> size_t {
      auto it = std::find(languages.begin(), languages.end(), name);
      return static_cast<size_t>(it - languages.begin());
    };
    // The first two columns are skipped, so the language at place 1 in the list reads column 3. An
    // unknown name gets the list's length as its place, which lies past the end of a row with one
    // column per language.
    size_t index = position(wire::EnumName(Localization::Language())) + 2;
    // A row too short for the player's language falls back to its English column, and one without
    // that gives the empty text.
    if (index >= columns.size()) index = position("English") + 2;
    if (index >= columns.size()) return {};
    text = columns[index];
  }
  const auto& list = parameter->Value_string_list();
  if (!list || list->Count() == 0) return text;
  const bool hasZero = Contains(text, "{0}");
  // A text numbered from "{1}" gets an empty argument in slot 0 so that the list still starts at
  // its first placeholder. For "{1} of {2}" and the list 3, 5, count is 2 + 1 = 3, the arguments
  // are empty, 3, 5, and the result is "3 of 5".
  const int count = ParametersCount(text) + (hasZero ? 0 : 1);
  std::vector<FormatArg> arguments;
  size_t next = 0;
  auto take = [&]() -> std::string {
    // Once the list runs out, the remaining placeholders are filled with empty text instead of
    // being shown as written.
    return next < static_cast<size_t>(list->Count()) ? (*list)[static_cast<int>(next++)] : "";
  };
  for (int i = 0; i < count; ++i) {
    arguments.emplace_back(i == 0 && !hasZero ? std::string() : take());
  }
  return FormatArgs(text, arguments.data(), arguments.size());
}

// Only the first character of the whole text is raised and the rest is lowered: "gRAND tour"
// becomes "Grand tour". Decoding first lets the case change work on whole characters, not on
// single UTF-8 bytes.
std::string ToTitleCase(std::string_view in) {
  std::string out;
  out.reserve(in.size());
  bool first = true;
  for (char32_t c : text::DecodeUtf8(in)) {
    text::AppendUtf8(first ? text::ToUpper(c) : text::ToLower(c), out);
    first = false;
  }
  return out;
}

// Every square bracket is replaced, whether or not it belongs to a tag, so a text meant to show
// brackets loses them.
std::string FixOldTags(std::string text) {
  std::replace(text.begin(), text.end(), '[', '<');
  std::replace(text.begin(), text.end(), ']', '>');
  return text;
}

std::string ToLocalizedSec(std::string_view text) {
  return std::string(text) + " " + Localization::Get("labelSEC");
}

std::string ToLocalizedSec(float seconds, int digitsNum, bool forceZeroes) {
  return ToLocalizedSec(Number(seconds, digitsNum, forceZeroes));
}

// The number is not converted: the metric option changes only the unit text, so the caller must
// pass a speed already in the unit the player chose.
std::string ToLocalizedSpeed(float speed, int digitsNum, bool forceZeroes) {
  return Number(speed, digitsNum, forceZeroes) + " " +
         Localization::Get(Options::IsMetric() ? "speed-metric" : "speed");
}

std::string ToLocalizedRPM(int32_t revolutions) {
  return FormatValue(Value(revolutions), "0") + " " + Localization::Get("labelRPM");
}

std::string ToLocalizedMonth(int32_t month) {
  static constexpr const char* kMonths[] = {"labelJanuary", "labelFebruary", "labelMarch",
                                            "labelApril",   "labelMay",      "labelJune",
                                            "labelJuly",    "labelAugust",   "labelSeptember",
                                            "labelOctober", "labelNovember", "labelDecember"};
  // The early return keeps month - 1 inside the array: month 1 reads entry 0 and month 12 entry
  // 11.
  if (month < 1 || month > 12) {
    Log::Assert(false, month);
    return {};
  }
  return Localization::Get(kMonths[month - 1]);
}

std::string LocalizeDateShort(int32_t unixTimestamp) {
  using namespace std::chrono;
  // Rounding down rather than toward zero keeps times before 1970 on their own day: -1 gives
  // 31/12/1969, where truncation would give 01/01/1970.
  const sys_days day = floor<days>(sys_seconds{seconds{unixTimestamp}});
  const year_month_day ymd{day};
  return Format("{0:D2}/{1:D2}/{2:D4}", static_cast<unsigned>(ymd.day()),
                static_cast<unsigned>(ymd.month()), static_cast<int>(ymd.year()));
}

}  // namespace LocalizationExtensions
