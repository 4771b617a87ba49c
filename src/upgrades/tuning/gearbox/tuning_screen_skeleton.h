// The frame of the tuning screens: the animation of their pages, the footer and the roots the
// pages are made under; it places the current car in the garage before the screen's work
// starts and, on closing, forgets the edited tunings and leads back to the upgrade categories.
// The gearbox and the suspension tuning screens load it from "Skeleton-TuningScreen".
//
// Lives with its screen. Main thread only.
#pragma once

#include <vector>

#include "core/injector.h"
#include "engine/runtime/component.h"
#include "engine/runtime/delegate.h"
#include "engine/runtime/reflection.h"
#include "ui/screens/held_input_lock.h"

class CarFactory;
class CarGarage;
class EnvironmentManager;
class InputLock;
class Planimator;
class ScreenController;
class UiSelectable;
class Settings;
class SuspensionManager;
class TuningFooter;
class TuningManager;
class UIManager;

class TuningScreenSkeleton : public Component {
  REFLECTED;

 public:
  static constexpr const char* Path = "upgrades/tuning/Skeleton-TuningScreen";

  // Makes `first` the control the screen's keys start from. While the keys are in use it takes
  // the choice at once, unless a control of the screen that they can still press holds it.
  static void KeysStartAt(ScreenController& screen, UiSelectable* first);

  Inject<::Settings> settings{this};
  Inject<UIManager> uiManager{this};
  Inject<TuningManager> tuningManager{this};
  Inject<SuspensionManager> suspensionManager{this};
  Inject<EnvironmentManager> environmentManager{this};
  Inject<CarFactory> carFactory{this};

  Ref<Planimator> planimator;
  Ref<TuningFooter> Footer;
  Ref<SceneObject> GraphsRoot, TuningPanelRoot, TestdriveRoot, StatsRoot, PresetsRoot;

  void OnAwake();
  // Waits for a steady frame, places the current car, then calls back.
  void StartScreen(Callback<> onCarLoaded);
  void Open();
  bool IsBackButtonOverridden();
  // Plays `state` (at once when the skeleton has no such state), then calls back. Once the
  // screen is closing nothing more plays: the callback runs at once. Out of sight (a screen
  // opened over this one) the state is put at its end and the callback runs at once too.
  void Play(const char* state, Callback<> onDone);
  // A state still playing as the screen goes out of sight ends at its last pose and calls back:
  // it would not play on under the screen above, and the input lock its page change holds
  // would keep that screen from taking a press.
  void FinishPlaying();
  // Slides the screen out with the input locked, then closes `screen` and opens the upgrade
  // categories. A second close while the first runs only adds its callback to the first's.
  void CloseScreen(ScreenController* screen, Callback<> onHidden = {});
  bool Closing() const { return closing_; }
  // Whether the car this skeleton brought in has its physics on, which the skeleton then
  // simulates each fixed step while it is in sight.
  bool SimulatesTheCar() const { return carPhysicsOn_ && IsActiveAndEnabled(); }

  void OnEnable() override;
  void OnDisable() override;
  void FixedUpdate() override;

 private:
  [[nodiscard]] Routine StartRoutineBody(Callback<> onCarLoaded);
  // Runs a wait that must go on while the screen is out of sight.
  void Wait(Routine routine);
  void LoadCar(Callback<> onCarLoaded);
  void PlayState(const char* state, Callback<> onDone);
  CarGarage* Car() const;
  // Switches the physics of the car brought in on or off, when it was switched on.
  void CarPhysics(bool on);
  // Held while the car loads and while the screen slides out; they go with the skeleton.
  HeldInputLock startLock_;
  HeldInputLock closeLock_;
  bool closing_ = false;
  // The skeleton brought the car in and switched its physics on (after a test race).
  bool carPhysicsOn_ = false;
  std::vector<Callback<>> onHidden_;
};
