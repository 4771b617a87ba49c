/*
 * Plays the rumble events from the lobby tile through list, briefing, race and result screen,
 * against an offline event manager that the scenarios feed with answers. Init keeps the session's
 * first rumble set in currentSet, so a scenario edits fees, limits or rumbles there before
 * OpenRumbleSet shows them. After that it moves the event along by setting status answers:
 * PREPARATION keeps a briefing open, STARTED leads to the race and COMPLETED fills the result. The
 * helpers take tile 0 as the gold rumble and tile 1 as the cash one.
 */
#include "automation/scenarios/ui_test_rumble_event.h"

#include <algorithm>
#include <cmath>

#include "automation/test_registry.h"
#include "automation/wait_conditions.h"
#include "cars/purchase_slots_screen.h"
#include "core/injector.h"
#include "engine/runtime/format.h"
#include "engine/runtime/random.h"
#include "engine/runtime/scene_object.h"
#include "engine/ui/ui_controls.h"
#include "engine/ui/ui_text.h"
#include "events/rumble/random_rumble_briefing_screen.h"
#include "events/rumble/random_rumble_result_screen.h"
#include "events/rumble/random_rumble_screen.h"
#include "lobby/lobby_screen.h"
#include "player/profile.h"
#include "player/profile/rumble_info.h"
#include "player/session.h"
#include "player/settings.h"
#include "rewards/views/multi_reward_popup_screen.h"
#include "rewards/views/reward_views.h"
#include "shop/not_enough/no_enough_currency.h"
#include "shop/screens/purchase_celebration_screen.h"
#include "shop/screens/shop_scroll_main_screen.h"
#include "ui/screens/ui_manager.h"
#include "ui/text/localization.h"
#include "ui/text/localization_extensions.h"
#include "ui/text/ui_format.h"
#include "ui/widgets/ticker.h"
#include "wire/PlacePrize.h"
#include "wire/Price.h"
#include "wire/PurchaseGood.h"
#include "wire/ResponseError.h"
#include "wire/Rumble.h"
#include "wire/RumbleLeaderboard.h"
#include "wire/RumbleLeaveResponse.h"
#include "wire/RumbleQuest.h"
#include "wire/RumbleSet.h"
#include "wire/RumbleSets.h"
#include "wire/RumbleState.h"
#include "wire/RumbleStatus.h"

REFLECT(LeaveRequestRumbleEventManager, OfflineRumbleEventManager);
REFLECT(UITestRumbleEvent, UITestWithRaces);
UI_TEST_FIXTURE(UITestRumbleEvent)
UI_TEST(UITestRumbleEvent, RumbleScreenAndRumblesCountDisplayedCorrectly)
UI_TEST(UITestRumbleEvent, EnterRumbleNotEnoughFunds)
UI_TEST(UITestRumbleEvent, EnterRumbleNotEnoughPremiumFunds)
UI_TEST(UITestRumbleEvent, RumbleTileInfoDisplayedCorrectly)
UI_TEST(UITestRumbleEvent, RumbleBriefingDisplayedCorrectly)
UI_TEST(UITestRumbleEvent, RumblePlacePrizesDisplayedCorrectly)
UI_TEST(UITestRumbleEvent, RumbleRaceLeaderboardDisplayedCorrectly)
UI_TEST(UITestRumbleEvent, RumbleQuestProgressAndClaimReward)
UI_TEST(UITestRumbleEvent, RumbleQuestDisabled)
UI_TEST(UITestRumbleEvent, RestartGoldRumbleFromRaceLeaderboard)
UI_TEST(UITestRumbleEvent, RestartCashRumbleFromRaceLeaderboard)
UI_TEST(UITestRumbleEvent, CantLeaveRumbleWhenStatusStarted)
UI_TEST(UITestRumbleEvent, CheckRumbleErrors)
UI_TEST(UITestRumbleEvent, Check100PlayersRumble)
UI_SET_UP(UITestRumbleEvent, Init)

namespace {

// The path has to match the scene's object names letter for letter, so subbortObject is written as
// it stands there. The children of this object are the tiles, in the order of the set's rumbles.
constexpr const char* kTiles = "Screen-RandomRumble/Scroll/subbortObject/RRTiles";
// A premium fee that the offline shop's gold exchange covers.
constexpr int32_t kExchangedGold = 10;

// A currency mark and an amount with group separators, as the rumble screens show a price.
std::string Amount(bool premium, int64_t amount) {
  // Amount(false, 77) gives "~77", and a premium amount gets the numero sign instead. The
  // briefing's place prizes and the result rows are written with the UiFormat icons, so they are
  // not compared with this.
  return std::string(premium ? "\u2116" : "~") + Format("{0:n0}", amount);
}

}  // namespace

// Turns down every request to leave. The refusal travels as a delivered answer, so onSuccess is
// fired and onFailure is not: the response carries the error together with a STARTED status, which
// CantLeaveRumbleWhenStatusStarted expects to take the player into the race.
void LeaveRequestRumbleEventManager::SendRumbleLeaveRequest(
    Callback<Ptr<wire::RumbleLeaveResponse>> onSuccess, Callback<> onFailure) {
  auto response = New<wire::RumbleLeaveResponse>();
  auto status = New<wire::RumbleStatus>();
  status->SetState(wire::RumbleState::STARTED);
  response->SetStatus(status);
  response->SetError(wire::ResponseError::INVALID_EVENT_STATE);
  onSuccess.Fire(response);
}

