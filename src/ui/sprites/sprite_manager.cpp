/*
 * Turns a game item into a picture name and has the asset manager look it up, in an atlas folder
 * or by path. N and Num supply the varying part of a name, from a wire enumeration or a plain
 * number. Where an item may have a more specific picture, that one is tried first and a null
 * result leads on to a general one. The elite chest's art also depends on DuringChristmas. Little
 * state is kept here: the answer set by a test and the countries already reported as having no
 * flag; loaded atlases stay cached in the asset manager.
 */
#include "ui/sprites/sprite_manager.h"
#include "core/injector.h"
#include "ui/sprites/christmas_art_switch.h"
#include "ui/sprites/smile_type.h"

#include <algorithm>
#include <set>
#include <stdexcept>

#include "core/log.h"
#include "engine/runtime/format.h"
#include "wire/CarBooster.h"
#include "wire/Consumable.h"
#include "wire/DriftHudControl.h"
#include "wire/PlayerCarUpgrade.h"
#include "wire/PrizeBoxType.h"
#include "wire/SeasonLeague.h"
#include "wire/SpecialAppearance.h"
#include "wire/SubscriptionSubType.h"
#include "wire/SuspensionTuningType.h"
#include "wire/SuspensionTuningUpgrade.h"
#include "wire/TuningAtelier.h"
#include "wire/UpgradeAttribute.h"
#include "wire/UpgradeBlueprint.h"
#include "wire/UpgradeBlueprintImproverType.h"
#include "wire/UpgradeBrand.h"
#include "wire/UpgradeCategory.h"
#include "wire/UpgradeUnit.h"
#include "wire/WildCardType.h"
#include "wire/schema.h"

// ChristmasRuns is pure virtual, so whatever the injector hands out for this service must be a
// derived class.
REFLECT(ChristmasArtSwitch, Object);
SERVICE(ChristmasArtSwitch)
REFLECT(SpriteManager, Object);
SERVICE(SpriteManager)

namespace {

// The value's name as the wire declares it, or its number.
template <class E>
std::string N(E v) {
  // The names become parts of picture names, so renaming a value in the wire schema makes the
  // getters look for a different picture.
  const std::string_view name = wire::Describe(v).NameOf(static_cast<int32_t>(v));
  return name.empty() ? std::to_string(static_cast<int32_t>(v)) : std::string(name);
}

std::string Num(int v) {
  return std::to_string(v);
}

}  // namespace

// A test's answer wins even when it is false, and the service is then not resolved at all.
// Otherwise the service is asked on each call, so a change in its answer shows the next time a
// picture is fetched; pictures already handed out stay as they are.
bool SpriteManager::DuringChristmas() const {
  if (christmas_for_tests_) return *christmas_for_tests_;
  return DependencyInjector::Resolve<ChristmasArtSwitch>()->ChristmasRuns();
}

// The getters for the "Main" atlas go through here. A null from the asset manager is passed on
// unchanged, so callers must check before applying the picture.
Ptr<UiSprite> SpriteManager::Main(const std::string& name) {
  return assets_->LoadSpriteFromAtlas(name, "Main");
}

