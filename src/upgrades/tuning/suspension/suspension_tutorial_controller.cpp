/*
 * Runs the tutorial's overlays as a small state machine in which Show is the one place that
 * switches stages. Init stores the controls to point at, places the category frame and hides every
 * stage, so it comes before any ShowStage call. The frames of stages 4 and 5 are placed when those
 * stages are shown. currentStageIndex_ steers OnBack and guards the last stage, and FinishTutorial
 * takes it back to 0 before the object is destroyed.
 */
#include "upgrades/tuning/suspension/suspension_tutorial_controller.h"

#include "core/device/system_tools.h"
#include "engine/runtime/scene_object.h"
#include "engine/ui/ui_canvas.h"
#include "engine/ui/ui_controls.h"
#include "engine/ui/ui_event_system.h"
#include "engine/ui/ui_rect.h"
#include "lobby/popups/popups_manager.h"
#include "ui/screens/ui_manager.h"
#include "upgrades/tuning/suspension/suspension_tuning_panel.h"
#include "upgrades/tuning/suspension_manager.h"

REFLECT(SuspensionTuningTutorialController, Component, FIELD(suspensionTutorialStage1),
        FIELD(suspensionTutorialStage2), FIELD(suspensionTutorialStage3),
        FIELD(suspensionTutorialStage4), FIELD(suspensionTutorialStage5),
        FIELD(suspensionTutorialStage6), FIELD(suspensionTutorialStage7),
        FIELD(suspensionTutorialStage8), FIELD(suspensionTutorialStage9),
        FIELD(upgradeDetailMaskStage5), FIELD(finishTutorialButton), FIELD(categoryMaskTransform),
        FIELD(upgradeMaskTransform), METHOD(ShowStage2), METHOD(ShowStage3), METHOD(ShowStage7),
        METHOD(FinishTutorial));

// Stages count from 1. Index 0, the state before the first stage and after the end, gives null.
SceneObject* SuspensionTuningTutorialController::Stage(int index) const {
  const Ref<SceneObject>* stages[] = {
      &suspensionTutorialStage1, &suspensionTutorialStage2, &suspensionTutorialStage3,
      &suspensionTutorialStage4, &suspensionTutorialStage5, &suspensionTutorialStage6,
      &suspensionTutorialStage7, &suspensionTutorialStage8, &suspensionTutorialStage9};
  return index >= 1 && index <= 9 ? stages[index - 1]->get() : nullptr;
}

// Does nothing when the mask, the target or the root has no rectangle, so a missing control leaves
// the frame where the template put it.
void SuspensionTuningTutorialController::MoveOver(SceneObject* mask, SceneObject* target) {
  auto* rect = mask ? mask->GetComponent<UiRect>() : nullptr;
  auto* over = target ? target->GetComponent<UiRect>() : nullptr;
  auto* root = GameObject() ? GameObject()->GetComponent<UiRect>() : nullptr;
  if (!rect || !over || !root) return;
  // A stage is still hidden when its frame is moved, so it has no place of its own yet: every
  // stage stretches over the tutorial's root, whose place is measured instead, once the layout
  // has caught up with the screen the tutorial has just been put on.
  if (UiCanvas* canvas = root->Canvas()) canvas->Rebuild();
  const ui::Rect where = over->WorldRect();
  const ui::Rect frame = root->WorldRect();
  // The frame rings its control, 12 units out on each side.
  rect->anchor = Anchor::center;
  // A control 80 by 40 gets a frame of 104 by 64.
  rect->SetSize({where.x1 - where.x0 + 24, where.y1 - where.y0 + 24});
  // The position is an offset between centres, which fits the centre anchor set above: a control
  // centred at 140, 60 under a root centred at 400, 300 gives -260, -240.
  rect->SetPos(where.Center() - frame.Center());
}