Routine UITestRumbleEvent::Init() {
  settings = DependencyInjector::Resolve<Settings>();
  offlineRumbleEventManager =
      Cast<OfflineRumbleEventManager>(DependencyInjector::Resolve<RumbleEventManager>());
  const Ptr<Profile>& profile = settings->Profile();
  if (offlineRumbleEventManager)
    profile->Session->RumbleSets = offlineRumbleEventManager->CreateRumblerSet();
  // The upper bound is not reached, as with Range(2, 7) further down, which gives two to six; here
  // the result is 2000 to 9999. That covers the fees of 10, 77 and 100 that scenarios set. The
  // scenarios about missing money bring one balance down to zero themselves.
  profile->SetPremiumFunds(Random::Shared().Range(2000, 10000));
  profile->SetFunds(Random::Shared().Range(2000, 10000));
  const auto& sets = profile->Session->RumbleSets;
  currentSet = sets && sets->Sets() && sets->Sets()->Count() > 0 ? (*sets->Sets())[0] : nullptr;
  // The rumbles' groups run from a little while ago, so their cards are open.
  if (currentSet && currentSet->Rumbles()) {
    const int64_t now = settings->CurrentServerTimestamp();
    for (const auto& rumble : *currentSet->Rumbles())
      if (rumble) rumble->SetStartTime(static_cast<int32_t>(now - 60));
  }
  co_return;
}

Routine UITestRumbleEvent::OpenRumbleSet() {
  co_await ReloadLobby({"NavigationButtons/Button-4"});
  co_await WaitFor(New<ObjectAppeared>("EventTile-RUMBLE"));
  co_await WaitFor(New<ObjectDisappeared>("EventTile-RUMBLE/Loading"));
  co_await Press("EventTile-RUMBLE");
  co_await WaitScreenAppeared<RandomRumbleScreen>();
}

Routine UITestRumbleEvent::PressTile(int32_t index) {
  co_await WaitFor(New<ObjectAppeared>(kTiles));
  SceneObject* tiles = FindActiveObject(kTiles);
  Check(tiles && tiles->ChildCount() > index, Format("rumble tile {0} exists", index));
  co_await Press(tiles->Child(index));
}

// The strings are taken by value: a coroutine that held references would be left with dangling
// ones if its caller's temporaries ended before it did.
Routine UITestRumbleEvent::CheckLabel(std::string path, std::string text) {
  co_await WaitFor(New<LabelTextAppeared>(path, text));
}

// Works on one given object where CheckLabel searches by path. The Ref is resolved at each look,
// and an object that is gone or has no UiText counts as not yet matching, so the wait goes on.
Routine UITestRumbleEvent::CheckLabelOn(Ref<SceneObject> object, std::string text) {
  Check(object.get() != nullptr, "the label to check exists");
  co_await WaitFor(New<Predicate>("label shows " + text, [object, text] {
    SceneObject* o = object.get();
    UiText* label = o ? o->GetComponent<UiText>() : nullptr;
    return label && label->Text() == text;
  }));
}

// Index 0 expects the gold fee and index 1 the cash fee, while any other index expects a plain
// "0". After RestartCashRumbleFromRaceLeaderboard has set its fee of 77, index 1 gives "~77".
Routine UITestRumbleEvent::CheckBriefingCurrencyFill(int32_t rumbleIndex) {
  const auto& rumbles = *currentSet->Rumbles();
  std::string expected = "0";
  if (rumbleIndex == 1) expected = Amount(false, rumbles[1]->ParticipationCost()->Amount());
  if (rumbleIndex == 0) expected = Amount(true, rumbles[0]->ParticipationCost()->PremiumAmount());
  co_await WaitFor(New<ObjectAppeared>("Screen-RandomRumbleBriefing/Scroll"));
  co_await CheckLabel("Scroll/BalanceAndFee/Text-FeePrice", expected);
}

Routine UITestRumbleEvent::CheckRumbleTileFill(int32_t rumbleIndex, bool isPremium) {
  const Ptr<wire::Rumble> rumble = (*currentSet->Rumbles())[rumbleIndex];
  co_await WaitFor(New<ObjectAppeared>(kTiles));
  SceneObject* tile = FindActiveObject(kTiles)->Child(rumbleIndex);
  Check(tile != nullptr, Format("rumble tile {0} exists", rumbleIndex));
  const int32_t price = isPremium ? rumble->ParticipationCost()->PremiumAmount()
                                  : rumble->ParticipationCost()->Amount();
  // The bank on a tile assumes a full rumble. As an example, 10 places at 100 each with 10 percent
  // commission give 10 * 100 * 90 = 90000, so a bank of 900; a first place of 50 percent then
  // shows 450. CheckPlacePrizes counts the racers instead of the places.
  const float bank = std::ceil(
      static_cast<float>(rumble->MaxParticipants() * price * (100 - rumble->CommissionPercent())) /
      100.0f);
  const int32_t top = static_cast<int32_t>(std::ceil(
      bank * static_cast<float>((*rumble->PlacePrizes())[0]->BankDistributionPercent()) / 100.0f));
  // The tiles share one name, so each label is taken from its own tile.
  co_await CheckLabelOn(tile->Find("Header/Text-RumbleName"),
                        LocalizationExtensions::ParseServerLocalization(rumble->LocalizedName()));
  co_await CheckLabelOn(tile->Find("Reward/Text-MoneyOrBrand"), Amount(isPremium, top));
  co_await CheckLabelOn(tile->Find("FeePriceLayout/Text-FeePrice"), Amount(isPremium, price));
}

