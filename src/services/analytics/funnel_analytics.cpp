/*
 * Turns moments in the game into named funnel steps and hands them to OnboardingFunnelAnalytics.
 * Career steps fill a name pattern with stage and race, and may carry a table of the races to
 * report. Car series steps pass a filter for a single race, and other steps have fixed names. The
 * finish steps add frame and device figures. Crate events take another path, to the
 * DataScienceAnalytics service. The functions keep no state, so the order of steps is simply the
 * order in which callers send them.
 */
#include "services/analytics/funnel_analytics.h"

#include <cmath>

#include "core/injector.h"
#include "core/settings/options.h"
#include "platform/device_info.h"
#include "platform/system_memory.h"
#include "services/analytics/data_science_analytics.h"
#include "services/analytics/funnel_race_tutorial_load_watcher.h"
#include "services/analytics/onboarding_funnel_analytics.h"
#include "ui/screens/ui_manager.h"

using OnboardingFunnelAnalytics::SendEvent;
using OnboardingFunnelAnalytics::SendEventWithParams;

namespace {

// The race tables of the formatted steps: career stage → race numbers reported.
const FunnelRaceTable kCareerPressed{{1, {1}}, {2, {1}}};
// Stage 1 reports races 1 and 4 here; stage 2 has no entry. A step sent with a null table has no
// such limit.
const FunnelRaceTable kCareerOpened{{1, {1, 4}}};
const FunnelRaceTable kStagePressed{{1, {1}}, {2, {1}}};
// Stage 1 starts at race 2, so its first race has no "stage_opened" step, while stage 2 lists all
// of races 1 to 10.
const FunnelRaceTable kStageOpened{{1, {2, 3, 4, 5}}, {2, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10}}};
const FunnelRaceTable kStageRewardOpened{{2, {10}}};
const FunnelRaceTable kCarUnlockedSceneOpened{{1, {5}}};
const FunnelRaceTable kNitroPressed{{1, {4}}};
// Shared by the lobby's opening and opened steps, so a change here affects both.
const FunnelRaceTable kLobbyOpened{{1, {1, 3, 6}}, {2, {1}}};

// Callers may pass any race number: all but TrackableRace are dropped here, before the name is
// formatted.
void SendCarSeries(const char* format, int race) {
  if (race != CarSeriesFunnelAnalytics::TrackableRace) return;
  SendEvent(OnboardingFunnelHelper::GetFormatedStepId(format, race));
}

// The figures go out as whole numbers. The ordered JSON type keeps insertion order, so whatever a
// caller adds follows these three.
nlohmann::ordered_json FrameFigures(float averageFps, float maxFrameMs, float slowFramePct) {
  using DeviceSpecsAnalytics::RoundHalfEven;
  nlohmann::ordered_json parameters = nlohmann::ordered_json::object();
  parameters["avg_fps"] = RoundHalfEven(averageFps);
  parameters["max_frame_ms"] = RoundHalfEven(maxFrameMs);
  parameters["slow_frame_pct"] = RoundHalfEven(slowFramePct);
  return parameters;
}

template <class F>
void WithAnalytics(F&& call) {
  // When the service cannot be resolved the event is dropped silently. The call runs before this
  // returns, so lambdas may capture their arguments by reference.
  if (auto analytics = DependencyInjector::Resolve<DataScienceAnalytics>()) call(*analytics);
}

}  // namespace

namespace DeviceSpecsAnalytics {

int32_t RoundHalfEven(double value) {
  return static_cast<int32_t>(std::nearbyint(value));
}

std::string GetQualityLevelName() {
  // The quality levels carry no names of their own.
  return std::to_string(Options::QualityLevelIndex());
}

// Adds to the caller's object in place: new names go to the end, and a name already present has
// its value replaced.
void AddInto(nlohmann::ordered_json& attributes) {
  attributes["ram_mb"] = static_cast<int32_t>(platform::TotalSystemMemoryMb());
  attributes["device_model"] = platform::DeviceModel();
  attributes["os_version"] = platform::OperatingSystem();
  float battery = platform::BatteryLevel();
  // The level is a fraction, so 0.125 becomes 12.5 and is sent as 12. A negative level is sent as
  // plain -1; scaled like the others, -1 would become -100.
  attributes["battery_pct"] = battery < 0 ? -1 : RoundHalfEven(battery * 100.0);
  // Sent as text, not as a number: level index 3 becomes "3".
  attributes["quality_level"] = GetQualityLevelName();
}

}  // namespace DeviceSpecsAnalytics

