// The goods catalogue's unique goods (race pass, emoji pack, extended storage ...): the first
// good of each kind, in catalogue order. A null catalogue keeps the previous ones. A service;
// main thread only.
#pragma once

#include <map>
#include <optional>
#include <vector>

#include "core/injector.h"
#include "engine/runtime/containers.h"
#include "engine/runtime/object.h"
#include "engine/runtime/reflection.h"
#include "wire/UniqueGoodType.h"
#include "wire/wire_fwd.h"

class PurchaseGoodsStorage : public Object {
  REFLECTED;

 public:
  PurchaseGoodsStorage();
  ~PurchaseGoodsStorage() override;

  void Update(const Ptr<wire::PurchaseGoods>& goods);
  // Null when the kind has no good or no catalogue has arrived.
  Ptr<wire::PurchaseGood> GetUniqueGoodByType(wire::UniqueGoodType type) const;

  // The goods of each unique kind, in catalogue order; absent until the first catalogue.
  std::optional<std::map<wire::UniqueGoodType, std::vector<Ptr<wire::PurchaseGood>>>> UniqueGoods;

 private:
  Ptr<wire::PurchaseGoods> purchaseGoods_;
};
