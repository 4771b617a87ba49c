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
  // The key of a task's text in the singular is its plural key followed by this.
  static constexpr const char* SingularSuffix = "One";
  static constexpr const char* Path = "GameplaySettings/RacePass/Localization/RacePassLocalization";

  // A task type's text key.
  struct Description {
    std::string TaskType;  // a RacePassTaskType name
    std::string DescriptionLocalizationKey;
    static bool ParseData(const DataNode& node, Description& out, ParseContext& ctx);
  };
  struct TasksDescriptions {
    std::vector<Description> Descriptions;
    static bool ParseData(const DataNode& node, TasksDescriptions& out, ParseContext& ctx);
  };
  // An item type's (or a blueprint colour's) text key.
  struct ItemTypeLocalization {
    std::string Type;  // an ItemType name
    std::string LocalizationKey;
    static bool ParseData(const DataNode& node, ItemTypeLocalization& out, ParseContext& ctx);
  };
  using BlueprintLocalization = ItemTypeLocalization;  // Type: an UpgradeBlueprintType name

  TasksDescriptions _tasksDescriptions;
  std::vector<ItemTypeLocalization> _itemTypeLocalization;
  std::vector<BlueprintLocalization> _blueprintLocalization;

  // The asset, or an empty one when it is missing.
  static Ptr<RacePassLocalization> Load();

  // The task's text; a type without a key gives its value as text.
  std::string GetTaskLocalization(const wire::RacePassTask& task) const;
  static std::string GetEventLocalization(wire::EventType type);
  static std::string GetDistanceLocalization(wire::Distance distance);
  std::string GetItemLocalization(wire::ItemType type) const;
  std::string GetBlueprintLocalization(wire::UpgradeBlueprintType type) const;

 private:
  static std::string KeyOf(const std::vector<ItemTypeLocalization>& entries, std::string_view name);
};
