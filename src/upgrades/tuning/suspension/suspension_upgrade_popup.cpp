/*
 * Lists the inventory's upgrades for one suspension category as tiles, and installs the chosen one
 * or leads to the market. Init sets the category and calls Spawn; a tile's toggle sets
 * selectedTile_, and its button goes through OnUpgradeSelected, the funds check and Install,
 * ending in OnUpgradeInstalled. The market path narrows a filter shared through the market manager
 * and puts it back on each way out. Both requests hold lock_, which blocks input and also marks
 * that an answer is awaited.
 */
#include "upgrades/tuning/suspension/suspension_upgrade_popup.h"

#include <algorithm>
#include <cctype>

#include "core/device/system_tools.h"
#include "engine/runtime/scene_object.h"
#include "engine/ui/ui_controls.h"
#include "engine/ui/ui_graphic.h"
#include "engine/ui/ui_text.h"
#include "player/catalogue/cars.h"
#include "player/player_cars.h"
#include "player/profile.h"
#include "player/settings.h"
#include "services/analytics/data_science_analytics.h"
#include "shop/funds/price_manager.h"
#include "shop/market/market_manager.h"
#include "social/tickers/tickers_manager.h"
#include "ui/screens/ui_manager.h"
#include "ui/text/localization.h"
#include "upgrades/cards/suspension_upgrade_tiles.h"
#include "upgrades/inventory/vm_inventory.h"
#include "upgrades/model/car_upgrades_manager.h"
#include "upgrades/model/inventory_item_model.h"
#include "upgrades/model/upgrade_parameters.h"
#include "upgrades/tuning/suspension_manager.h"
#include "wire/InventoryItem.h"
#include "wire/MarketItem.h"
#include "wire/Price.h"
#include "wire/SuspensionTuningAttribute.h"
#include "wire/SuspensionTuningUpgrade.h"
#include "wire/record.h"

REFLECT(SuspensionUpgradePopup, Component, FIELD(categoryImages), FIELD(stars), FIELD(categoryName),
        FIELD(tilesRoot), FIELD(toggleGroup), FIELD(marketBtn), METHOD(OnMarketButton),
        METHOD(OnUpgradeSelected));

void SuspensionUpgradePopup::Awake() {}

// A popup destroyed while a request is under way must give the input back, since the install
// callbacks are bound to it.
void SuspensionUpgradePopup::OnDestroy() {
  ReleaseLock();
}

void SuspensionUpgradePopup::ReleaseLock() {
  lock_.Release();
}

void SuspensionUpgradePopup::Init(wire::SuspensionTuningType type, UiColor color) {
  // The managers used below are injected here, so nothing that needs them can come earlier.
  DependencyInjector::InjectObject(*this);
  type_ = type;
  for (const std::string& path : categoryImages) {
    SceneObject* o = GameObject()->Find(path);
    if (auto* graphic = o ? o->GetComponent<UiGraphic>() : nullptr) graphic->SetColor(color);
  }
  if (categoryName)
    categoryName->SetText(Localize("Upgrade_SUSPENSION_" + std::string(wire::EnumName(type))));
  const int32_t level = suspensionManager ? suspensionManager->GetActiveLevelInt(type) : 0;
  // Stars fill from the first: level 2 lights indexes 0 and 1 and puts out the rest. Level 0
  // lights none.
  for (size_t i = 0; i < stars.size(); ++i)
    if (SceneObject* star = GameObject()->Find(stars[i]))
      star->SetActive(static_cast<int32_t>(i) < level);
  Spawn();
}

