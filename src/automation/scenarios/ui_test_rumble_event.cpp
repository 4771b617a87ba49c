#include "automation/scenarios/ui_test_rumble_event.h"

#include <algorithm>
#include <cmath>

#include "automation/test_registry.h"
#include "automation/wait_conditions.h"
#include "core/injector.h"
#include "engine/runtime/format.h"
#include "engine/runtime/random.h"
#include "engine/runtime/scene_object.h"
#include "engine/ui/ui_text.h"
#include "events/rumble/random_rumble_briefing_screen.h"
#include "events/rumble/random_rumble_result_screen.h"
#include "events/rumble/random_rumble_screen.h"
#include "lobby/lobby_screen.h"
#include "player/profile.h"
#include "player/session.h"
#include "player/settings.h"
#include "rewards/views/reward_views.h"
#include "ui/screens/ui_manager.h"
#include "ui/text/localization.h"
#include "ui/text/localization_extensions.h"
#include "ui/text/ui_format.h"
#include "ui/widgets/ticker.h"
#include "wire/PlacePrize.h"
#include "wire/Price.h"
#include "wire/ResponseError.h"
#include "wire/Rumble.h"
#include "wire/RumbleLeaderboard.h"
#include "wire/RumbleLeaveResponse.h"
#include "wire/RumbleSet.h"
#include "wire/RumbleSets.h"
#include "wire/RumbleState.h"
#include "wire/RumbleStatus.h"

REFLECT(LeaveRequestRumbleEventManager, OfflineRumbleEventManager);
REFLECT(UITestRumbleEvent, UITestWithRaces);
UI_TEST_FIXTURE(UITestRumbleEvent)
UI_TEST(UITestRumbleEvent, RumbleScreenAndRumblesCountDisplayedCorrectly)
UI_TEST(UITestRumbleEvent, RumbleTileInfoDisplayedCorrectly)
UI_TEST(UITestRumbleEvent, RumbleBriefingDisplayedCorrectly)
UI_TEST(UITestRumbleEvent, RumblePlacePrizesDisplayedCorrectly)
UI_TEST(UITestRumbleEvent, RumbleRaceLeaderboardDisplayedCorrectly)
UI_TEST(UITestRumbleEvent, RumbleQuestDisabled)
UI_TEST(UITestRumbleEvent, CantLeaveRumbleWhenStatusStarted)
UI_TEST(UITestRumbleEvent, CheckRumbleErrors)
UI_SET_UP(UITestRumbleEvent, Init)

namespace {

constexpr const char* kTiles = "Screen-RandomRumble/Scroll/subbortObject/RRTiles";

// A currency mark and an amount with group separators, as the rumble screens show a price.
std::string Amount(bool premium, int64_t amount) {
  return std::string(premium ? "\u2116" : "~") + Format("{0:n0}", amount);
}

}  // namespace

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
  co_await LoadScene(SceneName::Lobby);
  co_await WaitScreenAppeared<LobbyScreen>();
  co_await Press("NavigationButtons/Button-4");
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

Routine UITestRumbleEvent::CheckLabel(std::string path, std::string text) {
  co_await WaitFor(New<LabelTextAppeared>(path, text));
}

Routine UITestRumbleEvent::CheckLabelOn(Ref<SceneObject> object, std::string text) {
  Check(object.get() != nullptr, "the label to check exists");
  co_await WaitFor(New<Predicate>("label shows " + text, [object, text] {
    SceneObject* o = object.get();
    UiText* label = o ? o->GetComponent<UiText>() : nullptr;
    return label && label->Text() == text;
  }));
}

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
  const int32_t players = std::max(numOfPlayers, rumble->MinParticipants());
  const float bank =
      std::ceil(static_cast<float>(fee * players * (100 - rumble->CommissionPercent())) / 100.0f);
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

