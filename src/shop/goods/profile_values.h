// The shop's per-profile maps, by their key in the preference store: the player's cross-session
// values (`CrossSessionData`) of that key, read and stored whole. Integer maps are
// "lastCategoryViewTimes", "lastAdViewTimes", "popupGoodPlacementViewTotal" and
// "popupGoodPlacementViewPause"; text maps are "tabsContentHash" and "mlOfferViewed". Another
// key, or a key of the other kind, reads as an empty map and stores nothing (an error is logged).
#pragma once

#include <cstdint>
#include <map>
#include <string>

class Profile;

namespace ProfileValues {

std::map<std::string, int64_t> GetIntMap(const Profile& profile, const std::string& key);
void SetIntMap(const Profile& profile, const std::string& key,
               const std::map<std::string, int64_t>& map);
std::map<std::string, std::string> GetTextMap(const Profile& profile, const std::string& key);
void SetTextMap(const Profile& profile, const std::string& key,
                const std::map<std::string, std::string>& map);

}  // namespace ProfileValues
