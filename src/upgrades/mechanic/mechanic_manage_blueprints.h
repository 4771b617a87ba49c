// The mechanic's manage state: the blueprints an owned improver can work on, in a list beside
// the counts of improvers; the chosen one fills the big card. The mechanic analyses it (VIP),
// redraws it with a modify card or upgrades it with an upgrade card; with several cars of the
// blueprint's model the player picks the car first. The result is compared with the old card:
// an upgrade is kept, a redraw proposal is claimed, redrawn again or turned down.
//
// Three pages on a flipper: 0 the list, 1 the car, 2 the result. Main thread only.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "core/injector.h"
#include "engine/runtime/component.h"
#include "engine/runtime/delegate.h"
#include "engine/runtime/reflection.h"
#include "engine/runtime/routine.h"
#include "ui/screens/held_input_lock.h"
#include "wire/UpgradeBlueprintImproverType.h"
#include "wire/wire_fwd.h"

class FlipPage;
class InputLock;
class MechanicInventory;
class MechanicScreenFilterTools;
class MechanicScreenManageList;
class MechanicManager;
class MechanicScreenControlPanel;
class MechanicScreenStatusBar;
class Planimator;
class PlayerCar;
class PriceManager;
class Settings;
class SpriteManager;
class UIAssetManager;
class UIManager;
class UiText;
class UiToggle;

class MechanicScreenManageBlueprints : public Component {
  REFLECTED;

 public:
  enum class Page : int32_t { BlueprintList = 0, CarSelection = 1, Result = 2 };

  Inject<::UIManager> uiManager{this};
  Inject<::Settings> settings{this};
  Inject<::MechanicManager> mechanicManager{this};
  Inject<::PriceManager> priceManager{this};
  Inject<::SpriteManager> spriteManager{this};
  Inject<::UIAssetManager> assetManager{this};

  Ref<::FlipPage> flipPage;
  Ref<MechanicScreenManageList> list;  // the blueprints to choose from
  Ref<SceneObject> improverRoot;       // one counter per improver type
  Ref<SceneObject> improverPrefab;
  Ref<SceneObject> carSelection;  // the car tiles go here
  std::string carTilePrefab;
  Ref<UiText> selectedCarBrandName, selectedCarName;
  Ref<MechanicScreenFilterTools> filterTools;

  Event<> OnStateOver;

  void Init(Planimator* animator, MechanicScreenControlPanel* controlPanel,
            const Ptr<MechanicInventory>& inventory, MechanicScreenStatusBar* statusBar);
  [[nodiscard]] Routine Load();
  bool OverrideBack();

  Page CurrentPage() const { return currentPage_; }
  const Ptr<wire::InventoryItem>& SelectedItem() const { return selected_; }
  const Ptr<PlayerCar>& SelectedCar() const { return selectedCar_; }
  const Ptr<wire::InventoryItem>& NewBlueprint() const { return newBlueprint_; }
  // The blueprints of the list in its order.
  std::vector<Ptr<wire::InventoryItem>> Blueprints() const;

  void OnDestroy() override;

 private:
  void SpawnImprovers();
  void ShowViewMode();
  void OnSmallBpSelected(const Ptr<wire::InventoryItem>& item);
  void OnAnalyseCurrent();
  void OnRedrawCurrent();
  void OnUpgradeCurrent();
  void ShowCarsSelectionPage();
  void ApplyCarSelected(bool on, const Ptr<PlayerCar>& car);
  void ShowResultPage();
  void ChooseResultPageRequest();
  Ptr<wire::InventoryItem> GetImprover() const;
  [[nodiscard]] Routine OnAnalyseSucces(Ptr<wire::InventoryItem> item);
  [[nodiscard]] Routine OnUpgradeBpSucess(Ptr<wire::InventoryItem> item);
  [[nodiscard]] Routine ShowCompareAnimation(Ptr<wire::InventoryItem> item, bool redo);
  void SetPossibleUpgradeBlueprint();
  void OnResultDone();
  void ResetBackToManageList();
  void OnRequestFailed();
  [[nodiscard]] Routine EndAfterErrorMessage();
  void Status(std::vector<std::string> keys);
  void ShowTooltip(const Ptr<wire::InventoryItem>& item, const std::string& tip, bool redo);
  void Lock();
  void Unlock();

  Ref<Planimator> animator_;
  Ref<MechanicScreenControlPanel> controlPanel_;
  Ptr<MechanicInventory> inventory_;
  Ref<MechanicScreenStatusBar> statusBar_;
  Page currentPage_ = Page::BlueprintList;
  Ptr<wire::InventoryItem> selected_, initialBlueprint_, newBlueprint_;
  Ptr<PlayerCar> selectedCar_;
  std::optional<wire::UpgradeBlueprintImproverType> modifyTypeChoosen_;
  bool isUpgradeBlueprint_ = false;
  HeldInputLock lock_;
};
