/*
 * Plays the bets that come before a real-time drag race through the game's own UI, and checks the
 * texts, buttons and charges the player sees. A scenario seeds the offline server's answer with
 * SetBetResponse, opens the briefing, enters the bet panel, and swaps the seed when the next
 * answer has to differ. Init must run first, because it fills the manager and the settings that
 * the scenarios share. Balances live in the profile record: scenarios lower it by hand for entry
 * fees, while stakes and prizes come from the seeded answers. The affordability scenarios are rows
 * of one table run by a common routine, and the race scenarios go on through the result screen to
 * a new search.
 */
#include "automation/scenarios/ui_test_rtm_bet.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "automation/test_registry.h"
#include "automation/wait_conditions.h"
#include "core/injector.h"
#include "engine/runtime/format.h"
#include "engine/runtime/scene_object.h"
#include "engine/ui/ui_controls.h"
#include "engine/ui/ui_text.h"
#include "lobby/lobby_screen.h"
#include "offline/offline_mode_manager.h"
#include "offline/races/offline_realtime_managers.h"
#include "player/cross_session_data.h"
#include "player/player_cars.h"
#include "player/profile.h"
#include "player/profile/game_event.h"
#include "player/settings.h"
#include "race/drivers/drag_player_controller.h"
#include "race/hud/drag_hud.h"
#include "race/results/race_result_players_view.h"
#include "race/results/race_result_screen.h"
#include "race/results/race_result_screen_controller.h"
#include "race/results/race_result_stats.h"
#include "race/results/race_rewards_screen_controller.h"
#include "race/results/race_rewards_view.h"
#include "race/results/race_statistics.h"
#include "race/rules/distance_utils.h"
#include "realtime/bet_labels.h"
#include "realtime/bets_controller.h"
#include "realtime/modes/rtm_event_element.h"
#include "realtime/modes/rtm_select_screen.h"
#include "realtime/race_real_time.h"
#include "realtime/search_opponent_screen.h"
#include "shop/not_enough/no_enough_currency.h"
#include "ui/screens/screen_helpers.h"
#include "ui/screens/ui_manager.h"
#include "ui/text/localization_extensions.h"
#include "ui/text/ui_format.h"
#include "ui/widgets/ticker.h"
#include "wire/EventType.h"
#include "wire/Profile.h"
#include "wire/RealtimeBet.h"
#include "wire/RealtimeBetRaiseState.h"
#include "wire/RealtimeBetState.h"
#include "wire/RealtimeBetStatus.h"

REFLECT(UITestRTMBet, UITestWithRaces);
// The names registered here are those of the Routine methods below. The affordability ones are
// also keys in the table of CaseOf, so renaming one of them means changing the registration, the
// method and the table key together.
UI_TEST_FIXTURE(UITestRTMBet)
UI_TEST(UITestRTMBet, PlayerHasNoCashForEnteryFee)
UI_TEST(UITestRTMBet, PlayerFirstTurnGoldBetDisabled)
UI_TEST(UITestRTMBet, FirstPlayerRaisedCash)
UI_TEST(UITestRTMBet, FirstPlayerRaisedGold)
UI_TEST(UITestRTMBet, PlayerTurnOpponentRaisedCash)
UI_TEST(UITestRTMBet, PlayerTurnOpponentRaisedGold)
UI_TEST(UITestRTMBet, BetResultPopupPlayerFoldResume)
UI_TEST(UITestRTMBet, BetResultPopupPlayerFoldExitLobby)
UI_TEST(UITestRTMBet, BetResultPopupPlayerFoldNewSearch)
UI_TEST(UITestRTMBet, BetResultPopupPlayerFoldNewSearchNoMoney)
UI_TEST(UITestRTMBet, BetResultPopupPlayerLostBetTimeoutExitLobby)
UI_TEST(UITestRTMBet, BetResultPopupPlayerLostBetTimeoutNewSearch)
UI_TEST(UITestRTMBet, PlayerLostTimeoutNewSearch)
UI_TEST(UITestRTMBet, PlayerLostTimeoutNewSearchNoMoney)
UI_TEST(UITestRTMBet, PlayerLostTimeoutExitLobby)
UI_TEST(UITestRTMBet, OpponentLostExitLobby)
UI_TEST(UITestRTMBet, OpponentLostNewSearch)
UI_TEST(UITestRTMBet, FirstPlayerTurnAutoStartRTMBetRace)
UI_TEST(UITestRTMBet, CallAndRaceNoMoneyToNewSearchFromRaceResult)
UI_TEST(UITestRTMBet, CallAndRaceWithoutTheGoldOfTheStake)
UI_TEST(UITestRTMBet, FirstTurnRaiseOpponentHasNoMoney)
UI_TEST(UITestRTMBet, FirstTurnRaiseOpponentHasNoMoneyGoldBetDisabled)
UI_TEST(UITestRTMBet, FirstTurnRaiseOpponentHasNoCash)
UI_TEST(UITestRTMBet, FirstTurnRaiseOpponentHasNoGold)
UI_TEST(UITestRTMBet, RaiseOpponentHasNoCash)
UI_TEST(UITestRTMBet, RaiseOpponentHasNoGold)
UI_TEST(UITestRTMBet, RaisePlayerHasNoCash)
UI_TEST(UITestRTMBet, RaisePlayerHasNoGold)
UI_TEST(UITestRTMBet, FirstTurnRaisePlayerHasNoMoney)
UI_TEST(UITestRTMBet, FirstTurnRaisePlayerHasNoMoneyGoldBetDisabled)
UI_TEST(UITestRTMBet, FirstTurnRaisePlayerHasNoCash)
UI_TEST(UITestRTMBet, FirstTurnRaisePlayerHasNoGold)
UI_TEST(UITestRTMBet, FirstTurnRaisePlayerHasNoGoldHasCashOpponentHasNoCashHasGold)
UI_TEST(UITestRTMBet, FirstTurnRaisePlayerHasNoCashHasGoldOpponentHasNoGoldHasCash)
UI_SET_UP(UITestRTMBet, Init)

namespace {

using State = wire::RealtimeBetState;
using Raise = wire::RealtimeBetRaiseState;
using Preset = OfflineDragRealtimeGameManager::BetPreset;

// Returns a reference into the live profile, not a copy, so SetFunds changes what the game reads
// and a later Funds() shows what the game charged. Scenarios hold the reference across waits for
// the same reason. The profile is dereferenced unchecked here; Init has already failed the test if
// there is none.
wire::Profile& Record(Settings& settings) {
  return *settings.Profile()->Thrift();
}

// The panel's labels that have no constant of their own.
constexpr const char* kHelpText = "Content/Info/HelpTips/Text-Help";
// Some paths here start at the screen's root and others only at a nearby parent. The two raise
// buttons have children of the same name, so the button's own name has to stay in the path to tell
// the gold label from the cash one.
constexpr const char* kBank = "BankAmount/Bank";
constexpr const char* kBalance = "YourBalance/BalanceAmount/Balance";
constexpr const char* kRaiseGoldText =
    "Screen-SearchOpponent/Content/BET/LowMenuAnchor/LowMenu/BTN-RaiseGold/BtnLbl/Text";
constexpr const char* kRaiseCashText =
    "Screen-SearchOpponent/Content/BET/LowMenuAnchor/LowMenu/BTN-RaiseCash/BtnLbl/Text";
constexpr const char* kRaiseGoldPrice = "LowMenu/BTN-RaiseGold/BtnLbl/Text-Price";
constexpr const char* kRaiseCashPrice = "LowMenu/BTN-RaiseCash/BtnLbl/Text-Price";
constexpr const char* kCallPrice = "LowMenu/BTN-Call&Race/Price";
constexpr const char* kPopupText = "BetResultPopup/Text";
constexpr const char* kPopupTimer = "BetResultPopup/Timer";
constexpr const char* kNewSearchPrice =
    "Screen-SearchOpponent/Content/BetResultPopup/Buttons/Button-NewSearch/BtnLabels/price";
constexpr const char* kPopupCashName =
    "Screen-SearchOpponent/Content/BetResultPopup/MoneyList/Stat-01-Cash/Text-Name";
constexpr const char* kPopupGoldName =
    "Screen-SearchOpponent/Content/BetResultPopup/MoneyList/Stat-03-Gold/Text-Name";
constexpr const char* kPopupFeeName =
    "Screen-SearchOpponent/Content/BetResultPopup/MoneyList/Stat-02-BankFee/Text-Name";
constexpr const char* kPopupTotalName =
    "Screen-SearchOpponent/Content/BetResultPopup/MoneyList/Total/Text-Total";

// An amount as the bet screens write it: the currency's glyph, then the number. The bank and
// the balance group thousands as the top bar does; prices are written in plain digits.
std::string Money(bool gold, const std::string& number) {
  // Glyph, one space, number: the labels are compared as whole strings, so the space counts. For
  // 1000 cash, Grouped separates the thousands and Plain writes 1000; below a thousand both give
  // the same text.
  return std::string(gold ? UiFormat::GOLD_ICON_SDF : UiFormat::CASH_ICON_SDF) + " " + number;
}
std::string Grouped(bool gold, int amount) {
  return Money(gold, Format("{0:n0}", amount));
}
std::string Plain(bool gold, int amount) {
  return Money(gold, std::to_string(amount));
}

// The cash and the gold the set-up gives the player. The balances the panel shows are checked
// against this less what each scenario charged and what its seeded answers pay or take, never
// against the profile the panel reads them from, so that a charge the game makes on its own
// shows.
constexpr int kStartFunds = 6000;

}  // namespace

// Resolves the services that the scenarios share and prepares the player. The real-time manager
// must be the offline one, since only its SetBetResponse lets a scenario choose the server's
// answers.
Routine UITestRTMBet::Init() {
  realtimeGameManager =
      Cast<OfflineDragRealtimeGameManager>(DependencyInjector::Resolve<DragRealtimeGameManager>());
  settings = DependencyInjector::Resolve<Settings>();
  // An empty status: nothing reads it but the wait for its turn time-out, which is then none.
  betStatus = New<wire::RealtimeBetStatus>();
  const Ptr<::Profile>& profile = settings->Profile();
  // Stops here when the cast or the profile gives null; the scenarios use both without testing
  // them again.
  if (!realtimeGameManager || !profile) Fail("the offline world has no drag real-time service");
  GiveRealtimeRacer(*profile);
  // Checked after GiveRealtimeRacer, so the amounts are those the scenarios really start from.
  // Most expected balances are worked out from kStartFunds; with another starting sum they would
  // fail much later, at a label, with a less telling message.
  Check(
      profile->Thrift()->Funds() == kStartFunds && profile->Thrift()->PremiumFunds() == kStartFunds,
      "the set-up gives the player 6000 cash and 6000 gold");
  co_await NextFrame{};
}

