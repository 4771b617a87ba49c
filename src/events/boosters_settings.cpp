/*
 * Reads the booster table out of its settings asset and finds entries by kind. Each entry is
 * filled key by key from a map node, with errors reported to the parse context, and lookups then
 * walk the loaded list in order.
 */
#include "events/boosters_settings.h"

#include "engine/runtime/resources.h"
#include "wire/record.h"

REFLECT(BoostersSettings, Object, FIELD(boosters));

bool BoostersSettings::Booster::ParseData(const DataNode& node, Booster& out, ParseContext& ctx) {
  if (!node.IsMap()) {
    ctx.Error(node,
              "a booster expected: {BoosterType, BoosterNameKeyLocolize, BoosterDescriptionKey, "
              "BoosterIcon}");
    return false;
  }
  bool ok = true;
  // A bad value clears `ok` but the loop goes on, so one pass reports the faults of the whole
  // entry. A key left out is no error: its field keeps what `out` already held.
  for (const DataEntry& entry : node.entries) {
    if (entry.key == "BoosterType") {
      std::string name;
      if (!FieldTraits<std::string>::Parse(entry.value, name, ctx) ||
          !wire::EnumFromName(name, out.BoosterType)) {
        ctx.Error(entry.value, "unknown booster " + name);
        ok = false;
      }
    } else if (entry.key == "BoosterNameKeyLocolize") {
      // The parse stands left of `&&` so that it still runs after an earlier failure.
      ok = FieldTraits<std::string>::Parse(entry.value, out.BoosterNameKeyLocolize, ctx) && ok;
    } else if (entry.key == "BoosterDescriptionKey") {
      ok = FieldTraits<std::string>::Parse(entry.value, out.BoosterDescriptionKey, ctx) && ok;
    } else if (entry.key == "BoosterIcon") {
      ok = FieldTraits<std::string>::Parse(entry.value, out.BoosterIcon, ctx) && ok;
    } else {
      ctx.Error(entry.value, "unknown key " + entry.key);
      ok = false;
    }
  }
  return ok;
}

// The result points into `boosters`, so it must not outlive a change to that vector.
const BoostersSettings::Booster* BoostersSettings::GetBooster(wire::CarBooster kind) const {
  for (const Booster& b : boosters)
    if (b.BoosterType == kind) return &b;
  return nullptr;
}

Ptr<BoostersSettings> BoostersSettings::Load() {
  return Resources::Load<BoostersSettings>("GameplaySettings/BoostersSettings");
}
