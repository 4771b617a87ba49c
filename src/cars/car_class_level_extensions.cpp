#include "cars/car_class_level_extensions.h"

#include <algorithm>
#include <cctype>

#include "ui/text/localization_extensions.h"
#include "wire/CarClassTier.h"
#include "wire/network_common_constants.h"
#include "wire/schema.h"

namespace CarClassLevelExtensions {

wire::CarClassLevel GetCarClassLevel(wire::Tier tier, wire::CarClass carClass) {
  const auto& table = wire::network_commonConstants::CAR_CLASS_LEVELS();
  if (!table || !table->Contains(tier)) return wire::CarClassLevel::D;
  const auto& classes = table->Get(tier);
  if (!classes || !classes->Contains(carClass)) return wire::CarClassLevel::D;
  return classes->Get(carClass);
}

wire::CarClassLevel ToCarClassLevel(const wire::CarClassTier& pair) {
  return GetCarClassLevel(pair.Tier(), pair.CarClass());
}

wire::Tier GetTier(wire::CarClassLevel level) {
  const auto& table = wire::network_commonConstants::CAR_CLASS_LEVELS();
  if (table) {
    for (const auto& [tier, classes] : *table) {
      if (!classes) continue;
      for (const auto& [carClass, classLevel] : *classes) {
        if (classLevel == level) return tier;
      }
    }
  }
  return wire::Tier::STREET;
}

Ptr<List<Ptr<wire::CarClassTier>>> ToClassTierKeysList(wire::CarClassLevel level,
                                                       bool includeFunClass) {
  auto list = New<List<Ptr<wire::CarClassTier>>>();
  const auto& table = wire::network_commonConstants::CAR_CLASS_LEVELS();
  if (!table) return list;
  for (const auto& [tier, classes] : *table) {
    if (!classes) continue;
    for (const auto& [carClass, classLevel] : *classes) {
      if (classLevel != level) continue;
      if (carClass == wire::CarClass::FUN && !includeFunClass) continue;
      auto pair = New<wire::CarClassTier>();
      pair->SetCarClass(carClass);
      pair->SetTier(tier);
      list->Add(pair);
    }
  }
  return list;
}

namespace {

std::string Cased(std::string s, int (*change)(int)) {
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
