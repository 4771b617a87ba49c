// Prize boxes in offline mode: a bought box joins the player's boxes at once (its price taken),
// and opening a box answers locally with cash, gold and kits by the box's type, paid into the
// account; a basic box also holds a nitro kit for the current car while it has no nitro. A box
// with a special prize stays for its pick, which pays the special prize.
#pragma once

#include <cstdint>

#include "rewards/prize_boxes/prize_box_manager.h"

class OfflinePrizeBoxManager : public PrizeBoxManager {
  REFLECTED;

 public:
  void PurchasePrizeBox(const Ptr<wire::PurchasePrizeBox>& prizeBox, wire::PurchaseSource source,
                        Callback<> onSuccess, Callback<Failure> onFailure) override;
  void GetPrizeBox(int32_t prizeBoxId, wire::PrizeBoxType boxType, int32_t specialPrizeBoxSlotIdx,
                   bool isSpecialPrize,
                   Callback<int32_t, wire::PrizeBoxType, Ptr<wire::PrizeBoxResponse>> onSuccess,
                   Callback<Failure> onFailure) override;

  // What a box of the type holds offline.
  static Ptr<wire::Prize> ContentsOf(wire::PrizeBoxType type);
  // The special prize of a pick.
  static Ptr<wire::Prize> SpecialPrizeOf(wire::PrizeBoxType type);
};
