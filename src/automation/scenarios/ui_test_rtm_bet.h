// Scenarios of the real-time drag race's bet exchange: entering it from the lobby's online
// races, the entry fee checked against the player's cash, the player's first turn, a raise
// with cash or with gold and the opponent's turn that follows, and the player's turn after
// the opponent raised. And the bets that end without a race: the player's fold and its leave
// popup, a turn run out, the opponent's fold, and from their popups the way back to the
// online races or a new search, also without the cash for its entry fee. And the turns on
// which a raise cannot be afforded: which buttons show, which are locked, and the ticker that
// says whose money is short. The offline server's bet
// answer is seeded for each situation; the bet panel's buttons, captions and amounts are checked
// against it and the player's funds.
#pragma once

#include "automation/ui_test_with_races.h"

class BetResultController;
class BetsController;
class OfflineDragRealtimeGameManager;
class Settings;
namespace wire {
class RealtimeBet;
class RealtimeBetStatus;
}  // namespace wire

class UITestRTMBet : public UITestWithRaces {
  REFLECTED;

 public:
  struct NoFundsCase;

  Routine Init();
  Routine PlayerHasNoCashForEnteryFee();
  Routine PlayerFirstTurnGoldBetDisabled();
  Routine FirstPlayerRaisedCash();
  Routine FirstPlayerRaisedGold();
  Routine PlayerTurnOpponentRaisedCash();
  Routine PlayerTurnOpponentRaisedGold();
  Routine BetResultPopupPlayerFoldResume();
  Routine BetResultPopupPlayerFoldExitLobby();
  Routine BetResultPopupPlayerFoldNewSearch();
  Routine BetResultPopupPlayerFoldNewSearchNoMoney();
  Routine BetResultPopupPlayerLostBetTimeoutExitLobby();
  Routine BetResultPopupPlayerLostBetTimeoutNewSearch();
  Routine PlayerLostTimeoutNewSearch();
  Routine PlayerLostTimeoutNewSearchNoMoney();
  Routine PlayerLostTimeoutExitLobby();
  Routine OpponentLostExitLobby();
  Routine OpponentLostNewSearch();
  // The first turn left to run out starts the race; its result offers a new search.
  Routine FirstPlayerTurnAutoStartRTMBetRace();
  Routine CallAndRaceNoMoneyToNewSearchFromRaceResult();
  // A race start whose stake the player cannot cover gives the turn back and says so.
  Routine CallAndRaceWithoutTheGoldOfTheStake();
  // Raises that the player, the opponent or both cannot afford, in cash, in gold or in both.
  Routine FirstTurnRaiseOpponentHasNoMoney();
  Routine FirstTurnRaiseOpponentHasNoMoneyGoldBetDisabled();
  Routine FirstTurnRaiseOpponentHasNoCash();
  Routine FirstTurnRaiseOpponentHasNoGold();
  Routine RaiseOpponentHasNoCash();
  Routine RaiseOpponentHasNoGold();
  Routine RaisePlayerHasNoCash();
  Routine RaisePlayerHasNoGold();
  Routine FirstTurnRaisePlayerHasNoMoney();
  Routine FirstTurnRaisePlayerHasNoMoneyGoldBetDisabled();
  Routine FirstTurnRaisePlayerHasNoCash();
  Routine FirstTurnRaisePlayerHasNoGold();
  Routine FirstTurnRaisePlayerHasNoGoldHasCashOpponentHasNoCashHasGold();
  Routine FirstTurnRaisePlayerHasNoCashHasGoldOpponentHasNoGoldHasCash();

