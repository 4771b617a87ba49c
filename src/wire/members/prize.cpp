/*
 * Decides whether a prize counts as a win, testing funds first and then each list through one
 * helper until something is found.
 */
#include "wire/Prize.h"

namespace wire {

namespace {

template <class L>
bool HoldsAny(bool set, const L& list) {
  // The flag alone is not enough: a set field may still hold a null or empty list.
  return set && list && !list->empty();
}

}  // namespace

bool Prize::WonSomething() const {
  return (HasFunds() && Funds() > 0) || HoldsAny(HasCards(), Cards()) ||
         HoldsAny(HasWildCards(), WildCards()) || HoldsAny(HasCoupons(), Coupons()) ||
         HoldsAny(HasConsumables(), Consumables()) || HoldsAny(HasBlueprints(), Blueprints()) ||
         HoldsAny(HasBlueprintImprovers(), BlueprintImprovers()) ||
         HoldsAny(HasPrizeCars(), PrizeCars());
}

}  // namespace wire
