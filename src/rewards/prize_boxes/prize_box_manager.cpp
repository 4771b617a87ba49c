/*
 * Buys prize boxes, opens them on the server and leads the player through the screens that show
 * what was won. An opening runs from OpenFirstClosedPrizeBox to ShowBoxRewards, then to
 * RewardOnClose when the opener closes, and ends in RuletOnClose, with a roulette in between if
 * one was won. The caller's onClosed and input lock travel along this chain, and the branches that
 * stop early must unlock and fire them too. IsPrizeInProgress spans the whole chain,
 * openerOutcome_ carries the special pick from the opener to its closing, and refused_ keeps a box
 * the server turned down from being tried again. ShowCarSeriesReward is a separate loop that
 * announces a series award first and then waiting boxes.
 */
#include "rewards/prize_boxes/prize_box_manager.h"

#include <algorithm>
#include <utility>

#include "core/log.h"
#include "engine/runtime/format.h"
#include "net/client.h"
#include "player/player_cars.h"
#include "player/profile.h"
#include "player/settings.h"
#include "rewards/prize_boxes/box_reward_controller.h"
#include "rewards/prize_boxes/rulet_controller.h"
#include "rewards/prizes/prize_extention.h"
#include "rewards/prizes/reward_prize.h"
#include "rewards/views/multi_reward_popup_screen.h"
#include "services/analytics/funnel_analytics.h"
#include "social/tickers/tickers_helper.h"
#include "social/tickers/tickers_manager.h"
#include "tutorial/tutorials_manager.h"
#include "ui/screens/screen_controller.h"
#include "ui/screens/ui_manager.h"
#include "ui/text/localization.h"
#include "ui/widgets/chain.h"
#include "wire/CarSeriesSeriePrizeData.h"
#include "wire/InventoryItem.h"
#include "wire/Prize.h"
#include "wire/PrizeAwardResult.h"
#include "wire/PrizeBox.h"
#include "wire/PrizeBoxRequest.h"
#include "wire/PrizeBoxResponse.h"
#include "wire/PrizeBoxState.h"
#include "wire/PrizeBoxType.h"
#include "wire/PrizeCarBooster.h"
#include "wire/PrizeConsumable.h"
#include "wire/PrizePrizeBox.h"
#include "wire/PrizeSource.h"
#include "wire/Profile.h"
#include "wire/PurchasePrizeBox.h"
#include "wire/PurchasePrizeBoxRequest.h"
#include "wire/PurchasePrizeBoxResponse.h"

REFLECT(PrizeBoxManager, Object);
SERVICE(PrizeBoxManager)

PrizeBoxManager::PrizeBoxManager() = default;
PrizeBoxManager::~PrizeBoxManager() = default;

std::string PrizeBoxManager::LabelKey(wire::PrizeBoxType type) {
  switch (type) {
    case wire::PrizeBoxType::BASIC:
      return "labelCrateNameBasic";
    case wire::PrizeBoxType::PRO:
      return "labelCrateNamePro";
    case wire::PrizeBoxType::ELITE:
      return "labelCrateNameElite";
  }
  // Reached for a value outside the three cases. The two label getters turn the empty key into an
  // empty text instead of looking it up.
  return {};
}

std::string PrizeBoxManager::GetPrizeBoxLabelLocalized(wire::PrizeBoxType type) const {
  auto key = LabelKey(type);
  return key.empty() ? std::string() : Localize(key);
}

std::string PrizeBoxManager::GetPrizeBoxLabelLocalizedOriginal(wire::PrizeBoxType type) const {
  auto key = LabelKey(type);
  // The notification text has its own key: PRO gives "labelCrateNamePro_Notif".
  return key.empty() ? std::string() : Localize(key + "_Notif");
}

