/*
 * Turns tutorial progress into analytics funnel steps. The constructor for each tutorial type
 * fills analyticActions, keyed by stage, with what to send. TutorialAnalytics owns one such object
 * per reported type, finds it by type and passes the start or the stage on to it. The start event
 * is separate from the stage table, since it belongs to the opening of a tutorial and not to a
 * stage.
 */
#include "tutorial/tutorial_analytics.h"

#include <string>

#include "services/analytics/funnel_analytics.h"
#include "services/analytics/onboarding_funnel_analytics.h"

namespace {

// The RTB and race pass steps go through here to the onboarding funnel; the other types call
// funnel classes of their own.
void Send(const char* step) {
  OnboardingFunnelAnalytics::SendEvent(step);
}

}  // namespace

RTBAnalytics::RTBAnalytics() {
  analyticActions[StageForPressedByTile] = [] { Send("race_RTB_pressed"); };
  // One stage reports two funnel steps, the press first and then the search.
  analyticActions[StageForTryPressedByEvent] = [] {
    Send("race_RTB_try_pressed");
    Send("race_RTB_search");
  };
  analyticActions[StageForBetButton] = [] { Send("race_RTB_bet"); };
  analyticActions[StageForStartButton] = [] { Send("race_RTB_start_button"); };
}
void RTBAnalytics::SendStartEvent() {
  Send("race_RTB_unlock_opened");
}

RacePassAnalytics::RacePassAnalytics() {
  analyticActions[StageForTileClicked] = [] { Send("racepass_pressed"); };
  analyticActions[StageForRewardClaimed] = [] { Send("racepass_rewards_claimed"); };
  analyticActions[StageForTasksSectionPressed] = [] { Send("racepass_tasks_pressed"); };
}
void RacePassAnalytics::SendStartEvent() {
  Send("racepass_dialog_opened");
}

RacerAnalytics::RacerAnalytics() {
  // The funnel functions are stored directly, without a lambda, so they must stay callable with no
  // arguments.
  analyticActions[StageForSelected] = RacerFunnelAnalytics::SendRacerPressed;
  analyticActions[StageForChangingCar] = RacerFunnelAnalytics::SendChangeCarPressed;
  analyticActions[StageForCarChanged] = RacerFunnelAnalytics::SendCarChanged;
  analyticActions[StageForFirstDialog] = RacerFunnelAnalytics::SendFirstDialogContinue;
  analyticActions[StageForSelectingRaceMode] = RacerFunnelAnalytics::SendRaceChosen;
  analyticActions[StageForSecondDialog] = RacerFunnelAnalytics::SendSecondDialogContinue;
  analyticActions[StageForRaceStarted] = RacerFunnelAnalytics::SendStartPressed;
  analyticActions[StageForThirdDialog] = RacerFunnelAnalytics::SendThirdDialogContinue;
}
void RacerAnalytics::SendStartEvent() {
  RacerFunnelAnalytics::SendUnlockOpened();
}

SwitchingCarAnalytics::SwitchingCarAnalytics() {
  analyticActions[StageForCarInfoPressed] = SwitchingCarFunnelAnalytics::SendCarsInfoPressed;
  analyticActions[StageForCarChanged] = SwitchingCarFunnelAnalytics::SendCarChanged;
}

UpgradeAnalytics::UpgradeAnalytics() {
  analyticActions[StageForUpgradeTileClicked] = UpgradeFunnelAnalytics::SendUpgradeTilePressed;
}
void UpgradeAnalytics::SendStartEvent() {
  UpgradeFunnelAnalytics::SendUpgradeDialogOpened();
}

// A tutorial type reports only if it has an entry here. FIRST_CAREER_RACE, for example, has none,
// so its start and stages send nothing.
TutorialAnalytics::TutorialAnalytics() {
  using TT = wire::TutorialType;
  tutorialTypeAnalytics_[TT::RTB_EVENT] = std::make_unique<RTBAnalytics>();
  tutorialTypeAnalytics_[TT::FIRST_RACE_PASS_PRIZE] = std::make_unique<RacePassAnalytics>();
  tutorialTypeAnalytics_[TT::RACER] = std::make_unique<RacerAnalytics>();
  tutorialTypeAnalytics_[TT::FIRST_SWITCH_CAR] = std::make_unique<SwitchingCarAnalytics>();
  tutorialTypeAnalytics_[TT::UPGRADE_CAR] = std::make_unique<UpgradeAnalytics>();
}

TutorialAnalytics::~TutorialAnalytics() = default;

void TutorialAnalytics::SendStartEvent(wire::TutorialType type) {
  // Uses find because operator[] on a standard map would insert a null pointer for a type without
  // an entry, and the call through it would fail.
  if (auto it = tutorialTypeAnalytics_.find(type); it != tutorialTypeAnalytics_.end())
    it->second->SendStartEvent();
}

// The stage is passed on unchanged, so the numbers must match the StageFor constants used as keys
// in the constructors above.
void TutorialAnalytics::SendProgressEvent(wire::TutorialType type, int32_t stage) {
  if (auto it = tutorialTypeAnalytics_.find(type); it != tutorialTypeAnalytics_.end())
    it->second->HandleStage(stage);
}
