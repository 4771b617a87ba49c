// The frame of the tuning screens: the animation of their pages, the footer and the roots the
// pages are made under; it places the current car in the garage before the screen's work
// starts and, on closing, forgets the edited tunings and leads back to the upgrade categories.
// The gearbox and the suspension tuning screens load it from "Skeleton-TuningScreen".
//
// Lives with its screen. Main thread only.
#pragma once

#include "core/injector.h"
#include "engine/runtime/component.h"
#include "engine/runtime/delegate.h"
#include "engine/runtime/reflection.h"
#include "ui/screens/held_input_lock.h"

class EnvironmentManager;
class InputLock;
class Planimator;
class ScreenController;
class Settings;
class SuspensionManager;
class TuningFooter;
class TuningManager;
class UIManager;

class TuningScreenSkeleton : public Component {
  REFLECTED;

 public:
  static constexpr const char* Path = "upgrades/tuning/Skeleton-TuningScreen";

  Inject<::Settings> settings{this};
  Inject<UIManager> uiManager{this};
  Inject<TuningManager> tuningManager{this};
  Inject<SuspensionManager> suspensionManager{this};
  Inject<EnvironmentManager> environmentManager{this};

  Ref<Planimator> planimator;
  Ref<TuningFooter> Footer;
  Ref<SceneObject> GraphsRoot, TuningPanelRoot, TestdriveRoot, StatsRoot, PresetsRoot;

  void OnAwake();
  // Waits for a steady frame, places the current car, then calls back.
  void StartScreen(Callback<> onCarLoaded);
  void Open();
  bool IsBackButtonOverridden();
  // Plays `state` (at once when the skeleton has no such state), then calls back.
  void Play(const char* state, Callback<> onDone);
  void CloseScreen(ScreenController* screen, Callback<> onHidden = {});

 private:
  [[nodiscard]] Routine StartRoutineBody(Callback<> onCarLoaded);
  void LoadCar(Callback<> onCarLoaded);
  // Held while the car loads and while the screen slides out; they go with the skeleton.
  HeldInputLock startLock_;
  HeldInputLock closeLock_;
};
