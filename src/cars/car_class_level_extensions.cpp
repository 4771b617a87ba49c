/*
 * Maps a tier and class to a level, a level back to its pairs, and a pair to its icon and display
 * names. LevelOf is the one reader of the level table, and both directions go through it: the
 * reverse walks follow kLadderOrder and ask LevelOf about each pair. A pair must therefore stand
 * in kLadderOrder as well as in the table to be found from its level. The names join the tier's
 * enum name with the localized class name, so their text depends on the localization.
 */
#include "cars/car_class_level_extensions.h"

#include <algorithm>
#include <cctype>
#include <optional>
#include <utility>

#include "ui/text/localization_extensions.h"
#include "wire/CarClassTier.h"
#include "wire/network_common_constants.h"
#include "wire/schema.h"

namespace CarClassLevelExtensions {

namespace {

// The ladder in the order its walks see it: the race tier first, and the classes of a tier in
// the order the game lists them. The shared table gives each pair its level, but its generated
// map is ordered by name, which would put the modern muscle car before the supercar.
constexpr std::pair<wire::Tier, wire::CarClass> kLadderOrder[] = {
    {wire::Tier::RACE, wire::CarClass::MODERN_SPORTS},
    {wire::Tier::RACE, wire::CarClass::COMPACT_SPORTS},
    {wire::Tier::RACE, wire::CarClass::STREET_RACER},
    {wire::Tier::RACE, wire::CarClass::CLASSIC_MUSCLE},
    {wire::Tier::RACE, wire::CarClass::LUXURY_SPORTS},
    {wire::Tier::RACE, wire::CarClass::SUPERCAR},
    {wire::Tier::RACE, wire::CarClass::EXOTIC},
    {wire::Tier::RACE, wire::CarClass::MODERN_MUSCLE},
    {wire::Tier::STREET, wire::CarClass::COMPACT_SPORTS},
    {wire::Tier::STREET, wire::CarClass::LUXURY_SPORTS},
    {wire::Tier::STREET, wire::CarClass::CLASSIC_MUSCLE},
    {wire::Tier::STREET, wire::CarClass::STREET_RACER},
    {wire::Tier::STREET, wire::CarClass::FUN},
    {wire::Tier::STREET, wire::CarClass::MODERN_SPORTS},
    {wire::Tier::STREET, wire::CarClass::MODERN_MUSCLE},
};

// The table is nested, tier first and class second, and either step may find nothing. Each
// Contains comes before its Get, so an absent pair gives nullopt and the caller decides what that
// means.
std::optional<wire::CarClassLevel> LevelOf(wire::Tier tier, wire::CarClass carClass) {
  const auto& table = wire::network_commonConstants::CAR_CLASS_LEVELS();
  if (!table || !table->Contains(tier)) return std::nullopt;
  const auto& classes = table->Get(tier);
  if (!classes || !classes->Contains(carClass)) return std::nullopt;
  return classes->Get(carClass);
}

}  // namespace

wire::CarClassLevel GetCarClassLevel(wire::Tier tier, wire::CarClass carClass) {
  return LevelOf(tier, carClass).value_or(wire::CarClassLevel::D);
}

wire::CarClassLevel ToCarClassLevel(const wire::CarClassTier& pair) {
  return GetCarClassLevel(pair.Tier(), pair.CarClass());
}

wire::Tier GetTier(wire::CarClassLevel level) {
  // Asks LevelOf rather than GetCarClassLevel: an absent pair is nullopt and equals no level,
  // while the D fallback would make it match a search for D.
  for (const auto& [tier, carClass] : kLadderOrder)
    if (LevelOf(tier, carClass) == level) return tier;
  return wire::Tier::STREET;
}

Ptr<List<Ptr<wire::CarClassTier>>> ToClassTierKeysList(wire::CarClassLevel level,
                                                       bool includeFunClass) {
  // A level without pairs gives an empty list, not null.
  auto list = New<List<Ptr<wire::CarClassTier>>>();
  for (const auto& [tier, carClass] : kLadderOrder) {
    if (LevelOf(tier, carClass) != level) continue;
    if (carClass == wire::CarClass::FUN && !includeFunClass) continue;
    auto pair = New<wire::CarClassTier>();
    pair->SetCarClass(carClass);
    pair->SetTier(tier);
    list->Add(pair);
  }
  return list;
}

namespace {

std::string Cased(std::string s, int (*change)(int)) {
  // The character functions need an int in the range of unsigned char. A plain char can be
  // negative for bytes above 127, which is undefined behaviour for them, so the lambda takes the
  // byte as unsigned.
  std::transform(s.begin(), s.end(), s.begin(),
                 [change](unsigned char c) { return static_cast<char>(change(c)); });
  return s;
}

std::string TierName(wire::Tier tier) {
  return std::string(wire::EnumName(tier));
}

}  // namespace

std::string GetIconName(wire::Tier tier, wire::CarClass carClass) {
  return "Class_" + Cased(LocalizationExtensions::Localize(carClass), std::tolower) + "-" +
         Cased(TierName(tier), std::tolower);
}

std::string GetIconName(const wire::CarClassTier& pair) {
  return GetIconName(pair.Tier(), pair.CarClass());
}

std::optional<std::string> GetIconName(wire::CarClassTierCode code) {
  const auto& table = wire::network_commonConstants::CAR_CLASS_TIER();
  // Find gives the address of the stored pointer, so two things can be null: that address, when
  // the code is absent, and the record it leads to.
  const Ptr<wire::CarClassTier>* pair = table ? table->Find(code) : nullptr;
  if (!pair || !*pair) return std::nullopt;
  return GetIconName(**pair);
}

std::string GetName(const wire::CarClassTier& pair) {
  return Cased(TierName(pair.Tier()) + LocalizationExtensions::Localize(pair.CarClass()),
               std::toupper);
}

std::string GetNameForUser(const wire::CarClassTier& pair) {
  return Cased(TierName(pair.Tier()) + " " + LocalizationExtensions::Localize(pair.CarClass()),
               std::toupper);
}

}  // namespace CarClassLevelExtensions
