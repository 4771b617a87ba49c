// The texts of the race pass tasks: a designer asset that names the localization key of each
// task type, of the item types and of the blueprint colours, and fills each key's parameters
// from the task. Loaded once from "GameplaySettings/RacePass/Localization/RacePassLocalization".
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/runtime/object.h"
#include "engine/runtime/reflection.h"
#include "wire/wire_fwd.h"

class RacePassLocalization : public Object {
  REFLECTED;

 public:
  static constexpr int32_t OneMileModifier = 1000;
  static constexpr const char* BlueprintsWordLocalizationKey = "lblRacePassMission41";
  static constexpr const char* Path = "GameplaySettings/RacePass/Localization/RacePassLocalization";

  // Parallel lists: the enumeration names and their localization keys.
  std::vector<std::string> taskTypes, taskKeys;
  std::vector<std::string> itemTypes, itemKeys;
  std::vector<std::string> blueprintTypes, blueprintKeys;

  // The asset, or an empty one when it is missing.
  static Ptr<RacePassLocalization> Load();

  // The task's text; a type without a key gives its value as text.
  std::string GetTaskLocalization(const wire::RacePassTask& task) const;
  static std::string GetEventLocalization(wire::EventType type);
  static std::string GetDistanceLocalization(wire::Distance distance);
  std::string GetItemLocalization(wire::ItemType type) const;
  std::string GetBlueprintLocalization(wire::UpgradeBlueprintType type) const;

 private:
  static std::string KeyOf(const std::vector<std::string>& names,
                           const std::vector<std::string>& keys, std::string_view name);
};
