/*
 * Runs the queue of popups that follows a lobby sync, as a coroutine whose steps each receive a
 * `next` callback. Firing `next` starts the following step, and dropping it ends the chain, so a
 * step that shows a popup hangs `next` on the popup's closing. Results wait on the profile or the
 * car until they are shown, and cross-session data remembers which events and seasons have had
 * their screen. The top bar's wallet hold is shared state: HoldLeaguePrizes sets it from the
 * answer, the league popups replace it one by one, and the end of the chain releases it.
 */
#include "lobby/lobby_manager.h"

#include <algorithm>
#include <string>
#include "core/application_event_dispatcher.h"
#include "core/log.h"
#include "engine/runtime/awaitable.h"
#include "engine/runtime/format.h"
#include "engine/runtime/runtime.h"
#include "events/car_intro/car_intro_top_reward_controller.h"
#include "events/car_intro/event_car_intro_result_screen.h"
#include "events/clan/event_club_info_popup_screen.h"
#include "events/game_event_manager.h"
#include "events/game_event_model.h"
#include "events/underground/event_underground_reward_screen.h"
#include "events/underground/list_style/event_briefing_underground_challenge_controller.h"
#include "events/underground/list_style/underground_results_screen.h"
#include "lobby/popups/popups_manager.h"
#include "lobby/popups/rate_us_manager.h"
#include "lobby/server_info_popup.h"
#include "lobby/top_panel.h"
#include "player/config.h"
#include "player/cross_session_data.h"
#include "player/locks.h"
#include "player/player_cars.h"
#include "player/profile.h"
#include "player/profile/game_event.h"
#include "player/session.h"
#include "player/settings.h"
#include "race/results/race_rewards.h"
#include "rewards/prize_boxes/prize_box_manager.h"
#include "rewards/prizes/prize_extention.h"
#include "rewards/prizes/prize_view_wrappers.h"
#include "rewards/prizes/reward_prize.h"
#include "rewards/race_pass/announcing_race_pass_screen.h"
#include "rewards/race_pass/race_pass_helper.h"
#include "rewards/race_pass/race_pass_screen.h"
#include "rewards/views/multi_reward_popup_screen.h"
#include "rewards/views/super_box_controller.h"
#include "rewards/vip/vip_manager.h"
#include "shop/funds/subscriptions_manager.h"
#include "shop/goods/purchase_good_popup_placement.h"
#include "shop/goods/shop_scroll_manager.h"
#include "shop/offers/real_prize_screen.h"
#include "teams/events/team_event_stats_screen.h"
#include "teams/screens/team_popups.h"
#include "teams/teams_manager.h"
#include "ui/screens/alert.h"
#include "ui/screens/screen_awaitables.h"
#include "ui/screens/screen_controller.h"
#include "ui/screens/ui_manager.h"
#include "ui/text/localization.h"
#include "ui/text/localization_extensions.h"
#include "upgrades/tuning/suspension_manager.h"
#include "wire/CarIntroStats.h"
#include "wire/ClanMemberStats.h"
#include "wire/ClanRaceStats.h"
#include "wire/ClientResource.h"
#include "wire/Config.h"
#include "wire/EventState.h"
#include "wire/EventType.h"
#include "wire/EventsAwards.h"
#include "wire/GoodPopupPlacement.h"
#include "wire/LobbySyncResponse.h"
#include "wire/NotificationConfig.h"
#include "wire/PlacePrize.h"
#include "wire/Prize.h"
#include "wire/PrizeAwardResult.h"
#include "wire/PrizeCar.h"
#include "wire/PrizeCard.h"
#include "wire/PrizeCoupon.h"
#include "wire/Profile.h"
#include "wire/PromotionConfig.h"
#include "wire/RacePassCompletedSeasonData.h"
#include "wire/RacePassConfig.h"
#include "wire/RealPrizeInfo.h"
#include "wire/RealtimeLeague.h"
#include "wire/SeasonStageStats.h"
#include "wire/SeasonStats.h"
#include "wire/ServerNotification.h"
#include "wire/ServerNotificationType.h"
#include "wire/SubscriptionAward.h"
#include "wire/SubscriptionAwards.h"
#include "wire/SubscriptionV2.h"
#include "wire/UnlockableContent.h"
#include "wire/Variant.h"
#include "wire/WildCard.h"
#include "wire/WinRatio.h"

REFLECT(LobbyManager, Object);
SERVICE(LobbyManager)

