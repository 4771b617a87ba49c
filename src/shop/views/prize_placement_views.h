// The small views that draw one prize of a good in a given style: the placement of the first
// prize on a goods view (the good's picture, a big icon, the car, an item tile or a card), the
// universal card of an icon, a name and a count, the car's picture with its class, rank and
// names, and the small additional pack beside the main prize. Each is a component on an object
// of a template; the views that draw one display item take it through SetAward (item, 1) after
// their Init. Main thread only.
//
//   placement->Init(good);
//   placement->SetAward(firstItem, 1);
#pragma once

#include <cstdint>
#include <string>

#include "core/injector.h"
#include "engine/runtime/component.h"
#include "engine/runtime/reflection.h"
#include "engine/ui/ui_color.h"
#include "rewards/views/reward_views.h"
#include "wire/wire_fwd.h"

class CarAssetManager;
class UiPlate;

// An icon, a name and a count, with an optional description. Cars, random cars and real
// prizes have no universal form: handing it one throws std::logic_error.
class PrizeUniversalView : public IconRewardController {
  REFLECTED;

 public:
  Ref<UiPicture> iconImage;
  Ref<SceneObject> countRoot;
  Ref<UiText> countText;
  Ref<UiText> nameText;
  bool displayDescription = false;
  Ref<SceneObject> descriptionRoot;
  Ref<UiText> descriptionText;

  // The icon (left as it was when null), the name's text key (localized; an empty key hides
  // the name) and the count ("x3", hidden unless above 0).
  void Init(const Ptr<UiSprite>& icon, const std::string& labelKey, int32_t count);
  // Shown only with displayDescription on.
  void SetDescription(const std::string& text);

 protected:
  void SetCar(const wire::PrizeCar& car) override;
  void SetRandomCar(const PrizeViewWrappers::PrizeRandomCar& car) override;
  void SetConsumable(const wire::PrizeConsumable& consumable) override;
  void SetCoupon(const wire::PrizeCoupon& coupon) override;
  void SetPrizeBox(const wire::PrizePrizeBox& box) override;
  void SetVipPoints(const PrizeViewWrappers::PrizeVipPoints& points) override;
  void SetVipStatusHours(const PrizeViewWrappers::PrizeVipStatusHours& hours) override;
  void SetCarClassTier(const PrizeViewWrappers::PrizeCarClassTier& tier) override;
  void SetRealPrize() override;
  void SetGenericPrize(int32_t amount) override;
  void SetInventoryItemsReward(const Ptr<UiSprite>& icon, const std::string& nameKey, int32_t count,
                               const std::string& description) override;
  void ShowCurrency(const Ptr<UiSprite>& icon, const std::string& amount) override;

 private:
  // An icon without a name whose count line reads `count`.
  void ShowCountOnly(const Ptr<UiSprite>& icon, const std::string& count);
};

// A prize car: its thumbnail (mirrored when the template has a second picture), class badge,
// rank, model and brand; a car the catalogue lacks is drawn as a random car.
class PrizeCarInfoView : public Component {
  REFLECTED;

 public:
  Inject<::Settings> settings{this};
  Inject<::CarAssetManager> carAssets{this};

  Ref<UiPicture> carImage;
  Ref<UiPicture> carImageMirror;  // optional
  Ref<UiPicture> carClassImage;
  Ref<UiText> carRating, carModel, carBrand;
  Ref<SceneObject> classBadge;  // optional: a ui/kit/class_badge, in place of the class picture

  void Init(const wire::PrizeCar& car);
  // A cloaked car without class, rank or names.
  void InitAsRandomCar();
};

// The small picture of a second prize beside the main one, tinted by the good's colour.
class AdditionalPackView : public IconRewardController {
  REFLECTED;

 public:
  Ref<UiPicture> image;
  Ref<UiPlate> toneGraphic;  // optional
  Ref<UiText> countText;     // optional: the second prize's amount

  void Init(const Ptr<wire::PurchaseGood>& good);
  void SetColor(UiColor color);
  const Ptr<wire::PurchaseGood>& Good() const { return purchaseGood_; }

