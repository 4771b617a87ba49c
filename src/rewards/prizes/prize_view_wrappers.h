// Display items that stand for a prize part that has no record of its own: currencies, points,
// licences, a car drawn from candidates, tickets. Screens receive them in the same lists as the
// wire prize entries (UpgradeBlueprint, PrizeCar, WildCard ...) and tell them apart by type.
#pragma once

#include <cstdint>

#include "engine/runtime/containers.h"
#include "engine/runtime/object.h"
#include "engine/runtime/reflection.h"
#include "wire/wire_fwd.h"

namespace PrizeViewWrappers {

// An entry with a count: cash, premium currency, points, hours, decals.
class AmountWrapper : public Object {
  REFLECTED;

 public:
  int32_t Amount = 0;
};

class PrizeFunds : public AmountWrapper {
  REFLECTED;
};
class PrizePremiumFunds : public AmountWrapper {
  REFLECTED;
};
class SeasonPoint : public AmountWrapper {
  REFLECTED;
};
class PrizeVipPoints : public AmountWrapper {
  REFLECTED;
};
// Hours of VIP status.
class PrizeVipStatusHours : public AmountWrapper {
  REFLECTED;
};
class PrizeDecals : public AmountWrapper {
  REFLECTED;
};

// A car class and tier licence.
class PrizeCarClassTier : public Object {
  REFLECTED;

 public:
  PrizeCarClassTier();
  ~PrizeCarClassTier() override;
  Ptr<wire::CarClassTier> CarClassTier;
};

// One car that the server draws from these candidates.
class PrizeRandomCar : public Object {
  REFLECTED;

 public:
  PrizeRandomCar();
  ~PrizeRandomCar() override;
  Ptr<List<Ptr<wire::PrizeCar>>> PossibleCars;
};

class PrizeReal : public Object {
  REFLECTED;
};

// Blueprints and suspension upgrades of one plus level, or one car-specific blueprint.
class PrizeUpgrade : public Object {
  REFLECTED;

 public:
  PrizeUpgrade();
  ~PrizeUpgrade() override;
  int32_t Amount = 0;
  int32_t PlusPoints = 0;
  Ptr<wire::UpgradeBlueprint> Blueprint;
};

class PrizeEventTicket : public Object {
  REFLECTED;

 public:
  PrizeEventTicket() = default;
  // The ticket's quantity; drift for the drift event types.
  explicit PrizeEventTicket(const wire::EventTicket& ticket);

  int32_t Amount = 0;
  bool IsDrift = false;
};

}  // namespace PrizeViewWrappers
