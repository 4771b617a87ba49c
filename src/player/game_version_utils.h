#pragma once

// Whether the client version a player registered with is at least a given one.

#include <string_view>

class Profile;

namespace GameVersionUtils {

// True when `version` is three whole numbers joined by points ("7.1.4") and not below
// min.minor.patch. Anything else, an empty text included, does not fit.
bool IsVersionFit(std::string_view version, int minMajor, int minMinor, int minPatch);
// The same for the profile's registration version.
bool IsGameVersionFit(const Profile& profile, int minMajor, int minMinor, int minPatch);

}  // namespace GameVersionUtils