Routine UITestRumbleEvent::CheckPlacePrizes(int32_t rumbleIndex, int32_t numOfPlayers) {
  const Ptr<wire::Rumble> rumble = (*currentSet->Rumbles())[rumbleIndex];
  const bool premium = rumbleIndex == 0;
  const int32_t fee = rumbleIndex == 0   ? rumble->ParticipationCost()->PremiumAmount()
                      : rumbleIndex == 1 ? rumble->ParticipationCost()->Amount()
                                         : 0;
  // Too few racers are paid as if the minimum had come: two racers against a minimum of four give
  // a bank for four. The number passed in includes the player.
  const int32_t players = std::max(numOfPlayers, rumble->MinParticipants());
  // The bank is rounded up before the shares are taken, which can change a prize. Three racers at
  // 5 with 12 percent commission give 13.2, rounded to 14; 30 percent of that is 4.2, rounded to
  // 5, whereas 30 percent of 13.2 would round up to 4.
  const float bank =
      std::ceil(static_cast<float>(fee * players * (100 - rumble->CommissionPercent())) / 100.0f);
  // Needs at least three place prizes in the rumble. Places count from zero here and from one in
  // the object names, so place 0 is read from RewardObject-1.
  for (int32_t place = 0; place < 3; ++place) {
    const int32_t percent = (*rumble->PlacePrizes())[place]->BankDistributionPercent();
    const int32_t prize =
        static_cast<int32_t>(std::ceil(bank * static_cast<float>(percent) / 100.0f));
    const std::string expected =
        std::string(premium ? UiFormat::GOLD_ICON_SDF : UiFormat::CASH_ICON_SDF) +
        Format(UiFormat::PRICE_FORMAT, prize);
    const std::string slot =
        Format("RightBlock/RewardsCanvas/Rewards/RewardObject-{0}/Object_RewradMini", place + 1);
    co_await WaitFor(New<Predicate>(slot + " shows " + expected, [slot, expected] {
      SceneObject* at = FindActiveObject(slot);
      auto* mini = at ? at->GetComponentInChildren<MiniRewardController>() : nullptr;
      UiText* label = mini ? mini->moneyOrBrand.get() : nullptr;
      return label && label->Text() == expected;
    }));
  }
}

// Starts with a briefing open over the list and ends with the given tile's briefing open, so calls
// can follow each other. The old briefing has to be gone before the next tile is pressed, or the
// wait for the new one could be met by the old.
Routine UITestRumbleEvent::SwitchBriefing(int32_t index, int32_t numOfPlayers) {
  co_await PressBack();
  co_await WaitScreenDisappeared<RandomRumbleBriefingScreen>();
  co_await PressTile(index);
  co_await WaitScreenAppeared<RandomRumbleBriefingScreen>();
  co_await CheckPlacePrizes(index, numOfPlayers);
}

Routine UITestRumbleEvent::RumblePlacePrizesDisplayedCorrectly() {
  // The status is seeded before the briefing opens. CreateRumblerLeaderboard takes the number of
  // opponents, so 5 here becomes 6 racers in CheckPlacePrizes, and the 1 further down becomes 2.
  offlineRumbleEventManager->SetRumbleStatusResponse(
      wire::RumbleState::PREPARATION, std::nullopt,
      offlineRumbleEventManager->CreateRumblerLeaderboard(5));
  (*currentSet->Rumbles())[0]->SetMinParticipants(4);
  co_await OpenRumbleSet();
  co_await PressTile(0);
  co_await WaitScreenAppeared<RandomRumbleBriefingScreen>();
  co_await CheckPlacePrizes(0, 6);
  co_await SwitchBriefing(1, 6);
  // Fewer racers: the open briefing refreshes its prizes from the status it polls.
  offlineRumbleEventManager->SetRumbleStatusResponse(
      wire::RumbleState::PREPARATION, std::nullopt,
      offlineRumbleEventManager->CreateRumblerLeaderboard(1));
  co_await Seconds{1};
  co_await CheckPlacePrizes(1, 2);
  // The premium rumble counts its minimum of four racers instead of two.
  co_await SwitchBriefing(0, 2);
}

