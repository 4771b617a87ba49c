// The action list of CustomizationManager: recording and removing actions, prices, coupons and
// the analytics of a purchase.

#include <algorithm>

#include "customization/customization_manager.h"
#include "player/profile.h"
#include "player/settings.h"
#include "rewards/vip/vip_manager.h"
#include "services/analytics/play_game_stats.h"
#include "shop/funds/price_checks.h"
#include "wire/Coupon.h"
#include "wire/CustomizationAsset.h"
#include "wire/Customizations.h"
#include "wire/Price.h"
#include "wire/codec.h"

// Appends without replacing anything, so an operation that holds one action of its kind removes
// the earlier one first, as DoTint does.
void CustomizationManager::AddAction(const Ptr<CustomizationAction>& action) {
  actions_.push_back(action);
  ActionsUpdated.Fire();
}

// The event fires even when the action is not in the list.
void CustomizationManager::RemoveAction(const Ptr<CustomizationAction>& action) {
  if (auto it = std::find(actions_.begin(), actions_.end(), action); it != actions_.end()) {
    actions_.erase(it);
  }
  ActionsUpdated.Fire();
}

// Works class by class, so a new action class has to be added here, or its actions would stay in
// the cart.
void CustomizationManager::RemoveAllActions() {
  RemoveAllAction<CustomPaintAction>();
  RemoveAllAction<DecalsAction>();
  RemoveAllAction<CustomPartsAction>();
  RemoveAllAction<TintAction>();
  RemoveAllAction<RimsAction>();
  RemoveAllAction<StockPaintAction>();
  RemoveAllAction<UnderglowAction>();
}

void CustomizationManager::RemoveAllPaintActions() {
  RemoveAllAction<StockPaintAction>();
  RemoveAllAction<CustomPaintAction>();
}

// Erasing the first match is enough, as DoCustomPaint removes a part's earlier action before it
// adds another.
void CustomizationManager::RemoveCustomPaintActions(wire::CarPart part) {
  auto it = std::find_if(actions_.begin(), actions_.end(), [part](const auto& a) {
    auto* paint = dynamic_cast<const CustomPaintAction*>(a.get());
    return paint && paint->CarPart == part;
  });
  if (it != actions_.end()) actions_.erase(it);
  ActionsUpdated.Fire();
}

Ptr<CustomizationAction> CustomizationManager::GetAction(int index) const {
  if (index < 0 || index >= ActionsCount()) return nullptr;
  return actions_[static_cast<size_t>(index)];
}

bool CustomizationManager::HaveCustomPaintAction(wire::CarPart part) const {
  return std::any_of(actions_.begin(), actions_.end(), [part](const auto& a) {
    auto* paint = dynamic_cast<const CustomPaintAction*>(a.get());
    return paint && paint->CarPart == part;
  });
}

// An id without a price entry adds nothing, so the item counts as free.
void CustomizationManager::AddPriceToCustomizationPrice(int32_t priceId, wire::Price& price) const {
  if (Ptr<wire::Price> entry =
          DependencyInjector::Resolve<Settings>()->GetCarEntityPrice(priceId)) {
    price.Add(*entry);
  }
}

Ptr<wire::Price> CustomizationManager::GetCustomPaintPrice(
    wire::CarPart part, std::optional<wire::PaintFinishType> finish) const {
  const auto& catalogue = Catalogue();
  const auto& map = catalogue ? catalogue->CustomPaintPriceMap() : nullptr;
  const auto* byFinish = map ? map->Find(part) : nullptr;
  // A part or finish the catalogue does not price is free.
  const int32_t* id = finish && byFinish && *byFinish ? (*byFinish)->Find(*finish) : nullptr;
  if (!id) return New<wire::Price>();
  Ptr<wire::Price> price = DependencyInjector::Resolve<Settings>()->GetCarEntityPrice(*id);
  return price ? price : New<wire::Price>();
}

// The paint price comes on top of the decal's own: with 5 for the decal and 2 for its paint, a
// coloured one costs 7 and a plain one 5. A decal outside the catalogue gets an empty price.
Ptr<wire::Price> CustomizationManager::GetDecalPrice(int32_t decalId, bool colored) const {
  auto price = New<wire::Price>();
  if (Ptr<wire::CustomizationAsset> asset = GetDecalAsset(decalId)) {
    AddPriceToCustomizationPrice(asset->PriceId(), *price);
    if (colored) AddPriceToCustomizationPrice(asset->PaintPriceId(), *price);
  }
  return price;
}