// Cash comes first and gold second, here and in the pairs of the case table. A bet in one currency
// carries 0 in the other, so FillBet(200, 0) is 200 cash and FillBet(0, 25) is 25 gold.
Ptr<wire::RealtimeBet> UITestRTMBet::FillBet(int cash, int gold) {
  auto bet = New<wire::RealtimeBet>();
  bet->SetCash(cash);
  bet->SetGold(gold);
  return bet;
}

// Looks the panel up again on every call instead of keeping a pointer, because the panel goes away
// when the player leaves. It gives null when no panel is active, so predicates test the result
// before using it.
BetsController* UITestRTMBet::Bets() const {
  return FindActiveComponent<BetsController>();
}

// Goes from the lobby to the drag card and stops before the card's button is pressed. That gap is
// where scenarios set the player's funds and seed the answer the panel will open with.
Routine UITestRTMBet::OpenBriefing() {
  co_await LoadLobbyOnlineEvents();
  co_await Press(LobbyTilePath("EventTile-REALTIME_BET"));
  co_await WaitScreenAppeared<RTMSelectScreen>();
  // The screen being there is not enough: the card may still be updating, and its button is
  // pressed next. The predicate looks the screen up on each poll and treats a missing screen, card
  // or button as not ready.
  co_await WaitFor(New<Predicate>("the drag card is ready", [] {
    auto* screen = DependencyInjector::Resolve<UIManager>()->GetScreen<RTMSelectScreen>();
    RTMDragEventElement* drag = screen ? screen->DragEvent() : nullptr;
    return drag && !drag->IsUpdateInProgress() && drag->mainButtonGo &&
           drag->mainButtonGo->ActiveInHierarchy();
  }));
}

// Opens the panel and returns only once it holds an answer. Several scenarios replace the seed
// right after this call; without the last wait the new seed could be served as the first answer,
// and the turn it should follow would never be shown.
Routine UITestRTMBet::EnterPanel() {
  co_await Press(DRAG_RACING_EVENT_BUTTON);
  co_await WaitScreenAppeared<SearchOpponentScreen>();
  co_await WaitFor(New<ComponentAppeared<BetsController>>());
  co_await WaitFor(New<Predicate>("the panel has its first answer", [this] {
    BetsController* bets = Bets();
    return bets && bets->BetStatus();
  }));
}

// Drives the race to its end and leaves the game on a screen from which the new search can be
// pressed, whichever of the two result screens came up.
Routine UITestRTMBet::RunRTMRace() {
  co_await RunRaceOnPerfects();
  // A bet race ends on the newer result screen, which offers the new search itself; the
  // older one hands over to the rewards screen through its continue button.
  Ptr<UIManager> ui = DependencyInjector::Resolve<UIManager>();
  // Either screen ends the wait. Both lookups can give null while the race is still closing, so
  // each is tested before Shown() is asked.
  co_await WaitFor(New<Predicate>("the race's result screen is shown", [ui] {
    auto* fresh = ui->GetScreen<RaceResultScreen>();
    auto* older = ui->GetScreen<RaceResultScreenController>();
    return (fresh && fresh->Shown()) || (older && older->Shown());
  }));
  auto* older = ui->GetScreen<RaceResultScreenController>();
  // With the newer screen there is nothing more to do. Pressing on would wait for a continue
  // button that belongs to the older one.
  if (!older || !older->Shown()) co_return;
  co_await Press("Label-BtnContinue");
  co_await WaitScreenAppeared<RaceRewardsScreenController>();
}

// Waits for the button to be present and then for its state, so a panel that is still changing
// gets time to settle. Since the object must appear first, a hidden button does not count as a
// locked one; hidden buttons are checked with ObjectDisappeared. The name is taken by value so
// that the coroutine keeps its own copy while suspended.
Routine UITestRTMBet::CheckInteractableButton(std::string name, bool interactable) {
  co_await WaitFor(New<ObjectAppeared>(name));
  UiButton* button = nullptr;
  if (SceneObject* found = FindActiveObject(name)) button = found->GetComponent<UiButton>();
  if (!button) Fail(name + " is no button");
  // The button is looked up once and then polled. If the reference stops being valid, the
  // predicate answers false and the button is not read.
  Ref<UiButton> held = button;
  co_await WaitFor(New<Predicate>(
      name + (interactable ? " is interactable" : " is not interactable"),
      [held, interactable] { return held && held->Interactable() == interactable; }));
}

// Tells whose turn the panel believes it is. The value comes from the controller's flag, and
// TIMER_PLAYER_TURN only names the wait in its message. A missing panel keeps the wait going and
// is not taken as the opponent's turn.
Routine UITestRTMBet::CheckTimerAnimationState(bool isPlayerTurn) {
  co_await WaitFor(New<ObjectAppeared>("Timer"));
  // The panel's turn flag stands for the timer's "Is Player Turn" parameter.
  co_await WaitFor(New<Predicate>(
      std::string(TIMER_PLAYER_TURN) + (isPlayerTurn ? " is on" : " is off"), [this, isPlayerTurn] {
        BetsController* bets = Bets();
        return bets && bets->IsPlayerTurnFlag() == isPlayerTurn;
      }));
}

// Compares with the localised text of the key, so the expectation follows the language the game
// runs in. The amounts are checked through AssertLabel directly, as they have no key.
Routine UITestRTMBet::CheckText(std::string path, std::string key) {
  co_await AssertLabel(std::move(path), Localize(key));
}

// Checks the whole panel on a first turn where both raises are offered and the bank is in cash.
// The caller works out funds from what it charged; CheckFirstPlayerTurn, for one, passes a bank of
// 200, raises of 200 cash and 120 gold, and a balance of 5900.
Routine UITestRTMBet::CheckPanel(int bank, int raiseCash, int raiseGold, int funds) {
  co_await WaitFor(New<ObjectAppeared>("Timer/ContentTimer"));
  co_await CheckText(kHelpText, "labelProRTMStatusFrstTurn");
  co_await WaitFor(New<ObjectAppeared>("BankBG"));
  co_await CheckText("Text-BANK", "labelProRTStake");
  co_await AssertLabel(kBank, Grouped(false, bank));
  co_await WaitFor(New<ObjectAppeared>("YourBalance"));
  co_await CheckText("Text-YourBalance", "labelProRTYourBalance");
  co_await AssertLabel(kBalance, Grouped(false, funds));
  // Both raises offered and no call: Fold and Call&Race are hidden.
  co_await WaitFor(New<ObjectDisappeared>(BUTTON_FOLD));
  co_await WaitFor(New<ObjectDisappeared>(BUTTON_CALLRACE));
  co_await CheckInteractableButton(BUTTON_RAISE_GOLD, true);
  co_await CheckInteractableButton(BUTTON_RAISE_CASH, true);
  co_await CheckText(kRaiseGoldText, "labelProRTBet");
  co_await CheckText(kRaiseCashText, "labelProRTBet");
  co_await CheckInteractableButton(BUTTON_RACE, true);
  co_await AssertLabel(kRaiseGoldPrice, Plain(true, raiseGold));
  co_await AssertLabel(kRaiseCashPrice, Plain(false, raiseCash));
}

// The common opening of the first-turn scenarios: the entry fee is paid, both raises are open and
// nothing has been pressed. FirstPlayerRaisedCash, FirstPlayerRaisedGold and
// FirstPlayerTurnAutoStartRTMBetRace go on from the state it leaves, with 5900 cash and 6000 gold.
Routine UITestRTMBet::CheckFirstPlayerTurn() {
  co_await OpenBriefing();
  const Ptr<wire::RealtimeBet> raise = FillBet(200, 120);
  const Ptr<wire::RealtimeBet> bank = FillBet(200, 0);
  const Ptr<wire::RealtimeBet> fee = FillBet(100, 0);
  wire::Profile& record = Record(*settings);
  // The scenario takes the fee itself, before the panel opens, so that the balance label reads
  // 6000 - 100 = 5900. If opening the panel charged the fee as well, CheckPanel would find 5800
  // and fail.
  record.SetFunds(record.Funds() - fee->Cash());
  record.SetPremiumFunds(record.PremiumFunds() - fee->Gold());
  Preset seed;
  seed.state = State::PLAYER_TURN;
  seed.raiseCash = Raise::RAISE_POSSIBLE;
  seed.raiseGold = Raise::RAISE_POSSIBLE;
  seed.bank = bank;
  seed.raise = raise;
  seed.entryFee = fee;
  // Must come before the press, because the panel asks for its first answer as it opens.
  realtimeGameManager->SetBetResponse(seed);
  co_await Press(DRAG_RACING_EVENT_BUTTON);
  co_await WaitScreenAppeared<SearchOpponentScreen>();
  co_await WaitFor(New<ComponentAppeared<BetsController>>());
  co_await CheckTimerAnimationState(true);
  co_await CheckPanel(bank->Cash(), raise->Cash(), raise->Gold(), kStartFunds - fee->Cash());
}

Routine UITestRTMBet::PlayerHasNoCashForEnteryFee() {
  co_await OpenBriefing();
  // Emptied only after the briefing is open, so that the fee is refused at the card's button,
  // which is the step under test.
  Record(*settings).SetFunds(0);
  co_await Press(DRAG_RACING_EVENT_BUTTON);
  // The event's entry fee of 100 cash is more than the player has.
  co_await WaitScreenAppeared<NotEnoughFundsScreen>();
  // Looked at once, when the popup has appeared: the refusal has to come instead of the search
  // screen, not on top of it.
  Check(!DependencyInjector::Resolve<UIManager>()->GetScreen<SearchOpponentScreen>(),
        "no opponent search starts");
}

