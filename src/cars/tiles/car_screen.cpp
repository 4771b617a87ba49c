/*
 * Loads a car onto the podium behind an input lock and an optional indicator that covers the
 * change. LoadCar takes the lock and fills OnCarShownDelegate, and ShowCar fires that event once
 * the car stands there. The event starts DelayFadeOut, which removes the indicator and the loading
 * overlay before OnLoadingClosed lets the input go. The lock is passed along the whole chain, so
 * each load ends its own lock and not a newer one.
 */
#include "cars/tiles/car_screen.h"

#include "car_scene/garage/garage_camera_controllers.h"
#include "car_scene/garage/garage_camera_mover.h"
#include "car_scene/garage/garage_environment.h"
#include "cars/widgets/car_icon_loading.h"
#include "engine/runtime/awaitable.h"
#include "engine/runtime/optional_reference.h"
#include "ui/screens/loading.h"
#include "ui/screens/ui_manager.h"

REFLECT(CarScreen, ScreenController, OPTIONAL(loadingIndicator));

AbstractGarageEnvironment* CarScreen::Environment() const {
  return environmentManager ? environmentManager->GetAbstractGarageEnvironment() : nullptr;
}

bool CarScreen::IsLoadingCar() const {
  return loadCarInputLock_.Held();
}

void CarScreen::OnStart() {
  UpdateEnvironment();
}

void CarScreen::UpdateEnvironment() {
  AbstractGarageEnvironment* garage = Environment();
  if (!garage) return;
  if (GarageCarView* view = garage->viewCarController.get()) {
    view->SetEnabled(true);
    view->SetInitial();
  }
  if (GarageCameraMover* mover = garage->cameraMover.get()) mover->InstantDesired();
}

void CarScreen::LoadCar(Callback<> actionAfterLoad, const Ptr<wire::CarCustomBuild>& customBuild) {
  // A load under way gives its lock up at once; only the latest load's lock is held.
  loadCarInputLock_.Take(uiManager.get());
  Ptr<InputLock> lock(loadCarInputLock_.get());
  // Has to run before the action is added, since it clears the event and with it the actions of
  // earlier loads.
  ResetOnCarShownDelegate(lock);
  if (actionAfterLoad)
    OnCarShownDelegate +=
        {this, [action = std::move(actionAfterLoad)]() mutable { action.Fire(); }};
  CarIconLoading* indicator = loadingIndicator.get();
  if (!indicator) {
    ShowCar(customBuild);
    return;
  }
  indicator->Init(CurrentCar);
  // The car is swapped only once the indicator has faded in, so the change happens out of sight.
  indicator->FadeIn({{this, [this, customBuild] { ShowCar(customBuild); }}});
}

void CarScreen::ResetOnCarShownDelegate(const Ptr<InputLock>& inputLock) {
  OnCarShownDelegate.Clear();
  OnCarShownDelegate += {this, [this, inputLock] { StartRoutine(DelayFadeOut(inputLock)); }};
}

void CarScreen::ShowCar(const Ptr<wire::CarCustomBuild>& customBuild) {
  AbstractGarageEnvironment* garage = Environment();
  if (!garage || !CurrentCar) {
    // With nothing to show the event still fires; otherwise the fade-out would not start and the
    // input would stay locked.
    OnCarShownDelegate.Fire();
    return;
  }
  garage->ShowStockCar(CurrentCar, {{this, [this] { OnCarShownDelegate.Fire(); }}}, customBuild);
}

Routine CarScreen::DelayFadeOut(Ptr<InputLock> inputLock) {
  co_await EndOfFrame{};
  co_await EndOfFrame{};
  if (CarIconLoading* indicator = loadingIndicator.get()) {
    if (!co_await Called([indicator](Callback<> next) { indicator->FadeOut(std::move(next)); }))
      co_return;  // a newer load took the indicator over; its own fade-out lets the input go
  }
  Loading* loading = uiManager->GetLoading();
  if (loading && loading->Shown()) {
    loading->Hide({{this, [this, inputLock] { OnLoadingClosed(inputLock); }}});
  } else {
    OnLoadingClosed(inputLock);
  }
}

void CarScreen::OnLoadingClosed(const Ptr<InputLock>& inputLock) {
  if (inputLock && inputLock->IsValid()) inputLock->Unlock();
  // A late finish of an older load must not drop the lock a newer one has stored here.
  if (loadCarInputLock_.get() == inputLock.get()) loadCarInputLock_ = nullptr;
}
