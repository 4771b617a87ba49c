/*
 * Builds the text keys of achievements, judges their progress and picks their pictures. Type and
 * optional value together form an achievement's identity, in the keys as well as in the comparer,
 * which supplies both equality and hash. Both picture tables are read through one threshold
 * lookup, fed with a number or with text parsed into one; the ticker picture of an achievement
 * gets that text from the localization.
 */
#include "player/profile/achievement_extension.h"

#include <array>
#include <charconv>

#include "core/extensions/mathf_utils.h"
#include "wire/Achievement.h"
#include "wire/AchievementType.h"
#include "wire/record.h"

namespace {

constexpr std::array<const char*, 4> kCups = {
    "ticker_icon__0003_kubok_Bronze", "ticker_icon__0002_kubok_Silver",
    "ticker_icon__0001_kubok_gold", "ticker_icon__0000_kubok_diamon"};
constexpr std::array<const char*, 4> kStars = {"Achivments_stars-1", "Achivments_stars-2",
                                               "Achivments_stars-3", "Achivments_stars-4"};

// Takes the first threshold not below the points: 3 points pass 2 and stop at 4, the second
// picture, while 9 points pass all four and get the last. Thresholds and table share the index, so
// they must keep the same length.
std::string Lookup(int points, const std::array<const char*, 4>& table) {
  constexpr int kThresholds[] = {2, 4, 6, 8};
  for (size_t i = 0; i < table.size(); ++i) {
    if (kThresholds[i] >= points) return table[i];
  }
  return table.back();
}

std::string LookupText(const std::string& text, const std::array<const char*, 4>& table) {
  int points = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), points);
  // The whole text has to be a number: "6" is looked up, but "6 pts", an empty text or a number
  // too large for int gets the first picture.
  if (error != std::errc() || end != text.data() + text.size() || text.empty()) {
    return table.front();
  }
  return Lookup(points, table);
}

// Either field alone makes an achievement one that is measured by progress.
bool HasProgressFields(const wire::Achievement& a) {
  return a.HasProgress() || a.HasMaxProgress();
}

}  // namespace

std::string AchievementExtension::Prefix(const wire::Achievement& achievement) {
  std::string out(wire::EnumName(achievement.Type()));
  if (achievement.HasValue()) out += "-" + std::to_string(achievement.Value());
  return out;
}

std::string AchievementExtension::LocalizationKey(wire::AchievementType type,
                                                  std::optional<int32_t> value,
                                                  const std::string& postfix) {
  const std::string name(wire::EnumName(type));
  return value ? name + "-" + std::to_string(*value) + "-" + postfix : name + "-" + postfix;
}

std::string AchievementExtension::LocalizationKey(const wire::Achievement& achievement,
                                                  const std::string& postfix) {
  return LocalizationKey(achievement.Type(),
                         achievement.HasValue() ? std::optional(achievement.Value()) : std::nullopt,
                         postfix);
}

// Without progress fields an achievement counts as done; with them, 4 of 5 is open and 5 of 5 is
// done.
bool AchievementExtension::IsCompleted(const wire::Achievement& a) {
  return !HasProgressFields(a) || a.Progress() >= a.MaxProgress();
}

bool AchievementExtension::IsNewAndCompleted(const wire::Achievement& a) {
  return a.IsNew() && IsCompleted(a);
}

bool AchievementExtension::HaveProgress(const wire::Achievement& a) {
  return !HasProgressFields(a) || a.Progress() > 0;
}

float AchievementExtension::GetProgress(const wire::Achievement& a) {
  if (!HasProgressFields(a)) return 100.0f;
  if (a.Progress() < 1) return 0.0f;
  return MathfUtils::ToPercent(a.Progress(), 0, a.MaxProgress());
}

std::string AchievementExtension::GetAchievementSprite(int points) {
  return Lookup(points, kCups);
}

std::string AchievementExtension::GetAchievementSprite(const std::string& pointsText) {
  return LookupText(pointsText, kCups);
}

std::string AchievementExtension::GetAchievementTickerSprite(const wire::Achievement& a) {
  const std::string key = LocalizationKey(a, "ap");
  // Without a localization the key itself is parsed; it is no number, so the first star results.
  return LookupText(LocalizedText ? LocalizedText(key) : key, kStars);
}

std::string AchievementExtension::GetAchievementTickerSprite(const std::string& pointsText) {
  return LookupText(pointsText, kStars);
}

bool AchievementComparer::operator()(const wire::Achievement& a, const wire::Achievement& b) const {
  return a.Type() == b.Type() && a.HasValue() == b.HasValue() &&
         (!a.HasValue() || a.Value() == b.Value());
}

// Has to agree with equality: the same type and value give the same hash. Type 5 without a value
// and type 5 with value 0 both hash to 5, and equality then tells them apart.
size_t AchievementComparer::operator()(const wire::Achievement& a) const {
  const auto type = static_cast<size_t>(a.Type());
  return a.HasValue() ? type ^ static_cast<size_t>(a.Value()) : type;
}