namespace {

// The cast of a null screen gives null, so an empty screen stack counts as having no reward popup
// on top.
bool RewardsOnTop(UIManager* ui) {
  return ui && dynamic_cast<MultiRewardPopupScreen*>(ui->ActiveScreen());
}

// The multi-reward popup with its texts; null when the top screen is that popup already, so
// the caller keeps what it wanted to show for a later visit.
MultiRewardPopupScreen* OpenRewards(UIManager* ui, const std::string& header,
                                    const std::string& body,
                                    const PrizeExtention::RewardPrizes& rewards) {
  if (!ui || RewardsOnTop(ui)) return nullptr;
  auto* popup = ui->Open<MultiRewardPopupScreen>();
  if (!popup) return nullptr;
  popup->Init(header, body, rewards, false);
  return popup;
}

// The same for a step that hands over through a callback: `next` runs when the popup closes.
// False when it could not open.
bool ShowRewards(LobbyManager* owner, UIManager* ui, const std::string& header,
                 const std::string& body, const PrizeExtention::RewardPrizes& rewards,
                 Callback<> next) {
  auto* popup = OpenRewards(ui, header, body, rewards);
  // On false `next` has not been fired: the caller must fire it, or the chain would end at this
  // step.
  if (!popup) return false;
  popup->OnClosed += {owner, [next]() mutable { next.Fire(); }};
  return true;
}

// The cash and gold that the league prizes of a sync answer paid.
std::pair<int64_t, int64_t> LeagueFunds(const Ptr<wire::EventsAwards>& awards) {
  // Sums over all leagues by the type of each prize item; items that are neither cash nor gold add
  // nothing. Example: one league with 500 cash and another with 300 cash and 10 gold give {800,
  // 10}.
  int64_t cash = 0, gold = 0;
  if (!awards || !awards->LeaguesPrizes()) return {cash, gold};
  for (const auto& [league, award] : *awards->LeaguesPrizes()) {
    const PrizeExtention::RewardPrizes rewards = PrizeExtention::ToRewardPrizes(award, nullptr);
    for (const Ptr<RewardPrize>& reward : rewards ? *rewards : List<Ptr<RewardPrize>>{}) {
      Object* item = reward ? reward->PrizeItem.get() : nullptr;
      if (auto* funds = dynamic_cast<PrizeViewWrappers::PrizeFunds*>(item)) cash += funds->Amount;
      if (auto* premium = dynamic_cast<PrizeViewWrappers::PrizePremiumFunds*>(item))
        gold += premium->Amount;
    }
  }
  return {cash, gold};
}

// The season's real prize is announced on its own screen, not in the season's popup.
void DropRealPrize(const Ptr<wire::PrizeAwardResult>& award) {
  for (const Ptr<wire::Prize>& prize : {award->FullPrize(), award->CollectedPrize()}) {
    if (prize) prize->UnsetField("realPrize");
  }
}

}  // namespace

// 0 stands for no profile. The id is part of the key under which the server popup's counters are
// saved.
int64_t LobbyManager::ProfileId() const {
  return settings && settings->Profile() ? settings->Profile()->Id() : 0;
}

// No manager or no top screen counts as not animating, so the callers go on in that case.
bool LobbyManager::TopScreenAnimating() const {
  ScreenController* top = uiManager ? uiManager->ActiveScreen() : nullptr;
  return top && top->Animating();
}

// Tries three hosts in turn: the application's dispatcher, the current runtime, then the manager's
// own list. The routine is moved into exactly one of them, so each branch must return before the
// next is tried.
void LobbyManager::Run(Routine routine) {
  // The application's dispatcher runs services' routines across scene loads.
  // Asked first: a routine handed to a dispatcher that cannot run it would be lost with it.
  if (auto dispatcher = DependencyInjector::Resolve<ApplicationEventDispatcher>();
      dispatcher && dispatcher->Behaviour()) {
    dispatcher->StartCoroutine(std::move(routine));
    return;
  }
  if (Runtime* runtime = Runtime::Current()) {
    runtime->Routines().Start(std::move(routine), this);
    return;
  }
  ownRoutines_.Start(std::move(routine), this);
  // A pass lets the routines that ended go, with the hold they keep on this manager.
  ownRoutines_.RunFrame(0, 0);
}

void LobbyManager::ShowPopups(const Ptr<wire::LobbySyncResponse>& answer) {
  // Skipped, the chain shows no league popup to count a held prize in.
  if (TopScreenAnimating()) {
    ReleaseLeaguePrizes();
    return;
  }
  // A null answer becomes an empty one, so the steps that read it find no awards or cars and pass
  // on, while the steps fed by the profile and the config still run.
  Run(PopupChain(answer ? answer : New<wire::LobbySyncResponse>()));
}

