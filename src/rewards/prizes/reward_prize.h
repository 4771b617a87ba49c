// One reward to show: the display item (a wire prize entry or a view wrapper), the storage item
// it became when there is one, and whether it waits for a free storage slot.
#pragma once

#include <cstdint>

#include "engine/runtime/object.h"
#include "engine/runtime/reflection.h"
#include "wire/wire_fwd.h"

class RewardPrize : public Object {
  REFLECTED;

 public:
  RewardPrize();
  RewardPrize(Ptr<Object> prizeItem, Ptr<wire::InventoryItem> inventoryItem, bool isPending);
  ~RewardPrize() override;

  Ptr<Object> PrizeItem;
  Ptr<wire::InventoryItem> InventoryItem;
  bool IsPending = false;
  // Used by the prize box opener's views.
  int32_t Index = 0;
  bool ShowFakeRoulette = false;
};