void PrizeBoxManager::PurchasePrizeBox(const Ptr<wire::PurchasePrizeBox>& prizeBox,
                                       wire::PurchaseSource source, Callback<> onSuccess,
                                       Callback<Failure> onFailure) {
  auto request = New<wire::PurchasePrizeBoxRequest>();
  request->SetPrizeBox(prizeBox);
  request->SetSource(source);
  // The response is not passed on; the caller only learns that the purchase went through. A
  // failure goes to the caller's callback as it is.
  client->Send<wire::PurchasePrizeBoxResponse>(
      wire::Operation::PRIZE_BOX_PURCHASE, request,
      {{Keep{this}, [onSuccess](const Ptr<wire::PurchasePrizeBoxResponse>&) { onSuccess.Fire(); }}},
      std::move(onFailure));
}

// Serves both the first opening of a box and the later special pick, which use the same operation
// and differ only in the slot index.
void PrizeBoxManager::GetPrizeBox(
    int32_t prizeBoxId, wire::PrizeBoxType boxType, int32_t specialPrizeBoxSlotIdx,
    bool isSpecialPrize,
    Callback<int32_t, wire::PrizeBoxType, Ptr<wire::PrizeBoxResponse>> onSuccess,
    Callback<Failure> onFailure) {
  auto request = New<wire::PrizeBoxRequest>();
  const auto& profile = settings->Profile();
  // The car id is optional: without a profile or a current car the request goes out without it.
  if (profile && profile->PlayerCars) {
    if (auto car = profile->PlayerCars->CurrentCar()) request->SetPlayerCarId(car->Id());
  }
  request->SetId(prizeBoxId);
  // Sent only for a special pick, so the 0 that a plain opening passes as its slot never reaches
  // the request.
  if (isSpecialPrize) request->SetSpecialPrizeSlotIndex(specialPrizeBoxSlotIdx);
  client->Send<wire::PrizeBoxResponse>(
      wire::Operation::PRIZE_BOX_OPEN, request,
      {{Keep{this},
        [onSuccess, prizeBoxId, boxType](const Ptr<wire::PrizeBoxResponse>& response) {
          // Id and type are the ones asked for, captured with the request rather than read from
          // the response.
          onSuccess.Fire(prizeBoxId, boxType, response);
        }}},
      std::move(onFailure));
}

void PrizeBoxManager::PickSpecialPrize(int32_t prizeBoxId, wire::PrizeBoxType boxType,
                                       int32_t slotIdx, Callback<SpecialPrizeOutcome> onPicked,
                                       Callback<Failure> onRefused) {
  GetPrizeBox(
      prizeBoxId, boxType, slotIdx, true,
      {{Keep{this},
        [this, onPicked](int32_t, wire::PrizeBoxType, Ptr<wire::PrizeBoxResponse> response) {
          SpecialPrizeOutcome outcome = ReadSpecialPrize(response);
          // The wallet must be worked out before onPicked fires, because the outcome handed over
          // there is what RewardOnClose later reads.
          if (outcome.RouletteWon) HoldWalletForRoulette(outcome, response);
          onPicked.Fire(outcome);
        }}},
      std::move(onRefused));
}

// Works out the balance to show until the roulette has revealed the prize. The profile already
// contains the winnings, so they are subtracted again: 1500 funds with a collected prize of 500
// gives a held 1000, and premium funds are treated the same way.
void PrizeBoxManager::HoldWalletForRoulette(SpecialPrizeOutcome& outcome,
                                            const Ptr<wire::PrizeBoxResponse>& response) {
  const Ptr<::Profile>& profile = settings ? settings->Profile() : nullptr;
  // HeldWallet stays unset here, and RewardOnClose then leaves the roulette's wallet alone.
  if (!profile) return;
  const auto& award = response ? response->AwardResult() : nullptr;
  // The collected prize is used, not the full one. Without a prize nothing is subtracted.
  const Ptr<wire::Prize>& prize = award ? award->CollectedPrize() : nullptr;
  const int64_t cash = profile->Funds() - (prize ? prize->Funds() : 0);
  const int64_t gold = profile->PremiumFunds() - (prize ? prize->PremiumFunds() : 0);
  outcome.HeldWallet = std::make_pair(cash, gold);
}