Ptr<UiSprite> SpriteManager::GetRealPrize() {
  return Main("RealPrize");
}
Ptr<UiSprite> SpriteManager::GetRealPrizeSmall() {
  return Main("RealPrize_small");
}
Ptr<UiSprite> SpriteManager::GetConsumableGroupSmall() {
  return Main("Consumable-Random");
}
Ptr<UiSprite> SpriteManager::GetConsumableGroupBig() {
  return Main("Consumable-All");
}
Ptr<UiSprite> SpriteManager::GetConsumableIcon(wire::Consumable t) {
  return Main("Consumable-" + N(t));
}
Ptr<UiSprite> SpriteManager::GetFundIcon() {
  return Main("Reward-Credits");
}
Ptr<UiSprite> SpriteManager::GetPremiumFundIcon() {
  return Main("Reward-Gold");
}
Ptr<UiSprite> SpriteManager::GetSeasonPointIcon() {
  return Main("Reward-SeasonPoint");
}
Ptr<UiSprite> SpriteManager::GetCouponSprite() {
  return Main("Reward-Coupon");
}
Ptr<UiSprite> SpriteManager::GetCouponSmallSprite() {
  return Main("Reward-Coupon-Small");
}
Ptr<UiSprite> SpriteManager::GetImpoverSprite(wire::UpgradeBlueprintImproverType t) {
  return Main("Reward-Improver-Small-" + N(t));
}
Ptr<UiSprite> SpriteManager::GetWildCardSprite(wire::WildCardType t) {
  return Main("Reward-WildCard-" + N(t));
}
Ptr<UiSprite> SpriteManager::GetBlueprintUpgradeIcon(int plus_points) {
  return Main("Reward-Blueprint-Small-" + Num(plus_points));
}
// Only the plus points choose the icon: two blueprints with 3 points share
// "Reward-Blueprint-Small-3", whatever their brand, category or unit.
Ptr<UiSprite> SpriteManager::GetBlueprintUpgradeIcon(const wire::UpgradeBlueprint& upgrade) {
  return GetBlueprintUpgradeIcon(upgrade.PlusPoints());
}
Ptr<UiSprite> SpriteManager::GetBoosterIcon(wire::CarBooster b) {
  return Main("Reward-Underground-" + N(b));
}
Ptr<UiSprite> SpriteManager::GetChestIcon(wire::PrizeBoxType t) {
  // The type is tested first, so for other chests the Christmas service is not asked. The special
  // name has its own suffix and does not come from N.
  if (t == wire::PrizeBoxType::ELITE && DuringChristmas())
    return Main("Reward-Chest-ELITE.special");
  return Main("Reward-Chest-" + N(t));
}
// Unlike GetChestIcon, the caller must ask for the special art: with `special` false an ELITE
// chest keeps "Reward-Chest-Small-ELITE" even while Christmas runs.
Ptr<UiSprite> SpriteManager::GetChestSmallIcon(wire::PrizeBoxType t, bool special) {
  if (t == wire::PrizeBoxType::ELITE && special && DuringChristmas()) {
    return Main("Reward-Chest-Small-ELITE.special");
  }
  return Main("Reward-Chest-Small-" + N(t));
}
Ptr<UiSprite> SpriteManager::GetRandomCarSmallIcon() {
  return Main("RandomCar");
}
Ptr<UiSprite> SpriteManager::GetUpgadeUnitMarker(const wire::PlayerCarUpgrade& upgrade) {
  return Main("Marker-Category-Unit-" + Num(upgrade.PlusPoints()));
}
Ptr<UiSprite> SpriteManager::GetEmptyUpgadeUnitMarker() {
  return Main("Marker-Category-Unit-empty");
}
Ptr<UiSprite> SpriteManager::GetClanLogo(int clan_id) {
  return Main("Clanlogo" + Num(clan_id));
}
Ptr<UiSprite> SpriteManager::GetSeasonLeagueOrQualificationIcon(
    std::optional<wire::SeasonLeague> league) {
  // The league's number is used, not its wire name: a league with value 2 gives "LeagueIcon2", and
  // no league gives "LeagueIconQ".
  return Main("LeagueIcon" + (league ? Num(static_cast<int>(*league)) : std::string("Q")));
}
Ptr<UiSprite> SpriteManager::GetDriftControlIcon(wire::DriftHudControl c) {
  // No prefix is added here, so the control's wire name alone must be unique among the pictures of
  // "Main".
  return Main(N(c));
}