// Each step runs now; the chain goes on when the step calls back (at once when it has nothing
// to show, or when its popup closes) and ends when the step drops its callback instead.
Routine LobbyManager::PopupChain(Ptr<wire::LobbySyncResponse> a) {
  // However the chain ends, a wallet still held for the answer's league prizes shows the profile's
  // again: their popups, had they come, would have taken the hold over.
  struct LetWalletGo {
    // A coroutine's locals are destroyed at each co_return, at its normal end and when its
    // suspended frame is dropped, so no exit below needs a release of its own. The manager is
    // tested because the frame may go at a time when it is no longer there.
    Ref<LobbyManager> manager;
    ~LetWalletGo() {
      if (manager) manager->ReleaseLeaguePrizes();
    }
  } letGo{this};
  // 1. The lobby's special offers, one after another; the placement drops the callback, which
  // ends the chain, while an earlier showing still holds offers.
  if (!popupPlacement_)
    popupPlacement_ = New<PurchaseGoodPopupPlacement>(wire::GoodPopupPlacement::LOBBY);
  // Called gives false when the step let its callback go without firing it, and the chain then
  // stops here. The placement is a member, not a local, so what it has already shown is remembered
  // from one chain to the next until ResetGoodOfferViews.
  if (!co_await Called([this](Callback<> next) {
        popupPlacement_->Show(uiManager.get(), shopScrollManager.get(), next);
      }))
    co_return;
  // 2.
  if (TopScreenAnimating()) co_return;
  if (!co_await Called([this, a](Callback<> next) { ShowSubscriptionRewards(a, next); })) co_return;
  // 3.
  if (!co_await Called([this](Callback<> next) { ShowSeasonRewardPopups(next); })) co_return;
  // 4.
  if (!co_await Called([this, a](Callback<> next) { ShowGiftedCars(a, next); })) co_return;
  // 5. A failed request ends the chain.
  if (!co_await Called([](Callback<> next) {
        DependencyInjector::Resolve<PopupsManager>()->ShowJoinClanPopup(next);
      }))
    co_return;
  // 6. Several level popups may come one after another.
  if (vipManager &&
      !co_await Called([this](Callback<> next) { vipManager->ShowVipProgressPopup(next); }))
    co_return;
  // 7.
  if (!co_await Called([this, a](Callback<> next) { ShowLeaguePrizes(a, next); })) co_return;
  // 8.
  if (prizeBoxManager &&
      !co_await Called([this](Callback<> next) { prizeBoxManager->ShowCarSeriesReward(next); }))
    co_return;
  // 9.
  if (!co_await Called([this](Callback<> next) { ShowRealPrize(next); })) co_return;
  // 10. Accepting the drift lesson leaves the lobby.
  if (!co_await Called([](Callback<> next) {
        DependencyInjector::Resolve<PopupsManager>()->ShowDriftTutorialPopup(next);
      }))
    co_return;
  // 11. Hands over only when the tutorial is not due; its gift popup ends the chain.
  if (suspensionManager && !co_await Called([this](Callback<> next) {
        suspensionManager->ShowSuspensionTutorial(next);
      }))
    co_return;
  // 12. At most one pending popup; nothing follows it.
  co_await Called([this](Callback<> next) { ShowSingleFromPendingsPopups(next); });
  // Counts the chains that got as far as the last step, whether or not that step fired its
  // callback. A chain that stopped at an earlier co_return is not counted.
  ++chainsEnded_;
}

void LobbyManager::ShowPopupsOnlyRewards(Callback<> onClosed) {
  Run(OnlyRewards(std::move(onClosed)));
}

// The season, car series and real prize steps of the full chain, in the same order. `onClosed`
// fires only after each of them has handed over; when one drops its callback, the routine ends
// without firing it.
Routine LobbyManager::OnlyRewards(Callback<> onClosed) {
  if (!co_await Called([this](Callback<> next) { ShowSeasonRewardPopups(next); })) co_return;
  if (prizeBoxManager &&
      !co_await Called([this](Callback<> next) { prizeBoxManager->ShowCarSeriesReward(next); }))
    co_return;
  if (!co_await Called([this](Callback<> next) { ShowRealPrize(next); })) co_return;
  onClosed.Fire();
}

void LobbyManager::ResetGoodOfferViews() {
  // The placement is made by the first full chain; before that there is nothing to reset.
  if (popupPlacement_) popupPlacement_->ResetViewed();
}

void LobbyManager::ShowSeasonRewardPopups(Callback<> next) {
  // The rewards stay on the profile when the step is passed over, so a later visit can still show
  // them, and the chain itself goes on.
  if (TopScreenAnimating() || !settings || !settings->Profile()) {
    next.Fire();
    return;
  }
  Run(SeasonRewards(std::move(next)));
}

// Shows the season's result, then the drag stage's, then the drift stage's, each after the one
// before has closed. A result that cannot be shown returns at once and stays on the profile, so
// `next` fires in either case.
Routine LobbyManager::SeasonRewards(Callback<> next) {
  co_await SeasonResult();
  co_await StageResult(false);
  co_await StageResult(true);
  next.Fire();
}

// A result with a prize gets the reward popup, and one without gets an alert that names the season
// and the rank. Either way it leaves the profile only when it is really shown.
Routine LobbyManager::SeasonResult() {
  Ptr<::Profile> profile = settings ? settings->Profile() : nullptr;
  Ptr<wire::SeasonStats> result = profile ? profile->SeasonReward : nullptr;
  // Under a reward popup neither its popup nor its alert is shown: it waits for a later visit.
  if (!result || RewardsOnTop(uiManager.get())) co_return;
  if (result->PrizeAwardResult()) {
    // Edits the award in place, so it has to come before the conversion below, which would
    // otherwise list the real prize among the rewards.
    DropRealPrize(result->PrizeAwardResult());
    auto* popup =
        OpenRewards(uiManager.get(), Localize("labelSeasonPrizeHeader", result->SeasonNumber()),
                    Localize("labelSeasonPrizeBody", result->Rank()),
                    PrizeExtention::ToRewardPrizes(result->PrizeAwardResult(), nullptr));
    if (!popup) co_return;
    // Cleared after the popup has opened, so a failed opening keeps the result for a later visit,
    // and before the wait, so that a routine dropped while the popup is open does not bring it
    // back. The local `result` still holds the data.
    profile->SeasonReward = nullptr;
    co_await Closed(popup);
    co_return;
  }
  Alert* alert = uiManager ? uiManager->GetAlert() : nullptr;
  // An alert that is already up belongs to something else: writing a message now would replace its
  // text, so the result waits on the profile.
  if (!alert || alert->Shown()) co_return;
  alert->Message(Localize("labelNoSeasonReward", result->SeasonNumber(), result->Rank()),
                 "buttonLabelOk", false);
  profile->SeasonReward = nullptr;
  co_await Closed(alert);
}

