// Where the shop's goods that an answer carries go: the shop above the network keeps them. An
// abstract service: the creation table names the shop's answer, and a test puts its own in
// with DependencyInjector::ReplaceComponent. Main thread only.
#pragma once

#include "engine/runtime/object.h"
#include "engine/runtime/reflection.h"
#include "wire/wire_fwd.h"

class GoodsKeeper : public Object {
  REFLECTED;

 public:
  virtual void GoodsArrived(const Ptr<wire::PurchaseGoods>& goods) = 0;
};