Ptr<UiSprite> SpriteManager::GetUpgradeCategorySprite(wire::UpgradeCategory c) {
  return assets_->LoadSpriteFromAtlas(N(c), "UpgradeCategory");
}
Ptr<UiSprite> SpriteManager::GetCountryIcon(std::string_view country_id) {
  return assets_->LoadSpriteFromAtlas(country_id, "Flags");
}
// Tries the country's own flag, then "country_0". The string overload does neither step: it takes
// its argument as the complete picture name.
Ptr<UiSprite> SpriteManager::GetCountryIcon(int country_id) {
  // The server knows more countries than the game has flags for: a country without its own
  // flag shows the unknown one, and says so once.
  static std::set<int> told;
  // The atlas pointer is borrowed from the asset manager's cache and is used only within this
  // call. Id 0 skips the block, since its own picture is already the unknown flag.
  if (SpriteAtlas* flags = assets_->GetAtlas("Flags"); flags && country_id != 0) {
    // The atlas is asked directly instead of through LoadSpriteFromAtlas, which would log a
    // warning each time a country without a flag is drawn.
    if (Ptr<UiSprite> own = flags->GetSprite("country_" + Num(country_id))) return own;
    // insert reports true only for an id not seen before: country 250 without a flag is logged on
    // the first call and silent afterwards. The set is static, so it is shared by all instances
    // and lasts as long as the process.
    if (told.insert(country_id).second)
      Log::Info("No flag for country " + Num(country_id) + ": the unknown flag stands in");
    return assets_->LoadSpriteFromAtlas("country_0", "Flags");
  }
  // Reached for id 0, and also when the "Flags" atlas did not load; in that case the lookup can
  // give null.
  return assets_->LoadSpriteFromAtlas("country_" + Num(country_id), "Flags");
}
Ptr<UiSprite> SpriteManager::GetBrandSprite(std::string_view brand_name) {
  std::string name(brand_name);
  // Picture names in "Brands" carry no spaces: "Two Words" is looked up as "TwoWords". Case,
  // hyphens and other characters are kept.
  std::erase(name, ' ');
  return assets_->LoadSpriteFromAtlas(name, "Brands");
}
Ptr<UiSprite> SpriteManager::GetSmileSprite(SmileType smile) {
  // The enumerator's own name is the picture name, so renaming a SmileType value means renaming
  // its picture as well.
  return assets_->LoadSpriteFromAtlas(std::string(EnumName(smile)), "HUDSmiles");
}

// Goes from the most specific logo to the least. For a brand X with 3 plus points it tries "X-3",
// then "X-any", and then leaves the choice to the atelier or the attribute. A blueprint without a
// brand goes straight to that last step.
Ptr<UiSprite> SpriteManager::GetManufacturerLogo(std::optional<wire::TuningAtelier> atelier,
                                                 const wire::UpgradeBlueprint& bp,
                                                 std::optional<wire::UpgradeAttribute> primary) {
  if (bp.HasBrand()) {
    const std::string brand = N(bp.Brand());
    if (auto s =
            assets_->LoadSpriteFromAtlas(brand + "-" + Num(bp.PlusPoints()), "Manufacturers")) {
      return s;
    }
    if (auto s = assets_->LoadSpriteFromAtlas(brand + "-any", "Manufacturers")) return s;
  }
  return GetManufacturerLogo(atelier, primary);
}

Ptr<UiSprite> SpriteManager::GetManufacturerLogo(std::optional<wire::TuningAtelier> atelier,
                                                 std::optional<wire::UpgradeAttribute> primary) {
  // An atelier settles the logo: the attribute is not looked at, even if the atelier's picture is
  // missing and the result is null.
  if (atelier) return assets_->LoadSpriteFromAtlas(N(*atelier), "Manufacturers");
  std::string name;
  using A = wire::UpgradeAttribute;
  // An absent attribute is passed as -1, so that it shares the default branch with the attributes
  // that have no maker listed here. Several attributes may share one maker, as POWER and TORQUE
  // do.
  switch (primary ? *primary : static_cast<A>(-1)) {
    case A::POWER:
    case A::TORQUE:
      name = "DEC";
      break;
    case A::WEIGHT:
      name = "Tokyo-Auto-Zaibatsu";
      break;
    case A::DURABILITY:
      name = "EP-LTD";
      break;
    case A::GRIP:
      name = "SCA-Pneumatique";
      break;
    case A::NITRO_TORQUE:
    case A::NITRO_DURATION:
      name = "Carbon";
      break;
    case A::SHIFT_TIME:
      name = "Antrieb";
      break;
    default:
      break;
  }
  return assets_->LoadSpriteFromAtlas(name, "Manufacturers");
}

