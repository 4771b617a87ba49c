// The pieces the mechanic's states share. The control panel holds the large blueprint card,
// the slot of an old card during a comparison, the tooltip and the ten action buttons; a state
// never touches a button itself but asks for one of the layouts, each of which first hides
// every button and drops its actions. The status bar is the screen's breadcrumb line. The
// tooltip shows how a blueprint would change the current car and one tip.
//
// The panel is made with a create or manage state and destroyed with it. Main thread only.
#pragma once

#include <map>
#include <string>
#include <vector>

#include "core/injector.h"
#include "engine/runtime/component.h"
#include "engine/runtime/delegate.h"
#include "engine/runtime/reflection.h"
#include "wire/wire_fwd.h"

class AutoAnimation;
class BlueprintBig;
class MechanicInventory;
class BlueprintRelativeParamsPanel;
class MechanicManager;
class Planimator;
class PlayerCar;
class Settings;
class SpriteManager;
class UIManager;
class UiButton;
class UiSelectable;
class UiPicture;
class UiText;

class MechanicScreenStatusBar : public Component {
  REFLECTED;

 public:
  Ref<UiText> textPrefab;  // a child of the bar copied for each entry
  std::vector<Ref<UiText>> entries;

  void Init(int count);
  // Every part but the last is followed by " /" in italics; the last is bold.
  void Refresh(const std::vector<std::string>& path);
  void Awake() override;
};

class MechanicScreenTooltipPanel : public Component {
  REFLECTED;

 public:
  Inject<MechanicManager> mechanic{this};
  Ref<AutoAnimation> tooltipPanelShow;
  Ref<UiText> tooltipText;
  Ref<BlueprintRelativeParamsPanel> relativePanel;  // what the blueprint changes on the car
  bool tooltipPanelShown = false;

  // True when the mechanic offers a redo.
  bool Show(const wire::InventoryItem& item, const PlayerCar* car, const std::string& tipKey,
            bool redoOption);
  void Hide();
};

class MechanicScreenControlPanel : public Component {
  REFLECTED;

 public:
  static constexpr float ClaimButtonOffsetMax = -650;

  Inject<UIManager> uiManager{this};
  Inject<::Settings> settings{this};
  Inject<MechanicManager> mechanic{this};
  Inject<::SpriteManager> spriteManager{this};

  Ref<MechanicScreenTooltipPanel> TooltipPanel;
  Ref<Planimator> planimator;
  std::string blinkAnim = "Blink", compareBlueprintsAnimation = "Compare", foldAnimation = "Fold";
  Ref<AutoAnimation> nextEnabled, nextIdle;
  Ref<SceneObject> newSlotRoot, oldSlotRoot;
  Ref<UiButton> analyseButton, modifyButton, upgradeButton, redrawButton, revertButton,
      createRandom, createWithWildcard, nextStep, claim, redrawResult;
  Ref<UiPicture> modifyImage, upgradeImage, redrawResultImg;
  Ref<UiText> modifyPriceTxt, upgradePriceTxt, claimText, redrawResultPrice;

  void Init(const Ptr<MechanicInventory>& inventory);
  // Gives the pad's choice, and the keys' when they are in use, to the first of the candidates
  // that is shown and takes presses.
  // With `keys`, the keys go there even when the control they were on has just been hidden.
  static void SelectFirst(UIManager* ui, const std::vector<UiSelectable*>& candidates,
                          bool keys = false);
  BlueprintBig* Blueprint() const;

  void Buttons_HideAll();
  void Buttons_CreateNew(bool wildCardsAvailable, Callback<> onRandom, Callback<> onWildCard);
  void Buttons_Next(Callback<> onNext);
  void Buttons_Next_Enable(bool enable);
  void Buttons_BpOptions(Callback<> onAnalyse, Callback<> onRedraw, Callback<> onUpgrade);
  void Buttons_BpOptions_Disable();
  void Buttons_BpOptions_Enable(const wire::UpgradeBlueprint& blueprint);
  void Buttons_Claim(Callback<> onClaim, const std::string& customText = {});
  void Buttons_Claim_Enable(bool interactable);
  void Button_RedrawResult(Callback<> onClick, const wire::InventoryItem& item);
  void ShowModifyButtons(Callback<> onClaim, Callback<> onRedraw, Callback<> onRevert,
                         bool hasNewBlueprint);
  void ShowCompareAnimation(const Ptr<wire::InventoryItem>& oldItem,
                            const Ptr<wire::InventoryItem>& newItem, Callback<> onFinished);
  void FoldAnimation(Callback<> onFinished);
  void ResetToOnePrint(const Ptr<wire::InventoryItem>& item, Callback<> onDone);

  // The buttons' presses: each runs what the last call that showed the button gave it.
  void OnAnalysePressed() { Press(analyseButton); }
  void OnModifyPressed() { Press(modifyButton); }
  void OnUpgradePressed() { Press(upgradeButton); }
  void OnRedrawPressed() { Press(redrawButton); }
  void OnRevertPressed() { Press(revertButton); }
  void OnCreateRandomPressed() { Press(createRandom); }
  void OnUseWildCardPressed() { Press(createWithWildcard); }
  void OnNextPressed() { Press(nextStep); }
  void OnClaimPressed() { Press(claim); }
  void OnRedrawResultPressed() { Press(redrawResult); }

 private:
  void Press(const Ref<UiButton>& button);
  void HighlightBp();
  void Show(const Ref<UiButton>& button, Callback<> action, bool interactable = true);
  void SelectForPad(const std::vector<UiButton*>& candidates);
  Ptr<MechanicInventory> inventory_;
  Ref<BlueprintBig> blueprint_;
  std::vector<UiButton*> allButtons_;
  std::map<const UiButton*, Callback<>> actions_;  // what each shown button does
  bool keysOnPanel_ = false;                       // the keys were on a button that a layout hid
};
