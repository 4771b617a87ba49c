/*
 * Answers which special offers run now and which catalogue products belong to them, reading the
 * profile's offer list and the product descriptors of InAppPurchaseManager. GetActiveSpecialOffers
 * is the filter under the career and drift lookups: GetPendingOffer takes its first result, finds
 * the product and hands on the pair from which the offer's car is read. Sale and subscription
 * lookups go through InappProducts instead. Offers are timed by Now, sales by the server timestamp
 * from the settings. Nothing is stored here, and missing data gives an empty answer.
 */
#include "shop/funds/product_manager.h"

#include "engine/runtime/runtime.h"
#include "player/profile.h"
#include "player/settings.h"
#include "rewards/vip/vip_manager.h"
#include "shop/goods/in_app_purchase_manager.h"
#include "wire/InAppPurchaseOffer.h"
#include "wire/OfferType.h"
#include "wire/Prize.h"
#include "wire/PrizeCar.h"
#include "wire/Profile.h"
#include "wire/PurchaseGood.h"
#include "wire/PurchaseProduct.h"
#include "wire/PurchaseProducts.h"
#include "wire/SpecialOffer.h"
#include "wire/SubscriptionType.h"
#include "wire/UnixTimeInterval.h"

REFLECT(ProductManager, Object);
SERVICE(ProductManager)

ProductManager::CareerOffer::CareerOffer(Ptr<wire::SpecialOffer> offer, Ptr<InAppProductInfo> inApp)
    : Offer(std::move(offer)), InApp(std::move(inApp)) {}
ProductManager::CareerOffer::CareerOffer(const CareerOffer&) = default;
ProductManager::CareerOffer& ProductManager::CareerOffer::operator=(const CareerOffer&) = default;
ProductManager::CareerOffer::~CareerOffer() = default;

ProductManager::ProductManager() = default;
ProductManager::~ProductManager() = default;

int64_t ProductManager::Now() {
  // Milliseconds are cut down to whole seconds, the unit IsActive compares in: 1999 ms gives 1.
  return Time::NowUnixMs() / 1000;
}

// Both ends are exclusive, and an offer without an expiration time is never active. With
// activation 1000 and expiration 2000 it runs from 1001 to 1999; without an activation time it
// counts as already started.
bool ProductManager::IsActive(const wire::SpecialOffer& offer, int64_t now) {
  if (offer.HasActivationTime() && offer.ActivationTime() >= now) return false;
  return offer.HasExpirationTime() && offer.ExpirationTime() > now;
}

std::vector<Ptr<wire::SpecialOffer>> ProductManager::GetActiveSpecialOffers(
    wire::OfferType type, const OfferCondition& additinalCondition) const {
  std::vector<Ptr<wire::SpecialOffer>> offers;
  const auto& profile = settings ? settings->Profile() : nullptr;
  if (!profile || !profile->Thrift() || !profile->Thrift()->SpecialOffers()) return offers;
  // Read once, so that the whole list is judged at the same second.
  int64_t now = Now();
  for (const auto& offer : *profile->Thrift()->SpecialOffers()) {
    if (!offer || offer->Type() != type || !IsActive(*offer, now)) continue;
    // An unset condition lets every running offer of the type through.
    if (additinalCondition && !additinalCondition(*offer)) continue;
    offers.push_back(offer);
  }
  return offers;
}

Ptr<wire::SpecialOffer> ProductManager::GetCurrentSpecialOffer(
    wire::OfferType type, const OfferCondition& additinalCondition) const {
  auto offers = GetActiveSpecialOffers(type, additinalCondition);
  // The first in the profile's order, not the oldest by creation time as PriceManager chooses for
  // cars.
  return offers.empty() ? nullptr : offers.front();
}

// Looks only at the first running offer of the type; when that one names no product, or none that
// the profile has, later offers are not tried.
std::optional<ProductManager::CareerOffer> ProductManager::GetPendingOffer(
    wire::OfferType type) const {
  auto offer = GetCurrentSpecialOffer(type);
  if (!offer || !offer->InAppPurchaseOffer() || !offer->InAppPurchaseOffer()->ProductIds())
    return std::nullopt;
  const auto& profile = settings->Profile();
  const auto& catalogue = profile ? profile->PurchaseProducts : nullptr;
  auto products = DependencyInjector::Resolve<InAppPurchaseManager>()->GetProfileProducts();
  if (!products) return std::nullopt;
  // The offer's id order decides, not the catalogue's: ids "a", "b" against products "b", "a" pick
  // "a".
  for (const auto& id : *offer->InAppPurchaseOffer()->ProductIds()) {
    for (const auto& product : *products) {
      if (!product || product->Id() != id) continue;
      return CareerOffer{
          offer, New<InAppProductInfo>(InAppProductInfo(), product, catalogue->CashMultiplier())};
    }
  }
  return std::nullopt;
}

std::optional<ProductManager::CareerOffer> ProductManager::GetPendingCareerOffer() const {
  return GetPendingOffer(wire::OfferType::CAREER);
}

std::optional<ProductManager::DriftCareerOffer> ProductManager::GetPendingDriftCareerOffer() const {
  std::optional<CareerOffer> offer = GetPendingOffer(wire::OfferType::DRIFT);
  if (!offer) return std::nullopt;
  // Wrapped in its own type, though the lookup is the same as for a career offer.
  return DriftCareerOffer(*offer);
}

