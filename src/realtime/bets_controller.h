#pragma once
// The bet exchange before a real-time race, on the opponent search screen: the server runs the
// exchange and owns every amount and turn; the panel shows the latest status, offers what that
// status allows and sends the chosen action. BetResultController is its popup, the leave
// confirmation and the result when a side has folded. Main thread only.

#include <cstdint>
#include <optional>
#include <string>

#include "core/injector.h"
#include "engine/runtime/component.h"
#include "engine/runtime/delegate.h"
#include "engine/runtime/reflection.h"
#include "engine/runtime/routine.h"
#include "engine/ui/ui_color.h"
#include "wire/RealtimeBetRequestType.h"
#include "wire/wire_fwd.h"

class AbstractRealtimeGameManager;
class AutoAnimation;
class AutoCount;
class DataScienceAnalytics;
class DragRealtimeGameManager;
class DriftRealtimeGameManager;
class Planimator;
class PriceManager;
class RealtimeBetLabel;
class Settings;
class TickersManager;
class UIAssetManager;
class UIManager;
class UiArc;
class UiButton;
class UiPicture;
class UiText;

class BetResultController : public Component {
  REFLECTED;

 public:
  Inject<UIManager> uiManager{this};
  Inject<Settings> settings{this};
  Inject<TickersManager> tickersManager{this};
  Inject<UIAssetManager> uiAssetManager{this};

  // Set from the template.
  Ref<SceneObject> NewSearchBtn, CloseBtn, LobbyBtn;
  Ref<UiArc> TimerCircle;
  Ref<SceneObject> TimerGO;
  Ref<UiText> Timer, Message;
  Ref<RealtimeBetLabel> CashLbl, GoldLbl, TotalCashLbl, TotalGoldLbl, BankFeeLbl, NewSearchCost;
  Ref<SceneObject> BankFeeGO, PrizeBagGO;
  Ref<SceneObject> CarRatingPenaltyGO, LeagueRatingPenaltyGO, PenaltySeparatorGO, RatingPenaltiesGO;
  Ref<UiText> CarRatingPenalty, LeagueRatingPenalty;
  Ref<UiPicture> carRatingIcon;

  Event<> OnResume, OnRematch, OnConfirmFold;

  // Shows the popup for a leave confirmation (the opponent raised), the player's fold or the
  // opponent's; any other state throws std::invalid_argument("Unsupported betStatus.State").
  void Show(const Ptr<wire::RealtimeBetStatus>& status);
  void Hide();
  bool Shown() const;

  void OnCloseBtn();
  // The back key while the popup is up: the leave confirmation, while its stay button takes
  // presses, is left as that button leaves it. Says whether the key was taken.
  bool OnBackPressed();
  void OnLobbyBtn();
  void OnNewSearchBtn();
  void OnNewSearchLockedBtn();
  // A press on the new search, locked or not.
  void OnNewSearchPressed();

  void Awake() override;
  void Update() override;

 private:
  void UpdateTimer();
  bool IsLeaveConfirmation() const;
  Ptr<wire::RealtimeBetStatus> betStatus_;
};

class BetsController : public Component {
  REFLECTED;

 public:
  Inject<Settings> settings{this};
  Inject<UIManager> uiManager{this};
  Inject<TickersManager> tickersManager{this};
  Inject<DragRealtimeGameManager> dragRealtimeGameManager{this};
  Inject<DriftRealtimeGameManager> driftRealtimeGameManager{this};
  Inject<DataScienceAnalytics> dataScienceAnalytics{this};
  Inject<PriceManager> priceManager{this};