Routine UITestRumbleEvent::RumblePlacePrizesDisplayedCorrectly() {
  offlineRumbleEventManager->SetRumbleStatusResponse(
      wire::RumbleState::PREPARATION, std::nullopt,
      offlineRumbleEventManager->CreateRumblerLeaderboard(5));
  (*currentSet->Rumbles())[0]->SetMinParticipants(4);
  co_await OpenRumbleSet();
  co_await PressTile(0);
  co_await WaitScreenAppeared<RandomRumbleBriefingScreen>();
  co_await CheckPlacePrizes(0, 6);
  co_await PressBack();
  co_await WaitScreenDisappeared<RandomRumbleBriefingScreen>();
  co_await PressTile(1);
  co_await WaitScreenAppeared<RandomRumbleBriefingScreen>();
  co_await CheckPlacePrizes(1, 6);
  // Fewer racers: the open briefing refreshes its prizes from the status it polls.
  offlineRumbleEventManager->SetRumbleStatusResponse(
      wire::RumbleState::PREPARATION, std::nullopt,
      offlineRumbleEventManager->CreateRumblerLeaderboard(1));
  co_await Seconds{1};
  co_await CheckPlacePrizes(1, 2);
  // The premium rumble counts its minimum of four racers instead of two.
  co_await PressBack();
  co_await WaitScreenDisappeared<RandomRumbleBriefingScreen>();
  co_await PressTile(0);
  co_await WaitScreenAppeared<RandomRumbleBriefingScreen>();
  co_await CheckPlacePrizes(0, 2);
}

Routine UITestRumbleEvent::RumbleScreenAndRumblesCountDisplayedCorrectly() {
  // Two to six more rumbles of 100 in funds: the list takes them all under the same captions.
  auto price = New<wire::Price>();
  price->SetAmount(100);
  int32_t appended = 0;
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
  const int32_t minimum = Random::Shared().Range(1, 4);
  const int32_t maximum = Random::Shared().Range(6, 11);
  rumble->SetMinParticipants(minimum);
  rumble->SetMaxParticipants(maximum);
  co_await OpenRumbleSet();
  co_await PressTile(0);
  co_await WaitScreenAppeared<RandomRumbleBriefingScreen>();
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
  offlineRumbleEventManager->SetRumbleStatusResponse(wire::RumbleState::STARTED, 10);
  co_await RunRaceOnPerfects();
  co_await WaitScreenAppeared<RandomRumbleResultScreen>();
  co_await CheckLabel("Header/TextTitle", Localize("labelRumbleResults"));
  co_await WaitFor(New<ObjectAppeared>("Leaderboard/ScrollRectCanvas/TableNames"));
  co_await WaitFor(New<ObjectAppeared>("Leaderboard/ProgressQuest/TimerCanvas/ContentTimer"));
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
  co_await WaitFor(New<Predicate>("the first row's prize is shown", [] {
    auto* s = FindActiveComponent<RandomRumbleResultScreen>();
    return s && !s->Rows().empty() && s->Rows()[0] && s->Rows()[0]->PrizeShown();
  }));
  co_await Press("Button_Lobby");
  co_await WaitScreenDisappeared<RandomRumbleResultScreen>();
  co_await WaitFor(New<SceneLoaded>("Lobby"));
}

Routine UITestRumbleEvent::RumbleQuestDisabled() {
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
  DependencyInjector::ReplaceComponent<RumbleEventManager>(New<LeaveRequestRumbleEventManager>());
  co_await OpenRumbleSet();
  co_await PressTile(1);
  co_await WaitScreenAppeared<RandomRumbleBriefingScreen>();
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
  offlineRumbleEventManager->SetResponseError(wire::ResponseError::CLIENT_MISBEHAVE_ERROR);
  offlineRumbleEventManager->SetRumbleStatusResponse(wire::RumbleState::PREPARATION, 0);
  co_await WaitScreenAppeared<RandomRumbleScreen>();
  co_await WaitFor(New<ComponentAppeared<Ticker>>());
  co_await CheckLabel("Ticker/BG-Ticker/Text", Localize("labelRumbleNotValid"));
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
