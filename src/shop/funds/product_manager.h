// The player's personal special offers by type, keeping only those running now by the device's
// clock. A service; main thread only.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "core/injector.h"
#include "engine/runtime/object.h"
#include "engine/runtime/reflection.h"
#include "player/catalogue/cars.h"
#include "wire/SubscriptionSubType.h"
#include "wire/wire_fwd.h"

class InAppProductInfo;
class Settings;
class VipManager;

class ProductManager : public Object {
  REFLECTED;

 public:
  using OfferCondition = std::function<bool(const wire::SpecialOffer&)>;

  // A special offer that sells a catalogue product, paired with that product.
  struct CareerOffer {
    CareerOffer(Ptr<wire::SpecialOffer> offer, Ptr<InAppProductInfo> inApp);
    CareerOffer(const CareerOffer&);
    CareerOffer& operator=(const CareerOffer&);
    ~CareerOffer();
    Ptr<wire::SpecialOffer> Offer;
    Ptr<InAppProductInfo> InApp;
  };
  // The same pairing for a drift offer (an offer of type DRIFT), kept apart so that a drift
  // tile is never handed a career offer.
  struct DriftCareerOffer : CareerOffer {
    using CareerOffer::CareerOffer;
    explicit DriftCareerOffer(const CareerOffer& offer) : CareerOffer(offer) {}
  };

  ProductManager();
  ~ProductManager() override;

  // The active profile's offers of the type that run now and pass the condition (when given),
  // in the profile's order.
  std::vector<Ptr<wire::SpecialOffer>> GetActiveSpecialOffers(
      wire::OfferType type, const OfferCondition& additinalCondition = {}) const;
  // The first of them, or null.
  Ptr<wire::SpecialOffer> GetCurrentSpecialOffer(
      wire::OfferType type, const OfferCondition& additinalCondition = {}) const;

  // The current offer of the type paired with the first of its product ids that is a product
  // of the player's catalogue; nothing without such an offer or product.
  std::optional<CareerOffer> GetPendingOffer(wire::OfferType type) const;
  std::optional<CareerOffer> GetPendingCareerOffer() const;
  std::optional<DriftCareerOffer> GetPendingDriftCareerOffer() const;
  // The catalogue car of the first prize car of the offer product's prize; null without one.
  Ptr<Cars::Car> GetCarFromCareerOffer(const CareerOffer& offer) const;
  Ptr<Cars::Car> GetCareerOfferCar() const;
  Ptr<Cars::Car> GetDriftCareerOfferCar() const;

  // The catalogue's product descriptors, in catalogue order (from the purchase service); may
  // be empty.
  std::vector<Ptr<InAppProductInfo>> InappProducts() const;
  // The first special offer of the profile whose in-app offer lists the product id, or null.
  Ptr<wire::SpecialOffer> GetSpecialOfferByServerId(const std::string& productId) const;
  // While the product's sale runs (server time), the full-price product it names by
  // `originalSku`; else null.
  Ptr<InAppProductInfo> GetSaleProduct(const InAppProductInfo& product) const;
  // Whether the product's sale runs now (server time): an `originalSku` other than its own SKU
  // and a discount interval that started before now and ends at or after it.
  bool IsOnSale(const InAppProductInfo& product) const;

  // The first gold pass of the catalogue with that sub-type, or null.
  Ptr<InAppProductInfo> GetSubscriptionInApp(wire::SubscriptionSubType subType) const;
  // The catalogue's lifetime gold pass (the full-price one when a sale twin names it), or null.
  Ptr<InAppProductInfo> GetLifetimeSubscriptionProduct() const;
  // Whether the VIP rule lets the player buy the product (the name is the catalogue's): a
  // product that is not VIP-only always; a VIP-only one when the current VIP level's bonuses
  // grant in-app access, and with `checkStatus` only while the VIP status is active.
  bool IsVipOnly(const InAppProductInfo& product, bool checkStatus) const;

  // Runs when activated before now (or without an activation time) and expiring after now; an
  // offer without an expiration time never runs. Now is in unix seconds.
  static bool IsActive(const wire::SpecialOffer& offer, int64_t now);
  // The device's UTC time in unix seconds.
  static int64_t Now();

  Inject<::Settings> settings{this};
  Inject<::VipManager> vipManager{this};
};