// Compares what was won (FullPrize) with what was actually credited (PickedPrize), so that the
// roulette and the storage tickers can tell when part of a prize did not fit. A null response
// gives a default outcome.
SpecialPrizeOutcome PrizeBoxManager::ReadSpecialPrize(const Ptr<wire::PrizeBoxResponse>& response) {
  SpecialPrizeOutcome outcome;
  if (!response) return outcome;
  outcome.RouletteWon = response->HasWonRouletteSector();
  if (outcome.RouletteWon) outcome.WonRouletteSector = response->WonRouletteSector();
  const auto& award = response->AwardResult();
  auto collected = PrizeExtention::ToRewardPrizes(award, nullptr);

  if (award && award->FullPrize()) {
    auto full = PrizeExtention::ToRewardPrizes(award->FullPrize(), nullptr);
    if (!full->empty()) outcome.FullPrize = (*full)[0];
  }
  // When the full prize gives no entry, the first pending inventory item stands for what was won.
  if (!outcome.FullPrize && award && award->PendingInventoryItems() &&
      !award->PendingInventoryItems()->empty())
    outcome.FullPrize = PrizeExtention::ToRewardPrize((*award->PendingInventoryItems())[0]);
  // A blank prize as the last resort keeps FullPrize non-null for the amount comparison and for
  // the roulette below.
  if (!outcome.FullPrize) outcome.FullPrize = New<RewardPrize>();

  // The raw award is kept as well, because ShowStorageTickers needs its consumable and booster
  // lists when nothing was picked.
  if (award) outcome.fullAward = award->FullPrize();
  if (collected->empty()) {
    // Nothing fitted: the roulette shows what was won.
    outcome.NotEnoughStorage = true;
    outcome.RoulettePrize = outcome.FullPrize;
    return outcome;
  }
  outcome.PickedPrize = (*collected)[0];
  outcome.RoulettePrize = outcome.PickedPrize;
  int32_t got = PrizeExtention::GetBoostersOrConsumablesAmount(outcome.PickedPrize);
  int32_t won = PrizeExtention::GetBoostersOrConsumablesAmount(outcome.FullPrize);
  // With 5 won and 3 credited, 3 < 5 reports missing storage; 5 of 5 does not. An amount of 0
  // reports it whatever was won.
  outcome.NotEnoughStorage = got == 0 || got < won;
  return outcome;
}

void PrizeBoxManager::ShowStorageTickers(const SpecialPrizeOutcome& outcome) {
  if (!outcome.NotEnoughStorage) return;
  // No picked prize means nothing was credited, so the tickers are built from the full award and
  // both kinds may appear.
  if (!outcome.PickedPrize) {
    if (const auto& full = outcome.fullAward) {
      if (full->Consumables()) TickersHelper::ShowTickerForOverflowConsumables(full->Consumables());
      if (full->CarBoosters()) TickersHelper::ShowTickerForOverflowBoosters(full->CarBoosters());
    }
    return;
  }
  // Part of the prize was credited, so one ticker names that item. Prizes that are neither
  // consumables nor boosters get none.
  const auto& item = outcome.PickedPrize->PrizeItem;
  if (auto consumable = Cast<wire::PrizeConsumable>(item))
    TickersHelper::ShowTickerForOverflowConsumables(
        std::vector<wire::Consumable>{consumable->Consumable()});
  else if (auto booster = Cast<wire::PrizeCarBooster>(item))
    TickersHelper::ShowTickerForOverflowBoosters(
        std::vector<wire::CarBooster>{booster->CarBooster()});
}

// Returns the first non-null entry whatever its state, refused boxes included. GetFirstBoxToOpen
// is the variant that passes over refusals.
Ptr<wire::PrizeBox> PrizeBoxManager::GetFirstClosedPrizeBox() const {
  const auto& profile = settings->Profile();
  if (!profile || !profile->Thrift()) return nullptr;
  const auto& boxes = profile->Thrift()->Prizeboxes();
  if (!boxes) return nullptr;
  for (const auto& box : *boxes)
    if (box) return box;
  return nullptr;
}

