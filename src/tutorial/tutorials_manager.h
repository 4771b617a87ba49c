#pragma once

// The service through which the game starts, queries and ends tutorials. A tutorial of a type
// walks the player through numbered stages: each stage frames controls of the current screen
// (found by the element getter), may show a message, and waits for a press on a framed
// control; then the next stage is shown. The stage after the last one has neither elements nor
// a record, which ends the tutorial; its completion is reported to the server (operation 156)
// and kept in the profile's completed set.
//
// Lifetime: TutorialsSetUp on the UI root makes one and replaces the previous manager; before
// that (and without a view) the manager answers queries but starts nothing.

#include <cstdint>
#include <set>

#include "core/injector.h"
#include "engine/runtime/delegate.h"
#include "engine/runtime/reflection.h"
#include "tutorial/tutorial_elements_getter.h"
#include "wire/TutorialType.h"

class ApplicationEventDispatcher;
class Client;
class EnvironmentManager;
class ITutorialAnalytics;
class ITutorialFlow;
class Scene;
class Settings;
class TutorialStagesSettings;
class TutorialView;
class UIManager;

class TutorialsManager : public Object {
  REFLECTED;

 public:
  // The settings root and the client are looked up when used: the UI root that makes the
  // manager is built before the data folders and the server link exist (in tests, too).
  Inject<UIManager> uiManager{this};
  Inject<ApplicationEventDispatcher> applicationEventDispatcher{this};

  TutorialsManager();
  ~TutorialsManager() override;

  // Keeps the overlay and the top panel, and makes the flow and the element getters.
  void Init(TutorialView* view, SceneObject* topPanel);

  // Starts the type at `startStage`, or continues it when it is the paused current tutorial
  // (stage and after-action then stay as they were). False when the type is disabled or may
  // not run now.
  bool StartTutorial(wire::TutorialType type, int32_t startStage = 0,
                     Callback<> actionAfterTutorial = {});
  bool CanStartTutorial(wire::TutorialType type);
  // Ends whatever runs and starts the type without any check.
  bool ForceStartTutorial(wire::TutorialType type, int32_t startStage = 0);

  bool IsTutorialActive() const;
  bool IsTutorialActiveByType(wire::TutorialType type) const;
  bool IsTutorialCompleted(wire::TutorialType type);
  // Only while a tutorial is active.
  bool IsPaused() const;
  wire::TutorialType CurrentTutorialType() const;
  int32_t CurrentStage() const;

  // Hides the overlay and reports the type complete; the tutorial stays current until the
  // server confirms (the first career race is reported by its race instead).
  void EndTutorial();
  void EndTutorialIfNeed();
  // Reports a type as completed; nothing is sent (and the callback not called) when it is.
  void EndTutorial(wire::TutorialType type, Callback<> callback);
  // Ends the flow's tutorial without a report; its after-action fires.
  void CompleteTutorial();
  void SkipStage();
  void SetSpecificStage(int32_t stage);
  void PauseTutorial();
  void LockInput();
  void UnlockInput();
  void HideTutorialView();
  void AddTutorialAction(Event<TutorialElement*>::Handler action);
  void RemoveTutorialAction(const Object* owner);

  // The type's settings say it may start at all.
  static bool IsTutorialEnabled(wire::TutorialType type);

  TutorialView* View() const;
  ITutorialFlow* Flow() const;

 protected:
  void PostConstruct();
  void Dispose();
  // Tells the server that the type is completed (the offline world marks the profile itself);
  // `onSuccess` runs once the answer's profile is applied, `onRefused` (may be absent) when the
  // server refuses it, before the server link's error handling tells the player.
  virtual void SendTutorialComplete(wire::TutorialType type, Callback<> onSuccess,
                                    Callback<> onRefused);

