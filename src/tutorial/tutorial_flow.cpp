/*
 * Keeps the one current tutorial and passes stage calls on to it. Whether a type may start or
 * continue is decided by the restrictions object, which is given the current tutorial, possibly
 * null; the factory makes the new one. Most stage calls go through Current(), so callers need a
 * running tutorial or get an exception.
 */
#include "tutorial/tutorial_flow.h"

#include <stdexcept>

#include "tutorial/tutorial.h"
#include "tutorial/tutorial_restrictions.h"

TutorialFlow::TutorialFlow(Ptr<ITutorialFactory> factory, Ptr<ITutorialRestrictions> restrictions)
    : tutorialFactory_(std::move(factory)), restrictions_(std::move(restrictions)) {}

TutorialFlow::~TutorialFlow() = default;

ITutorial& TutorialFlow::Current() const {
  if (!currentTutorial_) throw std::logic_error("No tutorial is running");
  return *currentTutorial_;
}

bool TutorialFlow::StartTutorial(wire::TutorialType type, int32_t startStage,
                                 Callback<> actionAfterTutorial) {
  if (restrictions_->IsAvailable(currentTutorial_.get(), type)) {
    // Stored before it is started, so code that runs during the start already sees it as current.
    currentTutorial_ = tutorialFactory_->CreateTutorial(type);
    currentTutorial_->StartTutorial(type, startStage, std::move(actionAfterTutorial));
    return true;
  }
  if (restrictions_->CanContinueTutorial(currentTutorial_.get(), type)) {
    // Continuing drops `startStage` and `actionAfterTutorial`; neither reaches the paused
    // tutorial.
    currentTutorial_->Continue();
    return true;
  }
  return false;
}

// Must ask the same two questions as StartTutorial, or its answer would no longer match what a
// start does.
bool TutorialFlow::CanStartTutorial(wire::TutorialType type) {
  return restrictions_->IsAvailable(currentTutorial_.get(), type) ||
         restrictions_->CanContinueTutorial(currentTutorial_.get(), type);
}

bool TutorialFlow::ForceStartTutorial(wire::TutorialType type, int32_t startStage,
                                      Callback<> actionAfterTutorial) {
  // The replaced tutorial is let go without a call to its EndTutorial.
  currentTutorial_ = tutorialFactory_->CreateTutorial(type);
  currentTutorial_->StartTutorial(type, startStage, std::move(actionAfterTutorial));
  return true;
}

void TutorialFlow::EndTutorial() {
  // Forgotten first: the after-action may start the next tutorial.
  Ptr<ITutorial> ending = std::move(currentTutorial_);
  // The local pointer holds the tutorial until its own EndTutorial returns. With none current this
  // does nothing, where NextStage would throw.
  if (ending) ending->EndTutorial();
}

void TutorialFlow::NextStage() {
  Current().NextStage();
}
void TutorialFlow::SetSpecificStage(int32_t stage) {
  Current().SetSpecificStage(stage);
}
void TutorialFlow::PauseTutorial() {
  Current().Pause();
}
void TutorialFlow::UpdateRestrictions() {
  restrictions_->UpdateRestrictions();
}
void TutorialFlow::ValidateCurrentStage() {
  Current().ValidateCurrentStage();
}
bool TutorialFlow::IsCurrentStageAvailable() {
  return Current().IsCurrentStageAvailable();
}
bool TutorialFlow::IsTutorialCompleted(wire::TutorialType type) {
  return restrictions_->IsCompleted(type);
}
bool TutorialFlow::IsPaused() const {
  return Current().IsPaused();
}
wire::TutorialType TutorialFlow::TutorialType() const {
  return Current().TutorialType();
}
int32_t TutorialFlow::CurrentStage() const {
  return Current().CurrentStage();
}
