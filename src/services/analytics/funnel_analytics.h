#pragma once
// The onboarding funnel's steps of each feature: the career races, the car series, the first
// upgrades and crates, and the tutorial race. Each call is one step of
// `OnboardingFunnelAnalytics` with its step id; stage and race numbers count from 1.

#include <cstdint>
#include <nlohmann/json.hpp>
#include <string>

namespace DeviceSpecsAnalytics {
// Sets "ram_mb", "device_model", "os_version", "battery_pct" (-1 when unknown) and
// "quality_level", replacing values already there.
void AddInto(nlohmann::ordered_json& attributes);
std::string GetQualityLevelName();
// A float rounded to the nearest integer, halves to even.
int32_t RoundHalfEven(double value);
}  // namespace DeviceSpecsAnalytics

namespace RaceFunnelAnalytics {
void SendOpeningCareer(int stage, int race);    // career screen shown
void SendStageOpened(int stage, int race);      // career screen shown
void SendSelectingCareer(int stage, int race);  // career event tile clicked
void SendSelectingStage(int stage, int race);   // career stage clicked
void SendSelectingRace(int stage, int race);    // career race tile run
void SendLoadingRace(int stage, int race);
void SendRaceLoaded(int stage, int race);
void SendRaceStarted(int stage, int race);
void SendRaceFinished(int stage, int race, float averageFps, float maxFrameMs, float slowFramePct,
                      double serverSecondsAtEnd);
void SendVideoDoubleRewardOfferOpened(int stage, int race);
void SendRaceResultsOpened(int stage, int race, bool won);
void SendApplicationFocusLost(int stage, int race, float secondsOnScreen);
void SendRaceResultsContinue(int stage, int race, float secondsOnScreen);
void SendStageRewardOpened(int stage, int race);
void SendNitroPressed(int stage, int race);
void SendStageCarUnlocked(int stage, int race);
void SendLastStageTileShown();
}  // namespace RaceFunnelAnalytics

namespace CarSeriesFunnelAnalytics {
// Only this race of a series is reported.
inline constexpr int TrackableRace = 1;
void SendDialogOpened();
void SendDialogPressed();
void SendCarSeriesTilePressed();
void SendCarSeriesStagePressed();
void SendCarSeriesRacePressed(int race);
void SendLoadingRace(int race);
void SendRaceLoaded(int race);
void SendRaceStarted(int race);
void SendRaceFinished(int race);
void SendRaceResultsOpened(int race);
void SendRaceResultsContinue(int race);
}  // namespace CarSeriesFunnelAnalytics

namespace UpgradeFunnelAnalytics {
void SendChestTutorDialogOpened();
void SendChestTutorDialogPressed();
void SendChestTutorShopPressed();
void SendChestTutorBuyFreePressed();
void SendTutorChestClosed();
void SendUpgradeWindowOpened();
void SendUpgradeWindowPressed();
void SendNitroUpgradePressed();
void SendNitroLoading();
void SendNitroLoaded();
void SendNitroUpgradeSelected();  // a category chosen while the nitro tutorial runs
// Sent only when it was the first upgrade.
void SendBackFromUpgradePressed(bool firstUpgrade);
void SendUpgradeDialogOpened();
void SendUpgradeTilePressed();
void SendUpgradeInfoContinue();
}  // namespace UpgradeFunnelAnalytics

// The real-time race's own steps (its tutorial's steps are the tutorial's).
namespace RTBFunnelAnalytics {
void SendLoadingRace();
void SendRaceLoaded();
void SendRaceStarted();
void SendRaceFinished();
void SendResultsOpened();
void SendResultsContinue();
}  // namespace RTBFunnelAnalytics

namespace RacePassFunnelAnalytics {
void SendRewardContinue();  // the tier rewards screen closed
}  // namespace RacePassFunnelAnalytics

// The crew-racer tutorial's steps, sent at whatever career race the player is.
namespace RacerFunnelAnalytics {
void SendUnlockOpened();      // the tutorial starts
void SendRacerPressed();      // a racer chosen
void SendChangeCarPressed();  // the racer's car button
void SendCarChanged();
void SendFirstDialogContinue();
void SendRaceChosen();
void SendSecondDialogContinue();
void SendStartPressed();
void SendThirdDialogContinue();
}  // namespace RacerFunnelAnalytics

// The car-switching tutorial's steps, formatted with the current career stage and race.
namespace SwitchingCarFunnelAnalytics {
void SendCarsInfoPressed();
void SendCarChanged();
}  // namespace SwitchingCarFunnelAnalytics

// The lobby reached at a tracked career race (stage 1 races 1, 3, 6; stage 2 race 1).
namespace ScenesFunnelAnalytics {
void SendLobbyOpening();  // back from the upgrade categories
void SendLobbyOpened();   // the lobby's popups are shown, or back to the lobby
}  // namespace ScenesFunnelAnalytics

namespace FirstCareerTutorialFunnelAnalytics {
void SendCareerDialogOpened();  // the tutorial's first career tile is built
}  // namespace FirstCareerTutorialFunnelAnalytics

// The install-attribution service's start; nothing reports it yet.
namespace AppsflyerFunnelAnalytics {
void InitAppsflyerId();
}  // namespace AppsflyerFunnelAnalytics

namespace TutorialFunnelAnalytics {
void SendStartLoadingTutorial();
void SendEndLoadingTutorial();
void SendDialogGas();
void SendRaceStarted();
void SendDialogSwitch();
void SendTapSwitch();
void SendRaceFinished(float averageFps, float maxFrameMs, float slowFramePct);
}  // namespace TutorialFunnelAnalytics

// Crate events, forwarded to the analytics service when there is one.
namespace CratesAnalytics {
void SendLootboxOpened(bool free, int32_t count, const std::string& source,
                       const std::string& prizes);
void SendLootboxPrizeClaimed(int32_t count, const std::string& prizes);
void SendCrateWidgetWasOnScreen(const std::string& source);
void SendLootboxInfoOpened(const std::string& source);
}  // namespace CratesAnalytics
