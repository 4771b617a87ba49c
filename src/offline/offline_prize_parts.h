#pragma once

// The parts that the offline prizes are put together from: lists of wild cards, prize boxes,
// prize cars, consumables, coupons and car boosters, one entry for each value given, in that order.

#include <cstdint>
#include <initializer_list>
#include <optional>
#include <utility>

#include "engine/runtime/containers.h"
#include "engine/runtime/object.h"
#include "wire/CarBooster.h"
#include "wire/Consumable.h"
#include "wire/Coupon.h"
#include "wire/PrizeBoxType.h"
#include "wire/WildCardType.h"

namespace wire {
class PrizeCar;
class PrizeCarBooster;
class PrizeConsumable;
class PrizeCoupon;
class PrizePrizeBox;
class WildCard;
}  // namespace wire

namespace wire {
class Prize;
}  // namespace wire

namespace OfflinePrizeParts {

// A prize of only cash, or of only gold.
Ptr<wire::Prize> FundsPrize(int32_t amount);
Ptr<wire::Prize> PremiumFundsPrize(int32_t amount);

Ptr<List<Ptr<wire::WildCard>>> WildCards(std::initializer_list<wire::WildCardType> types);
Ptr<List<Ptr<wire::PrizePrizeBox>>> PrizeBoxes(std::initializer_list<wire::PrizeBoxType> types);
// One prize car; the potential rank only when given.
Ptr<List<Ptr<wire::PrizeCar>>> PrizeCars(int32_t carId,
                                         std::optional<int32_t> potentialRank = std::nullopt);
// Each consumable with its amount.
Ptr<List<Ptr<wire::PrizeConsumable>>> Consumables(
    std::initializer_list<std::pair<wire::Consumable, int32_t>> entries);
// Each coupon with its amount.
Ptr<List<Ptr<wire::PrizeCoupon>>> Coupons(
    std::initializer_list<std::pair<wire::Coupon, int32_t>> entries);
Ptr<List<Ptr<wire::PrizeCarBooster>>> CarBoosters(std::initializer_list<wire::CarBooster> types);

}  // namespace OfflinePrizeParts