namespace RaceFunnelAnalytics {

// For stage 1, race 4 the name becomes "race_1_4_career_opened"; race 2 is not in the table and is
// not reported.
void SendOpeningCareer(int stage, int race) {
  SendEvent("race_{0}_{1}_career_opened", stage, race, &kCareerOpened);
}
void SendStageOpened(int stage, int race) {
  SendEvent("race_{0}_{1}_stage_opened", stage, race, &kStageOpened);
}
void SendSelectingCareer(int stage, int race) {
  SendEvent("race_{0}_{1}_career_pressed", stage, race, &kCareerPressed);
}
void SendSelectingStage(int stage, int race) {
  SendEvent("race_{0}_{1}_stage_pressed", stage, race, &kStagePressed);
}
// From here to the race start the table is null, so these steps apply to every stage and race.
void SendSelectingRace(int stage, int race) {
  SendEvent("race_{0}_{1}_race_pressed", stage, race, nullptr);
}
void SendLoadingRace(int stage, int race) {
  SendEvent("race_{0}_{1}_loading", stage, race, nullptr);
}
void SendRaceLoaded(int stage, int race) {
  SendEvent("race_{0}_{1}_loaded", stage, race, nullptr);
}
void SendRaceStarted(int stage, int race) {
  SendEvent("race_{0}_{1}_start", stage, race, nullptr);
}

void SendRaceFinished(int stage, int race, float averageFps, float maxFrameMs, float slowFramePct,
                      double serverSecondsAtEnd) {
  // The order of the calls sets the order of the attributes: frame figures, then the server time,
  // then the device. The server time is kept as a fraction, unlike the rounded frame figures.
  auto parameters = FrameFigures(averageFps, maxFrameMs, slowFramePct);
  parameters["end_race_backend_s"] = serverSecondsAtEnd;
  DeviceSpecsAnalytics::AddInto(parameters);
  SendEventWithParams("race_{0}_{1}_finish", stage, race, parameters);
}

void SendVideoDoubleRewardOfferOpened(int stage, int race) {
  SendEvent("race_{0}_{1}_ad_double_reward_opened", stage, race, nullptr);
}

void SendRaceResultsOpened(int stage, int race, bool won) {
  // The result is sent as the text "win" or "lost", not as a flag. The doubled braces build an
  // object with one member.
  SendEventWithParams("race_{0}_{1}_results_opened", stage, race,
                      {{"race_result", won ? "win" : "lost"}});
}
void SendApplicationFocusLost(int stage, int race, float secondsOnScreen) {
  SendEventWithParams("race_{0}_{1}_application_focus_lost", stage, race,
                      {{"time_remained_in_screen", secondsOnScreen}});
}
// Uses the same attribute name as the focus-lost step, so only the step name tells the two times
// apart.
void SendRaceResultsContinue(int stage, int race, float secondsOnScreen) {
  SendEventWithParams("race_{0}_{1}_results_continue", stage, race,
                      {{"time_remained_in_screen", secondsOnScreen}});
}

void SendStageRewardOpened(int stage, int race) {
  SendEvent("race_{0}_{1}_stage_reward_opened", stage, race, &kStageRewardOpened);
}
void SendNitroPressed(int stage, int race) {
  // The name has no placeholders: stage and race serve only to check the table, which holds just
  // stage 1, race 4. Adding a race to the table would report it under the name of race 1_4.
  SendEvent("race_1_4_nitro_pressed", stage, race, &kNitroPressed);
}
void SendStageCarUnlocked(int stage, int race) {
  SendEvent("race_{0}_{1}_stage_car_unlocked", stage, race, &kCarUnlockedSceneOpened);
}
// Takes no stage or race and checks none, so the caller decides when the tile of race 1_5 has been
// shown.
void SendLastStageTileShown() {
  SendEvent("race_1_5_stage_dialog_opened");
}

}  // namespace RaceFunnelAnalytics

namespace CarSeriesFunnelAnalytics {

void SendDialogOpened() {
  SendEvent("car_series_dialog_opened");
}
void SendDialogPressed() {
  SendEvent("car_series_dialog_pressed");
}
void SendCarSeriesTilePressed() {
  SendEvent("car_series_tile_pressed");
}
void SendCarSeriesStagePressed() {
  SendEvent("car_series_D/C_pressed");
}
// This step and the six after it go through SendCarSeries, so they are sent for the same single
// race.
void SendCarSeriesRacePressed(int race) {
  SendCarSeries("car_series_race_{0}_pressed", race);
}
void SendLoadingRace(int race) {
  SendCarSeries("car_series_race_{0}_loading", race);
}
void SendRaceLoaded(int race) {
  SendCarSeries("car_series_race_{0}_loaded", race);
}
void SendRaceStarted(int race) {
  SendCarSeries("car_series_race_{0}_start", race);
}
void SendRaceFinished(int race) {
  SendCarSeries("car_series_race_{0}_finish", race);
}
void SendRaceResultsOpened(int race) {
  SendCarSeries("car_series_race_{0}_results_opened", race);
}
void SendRaceResultsContinue(int race) {
  SendCarSeries("car_series_race_{0}_results_continue", race);
}

}  // namespace CarSeriesFunnelAnalytics

