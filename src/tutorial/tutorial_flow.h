#pragma once

// Which tutorial runs and at which stage. At most one is current; while one is current, paused
// or not, no other type starts, and only a paused one of the same type continues.

#include <cstdint>

#include "engine/runtime/delegate.h"
#include "engine/runtime/object.h"
#include "wire/TutorialType.h"

class ITutorial;
class ITutorialFactory;
class ITutorialRestrictions;

class ITutorialFlow : public Object {
 public:
  // Starts a new tutorial of the type, or continues the paused one of that type.
  virtual bool StartTutorial(wire::TutorialType type, int32_t startStage,
                             Callback<> actionAfterTutorial) = 0;
  virtual bool CanStartTutorial(wire::TutorialType type) = 0;
  // Starts the type without any check, in place of whatever was current.
  virtual bool ForceStartTutorial(wire::TutorialType type, int32_t startStage,
                                  Callback<> actionAfterTutorial) = 0;
  // Ends the current tutorial (its after-action fires) and forgets it.
  virtual void EndTutorial() = 0;
  virtual void NextStage() = 0;
  virtual void SetSpecificStage(int32_t stage) = 0;
  virtual void PauseTutorial() = 0;
  virtual void UpdateRestrictions() = 0;
  virtual void ValidateCurrentStage() = 0;
  virtual bool IsCurrentStageAvailable() = 0;
  virtual bool IsTutorialCompleted(wire::TutorialType type) = 0;
  virtual bool IsTutorialActive() const = 0;
  // Only while a tutorial is current.
  virtual bool IsPaused() const = 0;
  virtual wire::TutorialType TutorialType() const = 0;
  virtual int32_t CurrentStage() const = 0;
};

class TutorialFlow : public ITutorialFlow {
 public:
  TutorialFlow(Ptr<ITutorialFactory> factory, Ptr<ITutorialRestrictions> restrictions);
  ~TutorialFlow() override;

  bool StartTutorial(wire::TutorialType type, int32_t startStage,
                     Callback<> actionAfterTutorial) override;
  bool CanStartTutorial(wire::TutorialType type) override;
  bool ForceStartTutorial(wire::TutorialType type, int32_t startStage,
                          Callback<> actionAfterTutorial) override;
  void EndTutorial() override;
  void NextStage() override;
  void SetSpecificStage(int32_t stage) override;
  void PauseTutorial() override;
  void UpdateRestrictions() override;
  void ValidateCurrentStage() override;
  bool IsCurrentStageAvailable() override;
  bool IsTutorialCompleted(wire::TutorialType type) override;
  bool IsTutorialActive() const override { return currentTutorial_ != nullptr; }
  bool IsPaused() const override;
  wire::TutorialType TutorialType() const override;
  int32_t CurrentStage() const override;

 private:
  // The current tutorial; throws std::logic_error when none is.
  ITutorial& Current() const;

  Ptr<ITutorialFactory> tutorialFactory_;
  Ptr<ITutorialRestrictions> restrictions_;
  Ptr<ITutorial> currentTutorial_;
};
