// Prize boxes: buying them with in-game currency, opening the unopened boxes that the server
// keeps in the profile and showing what came out, the pending car-series award and the
// box-ready popups, and the display label of each box type. A service; main thread only.
//
// IsPrizeInProgress is set from the moment OpenFirstClosedPrizeBox finds a box until its
// opening flow ends; the ticker queue holds its banners meanwhile.
//
// A box whose opening the server refused stays in the profile, but the opening flows and the
// box-ready popups pass over it for as long as the same profile is active: otherwise every
// later claim would try it again first, and the box-ready popup would come back with the
// server's refusal after every close.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "core/injector.h"
#include "engine/runtime/containers.h"
#include "engine/runtime/delegate.h"
#include "engine/runtime/object.h"
#include "engine/runtime/reflection.h"
#include "net/async_client.h"
#include "ui/screens/input_lock.h"
#include "wire/PrizeBoxState.h"
#include "wire/PrizeRouletteSector.h"
#include "wire/wire_fwd.h"

class Client;
class RewardPrize;
class Settings;
class UIManager;

// What a pick of a special prize card gave, as the box opener leaves it for the service to
// decide on the roulette.
struct SpecialPrizeOutcome {
  bool RouletteWon = false;
  wire::PrizeRouletteSector WonRouletteSector{};
  // The first collected reward, or null when nothing could be collected.
  Ptr<RewardPrize> PickedPrize;
  // What the award names in full: the first item of its full prize, else its first pending
  // storage item, else an empty reward.
  Ptr<RewardPrize> FullPrize;
  // Shown on the roulette: the picked prize, or the full prize when nothing was collected.
  Ptr<RewardPrize> RoulettePrize;
  // The special prize did not fit fully into storage.
  bool NotEnoughStorage = false;
  // The award's full prize, whose kits and boosters the shortage tickers name.
  Ptr<wire::Prize> fullAward;
  // With the roulette won: the cash and gold the top bar keeps showing until its wheel has
  // stopped, the wallet before the roulette's prize that the answer has already paid.
  std::optional<std::pair<int64_t, int64_t>> HeldWallet;
};

class PrizeBoxManager : public Object {
  REFLECTED;

 public:
  static constexpr const char* DefaultCarSerieNameLocalizationKey = "lblCarSeriesFinished";

  PrizeBoxManager();
  ~PrizeBoxManager() override;

  bool IsPrizeInProgress = false;

  // Sends the purchase of one box offer; onSuccess runs once the answer has been applied.
  virtual void PurchasePrizeBox(const Ptr<wire::PurchasePrizeBox>& prizeBox,
                                wire::PurchaseSource source, Callback<> onSuccess,
                                Callback<Failure> onFailure);
  // Opens a box on the server; the success callback gets the id and type that were passed in.
  // The special slot index is sent only for a special prize.
  virtual void GetPrizeBox(
      int32_t prizeBoxId, wire::PrizeBoxType boxType, int32_t specialPrizeBoxSlotIdx,
      bool isSpecialPrize,
      Callback<int32_t, wire::PrizeBoxType, Ptr<wire::PrizeBoxResponse>> onSuccess,
      Callback<Failure> onFailure);
  // Sends the pick of a special prize card (its slot index) and hands over what it gave; the
  // limit-exceeded tickers of a prize that did not fit are queued first. A refusal takes the
  // general road (its alert tells the player), then `onRefused` runs.
  void PickSpecialPrize(int32_t prizeBoxId, wire::PrizeBoxType boxType, int32_t slotIdx,
                        Callback<SpecialPrizeOutcome> onPicked, Callback<Failure> onRefused = {});
  // The outcome of a pick's answer.
  static SpecialPrizeOutcome ReadSpecialPrize(const Ptr<wire::PrizeBoxResponse>& response);
  // Queues the limit-exceeded tickers of a short pick: the full prize's kits and boosters when
  // nothing was collected, else the picked kit or booster.
  static void ShowStorageTickers(const SpecialPrizeOutcome& outcome);
  // The first box of the profile's list that is not null, or null.
  Ptr<wire::PrizeBox> GetFirstClosedPrizeBox() const;
  // The first closed box that the server has not refused to open in this profile, or null.
  Ptr<wire::PrizeBox> GetFirstBoxToOpen() const;
  // Opens and shows the first closed box; onClosed (may be null) runs when the flow ends, or at
  // once when there is no box. The input lock, when given, is released when the opener is up.
  void OpenFirstClosedPrizeBox(bool closePreviousScreen, Callback<> onClosed,
                               Ptr<InputLock> inputLock);
  // Shows the box opener for a box and its rewards (null: the opener asks for them itself).
  void ShowBoxRewards(int32_t prizeBoxId, wire::PrizeBoxType prizeBoxType,
                      Ptr<List<Ptr<RewardPrize>>> rewardPrizes, bool closePreviousScreen,
                      Callback<> onClosed, Ptr<InputLock> inputLock);
  // Shows the pending car-series award, then one box-ready popup per unopened box; onClosed
  // runs when nothing is left to show.
  void ShowCarSeriesReward(Callback<> onClosed);

  std::string GetPrizeBoxLabelLocalized(wire::PrizeBoxType type) const;
  // The label as notifications word it.
  std::string GetPrizeBoxLabelLocalizedOriginal(wire::PrizeBoxType type) const;
  // The label's key; empty for a type without a label.
  static std::string LabelKey(wire::PrizeBoxType type);

  Inject<::Client> client{this};
  Inject<::UIManager> uiManager{this};
  Inject<::Settings> settings{this};

 private:
  // The answer that won the roulette has paid its prize already: the outcome keeps the wallet
  // before it, which the roulette's top bar shows until the wheel stops.
  void HoldWalletForRoulette(SpecialPrizeOutcome& outcome,
                             const Ptr<wire::PrizeBoxResponse>& response);
  struct SeriesOrBoxReward {
    std::string header;
    std::string body;
    Ptr<List<Ptr<RewardPrize>>> rewards;
  };
  void ShowPrizeBoxOpener(int32_t prizeBoxId, wire::PrizeBoxType prizeBoxType,
                          const Ptr<wire::PrizeBoxResponse>& response, bool closePreviousScreen,
                          Callback<> onClosed, Ptr<InputLock> inputLock);
  void RewardOnClose(bool closePreviousScreen, Callback<> onClosed,
                     const SpecialPrizeOutcome& outcome);
  void RuletOnClose(bool closePreviousScreen, Callback<> onClosed);
  SeriesOrBoxReward GetCarSeriesOrPrizeBoxRewardPrizes();
  SeriesOrBoxReward GetCarSerieRewardPrizes();
  SeriesOrBoxReward GetPrizeBoxRewardPrizes();
  void HandleOverflowConsumables(const Ptr<wire::PrizeAwardResult>& award);
  void HandleOverflowCarBoosters(const Ptr<wire::PrizeAwardResult>& award);
  void ClearCarSeriesRecord();
  bool WasRefused(const wire::PrizeBox& box) const;
  void RememberRefusal(const wire::PrizeBox& box);

  // The boxes the server refused to open, by id and state, in the profile of refusedProfileId_.
  std::vector<std::pair<int32_t, wire::PrizeBoxState>> refused_;
  int64_t refusedProfileId_ = 0;
  // What the open box opener's pick gave, handed to RewardOnClose when it closes.
  SpecialPrizeOutcome openerOutcome_;
};
