#include "shop/goods/profile_values.h"

#include <nlohmann/json.hpp>

#include "core/settings/player_prefs.h"
#include "platform/preference_store.h"
#include "player/profile.h"

namespace ProfileValues {
namespace {

std::string Key(const Profile& profile, const std::string& key) {
  return key + std::to_string(profile.Id());
}

template <class V>
std::map<std::string, V> Read(const Profile& profile, const std::string& key) {
  std::map<std::string, V> map;
  auto json =
      nlohmann::json::parse(PlayerPrefs::Store().GetString(Key(profile, key)), nullptr, false);
  if (!json.is_object()) return map;
  for (const auto& [k, v] : json.items()) {
    if constexpr (std::is_same_v<V, std::string>) {
      if (v.is_string()) map[k] = v.get<std::string>();
    } else {
      if (v.is_number_integer()) map[k] = v.get<V>();
    }
  }
  return map;
}

template <class V>
void Write(const Profile& profile, const std::string& key, const std::map<std::string, V>& map) {
  PlayerPrefs::Store().SetString(Key(profile, key), nlohmann::json(map).dump());
}

}  // namespace

std::map<std::string, int64_t> GetIntMap(const Profile& profile, const std::string& key) {
  return Read<int64_t>(profile, key);
}
void SetIntMap(const Profile& profile, const std::string& key,
               const std::map<std::string, int64_t>& map) {
  Write(profile, key, map);
}
std::map<std::string, std::string> GetTextMap(const Profile& profile, const std::string& key) {
  return Read<std::string>(profile, key);
}
void SetTextMap(const Profile& profile, const std::string& key,
                const std::map<std::string, std::string>& map) {
  Write(profile, key, map);
}

}  // namespace ProfileValues