Ptr<wire::PrizeBox> PrizeBoxManager::GetFirstBoxToOpen() const {
  const auto& profile = settings->Profile();
  if (!profile || !profile->Thrift()) return nullptr;
  const auto& boxes = profile->Thrift()->Prizeboxes();
  if (!boxes) return nullptr;
  for (const auto& box : *boxes)
    if (box && !WasRefused(*box)) return box;
  return nullptr;
}

// A refusal is matched on id and state together, so a box refused as NEW gets another try once its
// state is SPECIAL. The empty check comes first, which spares the profile lookup in the usual
// case. Callers must have made sure that a profile exists.
bool PrizeBoxManager::WasRefused(const wire::PrizeBox& box) const {
  if (refused_.empty() || refusedProfileId_ != settings->Profile()->Id()) return false;
  return std::find(refused_.begin(), refused_.end(), std::pair{box.Id(), box.State()}) !=
         refused_.end();
}

void PrizeBoxManager::RememberRefusal(const wire::PrizeBox& box) {
  // Refusals belong to one profile. The first refusal under another profile drops the old list,
  // since the same box id could mean a different box there.
  if (refusedProfileId_ != settings->Profile()->Id()) {
    refused_.clear();
    refusedProfileId_ = settings->Profile()->Id();
  }
  refused_.emplace_back(box.Id(), box.State());
}

void PrizeBoxManager::OpenFirstClosedPrizeBox(bool closePreviousScreen, Callback<> onClosed,
                                              Ptr<InputLock> inputLock) {
  auto box = GetFirstBoxToOpen();
  if (!box) {
    // Nothing to open: the caller's lock must not stay held.
    if (inputLock) inputLock->Unlock();
    onClosed.Fire();
    return;
  }
  // Set before the request so that the wait for the server counts as part of the opening. It is
  // cleared in RuletOnClose, or below when the flow ends without an opener.
  IsPrizeInProgress = true;
  switch (box->State()) {
    // A SPECIAL box needs no request now: only its special pick is left. The rewards are null, and
    // ShowBoxRewards still opens the screen because it finds the SPECIAL state in the profile.
    case wire::PrizeBoxState::SPECIAL:
      ShowBoxRewards(box->Id(), box->Type(), nullptr, closePreviousScreen, std::move(onClosed),
                     std::move(inputLock));
      return;
    // A NEW box has to be opened on the server first; the opener comes up with the rewards from
    // the answer. The lock is held during that wait.
    case wire::PrizeBoxState::NEW:
      GetPrizeBox(box->Id(), box->Type(), 0, false,
                  {{Keep{this},
                    [this, closePreviousScreen, onClosed, inputLock](
                        int32_t id, wire::PrizeBoxType type, Ptr<wire::PrizeBoxResponse> response) {
                      ShowPrizeBoxOpener(id, type, response, closePreviousScreen, onClosed,
                                         inputLock);
                    }}},
                  {{Keep{this}, [this, box, onClosed, inputLock](Failure) {
                      // The opener never comes up: end the flow so tickers and input come back,
                      // and let the caller go on (a reward popup would otherwise wait for this
                      // box for good). The box stays in the profile, passed over from now on.
                      RememberRefusal(*box);
                      // The refusal is recorded and the flag cleared before onClosed fires,
                      // because the caller may start the next opening from that callback.
                      // Otherwise it would get the same box again, and the flag of the new opening
                      // would be wiped.
                      IsPrizeInProgress = false;
                      if (inputLock) inputLock->Unlock();
                      if (DependencyInjector::Has<TickersManager>())
                        DependencyInjector::Resolve<TickersManager>()->CheckAndShowNextTicker();
                      onClosed.Fire();
                    }}});
      return;
  }
  // A box in any other state is not opened, but the flow still ends properly: flag cleared, lock
  // released, caller told.
  IsPrizeInProgress = false;
  if (inputLock) inputLock->Unlock();
  onClosed.Fire();
}

