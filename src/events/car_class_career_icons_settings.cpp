/*
 * Reads the table that gives a car class level its badge pictures and looks a level up in it.
 * Parsing takes one map node per entry and collects errors in the parse context; lookups scan the
 * loaded list from the front.
 */
#include "events/car_class_career_icons_settings.h"

#include "engine/runtime/resources.h"
#include "wire/record.h"

bool CarClassCareerIconsSettings::ClassIcon::ParseData(const DataNode& node, ClassIcon& out,
                                                       ParseContext& ctx) {
  if (!node.IsMap()) {
    ctx.Error(node, "a class icon expected: {CarClassLevel, Icons}");
    return false;
  }
  bool ok = true;
  // An entry without `Icons` still parses: the key is not required, and the list stays as `out`
  // had it.
  for (const DataEntry& entry : node.entries) {
    if (entry.key == "CarClassLevel") {
      std::string name;
      if (!FieldTraits<std::string>::Parse(entry.value, name, ctx) ||
          !wire::EnumFromName(name, out.CarClassLevel)) {
        ctx.Error(entry.value, "unknown car class level " + name);
        ok = false;
      }
    } else if (entry.key == "Icons") {
      // Parsing before `&& ok` keeps the list read even when the level was bad.
      ok = FieldTraits<std::vector<std::string>>::Parse(entry.value, out.Icons, ctx) && ok;
    } else {
      ctx.Error(entry.value, "unknown key " + entry.key);
      ok = false;
    }
  }
  return ok;
}

// Points at the list inside `classIcons`; replacing the table invalidates it.
const std::vector<std::string>* CarClassCareerIconsSettings::GetClassIcons(
    wire::CarClassLevel level) const {
  for (const ClassIcon& entry : classIcons)
    if (entry.CarClassLevel == level) return &entry.Icons;
  return nullptr;
}

Ptr<CarClassCareerIconsSettings> CarClassCareerIconsSettings::Load() {
  return Resources::Load<CarClassCareerIconsSettings>(Path);
}

REFLECT(CarClassCareerIconsSettings, Object, reflect::Field<Self, &Self::classIcons>("ClassIcons"));
