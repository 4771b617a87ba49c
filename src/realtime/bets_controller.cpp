/*
 * Runs the exchange of bets before a realtime race, and the popup that ends it or asks whether to
 * leave. StartBetsProcess resets the panel and asks for the first status; each answer lands in
 * OnBetCallback, which stores it in betStatus_, refreshes the amounts and the text and then
 * branches on its state: the player's buttons, another poll, the popup or the race. The popup
 * reports back through its events OnResume, OnConfirmFold and OnRematch. Delayed requests remember
 * the value of exchange_ they started with and are dropped once a new exchange has begun.
 */
#include "realtime/bets_controller.h"

#include <algorithm>
#include <stdexcept>

#include "core/log.h"
#include "drift/drift_realtime_managers.h"
#include "engine/runtime/optional_reference.h"
#include "engine/runtime/scene_object.h"
#include "engine/ui/ui_arc.h"
#include "engine/ui/ui_controls.h"
#include "engine/ui/ui_picture.h"
#include "engine/ui/ui_text.h"
#include "player/config.h"
#include "player/player_cars.h"
#include "player/profile.h"
#include "player/settings.h"
#include "realtime/bet_labels.h"
#include "realtime/modes/rtm_select_screen.h"
#include "realtime/realtime_game_manager.h"
#include "services/analytics/data_science_analytics.h"
#include "shop/funds/price_manager.h"
#include "social/tickers/tickers_manager.h"
#include "ui/animation/tweens.h"
#include "ui/canvas/canvas_input_module.h"
#include "ui/screens/alert.h"
#include "ui/screens/screen_controller.h"
#include "ui/screens/ui_manager.h"
#include "ui/sprites/ui_asset_manager.h"
#include "ui/text/localization.h"
#include "ui/ui_extensions.h"
#include "ui/widgets/planimator.h"
#include "wire/Config.h"
#include "wire/LeagueLevelRating.h"
#include "wire/Price.h"
#include "wire/RealtimeBet.h"
#include "wire/RealtimeBetRaiseState.h"
#include "wire/RealtimeBetState.h"
#include "wire/RealtimeBetStatus.h"
#include "wire/RealtimeConnectionConfig.h"
#include "wire/SimpleRealtimeBetResponse.h"
#include "wire/schema.h"

REFLECT(BetResultController, Component, FIELD(NewSearchBtn), FIELD(CloseBtn), FIELD(LobbyBtn),
        FIELD(TimerCircle), FIELD(TimerGO), FIELD(Timer), FIELD(Message), FIELD(CashLbl),
        FIELD(GoldLbl), FIELD(TotalCashLbl), FIELD(TotalGoldLbl), FIELD(BankFeeLbl),
        FIELD(NewSearchCost), FIELD(BankFeeGO), FIELD(PrizeBagGO), FIELD(CarRatingPenaltyGO),
        FIELD(LeagueRatingPenaltyGO), FIELD(PenaltySeparatorGO), FIELD(RatingPenaltiesGO),
        FIELD(CarRatingPenalty), FIELD(LeagueRatingPenalty), FIELD(carRatingIcon),
        METHOD(OnCloseBtn), METHOD(OnLobbyBtn), METHOD(OnNewSearchBtn));
REFLECT(BetsController, Component, OPTIONAL(timerAnimator), FIELD(hideTrigger), FIELD(showTrigger),
        FIELD(rotateTrigger), FIELD(timerContent), FIELD(ShowBankAndButtons),
        OPTIONAL(LoadRaceAnim), OPTIONAL(RematchAnim), OPTIONAL(BankNumbersIncreasing),
        OPTIONAL(BalanceNumbersIncreasing), FIELD(FoldBtn), FIELD(RaiseCashBtn),
        FIELD(RaiseGoldBtn), FIELD(RaceBtn), FIELD(CallAndRaceBtn), FIELD(Status), FIELD(Timer),
        FIELD(RaiseCashBtnLbl), FIELD(RaiseGoldBtnLbl), FIELD(Balance), FIELD(Bank),
        FIELD(CallPrice), FIELD(RaiseCashPrice), FIELD(RaiseGoldPrice), FIELD(TimerCircle),
        FIELD(betResultController), FIELD(playerTurnColor), FIELD(opponentTurnColor),
        FIELD(requestDelay), METHOD(OnRaceBtn), METHOD(OnCallAndRaceBtn), METHOD(OnRaiseCashBtn),
        METHOD(OnRaiseGoldBtn), METHOD(OnFoldBtn));