// A first turn whose answer leaves the gold raise unset. An unset raise is not the same as a
// locked one: its button is expected to be gone, not greyed out.
Routine UITestRTMBet::PlayerFirstTurnGoldBetDisabled() {
  co_await OpenBriefing();
  wire::Profile& record = Record(*settings);
  record.SetFunds(record.Funds() - 100);
  Preset seed;
  seed.state = State::PLAYER_TURN;
  seed.raiseCash = Raise::RAISE_POSSIBLE;
  seed.bank = FillBet(200, 0);
  seed.raise = FillBet(200, 0);
  seed.entryFee = FillBet(100, 0);
  realtimeGameManager->SetBetResponse(seed);
  co_await EnterPanel();
  co_await CheckTimerAnimationState(true);
  co_await CheckText(kHelpText, "labelProRTMStatusFrstTurn");
  co_await AssertLabel(kBank, Grouped(false, 200));
  co_await AssertLabel(kBalance, Grouped(false, kStartFunds - 100));
  co_await WaitFor(New<ObjectDisappeared>(BUTTON_RAISE_GOLD));
  co_await WaitFor(New<ObjectDisappeared>(BUTTON_CALLRACE));
  // With a single raise on offer, Fold is shown but locked. When both raises are set, as in
  // CheckPanel, it is hidden altogether.
  co_await CheckInteractableButton(BUTTON_FOLD, false);
  co_await CheckInteractableButton(BUTTON_RAISE_CASH, true);
  co_await CheckText(kRaiseCashText, "labelProRTBet");
  co_await CheckInteractableButton(BUTTON_RACE, true);
  co_await AssertLabel(kRaiseCashPrice, Plain(false, 200));
  // On the first turn the player may not leave: a ticker says so.
  co_await Press(BUTTON_FOLD);
  co_await WaitForTicker("labelProRTNoLeaveFrsTicker");
}

// Raises in cash on the first turn and checks the panel while the opponent thinks. The raise of
// 200 takes the bank from 200 to 400 and the balance from 5900 to 5700.
Routine UITestRTMBet::FirstPlayerRaisedCash() {
  co_await CheckFirstPlayerTurn();
  wire::Profile& record = Record(*settings);
  // The raise is taken from the record by hand, and before the press, so that the balance is
  // already right when the panel refreshes on the new answer.
  record.SetFunds(record.Funds() - 200);
  Preset seed;
  seed.state = State::OPPONENT_TURN;
  seed.raiseCash = Raise::RAISE_POSSIBLE;
  seed.bank = FillBet(400, 0);
  seed.raise = FillBet(200, 0);
  // The press on the raise button brings the next answer, so the opponent's turn has to be seeded
  // before it.
  realtimeGameManager->SetBetResponse(seed);
  co_await Press(BUTTON_RAISE_CASH);
  co_await CheckTimerAnimationState(false);
  // The gold raise is unset in this answer, yet its button must stay visible and locked while the
  // opponent plays. On the player's own turn an unset raise hides the button.
  co_await CheckInteractableButton(BUTTON_RAISE_GOLD, false);
  co_await CheckInteractableButton(BUTTON_RAISE_CASH, false);
  co_await CheckInteractableButton(BUTTON_RACE, false);
  co_await WaitFor(New<ObjectDisappeared>(BUTTON_FOLD));
  co_await WaitFor(New<ObjectDisappeared>(BUTTON_CALLRACE));
  // While waiting, both raise buttons carry another caption than the labelProRTBet that CheckPanel
  // found on them.
  co_await CheckText(kRaiseGoldText, "labelProRTButton_3");
  co_await CheckText(kRaiseCashText, "labelProRTButton_3");
  // The entry fee and the raise.
  co_await AssertLabel(kBalance, Grouped(false, kStartFunds - 100 - 200));
  co_await AssertLabel(kBank, Grouped(false, 400));
  co_await CheckText(kHelpText, "labelProRTMStatusWaiting");
}

// The gold counterpart of FirstPlayerRaisedCash. The bank becomes 280 gold and the balance 6000 -
// 160 = 5840 gold; the 100 cash of the entry fee no longer shows, as the panel has switched
// currency.
Routine UITestRTMBet::FirstPlayerRaisedGold() {
  co_await CheckFirstPlayerTurn();
  wire::Profile& record = Record(*settings);
  record.SetPremiumFunds(record.PremiumFunds() - 160);
  Preset seed;
  seed.state = State::OPPONENT_TURN;
  seed.raiseCash = Raise::RAISE_POSSIBLE;
  seed.raiseGold = Raise::RAISE_POSSIBLE;
  seed.bank = FillBet(0, 280);
  seed.raise = FillBet(0, 160);
  realtimeGameManager->SetBetResponse(seed);
  co_await Press(BUTTON_RAISE_GOLD);
  co_await CheckTimerAnimationState(false);
  co_await CheckInteractableButton(BUTTON_RAISE_GOLD, false);
  co_await CheckInteractableButton(BUTTON_RAISE_CASH, false);
  co_await CheckInteractableButton(BUTTON_RACE, false);
  co_await WaitFor(New<ObjectDisappeared>(BUTTON_FOLD));
  co_await WaitFor(New<ObjectDisappeared>(BUTTON_CALLRACE));
  // A bank of gold is shown in gold, beside the player's gold.
  co_await AssertLabel(kBalance, Grouped(true, kStartFunds - 160));
  co_await AssertLabel(kBank, Grouped(true, 280));
  co_await CheckText(kHelpText, "labelProRTMStatusWaiting");
}

// The opponent has raised, so the player may fold, call or raise again, and the plain Race button
// gives way to Call&Race. No entry fee is taken in this scenario, so the balance stays at the full
// 6000. Raise and call differ, 420 and 200, so that swapped price labels would be noticed.
Routine UITestRTMBet::PlayerTurnOpponentRaisedCash() {
  co_await OpenBriefing();
  Preset seed;
  seed.state = State::PLAYER_TURN_OPPONENT_RAISED;
  seed.raiseCash = Raise::RAISE_POSSIBLE;
  seed.bank = FillBet(400, 0);
  seed.raise = FillBet(420, 0);
  seed.call = FillBet(200, 0);
  realtimeGameManager->SetBetResponse(seed);
  co_await EnterPanel();
  co_await CheckTimerAnimationState(true);
  co_await CheckText(kHelpText, "labelProRTMStatusBetFull");
  co_await AssertLabel(kBank, Grouped(false, 400));
  co_await AssertLabel(kBalance, Grouped(false, kStartFunds));
  co_await CheckInteractableButton(BUTTON_FOLD, true);
  co_await CheckInteractableButton(BUTTON_RAISE_CASH, true);
  co_await CheckInteractableButton(BUTTON_CALLRACE, true);
  co_await WaitFor(New<ObjectDisappeared>(BUTTON_RACE));
  co_await WaitFor(New<ObjectDisappeared>(BUTTON_RAISE_GOLD));
  co_await AssertLabel(kRaiseCashPrice, Plain(false, 420));
  co_await AssertLabel(kCallPrice, Plain(false, 200));
}

// The same turn in gold: bank, balance and both prices must carry the gold glyph, and it is the
// cash raise that is hidden. The prices of 75 and 25 differ, again to tell the two labels apart.
Routine UITestRTMBet::PlayerTurnOpponentRaisedGold() {
  co_await OpenBriefing();
  Preset seed;
  seed.state = State::PLAYER_TURN_OPPONENT_RAISED;
  seed.raiseGold = Raise::RAISE_POSSIBLE;
  seed.bank = FillBet(0, 50);
  seed.raise = FillBet(0, 75);
  seed.call = FillBet(0, 25);
  realtimeGameManager->SetBetResponse(seed);
  co_await EnterPanel();
  co_await CheckTimerAnimationState(true);
  co_await CheckText(kHelpText, "labelProRTMStatusBetFull");
  co_await AssertLabel(kBank, Grouped(true, 50));
  co_await AssertLabel(kBalance, Grouped(true, kStartFunds));
  co_await CheckInteractableButton(BUTTON_FOLD, true);
  co_await CheckInteractableButton(BUTTON_RAISE_GOLD, true);
  co_await CheckInteractableButton(BUTTON_CALLRACE, true);
  co_await WaitFor(New<ObjectDisappeared>(BUTTON_RACE));
  co_await WaitFor(New<ObjectDisappeared>(BUTTON_RAISE_CASH));
  co_await AssertLabel(kRaiseGoldPrice, Plain(true, 75));
  co_await AssertLabel(kCallPrice, Plain(true, 25));
}

// --- bets that end without a race ---

namespace {

// A seed of the offline server's bet answer, as the scenarios' tables write it.
Preset Seed(State state, std::optional<Raise> cash, std::optional<Raise> gold,
            Ptr<wire::RealtimeBet> bank, Ptr<wire::RealtimeBet> raise, Ptr<wire::RealtimeBet> call,
            Ptr<wire::RealtimeBet> total, Ptr<wire::RealtimeBet> prize, Ptr<wire::RealtimeBet> fee,
            Ptr<wire::RealtimeBet> bankFee) {
  // The seven amounts share one type and are passed by position, so two swapped arguments still
  // compile: bank, raise, call, player's total, prize, entry fee, bank's fee. A null amount or an
  // unset raise means the answer does not carry it.
  Preset p;
  p.state = state;
  p.raiseCash = cash;
  p.raiseGold = gold;
  p.bank = std::move(bank);
  p.raise = std::move(raise);
  p.call = std::move(call);
  p.playerTotal = std::move(total);
  p.prize = std::move(prize);
  p.entryFee = std::move(fee);
  p.bankFee = std::move(bankFee);
  return p;
}

constexpr auto kPossible = Raise::RAISE_POSSIBLE;

}  // namespace

// Gives the popup only while it is shown. No panel, no popup controller and a closed popup all
// come out as null, so a single test covers the three.
BetResultController* UITestRTMBet::Popup() const {
  BetsController* bets = Bets();
  BetResultController* popup = bets ? bets->betResultController.get() : nullptr;
  return popup && popup->Shown() ? popup : nullptr;
}

// Checks the money rows shared by the three kinds of popup. After a fold or a lost bet, stake and
// total are the same amount. After the opponent's fold the stake row holds the bank and the total
// holds the prize, for example 400 and 380 cash. The price of a new search is always expected in
// cash.
Routine UITestRTMBet::CheckPopupMoney(Ptr<wire::RealtimeBet> fee, Ptr<wire::RealtimeBet> stake,
                                      Ptr<wire::RealtimeBet> total, bool bankFeeShown) {
  co_await AssertLabel(kNewSearchPrice, Plain(false, fee->Cash()));
  co_await AssertLabel(LABEL_PUPUP_CASH, Plain(false, stake->Cash()));
  co_await AssertLabel(LABEL_PUPUP_GOLD, Plain(true, stake->Gold()));
  co_await CheckText(kPopupCashName, "labelProRTMCash");
  co_await CheckText(kPopupGoldName, "labelProRTMGold");
  // Only the absence of the fee row is checked here. When the row is shown,
  // CheckBetResultPopupOpponentLost has already compared its amount.
  if (!bankFeeShown) co_await WaitFor(New<ObjectDisappeared>(LABEL_PUPUP_FEE));
  co_await CheckText(kPopupTotalName, "labelProRTMTotal");
  co_await AssertLabel(LABEL_PUPUP_TOTAL_CASH, Plain(false, total->Cash()));
  co_await AssertLabel(LABEL_PUPUP_TOTAL_GOLD, Plain(true, total->Gold()));
}