void PrizeBoxManager::ShowPrizeBoxOpener(int32_t prizeBoxId, wire::PrizeBoxType prizeBoxType,
                                         const Ptr<wire::PrizeBoxResponse>& response,
                                         bool closePreviousScreen, Callback<> onClosed,
                                         Ptr<InputLock> inputLock) {
  // Stays null without a response, which ShowBoxRewards treats like an empty list.
  Ptr<List<Ptr<RewardPrize>>> rewards;
  if (response) rewards = PrizeExtention::ToRewardPrizes(response->AwardResult(), nullptr);
  ShowBoxRewards(prizeBoxId, prizeBoxType, rewards, closePreviousScreen, std::move(onClosed),
                 std::move(inputLock));
}

void PrizeBoxManager::ShowBoxRewards(int32_t prizeBoxId, wire::PrizeBoxType prizeBoxType,
                                     Ptr<List<Ptr<RewardPrize>>> rewardPrizes,
                                     bool closePreviousScreen, Callback<> onClosed,
                                     Ptr<InputLock> inputLock) {
  Log::InfoFormat("Box {0} ({1}): {2} rewards to show", prizeBoxId, LabelKey(prizeBoxType),
                  rewardPrizes ? rewardPrizes->Count() : 0);
  // An opening that gave nothing to show and leaves no special pick has no opener: a chest
  // that gives nothing on a tap would only hold the player up.
  bool special = false;
  // The state is read from the profile again by id, because it may differ from the one the box had
  // when the opening began: a box that was NEW can have a special pick left now.
  if (const auto& profile = settings ? settings->Profile() : nullptr)
    for (const auto& box : *profile->PrizeBoxes())
      if (box && box->Id() == prizeBoxId && box->State() == wire::PrizeBoxState::SPECIAL)
        special = true;
  // A box with no rewards still gets the opener if it is SPECIAL. An empty list for a box that is
  // not SPECIAL skips it.
  bool nothing = !special && (!rewardPrizes || rewardPrizes->empty());
  UIManager* ui = uiManager.get();
  BoxRewardController* opener = nullptr;
  if (ui && !nothing && !ui->DoesScreenExist<BoxRewardController>())
    opener = ui->Open<BoxRewardController>();
  // Also reached when there is no UI manager, an opener already exists or the screen fails to
  // open. Going on through RewardOnClose with a blank outcome clears the progress flag and calls
  // the caller back.
  if (!opener) {
    if (inputLock) inputLock->Unlock();
    RewardOnClose(closePreviousScreen, std::move(onClosed), SpecialPrizeOutcome{});
    return;
  }
  // The started callback goes through this reference and checks it, since the screen may be gone
  // by the time it runs.
  Ref<BoxRewardController> shown(opener);
  // Reset for each opening; otherwise a roulette won in an earlier box would play again after a
  // box where nothing was picked.
  openerOutcome_ = SpecialPrizeOutcome{};
  opener->Picked += {Keep{this}, [this](SpecialPrizeOutcome outcome) { openerOutcome_ = outcome; }};
  opener->OnStarted += {Keep{this}, [shown, inputLock, prizeBoxId, prizeBoxType, rewardPrizes] {
                          // Unlocked before the screen is checked, so input returns even if the
                          // opener has gone.
                          if (inputLock) inputLock->Unlock();
                          if (BoxRewardController* o = shown.get())
                            o->Init(prizeBoxId, prizeBoxType, rewardPrizes);
                        }};
  // The outcome is read when the screen closes, not captured now, because the pick is made in
  // between.
  opener->OnClosed += {Keep{this}, [this, closePreviousScreen, onClosed] {
                         RewardOnClose(closePreviousScreen, onClosed, openerOutcome_);
                       }};
}

