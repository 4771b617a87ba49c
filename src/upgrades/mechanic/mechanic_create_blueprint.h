// The mechanic's create state: the player gets one new blueprint for the current car, either
// from a wild card (choose its colour, then the category, then the unit) or at random (the
// server draws it and the animator below plays the draw). Either way it ends on the new card
// with a Claim button; claiming ends the state. Four pages on a flipper: 0 random or wild card,
// 1 colour, 2 category, 3 unit.
//
// The mechanic screen makes the state from its template and destroys it when it ends.
#pragma once

#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "core/injector.h"
#include "engine/runtime/component.h"
#include "engine/runtime/delegate.h"
#include "engine/runtime/reflection.h"
#include "engine/runtime/routine.h"
#include "engine/ui/ui_color.h"
#include "net/async_client.h"
#include "ui/screens/held_input_lock.h"
#include "wire/UpgradeCategory.h"
#include "wire/UpgradeUnit.h"
#include "wire/WildCardType.h"
#include "wire/wire_fwd.h"

class FlipPage;
class InputLock;
class MarketManager;
class MechanicInventory;
class MechanicManager;
class MechanicScreenControlPanel;
class MechanicScreenStatusBar;
class Planimator;
class Settings;
class SpriteManager;
class UIManager;
class UiPicture;
class UiText;
class UiToggle;
class UiToggleGroup;
class UpgradeCategoryTile;
class UpgradeUnitTile;
class MechanicScreenCreateBlueprintAnimator;

// A wild-card counter of page 0 or 1: its count as "x<n>", greyed at 0.
struct WildCardView {
  Ref<UiPicture> Image;
  Ref<UiText> Text;
  wire::WildCardType CardType = wire::WildCardType::BLUEPRINT_BLUE;
};

class MechanicScreenCreateBlueprint : public Component {
  REFLECTED;

 public:
  struct SelectedOptions {
    std::optional<wire::WildCardType> WildCard;
    std::optional<wire::UpgradeCategory> UpgradeCategory;
    std::optional<wire::UpgradeUnit> Unit;
  };
  struct TestSubjects {
    std::map<wire::WildCardType, UiToggle*> Step1;
    std::vector<UpgradeCategoryTile*> Step2;
    std::vector<UpgradeUnitTile*> Step3;
    UiText* UnitTips = nullptr;
  };

  Inject<::UIManager> uiManager{this};
  Inject<::Settings> settings{this};
  Inject<::MarketManager> marketManager{this};
  Inject<::MechanicManager> mechanicManager{this};
  Inject<::SpriteManager> spriteManager{this};

  Ref<MechanicScreenCreateBlueprintAnimator> blueprintAnimator;
  Ref<::FlipPage> flipPage;
  UiColor disabledColor{0x6C6C6CFF};
  // In data: paths below the state of the counters of pages 0 and 1, blue, yellow and black
  // in turn; each has the children "Icon" and "Text".
  std::vector<std::string> step0_WildCardView, step1_WildCardView;
  Ref<UiToggle> step1Blue, step1Yellow, step1Black;
  Ref<UiToggleGroup> step1Toggles, step2CategoryRoot, step3UnitsRoot;
  Ref<UiText> step1BpTypeTips, step2CategoryTips, step3UnitTips;

  Event<> OnStateOver;

  void Init(Planimator* animator, MechanicScreenControlPanel* controlPanel,
            const Ptr<MechanicInventory>& inventory, MechanicScreenStatusBar* statusBar);
  bool OverrideBack();

  std::vector<UiToggle*> WildCards() const;
  const std::vector<Ref<UpgradeCategoryTile>>& Categories() const { return step2Categories_; }
  const std::vector<Ref<UpgradeUnitTile>>& Units() const { return step3UnitCache_; }
  ::FlipPage* FlipPage() const;
  MechanicScreenStatusBar* StatusBar() const;
  const SelectedOptions& Selected() const { return selected_; }
  bool StateOver() const { return stateOver_; }

  void HideWildCardCounters();
  void UpdateUnitsIcons(wire::UpgradeCategory category, int32_t colour);
  void ShowResultState();
  void ShowResultPage(const Ptr<wire::CrewMechanicCreateBlueprintResponse>& response);
  void SetCreateRandomResponse(Ptr<wire::CrewMechanicCreateBlueprintResponse> response);
  TestSubjects UITest() const;

  void OnDestroy() override;

 private:
  std::vector<WildCardView> ResolveViews(const std::vector<std::string>& paths);
  void FillCounters(const std::vector<WildCardView>& views);
  void RefreshPage0();
  void RefreshPage1();
  void RefreshPage2();
  void RefreshPage3();
  void OnUseWildCard();
  void OnColourChanged(wire::WildCardType type, bool on);
  void OnCategoryStep();
  void OnCategoryChanged(wire::UpgradeCategory category, bool on);
  void OnUnitStep();
  void OnUnitChanged(wire::UpgradeUnit unit, bool on);
  void OnRandom();
  void OnRandomCreated(const Ptr<wire::CrewMechanicCreateBlueprintResponse>& response);
  void OnRequestFailed(Failure failure, bool networkFailureEnds);
  // Takes note of the blueprints held before a request that makes one.
  void NoteHeldBlueprints();
  // The blueprint the sync after a lost answer brought, that was not held before the request.
  Ptr<wire::InventoryItem> NewBlueprint() const;
  void ApplyWildCard();
  [[nodiscard]] Routine Received(int32_t itemId, int64_t requestMs);
  [[nodiscard]] Routine ShowItem(float delay, Ptr<wire::InventoryItem> item);
  void OnClaim();
  void RefreshStatus(std::vector<std::string> keys);
  void SetTip(const Ref<UiText>& label, const std::string& key);
  void ReleaseLock();
  int32_t Count(wire::WildCardType type) const;
  Ptr<PlayerCar> CurrentCar() const;

  Ref<Planimator> animator_;
  Ref<MechanicScreenControlPanel> controlPanel_;
  Ptr<MechanicInventory> inventory_;
  Ref<MechanicScreenStatusBar> statusBar_;
  std::vector<WildCardView> views0_, views1_;
  std::vector<Ref<UpgradeCategoryTile>> step2Categories_;
  std::vector<Ref<UpgradeUnitTile>> step3UnitCache_;
  SelectedOptions selected_;
  std::map<wire::UpgradeCategory, std::set<wire::UpgradeUnit>> topBpsInstalled_;
  Ptr<wire::CrewMechanicCreateBlueprintResponse> createRandomResponse_;
  HeldInputLock lock_;
  bool stateOver_ = false;
  std::set<int32_t> heldBefore_;
};
