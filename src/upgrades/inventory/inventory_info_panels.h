// The panels beside the inventory's list that show the chosen entry: what can be done with a
// stored item (use, take back, install, sell), who sells a market lot and for how much, the
// player's own lot on sale, the boosters and consumables the player holds, and what an improver
// does to the blueprint chosen for it. Each panel
// decides only what shows, what can be pressed, its texts and its prices; the inventory screen
// calls Apply with the chosen entry and its buttons call the screen's commands (bound in the
// template). Main thread only.
#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "core/injector.h"
#include "engine/runtime/component.h"
#include "engine/ui/ui_color.h"
#include "wire/CarBooster.h"
#include "wire/Consumable.h"
#include "wire/wire_fwd.h"

class CrewManager;
class InventoryItemModel;
class Settings;
class SuspensionManager;
class TickersManager;
class UiButton;
class UiGraphic;
class UiPicture;
class UiPlate;
class UiText;
class VipManager;

// The storage's buttons for the chosen item.
class InfoStorage : public Component {
  REFLECTED;

 public:
  Inject<::Settings> settings{this};
  Inject<::CrewManager> crewManager{this};
  Inject<::SuspensionManager> suspensionManager{this};
  Inject<::TickersManager> tickersManager{this};

  Ref<SceneObject> ButtonsLayout;
  Ref<SceneObject> ButtonApplyGO, ButtonCancelAuctionGO, ButtonInstallGO, ButtonSellGO;
  Ref<UiText> ButtonCancelAuctionPriceLabel;
  Ref<SceneObject> ButtonSellLayout;
  Ref<SceneObject> ButtonSellIconGO, ButtonFundsSellIconGO;  // premium and cash icons
  Ref<UiText> ButtonSellPriceLabel, ButtonFundsSellPriceLabel;
  Ref<SceneObject> buttonClaimGO;  // left as the screen sets it

  // Sets the four buttons up for the entry (null hides them all), then lays them out.
  void Apply(InventoryItemModel* model);
  void AlignLayouts();
  // The disabled install button's press: its lock message as a ticker, when it has one.
  void OnDisabledInstallPressed();

  bool InstallEnabled() const;

 protected:
  void Awake() override;

 private:
  void ApplyApplyButton(const InventoryItemModel* model);
  void ApplyCancelAuctionButton(const InventoryItemModel* model);
  void ApplyInstallButton(const InventoryItemModel* model);
  void ApplySellButton(InventoryItemModel* model);
  void SetInstall(bool enabled, std::string lockMessage);

  Ref<UiButton> buttonInstall, buttonSell;
  std::string installLockMessage_;
};

// Who sells the chosen market lot, and its price.
class InfoMarket : public Component {
  REFLECTED;

 public:
  Inject<::Settings> settings{this};

  Ref<SceneObject> manufacturerLogosContainerTransform;
  Ref<SceneObject> profileButtonGO, profileLockedGO, profileUnlockedGO;
  Ref<UiText> sellerNameLabel, sellerNameLockedLabel;
  Ref<SceneObject> sellerLayout;
  Ref<UiText> priceLabel;
  Ref<SceneObject> priceButtonLayout;

  void Apply(const InventoryItemModel* model);
  // A seller label wider than this is shrunk into it.
  static constexpr float kMaxSellerWidth = 500;
  static constexpr float kMaxSellerHeight = 40;
  // The maker named for a game lot by its logo's icon; empty for an icon of no maker.
  static std::string MakerOfIcon(const std::string& icon, const std::string& username);
};

// The player's own lot on sale: the price it is offered at and what taking it back costs.
class InfoSale : public Component {
  REFLECTED;

 public:
  Inject<::Settings> settings{this};

  Ref<SceneObject> buttonCancelAuctionGO;
  Ref<UiText> buttonCancelAuctionPriceLabel;
  Ref<UiText> buyoutPriceLabel;
  Ref<SceneObject> buyoutPriceLayout;

  void Apply(const InventoryItemModel* model);
};

// The four car boosters: how many the player holds of each against its limit, and the chosen
// one's name, description and icon.
class InfoBoosters : public Component {
  REFLECTED;

 public:
  Inject<::Settings> settings{this};

  wire::CarBooster selectedBooster = wire::CarBooster::POWER_BOOST;
  std::vector<std::string> selectionRects;  // paths below this object, one per booster
  std::vector<std::string> countLabels;
  Ref<UiText> boosterNameLabel, boosterDescriptionLabel;
  Ref<UiPicture> boosterIconSprite;

  void Apply();
  void SelectPower();
  void SelectGrip();
  void SelectNitro();
  void SelectPerfectRT();
  // "Underground-Booster-" and the first word of the booster's name, capitalised.
  static std::string IconOf(wire::CarBooster booster);

 protected:
  void OnEnable() override;

 private:
  std::vector<std::pair<Ref<UiText>, UiColor>> tileColors_;  // the tiles' texts, as drawn
};

// The five consumables the upgrades take: how many the player holds against the limit (red at
// the limit), and the chosen one's name, icon and where more come from.
class InfoConsumables : public Component {
  REFLECTED;

 public:
  Inject<::Settings> settings{this};
  Inject<::VipManager> vipManager{this};

  static const std::vector<wire::Consumable>& ConsumablesList();
  int32_t selectedIndex = 0;
  std::vector<std::string> selectionRects;  // paths below this object, in the list's order
  std::vector<std::string> countLabels;
  std::vector<std::string> nameLabels;
  Ref<UiText> consumableNameLabel;
  Ref<UiPicture> consumableIconSprite;
  Ref<UiText> consumableSecondaryDescriptionLabel;

  void Apply();
  void Refresh(wire::Consumable selected);
  void SelectEngine();
  void SelectTransmission();
  void SelectWeight();
  void SelectNitrous();
  void SelectTire();
  // The key of the text that says where more of the consumable come from; empty for none.
  static std::string EarnTextKey(wire::Consumable consumable);

 protected:
  void OnEnable() override;

 private:
  std::vector<std::pair<Ref<UiText>, UiColor>> tileColors_;  // the tiles' texts, as drawn
};

// The blueprint chosen for an improver: whether the improver upgrades it or modifies it, on
// the button that applies it, with the improver's icon on the colour of its stars.
class InfoBlueprintSelection : public Component {
  REFLECTED;

 public:
  Ref<UiText> buttonLabel;
  Ref<UiPicture> iconSprite;
  Ref<UiGraphic> iconBGSprite;
  std::vector<UiColor> iconBGColors;  // by the improver's stars, one star first

  void Apply(const InventoryItemModel* model, const wire::UpgradeBlueprintImprover& improver);
};
