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
}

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

 protected:
  // From the lobby's online races tile to the real-time select screen with its drag card ready.
  Routine OpenBriefing();
  static Ptr<wire::RealtimeBet> FillBet(int cash, int gold);
  // Waits until the button is shown and its interactable flag is `interactable`.
  Routine CheckInteractableButton(Ref<SceneObject> button, bool interactable);
  Routine CheckTimerAnimationState(bool isPlayerTurn);
  // Enters the panel on the player's first turn with both raises offered and checks it.
  Routine CheckFirstPlayerTurn();
  // Presses the drag card's race button and waits for the bet panel's first answer.
  Routine EnterPanel();
  // The bank and the balance as the panel shows them: the glyph of the currency and the amount.
  void CheckAmount(const char* what, const Ref<SceneObject>& label, bool gold, int amount);
  void CheckText(const char* what, const Ref<SceneObject>& label, const std::string& key);
  BetsController* Bets() const;
  BetResultController* Popup() const;  // the result popup while it is shown, else null
  // The popups: the leave popup of a fold on a raised turn, a lost bet, the opponent's fold.
  Routine CheckBetResultPopupPlayerFold(Ptr<wire::RealtimeBet> fee, Ptr<wire::RealtimeBet> total);
  Routine CheckBetResultPopupPlayerLost(Ptr<wire::RealtimeBet> fee, Ptr<wire::RealtimeBet> total);
  Routine CheckBetResultPopupOpponentLost(Ptr<wire::RealtimeBet> fee, Ptr<wire::RealtimeBet> prize,
                                          Ptr<wire::RealtimeBet> bankFee,
                                          Ptr<wire::RealtimeBet> bank);
  // The stake rows, the new search's price and the total of a popup.
  void CheckPopupMoney(const wire::RealtimeBet& fee, const wire::RealtimeBet& stake,
                       const wire::RealtimeBet& total);
  // The panel of a new search, seeded with a fresh bank and bet.
  Routine CheckNewSearch();
  // The popup's ways on: back to the online races, a new search, or a new search refused.
  Routine ExitEnding();
  Routine NewSearchEnding();
  Routine NoMoneyEnding(int entryFeeCash);
  // Seeds the case's turn, enters the panel, makes its checks and presses its locked buttons.
  Routine RunNoFundsCase(NoFundsCase c);

  Ptr<Settings> settings;
  Ptr<OfflineDragRealtimeGameManager> realtimeGameManager;
};
