// Item cards: the big and small views of a storage item, a market item or a prize. Every kind
// is a component on its own template and derives from AbstractItemSubcontroller, which draws
// what all cards share (rarity colours, the car, a subtitle, stars, a maker's logo, locks).
// Cards only display: a screen gets one with Create and fills it with one Init call.
//
//   auto* card = AbstractItemSubcontroller::Create<ItemSmallFundsSubcontroller>(slot);
//   card->Init(25000);
#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <typeindex>
#include <vector>

#include <glm/vec2.hpp>
#include "core/injector.h"

#include "engine/runtime/component.h"
#include "engine/runtime/reflection.h"
#include "engine/runtime/template.h"
#include "engine/ui/ui_color.h"
#include "wire/wire_fwd.h"

class Settings;
class ToolkitLayout;
class UiGraphic;
class UiPicture;
class UiText;

// The background and grid colours of one rarity; written in data as [background, grid].
struct ColorsPair {
  UiColor ColorBackground{0xFFFFFFFF};
  UiColor ColorGrid{0xFFFFFFFF};
  static bool ParseData(const DataNode& node, ColorsPair& out, ParseContext& ctx);
};

class AbstractItemSubcontroller : public Component {
  REFLECTED;

 public:
  Inject<Settings> settings{this};

  Ref<UiGraphic> backgroundWidget, gridWidget;
  std::vector<ColorsPair> backgroundColors;
  Ref<UiGraphic> categoryBackgroundWidget;
  std::vector<UiColor> categoryBackgroundColors;  // by upgrade category, ENGINE (0) to NITRO (6)
  Ref<UiPicture> carBrandTexture, carFlatBrandTexture;
  Ref<SceneObject> carClassTier;  // a ui/kit/class_badge, dressed with the car's class and tier
  Ref<UiText> titleLabel;
  std::vector<std::string> additionalTitleLabelPaths;  // in data `additionalTitleLabels`
  Ref<UiText> subtitleLabel;
  Ref<ToolkitLayout> starsLayout;                        // its children are the stars
  Ref<SceneObject> manufacturerLogosContainerTransform;  // children named "<icon>-logo"
  // In data `lockGOs`, `lockSaleIconGOs`, `lockUpgradeIconGOs`, `lockRerollIconGOs`: paths
  // below the card's object.
  std::vector<std::string> lockGOPaths, lockSaleIconGOPaths, lockUpgradeIconGOPaths,
      lockRerollIconGOPaths;

  // Brands drawn with the flat logo.
  static const std::vector<int32_t>& flatBrandIds();
  // The template name of each card type.
  static const std::map<std::string, std::string, std::less<>>& itemPrefabNames();
  // Cached templates live this long (seconds, calendar clock).
  static constexpr int64_t kPrefabCacheSeconds = 300;

  // The cached template of that card type while its entry is fresh, else the loaded one
  // (null when the template is missing).
  static Ptr<Template> LoadPrefab(std::string_view prefabName, std::string_view cardType);
  // Forgets every cached template (tests, a language switch).
  static void ClearPrefabCache();

  // The card of type T in the slot `parent` (its child named like T's template, or an active
  // card of T below it), or a new one made from T's template and named like it. With `fit` the
  // card is scaled into the slot: a small card to a square of the slot's shorter side, a big
  // one to the largest 2:3 portrait inside it. Null when T has no template.
  template <class T>
  static T* Create(SceneObject* parent, bool fit = false) {
    return static_cast<T*>(CreateOfType(T::StaticType(), parent, fit));
  }
  static AbstractItemSubcontroller* CreateOfType(const TypeInfo& type, SceneObject* parent,
                                                 bool fit);
  // The size a card takes in a slot of that size.
  static glm::vec2 FittedSize(glm::vec2 slot, bool small);

  void OnEnable() override;

