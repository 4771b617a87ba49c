/*
 * Passes an arriving catalogue to its two consumers and groups its unique goods by kind.
 * GoodsArrived updates the shop's list first and the storage second, and the storage's Update
 * refills the map that GetUniqueGoodByType reads.
 */
#include "shop/goods/purchase_goods_storage.h"

#include "core/injector.h"
#include "net/requests/response_handler.h"
#include "shop/goods/shop_goods_keeper.h"
#include "shop/goods/shop_scroll_manager.h"
#include "wire/PurchaseGood.h"
#include "wire/PurchaseGoods.h"
#include "wire/UniqueGoodType.h"

REFLECT(PurchaseGoodsStorage, Object);
SERVICE(PurchaseGoodsStorage)

REFLECT(ShopGoodsKeeper, GoodsKeeper);
SERVICE(ShopGoodsKeeper)

void ShopGoodsKeeper::GoodsArrived(const Ptr<wire::PurchaseGoods>& goods) {
  DependencyInjector::Resolve<ShopScrollManager>()->UpdateGoods(goods);
  DependencyInjector::Resolve<PurchaseGoodsStorage>()->Update(goods);
}

PurchaseGoodsStorage::PurchaseGoodsStorage() = default;
PurchaseGoodsStorage::~PurchaseGoodsStorage() = default;

void PurchaseGoodsStorage::Update(const Ptr<wire::PurchaseGoods>& goods) {
  purchaseGoods_ = goods;
  if (!goods) return;
  // Starts from an empty map, so a kind that the new catalogue lacks is no longer found. A
  // catalogue without a goods list leaves the map present but empty.
  UniqueGoods.emplace();
  if (!goods->Goods()) return;
  for (const auto& good : *goods->Goods()) {
    if (!good || good->UniqueGoodType() == wire::UniqueGoodType::NONE) continue;
    (*UniqueGoods)[good->UniqueGoodType()].push_back(good);
  }
}

Ptr<wire::PurchaseGood> PurchaseGoodsStorage::GetUniqueGoodByType(wire::UniqueGoodType type) const {
  if (!UniqueGoods) return nullptr;
  auto it = UniqueGoods->find(type);
  return it == UniqueGoods->end() || it->second.empty() ? nullptr : it->second.front();
}
