#include "shop/funds/product_manager.h"

#include "engine/runtime/runtime.h"
#include "player/profile.h"
#include "player/settings.h"
#include "wire/OfferType.h"
#include "wire/Profile.h"
#include "wire/SpecialOffer.h"

REFLECT(ProductManager, Object);
SERVICE(ProductManager)

ProductManager::ProductManager() = default;
ProductManager::~ProductManager() = default;

int64_t ProductManager::Now() {
  return Time::NowUnixMs() / 1000;
}

bool ProductManager::IsActive(const wire::SpecialOffer& offer, int64_t now) {
  if (offer.HasActivationTime() && offer.ActivationTime() >= now) return false;
  return offer.HasExpirationTime() && offer.ExpirationTime() > now;
}

std::vector<Ptr<wire::SpecialOffer>> ProductManager::GetActiveSpecialOffers(
    wire::OfferType type, const OfferCondition& additinalCondition) const {
  std::vector<Ptr<wire::SpecialOffer>> offers;
  const auto& profile = settings ? settings->Profile() : nullptr;
  if (!profile || !profile->Thrift() || !profile->Thrift()->SpecialOffers()) return offers;
  int64_t now = Now();
  for (const auto& offer : *profile->Thrift()->SpecialOffers()) {
    if (!offer || offer->Type() != type || !IsActive(*offer, now)) continue;
    if (additinalCondition && !additinalCondition(*offer)) continue;
    offers.push_back(offer);
  }
  return offers;
}

Ptr<wire::SpecialOffer> ProductManager::GetCurrentSpecialOffer(
    wire::OfferType type, const OfferCondition& additinalCondition) const {
  auto offers = GetActiveSpecialOffers(type, additinalCondition);
  return offers.empty() ? nullptr : offers.front();
}