  void SetBackground(int rarityIndex);
  void SetStars(int count);
  static void SetStarsIn(int count, ToolkitLayout* layout);
  // The car's brand, short name and class; none of them for a car the catalogue lacks.
  void SetCar(int32_t carId);
  void SetBrand(int32_t brandId);
  // The look of a part for no car in particular: no brand or class icon.
  void ClearCarMarks();
  void DisableCarFlatBrandTexture();
  void SetSubtitle(wire::UpgradeCategory category, wire::UpgradeUnit unit);
  void SetSubtitle(std::string text);
  void SetCategoryBackground(wire::UpgradeCategory category);
  void SetCategoryBackgroundForWidget(wire::UpgradeCategory category, UiGraphic* widget);
  // Hides the container for an empty name; otherwise shows it and exactly the child named
  // "<icon>-logo".
  static void ApplyManufacturerLogo(SceneObject* container, std::string_view iconName);
  static std::string GetSuspensionManufacturerLogo(std::optional<wire::TuningAtelier> atelier);
  // The made-up maker of a category: the atelier's name, else by the primary attribute of the
  // car's assembly for the category ("DEC", "EP", "SCA", "Carbon", "Antrieb", "Tokyo").
  static std::string GetFictionaryBrandIconName(const wire::Upgrades* carUpgrades,
                                                wire::UpgradeCategory category,
                                                std::optional<wire::TuningAtelier> atelier);
  // A blueprint's brand icon ("<BRAND>-any") when it has a brand, else the made-up maker.
  static std::string GetManufacturerLogo(const wire::Upgrades* carUpgrades,
                                         const wire::UpgradeBlueprint& blueprint,
                                         std::optional<wire::TuningAtelier> atelier);
  void SetManufacturerLogo(const wire::Upgrades* carUpgrades, wire::UpgradeCategory category,
                           std::optional<wire::UpgradeBrand> brand, int32_t plusPoints,
                           std::optional<wire::TuningAtelier> atelier);
  void SetSuspensionManufacturerLogo(std::optional<wire::TuningAtelier> atelier);
  void SetLock(bool sale, bool upgrade, bool reroll);

  // The objects the path lists name (resolved on first use).
  const std::vector<Ref<UiText>>& additionalTitleLabels();
  const std::vector<Ref<SceneObject>>& lockGOs();

 protected:
  static void Show(const Ref<SceneObject>& object, bool visible);
  static void Show(const std::vector<Ref<SceneObject>>& objects, bool visible);
  static void SetLabel(const Ref<UiText>& label, std::string text);
  // The pair of a rarity, clamped to the list; null for an empty list.
  const ColorsPair* RarityPair(int rarityIndex) const;

 private:
  static SceneObject* FindActiveBelow(SceneObject& root, const TypeInfo& type);
  static void FitToSlot(AbstractItemSubcontroller& card, SceneObject& slot, bool small);
  void ResolvePaths();
  bool resolved_ = false;
  std::vector<Ref<UiText>> additional_title_labels_;
  std::vector<Ref<SceneObject>> lock_gos_, lock_sale_, lock_upgrade_, lock_reroll_;
};

// Shared by the two improver cards.
class ItemImproverSubcontrollerBase : public AbstractItemSubcontroller {
  REFLECTED;

 public:
  static constexpr const char* UniversalLocalizationKey = "lblUniversalImprover";
  Ref<UiGraphic> iconBackgroundSprite;
  Ref<SceneObject> iconUpgradeGO, iconModifyGO;

 protected:
  // Background, icon background, car and the upgrade or modify icon of a type.
  void ShowImprover(int32_t carId, wire::UpgradeBlueprintImproverType type);
};

class ItemBigImproverSubcontroller : public ItemImproverSubcontrollerBase {
  REFLECTED;

 public:
  Ref<UiText> descriptionLabel, universalLabel;
  Ref<SceneObject> redrawFooterGO, upgradeFooterGO;
  Ref<ToolkitLayout> upgradeStarsFromLayout, upgradeStarsToLayout;

  void Init(const wire::MarketItem& item, bool saleLock);
  void Init(const wire::InventoryItem& item, bool saleLock);
  void Init(const wire::UpgradeBlueprintImprover& improver, bool saleLock);
  void Init(int32_t carId, wire::UpgradeBlueprintImproverType type, bool saleLock);
  void OnEnable() override;
};

class ItemSmallImproverSubcontroller : public ItemImproverSubcontrollerBase {
  REFLECTED;