void SuspensionTuningTutorialController::Init(const std::vector<SuspensionTypeView*>& categoryViews,
                                              UiButton* upgradeButton, UiButton* saveButton,
                                              UiSlider* frontLockSlider) {
  // Injection comes first, since the choice of category below asks suspensionManager.
  DependencyInjector::InjectObject(*this);
  upgradeButton_ = upgradeButton;
  saveButton_ = saveButton;
  frontLockSlider_ = frontLockSlider;
  const auto type = suspensionManager ? suspensionManager->GetTutorialItemType()
                                      : wire::SuspensionTuningType::LOCK_KIT;
  for (SuspensionTypeView* view : categoryViews) {
    if (view && view->type == type) {
      categoryViewSelectable_ = view->GameObject();
      break;
    }
  }
  MoveOver(categoryMaskTransform.get(), categoryViewSelectable_.get());
  // No stage is left visible here; the caller starts the tutorial with ShowStage1.
  for (int i = 1; i <= 9; ++i)
    if (SceneObject* stage = Stage(i)) stage->SetActive(false);
}

// Hides the old overlay before showing the new one. The index is recorded even if the stage's
// object is unset, so OnBack and the guards keep working. A null gamepadTarget leaves the focus
// where it is.
void SuspensionTuningTutorialController::Show(int index, SceneObject* gamepadTarget) {
  if (currentStage_) currentStage_->SetActive(false);
  currentStage_ = Stage(index);
  currentStageIndex_ = index;
  if (currentStage_) currentStage_->SetActive(true);
  if (gamepadTarget && systemTools && systemTools->IsGamepadPresent())
    if (UiEventSystem* events = UiEventSystem::Current()) events->SetSelected(gamepadTarget);
}

void SuspensionTuningTutorialController::ShowStage1() {
  Show(1, nullptr);
}
void SuspensionTuningTutorialController::ShowStage2() {
  Show(2, nullptr);
}
void SuspensionTuningTutorialController::ShowStage3() {
  Show(3, categoryViewSelectable_.get());
}

void SuspensionTuningTutorialController::ShowStage4() {
  SceneObject* button = upgradeButton_ ? upgradeButton_->GameObject() : nullptr;
  MoveOver(upgradeMaskTransform.get(), button);
  Show(4, button);
}

void SuspensionTuningTutorialController::ShowStage5(SceneObject* tutorialTile) {
  // The frame rings the tile's Content child, or the whole tile when there is no such child.
  SceneObject* content = tutorialTile ? tutorialTile->Find("Content") : nullptr;
  MoveOver(upgradeDetailMaskStage5.get(), content ? content : tutorialTile);
  Show(5, content ? content : tutorialTile);
}

void SuspensionTuningTutorialController::ShowStage6() {
  Show(6, nullptr);
}
void SuspensionTuningTutorialController::ShowStage7() {
  Show(7, frontLockSlider_ ? frontLockSlider_->GameObject() : nullptr);
}
void SuspensionTuningTutorialController::ShowStage8() {
  Show(8, saveButton_ ? saveButton_->GameObject() : nullptr);
}

void SuspensionTuningTutorialController::ShowStage9() {
  // A repeated call would hide and show the overlay again and pull the gamepad focus back to the
  // finish button.
  if (currentStageIndex_ == 9) return;
  Show(9, finishTutorialButton ? finishTutorialButton->GameObject() : nullptr);
}

// The stages skipped here wait for the player to use the control they point at, so back must not
// carry the player past them.
void SuspensionTuningTutorialController::OnBack() {
  switch (currentStageIndex_) {
    case 1:
      ShowStage2();
      break;
    case 2:
      ShowStage3();
      break;
    case 6:
      ShowStage7();
      break;
    default:
      break;
  }
}

void SuspensionTuningTutorialController::FinishTutorial() {
  // Ignores a press before the last stage and, with the index cleared next, a second press after
  // the first.
  if (currentStageIndex_ != 9) return;
  currentStageIndex_ = 0;
  // Listeners run while the controller and its stages still exist.
  OnFinishRequested.Fire();
  // The focused finish button goes away with the tutorial, so a gamepad needs a new control to
  // stand on.
  if (systemTools && systemTools->IsGamepadPresent() && upgradeButton_)
    if (UiEventSystem* events = UiEventSystem::Current())
      events->SetSelected(upgradeButton_->GameObject());
  if (finishTutorialButton) finishTutorialButton->clicked.Clear();
  if (suspensionManager) suspensionManager->SetTutorialFinished();
  // The drift events are presented now that the suspension is tuned.
  DependencyInjector::Resolve<PopupsManager>()->ShowDriftEventsPopups();
  // Hides the overlay at once, whenever the destruction itself takes effect.
  GameObject()->SetActive(false);
  Destroy(GameObject(), 0);
}
