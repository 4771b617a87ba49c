// The gearbox tuning screen of the current car. Its main page holds the sliders and the two
// graphs; the footer opens the test-drive, stats and presets pages. The tuning service opens
// it on the main page (OpenMain), a tuning test race on the page that fits (OpenAfterRace).
// Leaving with unsaved changes asks whether to save them; it always ends on the upgrade
// categories. Every page change holds an input lock until its animation has finished.
// Main thread only.
#pragma once

#include <string>

#include "core/injector.h"
#include "engine/runtime/reflection.h"
#include "ui/screens/held_input_lock.h"
#include "ui/screens/screen_controller.h"
#include "wire/wire_fwd.h"

class TuningGearboxPanel;
class TuningGraphs;
class TuningManager;
class TuningPresets;
class TuningScreenSkeleton;
class UiSelectable;
class TuningStats;
class TuningTestdrive;

class TuningScreen : public ScreenController {
  REFLECTED;

 public:
  Inject<TuningManager> tuningManager{this};

  std::string graphsPrefab = "upgrades/tuning/Element-Tuning-Graphs";
  std::string slidersPrefab = "upgrades/tuning/Element-TuningGearboxPanel";
  std::string testdrivePrefab = "upgrades/tuning/Element-TuningTestdrive";
  std::string statsPrefab = "upgrades/tuning/Element-TuningStats";
  std::string presetsPrefab = "upgrades/tuning/Element-TuningPresets";

  // Opens the screen on its main page, or after a test race on the page that fits.
  static TuningScreen* Open();
  void OpenMain();
  void OpenAfterRace();
  // Loads the garage scene with this screen first, opened after a test race.
  static void LoadAfterRace();

  // The frame and the pages that are open; null for a page that is not.
  TuningScreenSkeleton* Skeleton() const;
  TuningGearboxPanel* SlidersPanel() const;
  TuningGraphs* Graphs() const;
  TuningTestdrive* Testdrive() const;
  TuningStats* Stats() const;
  TuningPresets* Presets() const;

  void OnBackPressed() override;
  void OpenTestdrive();
  void OpenStats();
  void OpenPresets();

 protected:
  void OnAwake() override;
  void OnStart() override;
  void SampleStart() override {}
  void AnimateShow(Callback<> done) override { done.Fire(); }
  void AnimateHide(Callback<> done) override { done.Fire(); }
  void OnHide() override;
  void OnDisable() override;

 private:
  void OnCarLoaded();
  void LoadMain(SceneObject* pageToDestroy, Callback<> whenFinished);
  void TakeTuning(const Ptr<wire::GearboxTuning>& tuning, SceneObject* page);
  template <class T>
  T* MakePage(const std::string& path, SceneObject* root);
  void ClosePage(SceneObject* page, Callback<> whenFinished = {});
  void Close();
  // The control a page's keys and pad start from.
  void Focus(UiSelectable* first);
  // Makes the control above the sliders' list the screen's choice while the mouse is in use.
  void StartFromAboveTheList();

  Ref<TuningScreenSkeleton> skeleton_;
  bool loadMain_ = false;
  bool loadStats_ = false;
  bool carLoaded_ = false;
  Ref<TuningGraphs> graphs_;
  Ref<TuningGearboxPanel> slidersPanel_;
  Ref<TuningTestdrive> testdrive_;
  Ref<TuningStats> tuningStats_;
  Ref<TuningPresets> presets_;
  // Held while a page slides in; it goes with the screen if the screen goes first. A screen
  // switched off mid-slide (a page begun under a popup, then a whole-view screen over both)
  // ends the page change first, so that neither the lock nor a half-changed page is left.
  HeldInputLock pageLock_;
};
