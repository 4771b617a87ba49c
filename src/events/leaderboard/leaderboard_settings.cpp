/*
 * Reads the designed leaderboard looks from their asset and answers colour lookups by place,
 * falling back to built-in defaults where the asset is missing.
 */
#include "events/leaderboard/leaderboard_settings.h"

#include "engine/runtime/resources.h"

REFLECT(LeaderboardSettings, Object, FIELD(_evenLineColor), FIELD(_oddLineColor),
        FIELD(_evenToggleColor), FIELD(_oddToggleColor), FIELD(_places), FIELD(_maxPlaces),
        FIELD(_wildBlueIcon), FIELD(_wildYellowIcon), FIELD(_wildBlackIcon),
        FIELD(_blueprintBlueIcon), FIELD(_blueprintYellowIcon), FIELD(_blueprintBlackIcon),
        FIELD(_couponIcon));

// Parses one entry of the places list. A key left out keeps its default, place 0 or opaque white,
// and an unknown key counts as an error.
bool LeaderboardSettings::LeaderboardPlace::ParseData(const DataNode& node, LeaderboardPlace& out,
                                                      ParseContext& ctx) {
  if (!node.IsMap()) {
    ctx.Error(node, "a place expected: {_place, _color}");
    return false;
  }
  bool ok = true;
  for (const DataEntry& entry : node.entries) {
    if (entry.key == "_place") {
      // The parse stands left of the && so that it runs even after an earlier key failed; one pass
      // then reports the errors of the remaining keys too.
      ok = FieldTraits<int32_t>::Parse(entry.value, out._place, ctx) && ok;
    } else if (entry.key == "_color") {
      ok = UiColor::ParseData(entry.value, out._color, ctx) && ok;
    } else {
      ctx.Error(entry.value, "unknown key " + entry.key);
      ok = false;
    }
  }
  return ok;
}

UiColor LeaderboardSettings::GetPlaceColor(int32_t place) const {
  for (const LeaderboardPlace& p : _places)
    if (p._place == place) return p._color;
  return UiColor{0};
}

Ptr<LeaderboardSettings> LeaderboardSettings::Load() {
  Ptr<LeaderboardSettings> settings =
      Resources::Load<LeaderboardSettings>("GameplaySettings/LeaderboardSettings");
  return settings ? settings : New<LeaderboardSettings>();
}