namespace {

using wire::RealtimeBetRaiseState;
using wire::RealtimeBetRequestType;

// Puts the keys' choice on `choice` when the keys are in use and stand on no live control
// within `within` (the active screen when null): the bets and their result panel come up inside
// the search screen, which is shown already, so nothing else gives them the keys, and the first
// Return would only ring a button instead of pressing it. A player on the mouse, or one whose
// keys stand on a control there, keeps the choice they have.
void OfferKeysChoice(UIManager* ui, SceneObject* choice, SceneObject* within) {
  CanvasInputModule* input = ui ? ui->InputModule() : nullptr;
  if (!input || !input->KeysInUse() || !choice || !choice->ActiveInHierarchy()) return;
  if (input->RestrictedFocused()) return;  // a tutorial holds the keys
  if (!within) {
    ScreenController* active = ui->ActiveScreen();
    within = active ? active->GameObject() : nullptr;
  }
  // The parents are walked from the selected object upwards, so a control at any depth below
  // `within`, or `within` itself, counts as standing there. With no active screen either, `within`
  // is still null and the choice is set without this test.
  if (SceneObject* now = input->Selected(); now && now->ActiveInHierarchy() && within) {
    for (SceneObject* o = now; o; o = o->Parent())
      if (o == within) return;
  }
  input->SetSelected(choice);
}
using wire::RealtimeBetState;

void SetShown(SceneObject* object, bool shown) {
  if (object) object->SetActive(shown);
}

UiButton* ButtonOf(SceneObject* object) {
  return object ? object->GetComponent<UiButton>() : nullptr;
}

void SetInteractable(SceneObject* object, bool interactable) {
  if (UiButton* button = ButtonOf(object)) button->SetInteractable(interactable);
}

// False as well for a missing object or one without a UiButton, so Pressed takes its locked path
// for those.
bool Interactable(SceneObject* object) {
  UiButton* button = ButtonOf(object);
  return button && button->Interactable();
}

// A press of a button that also answers while locked: `action` when the button takes presses,
// else `locked`.
template <class Owner>
void Pressed(const Ref<SceneObject>& button, Owner* owner, void (Owner::*action)(),
             void (Owner::*locked)()) {
  (owner->*(Interactable(button.get()) ? action : locked))();
}

void SetText(const Ref<UiText>& label, const std::string& text) {
  if (UiText* l = label.get()) l->SetText(text);
}

void ShowBet(const Ref<RealtimeBetLabel>& label, const Ptr<wire::RealtimeBet>& bet) {
  if (RealtimeBetLabel* l = label.get()) l->ParseBet(bet);
}

// The remaining time is held at 0 or above for both parts and the arc at one full circle at most.
// With a duration of 30, a remaining 15 sweeps 180 degrees and a remaining 40 stays at 360. A
// duration of 0 or less gives a sweep of 0 instead of a division by zero.
void ShowTimer(UiArc* circle, UiText* text, int64_t remaining, int32_t duration) {
  const int64_t shown = std::max<int64_t>(remaining, 0);
  if (circle)
    circle->SetSweep(duration > 0 ? 360.0f * std::min(1.0f, static_cast<float>(shown) /
                                                                static_cast<float>(duration))
                                  : 0.0f);
  if (text) text->SetText(std::to_string(shown));
}

// `cash` picks which of the two raise states is read. A currency whose state is absent matches
// nothing, so callers that want to let an absent currency pass have to test for it themselves.
bool Is(const wire::RealtimeBetStatus& s, bool cash, RealtimeBetRaiseState state) {
  return cash ? s.HasBetRaiseStateCash() && s.BetRaiseStateCash() == state
              : s.HasBetRaiseStateGold() && s.BetRaiseStateGold() == state;
}

// Falls back to the number when the schema has no name for the value, so the exception text and
// the tracking key still tell states apart.
std::string StateName(RealtimeBetState state) {
  std::string_view name = wire::Describe(state).NameOf(static_cast<int32_t>(state));
  return name.empty() ? std::to_string(static_cast<int32_t>(state)) : std::string(name);
}

}  // namespace

// ---- BetsController ----

void BetsController::Awake() {
  // Race and call go by `on_click`; these three also answer while locked, which a locked
  // button's `on_click` does not.
  UIExtensions::AlwaysListenClick(*ButtonOf(FoldBtn.get()),
                                  {{this, &BetsController::OnFoldPressed}});
  UIExtensions::AlwaysListenClick(*ButtonOf(RaiseCashBtn.get()),
                                  {{this, &BetsController::OnRaiseCashPressed}});
  UIExtensions::AlwaysListenClick(*ButtonOf(RaiseGoldBtn.get()),
                                  {{this, &BetsController::OnRaiseGoldPressed}});
  betResultController->OnConfirmFold += {this, [this] {
                                           // Raised before the request goes out: the answer to it
                                           // reports the fold, and ShowBetResultPopup would
                                           // otherwise open again the popup the player has just
                                           // answered.
                                           isFoldConfirmed_ = true;
                                           Send(RealtimeBetRequestType::FOLD);
                                         }};
  betResultController->OnResume += {this, [this] {
                                      // OnFoldBtn hid the timer content when it opened the popup,
                                      // so staying has to bring it back.
                                      SetShown(timerContent.get(), true);
                                      // Staying, the keys go back to the leave button that asked.
                                      OfferKeysChoice(uiManager.get(), FoldBtn.get(), nullptr);
                                    }};
  betResultController->OnRematch += {this, [this] {
                                       // With a rematch animation, the hide trigger and this
                                       // panel's own OnRematch wait for its callback; without one
                                       // they run at once, so listeners hear of the rematch either
                                       // way.
                                       auto done = [this] {
                                         Trigger(hideTrigger);
                                         OnRematch.Fire();
                                       };
                                       if (AutoAnimation* rematch = RematchAnim.get())
                                         rematch->Play({{this, done}});
                                       else
                                         done();
                                     }};
}

void BetsController::OnDestroy() {
  if (BetResultController* popup = betResultController.get()) {
    popup->OnRematch.RemoveOwner(this);
    popup->OnConfirmFold.RemoveOwner(this);
  }
}