// Opens the panel, presses Fold and checks the popup that asks whether to leave. The caller must
// have seeded an opponent's raise beforehand, because this routine does the whole opening. At this
// point the bet is not lost yet: the popup still has a timer and a way to resume.
Routine UITestRTMBet::CheckBetResultPopupPlayerFold(Ptr<wire::RealtimeBet> fee,
                                                    Ptr<wire::RealtimeBet> plTotal) {
  co_await OpenBriefing();
  co_await Press(DRAG_RACING_EVENT_BUTTON);
  co_await WaitScreenAppeared<SearchOpponentScreen>();
  co_await WaitFor(New<ComponentAppeared<BetsController>>());
  co_await Press(BUTTON_FOLD);
  co_await WaitFor(New<ComponentAppeared<BetResultController>>());
  co_await WaitFor(New<ObjectAppeared>(kPopupTimer));
  co_await CheckInteractableButton(BUTTON_POPUP_LOBBY, true);
  co_await CheckInteractableButton(BUTTON_POPUP_NEWSEARCH, true);
  co_await CheckInteractableButton(BUTTON_POPUP_RESUME, true);
  co_await CheckText(kPopupText, "labelProRTMLeaveBody1A");
  co_await CheckPopupMoney(fee, plTotal, plTotal, false);
}

// Checks the popup of a bet that is already lost, which offers neither a timer nor a way back.
Routine UITestRTMBet::CheckBetResultPopupPlayerLost(Ptr<wire::RealtimeBet> fee,
                                                    Ptr<wire::RealtimeBet> plTotal) {
  co_await WaitFor(New<ComponentAppeared<BetResultController>>());
  // In the time-out scenarios the leave popup is already open, so the wait for the component
  // passes at once. Losing the resume button is the change that shows the popup has turned into
  // the result; without this wait the old text could be read.
  co_await WaitFor(New<ObjectDisappeared>(BUTTON_POPUP_RESUME));
  co_await CheckText(kPopupText, "labelProRTMLeaveBody1B");
  co_await WaitFor(New<ObjectDisappeared>(kPopupTimer));
  co_await CheckInteractableButton(BUTTON_POPUP_LOBBY, true);
  co_await CheckInteractableButton(BUTTON_POPUP_NEWSEARCH, true);
  co_await CheckPopupMoney(fee, plTotal, plTotal, false);
}

// Checks the popup after the opponent folded. bankFill is the whole bank and prizeWon what is paid
// out of it: 400 cash with a fee of 20 gives a prize of 380. The fee row is expected in this popup
// only.
Routine UITestRTMBet::CheckBetResultPopupOpponentLost(Ptr<wire::RealtimeBet> fee,
                                                      Ptr<wire::RealtimeBet> prizeWon,
                                                      Ptr<wire::RealtimeBet> bankFee,
                                                      Ptr<wire::RealtimeBet> bankFill) {
  co_await WaitFor(New<ComponentAppeared<BetResultController>>());
  co_await WaitFor(New<ObjectDisappeared>(kPopupTimer));
  co_await WaitFor(New<ObjectAppeared>("BetResultPopup/BagMoney"));
  co_await CheckInteractableButton(BUTTON_POPUP_NEWSEARCH, true);
  co_await CheckInteractableButton(BUTTON_POPUP_LOBBY, true);
  co_await CheckText(kPopupText, "labelProRTMLeaveBody3");
  co_await AssertLabel(LABEL_PUPUP_FEE, Plain(false, bankFee->Cash()));
  co_await CheckText(kPopupFeeName, "labelProRtmBriefCharge");
  co_await CheckPopupMoney(fee, bankFill, prizeWon, true);
}

// Checks that a second search opens a fresh first turn. funds is the cash left by the bet before;
// no entry fee is taken off for the new search, so the balance label must still show that sum.
Routine UITestRTMBet::CheckNewSearch(int funds) {
  // These amounts differ from those the callers seeded earlier, so a panel still showing the old
  // bet cannot pass.
  const Ptr<wire::RealtimeBet> bank = FillBet(1000, 0);
  const Ptr<wire::RealtimeBet> bet = FillBet(150, 6);
  realtimeGameManager->SetBetResponse(Seed(State::PLAYER_TURN, kPossible, kPossible, bank, bet,
                                           nullptr, nullptr, nullptr, nullptr, nullptr));
  co_await WaitScreenAppeared<SearchOpponentScreen>();
  co_await WaitFor(New<ComponentAppeared<BetsController>>());
  co_await CheckTimerAnimationState(true);
  co_await CheckPanel(bank->Cash(), bet->Cash(), bet->Gold(), funds);
}

// Leaves by the popup's lobby button and follows the screens as they close: the bet panel, the
// search screen, then the event selection. Only then is the lobby awaited, so one that lies behind
// an open screen is not taken for the end of the path.
Routine UITestRTMBet::ExitEnding() {
  co_await Press(BUTTON_POPUP_LOBBY);
  co_await WaitFor(New<Predicate>("the bet panel is gone",
                                  [] { return FindActiveComponent<BetsController>() == nullptr; }));
  co_await WaitScreenDisappeared<SearchOpponentScreen>();
  // The lobby button leads to the lobby, past the online races it was opened from.
  co_await WaitScreenDisappeared<RTMSelectScreen>();
  co_await WaitFor(New<Predicate>("the lobby is shown", [] {
    auto* lobby = DependencyInjector::Resolve<UIManager>()->GetScreen<LobbyScreen>();
    return lobby && lobby->Shown();
  }));
}

// Waits for the popup to go before the new panel is checked. funds must already include what the
// finished bet cost or paid.
Routine UITestRTMBet::NewSearchEnding(int funds) {
  co_await Press(BUTTON_POPUP_NEWSEARCH);
  co_await WaitFor(New<Predicate>("the popup is gone", [this] { return !Popup(); }));
  co_await CheckNewSearch(funds);
}

// The new search cannot be paid: its button is locked but still names its price, and pressing it
// must answer with a ticker. The caller has to bring the player's cash below the fee first.
Routine UITestRTMBet::NoMoneyEnding(int entryFeeCash) {
  co_await CheckInteractableButton(BUTTON_POPUP_NEWSEARCH, false);
  co_await AssertLabel(kNewSearchPrice, Plain(false, entryFeeCash));
  co_await Press(BUTTON_POPUP_NEWSEARCH);
  co_await WaitForTicker("labelNotEnoughFunds");
}

// Waits for a ticker and then for its text. The ticker is looked up on each poll, so if one with
// another message is replaced in the meantime, the new one is still found.
Routine UITestRTMBet::WaitForTicker(std::string key) {
  co_await WaitFor(New<ComponentAppeared<Ticker>>());
  co_await WaitFor(New<Predicate>("the ticker reads " + key, [key] {
    Ticker* ticker = FindActiveComponent<Ticker>();
    UiText* text = ticker ? ticker->GameObject()->GetComponentInChildren<UiText>() : nullptr;
    return text && text->Text() == Localize(key);
  }));
}

// Resuming must only close the popup. The stake it names comes from the seeded total of 200 cash
// and 10 gold, not from the bank, which happens to hold the same amounts here.
Routine UITestRTMBet::BetResultPopupPlayerFoldResume() {
  realtimeGameManager->SetBetResponse(
      Seed(State::PLAYER_TURN_OPPONENT_RAISED, std::nullopt, kPossible, FillBet(200, 10),
           FillBet(0, 20), FillBet(0, 15), FillBet(200, 10), nullptr, FillBet(100, 0), nullptr));
  co_await CheckBetResultPopupPlayerFold(FillBet(100, 0), FillBet(200, 10));
  co_await Press(BUTTON_POPUP_RESUME);
  // Both halves matter: Popup() is also null when the whole panel has gone, so the panel has to be
  // found as well.
  co_await WaitFor(New<Predicate>("the popup is gone and the panel stays",
                                  [this] { return !Popup() && Bets(); }));
}

namespace {

// Does what FillBet does, as a free function, so that seeds can be built outside the class, as in
// RaisedInGold.
Ptr<wire::RealtimeBet> Bet(int cash, int gold) {
  auto bet = New<wire::RealtimeBet>();
  bet->SetCash(cash);
  bet->SetGold(gold);
  return bet;
}

// An opponent's raise in gold while the player's own total is still 100 cash. The leave popup must
// therefore name 100 cash and 0 gold, whatever the gold in the bank. Each call builds new amounts,
// so scenarios do not share them.
Preset RaisedInGold() {
  return Seed(State::PLAYER_TURN_OPPONENT_RAISED, std::nullopt, kPossible, Bet(0, 6), Bet(0, 8),
              Bet(0, 4), Bet(100, 0), nullptr, Bet(100, 0), nullptr);
}

}  // namespace

Routine UITestRTMBet::BetResultPopupPlayerFoldExitLobby() {
  realtimeGameManager->SetBetResponse(RaisedInGold());
  co_await CheckBetResultPopupPlayerFold(FillBet(100, 0), FillBet(100, 0));
  co_await ExitEnding();
}

Routine UITestRTMBet::BetResultPopupPlayerFoldNewSearch() {
  wire::Profile& record = Record(*settings);
  // The entry fee, taken by hand. Leaving through the new search then costs the seeded total of
  // 100, so the next panel must show 6000 - 100 - 100 = 5800.
  record.SetFunds(record.Funds() - 100);
  realtimeGameManager->SetBetResponse(RaisedInGold());
  co_await CheckBetResultPopupPlayerFold(FillBet(100, 0), FillBet(100, 0));
  // The entry fee, then the bet on the table that the fold lost.
  co_await NewSearchEnding(kStartFunds - 100 - 100);
}

// Writes its opening out instead of using CheckBetResultPopupPlayerFold, because that routine
// expects the new search to be open to the player, and here it must be locked.
Routine UITestRTMBet::BetResultPopupPlayerFoldNewSearchNoMoney() {
  co_await OpenBriefing();
  wire::Profile& record = Record(*settings);
  // Exactly the entry fee: enough for the card's button to let the player in, and nothing beyond
  // it.
  record.SetFunds(100);
  realtimeGameManager->SetBetResponse(RaisedInGold());
  co_await Press(DRAG_RACING_EVENT_BUTTON);
  // Taken after the press. With the cash already at 0, the card would have answered with the
  // not-enough-funds screen, as in PlayerHasNoCashForEnteryFee.
  record.SetFunds(record.Funds() - 100);
  co_await WaitScreenAppeared<SearchOpponentScreen>();
  co_await WaitFor(New<ComponentAppeared<BetsController>>());
  co_await CheckInteractableButton(BUTTON_FOLD, true);
  co_await Press(BUTTON_FOLD);
  co_await WaitFor(New<Predicate>("the leave popup", [this] { return Popup() != nullptr; }));
  co_await CheckInteractableButton(BUTTON_POPUP_LOBBY, true);
  co_await CheckInteractableButton(BUTTON_POPUP_RESUME, true);
  co_await NoMoneyEnding(100);
}

