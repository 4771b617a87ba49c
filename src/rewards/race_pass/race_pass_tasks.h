// The race pass's tasks section: the season's quests and the day's tasks, each a row with its
// text, progress, XP and state (in progress, complete, or waiting for a car of a higher class,
// with that class's badges), and the toggles that switch the screen between the prize track and
// the tasks.
//
// `TasksHandler` forms both lists when its object first shows (in the helper's order: the
// highest progress first, then complete, then unavailable), forms the daily list again after
// each renewal, and refreshes the row of a task that the next profile update completes. Rows
// and lists are components on template objects; the tasks section's template places them.
// Main thread only.
#pragma once

#include <map>
#include <string>
#include <vector>

#include "core/injector.h"
#include "engine/runtime/component.h"
#include "engine/runtime/delegate.h"
#include "engine/runtime/reflection.h"
#include "engine/runtime/routine.h"
#include "wire/RacePassTaskStatus.h"

class Settings;
class UIManager;
class UiScrollRect;
class UiSlider;
class UiText;
class UiToggle;

namespace RacePass {

class RacePassHelper;
struct TaskConfig;

// One row.
class Task : public Component {
  REFLECTED;

 public:
  Ref<UiText> _descriptionLabel, _xpLabel, _progressLabel;
  // Paths below the row of the objects each state shows.
  std::vector<std::string> _inProgressStatus, _completedStatus, _unavailableStatus;
  Ref<SceneObject> _requirementCareerIconParent;
  std::string _requirementCareerIconPrefab;  // template of one class badge
  Ref<UiSlider> _progressBar;

  wire::RacePassTaskStatus Status = wire::RacePassTaskStatus::IN_PROGRESS;

  void Init(const TaskConfig& taskInfo);
  void SetStatus(wire::RacePassTaskStatus status);

 private:
  std::vector<Ref<SceneObject>> _requirementIcons;
};

// A list of rows, one per task id.
class Tasks : public Component {
  REFLECTED;

 public:
  Ref<SceneObject> _taskParent;
  std::string _taskPrefab;  // the row's template

  void Init(RacePassHelper* racePassHelper, const std::vector<TaskConfig>& tasks);
  // A task without a row in this list is left alone.
  void UpdateTask(const std::string& taskId, const TaskConfig& taskConfig);
  int32_t GetTasksInProgressCount() const;
  Task* Row(const std::string& taskId) const;
  // Destroys every row.
  void Clear();

 protected:
  Ref<RacePassHelper> _racePassHelper;
  std::map<std::string, Ref<Task>> _tasks;
};

class DailyTasks;

class TasksHandler : public Component {
  REFLECTED;

 public:
  Inject<RacePassHelper> racePassHelper{this};
  Inject<::Settings> settings{this};

  Ref<Tasks> _tasks;            // the quests
  Ref<DailyTasks> _dailyTasks;  // the day's tasks
  Event<> TasksUpdated;

  int32_t TasksInProgress() const;
  // The rows of tasks that the coming profile update completes, with their final values.
  void UpdateTasksProgress(const std::map<std::string, float>& updatedTasks);

  void Awake() override;
  void Start() override;
  void OnDestroy() override;

 private:
  void FormQuests();
  void FormDailyTasks();
};

// The two toggles above the screen's sections: the prize track or the tasks.
class RacePassSectionsSwitcher : public Component {
  REFLECTED;

 public:
  Ref<SceneObject> _rewardsSection, _tasksSection;
  Ref<UiToggle> _rewardsSectionToggle, _tasksSectionToggle;

  UiToggle* RewardsSectionToggle() const;
  bool TasksShown() const;
  // Fired whenever the toggles have shown one section and hidden the other.
  Event<> SectionShown;

  void Awake() override;
  void Start() override;

 private:
  void Apply();
  // Both sections are up for their first frame, so that the tasks form their lists and the
  // badges count them; then the toggles decide.
  [[nodiscard]] Routine ApplyAfterFirstFrame();
};

// A pad's second stick scrolls the section shown sideways, easing in and out; the track's own
// scrolling is off while the UI takes no input.
class RacePassScroller : public Component {
  REFLECTED;

 public:
  static constexpr float ScrollSpeed = 10;

  Inject<UIManager> uiManager{this};

  Ref<SceneObject> _rewardsRoot, _tasksRoot;
  Ref<UiScrollRect> _rewardsScroll;
  Ref<UiScrollRect> _tasksScroll;  // may be unset: the tasks' lists do not scroll sideways

  void Awake() override;
  void Update() override;

 private:
  float _gamepadInputX = 0, _rewardsScrollModifier = 0, _tasksScrollModifier = 0;
};

}  // namespace RacePass