// Begins a new exchange. Raising exchange_ first makes delayed polls of the previous one drop out
// when they wake. `isDrift` picks the manager that carries the requests. The status request comes
// last, after the reset, because the handling of its answer depends on the flags and previous
// amounts set here.
void BetsController::StartBetsProcess(const std::string& token, bool isDrift) {
  ++exchange_;
  token_ = token;
  realtimeGameManager_ =
      isDrift ? static_cast<AbstractRealtimeGameManager*>(driftRealtimeGameManager.get())
              : static_cast<AbstractRealtimeGameManager*>(dragRealtimeGameManager.get());
  const Ptr<wire::Config>& config =
      settings && settings->Config() ? settings->Config()->GetThriftData() : nullptr;
  if (config && config->RealtimeConnectionConfig() &&
      config->RealtimeConnectionConfig()->HasBetStatusRefreshIntervalInMillis()) {
    // The config counts in milliseconds and the waits in seconds, so 1500 becomes 1.5. When the
    // config has no value, requestDelay keeps the one it already holds.
    requestDelay =
        static_cast<float>(config->RealtimeConnectionConfig()->BetStatusRefreshIntervalInMillis()) /
        1000.0f;
  }
  isDefaultButtonPressed_ = false;
  isFoldConfirmed_ = false;
  isFirstResponse_ = true;
  lastTrackedSpendKey_.reset();
  if (Bank) Bank->SetCash(0);
  if (Balance) Balance->SetCash(0);
  // -1 means that no amount has been counted yet. It differs from an empty bank, so a first status
  // with 0 cash still passes the change test in UpdateBankAndBalance, and the count then starts
  // from max(-1, 0) = 0.
  prevBankCash_ = prevBankGold_ = prevBalanceCash_ = prevBalanceGold_ = -1;
  SetShown(RaceBtn.get(), true);
  SetShown(RaiseCashBtn.get(), true);
  SetShown(FoldBtn.get(), true);
  SetShown(CallAndRaceBtn.get(), false);
  SetShown(RaiseGoldBtn.get(), false);
  betResultController->Hide();
  // Until the first answer arrives there is no status: Update leaves the timer alone, IsPlayerTurn
  // is false and OnBackPressed does not take the key.
  betStatus_ = nullptr;
  Send(RealtimeBetRequestType::STATUS);
}

bool BetsController::IsPlayerTurn() const {
  return betStatus_ && (betStatus_->State() == RealtimeBetState::PLAYER_TURN ||
                        betStatus_->State() == RealtimeBetState::PLAYER_TURN_OPPONENT_RAISED);
}

// Does nothing until StartBetsProcess has picked a manager. The request carries the token of the
// current exchange; a reply comes back through OnBetCallback and a refusal through OnBetRefused.
void BetsController::Send(RealtimeBetRequestType type) {
  if (!realtimeGameManager_) return;
  realtimeGameManager_->SendBetRequest(type, token_, {{this, &BetsController::OnBetCallback}},
                                       {{this, &BetsController::OnBetRefused}});
}

void BetsController::OnBetRefused() {
  // The error handling tells the player; once its alert is gone the panel asks where the
  // exchange stands, so that a refused poll does not leave the opponent's turn waiting for
  // ever and a refused action leaves the turn to be played again.
  SceneObject* object = GameObject();
  // A refusal that arrives after the panel has been hidden ends here and starts no new poll;
  // OnBetCallback opens with the same test.
  if (!object || !object->ActiveInHierarchy()) return;
  StartRoutine(StatusAfterAlert(exchange_));
}

Routine BetsController::StatusAfterAlert(int exchange) {
  // One frame is let through first, so that an alert raised later in this frame is seen by the
  // wait below instead of being missed.
  co_await NextFrame{};
  co_await WaitUntil{[this] {
    Alert* alert = uiManager ? uiManager->GetAlert() : nullptr;
    return !alert || !alert->Shown();
  }};
  co_await Seconds{requestDelay};
  // The alert can stay up for any length of time. If a new exchange has begun meanwhile, it has
  // sent its own status request and this one is dropped.
  if (exchange_ == exchange) Send(RealtimeBetRequestType::STATUS);
}

void BetsController::SendLater(RealtimeBetRequestType type) {
  // The number is taken now and not after the delay; read later, it would match whatever exchange
  // is running by then and the test in DelayedSend would hold nothing back.
  const int exchange = exchange_;
  StartRoutine(DelayedSend(requestDelay, exchange, type));
}

Routine BetsController::DelayedSend(float delay, int exchange, RealtimeBetRequestType type) {
  co_await Seconds{delay};
  if (exchange_ == exchange) Send(type);
}

void BetsController::OnBetCallback(const Ptr<wire::SimpleRealtimeBetResponse>& response) {
  SceneObject* object = GameObject();
  if (!object || !object->ActiveInHierarchy()) return;
  // A reply without a status counts as a missed poll: the old betStatus_ stays in use and the
  // question is put again after requestDelay.
  if (!response || !response->BetStatus()) {
    SendLater(RealtimeBetRequestType::STATUS);
    return;
  }
  // Read before betStatus_ is replaced. OpponentTurn needs it to play the rotation only on the
  // change into the opponent's turn, and not on each poll that finds the turn unchanged.
  prevStateIsOpponentTurn_ = betStatus_ && betStatus_->State() == RealtimeBetState::OPPONENT_TURN;
  betStatus_ = response->BetStatus();
  UpdateBankAndBalance();
  UpdateStatusText();
  TrackSpend();
  switch (betStatus_->State()) {
    case RealtimeBetState::PLAYER_TURN:
    case RealtimeBetState::PLAYER_TURN_OPPONENT_RAISED:
      PlayerTurn();
      break;
    case RealtimeBetState::OPPONENT_TURN:
      OpponentTurn();
      break;
    case RealtimeBetState::PLAYER_FOLDED:
    case RealtimeBetState::OPPONENT_FOLDED:
      ShowBetResultPopup();
      break;
    case RealtimeBetState::START_RACE:
      StartRoutine(StartRace());
      break;
    // By this point UpdateStatusText has emptied the status text for such a state, and no further
    // request is queued.
    default:
      throw std::invalid_argument("Unsupported SimpleRealtimeBetResponse BetStatus State - " +
                                  StateName(betStatus_->State()));
  }
}