Routine UITestRTMBet::BetResultPopupPlayerLostBetTimeoutExitLobby() {
  wire::Profile& record = Record(*settings);
  // Copies of the amounts, taken before the bet. record is a reference, so after the fold it holds
  // the new balances, and the comparison needs the old ones.
  const int funds = record.Funds(), premiumFunds = record.PremiumFunds();
  realtimeGameManager->SetBetResponse(
      Seed(State::PLAYER_TURN_OPPONENT_RAISED, std::nullopt, kPossible, FillBet(200, 10),
           FillBet(0, 10), FillBet(0, 90), FillBet(200, 8), nullptr, FillBet(100, 0), nullptr));
  // The leave popup has to be checked before the seed is replaced. Once the folded state is
  // served, the resume button and the timer it looks for are gone.
  co_await CheckBetResultPopupPlayerFold(FillBet(100, 0), FillBet(200, 8));
  // The turn runs out with the popup open: the panel folds, and the answer is the lost bet.
  realtimeGameManager->SetBetResponse(Seed(State::PLAYER_FOLDED, std::nullopt, kPossible,
                                           FillBet(200, 20), FillBet(0, 10), FillBet(0, 100),
                                           FillBet(200, 8), nullptr, FillBet(100, 0), nullptr));
  co_await CheckBetResultPopupPlayerLost(FillBet(100, 0), FillBet(200, 8));
  // The fold lost the bet on the table, and nothing else.
  Check(record.Funds() == funds - 200 && record.PremiumFunds() == premiumFunds - 8,
        Format("the fold took the stake of 200 cash and 8 gold: {0} and {1} left of {2} and {3}",
               record.Funds(), record.PremiumFunds(), funds, premiumFunds));
  // The balances are compared before this step, so what they prove is the fold on the time-out and
  // not a charge made on the way out.
  co_await ExitEnding();
}

// As the time-out that ends in the lobby, but with a stake in cash and a new search at the end.
// The balance goes from 6000 to 5900 for the entry fee and to 5700 for the stake of 200.
Routine UITestRTMBet::BetResultPopupPlayerLostBetTimeoutNewSearch() {
  wire::Profile& record = Record(*settings);
  // The entry fee; the fold takes the stake.
  record.SetFunds(record.Funds() - 100);
  realtimeGameManager->SetBetResponse(
      Seed(State::PLAYER_TURN_OPPONENT_RAISED, kPossible, std::nullopt, FillBet(600, 0),
           FillBet(200, 0), FillBet(800, 0), FillBet(200, 0), nullptr, FillBet(100, 0), nullptr));
  co_await CheckBetResultPopupPlayerFold(FillBet(100, 0), FillBet(200, 0));
  realtimeGameManager->SetBetResponse(Seed(State::PLAYER_FOLDED, kPossible, std::nullopt,
                                           FillBet(600, 0), FillBet(200, 0), FillBet(800, 0),
                                           FillBet(200, 0), nullptr, FillBet(100, 0), nullptr));
  co_await CheckBetResultPopupPlayerLost(FillBet(100, 0), FillBet(200, 0));
  // The entry fee, then the stake of 200 that the lost bet took.
  co_await NewSearchEnding(kStartFunds - 100 - 200);
}

// The turn runs out on the panel itself, with no leave popup open. The first answer carries no
// player's total; the folded one brings 200 cash, which the popup names and the loss takes. No
// entry fee was charged, so 5800 is left.
Routine UITestRTMBet::PlayerLostTimeoutNewSearch() {
  co_await OpenBriefing();
  realtimeGameManager->SetBetResponse(Seed(State::PLAYER_TURN_OPPONENT_RAISED, kPossible,
                                           std::nullopt, FillBet(400, 0), FillBet(400, 0),
                                           FillBet(200, 0), nullptr, nullptr, nullptr, nullptr));
  // The wait for the first answer inside EnterPanel matters here: the folded state seeded next
  // must come as the second answer, at the end of the turn.
  co_await EnterPanel();
  realtimeGameManager->SetBetResponse(Seed(State::PLAYER_FOLDED, kPossible, std::nullopt,
                                           FillBet(400, 0), FillBet(400, 0), FillBet(200, 0),
                                           FillBet(200, 0), nullptr, FillBet(100, 0), nullptr));
  co_await CheckBetResultPopupPlayerLost(FillBet(100, 0), FillBet(200, 0));
  // The lost bet took the player's stake of 200.
  co_await NewSearchEnding(kStartFunds - 200);
}

// The bank and the prices are in gold, while the player's total is 200 cash and 30 gold. The popup
// must follow the total and fill both currency rows.
Routine UITestRTMBet::PlayerLostTimeoutExitLobby() {
  co_await OpenBriefing();
  realtimeGameManager->SetBetResponse(Seed(State::PLAYER_TURN_OPPONENT_RAISED, std::nullopt,
                                           kPossible, FillBet(0, 50), FillBet(0, 30),
                                           FillBet(0, 25), nullptr, nullptr, nullptr, nullptr));
  co_await EnterPanel();
  realtimeGameManager->SetBetResponse(Seed(State::PLAYER_FOLDED, std::nullopt, kPossible,
                                           FillBet(0, 50), FillBet(0, 30), FillBet(0, 25),
                                           FillBet(200, 30), nullptr, FillBet(100, 0), nullptr));
  co_await CheckBetResultPopupPlayerLost(FillBet(100, 0), FillBet(200, 30));
  co_await ExitEnding();
}

Routine UITestRTMBet::PlayerLostTimeoutNewSearchNoMoney() {
  co_await OpenBriefing();
  wire::Profile& record = Record(*settings);
  // Pays the entry fee and no more. The fee is taken once the panel is open, which leaves 0 cash
  // and puts the next search out of reach.
  record.SetFunds(100);
  realtimeGameManager->SetBetResponse(Seed(State::PLAYER_TURN_OPPONENT_RAISED, kPossible,
                                           std::nullopt, FillBet(400, 0), FillBet(400, 0),
                                           FillBet(200, 0), nullptr, nullptr, nullptr, nullptr));
  co_await EnterPanel();
  record.SetFunds(record.Funds() - 100);
  realtimeGameManager->SetBetResponse(Seed(State::PLAYER_FOLDED, kPossible, std::nullopt,
                                           FillBet(400, 0), FillBet(400, 0), FillBet(200, 0),
                                           FillBet(200, 0), nullptr, FillBet(100, 0), nullptr));
  // CheckBetResultPopupPlayerLost cannot be used, since it expects the new search to be unlocked.
  // An inactive CloseBtn serves instead as the sign that the bet is over and this is not the leave
  // popup.
  co_await WaitFor(New<Predicate>("the lost popup", [this] {
    BetResultController* p = Popup();
    return p && !p->CloseBtn->ActiveInHierarchy();
  }));
  co_await CheckInteractableButton(BUTTON_POPUP_LOBBY, true);
  co_await NoMoneyEnding(100);
}

// The opponent thinks first and folds later, so the panel must pick up the change by itself, with
// nothing pressed. The prize of 380 cash and 10 gold takes the player from 6000 of each to 6380
// and 6010.
Routine UITestRTMBet::OpponentLostExitLobby() {
  co_await OpenBriefing();
  wire::Profile& record = Record(*settings);
  const int funds = record.Funds(), premiumFunds = record.PremiumFunds();
  realtimeGameManager->SetBetResponse(
      Seed(State::OPPONENT_TURN, std::nullopt, kPossible, FillBet(400, 10), FillBet(0, 20),
           FillBet(200, 10), nullptr, FillBet(380, 10), FillBet(100, 0), FillBet(20, 0)));
  co_await EnterPanel();
  co_await CheckTimerAnimationState(false);
  co_await CheckInteractableButton(BUTTON_FOLD, false);
  co_await CheckInteractableButton(BUTTON_RACE, false);
  co_await CheckInteractableButton(BUTTON_RAISE_CASH, false);
  // Lets the opponent's turn run for a while, so that the fold arrives in a turn already under way
  // and not with the first answer.
  co_await Seconds{2};
  realtimeGameManager->SetBetResponse(
      Seed(State::OPPONENT_FOLDED, std::nullopt, kPossible, FillBet(400, 10), FillBet(0, 20),
           FillBet(0, 10), nullptr, FillBet(380, 10), FillBet(100, 0), FillBet(20, 0)));
  co_await CheckText(kHelpText, "labelProRTMStatusWaiting");
  // The panel's status poll during the opponent's turn brings the fold.
  co_await CheckBetResultPopupOpponentLost(FillBet(100, 0), FillBet(380, 10), FillBet(20, 0),
                                           FillBet(400, 10));
  // The opponent's fold paid the prize, the bank less its fee.
  Check(record.Funds() == funds + 380 && record.PremiumFunds() == premiumFunds + 10,
        Format("the opponent's fold paid 380 cash and 10 gold: {0} and {1} from {2} and {3}",
               record.Funds(), record.PremiumFunds(), funds, premiumFunds));
  co_await ExitEnding();
}

// Here the fold is the very first answer, so the popup comes without any turn being played.
// Expected cash: 6000 - 100 for the entry fee + 380 for the prize = 6280.
Routine UITestRTMBet::OpponentLostNewSearch() {
  co_await OpenBriefing();
  wire::Profile& record = Record(*settings);
  // The entry fee; the opponent's fold pays the prize.
  record.SetFunds(record.Funds() - 100);
  realtimeGameManager->SetBetResponse(
      Seed(State::OPPONENT_FOLDED, kPossible, std::nullopt, FillBet(400, 0), FillBet(400, 0),
           FillBet(200, 0), nullptr, FillBet(380, 0), FillBet(100, 0), FillBet(20, 0)));
  // The button is pressed directly, without the turn checks of the other scenarios, as the seed
  // goes straight to the result popup.
  co_await Press(DRAG_RACING_EVENT_BUTTON);
  co_await CheckBetResultPopupOpponentLost(FillBet(100, 0), FillBet(380, 0), FillBet(20, 0),
                                           FillBet(400, 0));
  // The entry fee, then the prize of the opponent's fold.
  co_await NewSearchEnding(kStartFunds - 100 + 380);
}