// Follows the pair from product to prize to car and gives null at the first missing link. When the
// prize holds several cars, only the first is used.
Ptr<Cars::Car> ProductManager::GetCarFromCareerOffer(const CareerOffer& offer) const {
  const wire::PurchaseProduct* product = offer.InApp ? offer.InApp->Product.get() : nullptr;
  const wire::Prize* prize = product ? product->Prize().get() : nullptr;
  if (!prize || !prize->PrizeCars() || prize->PrizeCars()->empty()) return nullptr;
  const Ptr<wire::PrizeCar>& first = (*prize->PrizeCars())[0];
  const auto& cars = settings ? settings->Cars() : nullptr;
  return first && cars ? cars->Item(first->CarId()) : nullptr;
}

Ptr<Cars::Car> ProductManager::GetCareerOfferCar() const {
  std::optional<CareerOffer> offer = GetPendingCareerOffer();
  return offer ? GetCarFromCareerOffer(*offer) : nullptr;
}

Ptr<Cars::Car> ProductManager::GetDriftCareerOfferCar() const {
  std::optional<DriftCareerOffer> offer = GetPendingDriftCareerOffer();
  return offer ? GetCarFromCareerOffer(*offer) : nullptr;
}

// Null descriptors are dropped here, so callers may dereference each element; the record inside a
// descriptor can still be null and needs its own test.
std::vector<Ptr<InAppProductInfo>> ProductManager::InappProducts() const {
  std::vector<Ptr<InAppProductInfo>> products;
  auto purchases = DependencyInjector::Resolve<InAppPurchaseManager>();
  if (Ptr<List<Ptr<InAppProductInfo>>> list =
          purchases ? purchases->GetProductDescriptors() : nullptr)
    for (const Ptr<InAppProductInfo>& product : *list)
      if (product) products.push_back(product);
  return products;
}

// Does not look at the times, so an offer that has expired or not yet started is found too as long
// as the profile lists it.
Ptr<wire::SpecialOffer> ProductManager::GetSpecialOfferByServerId(
    const std::string& productId) const {
  const Ptr<::Profile>& profile = settings ? settings->Profile() : nullptr;
  const auto& offers = profile && profile->Thrift() ? profile->Thrift()->SpecialOffers() : nullptr;
  if (!offers) return nullptr;
  for (const Ptr<wire::SpecialOffer>& offer : *offers) {
    const wire::InAppPurchaseOffer* inApp = offer ? offer->InAppPurchaseOffer().get() : nullptr;
    if (!inApp || !inApp->ProductIds()) continue;
    for (const std::string& id : *inApp->ProductIds())
      if (id == productId) return offer;
  }
  return nullptr;
}

// Goes from a sale product to the full-price one: the result is the descriptor whose SKU equals
// this record's original SKU. It is null outside the sale or when no such descriptor is listed.
Ptr<InAppProductInfo> ProductManager::GetSaleProduct(const InAppProductInfo& product) const {
  const wire::PurchaseProduct* record = product.Product.get();
  if (!record || !record->HasOriginalSku() || !record->DiscountInterval() || !settings)
    return nullptr;
  // A record naming itself as the original has no separate full-price product.
  if (record->OriginalSku() == record->Sku()) return nullptr;
  const int64_t now = settings->CurrentServerTimestamp();
  const wire::UnixTimeInterval& sale = *record->DiscountInterval();
  // The start is exclusive and the end inclusive: for 100 to 200 the sale holds from 101 through
  // 200. IsOnSale uses the same bounds, and the two must stay in step.
  if (!(sale.Starts() < now && now <= sale.Ends())) return nullptr;
  for (const Ptr<InAppProductInfo>& other : InappProducts())
    if (other->Product && other->Product->Sku() == record->OriginalSku()) return other;
  return nullptr;
}

// Tests the record alone, so it can be true while GetSaleProduct finds no listed full-price
// product.
bool ProductManager::IsOnSale(const InAppProductInfo& product) const {
  const wire::PurchaseProduct* record = product.Product.get();
  if (!record || !record->HasOriginalSku() || record->OriginalSku() == record->Sku()) return false;
  if (!record->DiscountInterval() || !settings) return false;
  const int64_t now = settings->CurrentServerTimestamp();
  const wire::UnixTimeInterval& sale = *record->DiscountInterval();
  return sale.Starts() < now && now <= sale.Ends();
}

Ptr<InAppProductInfo> ProductManager::GetSubscriptionInApp(
    wire::SubscriptionSubType subType) const {
  for (const Ptr<InAppProductInfo>& product : InappProducts()) {
    const wire::PurchaseProduct* record = product->Product.get();
    // Both presence flags are tested, so a record that lacks a type or subtype cannot match; the
    // first match in descriptor order is returned.
    if (record && record->HasSubscriptionType() &&
        record->SubscriptionType() == wire::SubscriptionType::GOLD_PASS &&
        record->HasSubscriptionSubType() && record->SubscriptionSubType() == subType)
      return product;
  }
  return nullptr;
}

Ptr<InAppProductInfo> ProductManager::GetLifetimeSubscriptionProduct() const {
  Ptr<InAppProductInfo> lifetime =
      GetSubscriptionInApp(wire::SubscriptionSubType::GOLD_PASS_LIFETIME);
  if (!lifetime) return nullptr;
  // A sale twin found first stands for the full-price product it names.
  if (Ptr<InAppProductInfo> full = GetSaleProduct(*lifetime)) return full;
  return lifetime;
}

// True also for a product that is not limited to VIP players, so it reads as "VIP rules do not
// stop this product". A limited one needs the VIP manager's consent and, with checkStatus, an
// active VIP status; without a VIP manager it is refused.
bool ProductManager::IsVipOnly(const InAppProductInfo& product, bool checkStatus) const {
  const wire::PurchaseProduct* record = product.Product.get();
  if (!record || !record->VipOnly()) return true;
  if (!vipManager || !vipManager->IsProductAvailable(*record)) return false;
  return !checkStatus || vipManager->IsVipStatusActive();
}