// A bank with gold is counted in gold and its cash is left out; a bank without gold is counted in
// cash. The balance moves together with the bank and in the same currency. A first status with 500
// cash and funds of 2000 counts the bank from 0 to 500 and the balance from 0 to 2000; a later 800
// with funds of 1700 counts 500 to 800 and 2000 to 1700. An unchanged bank returns early, so
// repeated polls do not start the count again.
void BetsController::UpdateBankAndBalance() {
  const Ptr<wire::RealtimeBet>& bank = betStatus_->Bank();
  if (!bank) return;
  const auto& profile = settings ? settings->Profile() : nullptr;
  auto count = [](const Ref<AutoCount>& counter, const Ref<RealtimeBetLabel>& label, int from,
                  int to, bool gold) {
    // The starting amount is written first, which also activates the label and gives it the right
    // currency before the counter runs. Without a counter the final amount replaces it straight
    // away.
    if (RealtimeBetLabel* l = label.get()) gold ? l->SetGold(from) : l->SetCash(from);
    if (AutoCount* c = counter.get()) {
      c->CountAsCurrency(from, to, gold ? CountCurrency::GOLD : CountCurrency::CASH)->Play();
    } else if (RealtimeBetLabel* l = label.get()) {
      gold ? l->SetGold(to) : l->SetCash(to);
    }
  };
  if (bank->Gold() > 0) {
    if (bank->Gold() == prevBankGold_) return;
    const int balance = profile ? profile->PremiumFunds() : 0;
    count(BankNumbersIncreasing, Bank, std::max(prevBankGold_, 0), bank->Gold(), true);
    count(BalanceNumbersIncreasing, Balance, std::max(prevBalanceGold_, 0), balance, true);
    prevBankGold_ = bank->Gold();
    prevBalanceGold_ = balance;
  } else if (bank->Gold() == 0 && bank->Cash() != prevBankCash_) {
    const int balance = profile ? profile->Funds() : 0;
    count(BankNumbersIncreasing, Bank, std::max(prevBankCash_, 0), bank->Cash(), false);
    count(BalanceNumbersIncreasing, Balance, std::max(prevBalanceCash_, 0), balance, false);
    prevBankCash_ = bank->Cash();
    prevBalanceCash_ = balance;
  }
}

void BetsController::UpdateStatusText() {
  const wire::RealtimeBetStatus& s = *betStatus_;
  const bool goldAbsent = !s.HasBetRaiseStateGold();
  auto either = [&](RealtimeBetRaiseState state) {
    return Is(s, true, state) || Is(s, false, state);
  };
  std::string key;
  switch (s.State()) {
    case RealtimeBetState::PLAYER_TURN:
      // The order matters. One currency open to a raise is enough for the first text. A shortage
      // on one side needs both currencies to agree, where an absent gold state counts as agreeing.
      // Cash short for the player and gold short for the opponent, or the reverse, falls through
      // to the mixed text.
      if (either(RealtimeBetRaiseState::RAISE_POSSIBLE))
        key = "labelProRTMStatusFrstTurn";
      else if (Is(s, true, RealtimeBetRaiseState::PLAYER_HAS_NO_MONEY) &&
               (goldAbsent || Is(s, false, RealtimeBetRaiseState::PLAYER_HAS_NO_MONEY)))
        key = "labelProRTMStatusFrstTurnNoMoneyPlayer";
      else if (Is(s, true, RealtimeBetRaiseState::OPPONENT_HAS_NO_MONEY) &&
               (goldAbsent || Is(s, false, RealtimeBetRaiseState::OPPONENT_HAS_NO_MONEY)))
        key = "labelProRTMStatusFrstTurnNoMoneyEnemy";
      else if ((Is(s, true, RealtimeBetRaiseState::PLAYER_HAS_NO_MONEY) &&
                Is(s, false, RealtimeBetRaiseState::OPPONENT_HAS_NO_MONEY)) ||
               (Is(s, true, RealtimeBetRaiseState::OPPONENT_HAS_NO_MONEY) &&
                Is(s, false, RealtimeBetRaiseState::PLAYER_HAS_NO_MONEY)))
        key = "labelProRTMStatusFrstTurnNoMoney";
      break;
    case RealtimeBetState::PLAYER_TURN_OPPONENT_RAISED:
      // Here the opponent's shortage goes before a possible raise, unlike in the first turn: cash
      // RAISE_POSSIBLE together with gold OPPONENT_HAS_NO_MONEY gives the text about the rival.
      if (either(RealtimeBetRaiseState::OPPONENT_HAS_NO_MONEY))
        key = "labelProRTMStatusRivNoMoney";
      else if (either(RealtimeBetRaiseState::RAISE_POSSIBLE))
        key = "labelProRTMStatusBetFull";
      else if (either(RealtimeBetRaiseState::PLAYER_HAS_NO_MONEY))
        key = "labelProRTMStatusNoMoney";
      break;
    case RealtimeBetState::OPPONENT_TURN:
      SetText(Status, Localize("labelProRTMStatusWaiting"));
      return;
    case RealtimeBetState::START_RACE:
      SetText(Status, Localize("labelProRTMStatusStartRace"));
      return;
    default:
      SetText(Status, "");
      return;
  }
  // A combination without a text leaves the previous one standing. A first turn in which neither
  // currency has a raise state ends up here, as `Is` is false for both.
  if (key.empty()) {
    Log::Warning("Unsupported case for status label");
    return;
  }
  SetText(Status, Localize(key));
}