// --- raises that cannot be afforded ---

// One turn: the seeded answer, then the checks in order, then the locked buttons pressed in
// order with the ticker each brings. Buttons are written G (gold raise), C (cash raise),
// F (fold), R (race) and X (call and race); a check is "G on", "G off" or "G hidden", "gold"
// or "cash" for a raise's price, "funds 0" to spend the player's cash there, and a status
// text's key.
struct UITestRTMBet::NoFundsCase {
  State state;
  // Unset means the raise is not offered and its button is hidden. A set value shows the button,
  // and the value decides whether it is open or locked.
  std::optional<Raise> cash, gold;
  // Cash first, then gold. raise holds both prices, even when only one of the raises is offered.
  std::pair<int, int> bank, raise;
  // Set in the rows where the opponent has raised and there is something to call; the first-turn
  // rows leave it unset.
  std::optional<std::pair<int, int>> call;
  bool noPremiumFunds;  // the player's gold spent before the seed
  // The order is part of the case: a "funds 0" changes the player's cash for the checks and
  // presses after it, not for those before.
  std::vector<std::string> checks;
  // Pairs a button's letter with the key of the ticker it must bring. The buttons listed here are
  // locked ones, which still answer a press.
  std::vector<std::pair<char, std::string>> presses;
};

namespace {

using NoFunds = UITestRTMBet::NoFundsCase;
constexpr auto kTurn = State::PLAYER_TURN;
constexpr auto kRaised = State::PLAYER_TURN_OPPONENT_RAISED;
// Says whose purse rules the raise out: kRival for the opponent's, kMine for the player's. In the
// rows below, a raise locked by kRival brings kRivalShort and one locked by kMine brings
// kMineShort.
constexpr auto kRival = Raise::OPPONENT_HAS_NO_MONEY;
constexpr auto kMine = Raise::PLAYER_HAS_NO_MONEY;
constexpr auto kCan = Raise::RAISE_POSSIBLE;
constexpr auto kUnset = std::nullopt;
const char* const kRivalShort = "labelProRtmWarnNoMoney4Rise";
const char* const kMineShort = "labelProRTMrnomoneyriseTicker";
const char* const kNoLeave = "labelProRTNoLeaveFrsTicker";

// Finds a case by its scenario's name. The table is built once, on the first call, and lives until
// the program ends, so the returned reference stays valid.
const NoFunds& CaseOf(const char* name) {
  // Patterns to keep when adding a first-turn row: if the raises on offer are all ruled out by the
  // opponent, the status is the Enemy text, if by the player the Player text, if by one of each
  // the plain NoMoney text. While one raise is still possible it stays labelProRTMStatusFrstTurn.
  // Fold is hidden when both raises are set and locked when one is unset; after an opponent's
  // raise it is open.
  static const std::map<std::string, NoFunds> cases = {
      {"FirstTurnRaiseOpponentHasNoMoney",
       {kTurn,
        kRival,
        kRival,
        {200, 0},
        {500, 25},
        kUnset,
        false,
        {"C off", "R on", "G off", "gold", "cash", "labelProRTMStatusFrstTurnNoMoneyEnemy"},
        {{'G', kRivalShort}, {'C', kRivalShort}}}},
      {"FirstTurnRaiseOpponentHasNoMoneyGoldBetDisabled",
       {kTurn,
        kRival,
        kUnset,
        {200, 0},
        {500, 25},
        kUnset,
        false,
        {"cash", "labelProRTMStatusFrstTurnNoMoneyEnemy", "C off", "R on", "F off", "G hidden"},
        {{'C', kRivalShort}, {'F', kNoLeave}}}},
      {"FirstTurnRaiseOpponentHasNoCash",
       {kTurn,
        kRival,
        kCan,
        {200, 0},
        {500, 10},
        kUnset,
        false,
        {"G on", "R on", "C off", "gold", "cash", "labelProRTMStatusFrstTurn"},
        {{'C', kRivalShort}}}},
      {"FirstTurnRaiseOpponentHasNoGold",
       {kTurn,
        kCan,
        kRival,
        {200, 0},
        {500, 25},
        kUnset,
        false,
        {"C on", "R on", "G off", "gold", "cash", "labelProRTMStatusFrstTurn"},
        {{'G', kRivalShort}}}},
      {"RaiseOpponentHasNoCash",
       {kRaised,
        kRival,
        kUnset,
        {350, 0},
        {500, 10},
        std::pair{150, 0},
        false,
        {"G hidden", "F on", "X on", "C off", "cash", "labelProRTMStatusRivNoMoney"},
        {{'C', kRivalShort}}}},
      {"RaiseOpponentHasNoGold",
       {kRaised,
        kUnset,
        kRival,
        {0, 400},
        {500, 10},
        std::pair{0, 200},
        false,
        {"C hidden", "F on", "X on", "G off", "gold", "labelProRTMStatusRivNoMoney"},
        {{'G', kRivalShort}}}},
      {"RaisePlayerHasNoCash",
       {kRaised,
        kMine,
        kUnset,
        {1000, 0},
        {500, 10},
        std::pair{200, 0},
        false,
        {"G hidden", "F on", "X on", "C off", "cash", "labelProRTMStatusNoMoney"},
        {{'C', kMineShort}}}},
      {"RaisePlayerHasNoGold",
       {kRaised,
        kUnset,
        kMine,
        {0, 50},
        {500, 10},
        std::pair{0, 1000},
        false,
        {"C hidden", "G off", "X on", "F on", "gold", "labelProRTMStatusNoMoney"},
        {{'G', kMineShort}}}},
      {"FirstTurnRaisePlayerHasNoMoney",
       {kTurn,
        kMine,
        kMine,
        {1000, 0},
        {50, 75},
        kUnset,
        false,
        {"funds 0", "F hidden", "C off", "G off", "R on", "labelProRTMStatusFrstTurnNoMoneyPlayer",
         "gold", "cash"},
        {{'C', kMineShort}, {'G', kMineShort}}}},
      {"FirstTurnRaisePlayerHasNoMoneyGoldBetDisabled",
       {kTurn,
        kMine,
        kUnset,
        {1000, 0},
        {50, 1},
        kUnset,
        false,
        {"funds 0", "C off", "F off", "R on", "G hidden", "labelProRTMStatusFrstTurnNoMoneyPlayer",
         "cash"},
        {{'C', kMineShort}, {'F', kNoLeave}}}},
      {"FirstTurnRaisePlayerHasNoCash",
       {kTurn,
        kMine,
        kCan,
        {1000, 0},
        {50, 75},
        kUnset,
        false,
        {"F hidden", "C off", "G on", "R on", "gold", "cash", "labelProRTMStatusFrstTurn"},
        {{'C', kMineShort}}}},
      {"FirstTurnRaisePlayerHasNoGold",
       {kTurn,
        kCan,
        kMine,
        {1000, 0},
        {50, 75},
        kUnset,
        false,
        {"F hidden", "C on", "G off", "R on", "gold", "cash", "labelProRTMStatusFrstTurn"},
        {{'G', kMineShort}}}},
      {"FirstTurnRaisePlayerHasNoGoldHasCashOpponentHasNoCashHasGold",
       {kTurn,
        kRival,
        kMine,
        {1000, 0},
        {50, 75},
        kUnset,
        true,
        {"F hidden", "C off", "G off", "R on", "labelProRTMStatusFrstTurnNoMoney", "gold", "cash"},
        {{'C', kRivalShort}, {'G', kMineShort}}}},
      {"FirstTurnRaisePlayerHasNoCashHasGoldOpponentHasNoGoldHasCash",
       {kTurn,
        kMine,
        kRival,
        {1000, 0},
        {50, 75},
        kUnset,
        false,
        {"F hidden", "funds 0", "C off", "G off", "R on", "labelProRTMStatusFrstTurnNoMoney",
         "gold", "cash"},
        {{'C', kMineShort}, {'G', kRivalShort}}}},
  };
  // A name that is not in the table makes at throw std::out_of_range, so a misspelt scenario fails
  // instead of running an empty case.
  return cases.at(name);
}

// Turns the table's letters into button names. X has no case of its own: any letter other than G,
// C, F and R means Call&Race.
const char* ButtonOf(char name) {
  switch (name) {
    case 'G':
      return UITestRTMBet::BUTTON_RAISE_GOLD;
    case 'C':
      return UITestRTMBet::BUTTON_RAISE_CASH;
    case 'F':
      return UITestRTMBet::BUTTON_FOLD;
    case 'R':
      return UITestRTMBet::BUTTON_RACE;
    default:
      return UITestRTMBet::BUTTON_CALLRACE;
  }
}

Ticker* ShownTicker() {
  return FindActiveComponent<Ticker>();
}

}  // namespace

// Runs one row: funds, seed, panel, checks, presses. The row is taken by value, so the coroutine
// owns it through all the waits inside its two loops.
Routine UITestRTMBet::RunNoFundsCase(NoFundsCase c) {
  co_await OpenBriefing();
  wire::Profile& record = Record(*settings);
  // Gold can be emptied before the panel opens because the entry fee is in cash. Cash cannot, as
  // the card would refuse the player, which is why it has its own step among the checks.
  if (c.noPremiumFunds) record.SetPremiumFunds(0);
  const Ptr<wire::RealtimeBet> raise = FillBet(c.raise.first, c.raise.second);
  realtimeGameManager->SetBetResponse(
      Seed(c.state, c.cash, c.gold, FillBet(c.bank.first, c.bank.second), raise,
           c.call ? FillBet(c.call->first, c.call->second) : nullptr, nullptr, nullptr, nullptr,
           nullptr));
  co_await EnterPanel();
  for (const std::string& check : c.checks) {
    // Tested first, and the profile is changed on the spot. The panel is already open, so it has
    // to notice the empty purse without being entered again.
    if (check == "funds 0") {
      record.SetFunds(0);
    } else if (check == "gold") {
      co_await AssertLabel(kRaiseGoldPrice, Plain(true, raise->Gold()));
    } else if (check == "cash") {
      // A button check is one letter, a space and a word, as in "G off". The keys of status texts
      // have no space in second place and fall through to the last branch.
      co_await AssertLabel(kRaiseCashPrice, Plain(false, raise->Cash()));
    } else if (check.size() > 2 && check[1] == ' ') {
      const char* button = ButtonOf(check[0]);
      const std::string how = check.substr(2);
      if (how == "hidden") {
        co_await WaitFor(New<ObjectDisappeared>(button));
      } else {
        // Only "on" means unlocked; a word other than "on" and "hidden" is checked as locked.
        co_await CheckInteractableButton(button, how == "on");
      }
    } else {
      co_await CheckText(kHelpText, check);
    }
  }
  bool first = true;
  for (const auto& [name, key] : c.presses) {
    // Two presses in a row may bring the same text, as the G and C of
    // FirstTurnRaiseOpponentHasNoMoney do. Unless the first ticker has gone, it would pass for the
    // second one.
    if (!first)
      co_await WaitFor(New<Predicate>("the ticker is gone", [] { return !ShownTicker(); }));
    first = false;
    co_await Press(ButtonOf(name));
    co_await WaitForTicker(key);
  }
}

