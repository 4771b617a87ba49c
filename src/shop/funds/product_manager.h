// The player's personal special offers by type, keeping only those running now by the device's
// clock. A service; main thread only.
#pragma once

#include <functional>
#include <vector>

#include "core/injector.h"
#include "engine/runtime/object.h"
#include "engine/runtime/reflection.h"
#include "wire/wire_fwd.h"

class Settings;

class ProductManager : public Object {
  REFLECTED;

 public:
  using OfferCondition = std::function<bool(const wire::SpecialOffer&)>;

  ProductManager();
  ~ProductManager() override;

  // The active profile's offers of the type that run now and pass the condition (when given),
  // in the profile's order.
  std::vector<Ptr<wire::SpecialOffer>> GetActiveSpecialOffers(
      wire::OfferType type, const OfferCondition& additinalCondition = {}) const;
  // The first of them, or null.
  Ptr<wire::SpecialOffer> GetCurrentSpecialOffer(
      wire::OfferType type, const OfferCondition& additinalCondition = {}) const;

  // Runs when activated before now (or without an activation time) and expiring after now; an
  // offer without an expiration time never runs. Now is in unix seconds.
  static bool IsActive(const wire::SpecialOffer& offer, int64_t now);
  // The device's UTC time in unix seconds.
  static int64_t Now();

  Inject<::Settings> settings{this};
};
