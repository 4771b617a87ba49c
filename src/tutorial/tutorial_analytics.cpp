#include "tutorial/tutorial_analytics.h"

#include <string>

#include "services/analytics/onboarding_funnel_analytics.h"

namespace {

void Send(const char* step) {
  OnboardingFunnelAnalytics::SendEvent(step);
}

// A step formatted with the player's career stage and race, for any race.
void SendAtRace(const char* format) {
  OnboardingFunnelAnalytics::SendEvent(format, OnboardingFunnelAnalytics::CurrentStage(),
                                       OnboardingFunnelAnalytics::CurrentRace(), nullptr);
}

}  // namespace

RTBAnalytics::RTBAnalytics() {
  analyticActions[StageForPressedByTile] = [] { Send("race_RTB_pressed"); };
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
  const std::pair<int32_t, const char*> steps[] = {
      {StageForSelected, "racer_pressed"},
      {StageForChangingCar, "racer_change_car_pressed"},
      {StageForCarChanged, "racer_car_changed"},
      {StageForFirstDialog, "racer_dialog_continue_1"},
      {StageForSelectingRaceMode, "racer_race_chosen"},
      {StageForSecondDialog, "racer_dialog_continue_2"},
      {StageForRaceStarted, "racer_start_pressed"},
      {StageForThirdDialog, "racer_dialog_continue_3"},
  };
  for (const auto& [stage, step] : steps) {
    const char* id = step;
    analyticActions[stage] = [id] { SendAtRace(id); };
  }
}
void RacerAnalytics::SendStartEvent() {
  Send("racer_unlock_opened");
}

SwitchingCarAnalytics::SwitchingCarAnalytics() {
  analyticActions[StageForCarInfoPressed] = [] { SendAtRace("race_{0}_{1}_cars_info_pressed"); };
  analyticActions[StageForCarChanged] = [] { SendAtRace("race_{0}_{1}_car_changed"); };
}

UpgradeAnalytics::UpgradeAnalytics() {
  analyticActions[StageForUpgradeTileClicked] = [] { Send("upgrade_tile_pressed"); };
}
void UpgradeAnalytics::SendStartEvent() {
  Send("upgrade_dialog_opened");
}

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
  if (auto it = tutorialTypeAnalytics_.find(type); it != tutorialTypeAnalytics_.end())
    it->second->SendStartEvent();
}

void TutorialAnalytics::SendProgressEvent(wire::TutorialType type, int32_t stage) {
  if (auto it = tutorialTypeAnalytics_.find(type); it != tutorialTypeAnalytics_.end())
    it->second->HandleStage(stage);
}
