#pragma once

// The older rewards screen, second after the result of team, rumble and drift races: the race
// prize rows, the repair cost, the total and the buttons that lead on (continue, upgrades, and
// for real-time races a new search or the repair). A won race whose awards allow it offers the
// double-reward video on its row, with what the video adds.

#include "ui/screens/screen_controller.h"
#include "wire/EventType.h"

class FullPlayerStatistics;
class MaintenanceCalculator;
class Planimator;
class Race;
class RaceRewardsView;
class UiText;

class RaceRewardsScreenController : public ScreenController {
  REFLECTED;

 public:
  Ref<RaceRewardsView> rewardsView;
  Ref<SceneObject> maintenancesGO, freeSpaceContinueButton, continueBtn, upgradesBtn,
      rtmNewSearchBtn, rtmBriefingBtn, repairBtn, commonBtns, rtmBtns, videoWatchedImage;
  Ref<UiText> moneyMaintenance, moneyRacePrizeLbl;
  // What the double-reward video adds: the race prize times the offer's percentage.
  Ref<UiText> moneyVideoAdBonus;
  Ref<UiText> rtmBetNewSearchCost;  // optional: the next entry fee on the new search
  // The panel's entrance (state "show") once the race's awards have filled it, and the
  // consumables row's own (state "rewards") after it when that row shows.
  Ref<Planimator> showAnimation, rewardsAnimation;

  // `race` is the drag or drift race whose after-race step continuing runs.
  void Init(Race* race, FullPlayerStatistics* stats, wire::EventType eventType, bool finished);
  void OnContinue();
  void OnUpgradesBtn();
  // A new real-time race after this one.
  void OnRestartRTM();
  // The double-reward video; a confirmed reward counts the total up by its cash.
  void OnShowVideoAd();
  void OnRepairBtn();
  void OnMaintenanceBtn();
  void OnAwake() override;
  void OnBackPressed() override;

  // The upgrade rule: a CAR_SERIES race after the upgrade tutorial, nitro upgrades unlocked,
  // no drivers' battle and no blown engine.
  static bool UpgradesAvailable(wire::EventType eventType, const FullPlayerStatistics& stats,
                                bool upgradeTutorialDone, bool nitroUnlocked);
  bool VideoOfferWatched() const { return videoOfferWatched_; }
  int TotalFunds() const;

 private:
  void Continue();
  // The race-result interstitial when one is due and no video was watched, then `next`
  // (also when the ad is not shown).
  void AfterInterstitial(Callback<> next);
  // The double-reward reminder while it is still to be checked: true when it opened, with
  // `declined` as what its refusal does.
  bool ShowReminder(Callback<> declined);
  void OpenUpgrade(Callback<> openGarage);
  void SetUpRealtime();
  void SetUpCommon();
  void UpdateRtmButtons();
  // The panel stands at the entrance's first pose now and plays it from the next frame.
  void StartAppearance(bool consumablesShown);
  void WriteVideoBonus(int funds);
  [[nodiscard]] Routine PlayAppearance(bool consumablesShown);

  Ref<Race> race_;
  Ref<FullPlayerStatistics> stats_;
  wire::EventType eventType_ = wire::EventType::TRAINING;
  bool videoOfferWatched_ = false;
  bool shouldCheckForVideoAdDoubleReward_ = true;
  bool leaving_ = false;
  bool upgradesLocked_ = false;
  // The new search costs more than the player has: a press says so instead.
  bool newSearchLocked_ = false;
};
