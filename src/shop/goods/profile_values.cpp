/*
 * Reads and writes the shop's maps through two tables that pair a key with a getter and a setter
 * of CrossSessionData. Each public function finds its row with Find, then converts between
 * std::map and the stored entry list. Reads return copies, so a change reaches the profile only
 * when the whole map is passed to the matching Set function.
 */
#include "shop/goods/profile_values.h"

#include <algorithm>
#include <limits>

#include "core/log.h"
#include "player/cross_session_data.h"
#include "player/profile.h"

namespace ProfileValues {
namespace {

using IntEntries = PlayerPrefVariables::PrefEntries<int32_t>;
using TextEntries = PlayerPrefVariables::PrefEntries<std::optional<std::string>>;

// One table row. The entry type is a template parameter, so integer and text accessors cannot be
// mixed in one table.
template <class Entries>
struct Slot {
  const char* key;
  const Entries& (CrossSessionData::*get)();
  void (CrossSessionData::*set)(Entries);
};

constexpr Slot<IntEntries> kIntMaps[] = {
    {"lastCategoryViewTimes", &CrossSessionData::LastCategoryViewTimes,
     &CrossSessionData::SetLastCategoryViewTimes},
    {"lastAdViewTimes", &CrossSessionData::LastAdViewTimes, &CrossSessionData::SetLastAdViewTimes},
    {"popupGoodPlacementViewTotal", &CrossSessionData::PopupGoodPlacementViewTotal,
     &CrossSessionData::SetPopupGoodPlacementViewTotal},
    {"popupGoodPlacementViewPause", &CrossSessionData::PopupGoodPlacementViewPause,
     &CrossSessionData::SetPopupGoodPlacementViewPause},
};

constexpr Slot<TextEntries> kTextMaps[] = {
    {"tabsContentHash", &CrossSessionData::TabsContentHash, &CrossSessionData::SetTabsContentHash},
    {"mlOfferViewed", &CrossSessionData::MlOfferViewed, &CrossSessionData::SetMlOfferViewed},
};

template <class Entries, size_t N>
const Slot<Entries>* Find(const Slot<Entries> (&slots)[N], const Profile& profile,
                          const std::string& key) {
  // Missing cross-session data returns null silently and comes first, so that it is not logged as
  // an unknown key.
  if (!profile.CrossSessionData) return nullptr;
  for (const auto& slot : slots)
    if (key == slot.key) return &slot;
  Log::Error("No shop map of this kind is kept under \"" + key + "\"");
  return nullptr;
}

}  // namespace

std::map<std::string, int64_t> GetIntMap(const Profile& profile, const std::string& key) {
  std::map<std::string, int64_t> map;
  // The member pointer applies to the object CrossSessionData points to. If a name is stored
  // twice, the later entry wins.
  if (auto* slot = Find(kIntMaps, profile, key))
    for (const auto& [name, value] : (*profile.CrossSessionData.*slot->get)()) map[name] = value;
  return map;
}

// The profile can be const because the write goes through its CrossSessionData pointer. The stored
// list is replaced, so names absent from the map are gone afterwards.
void SetIntMap(const Profile& profile, const std::string& key,
               const std::map<std::string, int64_t>& map) {
  auto* slot = Find(kIntMaps, profile, key);
  if (!slot) return;
  // Out-of-range values are clamped, not wrapped: 3000000000 is stored as 2147483647, where a bare
  // cast would give -1294967296.
  IntEntries entries;
  // The values are counters and unix seconds, which the stored integers hold.
  for (const auto& [name, value] : map)
    entries.emplace_back(
        name, static_cast<int32_t>(std::clamp<int64_t>(value, std::numeric_limits<int32_t>::min(),
                                                       std::numeric_limits<int32_t>::max())));
  (*profile.CrossSessionData.*slot->set)(std::move(entries));
}

std::map<std::string, std::string> GetTextMap(const Profile& profile, const std::string& key) {
  std::map<std::string, std::string> map;
  // Entries without a value are left out, so reading a map and storing it again drops them.
  if (auto* slot = Find(kTextMaps, profile, key))
    for (const auto& [name, value] : (*profile.CrossSessionData.*slot->get)())
      if (value) map[name] = *value;
  return map;
}

void SetTextMap(const Profile& profile, const std::string& key,
                const std::map<std::string, std::string>& map) {
  auto* slot = Find(kTextMaps, profile, key);
  if (!slot) return;
  // Each text becomes a filled optional, so an empty string is stored as present and comes back on
  // the next read.
  TextEntries entries(map.begin(), map.end());
  (*profile.CrossSessionData.*slot->set)(std::move(entries));
}

}  // namespace ProfileValues
