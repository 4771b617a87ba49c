// The picture of every game item the screens show, by a fixed naming rule per item kind:
//
//   sprites->GetChestIcon(wire::PrizeBoxType::PRO)     // atlas "Main", "Reward-Chest-PRO"
//   sprites->GetCountryIcon(7)                         // atlas "Flags", "country_7"
//   sprites->GetUpgradeUnitImage(category, unit)       // "Upgrades/c4p1" by path
//
// The rules fix the names under which pictures are stored: atlases are the folders
// assets/ui/sprites/<atlas>/, paths are below assets/ui/sprites/. Enumeration values are
// named as the wire declares them; a value without a name is written as its number. A missing
// picture gives null after the asset manager's warning. Main thread only.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "core/injector.h"
#include "engine/runtime/object.h"
#include "engine/runtime/reflection.h"
#include "ui/sprites/ui_asset_manager.h"
#include "wire/wire_fwd.h"

enum class SmileType : uint8_t;

class SpriteManager : public Object {
  REFLECTED;

 public:
  // Atlas "Main".
  Ptr<UiSprite> GetRealPrize();
  Ptr<UiSprite> GetRealPrizeSmall();
  Ptr<UiSprite> GetConsumableGroupSmall();
  Ptr<UiSprite> GetConsumableGroupBig();
  Ptr<UiSprite> GetConsumableIcon(wire::Consumable type);
  Ptr<UiSprite> GetFundIcon();
  Ptr<UiSprite> GetPremiumFundIcon();
  Ptr<UiSprite> GetSeasonPointIcon();
  Ptr<UiSprite> GetCouponSprite();
  Ptr<UiSprite> GetCouponSmallSprite();
  Ptr<UiSprite> GetImpoverSprite(wire::UpgradeBlueprintImproverType type);
  Ptr<UiSprite> GetWildCardSprite(wire::WildCardType type);
  Ptr<UiSprite> GetBlueprintUpgradeIcon(int plus_points);
  Ptr<UiSprite> GetBlueprintUpgradeIcon(const wire::UpgradeBlueprint& upgrade);
  Ptr<UiSprite> GetBoosterIcon(wire::CarBooster booster);
  Ptr<UiSprite> GetChestIcon(wire::PrizeBoxType type);
  Ptr<UiSprite> GetChestSmallIcon(wire::PrizeBoxType type, bool check_for_special_appearance);
  Ptr<UiSprite> GetRandomCarSmallIcon();
  Ptr<UiSprite> GetUpgadeUnitMarker(const wire::PlayerCarUpgrade& upgrade);
  Ptr<UiSprite> GetEmptyUpgadeUnitMarker();
  Ptr<UiSprite> GetClanLogo(int clan_id);
  Ptr<UiSprite> GetSeasonLeagueOrQualificationIcon(std::optional<wire::SeasonLeague> league);
  Ptr<UiSprite> GetDriftControlIcon(wire::DriftHudControl control);
  // Other atlases.
  Ptr<UiSprite> GetUpgradeCategorySprite(wire::UpgradeCategory category);
  Ptr<UiSprite> GetCountryIcon(std::string_view country_id);
  Ptr<UiSprite> GetCountryIcon(int country_id);
  Ptr<UiSprite> GetBrandSprite(std::string_view brand_name);
  Ptr<UiSprite> GetSmileSprite(SmileType smile);
  // The maker's logo of an upgrade: the blueprint's brand, else the car's atelier or the
  // category's primary attribute.
  Ptr<UiSprite> GetManufacturerLogo(std::optional<wire::TuningAtelier> atelier,
                                    const wire::UpgradeBlueprint& bp,
                                    std::optional<wire::UpgradeAttribute> primary);
  Ptr<UiSprite> GetManufacturerLogo(std::optional<wire::TuningAtelier> atelier,
                                    std::optional<wire::UpgradeAttribute> primary);
  // By path.
  Ptr<UiSprite> GetFundIconBig();
  Ptr<UiSprite> GetPremiumFundIconBig();
  // std::out_of_range for a type other than BASIC, PRO and ELITE.
  Ptr<UiSprite> GetChestIconBig(wire::PrizeBoxType type);
  Ptr<UiSprite> GetPrizeboxBackground(wire::PrizeBoxType type);
  Ptr<UiSprite> GetSubscriptionBackground(wire::SubscriptionSubType type);
  Ptr<UiSprite> GetUpgradeUnitImage(wire::UpgradeCategory category, wire::UpgradeUnit unit);
  Ptr<UiSprite> GetUpgradeUnitImage(const wire::UpgradeBlueprint& bp);
  Ptr<UiSprite> GetSuspensionUgradeImage(const wire::SuspensionTuningUpgrade& upgrade);
  Ptr<UiSprite> GetUpgradeUnitImageUnknown();
  Ptr<UiSprite> GetCareerOfferCarSprite(std::string_view additional_asset_name);
  Ptr<UiSprite> GetDriftCarOfferSprite(std::string_view additional_asset_name, bool for_banner);
  Ptr<UiSprite> GetHolidayCharacter(wire::SpecialAppearance appearance);
  Ptr<UiSprite> GetHolidayCollectible(wire::SpecialAppearance appearance);
  Ptr<UiSprite> GetTicketIcon(bool is_drift);

  // Whether a Christmas holiday runs (special chest art), as ChristmasArtSwitch tells.
  bool DuringChristmas() const;
  void SetChristmasForTests(std::optional<bool> on) { christmas_for_tests_ = on; }

 private:
  Ptr<UiSprite> Main(const std::string& name);
  Inject<UIAssetManager> assets_{this};
  std::optional<bool> christmas_for_tests_;
};
