// Per-profile maps kept in the preference store under a key followed by the profile id, as
// JSON objects. Reading a key that holds no valid object gives an empty map.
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
