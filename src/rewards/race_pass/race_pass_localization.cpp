/*
 * Reads the asset that maps task, item and blueprint names to localization keys, and builds the
 * finished text of a task from it. Parsing fills plain lists of name and key pairs; lookups
 * compare those names with the wire enum names, so the asset has to spell them exactly as the
 * enums do. GetTaskLocalization finds the key, picks singular or plural, and fills the parameters
 * with the help of the event, distance, item and blueprint lookups. A name without a key falls
 * back to a simpler text instead of failing.
 */
#include "rewards/race_pass/race_pass_localization.h"

#include "engine/runtime/format.h"
#include "engine/runtime/resources.h"
#include "ui/text/localization.h"
#include "wire/CarClassTierCode.h"
#include "wire/Distance.h"
#include "wire/EventType.h"
#include "wire/ItemType.h"
#include "wire/RacePassTask.h"
#include "wire/RacePassTaskType.h"
#include "wire/UpgradeBlueprintType.h"

REFLECT(RacePassLocalization, Object, FIELD(_tasksDescriptions), FIELD(_itemTypeLocalization),
        FIELD(_blueprintLocalization));

namespace {
// Reads a map of text fields by name; unknown keys are errors.
bool ParseTexts(const DataNode& node, ParseContext& ctx, const char* what,
                std::initializer_list<std::pair<const char*, std::string*>> fields) {
  // The `what` text serves only this message, to show which keys the map should hold.
  if (!node.IsMap()) {
    ctx.Error(node, std::string("a map expected: ") + what);
    return false;
  }
  bool ok = true;
  for (const DataEntry& entry : node.entries) {
    std::string* into = nullptr;
    for (const auto& [key, field] : fields)
      if (entry.key == key) into = field;
    // An unknown key marks the whole map as failed, but the loop goes on, so one pass reports
    // every bad entry. A key that is absent is no error: its field just stays empty.
    if (!into) {
      ctx.Error(entry.value, "unknown key " + entry.key);
      ok = false;
      continue;
    }
    // Parse stands before `&& ok` on purpose: the other way round, the first failure would
    // short-circuit the parsing of the entries after it.
    ok = FieldTraits<std::string>::Parse(entry.value, *into, ctx) && ok;
  }
  return ok;
}
}  // namespace

bool RacePassLocalization::Description::ParseData(const DataNode& node, Description& out,
                                                  ParseContext& ctx) {
  return ParseTexts(node, ctx, "{TaskType, DescriptionLocalizationKey}",
                    {{"TaskType", &out.TaskType},
                     {"DescriptionLocalizationKey", &out.DescriptionLocalizationKey}});
}

bool RacePassLocalization::TasksDescriptions::ParseData(const DataNode& node,
                                                        TasksDescriptions& out, ParseContext& ctx) {
  if (!node.IsMap()) {
    ctx.Error(node, "a map expected: {Descriptions}");
    return false;
  }
  bool ok = true;
  for (const DataEntry& entry : node.entries) {
    if (entry.key == "Descriptions") {
      // The value is a list of structures, not a text, which is why this map is read here and not
      // by ParseTexts. Parse again comes before `ok`, so it runs after an earlier error too.
      ok = FieldTraits<std::vector<Description>>::Parse(entry.value, out.Descriptions, ctx) && ok;
    } else {
      ctx.Error(entry.value, "unknown key " + entry.key);
      ok = false;
    }
  }
  return ok;
}

bool RacePassLocalization::ItemTypeLocalization::ParseData(const DataNode& node,
                                                           ItemTypeLocalization& out,
                                                           ParseContext& ctx) {
  return ParseTexts(node, ctx, "{Type, LocalizationKey}",
                    {{"Type", &out.Type}, {"LocalizationKey", &out.LocalizationKey}});
}

Ptr<RacePassLocalization> RacePassLocalization::Load() {
  // The existence check needs the file extension while Load takes the bare path. A missing or
  // unloadable asset gives an empty object, so callers get one either way and every lookup takes
  // its fallback.
  if (Resources::Exists(std::string(Path) + ".yaml"))
    if (auto asset = Resources::Load<RacePassLocalization>(Path)) return asset;
  return New<RacePassLocalization>();
}

std::string RacePassLocalization::KeyOf(const std::vector<ItemTypeLocalization>& entries,
                                        std::string_view name) {
  // The first match wins, so a later duplicate has no effect. An empty result means no entry, or
  // an entry with an empty key; callers treat both alike.
  for (const auto& entry : entries)
    if (entry.Type == name) return entry.LocalizationKey;
  return {};
}

std::string RacePassLocalization::GetEventLocalization(wire::EventType type) {
  return Localize(std::string(wire::EnumName(type)));
}

std::string RacePassLocalization::GetDistanceLocalization(wire::Distance distance) {
  return Localize(std::string(wire::EnumName(distance)));
}

