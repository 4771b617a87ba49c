#include "career/briefings/distance_icons_settings.h"

#include "engine/runtime/resources.h"
#include "wire/record.h"

bool DistanceIconsSettings::Range::ParseData(const DataNode& node, Range& out, ParseContext& ctx) {
  if (!node.IsMap()) {
    ctx.Error(node, "a range expected: {Distance, Icon}");
    return false;
  }
  bool ok = true;
  for (const DataEntry& entry : node.entries) {
    if (entry.key == "Distance") {
      std::string name;
      if (!FieldTraits<std::string>::Parse(entry.value, name, ctx) ||
          !wire::EnumFromName(name, out.Distance)) {
        ctx.Error(entry.value, "unknown distance " + name);
        ok = false;
      }
    } else if (entry.key == "Icon") {
      ok = FieldTraits<std::string>::Parse(entry.value, out.Icon, ctx) && ok;
    } else {
      ctx.Error(entry.value, "unknown key " + entry.key);
      ok = false;
    }
  }
  return ok;
}

const DistanceIconsSettings::Range* DistanceIconsSettings::GetDistance(
    wire::Distance distance) const {
  for (const Range& r : ranges)
    if (r.Distance == distance) return &r;
  return nullptr;
}

std::string DistanceIconsSettings::IconOf(wire::Distance distance) const {
  const Range* r = GetDistance(distance);
  return r ? r->Icon : std::string();
}

Ptr<DistanceIconsSettings> DistanceIconsSettings::Load() {
  return Resources::Load<DistanceIconsSettings>("GameplaySettings/DistanceIconsSettings");
}

REFLECT(DistanceIconsSettings, Object, reflect::Field<Self, &Self::ranges>("Ranges"));
