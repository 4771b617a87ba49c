#pragma once

// The base of screens that show one catalogue car at a time on a garage-type scene's podium.
// A load holds one input lock from its start until the car stands there and the screen's
// loading overlay is gone; a new load releases the lock of one still under way.
//
//   CurrentCar = car;
//   LoadCar({{this, [this] { AfterLoad(); }}});   // AfterLoad runs once the car is shown

#include "core/injector.h"
#include "engine/runtime/delegate.h"
#include "engine/runtime/routine.h"
#include "player/catalogue/cars.h"
#include "ui/screens/held_input_lock.h"
#include "ui/screens/screen_controller.h"

class AbstractGarageEnvironment;
class CarIconLoading;
class EnvironmentManager;
class InputLock;
namespace wire {
class CarCustomBuild;
}

class CarScreen : public ScreenController {
  REFLECTED;

 public:
  Inject<::EnvironmentManager> environmentManager{this};
  // Set from the template when the screen has one: it stands in the car's place while loading.
  Ref<CarIconLoading> loadingIndicator;

  // The car the next load shows; set by the derived screen.
  Ptr<Cars::Car> CurrentCar;
  // Called once the loaded car is shown; a new load starts it again with its own action.
  Event<> OnCarShownDelegate;

  // Shows CurrentCar (with the build, when one is given) and then runs actionAfterLoad.
  void LoadCar(Callback<> actionAfterLoad = {}, const Ptr<wire::CarCustomBuild>& customBuild = {});
  // Whether a load holds the input.
  bool IsLoadingCar() const;
  AbstractGarageEnvironment* Environment() const;

 protected:
  void OnStart() override;
  void UpdateEnvironment();

 private:
  void ShowCar(const Ptr<wire::CarCustomBuild>& customBuild);
  void ResetOnCarShownDelegate(const Ptr<InputLock>& inputLock);
  [[nodiscard]] Routine DelayFadeOut(Ptr<InputLock> inputLock);
  void OnLoadingClosed(const Ptr<InputLock>& inputLock);

  HeldInputLock loadCarInputLock_;  // let go with the screen, whatever the load's state
};
