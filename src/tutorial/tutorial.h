#pragma once

// A running tutorial: its type, the stage it is at, whether it is paused, and what runs when it
// ends. Two types move their own stage by the player's progress before each stage is shown.

#include <cstdint>

#include "engine/runtime/delegate.h"
#include "engine/runtime/object.h"
#include "tutorial/tutorial_stages_settings.h"
#include "wire/TutorialType.h"

class CrewManager;
class Profile;

class ITutorial : public Object {
 public:
  virtual void StartTutorial(wire::TutorialType type, int32_t startStage,
                             Callback<> actionAfterTutorial) = 0;
  virtual void EndTutorial() = 0;
  virtual void NextStage() = 0;
  virtual void Pause() = 0;
  virtual void Continue() = 0;
  // Lets the tutorial move its stage before the stage is shown.
  virtual void ValidateCurrentStage() = 0;
  virtual bool IsCurrentStageAvailable() = 0;
  virtual bool IsPaused() const = 0;
  virtual int32_t CurrentStage() const = 0;
  virtual wire::TutorialType TutorialType() const = 0;
  virtual void SetSpecificStage(int32_t stage) = 0;
};

class Tutorial : public ITutorial {
 public:
  void StartTutorial(wire::TutorialType type, int32_t startStage,
                     Callback<> actionAfterTutorial) override;
  // Fires the after-action, if one was given.
  void EndTutorial() override;
  void NextStage() override { ++currentStage_; }
  void Pause() override { tutorialState_ = TutorialStageType::Pause; }
  void Continue() override { tutorialState_ = TutorialStageType::InProgress; }
  void ValidateCurrentStage() override {}
  bool IsCurrentStageAvailable() override { return true; }
  bool IsPaused() const override { return tutorialState_ == TutorialStageType::Pause; }
  int32_t CurrentStage() const override { return currentStage_; }
  wire::TutorialType TutorialType() const override { return type_; }
  void SetSpecificStage(int32_t stage) override { currentStage_ = stage; }

 protected:
  TutorialStageType tutorialState_ = TutorialStageType::InProgress;
  Callback<> actionAfterTutorial_;
  int32_t currentStage_ = 0;
  wire::TutorialType type_ = wire::TutorialType::FIRST_SWITCH_CAR;
};

// The first career race: from the lobby's career tile to the stage and race tiles. A start at
// stage 0 shows stage 1 first; it runs only at the first race of a career stage, or on the
// stage's last race for stage 4.
class FirstCareerTutorial : public Tutorial {
 public:
  static constexpr int32_t StageForFirstSelectingCareerTile = 0;
  static constexpr int32_t StageForSelectingCareerTile = 1;
  static constexpr int32_t StageForSelectingStageTile = 2;
  static constexpr int32_t StageForSelectingRaceTile = 3;
  static constexpr int32_t StageForLastRaceInFirstCareer = 4;
  static constexpr int32_t FirstRaceIndex = 1;

  explicit FirstCareerTutorial(Ptr<Profile> profile);
  ~FirstCareerTutorial() override;
  void ValidateCurrentStage() override;
  bool IsCurrentStageAvailable() override;

 private:
  int32_t CurrentRace() const;
  int32_t RacesInCurrentStage() const;
  Ptr<Profile> profile_;
};

// The crew racer: once the racer already works, the stage that would lead to it jumps ahead.
class RacerTutorial : public Tutorial {
 public:
  static constexpr int32_t SelectingCarsButtonStage = 3;
  static constexpr int32_t ShowingElementsForEndingRacerStage = 9;

  explicit RacerTutorial(Ptr<CrewManager> crewManager);
  ~RacerTutorial() override;
  void ValidateCurrentStage() override;

 private:
  Ptr<CrewManager> crewManager_;
};

class ITutorialFactory : public Object {
 public:
  virtual Ptr<ITutorial> CreateTutorial(wire::TutorialType type) = 0;
};

class TutorialFactory : public ITutorialFactory {
 public:
  Ptr<ITutorial> CreateTutorial(wire::TutorialType type) override;
};

// The active profile's career position, counted from 1; 0 without a profile or career.
namespace TutorialCareer {
int32_t CurrentStage(const Profile* profile);
int32_t CurrentRace(const Profile* profile);
// The races of the current career stage; 0 when unknown.
int32_t RacesInCurrentStage(const Profile* profile);
}  // namespace TutorialCareer