Routine UITestRumbleEvent::RumbleScreenAndRumblesCountDisplayedCorrectly() {
  // Two to six more rumbles of 100 in funds: the list takes them all under the same captions.
  auto price = New<wire::Price>();
  price->SetAmount(100);
  int32_t appended = 0;
  // The limit is drawn again on each pass, yet the result stays within two to six: no draw is
  // below 2, so the first two rumbles are always added, and none is above 6, so a seventh is not.
  while (appended < Random::Shared().Range(2, 7)) {
    currentSet->Rumbles()->Add(OfflineRumbleEventManager::CreateRumble(price, 1, 10));
    ++appended;
  }
  co_await OpenRumbleSet();
  co_await WaitFor(New<ObjectAppeared>("Header"));
  co_await CheckLabel("Header/Title1", Localize("RUMBLE"));
  co_await CheckLabel("Header/Title2", Localize("labelRumbleTagline"));
  co_await WaitFor(New<ObjectAppeared>("Rules-RunningLine"));
  co_await CheckLabel("Rules-RunningLine/Rules", Localize("labelRumbleRules"));
  co_await WaitFor(New<ObjectAppeared>(kTiles));
  co_await WaitFor(New<Predicate>("a rumble tile", [] {
    SceneObject* tiles = FindActiveObject(kTiles);
    return tiles && tiles->ChildCount() > 0;
  }));
  // One tile for each rumble of the set: the two seeded and those appended.
  const int32_t rumbles = 2 + appended;
  // Checked on the data first, so a wrong number of seeded rumbles is reported as such and not as
  // a list that fails to show its tiles. With three appended the set must hold five.
  Check(currentSet->Rumbles()->Count() == rumbles, "the set holds the appended rumbles");
  co_await WaitFor(New<Predicate>(Format("{0} rumble tiles", rumbles), [rumbles] {
    SceneObject* tiles = FindActiveObject(kTiles);
    return tiles && tiles->ChildCount() == rumbles;
  }));
  SceneObject* tile = FindActiveObject(kTiles)->Child(0);
  co_await CheckLabelOn(tile->Find("Reward/Text-MaxReward"), Localize("labelRumbleGrandPrize"));
  co_await CheckLabelOn(tile->Find("FeePriceLayout/Text-Fee"), Localize("labelEntryFeeUC"));
}

Routine UITestRumbleEvent::RumbleTileInfoDisplayedCorrectly() {
  co_await OpenRumbleSet();
  co_await CheckLabel("Header/Title1", Localize("RUMBLE"));
  co_await CheckLabel("Header/Title2", Localize("labelRumbleTagline"));
  co_await CheckLabel("Rules-RunningLine/Rules", Localize("labelRumbleRules"));
  co_await CheckRumbleTileFill(0, true);
  co_await CheckRumbleTileFill(1, false);
}

Routine UITestRumbleEvent::RumbleBriefingDisplayedCorrectly() {
  const Ptr<wire::Rumble> rumble = (*currentSet->Rumbles())[0];
  // The minimum is 1 to 3 and the maximum 6 to 10, so the minimum always stays below the maximum.
  // Random values show that the label follows the rumble and is not a fixed text.
  const int32_t minimum = Random::Shared().Range(1, 4);
  const int32_t maximum = Random::Shared().Range(6, 11);
  rumble->SetMinParticipants(minimum);
  rumble->SetMaxParticipants(maximum);
  co_await OpenRumbleSet();
  co_await PressTile(0);
  co_await WaitScreenAppeared<RandomRumbleBriefingScreen>();
  // The screen's name leads the path because the list underneath has a header with the same
  // titles, and a shorter path could match that one.
  co_await CheckLabel("Screen-RandomRumbleBriefing/Header/Title1", Localize("RUMBLE"));
  co_await CheckLabel("Screen-RandomRumbleBriefing/Header/Title2", Localize("labelRumbleTagline"));
  co_await CheckLabel("Scroll/MinMaxPlayers/Text-MinMax",
                      Localize("labelRumblePlayerLimits", minimum, maximum));
  co_await WaitFor(New<ObjectAppeared>("RightBlock/RewardsCanvas"));
  co_await CheckLabel("RightBlock/RewardsCanvas/Text", Localize("labelCrewRacerRewardsHuh"));
  co_await CheckLabel("RightBlock/RewardsCanvas/Rewards/RewardObject-1/Place-1",
                      Localize("label1stPlace"));
  co_await CheckLabel("RightBlock/RewardsCanvas/Rewards/RewardObject-2/Place-2",
                      Localize("label2stPlace"));
  co_await CheckLabel("RightBlock/RewardsCanvas/Rewards/RewardObject-3/Place-3",
                      Localize("label3stPlace"));
  co_await CheckLabel("RightBlock/TimerCanvas/TimeToStart", Localize("labelRumbleTimer"));
  co_await CheckBriefingCurrencyFill(0);
  co_await CheckLabel("Scroll/BalanceAndFee/Text-Fee", Localize("labelEntryFeeUC"));
  co_await PressBack();
  co_await WaitScreenDisappeared<RandomRumbleBriefingScreen>();
  co_await PressTile(1);
  co_await WaitScreenAppeared<RandomRumbleBriefingScreen>();
  co_await CheckBriefingCurrencyFill(1);
}

