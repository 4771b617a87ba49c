#include "automation/scenarios/ui_test_drift_tutorial.h"

#include "automation/test_registry.h"
#include "automation/wait_conditions.h"
#include "car_scene/car_drift_race.h"
#include "content/tracks/drift_track_plan.h"
#include "core/injector.h"
#include "drift/drift_manager.h"
#include "drift/hud/drift_hud.h"
#include "drift/hud/hud_tutorial.h"
#include "drift/race/drift_race_timer.h"
#include "drift/tracking/drift_race_tracker.h"
#include "drift/tutorial/drift_tutorial_race.h"
#include "engine/physics/rigidbody.h"
#include "engine/runtime/runtime.h"
#include "engine/runtime/scene_object.h"
#include "offline/offline_settings.h"
#include "player/profile.h"
#include "player/settings.h"
#include "ui/screens/screen_helpers.h"
#include "ui/screens/ui_manager.h"
#include "ui/text/localization.h"
#include "upgrades/tuning/suspension_manager.h"
#include "wire/InAppPurchaseOffer.h"
#include "wire/OfferType.h"
#include "wire/SpecialOffer.h"

class DriftOfferScreen;
class DriftTutorialPopupScreen;

REFLECT(UITestDriftTutorial, UITest);
UI_TEST_FIXTURE(UITestDriftTutorial)
UI_SET_UP(UITestDriftTutorial, Init)
UI_TESTS(UITestDriftTutorial, TestStage1, TestStage2, TestStage3)

namespace {

void Hold(const char* name) {
  SelectableExtensions::SimulatePointerDown(FindActiveObject(name));
}

void Release(const char* name) {
  SelectableExtensions::SimulatePointerUp(FindActiveObject(name));
}

// A control held down or let go only when that changes.
void HoldIf(const char* name, bool& held, bool want) {
  if (held == want) return;
  want ? Hold(name) : Release(name);
  held = want;
}

constexpr const char* kWindow = "Prefab-Window(Clone)";
constexpr const char* kPedal = "Control-Base-ACCELERATION_PEDAL";
constexpr const char* kLeft = "Control-Base-LEFT_ARROW";
constexpr const char* kRight = "Control-Base-RIGHT_ARROW";
// The free drive's pace, as the recorded rival drives the dock (m/s), the least turn towards
// the line that a player steers for (sine of the angle), and how long a drive may take (s of
// real time, inside the runner's limit for one scenario).
constexpr float kStraightSpeed = 17, kBendSpeed = 12, kSteerDeadBand = 0.1f;
constexpr double kFreeDriveLimit = 200;

DriftTutorialRace* StageRace() {
  Scene* scene = Runtime::Current() ? Runtime::Current()->ActiveScene() : nullptr;
  if (!scene) return nullptr;
  for (const auto& root : scene->Roots())
    if (root)
      for (DriftTutorialRace* race : root->GetComponentsInChildren<DriftTutorialRace>())
        return race;
  return nullptr;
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
  // The third prompt is the bonus ring's, and skipping it sends the player off to reach it.
  co_await AssertLabel("TutDialog/Message", Localize("Stage1_4_MessageBonusPoint"));
  co_await Press("Button-SkipMessage");
  co_await WaitFor(New<ObjectDisappeared>("TutDialog"));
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
  // The stage's end popup, not the one that sends a stage whose time ran out round again.
  co_await AssertLabel("Screen-DriftTutorialPopup/Dialog/Message",
                       Localize("Stage2_7_BigPopupFinish"));
}

void UITestDriftTutorial::SeedDriftOffer() {
  auto offer = New<wire::SpecialOffer>();
  offer->SetId("CareerOfferTest");
  offer->SetType(wire::OfferType::DRIFT);
  offer->SetExpirationTime(static_cast<int32_t>(settings->CurrentServerTimestamp() + 30000));
  auto purchase = New<wire::InAppPurchaseOffer>();
  auto ids = New<List<std::string>>();
  ids->Add("stv.driftoffer2");
  purchase->SetProductIds(ids);
  offer->SetInAppPurchaseOffer(purchase);
  offer->SetCodeName("labelCareerOffer2");
  settings->Profile()->SpecialOffers()->Add(offer);
}

Routine UITestDriftTutorial::DriveToTheTarget() {
  // As a player drives: on the throttle while the car is slower than the road ahead allows,
  // and on the arrow towards the centre line a second ahead, until the stage's end popup.
  const DriftTrackPlan plan = PlanDriftTrack(DriftLayout::Dock);
  const size_t points = plan.centre.size();
  bool pedal = true, left = false, right = false;
  double driven = 0;
  while (!FindActiveObject("btn-restart")) {
    if (driven > kFreeDriveLimit) {
      HoldIf(kLeft, left, false);
      HoldIf(kRight, right, false);
      Fail("The free drive did not reach its target in " + std::to_string(kFreeDriveLimit) + " s");
    }
    DriftTutorialRace* race = StageRace();
    CarDriftRace* car = race ? race->RaceCar() : nullptr;
    if (car && car->Body && points > 0) {
      const glm::vec3 at = car->GameObject()->Position();
      const glm::vec3 velocity = car->Body->Velocity();
      const float speed = glm::length(glm::vec2(velocity.x, velocity.z));
      size_t nearest = 0;
      float best = 1e30f;
      for (size_t i = 0; i < points; ++i) {
        const glm::vec2 d(plan.centre[i].x - at.x, plan.centre[i].z - at.z);
        if (glm::dot(d, d) < best) best = glm::dot(d, d), nearest = i;
      }
      float bend = 0;
      for (size_t k = 1; k <= 5; ++k)
        bend = std::max(bend, std::abs(plan.curvature[(nearest + k) % points]));
      const float allowed =
          kStraightSpeed - (kStraightSpeed - kBendSpeed) * std::min(1.0f, bend * 40);
      const glm::vec3 aim = plan.centre[(nearest + 2 + static_cast<size_t>(speed / 6)) % points];
      const glm::vec2 want = glm::vec2(aim.x - at.x, aim.z - at.z);
      const glm::vec2 going = speed > 1 ? glm::vec2(velocity.x, velocity.z) : want;
      const float turn =
          glm::length(want) > 0 && glm::length(going) > 0
              ? (going.x * want.y - going.y * want.x) / (glm::length(going) * glm::length(want))
              : 0;
      HoldIf(kPedal, pedal, speed < allowed);
      HoldIf(kLeft, left, turn > kSteerDeadBand);
      HoldIf(kRight, right, turn < -kSteerDeadBand);
    }
    co_await NextFrame{};
    driven += Time::unscaledDeltaTime();
  }
  HoldIf(kLeft, left, false);
  HoldIf(kRight, right, false);
}

Routine UITestDriftTutorial::TestStage3() {
  SeedDriftOffer();
  co_await LoadStage(3);
  co_await Press("Button-SkipMessage");
  co_await WaitFor(New<ObjectAppeared>(kPedal));
  Hold(kPedal);
  co_await WaitFor(New<ObjectDisappeared>("TutDialog"));
  co_await WaitFor(New<ObjectAppeared>("TutDialog"));
  co_await Press("Button-SkipMessage");
  suspensionManager->SetSuspensionTutorialShown(true);
  co_await AssertLabel("PlayerFullScore/Text-TotalScore", "0/1000");
  // The prompt took the controls away, and with them the finger on the throttle: the free
  // drive begins with a fresh press, and a player steers it to the target.
  Hold(kPedal);
  co_await DriveToTheTarget();
  co_await Press("btn-restart");
  co_await WaitScreenAppeared<DriftOfferScreen>();
}
