#include "automation/scenarios/ui_test_drift_tutorial.h"

#include "automation/test_registry.h"
#include "automation/wait_conditions.h"
#include "car_scene/car_drift_race.h"
#include "core/injector.h"
#include "drift/drift_manager.h"
#include "drift/hud/drift_hud.h"
#include "drift/hud/hud_tutorial.h"
#include "drift/race/drift_race_timer.h"
#include "drift/tracking/drift_race_tracker.h"
#include "drift/tutorial/drift_tutorial_popup_screen.h"
#include "drift/tutorial/drift_tutorial_race.h"
#include "engine/runtime/runtime.h"
#include "player/settings.h"
#include "ui/screens/ui_manager.h"

REFLECT(UITestDriftTutorial, UITest);
UI_TEST_FIXTURE(UITestDriftTutorial)
UI_SET_UP(UITestDriftTutorial, Init)
UI_TEST(UITestDriftTutorial, TestStage1)

namespace {

constexpr const char* kWindow = "Canvas/DriftHud/Controls/Prefab-Window";
constexpr const char* kSkip = "Canvas/DriftTutorialHud/Root/TutDialog/Button-SkipMessage";

bool AtStep(TutorialSequence step) {
  DriftTutorialRace* race = FindActiveComponent<DriftTutorialRace>();
  return race && race->CurrentStep() == step;
}

}  // namespace

Routine UITestDriftTutorial::Init() {
  uiManager = DependencyInjector::Resolve<UIManager>();
  co_return;
}

Routine UITestDriftTutorial::TestStage1() {
  uiManager->LoadDriftRaceTutorial(1);
  co_await WaitScreenAppeared<DriftTutorialPopupScreen>();
  co_await Press("Screen-DriftTutorialPopup/Dialog/btn-restart");
  co_await WaitFor(New<ComponentAppeared<DriftHud>>());
  co_await WaitFor(New<Predicate>("the throttle prompt", [] {
    return AtStep(TutorialSequence::Stage1_2_MessageAccelerateControl);
  }));
  co_await Press(kWindow);
  co_await WaitFor(New<Predicate>("the steering prompt", [] {
    return AtStep(TutorialSequence::Stage1_3_MessageSteeringControl);
  }));
  co_await Press(kWindow);
  co_await WaitFor(New<Predicate>("the bonus ring's prompt", [] {
    return AtStep(TutorialSequence::Stage1_4_MessageBonusPoint);
  }));
  co_await Press(kSkip);
  co_await WaitFor(New<Predicate>("the drive to the ring",
                                  [] { return AtStep(TutorialSequence::Stage1_5_Race); }));
  co_await WaitFor(New<ObjectDisappeared>("Canvas/DriftTutorialHud/Root"));
  Check(Runtime::Current() && Runtime::Current()->TimeScale() == 1, "the race runs again");
}
