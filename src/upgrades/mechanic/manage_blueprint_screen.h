// One upgrade entry of the upgrade screen, managed on its own: a blueprint in storage or an
// upgrade installed on the current car. For a stored blueprint the crew mechanic analyses it
// (VIP), redraws it with a modify improver (the proposal is claimed, redrawn again or turned
// down) or upgrades it with an upgrade improver; it can be sold to the game at a fixed price or
// put on the auction at a price between the configured minimum and maximum. An installed
// upgrade can only be sold to the game. While the mechanic rests, a work asked for opens the rest
// timer with its reset price and runs once the rest is paid off. Every paid action passes the
// funds check first.
//
//   auto* screen = uiManager->Open<ManageBlueprintScreen>();
//   screen->Init(model);                      // or Init(inventoryItem)
//   screen->BlueprintRemoved += ...;          // the opener updates its list
//
// States of `animator`: "Main", "Cooldown", "MarketTrade", "Result". Main thread only.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "core/injector.h"
#include "engine/runtime/delegate.h"
#include "engine/runtime/routine.h"
#include "engine/ui/ui_color.h"
#include "ui/screens/held_input_lock.h"
#include "ui/screens/screen_controller.h"
#include "wire/UpgradeBlueprintImproverType.h"
#include "wire/wire_fwd.h"

class BlueprintBig;
class MarketManager;
class MechanicInventory;
class MechanicManager;
class MechanicScreenTooltipPanel;
class Planimator;
class PriceManager;
class SpriteManager;
class UiButton;
class UiPicture;
class UiSelectable;
class UiSlider;
class UiText;
class UpgradeItemDataModel;

class ManageBlueprintScreen : public ScreenController {
  REFLECTED;

 public:
  Inject<MechanicManager> mechanic{this};
  Inject<MarketManager> marketManager{this};
  Inject<PriceManager> priceManager{this};
  Inject<SpriteManager> spriteManager{this};

  // Set from the template.
  Ref<Planimator> animator, compareAnim;
  Ref<SceneObject> currentBlueprintRoot, initialBpRoot;
  // Paths below the screen of what shows while the mechanic rests, or while he is locked.
  std::vector<std::string> cooldownIdicators, lockIdicators;
  Ref<UiButton> analyseButton, redrawButton, upgradeButton, revertButton, redoButton, claimBtn,
      analyseOk, marketSellButton, systemSellButton, cooldownBtn, confirmMarketButton;
  Ref<UiText> modifyPriceTxt, upgradePriceTxt, systemSaleTxt, cooldownTime, cooldownPrice,
      analyseText, analyseRedrawPrice, tradePriceTxt;
  Ref<UiPicture> redrawerImage, upgraderImage, analyseRedrawerImg;
  Ref<UiSlider> priceSlider;
  Ref<MechanicScreenTooltipPanel> relativePanel;  // with the tooltip text

  Event<> BlueprintRemoved;
  Event<int32_t> BlueprintAdded;  // the new inventory item's id

  struct TestSubjects {
    UiButton* AnalyseNow = nullptr;
    UiText* RedrawPrice = nullptr;
    UiButton* Redraw = nullptr;
    UiText* UpgradePrice = nullptr;
    UiButton* Upgrade = nullptr;
    UiButton* Sell = nullptr;
    UiButton* MarketTrade = nullptr;
    ::Planimator* Planimator = nullptr;
    UiButton* RedoAgain = nullptr;
    UiButton* Claim = nullptr;
    UiButton* AnalyseResult = nullptr;
  };
  TestSubjects UITest() const;

  // An installed upgrade; a model that holds a stored blueprint opens that blueprint instead.
  void Init(const Ptr<UpgradeItemDataModel>& upgradeModel);
  // A stored blueprint.
  void Init(const Ptr<wire::InventoryItem>& item);

  // The designer's buttons.
  void OnAnalyseClick();
  void OnRedrawClick();
  void OnRedrawFromAnalyseResultClick();
  void OnUpgradeClick();
  void OnClaimButton();
  void OnMarketTrade();
  void OnConfirmMarketTrade();
  void OnResetCooldown();
  void OnSystemSell();
  void CloseChangingBlueprintInfo();

  const Ptr<wire::InventoryItem>& InitialItem() const { return initialItem_; }
  const Ptr<wire::InventoryItem>& NewItem() const { return newItem_; }
  const Ptr<wire::Price>& SystemSellPrice() const { return systemSellPrice_; }
  int32_t MarketTradeValue() const;
  bool Busy() const { return static_cast<bool>(lock_); }

  void Update() override;

 protected:
  void OnAwake() override;
  void OnShow() override;
  void OnBackPressed() override;

 private:
  enum class Improvement { Redraw, Upgrade };
  void InitMain(Callback<> endAction);
  void ShowIndicators();
  void ShowSalePrice();
  void FocusMain();
  void Focus(std::initializer_list<UiSelectable*> candidates);
  BlueprintBig* SpawnCard(SceneObject* parent, bool first);
  // Runs `action` now, or opens the rest state and keeps it for after the rest is paid off.
  bool RunUnlessResting(Callback<> action);
  void OpenCooldown();
  void Improve(Improvement kind);
  Ptr<wire::InventoryItem> PickImprover(wire::UpgradeBlueprintImproverType type) const;
  void OnImproveFailed();
  // Whether the player's storage holds `item` (by its id).
  bool InStorage(const Ptr<wire::InventoryItem>& item) const;
  [[nodiscard]] Routine ShowImprovementResult(Ptr<wire::InventoryItem> item);
  [[nodiscard]] Routine PresentResult(Ptr<wire::InventoryItem> item, bool redo);
  // Brings the result state in and fills its panel, now and again once the state is in.
  void ResultStep(Callback<> fill);
  // `item` is the result presented; without one, the blueprint itself.
  void UpdateTooltipPanel(bool redo, const Ptr<wire::InventoryItem>& item);
  void ShowAnalysisResult(Ptr<wire::InventoryItem> item);
  void SendMarketSale(Ptr<wire::Price> slotPrice, Callback<> onSold);
  void TrackSpend(const Ptr<wire::Price>& price, const char* itemName, const char* paramName,
                  std::optional<wire::UpgradeBlueprintImproverType> type, int32_t funds,
                  int32_t premium);
  void Lock();
  void Unlock();
  const wire::UpgradeBlueprint* Blueprint() const;

  std::vector<Ref<SceneObject>> cooldownObjects_, lockObjects_;
  Ref<BlueprintBig> currentBp_;
  Ptr<MechanicInventory> inventory_;
  Ptr<UpgradeItemDataModel> upgradeModel_;
  Ptr<wire::InventoryItem> initialItem_, newItem_;
  bool isUpgradeBlueprint_ = false;
  Ptr<wire::Price> modifyPrice_, upgradePrice_, systemSellPrice_;
  std::optional<double> cooldownUpdEnds_;
  double cooldownUpdTime_ = 0;
  Callback<> actionBeforeCooldown_;
  bool saleSending_ = false;
  bool saleWaitsForShow_ = false;
  Ptr<wire::Price> pendingSlotPrice_;
  Callback<> pendingSaleDone_;
  UiColor saleTextColor_{0xFFFFFFFF};
  HeldInputLock lock_;
};
