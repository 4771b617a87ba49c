#pragma once
// Names, keys, progress and pictures of achievements, shared by the tickers and the profile.

#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "wire/wire_fwd.h"

namespace AchievementExtension {
// The text of a key in the player's language, told by the localization; unset, the key itself.
inline std::function<std::string(std::string_view)> LocalizedText;

// The type's name, then "-" and the value when there is one: CAR_FIRST_OF_BRAND-7.
std::string Prefix(const wire::Achievement& achievement);
// "TYPE-value-postfix", or "TYPE-postfix" without a value.
std::string LocalizationKey(wire::AchievementType type, std::optional<int32_t> value,
                            const std::string& postfix);
std::string LocalizationKey(const wire::Achievement& achievement, const std::string& postfix);
bool IsCompleted(const wire::Achievement& achievement);
bool IsNewAndCompleted(const wire::Achievement& achievement);
bool HaveProgress(const wire::Achievement& achievement);
// Percent done: 100 without progress fields, 0 below one step.
float GetProgress(const wire::Achievement& achievement);
// The cup by points (thresholds 2, 4, 6, 8).
std::string GetAchievementSprite(int points);
std::string GetAchievementSprite(const std::string& pointsText);
// The star picture of an achievement's points, read from its "ap" text.
std::string GetAchievementTickerSprite(const wire::Achievement& achievement);
std::string GetAchievementTickerSprite(const std::string& pointsText);
}  // namespace AchievementExtension

// Achievements are the same when their type and value are.
struct AchievementComparer {
  bool operator()(const wire::Achievement& a, const wire::Achievement& b) const;
  size_t operator()(const wire::Achievement& a) const;
};