void BetsController::TrackSpend() {
  const wire::RealtimeBetStatus& s = *betStatus_;
  // The player's stake counts as spent when the race starts or the player folds. An opponent's
  // fold is not reported.
  if ((s.State() != RealtimeBetState::START_RACE && s.State() != RealtimeBetState::PLAYER_FOLDED) ||
      !s.PlayerTotalBet())
    return;
  const wire::RealtimeBet& bet = *s.PlayerTotalBet();
  // State, cash and gold together identify a spend, so the same final status received twice is
  // reported once. StartBetsProcess clears the stored key, which lets an equal bet in the next
  // exchange be reported again.
  const std::string key =
      StateName(s.State()) + ":" + std::to_string(bet.Cash()) + ":" + std::to_string(bet.Gold());
  if (lastTrackedSpendKey_ == key) return;
  const auto& profile = settings ? settings->Profile() : nullptr;
  if (dataScienceAnalytics && profile) {
    DataScienceAnalytics::Dictionary balance = DataScienceAnalytics::Dictionary::object();
    // The bet is added back to what the profile holds, which reports the balance from before the
    // spend: 1500 in funds with a cash bet of 500 gives 2000. Negative bets add nothing.
    balance["premium_funds"] = profile->PremiumFunds() + std::max(bet.Gold(), 0);
    balance["funds"] = profile->Funds() + std::max(bet.Cash(), 0);
    DataScienceAnalytics::Dictionary parameters = DataScienceAnalytics::Dictionary::object();
    parameters["source"] = "rtm_search";
    parameters["state"] = StateName(s.State());
    if (bet.Cash() > 0) {
      auto price = New<wire::Price>();
      price->SetAmount(bet.Cash());
      dataScienceAnalytics->TrackSpendVirtualCurrency(price, "realtime_bet", "player_total_bet",
                                                      balance, parameters);
    }
    if (bet.Gold() > 0) {
      auto price = New<wire::Price>();
      price->SetPremiumAmount(bet.Gold());
      dataScienceAnalytics->TrackSpendVirtualCurrency(price, "realtime_bet", "player_total_bet",
                                                      balance, parameters);
    }
  }
  lastTrackedSpendKey_ = key;
}

void BetsController::Trigger(const std::string& name) {
  if (Planimator* animator = timerAnimator.get()) animator->Play(name);
}

void BetsController::SetPlayerTurnFlag(bool playerTurn) {
  playerTurnFlag_ = playerTurn;
  if (UiArc* ring = TimerCircle.get())
    ring->SetColor(playerTurn ? playerTurnColor : opponentTurnColor);
}

void BetsController::FirstStatusAnimation() {
  // Dropped at once and not in the callback, so a status that arrives while the animation is still
  // playing is handled as a later one and does not start it again.
  isFirstResponse_ = false;
  auto done = [this] {
    SetShown(timerContent.get(), true);
    Trigger(showTrigger);
  };
  if (AutoAnimation* show = ShowBankAndButtons.get())
    show->Play({{this, done}});
  else
    done();
}

void BetsController::PlayerTurn() {
  SetPlayerTurnFlag(true);
  // Every turn of the player's, not only the first: after the opponent's turn the raise
  // buttons would still read that turn's "Wait".
  SetText(RaiseCashBtnLbl, Localize("labelProRTBet"));
  SetText(RaiseGoldBtnLbl, Localize("labelProRTBet"));
  if (isFirstResponse_) {
    FirstStatusAnimation();
  } else {
    Trigger(rotateTrigger);
  }
  // Has to come before the choice of `race` below, because it decides which of the call and race
  // buttons is shown.
  UpdateButtons();
  // The turn's way on is the screen's own choice, whichever way the player came: the first key of
  // a player on the mouse starts from it as the keys' first ring does. On keys, a turn that comes
  // up with the keys on nothing of the screen (the first, the first after a new rival's search,
  // or one after the rival's turn locked the buttons) rings it at once.
  SceneObject* race =
      CallAndRaceBtn && CallAndRaceBtn->ActiveSelf() ? CallAndRaceBtn.get() : RaceBtn.get();
  if (auto* screen = GameObject()->GetComponentInParent<ScreenController>())
    screen->SelectedItem = race;
  OfferKeysChoice(uiManager.get(), race, nullptr);
  PlayerTurnEnabled.Fire();
}

void BetsController::UpdateButtons() {
  const wire::RealtimeBetStatus& s = *betStatus_;
  // The opponent's turn left all five buttons locked, so they are opened together first and the
  // lines below lock again what this status does not allow.
  SetButtonsInteractable(true);
  // With a bet to match, the call button and its price replace the race button and folding is
  // open. Without one the race button returns and fold is locked, which sends a press on it to
  // OnFoldLockedBtn.
  if (s.BetCall()) {
    SetShown(CallAndRaceBtn.get(), true);
    ShowBet(CallPrice, s.BetCall());
    SetShown(RaceBtn.get(), false);
    ::SetInteractable(FoldBtn.get(), true);
  } else {
    SetShown(CallAndRaceBtn.get(), false);
    SetShown(RaceBtn.get(), true);
    ::SetInteractable(FoldBtn.get(), false);
  }
  // A raise button is shown when its currency has any raise state but opened only for
  // RAISE_POSSIBLE. One that is shown and locked can still be pressed and explains itself with a
  // ticker.
  SetShown(RaiseCashBtn.get(), s.HasBetRaiseStateCash());
  ::SetInteractable(RaiseCashBtn.get(), Is(s, true, RealtimeBetRaiseState::RAISE_POSSIBLE));
  SetShown(RaiseGoldBtn.get(), s.HasBetRaiseStateGold());
  ::SetInteractable(RaiseGoldBtn.get(), Is(s, false, RealtimeBetRaiseState::RAISE_POSSIBLE));
  // Fold gives up its place when both raise buttons are shown, whatever was set on it above.
  // OnBackPressed then finds no visible fold button and only swallows the key.
  SetShown(FoldBtn.get(), !(s.HasBetRaiseStateCash() && s.HasBetRaiseStateGold()));
  if (const Ptr<wire::RealtimeBet>& raise = s.BetRaise()) {
    if (RaiseCashPrice) RaiseCashPrice->SetCash(raise->Cash());
    if (RaiseGoldPrice) RaiseGoldPrice->SetGold(raise->Gold());
  }
}

