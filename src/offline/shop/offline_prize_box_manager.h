// Prize boxes in offline mode: a bought box joins the player's boxes at once (its price taken),
// and opening a box answers locally, as the shop's box popup describes it: cash, gold and kits
// by the box's type, a chance at a part for one of the player's cars (better parts and a better
// chance in the dearer boxes; a basic box always holds a nitro part for the current car while
// it has no nitro), and then a lucky card. The opened box stays with its special prize still to
// be picked; the pick pays gold, or, when it spins the roulette, a roulette prize of big cash,
// and the box is gone. Everything is paid into the account as it is shown.
#pragma once

#include <cstdint>

#include "rewards/prize_boxes/prize_box_manager.h"

class Profile;
class Random;

class OfflinePrizeBoxManager : public PrizeBoxManager {
  REFLECTED;

 public:
  void PurchasePrizeBox(const Ptr<wire::PurchasePrizeBox>& prizeBox, wire::PurchaseSource source,
                        Callback<> onSuccess, Callback<Failure> onFailure) override;
  void GetPrizeBox(int32_t prizeBoxId, wire::PrizeBoxType boxType, int32_t specialPrizeBoxSlotIdx,
                   bool isSpecialPrize,
                   Callback<int32_t, wire::PrizeBoxType, Ptr<wire::PrizeBoxResponse>> onSuccess,
                   Callback<Failure> onFailure) override;

  // The cash, gold and kits a box of the type always holds offline.
  static Ptr<wire::Prize> ContentsOf(wire::PrizeBoxType type);
  // What opening a box gives: its contents and, drawn from `random`, the part it may hold for
  // one of the profile's cars (a basic box's nitro part for a current car without nitro is
  // always held).
  static Ptr<wire::Prize> OpeningOf(wire::PrizeBoxType type, const Profile* profile,
                                    Random& random);
  // The chance that a lucky card spins the roulette.
  static constexpr double kRouletteChance = 0.25;
  // The special prize of a pick: gold, or the roulette's big cash when the pick spun it.
  static Ptr<wire::Prize> SpecialPrizeOf(wire::PrizeBoxType type, bool rouletteWon = false);
};
