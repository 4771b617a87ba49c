/*
 * Answers small questions about wire records and keeps no state of its own beyond the player's
 * preferences. The four improver lookups share one range check that turns plus points into an enum
 * value by an offset. The two special-offer functions build the same preference key, so what one
 * stores the other finds.
 */
#include "core/data/thrift_record_extensions.h"

#include <stdexcept>

#include "core/settings/player_prefs.h"
#include "platform/preference_store.h"
#include "wire/CarCustomBuild.h"
#include "wire/GoodPrice.h"
#include "wire/PurchaseGood.h"
#include "wire/SpecialOffer.h"
#include "wire/UnixTimeInterval.h"
#include "wire/UpgradeBlueprint.h"
#include "wire/WildCard.h"

namespace ThriftExtensions {
namespace {

using Improver = wire::UpgradeBlueprintImproverType;

// The bounds are checked before the cast, so an unlisted number of points never becomes an enum
// value. Callers pass the family's first value minus 1: 1 point gives that first value and 2
// points the next, which relies on each family being numbered without gaps.
std::optional<Improver> Numbered(int32_t plusPoints, int32_t lowest, int32_t highest,
                                 int32_t offset) {
  if (plusPoints < lowest || plusPoints > highest) return std::nullopt;
  return static_cast<Improver>(plusPoints + offset);
}

}  // namespace

bool IsDriftEvent(wire::EventType type) {
  return type == wire::EventType::DRIFT_REALTIME || type == wire::EventType::DRIFT_SEASON;
}

int32_t GetWildCardStars(const wire::WildCard& card) {
  return static_cast<int32_t>(card.Type()) + 255;
}

std::optional<Improver> GetBpUpgradeType(const wire::UpgradeBlueprint& bp) {
  return Numbered(bp.PlusPoints(), 1, 2, static_cast<int32_t>(Improver::UPGRADE_1) - 1);
}
std::optional<Improver> GetUniversalBpUpgradeType(const wire::UpgradeBlueprint& bp) {
  return Numbered(bp.PlusPoints(), 1, 2, static_cast<int32_t>(Improver::UNIVERSAL_UPGRADE_1) - 1);
}
std::optional<Improver> GetBpRedrawType(const wire::UpgradeBlueprint& bp) {
  return Numbered(bp.PlusPoints(), 1, 3, static_cast<int32_t>(Improver::MODIFY_1) - 1);
}
std::optional<Improver> GetUniversalBpRedrawType(const wire::UpgradeBlueprint& bp) {
  return Numbered(bp.PlusPoints(), 1, 3, static_cast<int32_t>(Improver::UNIVERSAL_MODIFY_1) - 1);
}

bool IsActive(const wire::CarCustomBuild& build, int64_t now) {
  // An unset flag counts as inactive, whereas a missing interval below means no time limit.
  if (!build.HasActive() || !build.Active()) return false;
  if (!build.HasActiveInterval() || !build.ActiveInterval()) return true;
  const auto& interval = *build.ActiveInterval();
  // Both ends are exclusive: with Starts 100 and Ends 200 the build runs from 101 to 199.
  if (interval.Ends() != 0 && now >= interval.Ends()) return false;
  return interval.Starts() < now;
}

bool WasSpecialOfferShown(const wire::SpecialOffer& offer) {
  return PlayerPrefs::Store().HasKey(kSpecialOfferShownPrefix + offer.Id());
}

void SetSpecialOfferShown(const wire::SpecialOffer& offer) {
  const std::string key = kSpecialOfferShownPrefix + offer.Id();
  if (PlayerPrefs::Store().HasKey(key)) return;
  PlayerPrefs::Store().SetString(key, "yes");
  PlayerPrefs::Save();
}

bool IsMLOffer(const wire::PurchaseGood* good) {
  if (!good || !good->Price() || !good->Price()->HasSku()) return false;
  return good->Price()->Sku().find(kMLOfferMarker) != std::string::npos;
}

wire::UnlockableContent ToUnlockableContent(wire::UpgradeCategory category) {
  const int32_t c = static_cast<int32_t>(category);
  // The cast would accept any number, so the range is checked first. The sum is right only while
  // both enums list the categories in the same order.
  if (c < 0 || c > 6) throw std::out_of_range("category: " + std::to_string(c));
  return static_cast<wire::UnlockableContent>(
      static_cast<int32_t>(wire::UnlockableContent::UPGRADE_ENGINE) + c);
}

}  // namespace ThriftExtensions