// The same two outcomes as SeasonResult for one stage. `drift` chooses which of the profile's two
// stage results is read and, later, cleared.
Routine LobbyManager::StageResult(bool drift) {
  Ptr<::Profile> profile = settings ? settings->Profile() : nullptr;
  if (!profile) co_return;
  Ptr<wire::SeasonStageStats> result =
      drift ? profile->SeasonDriftStageReward : profile->SeasonDragStageReward;
  if (!result || RewardsOnTop(uiManager.get())) co_return;
  // Holds the profile itself, so the result is cleared on the profile it was read from even if the
  // settings have another one by then.
  auto clear = [profile, drift] {
    if (drift) {
      profile->SeasonDriftStageReward = nullptr;
    } else {
      profile->SeasonDragStageReward = nullptr;
    }
  };
  // The name of the enum value serves as the localization key, so renaming a value there also
  // needs a matching text.
  std::string stage = Localize(std::string(wire::EnumName(result->TitleResourceId())));
  if (result->PrizeAwardResult()) {
    // Only a drift stage may carry a name from the server; a drag stage, or a drift stage without
    // such a name, uses the title's own text.
    std::string name =
        drift && result->LocalizedName()
            ? LocalizationExtensions::ParseServerLocalization(result->LocalizedName())
            : stage;
    auto* popup = OpenRewards(uiManager.get(), Localize("labelSStagePrizeHeader", name),
                              Localize("labelSStagePrizeBody", result->Rank()),
                              PrizeExtention::ToRewardPrizes(result->PrizeAwardResult(), nullptr));
    if (!popup) co_return;
    clear();
    co_await Closed(popup);
    co_return;
  }
  Alert* alert = uiManager ? uiManager->GetAlert() : nullptr;
  if (!alert || alert->Shown()) co_return;
  alert->Message(Localize("labelNoStageReward", stage, result->Rank()), "buttonLabelOk", false);
  clear();
  co_await Closed(alert);
}

void LobbyManager::ShowGiftedCars(const Ptr<wire::LobbySyncResponse>& answer, Callback<> next) {
  if (!answer || !answer->GiftedPlayerCars() || !settings || !settings->Profile()) {
    next.Fire();
    return;
  }
  Ptr<::Profile> profile = settings->Profile();
  // Recorded as soon as the answer has a list of gifted cars, before any of them is looked up and
  // whether or not the popup opens.
  if (Ptr<CrossSessionData> cross = profile->CrossSessionData)
    cross->SetOverdriveGiftCarReceived(true);
  auto prize = New<wire::Prize>();
  auto cars = New<List<Ptr<wire::PrizeCar>>>();
  // Builds an ordinary prize so that the common conversion can make the views. The ids pick cars
  // of the profile, and the prize carries each car's CarId instead. An id without a car is
  // skipped: of 7 and 9 with only 7 found, one entry is added.
  for (int64_t id : *answer->GiftedPlayerCars()) {
    Ptr<PlayerCar> car = profile->PlayerCars ? profile->PlayerCars->GetCarById(id) : nullptr;
    if (!car) continue;
    auto prizeCar = New<wire::PrizeCar>();
    prizeCar->SetCarId(car->CarId());
    cars->Add(prizeCar);
  }
  prize->SetPrizeCars(cars);
  if (!ShowRewards(this, uiManager.get(), Localize("labelOverdriveCongrat"),
                   Localize("labelOverdriveWonCar"), PrizeExtention::ToRewardPrizes(prize, nullptr),
                   next))
    next.Fire();
}

void LobbyManager::ShowLeaguePrizes(const Ptr<wire::LobbySyncResponse>& answer, Callback<> next) {
  const Ptr<wire::EventsAwards>& awards = answer ? answer->EventsAwards() : nullptr;
  if (!awards || !awards->LeaguesPrizes() || awards->LeaguesPrizes()->Count() == 0) {
    next.Fire();
    return;
  }
  // The routine takes the awards by value, so it keeps them alive across its waits; `awards` here
  // only refers into the answer.
  Run(LeaguePrizes(awards, std::move(next)));
}

// One popup per league, in the answer's order; each closing shows the next.
// The sync that brought the prizes has paid them already: the top bar's wallet leaves out
// those not yet claimed, and each claim counts its own in.
Routine LobbyManager::LeaguePrizes(Ptr<wire::EventsAwards> awards, Callback<> next) {
  // Starts with the sum of all leagues and takes off each popup's own share before showing it.
  // With leagues of 500 and 300 cash it starts at 800: the first popup holds back 300 for later,
  // the second 0.
  auto [laterCash, laterGold] = LeagueFunds(awards);
  for (const auto& [league, award] : *awards->LeaguesPrizes()) {
    std::string name =
        league && league->LocalizedName()
            ? LocalizationExtensions::ParseServerLocalization(league->LocalizedName())
            : std::string();
    auto* popup = OpenRewards(uiManager.get(), Localize("labelSeriesFinalRewardHeader", name),
                              Localize("labelSeriesFinalRewardBody"),
                              PrizeExtention::ToRewardPrizes(award, nullptr));
    // A league whose popup does not open is passed over, and its sum stays among the later ones
    // until the chain's end releases the wallet.
    if (!popup) continue;
    auto [cash, gold] = popup->CashAndGold();
    // Kept at 0 or above, so a popup that counts more than remains here cannot turn the part held
    // back negative.
    laterCash = std::max<int64_t>(0, laterCash - cash);
    laterGold = std::max<int64_t>(0, laterGold - gold);
    popup->HoldWalletUntilClaimed(laterCash, laterGold);
    co_await Closed(popup);
  }
  next.Fire();
}