 private:
  void MakeFlow();
  void ReportCompleted(wire::TutorialType type, Callback<> callback, Callback<> onRefused);
  bool StartCurrent(wire::TutorialType type);
  void HandleCurrentStage();
  void OnActiveScreenGotten(SceneObject* screen);
  void HandleTutorialElements(const TutorialElementsAnswer& elements);
  void OnTutorialElementInteracted(TutorialElement* element);
  void KeepTheRingOn(TutorialElement* element);
  void OnSceneUnloading(Scene* scene);
  void Detach();

  Ptr<ITutorialFlow> tutorialFlow_;
  Ref<TutorialView> tutorialView_;
  Ptr<ActiveScreenGetter> activeScreenGetter_;
  Ptr<TutorialElementsGetter> tutorialElementsGetter_;
  Ptr<ITutorialAnalytics> tutorialAnalytics_;
  Ptr<TutorialStagesSettings> currentTutorialStagesSettings_;
  // Each lookup's number: an answer to an older one (the tutorial ended meanwhile) is dropped.
  uint64_t lookup_ = 0;
  // Types stopped because a stage found nothing to point at: they do not start again while this
  // manager lives, or every screen that offers them would stop them again.
  std::set<wire::TutorialType> stranded_;
};

// On the UI root: makes the tutorials manager for its overlay once, and goes.
class TutorialsSetUp : public Component {
  REFLECTED;

 public:
  Ref<TutorialView> tutorialView;
  Ref<SceneObject> topPanel;

 protected:
  void Awake() override;
};

// -------------------------------------------------------------------------------------------------
// How it fits together: Tutorials (`src/tutorial/`; `assets/ui/tutorial/`,
// `assets/GameplaySettings/Tutorial/`).
//
// - `TutorialsManager` (a service) starts, continues, pauses and ends tutorials by
//   `wire::TutorialType`. `TutorialsSetUp` on the UI root makes it for the root's overlay
//   ("Canvas/Tutorial", `ui/tutorial/tutorial_view`) and replaces the previous one; before that the
//   manager answers queries but starts nothing. One tutorial is current at a time (`TutorialFlow`);
//   a paused one continues when its type is started again.
// - A type's stages are a `TutorialStagesSettings` asset,
//   "GameplaySettings/Tutorial/<TYPE>-Settings", or its "on"/"off" copy as
//   `TutorialRemoteConfigManager`'s switch picks it; `isEnable` false or no asset means the type
//   never starts. `TutorialRestrictions` adds the version gate (a player registered with an older
//   client counts the type as completed), the profile's completed set
//   (`Profile::CompletedTutorialsValidator`, rebuilt from every update that carries the bits) and
//   each type's rule of progress.
// - A stage's controls come from the screen's `BunchOfTutorialElements` (paths by type and stage),
//   then the top panel's, then the type's `DynamicElements` finder (lobby event tiles are found as
//   "EventTile-<EVENT TYPE>" and the lobby shows their page; career and car-series tiles by their
//   screens; `Poll` looks again every interval or frame until the control exists, as the real-time
//   bet's seasons tile and the underground tutorial's lobby button are looked for). A control is a
//   `TutorialElement` (`TutorialButton`, `TutorialToggle`, `TutorialClickableElement`); a finder
//   gives a control that has none a button element.
// - The view holds one input lock while a stage is shown. An activated element's canvas group
//   ignores its parents' groups (`CanvasGroup::ignoreParentGroups`), and the input module still
//   offers presses while such a group exists, so only the framed controls react; the frames'
//   darkening takes no presses. Scene unloading clears the overlay and its lock, and pauses a
//   tutorial that was showing a stage: starting its type again continues it there.
// - The stage after the last has neither record nor controls: the manager reports the type
//   (operation 156) and keeps the tutorial current until the answer (a lost answer is retried by
//   the server link; a refused one is told by it and lets the tutorial go, not to start again in
//   this game); in the offline world the manager sets the profile's bit itself. A stage with a
//   record but no control to press stops the tutorial without a report rather than leave the UI
//   locked.
// - `UITestTutorials` runs the first career race's tutorial through the lobby and career screens
//   (`TestsRunner::SavePictureOf` takes a picture of each stage with `--screenshots`).