Routine UITestRTMBet::FirstTurnRaiseOpponentHasNoMoney() {
  co_await RunNoFundsCase(CaseOf("FirstTurnRaiseOpponentHasNoMoney"));
}

Routine UITestRTMBet::FirstTurnRaiseOpponentHasNoMoneyGoldBetDisabled() {
  co_await RunNoFundsCase(CaseOf("FirstTurnRaiseOpponentHasNoMoneyGoldBetDisabled"));
}

Routine UITestRTMBet::FirstTurnRaiseOpponentHasNoCash() {
  co_await RunNoFundsCase(CaseOf("FirstTurnRaiseOpponentHasNoCash"));
}

Routine UITestRTMBet::FirstTurnRaiseOpponentHasNoGold() {
  co_await RunNoFundsCase(CaseOf("FirstTurnRaiseOpponentHasNoGold"));
}

Routine UITestRTMBet::RaiseOpponentHasNoCash() {
  co_await RunNoFundsCase(CaseOf("RaiseOpponentHasNoCash"));
}

Routine UITestRTMBet::RaiseOpponentHasNoGold() {
  co_await RunNoFundsCase(CaseOf("RaiseOpponentHasNoGold"));
}

// The player's purse is left full: the raise is locked by the seeded state alone. The call of 200
// stays open beside it, so only the raise is refused.
Routine UITestRTMBet::RaisePlayerHasNoCash() {
  co_await RunNoFundsCase(CaseOf("RaisePlayerHasNoCash"));
}

Routine UITestRTMBet::RaisePlayerHasNoGold() {
  co_await RunNoFundsCase(CaseOf("RaisePlayerHasNoGold"));
}

Routine UITestRTMBet::FirstTurnRaisePlayerHasNoMoney() {
  co_await RunNoFundsCase(CaseOf("FirstTurnRaisePlayerHasNoMoney"));
}

Routine UITestRTMBet::FirstTurnRaisePlayerHasNoMoneyGoldBetDisabled() {
  co_await RunNoFundsCase(CaseOf("FirstTurnRaisePlayerHasNoMoneyGoldBetDisabled"));
}

// The cash raise is locked by its seeded state while the gold one stays open. The player can still
// raise, so the status remains the ordinary first-turn text.
Routine UITestRTMBet::FirstTurnRaisePlayerHasNoCash() {
  co_await RunNoFundsCase(CaseOf("FirstTurnRaisePlayerHasNoCash"));
}

Routine UITestRTMBet::FirstTurnRaisePlayerHasNoGold() {
  co_await RunNoFundsCase(CaseOf("FirstTurnRaisePlayerHasNoGold"));
}

// The row empties the player's gold before the seed and keeps the cash. The two buttons are locked
// for different reasons, so they must bring different tickers: the opponent's for cash, the
// player's for gold.
Routine UITestRTMBet::FirstTurnRaisePlayerHasNoGoldHasCashOpponentHasNoCashHasGold() {
  co_await RunNoFundsCase(CaseOf("FirstTurnRaisePlayerHasNoGoldHasCashOpponentHasNoCashHasGold"));
}

// The mirror image: the player's cash is emptied once the panel is open, so the cash raise brings
// the player's ticker and the gold raise the opponent's.
Routine UITestRTMBet::FirstTurnRaisePlayerHasNoCashHasGoldOpponentHasNoGoldHasCash() {
  co_await RunNoFundsCase(CaseOf("FirstTurnRaisePlayerHasNoCashHasGoldOpponentHasNoGoldHasCash"));
}

// --- a bet that ends in a race ---

namespace {

// The new search that a bet race's result offers, and its price.
constexpr const char* kResultNewSearch = "Screen-RaceResult/Footer/NewSearch";
constexpr const char* kResultNewSearchPrice = "Screen-RaceResult/Footer/NewSearch/Cost";

// An amount of the result's stake row: a minus sign before what was lost.
std::string Signed(bool gold, int amount) {
  // Both prefixes are two characters long, and the number itself is always written without a sign.
  // -200 cash gives "- ", the glyph and 200; 200 and 0 both start with two spaces.
  return std::string(amount < 0 ? "- " : "  ") + Plain(gold, std::abs(amount));
}

}  // namespace

// Loses the race on purpose by killing the engine at the start. This makes the outcome certain for
// a scenario that depends on the stake being lost.
Routine UITestRTMBet::StallAtTheLaunch() {
  auto hudAppeared = New<ComponentAppeared<DragHud>>();
  co_await WaitFor(hudAppeared);
  Ref<DragHud> hud = hudAppeared->Found();
  Ref<DragPlayerController> controller = FindActiveComponent<DragPlayerController>();
  const std::string hudPath = ScenePath(hud->GameObject());
  co_await PressControl(hudPath + "/Button-Accelerator");
  Ref<SceneObject> pedal = hud ? hud->GameObject()->Find("Button-Accelerator") : nullptr;
  // Shifting has to wait for the start. A controller that is no longer there ends the wait as
  // well, so the routine does not hang on a race that has closed.
  co_await WaitFor(New<Predicate>("the race has started",
                                  [controller] { return !controller || controller->RaceStarted; }));
  // Second gear at once, with the pedal down: the clutch stays open and the engine dies.
  if (pedal) SelectableExtensions::SimulatePointerDown(pedal.get());
  co_await PressControl(hudPath + "/Button-Gear");
  Ref<RaceRealTime> race = FindActiveComponent<RaceRealTime>();
  // A race that has gone ends the wait too. While it exists, statistics that are not there yet
  // count as an engine still running.
  co_await WaitFor(New<Predicate>("the engine has stalled", [race] {
    return !race || (race->PlayerStatistics && race->PlayerStatistics->EngineStalled);
  }));
  // Lets go of the pedal pressed above; otherwise the simulated pointer would stay down after the
  // routine returns.
  if (pedal) SelectableExtensions::SimulatePointerUp(pedal.get());
}

// Follows a bet race from its loading to the press on the new search. funds and premiumFunds are
// the balances before the stake is taken; all the expected amounts are worked out from them. With
// stall the race is lost for certain, otherwise the payout is checked for whichever result comes.
Routine UITestRTMBet::RaceToNewSearch(Ptr<wire::RealtimeBet> stake, int funds, int premiumFunds,
                                      bool stall) {
  co_await WaitFor(New<SceneLoadedStartsWith>("Race"));
  co_await WaitFor(New<ComponentAppeared<RaceRealTime>>());
  wire::Profile& record = Record(*settings);
  // The answer that started the race took the seeded total bet.
  Check(record.Funds() == funds - stake->Cash(),
        Format("the race's start took the stake of {0} cash: {1} left of {2}", stake->Cash(),
               record.Funds(), funds));
  Check(record.PremiumFunds() == premiumFunds - stake->Gold(),
        Format("the race's start took the stake of {0} gold: {1} left of {2}", stake->Gold(),
               record.PremiumFunds(), premiumFunds));
  // Started only after the two balance checks, so the stake is known to have been taken when the
  // race began and not when it ended.
  co_await StartRaceScene();
  // Taken before the run, as the statistics of both drivers are read from it afterwards. The later
  // uses test it again in case it is no longer there.
  Ref<RaceRealTime> race = FindActiveComponent<RaceRealTime>();
  if (stall) {
    co_await StallAtTheLaunch();
  } else {
    co_await RunRTMRace();
  }
  co_await WaitFor(New<ObjectAppeared>(kResultNewSearch));
  // The recorded rival's run is told as it was raced: its time, splits and top speed.
  FullStatistics* rival = race ? race->OpponentStatistics.get() : nullptr;
  Check(rival && rival->Time > 0, "the rival's time is known");
  // Top speed and splits are asked for only after a race that was driven; a stalled one needs just
  // the rival's time.
  if (!stall) {
    Check(rival && rival->TopSpeed > 1, "the rival's top speed is known");
    // If there are no split distances for this race's length, the list is null and the splits are
    // skipped.
    if (Ptr<List<wire::Distance>> splits =
            DistanceUtils::GetSubDistancesByDistance(race->GetDistance()))
      for (wire::Distance split : *splits)
        Check(rival && rival->GetDistanceTime(split) > 0,
              "the rival's split at " + Localize(split) + " is known");
  }
  // Without the player's statistics both flags are false, and the payout below is then checked as
  // a loss.
  FullPlayerStatistics* player = race ? race->PlayerStatistics.get() : nullptr;
  const bool won = player && player->Winner;
  const bool draw = player && player->Draw;
  if (stall) Check(!won, "a stalled engine loses the race");
  // The winner's card shows the time it crossed the line in.
  auto* screen = DependencyInjector::Resolve<UIManager>()->GetScreen<RaceResultScreen>();
  RaceResultPlayersView* cards = screen ? screen->raceResultPlayersView.get() : nullptr;
  Check(cards && cards->opponentResultInfo && cards->opponentResultInfo->time,
        "the result shows the rival's card");
  co_await Seconds{4};  // the cards count their times up
  // The rival's card shows the time the race measured for the recorded rival and handed to
  // the race's end, as the answer carries it: in whole milliseconds.
  const float measured = realtimeGameManager->OfflineModTimeForTests;
  Check(measured > 0 && measured < 3600,
        Format("the race measured the rival's run: {0}", measured));
  const std::string rivalTime = cards->opponentResultInfo->FormatTime(
      static_cast<float>(std::lround(measured * 1000)) / 1000.0f);
  co_await AssertLabel(ScenePath(cards->opponentResultInfo->time->GameObject()), rivalTime);
  // The payout: a win gives the bank (both stakes) less the bank's tenth, a draw the stake, a
  // loss nothing.
  const int feeCash = 2 * stake->Cash() / 10, feeGold = 2 * stake->Gold() / 10;
  // Counted from the balance before the stake. With 5900 and a stake of 200, a win leaves 5900 +
  // 200 - 40 = 6060, a draw 5900 and a loss 5700.
  const int cashAfter = won    ? funds + stake->Cash() - feeCash
                        : draw ? funds
                               : funds - stake->Cash();
  const int goldAfter = won    ? premiumFunds + stake->Gold() - feeGold
                        : draw ? premiumFunds
                               : premiumFunds - stake->Gold();
  Check(record.Funds() == cashAfter,
        Format("the race paid the cash it should: {0}, not {1}", cashAfter, record.Funds()));
  // Kept for the caller, which cannot know beforehand how a driven race ends but has to check the
  // balance on the next panel.
  fundsAfterRace_ = cashAfter;
  Check(record.PremiumFunds() == goldAfter,
        Format("the race paid the gold it should: {0}, not {1}", goldAfter, record.PremiumFunds()));
  RaceRewardsView* rewards = FindActiveComponent<RaceRewardsView>();
  Check(rewards && rewards->rtmBetPrizeCashCount && rewards->rtmBetPrizeGoldCount &&
            rewards->rtmBetPrizeLabel,
        "the result shows the stake row");
  co_await AssertLabel(ScenePath(rewards->rtmBetPrizeLabel->GameObject()),
                       Localize(won    ? "labelProRtmRRStakeWin"
                                : draw ? "labelProRtmRRStakeDeadHeat"
                                       : "labelProRtmRRStakeLose"));
  // The row shows the stake itself, without the bank's fee: plain after a win or a draw, with a
  // minus sign after a loss. The fee shows only in the total below.
  co_await AssertLabel(ScenePath(rewards->rtmBetPrizeCashCount->GameObject()),
                       Signed(false, won || draw ? stake->Cash() : -stake->Cash()));
  co_await AssertLabel(ScenePath(rewards->rtmBetPrizeGoldCount->GameObject()),
                       Signed(true, won || draw ? stake->Gold() : -stake->Gold()));
  // The gold total is what the race did to the player's gold: the stake won less the fee,
  // returned or lost.
  Check(rewards->totalGoldCount != nullptr, "the result shows the gold total");
  // The net change in gold. It is 0 when the stake was in cash only, and 0 is written like a gain,
  // without a minus sign.
  co_await AssertLabel(ScenePath(rewards->totalGoldCount->GameObject()),
                       Signed(true, goldAfter - premiumFunds));
  // The offline race end asks 100 cash for the next search; the result screen pads its amounts
  // where a minus sign would stand.
  co_await AssertLabel(kResultNewSearchPrice, "  " + Plain(false, 100));
  // Pressed last and not followed up, because what comes next depends on the purse: a new panel in
  // one scenario, a ticker in the other.
  co_await Press(kResultNewSearch);
}