// Adds to whatever is already under tilesRoot; Respawn clears the old tiles before calling it
// again.
void SuspensionUpgradePopup::Spawn() {
  if (!suspensionManager) return;
  auto items = suspensionManager->GetUpgradeItems(type_);
  int index = 0;
  for (const Ptr<wire::InventoryItem>& item : *items) {
    auto* tile = InventoryItemTile::Spawn<SuspensionUpgradeTileSmall>(tilesRoot.get());
    if (!tile) break;
    tile->GameObject()->SetName("Element-SuspensionUpgradeTileSmall-" + std::to_string(index++));
    tile->Init(item);
    tile->EnableUpgradeButton({{this, &SuspensionUpgradePopup::OnUpgradeSelected}});
    if (UiToggle* toggle = tile->Toggle()) {
      // The tile may come with a group of its own; it moves to the popup's so that the choice is
      // shared by all the tiles.
      if (toggle->group) toggle->group->Unregister(toggle);
      toggle->group = toggleGroup;
      if (toggleGroup) toggleGroup->Register(toggle);
      // The handler holds a weak reference, because Respawn destroys tiles and a late toggle event
      // must not reach a dead one.
      Ref<SuspensionUpgradeTileSmall> weak = tile;
      toggle->changed += {this, [this, weak](bool on) {
                            if (weak) OnToggleSelected(on, weak.get());
                          }};
    }
    // The unmarketable item is taken for the tutorial's; with several, the last one spawned wins.
    if (item->Unmarketable()) tutorialTile_ = tile;
    spawnedTiles_.push_back(tile);
  }
  // The market button stays behind the tiles.
  if (marketBtn && marketBtn->GameObject()->Parent() == tilesRoot.get())
    marketBtn->GameObject()->SetSiblingIndex(tilesRoot->Children().size() - 1);
}

// The old tiles are destroyed at once, not later, because Spawn counts the children of tilesRoot
// to place the market button and reuses the tile names from 0. The cleared selection keeps a
// removed item from being installed.
void SuspensionUpgradePopup::Respawn() {
  for (const Ref<SuspensionUpgradeTileSmall>& tile : spawnedTiles_)
    if (tile) DestroyImmediate(tile->GameObject());
  spawnedTiles_.clear();
  selectedTile_ = nullptr;
  tutorialTile_ = nullptr;
  Spawn();
}

// Without an unmarketable item the first tile still alive stands in; null means that there are no
// tiles.
SuspensionUpgradeTileSmall* SuspensionUpgradePopup::TutorialTile() const {
  if (tutorialTile_) return tutorialTile_.get();
  for (const auto& tile : spawnedTiles_)
    if (tile) return tile.get();
  return nullptr;
}

// The price depends on both the upgrade and the current car's catalogue entry. Null means that one
// of them, or the matching attribute, was not found.
Ptr<wire::Price> SuspensionUpgradePopup::PriceOf(const wire::InventoryItem& item) const {
  const auto& upgrade = item.SuspensionTuningUpgrade();
  const auto& profile = settings ? settings->Profile() : nullptr;
  Ptr<PlayerCar> car = profile && profile->PlayerCars ? profile->PlayerCars->CurrentCar() : nullptr;
  Ptr<Cars::Car> stock = car ? car->StockCar() : nullptr;
  if (!upgrade || !stock) return nullptr;
  auto attribute = Upgrade::GetSuspensionUpgradeAttribute(*stock, *upgrade);
  // settings needs no check here: a stock car can only have been reached through it.
  return attribute ? settings->GetCarEntityPrice(attribute->InstallPriceId()) : nullptr;
}

void SuspensionUpgradePopup::OnToggleSelected(bool on, SuspensionUpgradeTileSmall* tile) {
  if (!tile) return;
  // The price is looked up when a tile becomes the selected one, not at spawn. A toggle going off
  // leaves selectedTile_ alone, so the gamepad focus below returns to the tile still chosen.
  if (on && selectedTile_.get() != tile) {
    selectedTile_ = tile;
    const auto& item = tile->Item;
    if (item && SuspensionManager::IsTutorialItem(*item))
      tile->HidePrice();
    else if (item)
      tile->SetInstallPrice(PriceOf(*item));
  }
  if (systemTools && systemTools->IsGamepadPresent() && selectedTile_)
    selectedTile_->SelectUpgradeButton();
}

void SuspensionUpgradePopup::OnUpgradeSelected() {
  // A held lock_ means that an install or a market request is running, and a second press is
  // dropped.
  if (!selectedTile_ || !selectedTile_->Item || lock_) return;
  // The item is held separately, so a selection that changes during the funds check does not
  // change what gets installed.
  Ptr<wire::InventoryItem> item = selectedTile_->Item;
  // The gifted tutorial upgrade installs for nothing.
  Ptr<wire::Price> price =
      SuspensionManager::IsTutorialItem(*item) ? New<wire::Price>() : PriceOf(*item);
  if (!price) price = New<wire::Price>();
  if (!priceManager) return;
  priceManager->CheckFunds(price, {{this, [this, item, price] { Install(item, price); }}}, {},
                           false, false);
}