Routine UITestRumbleEvent::RumbleRaceLeaderboardDisplayedCorrectly() {
  co_await OpenRumbleSet();
  co_await PressTile(0);
  co_await WaitScreenAppeared<RandomRumbleBriefingScreen>();
  // Set while the briefing is open, this status is what sends the player to the race, which
  // RunRaceOnPerfects then drives.
  offlineRumbleEventManager->SetRumbleStatusResponse(wire::RumbleState::STARTED, 10);
  co_await RunRaceOnPerfects();
  co_await WaitScreenAppeared<RandomRumbleResultScreen>();
  co_await CheckLabel("Header/TextTitle", Localize("labelRumbleResults"));
  co_await WaitFor(New<ObjectAppeared>("Leaderboard/ScrollRectCanvas/TableNames"));
  co_await WaitFor(New<ObjectAppeared>("Leaderboard/ProgressQuest/TimerCanvas/ContentTimer"));
  // The waiting text and its timer belong to the time before the results, so they are checked
  // before COMPLETED is set below.
  co_await CheckLabel("Leaderboard/ProgressQuest/TimerCanvas/ContentTimer/TextWaiting",
                      Localize("labelRumbleWaitOpponets"));
  const int32_t opponents = Random::Shared().Range(3, 11);
  auto share = New<wire::Price>();
  share->SetPremiumAmount(199);
  offlineRumbleEventManager->SetRumbleStatusResponse(
      wire::RumbleState::COMPLETED, 0,
      offlineRumbleEventManager->CreateRumblerLeaderboard(opponents, share));
  co_await WaitFor(New<ObjectDisappeared>("Leaderboard/ProgressQuest/TimerCanvas/ContentTimer"));
  co_await WaitFor(New<ObjectAppeared>("Button_Lobby"));
  co_await WaitFor(New<ObjectAppeared>("Button_Restart"));
  const Ptr<wire::Rumble> rumble = (*currentSet->Rumbles())[0];
  co_await CheckLabel("Button_Restart/PriceInside/Sv-Price",
                      Amount(true, rumble->ParticipationCost()->PremiumAmount()));
  auto* screen = FindActiveComponent<RandomRumbleResultScreen>();
  Check(screen && static_cast<int32_t>(screen->Rows().size()) == opponents + 1,
        "one row per racer of the standing");
  // The standing's prize rows carry the seeded bank share of 199 gold, as a plain number after
  // the gold mark.
  const std::string share199 =
      std::string(UiFormat::GOLD_ICON_SDF) + std::to_string(share->PremiumAmount());
  co_await WaitFor(New<Predicate>("the first row's prize shows " + share199, [share199] {
    auto* s = FindActiveComponent<RandomRumbleResultScreen>();
    if (!s || s->Rows().empty() || !s->Rows()[0] || !s->Rows()[0]->PrizeShown()) return false;
    SceneObject* prize = s->Rows()[0]->prizeRoot.get();
    auto* mini = prize ? prize->GetComponentInChildren<MiniRewardController>() : nullptr;
    UiText* label = mini ? mini->moneyOrBrand.get() : nullptr;
    return label && label->Text() == share199;
  }));
  co_await Press("Button_Lobby");
  co_await WaitScreenDisappeared<RandomRumbleResultScreen>();
  co_await WaitFor(New<SceneLoaded>("Lobby"));
}

Routine UITestRumbleEvent::RumbleQuestDisabled() {
  // Set before the rumble is entered, because entering decides whether there is a quest. With
  // false the briefing shows no quest block, and the result screen gives the hint meant for a
  // rumble without one.
  offlineRumbleEventManager->SetEnterRumblerResponse(false);
  co_await OpenRumbleSet();
  co_await PressTile(1);
  co_await WaitScreenAppeared<RandomRumbleBriefingScreen>();
  co_await WaitFor(New<ObjectDisappeared>("RightBlock/ProgresQuest"));
  offlineRumbleEventManager->SetRumbleStatusResponse(wire::RumbleState::STARTED, 0);
  co_await RunRaceOnPerfects();
  co_await WaitScreenAppeared<RandomRumbleResultScreen>();
  offlineRumbleEventManager->SetRumbleStatusResponse(wire::RumbleState::COMPLETED, 0);
  co_await WaitFor(New<ObjectDisappeared>("Leaderboard/ProgressQuest/TimerCanvas/ContentTimer"));
  co_await WaitFor(New<ObjectDisappeared>("Leaderboard/ProgressQuest/ProgressAnimtion"));
  co_await WaitFor(New<ObjectAppeared>("Leaderboard/ProgressQuest/LetsRaceAgain!"));
  co_await CheckLabel("Leaderboard/ProgressQuest/LetsRaceAgain!/Text",
                      Localize("labelRumbleRaceEndHintNoQuest"));
}

Routine UITestRumbleEvent::CantLeaveRumbleWhenStatusStarted() {
  // The replacement has to be in place before the list is opened. The member
  // offlineRumbleEventManager still points to the earlier manager, so answers set through it would
  // not reach the new one. The set that Init stored in the session stays as it is.
  DependencyInjector::ReplaceComponent<RumbleEventManager>(New<LeaveRequestRumbleEventManager>());
  co_await OpenRumbleSet();
  co_await PressTile(1);
  co_await WaitScreenAppeared<RandomRumbleBriefingScreen>();
  // Going back from a briefing asks to leave the rumble, and the refusal with its STARTED status
  // brings the race scene instead of the list.
  co_await PressBack();
  co_await WaitFor(New<SceneLoadedStartsWith>("Race"));
}