 protected:
  void SetFunds(const PrizeViewWrappers::PrizeFunds& funds) override;
  void SetPremiumFunds(const PrizeViewWrappers::PrizePremiumFunds& funds) override;
  void SetCar(const wire::PrizeCar& car) override;
  void SetRandomCar(const PrizeViewWrappers::PrizeRandomCar& car) override;
  void SetConsumable(const wire::PrizeConsumable& consumable) override;
  void SetCoupon(const wire::PrizeCoupon& coupon) override;
  void SetPrizeBox(const wire::PrizePrizeBox& box) override;
  void SetVipPoints(const PrizeViewWrappers::PrizeVipPoints& points) override;
  void SetVipStatusHours(const PrizeViewWrappers::PrizeVipStatusHours& hours) override;
  void SetCarClassTier(const PrizeViewWrappers::PrizeCarClassTier& tier) override;
  void SetRealPrize() override;
  void SetInventoryItemsReward(const Ptr<UiSprite>& icon, const std::string& nameKey, int32_t count,
                               const std::string& description) override;
  void ShowCurrency(const Ptr<UiSprite>& icon, const std::string& amount) override;

 private:
  void Picture(const Ptr<UiSprite>& sprite, const std::string& count);
  Ptr<wire::PurchaseGood> purchaseGood_;
};

// The first prize of a good in its own style: the good's picture when it has one; else a big
// icon (funds, premium funds, boxes), the car, the item's tile (blueprints, improvers,
// suspension upgrades), a card (grouped upgrades) or a universal view.
class PrizePlacementView : public AbstractRewardController {
  REFLECTED;

 public:
  Inject<::CarAssetManager> carAssets{this};

  Ref<SceneObject> root;
  Ref<UiPicture> image;
  Ref<SceneObject> carInfoRoot;
  std::string carInfoTemplate = "shop/Element-PrizeCarInfo";
  std::string universalViewTemplate = "shop/Element-PrizeUniversal";
  std::string bigRewardTemplate = "rewards/Element-Reward";
  bool spawnBlueprintAsSmall = true;

  // Hides every part and keeps the good for SetAward.
  void Init(const Ptr<wire::PurchaseGood>& good);
  void SetAward(const Ptr<Object>& item, int32_t count) override;
  const Ptr<wire::PurchaseGood>& Good() const { return purchaseGood_; }

 protected:
  void SetFunds(const PrizeViewWrappers::PrizeFunds& funds) override;
  void SetPremiumFunds(const PrizeViewWrappers::PrizePremiumFunds& funds) override;
  void SetCar(const wire::PrizeCar& car) override;
  void SetRandomCar(const PrizeViewWrappers::PrizeRandomCar& car) override;
  void SetConsumable(const wire::PrizeConsumable& consumable) override;
  void SetWildCard(const wire::WildCard& card) override;
  void SetCoupon(const wire::PrizeCoupon& coupon) override;
  void SetUpgradeBlueprint(const wire::UpgradeBlueprint& blueprint, int32_t count) override;
  void SetBlueprintImprover(const wire::UpgradeBlueprintImprover& improver) override;
  void SetCarBooster(const wire::PrizeCarBooster& booster) override;
  void SetPrizeBox(const wire::PrizePrizeBox& box) override;
  void SetVipPoints(const PrizeViewWrappers::PrizeVipPoints& points) override;
  void SetVipStatusHours(const PrizeViewWrappers::PrizeVipStatusHours& hours) override;
  void SetCarClassTier(const PrizeViewWrappers::PrizeCarClassTier& tier) override;
  void SetSeasonPoint(const PrizeViewWrappers::SeasonPoint& points) override;
  void SetRealPrize() override {}
  void SetSuspensionUpgrade(const wire::SuspensionTuningUpgrade& upgrade) override;
  void SetPrizeUpgrade(const PrizeViewWrappers::PrizeUpgrade& upgrade) override;
  void SetPrizeEventTicket(const PrizeViewWrappers::PrizeEventTicket& ticket) override;
  void SetGenericPrize(int32_t amount) override;

 private:
  void BigImage(const Ptr<UiSprite>& sprite);
  PrizeCarInfoView* SpawnCarInfo();
  // A view of the template under root, given the item.
  void SpawnUniversal();
  void SpawnBig();
  // The item's tile under root: the record is copied with the car id of the current car's
  // stock car.
  void SpawnTile(const Ptr<wire::InventoryItem>& item, bool suspension);
  int32_t CurrentStockCarId() const;

  Ptr<wire::PurchaseGood> purchaseGood_;
  Ptr<Object> item_;  // the item being drawn, for the spawned views
};