// Plays the roulette if the special pick won one, otherwise goes straight to the end of the flow.
// The same happens when the roulette screen cannot be opened, so the caller is not left waiting.
void PrizeBoxManager::RewardOnClose(bool closePreviousScreen, Callback<> onClosed,
                                    const SpecialPrizeOutcome& outcome) {
  RuletController* roulette =
      outcome.RouletteWon && uiManager ? uiManager->Open<RuletController>() : nullptr;
  if (roulette) {
    // The opening has shown the top bar with the paid wallet: it goes back at once.
    if (outcome.HeldWallet)
      roulette->HoldWallet(outcome.HeldWallet->first, outcome.HeldWallet->second);
    Ref<RuletController> shown(roulette);
    // The outcome is captured by copy: the parameter may refer to openerOutcome_, which the next
    // opening resets.
    roulette->OnStarted +=
        {Keep{this}, [shown, outcome] {
           if (RuletController* r = shown.get())
             r->Init(outcome.RoulettePrize, outcome.WonRouletteSector, outcome.NotEnoughStorage);
         }};
    roulette->OnClosed += {Keep{this}, [this, closePreviousScreen, onClosed] {
                             RuletOnClose(closePreviousScreen, onClosed);
                           }};
  } else {
    RuletOnClose(closePreviousScreen, std::move(onClosed));
  }
  // Sent when the chest is done, without waiting for a roulette that was just opened.
  if (DependencyInjector::Resolve<TutorialsManager>()->IsTutorialActiveByType(
          wire::TutorialType::UPGRADE_NITRO))
    UpgradeFunnelAnalytics::SendTutorChestClosed();
}

void PrizeBoxManager::RuletOnClose(bool closePreviousScreen, Callback<> onClosed) {
  // Cleared before the tickers and the callback, since onClosed may start the next opening, which
  // sets the flag again.
  IsPrizeInProgress = false;
  // Nothing waits before the tickers service exists.
  if (DependencyInjector::Has<TickersManager>())
    DependencyInjector::Resolve<TickersManager>()->CheckAndShowNextTicker();
  // A callback takes precedence: the caller then closes its own screen, and closePreviousScreen is
  // ignored. The flag only counts when no callback was given.
  if (onClosed) {
    onClosed.Fire();
    return;
  }
  if (closePreviousScreen && uiManager) {
    if (auto* screen = uiManager->ActiveScreen()) screen->CloseScreen();
  }
}

// Shows one popup for a series award or a waiting box, then calls itself when that popup closes.
// The loop ends, and onClosed fires, once neither is left or a popup cannot be shown. Refused
// boxes do not count as waiting, so they cannot keep it going.
void PrizeBoxManager::ShowCarSeriesReward(Callback<> onClosed) {
  const auto& profile = settings->Profile();
  auto series = profile ? profile->CarSeriesSeriePrizeData : nullptr;
  bool seriesAward = series && series->HasSeriePrizeAwardResult();
  if (!GetFirstBoxToOpen() && !seriesAward) {
    onClosed.Fire();
    return;
  }
  auto shown = GetCarSeriesOrPrizeBoxRewardPrizes();
  // Empty when no prize of the series award could be turned into a reward; GetCarSerieRewardPrizes
  // has then already shown the tickers and cleared the record.
  if (!shown.rewards || shown.rewards->empty()) {
    onClosed.Fire();
    return;
  }
  UIManager* ui = uiManager.get();
  if (!ui || ui->DoesScreenExist<MultiRewardPopupScreen>()) {
    // One popup at a time: the award stays for the next chance.
    onClosed.Fire();
    return;
  }
  auto* popup = ui->Open<MultiRewardPopupScreen>();
  if (!popup) {
    onClosed.Fire();
    return;
  }
  popup->Init(shown.header, shown.body, shown.rewards, false);
  // The record is cleared before the next round, or the same series award would be shown again.
  // After a box popup the next round finds the same box unless it has been opened or refused in
  // the meantime.
  ui::Chain(popup->OnClosed, Callback<>{{Keep{this}, [this, onClosed] {
                                           ClearCarSeriesRecord();
                                           ShowCarSeriesReward(onClosed);
                                         }}});
}