Ptr<UiSprite> SpriteManager::GetFundIconBig() {
  return assets_->LoadSprite("PremiumShop/stv.cash.professional");
}
Ptr<UiSprite> SpriteManager::GetPremiumFundIconBig() {
  return assets_->LoadSprite("PremiumShop/stv.gold.professional");
}
Ptr<UiSprite> SpriteManager::GetChestIconBig(wire::PrizeBoxType t) {
  // The switch has no default: a number outside the three chest types, which a cast can produce,
  // drops out of it and reaches the throw. The other getters answer an unknown value with a name
  // built from its number.
  switch (t) {
    case wire::PrizeBoxType::ELITE:
      return assets_->LoadSprite(DuringChristmas() ? "PremiumShop/stv.chest.elite.special"
                                                   : "PremiumShop/stv.chest.elite");
    case wire::PrizeBoxType::PRO:
      return assets_->LoadSprite("PremiumShop/stv.chest.pro");
    case wire::PrizeBoxType::BASIC:
      return assets_->LoadSprite("PremiumShop/stv.chest.basic");
  }
  throw std::out_of_range("type: " + Num(static_cast<int>(t)));
}
Ptr<UiSprite> SpriteManager::GetPrizeboxBackground(wire::PrizeBoxType t) {
  if (t == wire::PrizeBoxType::ELITE && DuringChristmas()) {
    return assets_->LoadSprite("PremiumShop/Prizebox-ELITE.special");
  }
  // This name is built from the wire name in capitals, such as "Prizebox-PRO", whereas
  // GetChestIconBig uses fixed lower-case names.
  return assets_->LoadSprite("PremiumShop/Prizebox-" + N(t));
}
Ptr<UiSprite> SpriteManager::GetSubscriptionBackground(wire::SubscriptionSubType t) {
  return assets_->LoadSprite("PremiumShop/Subscription-" + N(t));
}
Ptr<UiSprite> SpriteManager::GetUpgradeUnitImage(wire::UpgradeCategory c, wire::UpgradeUnit u) {
  // Category and unit enter by number, not by name: category 4 with unit 1 gives "Upgrades/c4p1".
  // Renumbering either enumeration would therefore pair items with the wrong pictures.
  return assets_->LoadSprite("Upgrades/c" + Num(static_cast<int>(c)) + "p" +
                             Num(static_cast<int>(u)));
}
// For a brand X with 2 plus points, category 4 and unit 1 this tries "Upgrades/X-2-c4p1", then
// "Upgrades/X-any-c4p1", then the unbranded "Upgrades/c4p1".
Ptr<UiSprite> SpriteManager::GetUpgradeUnitImage(const wire::UpgradeBlueprint& bp) {
  const std::string cp =
      "c" + Num(static_cast<int>(bp.Category())) + "p" + Num(static_cast<int>(bp.Unit()));
  if (bp.HasBrand()) {
    const std::string brand = N(bp.Brand());
    // Both branded lookups suppress the warning, because lacking a branded picture is an ordinary
    // case with a fallback. The unbranded lookup at the end does warn.
    if (auto s = assets_->LoadSprite("Upgrades/" + brand + "-" + Num(bp.PlusPoints()) + "-" + cp,
                                     true)) {
      return s;
    }
    if (auto s = assets_->LoadSprite("Upgrades/" + brand + "-any-" + cp, true)) return s;
  }
  return GetUpgradeUnitImage(bp.Category(), bp.Unit());
}
Ptr<UiSprite> SpriteManager::GetSuspensionUgradeImage(const wire::SuspensionTuningUpgrade& u) {
  // The picture's number is one below the type's: type 1 gives "Upgrades/c7p0" and type 3 gives
  // "Upgrades/c7p2".
  return assets_->LoadSprite("Upgrades/c7p" + Num(static_cast<int>(u.Type()) - 1));
}
Ptr<UiSprite> SpriteManager::GetUpgradeUnitImageUnknown() {
  return assets_->LoadSprite("Upgrades/Unknown");
}
Ptr<UiSprite> SpriteManager::GetCareerOfferCarSprite(std::string_view additional_asset_name) {
  // The warning is left on, so a car without its own offer picture is logged even though the
  // unknown picture then takes its place.
  if (auto s = assets_->LoadSprite("CareerOffer/" + std::string(additional_asset_name))) return s;
  return assets_->LoadSprite("CareerOffer/Unknown");
}
Ptr<UiSprite> SpriteManager::GetDriftCarOfferSprite(std::string_view additional_asset_name,
                                                    bool for_banner) {
  return assets_->LoadSprite(Format("DriftOffer/driftoffer{0}_{1}",
                                    std::string(for_banner ? "banner" : ""),
                                    std::string(additional_asset_name)));
}
Ptr<UiSprite> SpriteManager::GetHolidayCharacter(wire::SpecialAppearance a) {
  return assets_->LoadSprite("Holiday/Character-" + N(a));
}
Ptr<UiSprite> SpriteManager::GetHolidayCollectible(wire::SpecialAppearance a) {
  return assets_->LoadSprite("Holiday/Collectible-" + N(a));
}
Ptr<UiSprite> SpriteManager::GetTicketIcon(bool is_drift) {
  return assets_->LoadSprite(is_drift ? "Misc/Ticket-Drift" : "Misc/Ticket-Drag");
}
