#include "automation/monkey/ui_test_monkey.h"

#include <algorithm>
#include <cstdlib>
#include <limits>
#include <string>
#include <vector>

#include "automation/test_registry.h"
#include "automation/tests_runner.h"
#include "automation/wait_conditions.h"
#include "console/developer_console.h"
#include "console/in_game_command_line.h"
#include "core/injector.h"
#include "core/log.h"
#include "engine/runtime/format.h"
#include "engine/runtime/runtime.h"
#include "engine/runtime/scene_object.h"
#include "engine/ui/ui_canvas.h"
#include "engine/ui/ui_event_system.h"
#include "engine/ui/ui_rect.h"
#include "engine/ui/ui_selectable.h"
#include "ui/canvas/canvas_group.h"
#include "ui/canvas/canvas_input_module.h"
#include "ui/screens/alert.h"
#include "ui/screens/screen_controller.h"
#include "ui/screens/ui_manager.h"

REFLECT(UITestMonkey, UITestCareer);
UI_TEST_FIXTURE(UITestMonkey)
UI_SET_UP(UITestMonkey, Init)
UI_TEST(UITestMonkey, RandomActions)

namespace {

glm::vec2 ScreenPixels() {
  UiCanvas* canvas = CurrentUIManager().Canvas();
  glm::ivec2 px = canvas ? canvas->ScreenPixels() : glm::ivec2(1280, 720);
  return {std::max(px.x, 1), std::max(px.y, 1)};
}

// The testers' own tools are no part of the game a player meets: some of their commands fail on
// purpose outside the scene they are made for, so the monkey keeps its hands off them.
bool InDeveloperTools(const SceneObject* object) {
  return object && (object->GetComponentInParent<DeveloperConsole>() ||
                    object->GetComponentInParent<InGameCommandLine>());
}

// What the input module lets through: while the UI is locked only a branch whose group ignores
// its parents' (a tutorial's framed control) takes a press.
bool PressReaches(UiEventSystem& events, glm::vec2 pixel) {
  if (!CurrentUIManager().IsInputEnabled() && !CanvasGroup::AnyIgnoringParents()) return false;
  SceneObject* hit = events.Hit(pixel);
  if (InDeveloperTools(hit)) return false;
  return !hit || CanvasGroup::TakesInput(hit);
}

// A pixel anywhere on the screen, x drawn before y.
glm::vec2 RandomPixel(Random& random) {
  glm::vec2 size = ScreenPixels();
  float x = random.Range(0.0f, size.x - 1);
  float y = random.Range(0.0f, size.y - 1);
  return {x, y};
}

// A press and release at one pixel, a frame apart, where the press would reach the game.
Routine Tap(UiEventSystem& events, glm::vec2 at) {
  if (!PressReaches(events, at)) co_return;
  events.InjectPointerDown(-1, at);
  co_await NextFrame{};
  events.InjectPointerUp(-1, at);
  co_await NextFrame{};
}

// A question on the alert (it has a second button) is answered no: the yes of one of them
// quits the game, which would end the run.
bool AnswerAQuestion() {
  Alert* alert = CurrentUIManager().IsInitialized() ? CurrentUIManager().GetAlert() : nullptr;
  if (!alert || !alert->Shown() || !alert->negativeButton ||
      !alert->negativeButton->ActiveInHierarchy())
    return false;
  if (!alert->Fading()) alert->Negative();
  return true;
}

// The end of a run: no scene load, no loading screen, no input lock. When it times out it says
// what still holds the UI: the takers of the locks and the screens on the stack.
class SettledWithoutInputLocks : public WaitCondition {
 public:
  bool Satisfied() override {
    return !CurrentUIManager().HasSceneLoadingOperation() && !CurrentUIManager().IsLoadingShown() &&
           CurrentUIManager().IsInputEnabled() && CurrentUIManager().InputLockCount() == 0;
  }
  std::string ToString() const override {
    std::string text = "SettledWithoutInputLocks";
    if (CurrentUIManager().HasSceneLoadingOperation()) text += "\n  a scene is loading";
    if (CurrentUIManager().IsLoadingShown()) text += "\n  the loading screen is shown";
    for (const auto& [lock, taker] : CurrentUIManager().DebugLocks())
      text += "\n  lock taken at " + taker;
    if (CurrentUIManager().InputLockCount() > CurrentUIManager().DebugLocks().size())
      text += "\n  " + std::to_string(CurrentUIManager().InputLockCount()) + " locks held in all";
    text += "\n  screens:";
    for (const auto& screen : CurrentUIManager().Screens())
      if (ScreenController* s = screen.get()) text += " " + s->GameObject()->Name();
    return text;
  }
};

}  // namespace

uint64_t UITestMonkey::FromEnvironment(const char* name, uint64_t fallback, uint64_t limit) {
  const char* text = std::getenv(name);
  if (!text || !*text) return fallback;
  uint64_t value = 0;
  for (const char* c = text; *c; ++c) {
    const bool digit = *c >= '0' && *c <= '9';
    if (!digit || value > (limit - static_cast<uint64_t>(*c - '0')) / 10) {
      Log::Warning(Format("Monkey: {0}={1} is not a whole number up to {2}; using {3}", name,
                          std::string(text), std::to_string(limit), std::to_string(fallback)));
      return fallback;
    }
    value = value * 10 + static_cast<uint64_t>(*c - '0');
  }
  return value;
}

int32_t UITestMonkey::FreezeSeconds(int actions) {
  // A quarter of a second an action: measured, a run spends about 0.14 s of the game's time on
  // each (a game hour is some 26,000 actions).
  const int64_t seconds = std::max<int64_t>(3600, (int64_t{actions} + 3) / 4);
  return static_cast<int32_t>(std::min<int64_t>(seconds, std::numeric_limits<int32_t>::max()));
}