void LobbyManager::HoldLeaguePrizes(const Ptr<wire::LobbySyncResponse>& answer) {
  TopPanel* bar = uiManager ? uiManager->GetTopPanel() : nullptr;
  const Ptr<::Profile>& profile = settings ? settings->Profile() : nullptr;
  if (!bar || !profile) return;
  // Has the same total as LeaguePrizes starts from, so the bar's figures fit when the first league
  // popup takes the hold over.
  const auto [cash, gold] = LeagueFunds(answer ? answer->EventsAwards() : nullptr);
  // The bar holds for the answer itself: a league popup's hold replaces it, and the chain's end
  // lets it go.
  if (cash == 0 && gold == 0) {
    // An answer without league money also ends a hold left from an earlier answer; otherwise the
    // bar would go on showing the old sums.
    bar->ReleaseWallet(bar);
    return;
  }
  // The profile's funds include the prizes already. Example: funds of 1200 with 500 in prizes show
  // 700 until the claims. The lower limit of 0 covers a balance that is smaller than the prizes.
  bar->HoldWallet(bar, std::max<int64_t>(0, profile->Funds() - cash),
                  std::max<int64_t>(0, profile->PremiumFunds() - gold));
}

void LobbyManager::ReleaseLeaguePrizes() {
  if (TopPanel* bar = uiManager ? uiManager->GetTopPanel() : nullptr) bar->ReleaseWallet(bar);
}

void LobbyManager::ShowSubscriptionRewards(const Ptr<wire::LobbySyncResponse>& answer,
                                           Callback<> next) {
  const auto& awards = answer ? answer->SubscriptionAwards() : nullptr;
  if (!awards || !awards->Awards()) {
    next.Fire();
    return;
  }
  Log::Info("active subscriptions");
  // The collected prizes of all subscriptions go into one list, so the player sees a single popup.
  // Awards without a collected prize are left out, and an empty list passes the step on.
  auto rewards = New<List<Ptr<RewardPrize>>>();
  for (const Ptr<wire::SubscriptionAward>& award : *awards->Awards()) {
    const auto& result = award ? award->AwardResult() : nullptr;
    if (!result || !result->CollectedPrize()) continue;
    if (auto items = PrizeExtention::ToRewardPrizes(result->CollectedPrize(), nullptr)) {
      for (const Ptr<RewardPrize>& r : *items) rewards->Add(r);
    }
  }
  if (rewards->empty()) {
    next.Fire();
    return;
  }
  Log::Info("Show active subscriptions reward");
  // The daily bonus is shown only while the investment subscription that pays it runs.
  Ptr<SubscriptionsManager> subscriptions = DependencyInjector::Resolve<SubscriptionsManager>();
  // ShowRewards is tested last because its success hands `next` to the popup's closing. In the
  // other cases `next` is fired here, so it runs once on either path.
  if (!subscriptions || !subscriptions->GetActiveInvestmentSubscriptionV2() ||
      !ShowRewards(this, uiManager.get(), Localize("labelSubscriptionDailyTop"),
                   Localize("labelSubscriptionDailyBottom"), rewards, next)) {
    next.Fire();
  }
}

// Offers a team at set numbers of races to a player who has none and has teams unlocked. True
// means that the popup was opened; the method takes no callback, so the chain ends with it.
bool LobbyManager::ShowJoinTeamPopup() {
  Ptr<::Profile> profile = settings ? settings->Profile() : nullptr;
  if (!profile || !profile->CrossSessionData || profile->HasTeam()) return false;
  if (!Locks(profile->Thrift()->UnlockedContent()).IsUnlocked(wire::UnlockableContent::TEAM))
    return false;
  const auto& ratios = profile->CarWinRatio();
  if (!ratios) return false;
  int64_t races = 0;
  // The count is the sum of the races of all cars; a car without a ratio adds 0.
  for (const auto& [car, ratio] : *ratios) races += ratio ? ratio->TotalRaces() : 0;
  // The count saved at the last offer stops a second one when the player comes back to the lobby
  // without having raced. With a spacing of 13 the offer is due at 26 races, not again at 26, and
  // next at 39.
  if (races <= 0 || races == profile->CrossSessionData->JoinTeamPopupRacesCount()) return false;
  if (!settings->Config() || !settings->Config()->GetThriftData()->Promotion()) return false;
  const int32_t every = settings->Config()->JoinTeamPopupPerRaceCount();
  // A spacing of -13 means every 13th race, as 13 does.
  if (every == 0 || races % every != 0) return false;
  // Saved before the screen test, so this race count is used up even when the popup is there
  // already.
  profile->CrossSessionData->SetJoinTeamPopupRacesCount(static_cast<int32_t>(races));
  if (uiManager->DoesScreenExist<JoinTeamPopupController>()) return false;
  uiManager->Open<JoinTeamPopupController>();
  return true;
}