PrizeBoxManager::SeriesOrBoxReward PrizeBoxManager::GetCarSeriesOrPrizeBoxRewardPrizes() {
  const auto& profile = settings->Profile();
  auto series = profile ? profile->CarSeriesSeriePrizeData : nullptr;
  // A series award goes ahead of a waiting box; the box gets its turn in the next round of
  // ShowCarSeriesReward.
  if (series && series->HasSeriePrizeAwardResult()) return GetCarSerieRewardPrizes();
  return GetPrizeBoxRewardPrizes();
}

// Needs a profile with a series record, which GetCarSeriesOrPrizeBoxRewardPrizes checks before
// calling.
PrizeBoxManager::SeriesOrBoxReward PrizeBoxManager::GetCarSerieRewardPrizes() {
  const auto& series = settings->Profile()->CarSeriesSeriePrizeData;
  SeriesOrBoxReward shown;
  std::string name =
      series->HasLastFinishedCarSerieName() ? Localize(series->LastFinishedCarSerieName()) : "";
  // A record without a series name falls back to the default header instead of formatting an empty
  // name into the text.
  shown.header = name.empty() ? Localize(DefaultCarSerieNameLocalizationKey)
                              : Format(Localize("labelSeriesFinalRewardHeader"), name);
  shown.body = Localize("labelSeriesFinalRewardBody");
  auto award = series->SeriePrizeAwardResult();
  shown.rewards = PrizeExtention::ToRewardPrizes(award, nullptr);
  // With no reward to show, no popup opens whose closing would clear the record. So the overflow
  // is reported by tickers and the record cleared here; otherwise the same award would come up on
  // each later call.
  if (shown.rewards->empty()) {
    HandleOverflowConsumables(award);
    HandleOverflowCarBoosters(award);
    ClearCarSeriesRecord();
  }
  return shown;
}

PrizeBoxManager::SeriesOrBoxReward PrizeBoxManager::GetPrizeBoxRewardPrizes() {
  SeriesOrBoxReward shown;
  auto box = GetFirstBoxToOpen();
  // The rewards stay null, which the caller handles like an empty list.
  if (!box) return shown;
  bool vip = box->Source() == wire::PrizeSource::VIP_LEVEL;
  shown.header = Localize(vip ? "labelVipRewardPopupHeader" : "labelPrizeBoxReadyTitle");
  shown.body = Localize(vip ? "labelVipRewardPopupBody" : "labelPrizeBoxReadyText");
  // The popup shows the box itself as a single tile of its type, not its contents, which arrive
  // only with the server's answer to the opening.
  auto tile = New<wire::PrizePrizeBox>();
  tile->SetType(box->Type());
  shown.rewards = New<List<Ptr<RewardPrize>>>();
  shown.rewards->Add(New<RewardPrize>(tile, nullptr, false));
  return shown;
}

// Works from the full prize, because the collected one lacks what did not fit. An award without
// consumables shows nothing.
void PrizeBoxManager::HandleOverflowConsumables(const Ptr<wire::PrizeAwardResult>& award) {
  if (!award || !award->FullPrize() || !award->FullPrize()->Consumables()) return;
  TickersHelper::ShowTickerForOverflowConsumables(award->FullPrize()->Consumables());
}

void PrizeBoxManager::HandleOverflowCarBoosters(const Ptr<wire::PrizeAwardResult>& award) {
  if (!award || !award->FullPrize() || !award->FullPrize()->CarBoosters()) return;
  TickersHelper::ShowTickerForOverflowBoosters(award->FullPrize()->CarBoosters());
}

// Puts in a fresh record rather than null, so that the next check finds a record without a prize
// award.
void PrizeBoxManager::ClearCarSeriesRecord() {
  if (settings->Profile())
    settings->Profile()->CarSeriesSeriePrizeData = New<wire::CarSeriesSeriePrizeData>();
}