Routine UITestRumbleEvent::CheckRumbleErrors() {
  auto cost = New<wire::Price>();
  cost->SetAmount(77);
  (*currentSet->Rumbles())[1]->SetParticipationCost(cost);
  co_await OpenRumbleSet();
  co_await PressTile(1);
  co_await WaitScreenAppeared<RandomRumbleBriefingScreen>();
  // The same error is tried at two points. During preparation it sends the player back to the
  // list; after the race it leads to the lobby. Both times a ticker shows the same message.
  offlineRumbleEventManager->SetResponseError(wire::ResponseError::CLIENT_MISBEHAVE_ERROR);
  offlineRumbleEventManager->SetRumbleStatusResponse(wire::RumbleState::PREPARATION, 0);
  co_await WaitScreenAppeared<RandomRumbleScreen>();
  co_await WaitFor(New<ComponentAppeared<Ticker>>());
  co_await CheckLabel("Ticker/BG-Ticker/Text", Localize("labelRumbleNotValid"));
  // Without this the second entry would meet the same error, and the briefing would not stay open
  // until the race.
  offlineRumbleEventManager->ClearResponseError();
  co_await PressTile(1);
  co_await WaitScreenAppeared<RandomRumbleBriefingScreen>();
  offlineRumbleEventManager->SetRumbleStatusResponse(wire::RumbleState::STARTED, 0);
  co_await RunRaceOnPerfects();
  offlineRumbleEventManager->SetResponseError(wire::ResponseError::CLIENT_MISBEHAVE_ERROR);
  offlineRumbleEventManager->SetRumbleStatusResponse(wire::RumbleState::COMPLETED, 0);
  co_await WaitFor(New<SceneLoaded>("Lobby"));
  co_await WaitFor(New<ComponentAppeared<Ticker>>());
  co_await CheckLabel("Ticker/BG-Ticker/Text", Localize("labelRumbleNotValid"));
}

// --- without the money ---

// The gold the offline shop sells in the game is its exchange of cash for 10 gold; the packs
// for money go through a phone's store.
UITestRumbleEvent::Currency UITestRumbleEvent::Premium() {
  // The four values are the premium flag, the tile's index, the shop tab and the product to buy
  // there. EnterWithoutTheMoney also finds the other tile as 1 - tile, so the index has to be 0 or
  // 1.
  return {true, 0, "Toggle-Tab(Clone)-Goldpack", "Element-ShopGoodTile-offline_gold_for_cash"};
}

// The offline shop sells its cash packs under its own cash tab.
UITestRumbleEvent::Currency UITestRumbleEvent::Cash() {
  return {false, 1, "Toggle-Tab(Clone)-EXCLUSIVE", "Element-ShopGoodTile-offline_cash_medium"};
}

// Only the currency in question is emptied. The other balance keeps what Init gave it, which lets
// the other tile be entered and, for gold, pays for the exchange. The new price replaces the old
// one whole, so the fee is set in one currency alone.
void UITestRumbleEvent::SeedShortOf(const Currency& currency, int32_t fee) {
  auto cost = New<wire::Price>();
  if (currency.premium) {
    cost->SetPremiumAmount(fee);
    settings->Profile()->SetPremiumFunds(0);
  } else {
    cost->SetAmount(fee);
    settings->Profile()->SetFunds(0);
  }
  (*currentSet->Rumbles())[static_cast<size_t>(currency.tile)]->SetParticipationCost(cost);
}

Routine UITestRumbleEvent::BuyProduct(std::string productPath) {
  // The tile is bought through its price button.
  const std::string pricePath = productPath + "/View/Price";
  co_await WaitFor(New<ObjectAppeared>(pricePath));
  SceneObject* price = FindActiveObject(pricePath);
  UiButton* button = price ? price->GetComponentInChildren<UiButton>() : nullptr;
  Check(button != nullptr, productPath + " has a price button");
  // The press is started and not awaited, so the wait for the celebration screen begins while the
  // press may still be running.
  StartRoutine(Press(button->GameObject()));
  co_await WaitScreenAppeared<PurchaseCelebrationScreen>();
  co_await Press(TopPanelButtonBack);
  co_await WaitScreenDisappeared<PurchaseCelebrationScreen>();
}

// Expects that a press has just run into missing money. Both popups have their shop button at the
// same path, so only the first wait depends on the currency. It returns right after leaving the
// shop, and the caller waits for the screen that should come next.
Routine UITestRumbleEvent::TopUpInTheShop(Currency currency) {
  if (currency.premium)
    co_await WaitScreenAppeared<NotEnoughPremiumScreen>();
  else
    co_await WaitScreenAppeared<NotEnoughFundsScreen>();
  co_await Press("Panel/Shop");
  co_await WaitScreenAppeared<ShopScrollMainScreen>();
  co_await Seconds{1};
  co_await Press(currency.shopTab);
  co_await BuyProduct(currency.pack);
  co_await PressBack();
}

Routine UITestRumbleEvent::EnterWithoutTheMoney(Currency currency, int32_t fee) {
  SeedShortOf(currency, fee);
  co_await OpenRumbleSet();
  co_await WaitFor(New<ObjectAppeared>(kTiles));
  SceneObject* tiles = FindActiveObject(kTiles);
  Check(tiles && tiles->ChildCount() > 1, "the two rumble tiles");
  // The list keeps its tiles under the screens over it: the same objects are pressed again.
  Ref<SceneObject> shortTile = tiles->Child(currency.tile);
  Ref<SceneObject> otherTile = tiles->Child(1 - currency.tile);
  co_await Press(shortTile.get());
  if (currency.premium) {
    co_await WaitScreenAppeared<NotEnoughPremiumScreen>();
    co_await PressBack();
    co_await WaitScreenDisappeared<NotEnoughPremiumScreen>();
  } else {
    co_await WaitScreenAppeared<NotEnoughFundsScreen>();
    co_await PressBack();
    co_await WaitScreenDisappeared<NotEnoughFundsScreen>();
  }
  // The other rumble costs the currency that is still there, so its briefing opens. This shows
  // that the shortage blocks one tile and not the whole list.
  co_await Press(otherTile.get());
  co_await WaitScreenAppeared<RandomRumbleBriefingScreen>();
  co_await PressBack();
  co_await WaitScreenDisappeared<RandomRumbleBriefingScreen>();
  co_await Press(shortTile.get());
  co_await TopUpInTheShop(currency);
  // Back from the shop, the rumble now paid for is entered without pressing it again.
  co_await WaitScreenAppeared<RandomRumbleBriefingScreen>();
}