bool LobbyManager::ShowCarIntroResultPopup(Callback<> next) {
  Ptr<::Profile> profile = settings ? settings->Profile() : nullptr;
  const Ptr<wire::CarIntroStats>& stats = profile ? profile->CarIntroStats : nullptr;
  if (!stats || !profile->CrossSessionData) return false;
  // The event's id is compared, so a later event with another id gets its own result screen.
  if (profile->CrossSessionData->CarIntroFinalStatsShownId() == stats->EventId()) return false;
  // The screen records the event as shown when it starts.
  auto* screen = uiManager->Open<EventCarIntroResultScreen>();
  if (!screen) return false;
  // The top prize follows the results directly and takes the same `next`. When there is none to
  // show it returns false without firing, so `next` is fired here.
  screen->OnClosed += {this, [this, next]() mutable {
                         if (!ShowCarIntroTopPrize(next)) next.Fire();
                       }};
  return true;
}

// Reached from the closing of the result screen, and straight from the queue when the results were
// shown earlier but the prize was not. It keeps its own shown id for that reason.
bool LobbyManager::ShowCarIntroTopPrize(Callback<> next) {
  Ptr<::Profile> profile = settings ? settings->Profile() : nullptr;
  const Ptr<wire::CarIntroStats>& stats = profile ? profile->CarIntroStats : nullptr;
  if (!stats || !stats->SpecialPrize() || !profile->CrossSessionData) return false;
  if (profile->CrossSessionData->CarIntroFinalStatsTopShownId() == stats->EventId()) return false;
  const std::string title = Localize("labelCongratulations");
  const Ptr<wire::Prize>& prize = stats->SpecialPrize();
  const auto& cards = prize->WildCards();
  // Wild cards come first. Only a prize without them is searched for a coupon, and the first
  // coupon with an amount above 0 is taken; with neither, the method returns false and marks
  // nothing.
  if (!cards || cards->empty()) {
    Ptr<wire::PrizeCoupon> coupon;
    if (prize->Coupons()) {
      for (const Ptr<wire::PrizeCoupon>& c : *prize->Coupons()) {
        if (c && c->Amount() > 0) {
          coupon = c;
          break;
        }
      }
    }
    if (!coupon) return false;
    profile->CrossSessionData->SetCarIntroFinalStatsTopShownId(stats->EventId());
    SuperBoxController::ShowPrizeCouponPopup(true, title, coupon, Localize("labelWonCoupon"),
                                             std::move(next), 0);
    return true;
  }
  std::string message;
  // Takes the first place that is not better than the rank, which relies on the places coming in
  // ascending order. Rank 4 with places 3 and 10 gives a message with 10; rank 1 skips the search
  // and gets its text below.
  if (stats->Rank() > 1 && stats->PlacePrizes()) {
    for (const Ptr<wire::PlacePrize>& place : *stats->PlacePrizes()) {
      if (place && place->Place() >= stats->Rank()) {
        message = Format(Localize("labelCarIntroYouAreTop"), place->Place());
        break;
      }
    }
  }
  // Without the server's places the popup's own bands tell the place; only the first place is
  // told he won, and a place none of them names gets the prize without a claim about it.
  if (message.empty()) message = CarIntroTopRewardController::PlaceText(stats->Rank());
  if (message.empty()) message = Localize("labelCarIntroYourPrize");
  profile->CrossSessionData->SetCarIntroFinalStatsTopShownId(stats->EventId());
  // The popup shows one card type with a count, so the first entry gives the type and the list's
  // length the number. A null first entry falls back to the enum's zero value.
  const wire::WildCardType type = (*cards)[0] ? (*cards)[0]->Type() : wire::WildCardType{};
  SuperBoxController::ShowWildCardPopup(true, title, type, static_cast<int32_t>(cards->Count()),
                                        message, std::move(next));
  return true;
}

void LobbyManager::ShowRealPrize(Callback<> next) {
  // One real prize a visit; the chain goes on once its screen has closed.
  const Ptr<::Profile>& profile = settings ? settings->Profile() : nullptr;
  // ShowNext gets a copy of `next`, so the original can still be fired below when there is no
  // prize to show.
  if (profile && RealPrizeScreen::ShowNext(*profile, next)) return;
  next.Fire();
}

// The order is the priority: the first method that returns true takes the visit, and the rest wait
// for another. Those given `next` can fire it on closing, while those without it end the chain.
// When nothing is pending `next` fires at once.
void LobbyManager::ShowSingleFromPendingsPopups(Callback<> next) {
  if (ShowJoinTeamPopup()) return;
  if (DependencyInjector::Resolve<RateUsManager>()->ShowRateUsPopup(next)) return;
  if (ShowUndergroundReward()) return;
  // The results take charge at once and drop `next`: the chain ends with them.
  if (ShowTeamTournamentResults()) return;
  if (ShowClanTournamentResults(next)) return;
  if (ShowCarIntroResultPopup(next)) return;
  if (ShowCarIntroTopPrize(next)) return;
  PopupsManager& popups = *DependencyInjector::Resolve<PopupsManager>();
  if (popups.ShowShortTermLeaderboardFinalStats(next)) return;
  if (popups.ShowLeagueLeaderboardFinalStats(next)) return;
  if (ShowServerInfoPopup(next)) return;
  if (ShowRacePassFinal(next)) return;
  if (ShowRacePassAnnouncement(next)) return;
  next.Fire();
}