  // Set from the template. The timer's states are played by the names of its triggers.
  Ref<Planimator> timerAnimator;
  std::string hideTrigger = "hide", showTrigger = "show", rotateTrigger = "rotate";
  Ref<SceneObject> timerContent;
  Ref<AutoAnimation> ShowBankAndButtons, LoadRaceAnim, RematchAnim;
  Ref<AutoCount> BankNumbersIncreasing, BalanceNumbersIncreasing;
  Ref<SceneObject> FoldBtn, RaiseCashBtn, RaiseGoldBtn, RaceBtn, CallAndRaceBtn;
  Ref<UiText> Status, Timer, RaiseCashBtnLbl, RaiseGoldBtnLbl;
  Ref<RealtimeBetLabel> Balance, Bank, CallPrice, RaiseCashPrice, RaiseGoldPrice;
  Ref<UiArc> TimerCircle;
  Ref<BetResultController> betResultController;
  // The timer ring's colour on the player's turn and on the opponent's.
  UiColor playerTurnColor{0xFFFFFFFF}, opponentTurnColor{0xFFFFFFFF};
  float requestDelay = 0.2f;  // seconds between status requests

  Event<> OnRematch, OnLoadRace, PlayerTurnEnabled;

  void StartBetsProcess(const std::string& token, bool isDrift);

  void OnRaceBtn();
  // Calls what the status asks. A player who cannot pay it is told which currency is short and
  // by how much, with the way to the shop; the call goes once the money is there.
  void OnCallAndRaceBtn();
  void OnRaiseCashBtn();
  void OnRaiseGoldBtn();
  void OnFoldBtn();
  void OnFoldLockedBtn();
  void OnRaiseCashLockedBtn();
  void OnRaiseGoldLockedBtn();
  // A press on the button, locked or not: the action while the button takes presses, else the
  // locked one.
  void OnFoldPressed();
  void OnRaiseCashPressed();
  void OnRaiseGoldPressed();
  // The back key while a turn is on: the leave button's press (the leave confirmation, or why
  // there is nothing to leave yet), or the confirmation's stay when it is up, since leaving the
  // screen would walk out on a stake in the bank. Says whether the key was taken.
  bool OnBackPressed();

  bool IsPlayerTurn() const;
  // The player's turn as the timer shows it.
  bool IsPlayerTurnFlag() const { return playerTurnFlag_; }
  SceneObject* RaiseCashButton() const { return RaiseCashBtn.get(); }
  SceneObject* CallAndRaceButton() const { return CallAndRaceBtn.get(); }
  const Ptr<wire::RealtimeBetStatus>& BetStatus() const { return betStatus_; }
  const std::string& Token() const { return token_; }

  void Awake() override;
  void Update() override;
  void OnDestroy() override;

 private:
  void Send(wire::RealtimeBetRequestType type);
  void SendLater(wire::RealtimeBetRequestType type);
  void OnBetCallback(const Ptr<wire::SimpleRealtimeBetResponse>& response);
  void OnBetRefused();
  [[nodiscard]] Routine StatusAfterAlert(int exchange);
  void UpdateBankAndBalance();
  void UpdateStatusText();
  void TrackSpend();
  void PlayerTurn();
  void OpponentTurn();
  void UpdateButtons();
  void SetButtonsInteractable(bool interactable);
  void FirstStatusAnimation();
  void ShowBetResultPopup();
  void RunDefaultAction();
  // The time-out's default may act for the player: nothing holds the input (a request, a
  // tutorial's stage) and no screen or alert lies over the panel.
  bool MayActForPlayer() const;
  void Trigger(const std::string& name);
  void SetPlayerTurnFlag(bool playerTurn);
  void ShowLockedRaiseTicker(bool gold);
  [[nodiscard]] Routine StartRace();
  [[nodiscard]] Routine DelayedSend(float delay, int exchange, wire::RealtimeBetRequestType type);

  AbstractRealtimeGameManager* realtimeGameManager_ = nullptr;
  std::string token_;
  bool isFirstResponse_ = true;
  bool prevStateIsOpponentTurn_ = false;
  bool isDefaultButtonPressed_ = false;
  bool isFoldConfirmed_ = false;
  bool playerTurnFlag_ = false;
  std::optional<std::string> lastTrackedSpendKey_;
  int32_t prevBankCash_ = -1, prevBankGold_ = -1;
  int32_t prevBalanceCash_ = -1, prevBalanceGold_ = -1;
  Ptr<wire::RealtimeBetStatus> betStatus_;
  bool loadRaceEnded_ = false;
  int exchange_ = 0;  // a new exchange drops the delayed requests of the old one
};
