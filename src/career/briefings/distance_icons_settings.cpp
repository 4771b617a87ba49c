/*
 * Loads the table that pairs race distances with picture names and finds an icon by walking its
 * rows.
 */
#include "career/briefings/distance_icons_settings.h"

#include "career/briefings/icon_table_row.h"
#include "engine/runtime/resources.h"
#include "wire/record.h"

bool DistanceIconsSettings::Range::ParseData(const DataNode& node, Range& out, ParseContext& ctx) {
  return ParseIconTableRow(node, "range", "Distance", "distance", out.Distance, out.Icon, ctx);
}

const DistanceIconsSettings::Range* DistanceIconsSettings::GetDistance(
    wire::Distance distance) const {
  // The first match wins, so a later row for the same distance is never returned.
  for (const Range& r : ranges)
    if (r.Distance == distance) return &r;
  return nullptr;
}

// An unknown distance gives an empty name, which spares callers a null check.
std::string DistanceIconsSettings::IconOf(wire::Distance distance) const {
  const Range* r = GetDistance(distance);
  return r ? r->Icon : std::string();
}

Ptr<DistanceIconsSettings> DistanceIconsSettings::Load() {
  return Resources::Load<DistanceIconsSettings>("GameplaySettings/DistanceIconsSettings");
}

REFLECT(DistanceIconsSettings, Object, reflect::Field<Self, &Self::ranges>("Ranges"));