bool LobbyManager::ShowRacePassFinal(Callback<> next) {
  Ptr<::Profile> profile = settings ? settings->Profile() : nullptr;
  const Ptr<wire::RacePassCompletedSeasonData>& season =
      profile ? profile->RacePassCompletedSeasonData() : nullptr;
  auto passes = DependencyInjector::Resolve<RacePass::RacePassHelper>();
  Ptr<wire::RacePassConfig> config = passes ? passes->RacePassConfig() : nullptr;
  if (!season || !config || !profile->CrossSessionData) return false;
  if (profile->CrossSessionData->RacePassFinalShownId() == config->SeasonId()) return false;
  // Marked before any screen opens, so the season's end is offered a single time even if neither
  // screen can be opened.
  profile->CrossSessionData->SetRacePassFinalShownId(config->SeasonId());
  const bool completed = season->Completed();
  Ref<UIManager> ui = uiManager.get();
  // May run long after this method has returned, when the rewards popup closes, so it holds the
  // manager in a Ref and tests it. If the ending screen does not open, `next` fires at once and
  // the chain is not left hanging.
  auto openEnding = [ui, completed, next]() mutable {
    auto* end = ui ? ui->Open<RacePass::EndingRacePassScreen>() : nullptr;
    if (!end) {
      next.Fire();
      return;
    }
    end->Init(completed);
    end->OnClosed += {end, [next]() mutable { next.Fire(); }};
  };
  // Rewards come first and the ending screen follows on their closing. With no rewards, or when
  // their popup does not open, the ending screen is shown right away.
  const Ptr<List<Ptr<wire::Prize>>>& prizes = season->AutoReceivedRewards();
  if (prizes && prizes->Count() > 0) {
    if (auto* popup = uiManager->Open<MultiRewardPopupScreen>()) {
      popup->Init(Localize(RacePass::RacePassHelper::RacePassLocalizationKey), "",
                  passes->ConvertPrizesToRewardPrizes(prizes), false);
      popup->OnClosed += {this, openEnding};
      return true;
    }
  }
  openEnding();
  return true;
}

bool LobbyManager::ShowRacePassAnnouncement(Callback<> next) {
  Ptr<::Profile> profile = settings ? settings->Profile() : nullptr;
  auto passes = DependencyInjector::Resolve<RacePass::RacePassHelper>();
  Ptr<wire::RacePassConfig> config = passes ? passes->RacePassConfig() : nullptr;
  if (!config || !profile || !profile->CrossSessionData) return false;
  if (!passes->IsRacePassAvailable() || !passes->IsRacePassActive()) return false;
  // One announcement for each season id. The id is saved below only after the screen has opened,
  // so a failed opening leaves the announcement for a later visit.
  if (profile->CrossSessionData->AnnouncingRacePassShownId() == config->SeasonId()) return false;
  auto* screen = uiManager->Open<RacePass::AnnouncingRacePassScreen>();
  if (!screen) return false;
  profile->CrossSessionData->SetAnnouncingRacePassShownId(config->SeasonId());
  screen->OnClosed += {this, [next]() mutable { next.Fire(); }};
  return true;
}

bool LobbyManager::ShowUndergroundReward() {
  Ptr<::Profile> profile = settings ? settings->Profile() : nullptr;
  Ptr<PlayerCar> car = profile && profile->PlayerCars ? profile->PlayerCars->CurrentCar() : nullptr;
  Ptr<GameEvent> event =
      car ? car->FindEventByType(wire::EventType::UNDERGROUND_CHALLENGE) : nullptr;
  // Only these two states of the current car's challenge lead to the reward screens; in any other
  // the cards stay on the profile and the queue moves on.
  if (!event || (event->State() != wire::EventState::ASSIGNED &&
                 event->State() != wire::EventState::COMPLETED))
    return false;
  const auto cards = profile->UCPrizeCards();
  if (!cards || cards->Count() < 1) return false;
  Ptr<UIManager> ui = DependencyInjector::Resolve<UIManager>();
  if (!ui || !ui->IsInitialized()) return false;
  // The list-style family, when the server's setting chooses it, claims them on its results.
  if (UndergroundListStyle::Chosen()) return ui->Open<UndergroundResultsController>() != nullptr;
  // The stage rewards were shown after the race that won them: the lobby offers the cards alone.
  return ui->Open<EventUndergroundRewardScreen>() != nullptr;
}

bool LobbyManager::ShowClanTournamentResults(Callback<> next) {
  Ptr<::Profile> profile = settings ? settings->Profile() : nullptr;
  Ptr<PlayerCar> car = profile && profile->PlayerCars ? profile->PlayerCars->CurrentCar() : nullptr;
  if (!car || !car->FinalClanRaceStats) return false;
  Ptr<UIManager> ui = DependencyInjector::Resolve<UIManager>();
  auto* popup = ui && ui->IsInitialized() ? ui->Open<EventClubInfoPopupScreen>() : nullptr;
  // Leaves the results on the car, so a popup that could not open now is tried again on a later
  // visit.
  if (!popup) return false;
  popup->InitOverState(car->FinalClanRaceStats, car->FinalClanMemberStats);
  // Shown once: the results leave the car, and the queue goes on when the popup closes.
  car->FinalClanRaceStats = nullptr;
  car->FinalClanMemberStats = nullptr;
  popup->OnClosed += {this, [next] { next.Fire(); }};
  return true;
}