Routine UITestRTMBet::FirstPlayerTurnAutoStartRTMBetRace() {
  const Ptr<wire::RealtimeBet> fee = FillBet(200, 0);
  // The entry fee is all the player bets.
  const Ptr<wire::RealtimeBet> stake = FillBet(200, 0);
  wire::Profile& record = Record(*settings);
  // Keeps at least 1000 cash in the purse. With the starting 6000 this changes nothing, and the
  // amounts below rely on that.
  record.SetFunds(std::max(record.Funds(), 1000));
  co_await CheckFirstPlayerTurn();
  // CheckFirstPlayerTurn has taken its own fee of 100, so the race's stake of 200 comes off 5900
  // and leaves 5700 at the start.
  const int funds = kStartFunds - 100;  // less the first turn's entry fee
  const int premiumFunds = kStartFunds;
  // Nothing is pressed: when the turn runs out the panel races by itself and gets this answer.
  realtimeGameManager->SetBetResponse(Seed(State::START_RACE, kPossible, std::nullopt,
                                           FillBet(200, 0), FillBet(200, 120), nullptr, stake,
                                           nullptr, fee, nullptr));
  // Once the race is being started the player can no longer act, so the three buttons that were
  // open on the first turn must all lock.
  co_await CheckInteractableButton(BUTTON_RAISE_GOLD, false);
  co_await CheckInteractableButton(BUTTON_RACE, false);
  co_await CheckInteractableButton(BUTTON_RAISE_CASH, false);
  co_await CheckText(kHelpText, "labelProRTMStatusStartRace");
  co_await Seconds{static_cast<float>(betStatus->TimeoutDuration())};
  co_await RaceToNewSearch(stake, funds, premiumFunds, false);
  co_await WaitScreenAppeared<SearchOpponentScreen>();
  // The balance to expect depends on how the race went, so it is taken from what RaceToNewSearch
  // worked out: 6060, 5900 or 5700.
  co_await CheckNewSearch(fundsAfterRace_);
}

Routine UITestRTMBet::CallAndRaceNoMoneyToNewSearchFromRaceResult() {
  co_await OpenBriefing();
  wire::Profile& record = Record(*settings);
  // The entry fee and the call are all of the player's cash.
  record.SetFunds(200);
  const int premiumFunds = kStartFunds;
  const Ptr<wire::RealtimeBet> fee = FillBet(100, 0);
  // The player's whole bet, the 100 already in it and the call of 100. Before the call, the first
  // answer gives only the 100 as the player's total.
  const Ptr<wire::RealtimeBet> stake = FillBet(200, 0);
  realtimeGameManager->SetBetResponse(Seed(State::PLAYER_TURN_OPPONENT_RAISED, kPossible,
                                           std::nullopt, FillBet(200, 0), FillBet(200, 120),
                                           FillBet(100, 0), fee, nullptr, fee, nullptr));
  co_await Press(DRAG_RACING_EVENT_BUTTON);
  co_await WaitScreenAppeared<SearchOpponentScreen>();
  co_await WaitFor(New<ComponentAppeared<BetsController>>());
  co_await CheckInteractableButton(BUTTON_CALLRACE, true);
  co_await CheckInteractableButton(BUTTON_RAISE_CASH, true);
  co_await CheckText(kHelpText, "labelProRTMStatusBetFull");
  // The start of the race is seeded after this press, so until then the panel was still working
  // with the opponent's raise.
  co_await Press(BUTTON_CALLRACE);
  realtimeGameManager->SetBetResponse(Seed(State::START_RACE, kPossible, std::nullopt,
                                           FillBet(400, 0), FillBet(200, 120), FillBet(100, 0),
                                           stake, nullptr, fee, nullptr));
  // The panel takes the start answer when the turn's time runs out.
  co_await CheckText(kHelpText, "labelProRTMStatusStartRace");
  // The engine stalls at the launch: the stake is lost, and with it the price of a new search.
  co_await RaceToNewSearch(stake, 200, premiumFunds, true);
  // With 0 cash left, the 100 for another search cannot be paid, so the press at the end of
  // RaceToNewSearch must bring this ticker.
  co_await WaitForTicker("labelNotEnoughFunds");
  Check(!DependencyInjector::Resolve<UIManager>()->GetScreen<SearchOpponentScreen>(),
        "no new search began");
}

Routine UITestRTMBet::CallAndRaceWithoutTheGoldOfTheStake() {
  co_await OpenBriefing();
  wire::Profile& record = Record(*settings);
  record.SetFunds(std::max(record.Funds(), 1000));
  // Less than the 120 gold of the stake, while the cash is ample. The gold alone is what stops the
  // race.
  record.SetPremiumFunds(50);
  const int funds = kStartFunds;
  // A stake in both currencies, so the scenario can show that a shortage in one also keeps the
  // other from being taken.
  const Ptr<wire::RealtimeBet> stake = FillBet(100, 120);
  // The answer says that the race starts, although the player cannot cover the stake. The state
  // seeded here is thus not the one the panel is expected to show.
  realtimeGameManager->SetBetResponse(Seed(State::START_RACE, kPossible, kPossible,
                                           FillBet(200, 240), FillBet(200, 120), nullptr, stake,
                                           nullptr, FillBet(100, 0), nullptr));
  co_await Press(DRAG_RACING_EVENT_BUTTON);
  co_await WaitScreenAppeared<SearchOpponentScreen>();
  co_await WaitFor(New<ComponentAppeared<BetsController>>());
  // The race does not start on 50 gold: the turn comes back with the stake to call, the gold
  // raise locked for the lack of it and the cash raise still offered.
  co_await CheckText(kHelpText, "labelProRTMStatusBetFull");
  co_await CheckInteractableButton(BUTTON_CALLRACE, true);
  // Only the gold part is named on the button, though the stake holds 100 cash as well.
  co_await AssertLabel(kCallPrice, Plain(true, 120));
  co_await WaitFor(New<ObjectDisappeared>(BUTTON_RAISE_GOLD));
  co_await CheckInteractableButton(BUTTON_RAISE_CASH, true);
  co_await CheckInteractableButton(BUTTON_FOLD, true);
  Check(record.Funds() == funds && record.PremiumFunds() == 50, "nothing was staked");
  // Calling without the gold says what is short, 70 gold, with the way to the shop; its back
  // leads to the panel, and nothing is sent meanwhile.
  co_await Press(BUTTON_CALLRACE);
  co_await WaitScreenAppeared<NotEnoughPremiumScreen>();
  auto* short_ = DependencyInjector::Resolve<UIManager>()->GetScreen<NotEnoughPremiumScreen>();
  // The difference between the stake and the purse, 120 - 50 = 70, and not the whole price.
  Check(short_ && short_->NotEnoughAmount() == 70, "the popup asks for the 70 gold that are short");
  co_await WaitFor(New<ObjectAppeared>("Panel/Shop"));
  co_await PressBack();
  co_await WaitScreenDisappeared<NotEnoughPremiumScreen>();
  co_await WaitScreenAppeared<SearchOpponentScreen>();
  co_await CheckText(kHelpText, "labelProRTMStatusBetFull");
  // Checked a second time because the first check came before the call was pressed; this one shows
  // that the refused call took nothing either.
  Check(record.Funds() == funds && record.PremiumFunds() == 50, "nothing was staked");
  // Leaving names what it takes, the stake as far as the player holds it, and takes that.
  co_await Press(BUTTON_FOLD);
  co_await WaitFor(New<ComponentAppeared<BetResultController>>());
  co_await CheckText(kPopupText, "labelProRTMLeaveBody1A");
  co_await AssertLabel(LABEL_PUPUP_CASH, Plain(false, 100));
  co_await AssertLabel(LABEL_PUPUP_GOLD, Plain(true, 50));
  // The leave popup only asks, so the charge is looked for after the player has really left: 5900
  // cash and 0 gold remain.
  co_await ExitEnding();
  Check(record.Funds() == funds - 100 && record.PremiumFunds() == 0,
        Format("leaving took the 100 cash and 50 gold it named: {0} cash and {1} gold are left",
               record.Funds(), record.PremiumFunds()));
}
