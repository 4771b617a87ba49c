#include "upgrades/tuning/gearbox/tuning_screen_skeleton.h"

#include "car_scene/car_factory.h"
#include "car_scene/garage/car_garage.h"
#include "car_scene/garage/garage_environment.h"
#include "core/application_event_dispatcher.h"
#include "core/injector.h"
#include "engine/runtime/routine.h"
#include "engine/runtime/runtime.h"
#include "engine/ui/ui_controls.h"
#include "player/player_cars.h"
#include "player/profile.h"
#include "player/settings.h"
#include "ui/canvas/canvas_input_module.h"
#include "ui/screens/loading.h"
#include "ui/screens/screen_controller.h"
#include "ui/screens/ui_manager.h"
#include "ui/widgets/planimator.h"
#include "upgrades/screens/upgrade_categories_screen.h"
#include "upgrades/tuning/gearbox/tuning_footer.h"
#include "upgrades/tuning/suspension_manager.h"
#include "upgrades/tuning/tuning_manager.h"

REFLECT(TuningScreenSkeleton, Component, FIELD(planimator), REQUIRED(Footer), FIELD(GraphsRoot),
        FIELD(TuningPanelRoot), FIELD(TestdriveRoot), FIELD(StatsRoot), FIELD(PresetsRoot));

namespace {
[[nodiscard]] Routine AfterRealSeconds(float seconds, Callback<> then) {
  co_await RealSeconds{seconds};
  then.Fire();
}
}  // namespace

void TuningScreenSkeleton::KeysStartAt(ScreenController& screen, UiSelectable* first) {
  if (!first) return;
  screen.SelectedItem = first->GameObject();
  Ptr<UIManager> ui = DependencyInjector::Resolve<UIManager>();
  CanvasInputModule* input = ui ? ui->InputModule() : nullptr;
  if (!input || !input->KeysInUse()) return;
  SceneObject* now = input->Selected();
  const bool usable = now && now->ActiveInHierarchy() && input->IsRaycastable(now);
  bool mine = false;
  for (SceneObject* o = now; o && !mine; o = o->Parent()) mine = o == screen.GameObject();
  if (!usable || !mine) input->SetSelected(first->GameObject());
}

void TuningScreenSkeleton::OnAwake() {
  if (planimator->ContainsState("Hide")) planimator->Sample01("Hide", 0);
  if (TuningFooter* f = Footer.get()) f->SampleStart();
}

void TuningScreenSkeleton::Play(const char* state, Callback<> onDone) {
  // A page that a late callback opens (the car placed after the player already pressed back)
  // must not take the hide's place: the hide's end frees the input and leaves the screen.
  if (closing_) {
    onDone.Fire();
    return;
  }
  PlayState(state, std::move(onDone));
}

void TuningScreenSkeleton::PlayState(const char* state, Callback<> onDone) {
  Planimator* p = planimator.get();
  if (!p || !p->ContainsState(state)) {
    onDone.Fire();
    return;
  }
  if (!GameObject()->ActiveInHierarchy()) {
    p->Sample01(state, 1);
    onDone.Fire();
    return;
  }
  p->Play(state, std::move(onDone));
}

void TuningScreenSkeleton::FinishPlaying() {
  Planimator* p = planimator.get();
  if (!p || !p->Playing()) return;
  p->Sample01(p->CurrentStateName(), 1);
  p->Stop();
}

void TuningScreenSkeleton::StartScreen(Callback<> onCarLoaded) {
  // The car may be placed after the player has already left: the pages then stay unmade.
  Callback<> unlessClosing{{this, [this, onCarLoaded] {
                              if (!closing_) onCarLoaded.Fire();
                            }}};
  // The waits run on the dispatcher: a screen opened over this one (the shop from the top bar)
  // switches the skeleton off, which would stop a routine of its own, and the car would never
  // be reported nor the start's input lock let go.
  Wait(StartRoutineBody(std::move(unlessClosing)));
}

void TuningScreenSkeleton::Wait(Routine routine) {
  if (auto dispatcher = DependencyInjector::Resolve<ApplicationEventDispatcher>())
    dispatcher->StartCoroutine(std::move(routine));
}