void BetsController::SetButtonsInteractable(bool interactable) {
  CanvasInputModule* input = uiManager ? uiManager->InputModule() : nullptr;
  for (SceneObject* button : {FoldBtn.get(), RaiseCashBtn.get(), RaiseGoldBtn.get(), RaceBtn.get(),
                              CallAndRaceBtn.get()}) {
    ::SetInteractable(button, interactable);
    // Locked for the rival's turn or the race's start, the button the keys stood on can no
    // longer be pressed: the ring leaves it, and the player's next turn rings its way on.
    if (!interactable && button && input && input->Selected() == button)
      input->SetSelected(nullptr);
  }
}

void BetsController::OpponentTurn() {
  SetPlayerTurnFlag(false);
  SetButtonsInteractable(false);
  SetText(RaiseCashBtnLbl, Localize("labelProRTButton_3"));
  SetText(RaiseGoldBtnLbl, Localize("labelProRTButton_3"));
  if (isFirstResponse_)
    FirstStatusAnimation();
  else if (!prevStateIsOpponentTurn_)
    Trigger(rotateTrigger);
  // Each answer that still finds the opponent's turn queues one more status request after
  // requestDelay. The chain ends by itself when another state arrives, because the other turns do
  // not queue a poll.
  SendLater(RealtimeBetRequestType::STATUS);
}

void BetsController::ShowBetResultPopup() {
  if (isFoldConfirmed_) return;
  // The popup has a timer of its own for the leave question, and OnResume restores this one if the
  // player stays.
  SetShown(timerContent.get(), false);
  betResultController->Show(betStatus_);
}

Routine BetsController::StartRace() {
  SetButtonsInteractable(false);
  Trigger(hideTrigger);
  co_await Seconds{2};
  if (AutoAnimation* load = LoadRaceAnim.get()) {
    // Cleared before Play and not after it: a callback that came at once would otherwise be wiped
    // out and the wait below would never end.
    loadRaceEnded_ = false;
    load->Play({{this, [this] { loadRaceEnded_ = true; }}});
    co_await WaitUntil{[this] { return loadRaceEnded_; }};
  }
  OnLoadRace.Fire();
}

void BetsController::Update() {
  if (!betStatus_ || !settings) return;
  // Timeout is a point in server time, so the difference is what is left. With Timeout 1030, a
  // server time of 1000 leaves 30, 1030 leaves 0 and still no default action, and 1031 gives -1,
  // which lets it run.
  const int64_t remaining =
      static_cast<int64_t>(betStatus_->Timeout()) - settings->CurrentServerTimestamp();
  // Only the player's own turn runs out into the default, and only once it may act: spent on
  // the opponent's time-out, an input lock or a popup, it would leave the turn stopped at 0.
  if (remaining < 0 && !isDefaultButtonPressed_ && IsPlayerTurn() && MayActForPlayer()) {
    // Raised before the request is sent: until the answer arrives the following frames see the
    // same expired status and would send the request again each time.
    isDefaultButtonPressed_ = true;
    RunDefaultAction();
  }
  ShowTimer(TimerCircle.get(), Timer.get(), remaining, betStatus_->TimeoutDuration());
}

void BetsController::RunDefaultAction() {
  if (!uiManager || !uiManager->IsInputEnabled() || !IsPlayerTurn()) return;
  const Ptr<wire::RealtimeBet>& call = betStatus_->BetCall();
  // A player who lets the time run out never pays more by default. An open call of 500 cash is
  // folded, while no call, or one of 0 cash and 0 gold, is answered with CALL just as the race
  // button does.
  Send(call && (call->Cash() != 0 || call->Gold() != 0) ? RealtimeBetRequestType::FOLD
                                                        : RealtimeBetRequestType::CALL);
}

bool BetsController::MayActForPlayer() const {
  if (!uiManager || !uiManager->IsInputEnabled()) return false;
  if (Alert* alert = uiManager->GetAlert(); alert && alert->Shown()) return false;
  SceneObject* object = GameObject();
  auto* own = object ? object->GetComponentInParent<ScreenController>() : nullptr;
  // A panel that sits under no ScreenController passes this test, since there is no screen of its
  // own to compare with the active one.
  return !own || uiManager->ActiveScreen() == own;
}

void BetsController::OnRaceBtn() {
  Send(RealtimeBetRequestType::CALL);
}

void BetsController::OnCallAndRaceBtn() {
  const Ptr<wire::RealtimeBet> call = betStatus_ ? betStatus_->BetCall() : nullptr;
  const Ptr<::Profile> profile = settings ? settings->Profile() : nullptr;
  // Both currencies have to be covered. When the call, the profile or the price manager is
  // missing, nothing can be compared here, so the request goes out and a refusal comes back
  // through OnBetRefused.
  if (!call || !profile || !priceManager ||
      (profile->Funds() >= call->Cash() && profile->PremiumFunds() >= call->Gold())) {
    Send(RealtimeBetRequestType::CALL);
    return;
  }
  // The shop's route of every purchase that is short: the popup of the short currency; back
  // from the shop with enough, the call goes, as long as this turn still waits for it.
  auto price = New<wire::Price>();
  price->SetAmount(std::max(0, call->Cash()));
  price->SetPremiumAmount(std::max(0, call->Gold()));
  const int exchange = exchange_;
  // The exchange number alone is not enough, because the turn can pass within one exchange.
  // Holding the status shows whether a later answer has replaced it while the player was in the
  // shop; if so, the call is dropped.
  const Ptr<wire::RealtimeBetStatus> turn = betStatus_;
  priceManager->CheckFunds(price,
                           {{this,
                             [this, exchange, turn] {
                               if (exchange_ == exchange && betStatus_ == turn)
                                 Send(RealtimeBetRequestType::CALL);
                             }}},
                           {}, false, true);
}
void BetsController::OnRaiseCashBtn() {
  Send(RealtimeBetRequestType::RAISE_CASH);
}
void BetsController::OnRaiseGoldBtn() {
  Send(RealtimeBetRequestType::RAISE_GOLD);
}