namespace UpgradeFunnelAnalytics {

void SendChestTutorDialogOpened() {
  SendEvent("chest_tutor_dialog_opened");
}
void SendChestTutorDialogPressed() {
  SendEvent("chest_tutor_dialog_pressed");
}
void SendChestTutorShopPressed() {
  SendEvent("chest_tutor_shop_pressed");
}
void SendChestTutorBuyFreePressed() {
  SendEvent("chest_tutor_buy_free");
}
// The step is named "continue", not "closed". The string is what identifies a step to its
// receiver, so renaming a function is harmless but changing its string is not.
void SendTutorChestClosed() {
  SendEvent("chest_tutor_continue");
}
void SendUpgradeWindowOpened() {
  SendEvent("upgrade_nitro_window_opened");
}
void SendUpgradeWindowPressed() {
  SendEvent("upgrade_nitro_window_continue");
}
void SendNitroUpgradePressed() {
  SendEvent("upgrade_nitro_upgrade_pressed");
}
void SendNitroLoading() {
  SendEvent("upgrade_nitro_loading");
}
void SendNitroLoaded() {
  SendEvent("upgrade_nitro_loaded");
}
// Easily confused with SendNitroUpgradePressed: this one sends "upgrade_nitro_pressed", the other
// "upgrade_nitro_upgrade_pressed".
void SendNitroUpgradeSelected() {
  SendEvent("upgrade_nitro_pressed");
}
void SendBackFromUpgradePressed(bool firstUpgrade) {
  // Later upgrades send nothing, so callers can report each press of the back button.
  if (firstUpgrade) SendEvent("upgrade_nitro_back_pressed");
}
void SendUpgradeDialogOpened() {
  SendEvent("upgrade_dialog_opened");
}
void SendUpgradeTilePressed() {
  SendEvent("upgrade_tile_pressed");
}
void SendUpgradeInfoContinue() {
  SendEvent("upgrade_info_continue");
}

}  // namespace UpgradeFunnelAnalytics

namespace TutorialFunnelAnalytics {

// The tutorial appears as stage 0, race 0, written into the names, which gives them the shape of
// the career steps, such as "race_0_0_loading".
void SendStartLoadingTutorial() {
  SendEvent("race_0_0_loading");
}
void SendEndLoadingTutorial() {
  SendEvent("race_0_0_loaded");
}

void SendDialogGas() {
  SendEvent("race_0_0_dialog_gas");
}
void SendRaceStarted() {
  SendEvent("race_0_0_start");
}
void SendDialogSwitch() {
  SendEvent("race_0_0_dialog_switch");
}
void SendTapSwitch() {
  SendEvent("race_0_0_tap_switch");
}
// Carries the same frame and device attributes as a career race's finish, but no
// "end_race_backend_s".
void SendRaceFinished(float averageFps, float maxFrameMs, float slowFramePct) {
  auto parameters = FrameFigures(averageFps, maxFrameMs, slowFramePct);
  DeviceSpecsAnalytics::AddInto(parameters);
  SendEventWithParams("race_0_0_finish", parameters);
}

}  // namespace TutorialFunnelAnalytics

// Connects the tutorial's load notices to the funnel: each of the two overrides forwards to the
// matching tutorial step and does nothing else.
REFLECT(FunnelRaceTutorialLoadWatcher, RaceTutorialLoadWatcher);
SERVICE(FunnelRaceTutorialLoadWatcher)

void FunnelRaceTutorialLoadWatcher::Loading() {
  TutorialFunnelAnalytics::SendStartLoadingTutorial();
}
void FunnelRaceTutorialLoadWatcher::Loaded() {
  TutorialFunnelAnalytics::SendEndLoadingTutorial();
}

