/*
 * Turns the season's task config into rows on screen and keeps them current. The config is split
 * by category, the helper turns each part into row data, and a list instantiates one row per entry
 * and files it by task id. Later progress arrives through the helper's event and finds its row by
 * that id, and the handler's own TasksUpdated event then tells listeners to count again. The
 * section toggles and the pad scrolling work apart from this and touch only the objects and scroll
 * views they are given.
 */
#include "rewards/race_pass/race_pass_tasks.h"

#include <algorithm>

#include "core/input/gamepad_input.h"
#include "core/log.h"
#include "engine/runtime/awaitable.h"
#include "engine/runtime/format.h"
#include "engine/runtime/optional_reference.h"
#include "engine/runtime/resources.h"
#include "engine/runtime/runtime.h"
#include "engine/runtime/scene_object.h"
#include "engine/runtime/template.h"
#include "engine/ui/ui_controls.h"
#include "engine/ui/ui_picture.h"
#include "engine/ui/ui_text.h"
#include "player/settings.h"
#include "rewards/race_pass/daily_tasks.h"
#include "rewards/race_pass/race_pass_helper.h"
#include "ui/screens/ui_manager.h"
#include "wire/RacePassConfig.h"
#include "wire/RacePassTask.h"
#include "wire/RacePassTaskCategory.h"