// Only asks; FOLD is sent by the OnConfirmFold handler set in Awake. The popup's Show throws for a
// plain PLAYER_TURN, so this relies on UpdateButtons keeping the button locked while there is no
// bet to match.
void BetsController::OnFoldBtn() {
  if (betStatus_) {
    SetShown(timerContent.get(), false);
    betResultController->Show(betStatus_);
  }
}

void BetsController::OnFoldLockedBtn() {
  // The buttons are also locked in the opponent's turn and at the start of the race; a press then
  // stays without an answer.
  if (IsPlayerTurn() && tickersManager) tickersManager->ShowMessage("labelProRTNoLeaveFrsTicker");
}

void BetsController::ShowLockedRaiseTicker(bool gold) {
  if (!IsPlayerTurn() || !tickersManager) return;
  // `Is` selects the currency by a cash flag, which is why `gold` is negated. Any reason other
  // than the opponent's shortage gives the second text.
  tickersManager->ShowMessage(Is(*betStatus_, !gold, RealtimeBetRaiseState::OPPONENT_HAS_NO_MONEY)
                                  ? "labelProRtmWarnNoMoney4Rise"
                                  : "labelProRTMrnomoneyriseTicker");
}

void BetsController::OnRaiseCashLockedBtn() {
  ShowLockedRaiseTicker(false);
}
void BetsController::OnRaiseGoldLockedBtn() {
  ShowLockedRaiseTicker(true);
}

// True means the key has been taken. During either side's turn it is always taken: an open popup
// gets it first, and the result is true even if the popup does not act on it; otherwise a visible
// fold button behaves as if pressed, including its locked answer. In the other states, or without
// a status, the key is left to the caller.
bool BetsController::OnBackPressed() {
  if (!betStatus_) return false;
  switch (betStatus_->State()) {
    case RealtimeBetState::PLAYER_TURN:
    case RealtimeBetState::PLAYER_TURN_OPPONENT_RAISED:
    case RealtimeBetState::OPPONENT_TURN:
      break;
    default:
      return false;
  }
  if (BetResultController* popup = betResultController.get(); popup && popup->Shown()) {
    popup->OnBackPressed();
    return true;
  }
  if (FoldBtn && FoldBtn->ActiveInHierarchy()) OnFoldPressed();
  return true;
}

void BetsController::OnFoldPressed() {
  Pressed(FoldBtn, this, &BetsController::OnFoldBtn, &BetsController::OnFoldLockedBtn);
}
void BetsController::OnRaiseCashPressed() {
  Pressed(RaiseCashBtn, this, &BetsController::OnRaiseCashBtn,
          &BetsController::OnRaiseCashLockedBtn);
}
void BetsController::OnRaiseGoldPressed() {
  Pressed(RaiseGoldBtn, this, &BetsController::OnRaiseGoldBtn,
          &BetsController::OnRaiseGoldLockedBtn);
}

// ---- BetResultController ----

bool BetResultController::Shown() const {
  // Looks at the object's own flag, so an open popup still counts as shown while one of its
  // parents is hidden.
  return GameObject() && GameObject()->ActiveSelf();
}

void BetResultController::Hide() {
  if (SceneObject* object = GameObject()) object->SetActive(false);
}

// Tells the popup's two uses apart: a question during the player's turn, where leaving still has
// to send a fold, and the report of a fold that has already happened.
bool BetResultController::IsLeaveConfirmation() const {
  return betStatus_ && betStatus_->State() == RealtimeBetState::PLAYER_TURN_OPPONENT_RAISED;
}