void SuspensionUpgradePopup::Install(Ptr<wire::InventoryItem> item, Ptr<wire::Price> price) {
  if (!carUpgradesManager || !settings || !settings->Profile()) return;
  // Both balances are read before the request, so the analytics report what the player had before
  // paying: 5000 with a price of 1200 is reported as 5000.
  const int32_t funds = settings->Profile()->Funds();
  const int32_t premium = settings->Profile()->PremiumFunds();
  // Taken before the request goes out, so that no press gets in before the answer; the success and
  // failure callbacks both release it.
  if (uiManager) lock_ = uiManager->LockInput();
  carUpgradesManager->UpgradeSuspension(
      item, price,
      {{this,
        [this, item, price, funds, premium] {
          // Released before OnUpgradeInstalled fires, so listeners do not run under this popup's
          // lock.
          ReleaseLock();
          const auto& upgrade = item->SuspensionTuningUpgrade();
          if (dataScienceAnalytics && upgrade) {
            std::string type(wire::EnumName(upgrade->Type()));
            // The cast to unsigned char matters because tolower is undefined for negative values.
            std::transform(type.begin(), type.end(), type.begin(),
                           [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
            dataScienceAnalytics->TrackSpendVirtualCurrency(
                price, "upgrade.install", "suspension_tunning",
                DataScienceAnalytics::Dictionary{{"premium_funds", premium}, {"funds", funds}},
                DataScienceAnalytics::Dictionary{
                    {"suspension_tunning_type", type},
                    {"suspension_tunning_level", static_cast<int32_t>(upgrade->Level())}});
          }
          // Fired last, as a listener may dismiss the popup and nothing after it needs the
          // members.
          OnUpgradeInstalled.Fire(type_);
        }}},
      // A refused install leaves everything as it was; the client's error handling says why.
      {{this, [this] { ReleaseLock(); }}});
}

void SuspensionUpgradePopup::OnMarketButton() {
  if (!inventoryManager || lock_) return;
  Ptr<MarketManager> market = inventoryManager.get();
  // A copy, not a reference: the filter itself is overwritten on the next lines.
  const MarketManager::InventoryBlueprintsFilter saved = market->FilterMarketBlueprints;
  market->FilterMarketBlueprints = {};
  market->FilterMarketBlueprints.filterSuspension = true;
  market->FilterMarketBlueprints.filterSuspensionTypes.push_back(type_);
  if (uiManager) lock_ = uiManager->LockInput();
  // Copied so that the answer can be checked without reading the popup, which may be gone.
  const wire::SuspensionTuningType type = type_;
  // The filter goes back even when the popup has gone by the time the answer comes.
  market->GetMarketItems(
      {{Keep{market},
        [this, market, saved, type,
         self = Ref<SuspensionUpgradePopup>(this)](const MarketManager::Lots& lots) {
          // The lots are checked again for the category, and one match is enough. A null list ends
          // like an empty one, with nothing found.
          bool found = false;
          if (lots) {
            for (const Ptr<wire::MarketItem>& lot : *lots) {
              if (!lot) continue;
              InventoryItemModel model(lot, false, false, false);
              const auto upgrade = model.GetSuspensionTuningUpgrade();
              if (model.IsSuspensionUpgrade() && upgrade && upgrade->Type() == type) found = true;
            }
          }
          // From here the popup's members are out of reach; its lock was released in OnDestroy.
          if (!self) {
            market->FilterMarketBlueprints = saved;
            return;
          }
          ReleaseLock();
          VMInventory* inventory =
              found ? VMInventory::Open(VMInventory::MarketTab::Market) : nullptr;
          if (inventory) inventory->SetOpeningFromUpgrades();
          // With no inventory window there will be no closing event to restore the filter, so it
          // is restored here.
          if (!inventory) {
            market->FilterMarketBlueprints = saved;
            if (tickersManager) tickersManager->ShowMessage("labelThereIsNoItemInSection");
            return;
          }
          // The narrowed filter stays while the inventory is open and goes back on closing, even
          // if the popup is gone by then.
          inventory->OnClosed +=
              {Keep{market}, [market, saved] { market->FilterMarketBlueprints = saved; }};
          // The player may have bought or sold upgrades meanwhile, so the tiles are built anew.
          inventory->OnClosed += {this, &SuspensionUpgradePopup::Respawn};
        }}},
      false);
}