namespace CratesAnalytics {

// The crate functions pass their arguments on unchanged and, unlike the funnel steps, have no step
// name or race table.
void SendLootboxOpened(bool free, int32_t count, const std::string& source,
                       const std::string& prizes) {
  WithAnalytics(
      [&](DataScienceAnalytics& a) { a.TrackLootboxOpened(free, count, source, prizes); });
}
void SendLootboxPrizeClaimed(int32_t count, const std::string& prizes) {
  WithAnalytics([&](DataScienceAnalytics& a) { a.TrackLootboxPrizeClaimed(count, prizes); });
}
void SendCrateWidgetWasOnScreen(const std::string& source) {
  WithAnalytics([&](DataScienceAnalytics& a) { a.TrackLootboxWidgetWasOnScreen(source); });
}
void SendLootboxInfoOpened(const std::string& source) {
  WithAnalytics([&](DataScienceAnalytics& a) { a.TrackLootboxInfoOpened(source); });
}

}  // namespace CratesAnalytics

namespace RTBFunnelAnalytics {
// These names have the fixed text "RTB" where career steps have stage and race numbers, so all
// such races share the same six steps.
void SendLoadingRace() {
  SendEvent("race_RTB_loading");
}
void SendRaceLoaded() {
  SendEvent("race_RTB_loaded");
}
void SendRaceStarted() {
  SendEvent("race_RTB_start");
}
void SendRaceFinished() {
  SendEvent("race_RTB_finish");
}
void SendResultsOpened() {
  SendEvent("race_RTB_results_opened");
}
void SendResultsContinue() {
  SendEvent("race_RTB_results_continue");
}
}  // namespace RTBFunnelAnalytics

namespace RacePassFunnelAnalytics {
void SendRewardContinue() {
  SendEvent("racepass_rewards_continue");
}
}  // namespace RacePassFunnelAnalytics

namespace {
// A step for the player's current career stage and race, whichever race that is.
void SendAtCurrentRace(const char* format) {
  // The explicit null matters: without it the call would pick the one-argument SendEvent, used
  // elsewhere for finished names, and placeholders would have no race to fill them.
  SendEvent(format, nullptr);
}
}  // namespace

namespace RacerFunnelAnalytics {
void SendUnlockOpened() {
  SendAtCurrentRace("racer_unlock_opened");
}
void SendRacerPressed() {
  SendAtCurrentRace("racer_pressed");
}
void SendChangeCarPressed() {
  SendAtCurrentRace("racer_change_car_pressed");
}
void SendCarChanged() {
  SendAtCurrentRace("racer_car_changed");
}
// The number at the end tells the three dialogs apart; it is part of the fixed name and not a race
// number.
void SendFirstDialogContinue() {
  SendAtCurrentRace("racer_dialog_continue_1");
}
void SendRaceChosen() {
  SendAtCurrentRace("racer_race_chosen");
}
void SendSecondDialogContinue() {
  SendAtCurrentRace("racer_dialog_continue_2");
}
void SendStartPressed() {
  SendAtCurrentRace("racer_start_pressed");
}
void SendThirdDialogContinue() {
  SendAtCurrentRace("racer_dialog_continue_3");
}
}  // namespace RacerFunnelAnalytics

namespace SwitchingCarFunnelAnalytics {
// Here the pattern does have placeholders, filled from the current race: at stage 2, race 3 the
// step is "race_2_3_cars_info_pressed". The racer steps above have none and keep one name at every
// race.
void SendCarsInfoPressed() {
  SendAtCurrentRace("race_{0}_{1}_cars_info_pressed");
}
void SendCarChanged() {
  SendAtCurrentRace("race_{0}_{1}_car_changed");
}
}  // namespace SwitchingCarFunnelAnalytics

namespace ScenesFunnelAnalytics {
// Takes no stage or race, so the table is checked against the player's current ones: races 1, 3
// and 6 of stage 1, and race 1 of stage 2.
void SendLobbyOpening() {
  SendEvent(OnboardingFunnelConstants::LobbyOpening, &kLobbyOpened);
}
void SendLobbyOpened() {
  SendEvent(OnboardingFunnelConstants::LobbyOpened, &kLobbyOpened);
}
}  // namespace ScenesFunnelAnalytics

namespace FirstCareerTutorialFunnelAnalytics {
// The 1_1 is fixed text and no race is checked here, so the call has to come from that race.
void SendCareerDialogOpened() {
  SendEvent("race_1_1_career_dialog_opened");
}
}  // namespace FirstCareerTutorialFunnelAnalytics

namespace AppsflyerFunnelAnalytics {
// Only sends the "user_init" step; no identifier is created or passed here.
void InitAppsflyerId() {
  SendEvent("user_init");
}
}  // namespace AppsflyerFunnelAnalytics