Routine TuningScreenSkeleton::StartRoutineBody(Callback<> onCarLoaded) {
  // The screen's first frames are slow ones (the pages' templates); the car waits for a steady
  // frame, with the input locked, so that its set-up is not what the player sees stutter.
  startLock_.Take(uiManager.get());
  for (int i = 0; i < 30; ++i) {
    co_await NextFrame{};
    Runtime* rt = Runtime::Current();
    if (i >= 2 && (!rt || rt->UnscaledDeltaTime() < 1.0 / 20)) break;
  }
  startLock_.Release();
  if (IsDestroyed()) co_return;
  LoadCar(std::move(onCarLoaded));
}

void TuningScreenSkeleton::LoadCar(Callback<> onCarLoaded) {
  AbstractGarageEnvironment* env =
      environmentManager ? environmentManager->GetAbstractGarageEnvironment() : nullptr;
  const auto& profile = settings ? settings->Profile() : nullptr;
  Ptr<PlayerCar> car = profile && profile->PlayerCars ? profile->PlayerCars->CurrentCar() : nullptr;
  if (!env || env->CurrentPlayerCar() || !car) {
    onCarLoaded.Fire();
    return;
  }
  Ref<AbstractGarageEnvironment> envRef(env);
  env->ShowPlayerCar(car, {{this, [this, envRef, onCarLoaded] {
                              if (envRef && envRef->CurrentCar()) {
                                envRef->CurrentCar()->EnablePhysics(true);
                                carPhysicsOn_ = true;
                              }
                              Loading* loading = uiManager ? uiManager->GetLoading() : nullptr;
                              Callback<> report{{this, [this, onCarLoaded] {
                                                   Wait(AfterRealSeconds(0.3f, onCarLoaded));
                                                 }}};
                              if (loading)
                                loading->Hide(std::move(report));
                              else
                                report.Fire();
                            }}});
}

CarGarage* TuningScreenSkeleton::Car() const {
  AbstractGarageEnvironment* env =
      environmentManager ? environmentManager->GetAbstractGarageEnvironment() : nullptr;
  return env ? env->CurrentCar() : nullptr;
}

void TuningScreenSkeleton::CarPhysics(bool on) {
  if (!carPhysicsOn_) return;
  if (CarGarage* car = Car()) car->EnablePhysics(on);
}

// A car whose physics is on stands on its wheels only while the car simulation runs; without it
// the body falls through the podium. The garage screen's car preview runs it for the car it
// shows, but a garage made anew on this screen has none, so the skeleton runs it while it is in
// sight, and holds the car still while it is not (a screen over it, the categories after it).
void TuningScreenSkeleton::FixedUpdate() {
  if (carPhysicsOn_ && carFactory && Car()) carFactory->Simulator().Step();
}

void TuningScreenSkeleton::OnEnable() {
  CarPhysics(true);
}

void TuningScreenSkeleton::OnDisable() {
  CarPhysics(false);
}

void TuningScreenSkeleton::Open() {
  if (Footer) Footer->OpenMenu();
}

bool TuningScreenSkeleton::IsBackButtonOverridden() {
  return Footer && Footer->OverrideBackButton();
}

void TuningScreenSkeleton::CloseScreen(ScreenController* screen, Callback<> onHidden) {
  onHidden_.push_back(std::move(onHidden));
  if (closing_) return;
  closing_ = true;
  closeLock_.Take(uiManager.get());
  if (tuningManager) tuningManager->Clear();
  if (suspensionManager) suspensionManager->FlushTuning();
  Ref<ScreenController> owner(screen);
  Ptr<UIManager> ui = uiManager.ptr();
  auto finish = [this, owner, ui] {
    closeLock_.Release();
    std::vector<Callback<>> hidden = std::move(onHidden_);
    onHidden_.clear();
    for (Callback<>& c : hidden) c.Fire();
    if (!owner) return;
    owner->CloseScreen({{Keep{ui}, [ui] {
                           if (ui) ui->Open<UpgradeCategoriesScreen>();
                         }}});
  };
  if (Footer) Footer->Hide();
  PlayState("Hide", {{this, finish}});
}
