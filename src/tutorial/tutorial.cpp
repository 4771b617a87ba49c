/*
 * Holds the state of a running tutorial and the rules by which two types move their own stage.
 * StartTutorial sets type, stage, state and after-action together. ValidateCurrentStage may change
 * the stage, and FirstCareerTutorial's IsCurrentStageAvailable depends on it, so the order of the
 * two calls matters. The factory gives these two types the profile or crew manager that their
 * rules read.
 */
#include "tutorial/tutorial.h"

#include "core/injector.h"
#include "player/profile.h"
#include "player/settings.h"
#include "upgrades/crew/crew_manager.h"
#include "wire/Career.h"
#include "wire/CareerStageInfo.h"

void Tutorial::StartTutorial(wire::TutorialType type, int32_t startStage,
                             Callback<> actionAfterTutorial) {
  actionAfterTutorial_ = std::move(actionAfterTutorial);
  currentStage_ = startStage;
  type_ = type;
  tutorialState_ = TutorialStageType::InProgress;
}

void Tutorial::EndTutorial() {
  if (actionAfterTutorial_) actionAfterTutorial_.Fire();
}

FirstCareerTutorial::FirstCareerTutorial(Ptr<Profile> profile) : profile_(std::move(profile)) {}
FirstCareerTutorial::~FirstCareerTutorial() = default;

RacerTutorial::RacerTutorial(Ptr<CrewManager> crewManager) : crewManager_(std::move(crewManager)) {}
RacerTutorial::~RacerTutorial() = default;

int32_t FirstCareerTutorial::CurrentRace() const {
  return TutorialCareer::CurrentRace(profile_.get());
}

int32_t FirstCareerTutorial::RacesInCurrentStage() const {
  return TutorialCareer::RacesInCurrentStage(profile_.get());
}

// Moves at most one step per call: 0 becomes 1, and only another call makes it 2. In a career
// stage of five races, tutorial stage 3 becomes 4 at race 5. With a single race, that race is also
// the first, so 3 stays.
void FirstCareerTutorial::ValidateCurrentStage() {
  if (currentStage_ == StageForFirstSelectingCareerTile) {
    currentStage_ = StageForSelectingCareerTile;
  } else if (currentStage_ == StageForSelectingCareerTile) {
    currentStage_ = StageForSelectingStageTile;
  } else if (CurrentRace() != FirstRaceIndex && currentStage_ == StageForSelectingRaceTile &&
             CurrentRace() == RacesInCurrentStage()) {
    currentStage_ = StageForLastRaceInFirstCareer;
  }
}

bool FirstCareerTutorial::IsCurrentStageAvailable() {
  if (currentStage_ == StageForLastRaceInFirstCareer) return CurrentRace() == RacesInCurrentStage();
  return CurrentRace() == FirstRaceIndex;
}

void RacerTutorial::ValidateCurrentStage() {
  // Without a crew manager the stage stays at 3 instead of jumping to 9.
  if (currentStage_ == SelectingCarsButtonStage && crewManager_ && crewManager_->IsActivated())
    currentStage_ = ShowingElementsForEndingRacerStage;
}

Ptr<ITutorial> TutorialFactory::CreateTutorial(wire::TutorialType type) {
  switch (type) {
    case wire::TutorialType::RACER:
      return New<RacerTutorial>(DependencyInjector::Resolve<CrewManager>());
    case wire::TutorialType::FIRST_CAREER_RACE:
      // The tutorial holds the profile that is active now; a later change of profile does not
      // reach it.
      return New<FirstCareerTutorial>(DependencyInjector::Resolve<Settings>()->Profile());
    default:
      return New<Tutorial>();
  }
}

namespace TutorialCareer {

int32_t CurrentStage(const Profile* profile) {
  // The record counts from 0, so adding 1 leaves 0 free to mean unknown.
  return profile && profile->Career ? profile->Career->CurrentStageNr() + 1 : 0;
}

int32_t CurrentRace(const Profile* profile) {
  return profile && profile->Career ? profile->Career->CurrentRaceNr() + 1 : 0;
}

int32_t RacesInCurrentStage(const Profile* profile) {
  if (!profile || !profile->Career) return 0;
  const auto& stage = profile->Career->CurrentStage();
  return stage && stage->Races() ? static_cast<int32_t>(stage->Races()->size()) : 0;
}

}  // namespace TutorialCareer