std::string RacePassLocalization::GetItemLocalization(wire::ItemType type) const {
  std::string name(wire::EnumName(type));
  std::string key = KeyOf(_itemTypeLocalization, name);
  // Without an entry the enum name itself serves as the key, and the blueprint word below is not
  // added.
  if (key.empty()) return Localize(name);
  std::string text = Localize(key);
  // Only this item type gets the extra word, appended after a space to the text of its own key.
  if (type == wire::ItemType::BLUEPRINT_ORANGE)
    text += " " + Localize(BlueprintsWordLocalizationKey);
  return text;
}

std::string RacePassLocalization::GetBlueprintLocalization(wire::UpgradeBlueprintType type) const {
  std::string name(wire::EnumName(type));
  std::string key = KeyOf(_blueprintLocalization, name);
  // Falls back to the enum name as the key, like the item lookup.
  return Localize(key.empty() ? name : key);
}

std::string RacePassLocalization::GetTaskLocalization(const wire::RacePassTask& task) const {
  using T = wire::RacePassTaskType;
  std::string key;
  const std::string_view type = wire::EnumName(task.TaskType());
  // Types are matched by enum name, and the search stops at the first description, so a duplicate
  // further down is ignored.
  for (const auto& description : _tasksDescriptions.Descriptions)
    if (description.TaskType == type) {
      key = description.DescriptionLocalizationKey;
      break;
    }
  int32_t value = task.Value();
  // Whole division drops the rest: 1999 gives 1 mile and 999 gives 0. The fallback below shows the
  // undivided value.
  int32_t miles = value / OneMileModifier;
  // A type without a text of its own shows what it counts.
  if (key.empty()) return std::to_string(value);
  // A task of one race, mile or box reads in the singular where the texts have one.
  const bool counted_in_miles =
      task.TaskType() == T::DRIVE_DRAG_RACE || task.TaskType() == T::DRIVE_DRIFT_RACE ||
      task.TaskType() == T::DRIVE_DRAG_RACE_IN_CAR_CLASS ||
      task.TaskType() == T::DRIVE_DRIFT_RACE_IN_CAR_CLASS || task.TaskType() == T::DRIVE_EVENT_RACE;
  // The singular is chosen by the number the player will read. A drag race task of 1500 gives 1
  // mile and takes the key with the suffix, while 2000 gives 2 and keeps the plural. If no
  // singular text exists, the plural key stays. The types in counted_in_miles have to match the
  // cases below that pass `miles`, or the wording and the number would disagree.
  if ((counted_in_miles ? miles : value) == 1 && Localization::Exists(key + SingularSuffix))
    key += SingularSuffix;
  std::string text = Localize(key);
  // The order of the arguments is part of the contract with the texts, since placeholders go by
  // position. WIN_EVENT_RACE puts the event in {0} and the count in {1}, while
  // WIN_FEW_EVENT_RACES_ROW has them the other way round. Swapping arguments here would break the
  // texts in each language.
  switch (task.TaskType()) {
    case T::INSTALL_BLUEPRINT:
      return Format(text, value, GetBlueprintLocalization(task.UpgradeBlueprintType()));
    case T::TAKE_PART_IN_EVENT:
    case T::WIN_EVENT_RACE:
      return Format(text, GetEventLocalization(task.EventType()), value);
    case T::TAKE_PART_IN_RACE_WITH_DISTANCE:
    case T::WIN_RACE_WITH_DISTANCE:
      return Format(text, GetDistanceLocalization(task.Distance()), value);
    case T::WIN_EVENT_RACE_WITH_DISTANCE:
      return Format(text, GetEventLocalization(task.EventType()),
                    GetDistanceLocalization(task.Distance()), value);
    case T::WIN_FEW_EVENT_RACES_ROW:
      return Format(text, value, GetEventLocalization(task.EventType()));
    case T::WIN_RESOURCES:
    case T::BET_RACE:
      return Format(text, value, GetItemLocalization(task.ItemType()));
    case T::WIN_RESOURCES_IN_EVENT_RACES:
      return Format(text, value, GetItemLocalization(task.ItemType()),
                    GetEventLocalization(task.EventType()));
    case T::DRIVE_DRAG_RACE:
    case T::DRIVE_DRIFT_RACE:
      return Format(text, miles);
    case T::DRIVE_DRAG_RACE_IN_CAR_CLASS:
    case T::DRIVE_DRIFT_RACE_IN_CAR_CLASS:
      return Format(text, miles, std::string(wire::EnumName(task.CarClassTierCode())));
    case T::DRIVE_EVENT_RACE:
      return Format(text, miles, GetEventLocalization(task.EventType()));
    // Types with no parameter but their count end here, as does a type newly added to the enum.
    default:
      return Format(text, value);
  }
}
