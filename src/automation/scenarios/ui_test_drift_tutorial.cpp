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
#include "offline/offline_settings.h"
#include "player/profile.h"
#include "player/settings.h"
#include "shop/offers/career_offer_screen.h"
#include "ui/screens/screen_helpers.h"
#include "ui/screens/ui_manager.h"
#include "upgrades/tuning/suspension_manager.h"
#include "wire/InAppPurchaseOffer.h"
#include "wire/OfferType.h"
#include "wire/SpecialOffer.h"

REFLECT(UITestDriftTutorial, UITest);
UI_TEST_FIXTURE(UITestDriftTutorial)
UI_SET_UP(UITestDriftTutorial, Init)
UI_TEST(UITestDriftTutorial, TestStage1)
UI_TEST(UITestDriftTutorial, TestStage2)

namespace {

constexpr const char* kWindow = "Prefab-Window(Clone)";
constexpr const char* kPedal = "Control-Base-ACCELERATION_PEDAL";
constexpr const char* kLeft = "Control-Base-LEFT_ARROW";
constexpr const char* kRight = "Control-Base-RIGHT_ARROW";

void Hold(const char* name) {
  SelectableExtensions::SimulatePointerDown(FindActiveObject(name));
}

void Release(const char* name) {
  SelectableExtensions::SimulatePointerUp(FindActiveObject(name));
}

}  // namespace

Routine UITestDriftTutorial::Init() {
  uiManager = DependencyInjector::Resolve<UIManager>();
  settings = Cast<OfflineSettings>(DependencyInjector::Resolve<Settings>());
  if (!settings) Fail("The settings are not offline mode's");
  // In offline mode the suspension service is the offline one.
  suspensionManager = DependencyInjector::Resolve<SuspensionManager>();
  co_return;
}

Routine UITestDriftTutorial::LoadStage(int stage) {
  uiManager->LoadDriftRaceTutorial(stage);
  co_await WaitScreenAppeared<DriftTutorialPopupScreen>();
  co_await Press("btn-restart");
  co_await WaitFor(New<ComponentAppeared<DriftHud>>());
}

Routine UITestDriftTutorial::TestStage1() {
  co_await LoadStage(1);
  // The throttle's and the steering's prompts are taken by a press on their highlighted
  // controls, the bonus ring's by its skip button.
  co_await Press(kWindow);
  co_await Press(kWindow);
  co_await Press("Button-SkipMessage");
}

Routine UITestDriftTutorial::TestStage2() {
  co_await LoadStage(2);
  co_await WaitFor(New<ObjectAppeared>(kPedal));
  Hold(kPedal);
  co_await WaitFor(New<ObjectDisappeared>("Message"));
  co_await WaitFor(New<ObjectAppeared>("Message"));
  Hold(kLeft);
  co_await WaitFor(New<ObjectDisappeared>("Message"));
  co_await WaitFor(New<ObjectAppeared>("TutDialog"));
  co_await Press("Button-SkipMessage");
  co_await WaitFor(New<ObjectAppeared>("TutDialog"));
  Hold(kPedal);
  Hold(kLeft);
  co_await WaitFor(New<ObjectDisappeared>("TutDialog"));
  co_await WaitFor(New<ObjectAppeared>("TutDialog"));
  Release(kLeft);
  Hold(kRight);
  co_await WaitFor(New<ObjectDisappeared>("TutDialog"));
  co_await WaitFor(New<ObjectAppeared>("btn-restart"));
}
