#include "cars/tiles/car_screen.h"

#include "car_scene/garage/garage_camera_controllers.h"
#include "car_scene/garage/garage_camera_mover.h"
#include "car_scene/garage/garage_environment.h"
#include "ui/screens/loading.h"
#include "ui/screens/ui_manager.h"

REFLECT(CarScreen, ScreenController);

AbstractGarageEnvironment* CarScreen::Environment() const {
  return environmentManager ? environmentManager->GetAbstractGarageEnvironment() : nullptr;
}

bool CarScreen::IsLoadingCar() const {
  return loadCarInputLock_ && loadCarInputLock_->IsValid();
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
  if (IsLoadingCar()) loadCarInputLock_->Unlock();
  loadCarInputLock_ = uiManager->LockInput();
  ResetOnCarShownDelegate(loadCarInputLock_);
  if (actionAfterLoad)
    OnCarShownDelegate +=
        {this, [action = std::move(actionAfterLoad)]() mutable { action.Fire(); }};
  // TODO(CarIconLoading): the car's loading indicator fades in (0.2 s) before the car is shown.
  ShowCar(customBuild);
}

void CarScreen::ResetOnCarShownDelegate(const Ptr<InputLock>& inputLock) {
  OnCarShownDelegate.Clear();
  OnCarShownDelegate += {this, [this, inputLock] { StartRoutine(DelayFadeOut(inputLock)); }};
}

void CarScreen::ShowCar(const Ptr<wire::CarCustomBuild>& customBuild) {
  AbstractGarageEnvironment* garage = Environment();
  if (!garage || !CurrentCar) {
    OnCarShownDelegate.Fire();
    return;
  }
  garage->ShowStockCar(CurrentCar, {{this, [this] { OnCarShownDelegate.Fire(); }}}, customBuild);
}

Routine CarScreen::DelayFadeOut(Ptr<InputLock> inputLock) {
  co_await EndOfFrame{};
  co_await EndOfFrame{};
  // TODO(CarIconLoading): the loading indicator fades out (0.5 s).
  Loading* loading = uiManager->GetLoading();
  if (loading && loading->Shown()) {
    loading->Hide({{this, [this, inputLock] { OnLoadingClosed(inputLock); }}});
  } else {
    OnLoadingClosed(inputLock);
  }
}

void CarScreen::OnLoadingClosed(const Ptr<InputLock>& inputLock) {
  if (inputLock && inputLock->IsValid()) inputLock->Unlock();
}
