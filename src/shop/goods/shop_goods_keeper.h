// The goods of every answer reach the shop's list and the goods storage.
#pragma once

#include "net/requests/goods_keeper.h"

class ShopGoodsKeeper : public GoodsKeeper {
  REFLECTED;

 public:
  void GoodsArrived(const Ptr<wire::PurchaseGoods>& goods) override;
};