// Asks the server for the leaderboards after a sync has changed the team event's state. It returns
// true before the answer has come, so the chain ends even if nothing is shown afterwards.
bool LobbyManager::ShowTeamTournamentResults() {
  if (!settings || !settings->Profile() || !settings->Profile()->Session) return false;
  Ptr<::Profile> profile = settings->Profile();
  Ptr<PlayerCar> car = profile->PlayerCars ? profile->PlayerCars->CurrentCar() : nullptr;
  if (car && car->FindEventByType(wire::EventType::TEAM_TOURNAMENT)) {
    auto model = DependencyInjector::Resolve<GameEventManager>()->EventsList()->GetGameEventData(
        wire::EventType::TEAM_TOURNAMENT, true);
    auto* team = dynamic_cast<GameTeamEventModel*>(model.get());
    // Returns before the flag below is touched, so a state change noticed while the tournament is
    // still running is kept for a visit after it.
    if (team && team->TeamEvent && team->TeamEvent->IsServerInProgress) return false;
  }
  if (!profile->Session->TeamEventStateChangedOnLastSync) return false;
  // Cleared before the request goes out, so one state change leads to one request, whatever its
  // outcome.
  profile->Session->TeamEventStateChangedOnLastSync = false;
  // Failures are ignored; an empty answer shows nothing.
  DependencyInjector::Resolve<TeamsManager>()->CheckTeamTournamentLeaderboard(
      {{this,
        [](TeamsManager::EventLeaderboards boards) {
          if (!boards || boards->Count() == 0) return;
          Log::Info(Format("team tournament results: {0} leaderboards", boards->Count()));
          Ptr<UIManager> ui = DependencyInjector::Resolve<UIManager>();
          if (auto* stats = ui ? ui->Open<TeamEventStatsController>() : nullptr)
            stats->Init(boards);
        }}},
      {});
  return true;
}

// Writes each byte as a decimal number and joins them: the bytes 10 and 255 give "10255". The
// saved counters are found by this text, so with another form notifications already seen would
// count as new.
std::string LobbyManager::NotificationKey(const wire::Bytes& id) {
  std::string key;
  for (uint8_t b : id) key += std::to_string(static_cast<int>(b));
  return key;
}

bool LobbyManager::ShowServerInfoPopup(Callback<> next) {
  const Ptr<::Config>& config = settings ? settings->Config() : nullptr;
  Ptr<List<Ptr<wire::ServerNotification>>> notes = config ? config->ServerNotification() : nullptr;
  if (!notes || notes->Count() == 0) return false;
  // The popup is already there: true without firing `next` ends this chain and leaves the open
  // popup alone.
  if (uiManager->GetScreen<ServerInfoPopupScreen>()) return true;
  int64_t profileId = ProfileId();
  int32_t now = static_cast<int32_t>(settings->CurrentServerTimestamp());
  for (const Ptr<wire::ServerNotification>& n : *notes) {
    if (!n || n->Type() != wire::ServerNotificationType::INFO_POPUP) continue;
    std::string key = NotificationKey(n->Id());
    int32_t count = CrossSessionData::GetServerInfoPopupShowingCnt(profileId, key);
    int32_t last = CrossSessionData::GetServerInfoPopupShowingTime(profileId, key, now);
    // The start time is included and the expiration time is not: with a start of 100 and an
    // expiration of 200 the popup can show from 100 to 199. A time that is not set puts no limit
    // on its side.
    if (n->HasStartTime() && n->StartTime() > now) continue;
    if (n->HasExpirationTime() && n->ExpirationTime() <= now) continue;
    // RepeatCounter is the total number of showings, not of repeats: 3 lets the saved counts 0, 1
    // and 2 through.
    if (count >= n->RepeatCounter()) continue;
    // A repeat waits its pause after the last showing; the first showing does not.
    if (count > 0 && n->RepeatCooldown() > 0 && now - last < n->RepeatCooldown()) continue;
    const Ptr<List<Ptr<wire::Variant>>>& params = n->Parameters();
    // The document travels as the single string parameter. Any other shape is skipped before the
    // counters are saved, so it uses up no showing.
    if (!params || params->Count() != 1 || !params->operator[](0) ||
        !params->operator[](0)->HasValue_string())
      continue;
    // Saved before the popup opens, so a document that then fails to load also counts as shown and
    // cannot come back on each visit beyond its counter.
    CrossSessionData::SaveServerInfoPopupShowingCnt(profileId, key, count + 1);
    CrossSessionData::SaveServerInfoPopupShowingTime(profileId, key, now);
    std::string xml = params->operator[](0)->Value_string();
    auto* popup = uiManager->Open<ServerInfoPopupScreen>();
    if (!popup) return false;
    // Added before Init, because a failed Init closes the popup and `next` must already hang on
    // that closing for the chain to go on.
    popup->OnClosed += {this, [next]() mutable { next.Fire(); }};
    if (!popup->Init(xml)) {
      // A document not fit to be shown is skipped: the popup closes and the chain goes on.
      popup->CloseScreen();
    }
    return true;
  }
  return false;
}
