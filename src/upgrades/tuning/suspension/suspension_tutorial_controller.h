// The suspension tutorial over the suspension tuning screen: nine stages that walk a new player
// through choosing the category of the gifted upgrade, installing it from the upgrade popup,
// turning the front lock to its end and saving. Each stage is an overlay of the template that
// leaves the control it points at free to press; stages 1, 2 and 6 move on with their own button
// or back, and the last one's button ends the tutorial. The screen makes the controller after a
// short delay and shows the stages as the player goes; it destroys itself when finished.
// Main thread only.
#pragma once

#include <vector>

#include "core/injector.h"
#include "engine/runtime/component.h"
#include "engine/runtime/delegate.h"
#include "engine/runtime/reflection.h"

class SuspensionManager;
class SuspensionTypeView;
class SystemTools;
class UIManager;
class UiButton;
class UiSelectable;
class UiSlider;

class SuspensionTuningTutorialController : public Component {
  REFLECTED;

 public:
  static constexpr const char* Path = "upgrades/tuning/SuspensionTutorial";

  Inject<SuspensionManager> suspensionManager{this};
  Inject<UIManager> uiManager{this};
  Inject<SystemTools> systemTools{this};

  Ref<SceneObject> suspensionTutorialStage1, suspensionTutorialStage2, suspensionTutorialStage3,
      suspensionTutorialStage4, suspensionTutorialStage5, suspensionTutorialStage6,
      suspensionTutorialStage7, suspensionTutorialStage8, suspensionTutorialStage9;
  Ref<SceneObject> upgradeDetailMaskStage5;
  Ref<UiButton> finishTutorialButton;
  Ref<SceneObject> categoryMaskTransform, upgradeMaskTransform;

  // Raised by the finish button before the controller's own end.
  Event<> OnFinishRequested;

  void Init(const std::vector<SuspensionTypeView*>& categoryViews, UiButton* upgradeButton,
            UiButton* saveButton, UiSlider* frontLockSlider);
  int CurrentStageIndex() const { return currentStageIndex_; }

  // The stages; the overlays' own buttons call the first ones.
  void ShowStage2();
  void ShowStage3();
  void ShowStage4();
  void ShowStage5(SceneObject* tutorialTile);
  void ShowStage6();
  void ShowStage7();
  void ShowStage8();
  void ShowStage9();
  // Back while the tutorial runs: stage 1 goes to 2, 2 to 3, 6 to 7; elsewhere nothing.
  void OnBack();
  // The finish button: the screen's end first, then the controller's.
  void FinishTutorial();
  void ShowStage1();

 private:
  SceneObject* Stage(int index) const;
  void Show(int index, SceneObject* gamepadTarget);
  // Moves a stage's frame over the control it points at.
  void MoveOver(SceneObject* mask, SceneObject* target);

  Ref<SceneObject> currentStage_;
  int currentStageIndex_ = 0;
  Ref<SceneObject> categoryViewSelectable_;
  Ref<UiButton> upgradeButton_, saveButton_;
  Ref<UiSlider> frontLockSlider_;
};