Routine UITestRumbleEvent::EnterRumbleNotEnoughFunds() {
  co_await EnterWithoutTheMoney(Cash(), 100);
}

Routine UITestRumbleEvent::EnterRumbleNotEnoughPremiumFunds() {
  co_await EnterWithoutTheMoney(Premium(), kExchangedGold);
}

// The player can pay for the first entry, since the balance is emptied only after the race. The
// shortage then meets the restart button and not the tile.
Routine UITestRumbleEvent::RestartWithoutTheMoney(Currency currency, int32_t fee) {
  auto cost = New<wire::Price>();
  if (currency.premium)
    cost->SetPremiumAmount(fee);
  else
    cost->SetAmount(fee);
  (*currentSet->Rumbles())[static_cast<size_t>(currency.tile)]->SetParticipationCost(cost);
  co_await OpenRumbleSet();
  co_await PressTile(currency.tile);
  co_await WaitScreenAppeared<RandomRumbleBriefingScreen>();
  offlineRumbleEventManager->SetRumbleStatusResponse(wire::RumbleState::STARTED, 0);
  co_await RunRaceOnPerfects();
  offlineRumbleEventManager->SetRumbleStatusResponse(wire::RumbleState::COMPLETED, 0);
  co_await WaitScreenAppeared<RandomRumbleResultScreen>();
  co_await CheckLabel("Button_Restart/PriceInside/Sv-Price", Amount(currency.premium, fee));
  // The restart opens a new briefing, which would otherwise find the COMPLETED status left from
  // the finished race. PREPARATION keeps it open, so it has to be set before the button is
  // pressed.
  offlineRumbleEventManager->SetRumbleStatusResponse(wire::RumbleState::PREPARATION, 30);
  if (currency.premium)
    settings->Profile()->SetPremiumFunds(0);
  else
    settings->Profile()->SetFunds(0);
  co_await Press("Button_Restart");
  co_await TopUpInTheShop(currency);
  // Back from the shop, the restart now paid for goes on by itself.
  co_await WaitScreenAppeared<RandomRumbleBriefingScreen>();
  co_await CheckBriefingCurrencyFill(currency.tile);
  co_await PressBack();
  co_await WaitScreenDisappeared<RandomRumbleBriefingScreen>();
  co_await WaitFor(New<SceneLoaded>("Lobby"));
}

Routine UITestRumbleEvent::RestartGoldRumbleFromRaceLeaderboard() {
  co_await RestartWithoutTheMoney(Premium(), kExchangedGold);
}

Routine UITestRumbleEvent::RestartCashRumbleFromRaceLeaderboard() {
  co_await RestartWithoutTheMoney(Cash(), 77);
}

// --- the quest ---

Routine UITestRumbleEvent::RumbleQuestProgressAndClaimReward() {
  // The quest stands at 32 of 33 on entry, so the one race of this scenario completes it.
  offlineRumbleEventManager->SetEnterRumblerResponse(true, 32, 33);
  co_await OpenRumbleSet();
  co_await PressTile(0);
  co_await WaitScreenAppeared<RandomRumbleBriefingScreen>();
  co_await WaitFor(New<ObjectAppeared>("RightBlock/ProgresQuest"));
  co_await CheckLabel("RightBlock/ProgresQuest/TipsProgress", Localize("labelRumbleQuestTip"));
  offlineRumbleEventManager->SetRumbleStatusResponse(wire::RumbleState::STARTED, 0);
  co_await RunRaceOnPerfects();
  co_await WaitScreenAppeared<RandomRumbleResultScreen>();
  offlineRumbleEventManager->SetRumbleStatusResponse(wire::RumbleState::COMPLETED, 0, nullptr,
                                                     true);
  co_await WaitFor(New<ObjectDisappeared>("Leaderboard/ProgressQuest/TimerCanvas/ContentTimer"));
  constexpr const char* kBar = "Leaderboard/ProgressQuest/ProgressAnimtion";
  co_await WaitFor(New<ObjectAppeared>(kBar));
  co_await CheckLabel(std::string(kBar) + "/TipsProgress", Localize("labelRumbleQuestTip"));
  // The counter follows the session's quest, read at each look: 33/33 after the race.
  Ptr<Settings> s = settings;
  // Both the session's progress and the label have to reach 33: a label reading 33/33 is not
  // enough alone, and neither is a session that the screen has not caught up with.
  co_await WaitFor(New<Predicate>("the quest counter shows the session's progress", [s] {
    const auto& info = s->Profile()->Session->RumbleInfo;
    const wire::RumbleQuest* quest = info ? info->Quest.get() : nullptr;
    SceneObject* o = FindActiveObject(std::string(kBar) + "/Text-SliderCounter");
    UiText* label = o ? o->GetComponent<UiText>() : nullptr;
    return quest && label && quest->CurrentProgress() == 33 &&
           label->Text() == Format("{0}/{1}", quest->CurrentProgress(), 33);
  }));
  co_await WaitFor(New<ObjectAppeared>(std::string(kBar) + "/ButtonClaim"));
  co_await Press(std::string(kBar) + "/ButtonClaim");
  co_await WaitScreenAppeared<MultiRewardPopupScreen>();
  co_await CheckLabel("Screen-MultiRewardPopup/Panel/Header", Localize("labelRumbleRewardHeader"));
  co_await CheckLabel("Screen-MultiRewardPopup/Panel/Body", Localize("labelRumbleRewardBody"));
  co_await Press("Screen-MultiRewardPopup/Panel/Claim");
  // The reward's new wild cards wait for room: the slot offer is turned down.
  co_await WaitScreenAppeared<PurchaseSlotsScreen>();
  co_await Press("Screen-PurchaseSlots/Panel/Cancel");
  co_await WaitScreenDisappeared<PurchaseSlotsScreen>();
  // The claimed bar gives way to the hint for a rumble with a quest; RumbleQuestDisabled looks for
  // a different text at the same path.
  co_await WaitFor(New<ObjectDisappeared>(kBar));
  co_await WaitFor(New<ObjectAppeared>("Leaderboard/ProgressQuest/LetsRaceAgain!"));
  co_await CheckLabel("Leaderboard/ProgressQuest/LetsRaceAgain!/Text",
                      Localize("labelRumbleRaceEndHint"));
}