namespace RacePass {

REFLECT(Task, Component, FIELD(_descriptionLabel), FIELD(_xpLabel), FIELD(_progressLabel),
        FIELD(_inProgressStatus), FIELD(_completedStatus), FIELD(_unavailableStatus),
        FIELD(_requirementCareerIconParent), FIELD(_requirementCareerIconPrefab),
        FIELD(_progressBar));
REFLECT(Tasks, Component, FIELD(_taskParent), FIELD(_taskPrefab));
REFLECT(TasksHandler, Component, FIELD(_tasks), FIELD(_dailyTasks));
REFLECT(RacePassScroller, Component, FIELD(_rewardsRoot), FIELD(_tasksRoot), FIELD(_rewardsScroll),
        OPTIONAL(_tasksScroll));
REFLECT(RacePassSectionsSwitcher, Component, FIELD(_rewardsSection), FIELD(_tasksSection),
        FIELD(_rewardsSectionToggle), FIELD(_tasksSectionToggle));

namespace {

// A null row or a path that finds nothing is skipped, so a template may lack some of the state
// objects.
void ShowAll(SceneObject* row, const std::vector<std::string>& paths, bool shown) {
  for (const std::string& path : paths)
    if (SceneObject* object = row ? row->Find(path) : nullptr) object->SetActive(shown);
}

}  // namespace

// ---- a row ----

void Task::SetStatus(wire::RacePassTaskStatus status) {
  // Kept as well as drawn: GetTasksInProgressCount reads this field, not the objects on screen.
  Status = status;
  // All three lists are set on each call, which hides the state left behind. A path named in two
  // lists ends up as the later call leaves it, so each state needs objects of its own.
  ShowAll(GameObject(), _inProgressStatus, status == wire::RacePassTaskStatus::IN_PROGRESS);
  ShowAll(GameObject(), _completedStatus, status == wire::RacePassTaskStatus::COMPLETE);
  ShowAll(GameObject(), _unavailableStatus, status == wire::RacePassTaskStatus::UNAVAILABLE);
}

// Runs again on a live row through UpdateTask, so whatever it adds to the row must first be taken
// away.
void Task::Init(const TaskConfig& taskInfo) {
  SetStatus(taskInfo.Status);
  _descriptionLabel->SetText(taskInfo.Description);
  _progressLabel->SetText(
      Format("{0:0.##}/{1:0.##}", taskInfo.CurrentProgress, taskInfo.TargetProgress));
  // A target of zero or less gives a bar at 0 instead of a division by zero.
  _progressBar->SetValue(
      taskInfo.TargetProgress > 0 ? taskInfo.CurrentProgress / taskInfo.TargetProgress : 0.0f);
  if (taskInfo.Status == wire::RacePassTaskStatus::UNAVAILABLE) {
    // The badges of an earlier Init go first, or a second pass would add the same ones again
    // beside them.
    for (const Ref<SceneObject>& icon : _requirementIcons)
      if (SceneObject* o = icon.get()) Destroy(o);
    _requirementIcons.clear();
    SceneObject* parent = _requirementCareerIconParent.get();
    Ptr<Template> badge = parent && !_requirementCareerIconPrefab.empty()
                              ? Resources::LoadTemplate(_requirementCareerIconPrefab)
                              : nullptr;
    for (const std::string& sprite : taskInfo.CarClassIcons) {
      Ptr<SceneObject> icon = badge ? badge->Instantiate(parent) : nullptr;
      // Leaves only the badge loop: without a template or an instance the row has no badges, but
      // its XP is still written below.
      if (!icon) break;
      if (auto* picture = icon->GetComponent<UiPicture>()) picture->SetPicture(sprite);
      icon->SetActive(true);
      _requirementIcons.emplace_back(icon.get());
    }
  }
  _xpLabel->SetText(std::to_string(taskInfo.XP));
}

// ---- a list ----

void Tasks::Init(RacePassHelper* racePassHelper, const std::vector<TaskConfig>& tasks) {
  // Rows are added, not replaced. A list that already has rows needs Clear first, or the old
  // objects stay under the parent with no map entry left to update or destroy them by. The same
  // goes for an id given twice: the later row takes the entry.
  DependencyInjector::InjectObject(*this);
  _racePassHelper = racePassHelper;
  SceneObject* parent = _taskParent.get();
  Ptr<Template> row = _taskPrefab.empty() ? nullptr : Resources::LoadTemplate(_taskPrefab);
  if (!parent || !row) {
    Log::Warning("A race pass task list has no row template or parent");
    return;
  }
  for (const TaskConfig& config : tasks) {
    Ptr<SceneObject> object = row->Instantiate(parent);
    auto* task = object ? object->GetComponent<Task>() : nullptr;
    // The rows share one template, so one without a Task component ends the loop rather than being
    // tried for each entry.
    if (!task) break;
    object->SetName("Task-" + config.TaskId);
    object->SetActive(true);
    task->Init(config);
    _tasks[config.TaskId] = task;
  }
}

void Tasks::UpdateTask(const std::string& taskId, const TaskConfig& taskConfig) {
  if (Task* task = Row(taskId)) task->Init(taskConfig);
}

int32_t Tasks::GetTasksInProgressCount() const {
  int32_t count = 0;
  for (const auto& [id, row] : _tasks)
    if (row && row->Status == wire::RacePassTaskStatus::IN_PROGRESS) ++count;
  return count;
}

// Null both for an id this list never had and for a row that is gone, so callers need just one
// check.
Task* Tasks::Row(const std::string& taskId) const {
  auto it = _tasks.find(taskId);
  return it == _tasks.end() ? nullptr : it->second.get();
}

void Tasks::Clear() {
  // Destroys the whole row object, not just its Task component, and only then drops the
  // references.
  for (const auto& [id, row] : _tasks)
    if (row) Destroy(row->GameObject());
  _tasks.clear();
}

// ---- the section ----

void TasksHandler::Awake() {
  // Injection comes first, since the subscription below needs the helper.
  DependencyInjector::InjectObject(*this);
  _dailyTasks->Recreating += {this, [this] {
                                FormDailyTasks();
                                TasksUpdated.Fire();
                              }};
  if (racePassHelper) racePassHelper->TasksUpdated += {this, &TasksHandler::UpdateTasksProgress};
}

void TasksHandler::Start() {
  // Listeners hear of the quests before the daily list is formed. With 3 quests and 2 daily tasks
  // in progress they count 3 on the first event and 5 on the second, so they must read the total
  // afresh each time and not add to it.
  FormQuests();
  TasksUpdated.Fire();
  FormDailyTasks();
  TasksUpdated.Fire();
}

void TasksHandler::OnDestroy() {
  // The daily list may already be gone when the section is torn down, hence the check before
  // unsubscribing.
  if (DailyTasks* daily = _dailyTasks.get()) daily->Recreating.RemoveOwner(this);
  if (racePassHelper) racePassHelper->TasksUpdated.RemoveOwner(this);
}

namespace {

// Keeps the config's order and skips null entries. No helper, season or task list gives an empty
// result, which forms a list without rows.
std::vector<Ptr<wire::RacePassTask>> TasksOf(RacePassHelper* helper,
                                             wire::RacePassTaskCategory category) {
  std::vector<Ptr<wire::RacePassTask>> tasks;
  const Ptr<wire::RacePassConfig> config = helper ? helper->RacePassConfig() : nullptr;
  if (!config || !config->RacePassTasks()) return tasks;
  for (const Ptr<wire::RacePassTask>& task : *config->RacePassTasks())
    if (task && task->RacePassTaskCategory() == category) tasks.push_back(task);
  return tasks;
}

}  // namespace

void TasksHandler::FormQuests() {
  _tasks->Init(racePassHelper.get(), racePassHelper->FormTasksConfiguration(TasksOf(
                                         racePassHelper.get(), wire::RacePassTaskCategory::QUEST)));
}

void TasksHandler::FormDailyTasks() {
  _dailyTasks->Init(racePassHelper.get(),
                    racePassHelper->FormTasksConfiguration(
                        TasksOf(racePassHelper.get(), wire::RacePassTaskCategory::DAILY)));
}

int32_t TasksHandler::TasksInProgress() const {
  int32_t count = 0;
  count += _tasks->GetTasksInProgressCount();
  count += _dailyTasks->GetTasksInProgressCount();
  return count;
}

// Each id is looked up in the config, because the category found there decides which list holds
// its row. An id the config lacks is skipped. Listeners are told once, after the whole batch, so
// they don't count a half-updated list.
void TasksHandler::UpdateTasksProgress(const std::map<std::string, float>& updatedTasks) {
  const Ptr<wire::RacePassConfig> config =
      racePassHelper ? racePassHelper->RacePassConfig() : nullptr;
  if (!config || !config->RacePassTasks()) return;
  for (const auto& [id, value] : updatedTasks) {
    for (const Ptr<wire::RacePassTask>& task : *config->RacePassTasks()) {
      if (!task || task->TaskId() != id) continue;
      const TaskConfig row = racePassHelper->GetCompletedTaskConfiguration(*task, value);
      if (task->RacePassTaskCategory() == wire::RacePassTaskCategory::DAILY) {
        _dailyTasks->UpdateTask(id, row);
      } else {
        _tasks->UpdateTask(id, row);
      }
      break;
    }
  }
  TasksUpdated.Fire();
}

// ---- the toggles ----

UiToggle* RacePassSectionsSwitcher::RewardsSectionToggle() const {
  return _rewardsSectionToggle.get();
}

// A toggle that is not set counts as off.
bool RacePassSectionsSwitcher::TasksShown() const {
  return _tasksSectionToggle && _tasksSectionToggle->IsOn();
}

void RacePassSectionsSwitcher::Awake() {
  // One switch can change both toggles and so run Apply twice. Apply therefore ignores the event's
  // value and reads both toggles, and listeners of SectionShown must bear being called more than
  // once.
  for (UiToggle* toggle : {_rewardsSectionToggle.get(), _tasksSectionToggle.get()})
    if (toggle) toggle->changed += {this, [this](bool) { Apply(); }};
}

void RacePassSectionsSwitcher::Start() {
  StartRoutine(ApplyAfterFirstFrame());
}

Routine RacePassSectionsSwitcher::ApplyAfterFirstFrame() {
  co_await NextFrame{};
  Apply();
}

void RacePassSectionsSwitcher::Apply() {
  _rewardsSection->SetActive(_rewardsSectionToggle->IsOn());
  _tasksSection->SetActive(_tasksSectionToggle->IsOn());
  // Fired last, so listeners find the sections already switched.
  SectionShown.Fire();
}

// ---- the pad's scrolling ----

void RacePassScroller::Awake() {
  DependencyInjector::InjectObject(*this);
}

void RacePassScroller::Update() {
  // Without a UI manager input counts as enabled.
  const bool input = !uiManager || uiManager->IsInputEnabled();
  _rewardsScroll->SetEnabled(input);
  if (!input) return;
  const float dt = static_cast<float>(Time::deltaTime());
  _gamepadInputX = GamepadInput::UINavigation2().x * dt;
  // The share of the gap to the stick's value closed this frame. With the stick at 1 and a frame
  // of 0.02 s the target is 0.02 and the factor 0.2, so the modifier goes from 0 to 0.004, then
  // 0.0072. The clamp matters for frames over 0.1 s, where a factor above 1 would overshoot the
  // target.
  const float factor = std::clamp(dt * ScrollSpeed, 0.0f, 1.0f);
  // Both modifiers ease on even while one section is hidden, so a switch of sections carries on at
  // the same speed.
  _rewardsScrollModifier += (_gamepadInputX - _rewardsScrollModifier) * factor;
  _tasksScrollModifier += (_gamepadInputX - _tasksScrollModifier) * factor;
  auto scroll = [](SceneObject* root, UiScrollRect* view, float modifier) {
    if (!root || !view || !root->ActiveInHierarchy()) return;
    glm::vec2 at = view->NormalizedPosition();
    // The position runs from 0 to 1 across the content, so the clamp stops the scroll at either
    // end.
    at.x = std::clamp(at.x + modifier, 0.0f, 1.0f);
    view->SetNormalizedPosition(at);
  };
  scroll(_rewardsRoot.get(), _rewardsScroll.get(), _rewardsScrollModifier);
  scroll(_tasksRoot.get(), _tasksScroll.get(), _tasksScrollModifier);
}

}  // namespace RacePass