void BetResultController::Show(const Ptr<wire::RealtimeBetStatus>& status) {
  if (!status) return;
  const RealtimeBetState state = status->State();
  // The popup has texts for these three states only, and the throw comes before anything is
  // changed, so a wrong state leaves the previous contents intact.
  if (state != RealtimeBetState::PLAYER_TURN_OPPONENT_RAISED &&
      state != RealtimeBetState::PLAYER_FOLDED && state != RealtimeBetState::OPPONENT_FOLDED)
    throw std::invalid_argument("Unsupported betStatus.State");
  betStatus_ = status;
  const bool won = state == RealtimeBetState::OPPONENT_FOLDED;
  SetText(Message,
          Localize(state == RealtimeBetState::PLAYER_TURN_OPPONENT_RAISED ? "labelProRTMLeaveBody1A"
                   : won                                                  ? "labelProRTMLeaveBody3"
                         : "labelProRTMLeaveBody1B"));
  // After the opponent's fold the amount is the bank and the total is the prize, with the bank fee
  // shown as well. In the other two states both places show the player's own total bet. A missing
  // bet is shown as 0.
  const Ptr<wire::RealtimeBet>& amount = won ? status->Bank() : status->PlayerTotalBet();
  const Ptr<wire::RealtimeBet>& total = won ? status->Prize() : status->PlayerTotalBet();
  if (CashLbl) CashLbl->SetCash(amount ? amount->Cash() : 0);
  if (GoldLbl) GoldLbl->SetGold(amount ? amount->Gold() : 0);
  if (TotalCashLbl) TotalCashLbl->SetCash(total ? total->Cash() : 0);
  if (TotalGoldLbl) TotalGoldLbl->SetGold(total ? total->Gold() : 0);
  SetShown(BankFeeGO.get(), won);
  if (won) ShowBet(BankFeeLbl, status->BankFee());
  SetShown(CloseBtn.get(), state == RealtimeBetState::PLAYER_TURN_OPPONENT_RAISED);
  SetShown(PrizeBagGO.get(), won);
  SetShown(TimerGO.get(), state == RealtimeBetState::PLAYER_TURN_OPPONENT_RAISED);
  // A new search and its price.
  const Ptr<wire::RealtimeBet>& fee = status->PlayerEntryFee();
  ShowBet(NewSearchCost, fee);
  // A new search is open when the cash funds reach the entry fee's cash, so a fee of 300 is met by
  // exactly 300. A missing fee counts as 0, while a missing profile keeps the button locked.
  const auto& profile = settings ? settings->Profile() : nullptr;
  ::SetInteractable(NewSearchBtn.get(), profile && profile->Funds() >= (fee ? fee->Cash() : 0));
  // Rating penalties.
  const bool car = status->HasCarRatingPenalty(), league = status->HasLeagueRatingPenalty();
  // The separator stands between two penalties and needs both of them; the group around them needs
  // only one.
  SetShown(PenaltySeparatorGO.get(), car && league);
  SetShown(RatingPenaltiesGO.get(), car || league);
  SetShown(CarRatingPenaltyGO.get(), car);
  SetShown(LeagueRatingPenaltyGO.get(), league);
  SetText(CarRatingPenalty, std::to_string(status->CarRatingPenalty()));
  SetText(LeagueRatingPenalty, std::to_string(status->LeagueRatingPenalty()));
  if (uiAssetManager && profile) {
    Ptr<PlayerCar> current = profile->PlayerCars ? profile->PlayerCars->CurrentCar() : nullptr;
    Ptr<wire::LeagueLevelRating> rating = current ? profile->GetRating(current->Id()) : nullptr;
    // With no current car, or one without a rating, the initial rating supplies the icon.
    if (!rating) rating = wire::LeagueLevelRating::Initial();
    if (Ptr<UiSprite> sprite = uiAssetManager->LoadSpriteFromAtlas(rating->IconName(), "Main"))
      sprite->ApplyTo(carRatingIcon.get());
  }
  // Activated before the keys are offered below, because OfferKeysChoice passes over a button that
  // is not active in the hierarchy.
  if (SceneObject* object = GameObject()) object->SetActive(true);
  UpdateTimer();
  // On keys the first Return takes the way on: a new rival while one can be paid for, else the
  // lobby; asked whether to leave, staying.
  auto* search = NewSearchBtn ? NewSearchBtn->GetComponent<UiSelectable>() : nullptr;
  OfferKeysChoice(uiManager.get(),
                  state == RealtimeBetState::PLAYER_TURN_OPPONENT_RAISED ? CloseBtn.get()
                  : search && search->Interactable()                     ? NewSearchBtn.get()
                                                                         : LobbyBtn.get(),
                  GameObject());
}

void BetResultController::Update() {
  UpdateTimer();
}

void BetResultController::UpdateTimer() {
  // TimerGO is on only for the leave question, so after a fold the close button and the circle are
  // left alone.
  if (!betStatus_ || !TimerGO->ActiveSelf() || !settings) return;
  const int64_t remaining =
      static_cast<int64_t>(betStatus_->Timeout()) - settings->CurrentServerTimestamp();
  // Staying is possible only while time is left. At 0 the button locks, and OnBackPressed, which
  // checks the same button, stops closing the popup too.
  if (UiButton* close = ButtonOf(CloseBtn.get())) close->SetInteractable(remaining > 0);
  ShowTimer(TimerCircle.get(), Timer.get(), remaining, betStatus_->TimeoutDuration());
}

void BetResultController::OnCloseBtn() {
  // Hidden before OnResume fires: its handler offers the keys to the fold button, and
  // OfferKeysChoice would leave them where they are while they still stand on a live button of
  // this popup.
  Hide();
  OnResume.Fire();
}

bool BetResultController::OnBackPressed() {
  if (!Shown() || !IsLeaveConfirmation()) return false;
  UiButton* close = ButtonOf(CloseBtn.get());
  if (!close || !close->Interactable() || !CloseBtn->ActiveInHierarchy()) return false;
  OnCloseBtn();
  return true;
}

void BetResultController::OnLobbyBtn() {
  // For the leave question the fold is requested first, before the popup is hidden and the scene
  // or screen that holds the panel goes away. After a finished fold there is nothing left to send.
  if (IsLeaveConfirmation()) OnConfirmFold.Fire();
  Hide();
  if (!uiManager) return;
  // From any other scene, loading the lobby is the whole way. The screen closing below serves a
  // popup opened while the lobby scene is already current.
  if (uiManager->CurrentSceneName() != "Lobby") {
    uiManager->LoadScene(SceneName::Lobby);
    return;
  }
  // The button says lobby: the search closes, and so do the online races it was opened from.
  ScreenController* active = uiManager->ActiveScreen();
  if (!active) return;
  // Looked up before the active screen closes and tested again in the callback, which runs later,
  // when the select screen may no longer be there.
  Ref<RTMSelectScreen> modes(uiManager->GetScreen<RTMSelectScreen>());
  active->CloseScreen(Callback<>::Handler(Keep{uiManager.get()}, [modes] {
    if (RTMSelectScreen* select = modes.get()) select->LeaveToLobby();
  }));
}

void BetResultController::OnNewSearchBtn() {
  // As an answer to the leave question, this gives up the current exchange before OnRematch asks
  // for the next one. The order keeps the fold on the token of the exchange being left.
  if (IsLeaveConfirmation()) OnConfirmFold.Fire();
  Hide();
  OnRematch.Fire();
}

void BetResultController::OnNewSearchLockedBtn() {
  if (tickersManager) tickersManager->ShowMessage("labelNotEnoughFunds");
}

void BetResultController::Awake() {
  // Close and lobby go by `on_click`; the new search also answers while locked.
  UIExtensions::AlwaysListenClick(*ButtonOf(NewSearchBtn.get()),
                                  {{this, &BetResultController::OnNewSearchPressed}});
}

void BetResultController::OnNewSearchPressed() {
  Pressed(NewSearchBtn, this, &BetResultController::OnNewSearchBtn,
          &BetResultController::OnNewSearchLockedBtn);
}
