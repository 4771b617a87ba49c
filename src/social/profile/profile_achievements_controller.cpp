/*
 * Fills the achievements screen once, in OnStart, from local settings and the profile. BuildGroups
 * sorts achievements into groups in two passes, the active types first and then completed ones the
 * first pass left out, and each group travels to its list row as custom data. The lists call back
 * when a row is activated, and the callback finds the row's component and hands it the data, so a
 * row holds nothing until then. The total progress and the level rows are worked out separately
 * from the same configuration and profile.
 */
#include "social/profile/profile_achievements_controller.h"

#include <algorithm>
#include <cmath>
#include <map>

#include "engine/runtime/scene_object.h"
#include "engine/ui/ui_plate.h"
#include "engine/ui/ui_text.h"
#include "net/sign_in_helpers.h"
#include "player/config.h"
#include "player/profile.h"
#include "player/profile/achievement_extension.h"
#include "player/settings.h"
#include "social/achievements_manager.h"
#include "social/profile/profile_achievement_views.h"
#include "ui/layout/universal_list.h"
#include "wire/Achievement.h"
#include "wire/AchievementConfig.h"
#include "wire/AchievementLevel.h"
#include "wire/Config.h"
#include "wire/record.h"

REFLECT(ProfileAchievementsController, PlanimatedScreen, FIELD(totalProgressBar),
        FIELD(totalProgressLabel), FIELD(achievementsList), FIELD(levelsList),
        FIELD(levelsEmptyLabel), FIELD(achievementsEmptyLabel), FIELD(platformAchievementsButton),
        METHOD(ShowGameCenterAchievements));

namespace {

// The largest achievement type; the shared groups take the ids after it.
constexpr int32_t kLastType =
    static_cast<int32_t>(wire::AchievementType::EVENT_CAREER_STAGE_8_COMPLETE);
// The shared ids start right after the largest type, so they cannot collide with a type's own
// value, which GroupId returns for ungrouped types. A larger type added to the enum must become
// kLastType.
constexpr int32_t kCarSecondOfClassGroup = kLastType + 1;
constexpr int32_t kWinningSpreeGroup = kLastType + 2;
constexpr int32_t kCareerStageGroup = kLastType + 3;
constexpr int32_t kCarInGarageGroup = kLastType + 4;
// This range must stay last because it is open-ended: GroupId adds the event type to it, so event
// type 3 gets kLastType + 8. A new shared id placed after it would collide with an event type's
// group.
constexpr int32_t kEventWonGroupStart = kLastType + 5;

bool StartsWith(wire::AchievementType type, std::string_view prefix) {
  return wire::EnumName(type).starts_with(prefix);
}

bool IsEventWon(wire::AchievementType type) {
  return StartsWith(type, "EVENT_WON_");
}

// Groups keyed by id, in the order they were first made.
class Groups {
 public:
  // The id's position is fixed on first use: ids 7, 3, 7 give positions 0, 1, 0. The reference is
  // good only until the next call, since adding a group can reallocate the vector.
  ProfileAchievementsController::Group& At(int32_t id) {
    auto [it, added] = index_.try_emplace(id, groups_.size());
    if (added) groups_.emplace_back();
    return groups_[it->second];
  }
  // Moves the groups out but leaves index_ filled, so At must not be called afterwards.
  std::vector<ProfileAchievementsController::Group> Take() { return std::move(groups_); }

 private:
  std::map<int32_t, size_t> index_;
  std::vector<ProfileAchievementsController::Group> groups_;
};

// A missing configuration or list counts as nothing supported. FillGroup then drops every event
// win when `invert` is false and keeps every one when it is true.
bool Supported(const Settings& settings, int32_t eventType) {
  const auto& config = settings.Config();
  if (!config || !config->SupportedEventTypes) return false;
  for (wire::EventType t : *config->SupportedEventTypes)
    if (static_cast<int32_t>(t) == eventType) return true;
  return false;
}

// Appends the data of the chosen values (ascending) to their groups. An event win's value is an
// event type, kept only when supported, or with `invert` only when it is not.
void FillGroup(Groups& groups, const Settings& settings, wire::AchievementType type,
               const std::vector<std::pair<int32_t, int32_t>>& valuePoints, bool invert) {
  // The sort works on a copy and within one call only. Successive calls append to the same group
  // in call order.
  std::vector<std::pair<int32_t, int32_t>> sorted = valuePoints;
  std::sort(sorted.begin(), sorted.end(),
            [](const auto& a, const auto& b) { return a.first < b.first; });
  for (const auto& [key, points] : sorted) {
    // This check touches event wins only. With `invert` false, Supported must be true to pass;
    // with `invert` true, it must be false. Other types go through whatever their key is.
    if (IsEventWon(type) && Supported(settings, key) == invert) continue;
    ProfileAchievementData data;
    data.Type = type;
    // A negative key stands for an achievement without a value, so Value stays empty instead of
    // holding -1.
    if (key >= 0) data.Value = key;
    data.Points = points;
    data.AchievementSpriteName = AchievementExtension::GetAchievementSprite(points);
    groups.At(ProfileAchievementsController::GroupId(type, data.Value)).push_back(data);
  }
}

// Flattens the map to pairs, the form in which BuildGroups can also pass a single completed
// achievement to FillGroup.
std::vector<std::pair<int32_t, int32_t>> Entries(const Map<int32_t, int32_t>& map) {
  return {map.begin(), map.end()};
}

// The custom data of a group row.
class AchievementGroupData : public Object {
 public:
  // The list item keeps this object, so the group is still there each time the row is activated
  // again.
  explicit AchievementGroupData(ProfileAchievementsController::Group group)
      : Group(std::move(group)) {}
  ProfileAchievementsController::Group Group;
};

// Gives null for a null item, for an item whose object does not exist at the moment and for an
// object without the component, so callers need a single test.
template <class T>
T* RowOf(UListItem* item) {
  SceneObject* object = item ? item->GameObject() : nullptr;
  return object ? object->GetComponent<T>() : nullptr;
}

}  // namespace

