/*
 * Splits a version text into three numbers and compares them with a minimum, the most significant
 * first. A profile with no record or no registration version does not fit.
 */
#include "player/game_version_utils.h"

#include <charconv>
#include <string>

#include "player/profile.h"
#include "wire/Profile.h"

namespace GameVersionUtils {

bool IsVersionFit(std::string_view version, int minMajor, int minMinor, int minPatch) {
  int parts[3] = {0, 0, 0};
  size_t start = 0;
  for (int i = 0; i < 3; ++i) {
    size_t end = version.find('.', start);
    if ((i < 2) == (end == std::string_view::npos)) return false;  // not exactly three
    std::string_view piece =
        version.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start);
    if (piece.empty()) return false;
    auto [ptr, ec] = std::from_chars(piece.data(), piece.data() + piece.size(), parts[i]);
    // Parsing stops at the first character that is not a digit, so ptr catches "4b" and ec a
    // number too large for int.
    if (ec != std::errc() || ptr != piece.data() + piece.size() || parts[i] < 0) return false;
    start = end + 1;
  }
  if (parts[0] != minMajor) return parts[0] > minMajor;
  if (parts[1] != minMinor) return parts[1] > minMinor;
  return parts[2] >= minPatch;
}

bool IsGameVersionFit(const Profile& profile, int minMajor, int minMinor, int minPatch) {
  const Ptr<wire::Profile>& record = profile.Thrift();
  if (!record || !record->HasRegistrationClientVersion()) return false;
  return IsVersionFit(record->RegistrationClientVersion(), minMajor, minMinor, minPatch);
}

}  // namespace GameVersionUtils