 public:
  Ref<UiText> improverTypeLabel;

  // The sale lock is taken and not shown: small improver cards show no lock.
  void Init(const wire::MarketItem& item, bool saleLock);
  void Init(const wire::InventoryItem& item, bool saleLock);
  void Init(const wire::UpgradeBlueprintImprover& improver, bool saleLock);
  void Init(int32_t carId, wire::UpgradeBlueprintImproverType type, bool saleLock);
};

class ItemBigWildCardSubcontroller : public AbstractItemSubcontroller {
  REFLECTED;

 public:
  Ref<UiText> descriptionLabel;
  Ref<SceneObject> basicHeaderGO, categoryHeaderGO;
  Ref<UiText> categoryHeaderCategoryLabel, categoryHeaderUnitLabel;

  void Init(const wire::MarketItem& item);
  void Init(const wire::InventoryItem& item);
  void Init(const wire::WildCard& card);
  void Init(wire::WildCardType type);
  void Init(wire::WildCardType type, wire::UpgradeCategory category,
            std::optional<wire::UpgradeUnit> unit);
};

class ItemSmallWildCardSubcontroller : public AbstractItemSubcontroller {
  REFLECTED;

 public:
  Ref<UiText> countLabel;

  void Init(const wire::MarketItem& item, int32_t count);
  void Init(const wire::InventoryItem& item, int32_t count);
  void Init(const wire::WildCard& card, int32_t count);
  void Init(wire::WildCardType type, int32_t count);
};

class ItemSmallConsumableSubcontroller : public AbstractItemSubcontroller {
  REFLECTED;

 public:
  Ref<UiText> consumableNameLabel;
  Ref<UiPicture> consumableIconSprite;
  Ref<UiText> consumableCountLabel;

  void Init(wire::Consumable consumable, int32_t count, bool noSpace);
};

class ItemSmallCarBoosterSubcontroller : public AbstractItemSubcontroller {
  REFLECTED;

 public:
  Ref<UiText> carboosterNameLabel;
  Ref<UiPicture> carboosterIconSprite;
  Ref<UiText> carboosterCountLabel;

  void Init(wire::CarBooster booster, int32_t count, bool noSpace);
};

class ItemSmallCouponSubcontroller : public AbstractItemSubcontroller {
  REFLECTED;

 public:
  Ref<UiText> couponsCountLabel;

  void Init(int32_t amount);
};

class ItemSmallFundsSubcontroller : public AbstractItemSubcontroller {
  REFLECTED;

 public:
  Ref<UiText> fundsLabel;

  void Init(int32_t amount);
};

class ItemBigCouponSubcontroller : public AbstractItemSubcontroller {
  REFLECTED;

 public:
  Ref<UiText> discountLabel, couponsCountLabel;
  // The gold mark beside the discount, hidden while coupons are not for sale.
  Ref<SceneObject> discountMark;  // optional

  void Init(const wire::PrizeCoupon& prize);
  void Init(int32_t amount);
};

class ItemSmallCarSubcontroller : public AbstractItemSubcontroller {
  REFLECTED;

 public:
  Ref<SceneObject> backgroundTextureShopGO, backgroundTextureCustomGO, cprFooterGO;
  Ref<UiPicture> brandTexture, thumbnailTexture, thumbnailCloakedCarTexture;
  Ref<SceneObject> carClassTierSprite;  // a ui/kit/class_badge
  Ref<UiText> carPotentialRankLabel, carModelNameLabel;
  Ref<SceneObject> selectionGO;

  // A cloaked prize is a random car: only the cloaked picture shows.
  void Init(const wire::PrizeCar& prize, bool cloaked);
  void SetSelection(bool selected);
};

// The template shows everything.
class ItemSmallRouletteSubcontroller : public AbstractItemSubcontroller {
  REFLECTED;

 public:
  void Init() {}
};

class ItemSmallRealPrizeSubcontroller : public AbstractItemSubcontroller {
  REFLECTED;

 public:
  void Init() {}
};

// "x<count>" with the count as a whole number.
std::string ItemCountText(int32_t count);
