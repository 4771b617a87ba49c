// Whether a profile can pay a price: funds, premium funds and the listed consumables against
// what the profile holds. Coupons and team-wars points are never tested. A null price or a
// null profile: a null price is always affordable, nothing is affordable without a profile.
#pragma once

#include <cstdint>

#include "engine/runtime/containers.h"
#include "engine/runtime/object.h"
#include "wire/wire_fwd.h"

class Profile;
class Settings;

#include "player/catalogue/cars.h"

namespace PriceChecks {

bool IsEnoughFunds(const wire::Price* price, const Profile* profile);
bool IsEnoughPremiumFunds(const wire::Price* price, const Profile* profile);
bool IsEnoughConsumables(const wire::Price* price, const Profile* profile);
// All three, in that order.
bool IsEnough(const wire::Price* price, const Profile* profile);
// Whether a price can be charged at all: no part of it (funds, premium funds, a consumable,
// a coupon, team-wars points) below zero, and none too wide for its field (an invalid record). A
// price from the server that is not possible is the server's fault and is neither shown nor sold. A
// null price is possible: it costs nothing.
bool IsPossible(const wire::Price* price);
// Whether the server's price sells a good that is not free: possible, and charging at least 1 of
// something. A price of nothing is a good given away, which only the goods the rules make free
// are (a gift, a video's reward, a claim); anywhere else it reads "Not for sale" as a price below
// zero does. A null price charges nothing either.
bool IsForSale(const wire::Price* price);
// The same for an amount of one currency that the server sent on its own (a spin's cost, VIP
// time's gold): at least 1.
bool IsForSale(int64_t amount);
// A shop good's price: a free good and a good for watched videos are given away by the rules, a
// store product is sold by the store; any other good sells only at a price that IsForSale. A
// good price that is itself an invalid record is not for sale.
bool IsForSale(const wire::GoodPrice* price);
// The amount of the profile's first stored item of that consumable; 0 without one.
int32_t GetConsumable(const Profile* profile, wire::Consumable consumable);
// What the profile lacks of each consumable the price lists, in the price's order; an
// entry only for a consumable held short. Empty when the price lists none. `price` is unchanged.
Ptr<Map<wire::Consumable, int32_t>> GetRequiredConsumables(const wire::Price& price,
                                                           const Profile* profile);

// Charges what the player lacks in premium currency instead: missing funds by the divisor of
// the car's class and tier (at least 1 premium), missing consumables at their premium price.
// Changes `price` and returns what was missing.
Ptr<wire::Price> SubtractMissingToPremiumIfRequired(wire::Price& price, const Settings& settings,
                                                    const Profile& profile, const Cars::Car& car);
// The premium price of one consumable from the consumable price list; 0 without one.
int32_t GetConsumablePremiumPriceAmount(const Settings& settings, wire::Consumable consumable);

}  // namespace PriceChecks