UiEventSystem* UITestMonkey::Events() const {
  CanvasInputModule* module = CurrentUIManager().InputModule();
  return module ? module->EventSystem() : nullptr;
}

Routine UITestMonkey::Frames(int n) {
  for (int i = 0; i < n; ++i) co_await NextFrame{};
}

Routine UITestMonkey::PressAControl() {
  ++counts_[0];
  if (AnswerAQuestion()) {
    co_await NextFrame{};
    co_return;
  }
  UiEventSystem* events = Events();
  UiCanvas* canvas = CurrentUIManager().Canvas();
  if (!events || !canvas || !CurrentUIManager().Root()) co_return;
  std::vector<UiSelectable*> controls;
  for (UiSelectable* s : CurrentUIManager().Root()->GetComponentsInChildren<UiSelectable>())
    if (s->GameObject()->ActiveInHierarchy() && s->GetComponent<UiRect>() &&
        !InDeveloperTools(s->GameObject()))
      controls.push_back(s);
  if (controls.empty()) co_return;
  UiSelectable* pick = controls[static_cast<size_t>(random_.Range(0, int(controls.size())))];
  glm::vec2 at = pick->GetComponent<UiRect>()->WorldRect().Center() * canvas->Scale();
  co_await Tap(*events, at);
}

Routine UITestMonkey::PressAnywhere() {
  ++counts_[1];
  if (AnswerAQuestion()) {
    co_await NextFrame{};
    co_return;
  }
  UiEventSystem* events = Events();
  if (!events) co_return;
  glm::vec2 at = RandomPixel(random_);
  co_await Tap(*events, at);
}

Routine UITestMonkey::Drag() {
  ++counts_[2];
  if (AnswerAQuestion()) {
    co_await NextFrame{};
    co_return;
  }
  UiEventSystem* events = Events();
  if (!events) co_return;
  glm::vec2 from = RandomPixel(random_);
  glm::vec2 to = RandomPixel(random_);
  if (!PressReaches(*events, from)) co_return;
  events->InjectPointerDown(-1, from);
  const int steps = random_.Range(2, 12);
  for (int i = 1; i <= steps; ++i) {
    co_await NextFrame{};
    events->InjectPointerMove(-1, from + (to - from) * (float(i) / float(steps)));
  }
  events->InjectPointerUp(-1, to);
  co_await NextFrame{};
}

Routine UITestMonkey::Back() {
  ++counts_[3];
  if (AnswerAQuestion()) {
    co_await NextFrame{};
    co_return;
  }
  // As the screen manager takes the back key: the alert first, else the screen in front once
  // it is shown and the UI takes input.
  Alert* alert = CurrentUIManager().IsInitialized() ? CurrentUIManager().GetAlert() : nullptr;
  ScreenController* active = CurrentUIManager().ActiveScreen();
  if (alert && alert->Shown()) {
    if (!alert->Fading()) alert->Positive();
  } else if (active && active->Shown() && CurrentUIManager().IsInputEnabled()) {
    active->OnHardwareBackPressed();
  }
  co_await NextFrame{};
}

Routine UITestMonkey::PauseAndResume() {
  ++counts_[4];
  Runtime* rt = Runtime::Current();
  if (!rt) co_return;
  rt->SetPaused(true);
  co_await Frames(random_.Range(1, 90));
  rt->SetPaused(false);
}

Routine UITestMonkey::RandomActions() {
  seed_ = FromEnvironment("MONKEY_SEED", Seed, std::numeric_limits<uint64_t>::max());
  const int actions = static_cast<int>(FromEnvironment("MONKEY_ACTIONS", Actions, 10000000));
  // The run is long by design. The runner's freeze watch counts the game's seconds (in a
  // headless run the virtual clock's, made of frames): it gets as many as the run's actions can
  // take, at least an hour, or as many as MONKEY_SECONDS gives, so that a longer run is not cut
  // off at the game's hour.
  if (TestsRunner* runner = TestsRunner::Running())
    runner->TestFreezedTimeMs = static_cast<int32_t>(
        FromEnvironment("MONKEY_SECONDS", static_cast<uint64_t>(FreezeSeconds(actions)),
                        std::numeric_limits<int32_t>::max()));
  random_.Seed(seed_);
  Log::Info(Format("Monkey: seed {0}, {1} actions", std::to_string(seed_), actions));
  co_await LoadLobbyHome();
  for (int i = 0; i < actions; ++i) {
    double roll = random_.Value();
    if (roll < 0.40) {
      co_await PressAControl();
    } else if (roll < 0.60) {
      co_await PressAnywhere();
    } else if (roll < 0.75) {
      co_await Drag();
    } else if (roll < 0.87) {
      co_await Back();
    } else if (roll < 0.90) {
      co_await PauseAndResume();
    } else {
      ++counts_[5];
      co_await Frames(random_.Range(1, 120));
    }
    if (i % 1000 == 999)
      Log::Info(Format("Monkey: {0} actions, scene {1}, screen {2}, locks {3}", i + 1,
                       CurrentUIManager().CurrentSceneName(),
                       CurrentUIManager().ActiveScreen()
                           ? CurrentUIManager().ActiveScreen()->GameObject()->Name()
                           : "-",
                       static_cast<int>(CurrentUIManager().InputLockCount())));
  }
  Log::Info(
      Format("Monkey: seed {6}: {0} control presses, {1} presses anywhere, {2} drags, {3} backs, "
             "{4} pauses, {5} waits",
             counts_[0], counts_[1], counts_[2], counts_[3], counts_[4], counts_[5],
             std::to_string(seed_)));
  // Whatever was under way settles; then nothing may hold the UI.
  co_await WaitFor(New<SettledWithoutInputLocks>());
}