// Defaulted here and not in the header, where the injected and referenced types are only
// forward-declared.
ProfileAchievementsController::ProfileAchievementsController() = default;
ProfileAchievementsController::~ProfileAchievementsController() = default;

ProfileAchievementSubcontroller* ProfileAchievementsController::Selected() const {
  UniversalList* list = achievementsList.get();
  return list ? RowOf<ProfileAchievementSubcontroller>(list->SelectedItem()) : nullptr;
}

std::vector<ProfileAchievementSubcontroller*> ProfileAchievementsController::Elements() const {
  std::vector<ProfileAchievementSubcontroller*> rows;
  UniversalList* list = achievementsList.get();
  // The null test sits in the loop condition, so a missing list gives an empty result. Items
  // without a live object are skipped, so positions in the result need not match list indices.
  for (int i = 0; list && i < list->Count(); ++i)
    if (auto* row = RowOf<ProfileAchievementSubcontroller>(list->Item(i))) rows.push_back(row);
  return rows;
}

// The value matters only for event wins, which get one group per event type; a win without a value
// falls into the group of event type 0. The other prefixes put all their types in one group, and a
// type with no listed prefix forms its own.
int32_t ProfileAchievementsController::GroupId(wire::AchievementType type,
                                               std::optional<int32_t> value) {
  if (StartsWith(type, "CAR_SECOND_OF_CLASS_")) return kCarSecondOfClassGroup;
  if (StartsWith(type, "EVENT_WINNING_SPREE_")) return kWinningSpreeGroup;
  if (StartsWith(type, "EVENT_CAREER_STAGE_")) return kCareerStageGroup;
  if (StartsWith(type, "CAR_IN_GARAGE_")) return kCarInGarageGroup;
  if (IsEventWon(type)) return kEventWonGroupStart + value.value_or(0);
  return static_cast<int32_t>(type);
}

std::vector<ProfileAchievementsController::Group> ProfileAchievementsController::BuildGroups(
    const Settings& settings) {
  Groups groups;
  const auto& achievementConfig = settings.AchievementConfig();
  const auto& record = achievementConfig ? achievementConfig->GetThriftData() : nullptr;
  const auto& active = record ? record->ActiveAchievements() : nullptr;
  // Every active type with points, whole.
  if (active) {
    // The order of the active list decides the order of the groups and, inside a group shared by
    // several types, the order of its achievements. A type without configured points is left out.
    for (wire::AchievementType type : *active) {
      if (auto points = achievementConfig->GetAchievementPoints(type))
        FillGroup(groups, settings, type, Entries(*points), false);
    }
  }
  // Completed achievements that the active ones do not list: inactive types, and event wins of
  // event types no longer supported.
  const Ptr<::Profile>& profile = settings.Profile();
  if (profile && profile->AllAchievements()) {
    for (const Ptr<wire::Achievement>& a : *profile->AllAchievements()) {
      if (!a || !AchievementExtension::IsCompleted(*a)) continue;
      const bool isActive = achievementConfig && achievementConfig->IsAchievementActive(*a);
      // The first pass has already added active types with all their values, so adding them again
      // would duplicate entries. Active event wins go on, because that pass dropped those whose
      // event type is not supported.
      if (isActive && !IsEventWon(a->Type())) continue;
      auto points =
          achievementConfig ? achievementConfig->GetAchievementPoints(a->Type()) : nullptr;
      // -1 is the key for an achievement without a value, matching the negative keys that
      // FillGroup turns back into an empty Value.
      const int32_t key = a->HasValue() ? a->Value() : -1;
      // Without an entry for exactly this value there are no points to show, so the achievement is
      // left out.
      if (!points || !points->Contains(key)) continue;
      // For event wins `invert` is true, which keeps only the unsupported event types and so
      // cannot repeat a supported win from the first pass.
      FillGroup(groups, settings, a->Type(), {{key, points->Get(key)}}, IsEventWon(a->Type()));
    }
  }
  return groups.Take();
}