// Coupons used in this session are still part of the profile's count: with 3 in the profile and 1
// used, 2 are left. Without a profile the count is 0.
int32_t CustomizationManager::CouponsLeft() const {
  const Ptr<::Profile>& profile = DependencyInjector::Resolve<Settings>()->Profile();
  return (profile ? profile->CustomizationCouponsCount() : 0) - CouponsUsed;
}

Ptr<wire::Price> CustomizationManager::OneCouponDiscount() const {
  Ptr<wire::Price> worth = DependencyInjector::Resolve<VipManager>()->GetCustomizationCouponPrice();
  if (!worth || (worth->PremiumAmount() >= 0 && worth->Amount() >= 0)) return worth;
  // A coupon the server values below zero takes nothing off: taken away, its worth would raise
  // the total instead.
  Ptr<wire::Price> sound = wire::Clone(*worth);
  // Each currency is corrected by itself: a worth of 10 premium and -5 of the other becomes 10 and
  // 0.
  if (sound->PremiumAmount() < 0) sound->SetPremiumAmount(0);
  if (sound->Amount() < 0) sound->SetAmount(0);
  return sound;
}

// The worth of one coupon times the number used, or an empty price when the coupon has no worth,
// so the caller can take it away without a check.
Ptr<wire::Price> CustomizationManager::UsedCouponsDiscount() const {
  Ptr<wire::Price> one = OneCouponDiscount();
  return one ? one->GetMultiplied(CouponsUsed) : New<wire::Price>();
}

void CustomizationManager::UseCoupon() {
  if (CouponsLeft() > 0) ++CouponsUsed;
}

// A single action with an impossible price keeps the whole cart from sale, as the cart is bought
// in one request. An empty cart passes.
bool CustomizationManager::ActionsForSale() const {
  for (const Ptr<CustomizationAction>& action : actions_)
    if (action && !PriceChecks::IsPossible(action->Price.get())) return false;
  return true;
}

Ptr<wire::Price> CustomizationManager::GetTotalActionsPrice(bool applyCoupons) const {
  auto total = New<wire::Price>();
  // The dereference needs no check, as the action's constructor replaces a null price.
  for (const Ptr<CustomizationAction>& action : actions_) total->Add(*action->Price);
  if (!applyCoupons) return total;
  total->Take(UsedCouponsDiscount());
  // The discount is already taken off; the count of coupons goes along in the same price, which
  // PurchaseAndStop sends with the request.
  if (CouponsUsed > 0) {
    auto coupons = New<Map<wire::Coupon, int32_t>>();
    coupons->Set(wire::Coupon::CUSTOMIZATION, CouponsUsed);
    total->SetCoupons(coupons);
  }
  return total;
}

// One name per action in cart order, so two decal actions give the same name twice.
std::vector<std::string> CustomizationManager::GetActionsForAnalytics() const {
  std::vector<std::string> out;
  for (const auto& action : actions_) out.emplace_back(ActionTypeName(action->Type));
  return out;
}

// The factory paint, custom paint, tint and underglow are all reported as paint.
std::string CustomizationManager::GetGameStatsCustomizationType(const CustomizationAction& action) {
  switch (action.Type) {
    case ActionType::Rims:
      return "rims";
    case ActionType::Decals:
      return "decal";
    case ActionType::CustomParts:
      return "body_part";
    default:
      return "paint";
  }
}

// Groups keep the order of first appearance: rims, decal, decal gives rims 1 and decal 2.
std::vector<std::pair<std::string, int>> CustomizationManager::GameStatsCustomizationGroups()
    const {
  std::vector<std::pair<std::string, int>> groups;
  for (const auto& action : actions_) {
    std::string type = GetGameStatsCustomizationType(*action);
    auto it =
        std::find_if(groups.begin(), groups.end(), [&](const auto& g) { return g.first == type; });
    if (it == groups.end()) {
      groups.emplace_back(type, 1);
    } else {
      ++it->second;
    }
  }
  return groups;
}

// Reads actions_, so it has to run before Stop empties them.
void CustomizationManager::SendCustomizationGameStatsEvents() {
  for (const auto& [type, count] : GameStatsCustomizationGroups())
    PlayGameStats::CarCustomized(type, count);
}