// --- a hundred racers ---

Routine UITestRumbleEvent::PressBriefingNextPage(int32_t numberOfTimes) {
  // The half second after each press gives the page time to turn and keeps the presses apart,
  // since none of them is awaited. A count of zero presses nothing.
  for (int32_t i = 0; i < numberOfTimes; ++i) {
    StartRoutine(Press("Btn-Next"));
    co_await Seconds{0.5f};
  }
}

Routine UITestRumbleEvent::Check100PlayersRumble() {
  auto cost = New<wire::Price>();
  cost->SetAmount(77);
  (*currentSet->Rumbles())[1]->SetParticipationCost(cost);
  auto price = New<wire::Price>();
  price->SetAmount(100);
  Ptr<wire::Rumble> hundred = OfflineRumbleEventManager::CreateRumble(price, 1, 100);
  // Its group runs already, as the set-up has the others run, so its card is open.
  hundred->SetStartTime(static_cast<int32_t>(settings->CurrentServerTimestamp() - 60));
  currentSet->Rumbles()->Add(hundred);
  co_await OpenRumbleSet();
  co_await WaitFor(New<Predicate>("the third rumble tile", [] {
    SceneObject* tiles = FindActiveObject(kTiles);
    return tiles && tiles->ChildCount() > 2;
  }));
  Ref<SceneObject> tile = FindActiveObject(kTiles)->Child(2);
  // The draw gives 74 to 98 opponents, so with the player there are 75 to 99 racers, and the
  // rumble stays below its 100 places.
  const int32_t opponents = Random::Shared().Range(74, 99);
  offlineRumbleEventManager->SetRumbleStatusResponse(
      wire::RumbleState::PREPARATION, 30,
      offlineRumbleEventManager->CreateRumblerLeaderboard(opponents));
  co_await Press(tile.get());
  co_await WaitScreenAppeared<RandomRumbleBriefingScreen>();
  SceneObject* page = FindActiveObject("Screen-RandomRumbleBriefing/Scroll/FlipPage/Page-01");
  Check(page && page->ChildCount() > 0, "the briefing's first page of racers");
  // The pages are counted from the 100 places and not from the racers present. Eight places to a
  // page, for example, would give 12.5, rounded up to 13 pages.
  const int32_t pages =
      static_cast<int32_t>(std::ceil(100.0f / static_cast<float>(page->ChildCount())));
  co_await Seconds{1};
  const std::string counter = "Footer/Text-PageCounter";
  co_await CheckLabel(counter, Format("1/{0}", pages));
  // Two presses lead from page 1 to page 3. Together with the pages - 2 presses that follow they
  // make one full round: with 13 pages, 11 more presses from page 3 go past page 13 and end at
  // page 1. This needs at least three pages.
  co_await PressBriefingNextPage(2);
  co_await CheckLabel(counter, Format("3/{0}", pages));
  // Paging on past the last page starts again at the first.
  co_await PressBriefingNextPage(pages - 2);
  co_await CheckLabel(counter, Format("1/{0}", pages));
  offlineRumbleEventManager->SetRumbleStatusResponse(
      wire::RumbleState::STARTED, 0,
      offlineRumbleEventManager->CreateRumblerLeaderboard(opponents));
  co_await RunRaceOnPerfects();
  offlineRumbleEventManager->SetRumbleStatusResponse(
      wire::RumbleState::COMPLETED, 0,
      offlineRumbleEventManager->CreateRumblerLeaderboard(opponents));
  co_await WaitScreenAppeared<RandomRumbleResultScreen>();
  auto* screen = FindActiveComponent<RandomRumbleResultScreen>();
  // The table has a row for each racer present and none for empty places: 80 opponents make 81
  // rows, not 100.
  Check(screen && static_cast<int32_t>(screen->Rows().size()) == opponents + 1,
        "one row per racer of the hundred-racer rumble");
  Check(FindActiveObject("Screen-RandomRumbleResult/Leaderboard/ScrollRectCanvas/SupportViewport/"
                         "List") != nullptr,
        "the result list");
}
