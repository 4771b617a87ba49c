// Rules about particular wire records that features all over the game share: drift event
// types, blueprint improver kinds and stars, whether an offer runs now or was shown, store
// offers made by the recommendation system and the content that unlocks an upgrade category.
// The copies, bytes, fixed-point vectors and applied patches are in wire/thrift_extensions.h;
// right-to-left languages are `IsRightToLeft` (ui/text/localization.h), improver stars
// `GetImproverStars` (upgrades/model/inventory_item_model.h) and opponents' special appearances
// `GetOpponentName` (net/opponent_game_wrapper.h).
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "wire/EventType.h"
#include "wire/UnlockableContent.h"
#include "wire/UpgradeBlueprintImproverType.h"
#include "wire/UpgradeCategory.h"
#include "wire/wire_fwd.h"

namespace ThriftExtensions {

inline constexpr const char* kSpecialOfferShownPrefix = "SpecialOffer_";
inline constexpr const char* kMLOfferMarker = "stv.ml.";

bool IsDriftEvent(wire::EventType type);

// The first event of `events` (any range of game events with `Type()`) of that type, or null.
template <class Range>
auto GetEvent(const Range& events, wire::EventType type)
    -> std::decay_t<decltype(*events.begin())> {
  for (const auto& event : events)
    if (event && event->Type() == type) return event;
  return {};
}

// The card's type number plus 255: 256, 257 and 258 for blue, yellow and black.
int32_t GetWildCardStars(const wire::WildCard& card);
// UPGRADE_1/2 for 1 or 2 plus points; UNIVERSAL_UPGRADE_1/2 likewise; otherwise none.
std::optional<wire::UpgradeBlueprintImproverType> GetBpUpgradeType(
    const wire::UpgradeBlueprint& bp);
std::optional<wire::UpgradeBlueprintImproverType> GetUniversalBpUpgradeType(
    const wire::UpgradeBlueprint& bp);
// MODIFY_1..3 (UNIVERSAL_MODIFY_1..3) for 1 to 3 plus points; otherwise none.
std::optional<wire::UpgradeBlueprintImproverType> GetBpRedrawType(const wire::UpgradeBlueprint& bp);
std::optional<wire::UpgradeBlueprintImproverType> GetUniversalBpRedrawType(
    const wire::UpgradeBlueprint& bp);

// Running at `nowSeconds` (Unix): active, and inside its interval if it has one (an `ends` of 0
// is open; `starts` must have passed strictly).
bool IsActive(const wire::CarCustomBuild& build, int64_t nowSeconds);
// The preference "SpecialOffer_<id>" exists.
bool WasSpecialOfferShown(const wire::SpecialOffer& offer);
// Stores "yes" under it and saves at once, the first time only.
void SetSpecialOfferShown(const wire::SpecialOffer& offer);

// The good's store product id contains "stv.ml." (case-sensitive).
bool IsMLOffer(const wire::PurchaseGood* good);

// Category + 52 for the seven categories; std::out_of_range naming "category" otherwise.
wire::UnlockableContent ToUnlockableContent(wire::UpgradeCategory category);

}  // namespace ThriftExtensions
