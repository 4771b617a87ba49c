// The achievements screen, opened from the profile: the total progress toward the last
// achievement level, one row per achievement group (a group steps through its achievements, such
// as 10, 100 and 1000 wins of one event type; it opens on the first one not yet completed) and
// the achievement levels of the account with their rewards. It reads only local state: the
// achievement configuration, the levels and supported event types of the configuration and the
// profile's achievements, points and level. Built once when the screen starts. Both lists are
// scrolling lists that follow drags, the wheel and the keys; a group row pressed there becomes
// the selected one. Main thread only.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "core/injector.h"
#include "ui/screens/screen_controller.h"
#include "wire/AchievementType.h"
#include "wire/wire_fwd.h"

class AchievementsManager;
class GooglePlusLoginHelper;
class ProfileAchievementSubcontroller;
class Settings;
class UListItem;
class UiPlate;
class UiText;
class UniversalList;

// One achievement of a group as the screen shows it.
struct ProfileAchievementData {
  wire::AchievementType Type{};
  std::optional<int32_t> Value;
  int32_t Points = 0;
  std::string AchievementSpriteName;
  bool operator==(const ProfileAchievementData&) const = default;
};

class ProfileAchievementsController : public PlanimatedScreen {
  REFLECTED;

 public:
  using Group = std::vector<ProfileAchievementData>;

  ProfileAchievementsController();
  ~ProfileAchievementsController() override;

  Inject<AchievementsManager> achievementsManager{this};
  Inject<GooglePlusLoginHelper> googlePlusLoginHelper{this};

  // Set from the template.
  Ref<UiPlate> totalProgressBar;
  Ref<UiText> totalProgressLabel;
  Ref<UniversalList> achievementsList, levelsList;
  Ref<SceneObject> levelsEmptyLabel;        // shown while no level of the profile's version exists
  Ref<SceneObject> achievementsEmptyLabel;  // shown while no achievement is listed
  // Opens the platform's own achievements: shown only where the platform has a game service.
  Ref<SceneObject> platformAchievementsButton;

  void ShowGameCenterAchievements();
  // The group row of the list's selected item, while its object exists.
  ProfileAchievementSubcontroller* Selected() const;
  // The group rows whose objects exist, in list order (the list makes them as they near the
  // window).
  std::vector<ProfileAchievementSubcontroller*> Elements() const;

  // The groups in the order they were first met (see the .cpp for the rules).
  static std::vector<Group> BuildGroups(const Settings& settings);
  // The group of a datum: its own type's value, or one of the shared ids after the last type.
  static int32_t GroupId(wire::AchievementType type, std::optional<int32_t> value);
  // P of T in whole percent, floored; 0 without levels or points.
  static int32_t TotalPercent(int32_t points, int32_t totalPoints);
  // The configured levels of the profile's level version, in configuration order.
  static std::vector<Ptr<wire::AchievementLevel>> Levels(const Settings& settings);

 protected:
  void OnStart() override;

 private:
  void ShowTotalProgress();
  void BuildAchievements();
  void BuildLevels();
  void OnAchievementActivated(UListItem* item);
  void OnLevelActivated(UListItem* item);
};
