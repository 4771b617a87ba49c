#include "shop/goods/purchase_goods_storage.h"

#include "wire/PurchaseGood.h"
#include "wire/PurchaseGoods.h"
#include "wire/UniqueGoodType.h"

REFLECT(PurchaseGoodsStorage, Object);
SERVICE(PurchaseGoodsStorage)

PurchaseGoodsStorage::PurchaseGoodsStorage() = default;
PurchaseGoodsStorage::~PurchaseGoodsStorage() = default;

void PurchaseGoodsStorage::Update(const Ptr<wire::PurchaseGoods>& goods) {
  purchaseGoods_ = goods;
  if (!goods) return;
  uniqueGoods_.clear();
  hasUniqueGoods_ = true;
  if (!goods->Goods()) return;
  for (const auto& good : *goods->Goods()) {
    if (!good || good->UniqueGoodType() == wire::UniqueGoodType::NONE) continue;
    uniqueGoods_[static_cast<int32_t>(good->UniqueGoodType())].push_back(good);
  }
}

Ptr<wire::PurchaseGood> PurchaseGoodsStorage::GetUniqueGoodByType(wire::UniqueGoodType type) const {
  if (!hasUniqueGoods_) return nullptr;
  auto it = uniqueGoods_.find(static_cast<int32_t>(type));
  return it == uniqueGoods_.end() || it->second.empty() ? nullptr : it->second.front();
}
