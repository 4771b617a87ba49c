#pragma once

// The result screen of a drag race: the two racers' cards (the winner's on top, its time
// counting up), the awards with the repair cost and the total, and the way on. The race
// fills it when the race has ended; continuing hands the player back to the race's mode.

#include <optional>
#include <utility>

#include <glm/vec2.hpp>

#include "ui/screens/screen_controller.h"
#include "wire/EventType.h"
#include "wire/wire_fwd.h"

class DragRace;
class FullPlayerStatistics;
class FullStatistics;
class Texture2D;
class UiRect;
class UiText;
enum class Anchor : uint8_t;
class MaintenanceCalculator;
class Profile;
class RaceResultIntro;
class RaceResultPlayersView;
class RaceRewardsView;

class RaceResultScreen : public ScreenController {
  REFLECTED;

 public:
  // Set from the template.
  Ref<RaceResultPlayersView> raceResultPlayersView;
  Ref<SceneObject> rewardsList, continueButton;
  Ref<SceneObject> restartButton, tuningButton, upgradeButton, moreInfoButton;
  Ref<UiText> totalText;
  Ref<RaceRewardsView> rewardsView;
  Ref<RaceResultIntro> intro;
  Ref<SceneObject> maintenancesRoot;
  Ref<UiText> moneyMaintenanceCount;
  // The double-reward video.
  Ref<SceneObject> adButton;
  // The ways on of a real-time race: a new search at the entry fee, the league briefing, the
  // engine repair and the lobby.
  Ref<SceneObject> rtmNewSearchBtn, rtmBriefingBtn, lobbyButton, repairBtn;
  Ref<UiText> rtmBetNewSearchCost;
  // The racers' cards, beside the awards or, when the race pays none, in the middle.
  Ref<UiRect> cardsArea;

  void Init(DragRace* race, FullPlayerStatistics* playerStats, FullStatistics* opponentStats,
            wire::EventType eventType, bool carBoosters, bool finished, bool shouldCheckRecord,
            bool hasContinueButton, const MaintenanceCalculator* maintenance);
  void OnContinue();
  // Tuning races: the restart button replaces the continue button and runs `action`; the
  // tuning button leads on as continuing does.
  void EnableRestartButton(Callback<> action);
  void EnableTuningButton();
  // Each given portrait goes to its card; a missing one leaves the card as it is.
  void SetAvatars(const Ptr<Texture2D>& player, const Ptr<Texture2D>& opponent);
  // The double-reward video, from its button or from the reminder.
  void OnShowVideoAd();
  // The server confirmed the video's reward: the row goes and the total counts up by it.
  void OnVideoOfferSuccess(const Ptr<wire::VideoOfferOrderConfirmResponse>& response);
  // Opens the double-reward reminder when it is due and answers whether it did; declining it
  // runs `declined`.
  bool CheckAndShowVideoAdPopup(Callback<> declined);
  // The garage's upgrades, after the interstitial when one is due.
  void Upgrade();
  // After drift races the drift car offer comes first when one is due, then the upgrades.
  void OpenUpgrade();
  // The double-reward reminder when it is due, else the garage's upgrade categories.
  void OpenUpgradeScreen();
  // An active profile with an id.
  static bool IsUserLoggedIn();
  // A new real-time search: the double-reward reminder or the interstitial first.
  void OnRestartRTM();
  void RestartRTM();
  // Once, whatever is pressed after it: the action that EnableRestartButton was given.
  void OnRestart();
  // The tuning button: on to the race's next step, without the interstitial of leaving.
  void OnTuning();
  // The engine repair of a real-time race; the buttons follow its outcome.
  void OnRepairBtn();
  // The repair cost's row opens its breakdown, part by part.
  void OnMaintenanceBtn();
  // New search while the engine works and the league goes on, the briefing once the league is
  // done, the repair while the engine is blown.
  void UpdateRtmButtons();
  static bool IsRealtime(wire::EventType eventType);
  // The career race the result belongs to, both one-based, for the career funnel: a win that
  // completed a stage counts as the last race of that stage.
  static void CareerPosition(const ::Profile& profile, bool won, int& stage, int& race);
  // The upgrade button's rule for an event type and the player's engine.
  static bool UpgradeButtonShown(wire::EventType eventType, bool upgradeTutorialCompleted,
                                 bool undergroundTutorialCompleted, bool engineBlown,
                                 bool engineStalled);
  void OnAdButton();
  void OnAwake() override;
  void OnBackPressed() override;
  void Update() override;
  void OnHide() override;
  // Going to the background tells the career funnel how long the screen was up, unless an ad
  // from this screen sent the game there; coming back forgets the ad.
  void OnApplicationPause(bool paused) override;

  int Total() const { return total_; }

 private:
  void AddRewardRow(const std::string& name, const std::string& amount, bool cost);

  void Continue();
  // The race-result interstitial when one is due, then `next` (also when it is not shown).
  void AfterInterstitial(Callback<> next);
  bool IsInterstitialAvailable() const;
  void SetUpUpgradeButton(wire::EventType eventType, const FullPlayerStatistics* playerStats);
  void SetUpRealtime(const FullPlayerStatistics* playerStats);
  void SetUpCommon(bool hasContinueButton);
  void PlayIntro();
  void PlaceCards(bool besideAwards);
  // The screen's choice for keys and pad: the first way on that the race shows.
  void ChooseWayOn();
  // The top bar keeps the wallet from before the race's awards while the total counts up to
  // them, and counts it up once the total has landed.
  void HoldWalletForTheCount();
  void CountWalletUpAfterTheTotal();

  Ref<DragRace> race_;
  Callback<> restartAction_;
  Ref<FullPlayerStatistics> playerStats_;
  Ref<FullStatistics> opponentStats_;
  bool carBoosters_ = false, checkRecord_ = false;
  int total_ = 0;
  int shownTotal_ = 0;
  float countTime_ = 0;
  bool walletHeld_ = false;

  bool continued_ = false;
  // The new search costs more than the player has.
  bool newSearchLocked_ = false;
  std::optional<std::pair<Anchor, glm::vec2>> cardsRest_;  // where the template puts the cards
  wire::EventType eventType_ = wire::EventType::TRAINING;
  bool wasAd_ = false;
  double openedAt_ = 0;
};