  // Scene paths of the bet panel and its result popup.
  static constexpr const char* BUTTON_RAISE_GOLD =
      "Screen-SearchOpponent/Content/BET/LowMenuAnchor/LowMenu/BTN-RaiseGold";
  static constexpr const char* BUTTON_RAISE_CASH =
      "Screen-SearchOpponent/Content/BET/LowMenuAnchor/LowMenu/BTN-RaiseCash";
  static constexpr const char* BUTTON_FOLD =
      "Screen-SearchOpponent/Content/BET/LowMenuAnchor/LowMenu/BTN-Fold";
  static constexpr const char* BUTTON_CALLRACE =
      "Screen-SearchOpponent/Content/BET/LowMenuAnchor/LowMenu/BTN-Call&Race";
  static constexpr const char* BUTTON_RACE =
      "Screen-SearchOpponent/Content/BET/LowMenuAnchor/LowMenu/BTN-Race";
  static constexpr const char* BUTTON_POPUP_LOBBY =
      "Screen-SearchOpponent/Content/BetResultPopup/Buttons/Button-ExitLobby";
  static constexpr const char* BUTTON_POPUP_NEWSEARCH =
      "Screen-SearchOpponent/Content/BetResultPopup/Buttons/Button-NewSearch";
  static constexpr const char* BUTTON_POPUP_RESUME =
      "Screen-SearchOpponent/Content/BetResultPopup/Buttons/Button-Return";
  static constexpr const char* LABEL_PUPUP_CASH =
      "Screen-SearchOpponent/Content/BetResultPopup/MoneyList/Stat-01-Cash/Text-Price";
  static constexpr const char* LABEL_PUPUP_GOLD =
      "Screen-SearchOpponent/Content/BetResultPopup/MoneyList/Stat-03-Gold/Text-Price";
  static constexpr const char* LABEL_PUPUP_FEE =
      "Screen-SearchOpponent/Content/BetResultPopup/MoneyList/Stat-02-BankFee/Text-Price";
  static constexpr const char* LABEL_PUPUP_TOTAL_CASH =
      "Screen-SearchOpponent/Content/BetResultPopup/MoneyList/Total/FinalPrice/Text-TotalCash";
  static constexpr const char* LABEL_PUPUP_TOTAL_GOLD =
      "Screen-SearchOpponent/Content/BetResultPopup/MoneyList/Total/FinalPrice/TotslGold-Object/"
      "Text-TotalGold";
  // The turn timer's flag and resting state.
  static constexpr const char* TIMER_PLAYER_TURN = "Is Player Turn";
  static constexpr const char* TIMER_WAIT = "Wait";
  // The drag card's race button on the real-time select screen.
  static constexpr const char* DRAG_RACING_EVENT_BUTTON = "DragRacing/Button";

 protected:
  // From the lobby's online races tile to the real-time select screen with its drag card ready.
  Routine OpenBriefing();
  static Ptr<wire::RealtimeBet> FillBet(int cash, int gold);
  // Drives a started bet race on perfect shifts to its result screen, and on the older result
  // screen on to the rewards.
  Routine RunRTMRace();
  // Waits until the button at the path is shown and its interactable flag is `interactable`.
  Routine CheckInteractableButton(std::string name, bool interactable);
  Routine CheckTimerAnimationState(bool isPlayerTurn);
  // Enters the panel on the player's first turn with both raises offered and checks it.
  Routine CheckFirstPlayerTurn();
  // Presses the drag card's race button and waits for the bet panel's first answer.
  Routine EnterPanel();
  // The label at the path reads the text of `key`.
  Routine CheckText(std::string path, std::string key);
  // A first turn's panel: help text, bank, balance, both raises and the race button.
  // `funds` is the cash the player should hold by the scenario's own account.
  Routine CheckPanel(int bank, int raiseCash, int raiseGold, int funds);
  Routine WaitForTicker(std::string key);
  BetsController* Bets() const;
  BetResultController* Popup() const;  // the result popup while it is shown, else null
  // The popups: the leave popup of a fold on a raised turn, a lost bet, the opponent's fold.
  Routine CheckBetResultPopupPlayerFold(Ptr<wire::RealtimeBet> fee, Ptr<wire::RealtimeBet> plTotal);
  Routine CheckBetResultPopupPlayerLost(Ptr<wire::RealtimeBet> fee, Ptr<wire::RealtimeBet> plTotal);
  Routine CheckBetResultPopupOpponentLost(Ptr<wire::RealtimeBet> fee,
                                          Ptr<wire::RealtimeBet> prizeWon,
                                          Ptr<wire::RealtimeBet> bankFee,
                                          Ptr<wire::RealtimeBet> bankFill);
  // The new search's price, the stake rows with their captions and the total of a popup.
  Routine CheckPopupMoney(Ptr<wire::RealtimeBet> fee, Ptr<wire::RealtimeBet> stake,
                          Ptr<wire::RealtimeBet> total, bool bankFeeShown);
  // The panel of a new search, seeded with a fresh bank and bet, the player holding `funds`.
  Routine CheckNewSearch(int funds);
  // The popup's ways on: back to the online races, a new search, or a new search refused.
  Routine ExitEnding();
  Routine NewSearchEnding(int funds);
  Routine NoMoneyEnding(int entryFeeCash);
  // From the loading race scene through the race to the result's new search, pressed.
  // The race a START_RACE answer began, from the stake taken at its start to the payout its
  // outcome brings; a stalled engine at the launch loses the race.
  Routine RaceToNewSearch(Ptr<wire::RealtimeBet> stake, int funds, int premiumFunds, bool stall);
  Routine StallAtTheLaunch();
  // Seeds the case's turn, enters the panel, makes its checks and presses its locked buttons.
  Routine RunNoFundsCase(NoFundsCase c);

  Ptr<Settings> settings;
  Ptr<OfflineDragRealtimeGameManager> realtimeGameManager;
  Ptr<wire::RealtimeBetStatus> betStatus;
  // The cash a bet race's outcome should leave, by the stake and the outcome.
  int fundsAfterRace_ = 0;
};