int32_t ProfileAchievementsController::TotalPercent(int32_t points, int32_t totalPoints) {
  // Guards the division when no total is known.
  if (totalPoints <= 0) return 0;
  // The division is done in double because integers would give 0 for anything below the total.
  // Flooring keeps 100 for the real end: 999 of 1000 is 99.9 and shows as 99.
  return static_cast<int32_t>(
      std::floor(static_cast<double>(points) / static_cast<double>(totalPoints) * 100));
}

std::vector<Ptr<wire::AchievementLevel>> ProfileAchievementsController::Levels(
    const Settings& settings) {
  std::vector<Ptr<wire::AchievementLevel>> levels;
  const auto& config = settings.Config();
  const auto& record = config ? config->GetThriftData() : nullptr;
  const Ptr<::Profile>& profile = settings.Profile();
  if (!record || !record->AchievementLevels() || !profile) return levels;
  // Null entries and levels of another version are skipped, so an index in the result is not an
  // index in the configuration.
  for (const Ptr<wire::AchievementLevel>& level : *record->AchievementLevels())
    if (level && level->Version() == profile->AchievementLevelVersion()) levels.push_back(level);
  return levels;
}

void ProfileAchievementsController::OnStart() {
  platformAchievementsButton->SetActive(googlePlusLoginHelper &&
                                        googlePlusLoginHelper->IsGooglePlayAvailable());
  ShowTotalProgress();
  BuildAchievements();
  BuildLevels();
}

void ProfileAchievementsController::ShowTotalProgress() {
  const auto& config = settings->Config();
  const auto& record = config ? config->GetThriftData() : nullptr;
  const Ptr<::Profile>& profile = settings->Profile();
  int32_t total = 0;
  // The last configured level sets what a full bar means. With no levels, or a null last entry,
  // the total stays 0, which leaves the bar empty and the label at 0%.
  if (record && record->AchievementLevels() && !record->AchievementLevels()->empty())
    if (const auto& last = (*record->AchievementLevels())[record->AchievementLevels()->size() - 1])
      total = last->Points();
  const int32_t points = profile ? profile->AchievementPoints() : 0;
  const int32_t percent = TotalPercent(points, total);
  // The bar takes the unrounded fraction, so 999 of 1000 fills 0.999 while the label reads 99%. It
  // is held between 0 and 1 when the points pass the total.
  totalProgressBar->SetFillAmount(
      total > 0 ? std::clamp(static_cast<float>(points) / total, 0.f, 1.f) : 0.f);
  totalProgressLabel->SetText(std::to_string(percent) + "%");
}

void ProfileAchievementsController::BuildAchievements() {
  UniversalList& list = *achievementsList;
  list.Clear();
  for (Group& group : BuildGroups(*settings)) {
    // The group is moved into the item's data; the loop runs over a temporary vector that nobody
    // reads afterwards.
    list.AddElement(true, New<AchievementGroupData>(std::move(group)),
                    {{this, &ProfileAchievementsController::OnAchievementActivated}});
  }
  list.ForceAlign();
  achievementsEmptyLabel->SetActive(list.Count() == 0);
  // An empty list has no index 0 to select.
  if (list.Count() > 0) list.SelectByIndex(0);
}

// The cast gives null if the item carries other data, and the row is then left alone. Init takes
// the group by value, so the row works on its own copy and the item's data stays whole for the
// next activation.
void ProfileAchievementsController::OnAchievementActivated(UListItem* item) {
  auto* data = dynamic_cast<AchievementGroupData*>(item->CustomData.get());
  if (auto* row = RowOf<ProfileAchievementSubcontroller>(item); row && data)
    row->Init(achievementsList.get(), data->Group);
}

void ProfileAchievementsController::BuildLevels() {
  UniversalList& list = *levelsList;
  list.Clear();
  const std::vector<Ptr<wire::AchievementLevel>> levels = Levels(*settings);
  levelsEmptyLabel->SetActive(levels.empty());
  // The level record is itself the item's custom data, so no wrapper is needed and
  // OnLevelActivated casts straight back to it.
  for (const Ptr<wire::AchievementLevel>& level : levels)
    list.AddElement(false, level, {{this, &ProfileAchievementsController::OnLevelActivated}});
  list.ForceAlign();
  // The list opens on the row whose index is the profile's level: the level being worked for
  // (the last one once every level is passed).
  const Ptr<::Profile>& profile = settings->Profile();
  // With 10 levels, profile level 3 opens row 3 and level 10 is held to row 9. The empty test must
  // come first, since clamp needs an upper bound no lower than 0.
  if (!levels.empty() && profile)
    list.ForceSetToItem(
        std::clamp(profile->AchievementLevel(), 0, static_cast<int32_t>(levels.size()) - 1));
}

void ProfileAchievementsController::OnLevelActivated(UListItem* item) {
  auto* level = dynamic_cast<wire::AchievementLevel*>(item->CustomData.get());
  if (auto* row = RowOf<ProfileAchievementLevelSubcontroller>(item); row && level)
    row->Init(*level);
}

void ProfileAchievementsController::ShowGameCenterAchievements() {
  if (achievementsManager) achievementsManager->ShowAchievementsUi();
}
