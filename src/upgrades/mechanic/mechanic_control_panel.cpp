/*
 * Drives the breadcrumb line, the tooltip and the action panel that the mechanic's states share.
 * The panel needs Init first, since that gathers the buttons the layouts hide and spawns the large
 * card. A layout then clears the buttons and binds a callback to each one it shows; a press looks
 * that callback up and fires it. Some layouts choose the focused control at once, while the
 * next-step and blueprint-option ones leave that to their later enable call. A comparison is a
 * chain of animations ending in the caller's callback, and a fold later brings back the single
 * card.
 */
#include "upgrades/mechanic/mechanic_control_panel.h"

#include <algorithm>

#include "core/data/thrift_record_extensions.h"
#include "core/extensions/object_extensions.h"
#include "engine/runtime/optional_reference.h"
#include "engine/runtime/scene_object.h"
#include "engine/ui/ui_controls.h"
#include "engine/ui/ui_picture.h"
#include "engine/ui/ui_rect.h"
#include "engine/ui/ui_text.h"
#include "player/config.h"
#include "player/player_cars.h"
#include "player/settings.h"
#include "shop/funds/price_checks.h"
#include "shop/funds/price_labels.h"
#include "ui/animation/tweens.h"
#include "ui/canvas/canvas_input_module.h"
#include "ui/screens/screen_controller.h"
#include "ui/screens/ui_manager.h"
#include "ui/sprites/sprite_manager.h"
#include "ui/sprites/ui_asset_manager.h"
#include "ui/text/localization.h"
#include "ui/text/localization_extensions.h"
#include "ui/widgets/planimator.h"
#include "upgrades/cards/blueprint_big.h"
#include "upgrades/cards/blueprint_relative_params_panel.h"
#include "upgrades/model/mechanic_inventory.h"
#include "upgrades/model/mechanic_manager.h"
#include "upgrades/model/upgrade_parameters.h"
#include "wire/Config.h"
#include "wire/CrewMechanicConfig.h"
#include "wire/InventoryItem.h"
#include "wire/Price.h"
#include "wire/UpgradeBlueprint.h"

REFLECT(MechanicScreenStatusBar, Component, FIELD(textPrefab));
REFLECT(MechanicScreenTooltipPanel, Component, OPTIONAL(tooltipPanelShow), OPTIONAL(tooltipText),
        OPTIONAL(relativePanel));
// Several members entered as FIELD, such as claim and modifyButton, are used below without a null
// test. The METHOD entries are the press handlers, all of which end in Press.
REFLECT(MechanicScreenControlPanel, Component, OPTIONAL(TooltipPanel), OPTIONAL(planimator),
        FIELD(blinkAnim), FIELD(compareBlueprintsAnimation), FIELD(foldAnimation),
        OPTIONAL(nextEnabled), OPTIONAL(nextIdle), FIELD(newSlotRoot), OPTIONAL(oldSlotRoot),
        FIELD(analyseButton), FIELD(modifyButton), FIELD(upgradeButton), FIELD(redrawButton),
        FIELD(revertButton), FIELD(createRandom), FIELD(createWithWildcard), FIELD(nextStep),
        FIELD(claim), FIELD(redrawResult), OPTIONAL(modifyImage), OPTIONAL(modifyPriceTxt),
        OPTIONAL(upgradeImage), OPTIONAL(upgradePriceTxt), OPTIONAL(claimText),
        OPTIONAL(redrawResultImg), OPTIONAL(redrawResultPrice), METHOD(OnAnalysePressed),
        METHOD(OnModifyPressed), METHOD(OnUpgradePressed), METHOD(OnRedrawPressed),
        METHOD(OnRevertPressed), METHOD(OnCreateRandomPressed), METHOD(OnUseWildCardPressed),
        METHOD(OnNextPressed), METHOD(OnClaimPressed), METHOD(OnRedrawResultPressed));

// --- status bar ---

void MechanicScreenStatusBar::Awake() {
  // The template only serves as a source for copies, so it stays hidden itself.
  textPrefab->GameObject()->SetActive(false);
}

// Rebuilds the row with `count` hidden copies. Old entries are destroyed, not reused, so a UiText
// taken from `entries` must not be held across this call. Without a template the row stays as it
// was.
void MechanicScreenStatusBar::Init(int count) {
  SceneObject* tpl = textPrefab ? textPrefab->GameObject() : nullptr;
  if (!tpl) return;
  // The template sits among its own copies, so it is passed along to be spared: it is cloned again
  // just below.
  TransformExtensions::DestroyEachChild(GameObject(), tpl);
  entries.clear();
  for (int i = 0; i < count; ++i) {
    Ptr<SceneObject> copy = Instantiate(*tpl, GameObject());
    copy->SetName("Entry-" + std::to_string(i));
    copy->SetActive(false);
    entries.emplace_back(copy->GetComponent<UiText>());
  }
}

// An empty path leaves the last breadcrumb up. The row grows here but does not shrink: after a
// path of three parts, one of two fills the first two entries and hides the third.
void MechanicScreenStatusBar::Refresh(const std::vector<std::string>& path) {
  if (path.empty()) return;
  const int k = static_cast<int>(path.size());
  if (static_cast<int>(entries.size()) < k) Init(k);
  // Runs over the entries and not the path, because Init makes none when the template is missing.
  for (int i = 0; i < static_cast<int>(entries.size()); ++i) {
    UiText* entry = entries[size_t(i)].get();
    if (!entry) continue;
    if (i >= k) {
      entry->GameObject()->SetActive(false);
      continue;
    }
    entry->SetText(i < k - 1 ? "<i>" + path[size_t(i)] + " /</i>"
                             : "<b>" + path[size_t(i)] + "</b>");
    entry->GameObject()->SetActive(true);
  }
}

// --- tooltip ---

bool MechanicScreenTooltipPanel::Show(const wire::InventoryItem& item, const PlayerCar* car,
                                      const std::string& tipKey, bool redoOption) {
  // The comparison needs both a car and a blueprint; when either is missing its panel is hidden
  // and not updated.
  if (BlueprintRelativeParamsPanel* panel = relativePanel.get()) {
    panel->GameObject()->SetActive(car && item.UpgradeBlueprint());
    if (car && item.UpgradeBlueprint()) panel->UpdateRelativePanel(item, *car);
  }
  // A redo counts as offered when the manager has a redo price. The result is returned even with
  // `redoOption` false, so a caller can learn of the redo without showing its tip.
  const bool redo = mechanic->RedoPrice() != nullptr;
  // The redo tip wins over the caller's key, and the generic one fills in for an empty key. With a
  // redo price and a `tipKey` given, `redoOption` true shows the redo text and false shows the
  // caller's.
  std::string key = redo && redoOption ? "labelCrewMechanic_Tooltip_RedoAvailable"
                    : !tipKey.empty()  ? tipKey
                                       : "labelCrewMechanic_Tooltip_Generic";
  if (UiText* t = tooltipText.get()) t->SetText(Localize(key));
  // The opening animation plays on the first Show after a Hide; further calls only change the
  // content of the open panel.
  if (!tooltipPanelShown) {
    GameObject()->SetActive(true);
    if (AutoAnimation* a = tooltipPanelShow.get()) a->Play();
    tooltipPanelShown = true;
  }
  return redo;
}

void MechanicScreenTooltipPanel::Hide() {
  tooltipPanelShown = false;
  // Put back to its start while hiding, so that the next Show does not begin from the opened pose.
  if (AutoAnimation* a = tooltipPanelShow.get()) a->Sample(0);
  GameObject()->SetActive(false);
}

// --- control panel ---

BlueprintBig* MechanicScreenControlPanel::Blueprint() const {
  return blueprint_.get();
}

void MechanicScreenControlPanel::Init(const Ptr<MechanicInventory>& inventory) {
  // Init may run again with another inventory: the button list is rebuilt each time. Missing
  // buttons are left out, so loops over `allButtons_` need no null test.
  inventory_ = inventory;
  allButtons_.clear();
  for (const Ref<UiButton>* b :
       {&modifyButton, &upgradeButton, &createRandom, &createWithWildcard, &nextStep, &claim,
        &analyseButton, &redrawResult, &redrawButton, &revertButton})
    if (UiButton* button = b->get()) allButtons_.push_back(button);
  // The card is spawned and subscribed once, so a repeated Init does not make one stat change call
  // HighlightBp twice.
  if (!blueprint_) {
    blueprint_ = BlueprintBig::Spawn(newSlotRoot.get());
    if (BlueprintBig* card = blueprint_.get())
      card->OnStatsChanged += {this, &MechanicScreenControlPanel::HighlightBp};
  }
  if (MechanicScreenTooltipPanel* tip = TooltipPanel.get()) tip->Hide();
}

void MechanicScreenControlPanel::HighlightBp() {
  if (Planimator* a = planimator.get()) {
    // Stopping first makes a blink still under way start over. It also cuts off whatever else this
    // planimator plays, which is why ShowCompareAnimation unsubscribes this handler.
    a->Stop();
    a->Play(blinkAnim);
  }
}

// `keysOnPanel_` is raised here but not lowered, so it outlives layouts that choose no focus.
// After Buttons_Next hides the selected button, the flag waits for Buttons_Next_Enable(true) to
// move the keys on.
void MechanicScreenControlPanel::Buttons_HideAll() {
  CanvasInputModule* input = uiManager->InputModule();
  SceneObject* selected = input ? input->Selected() : nullptr;
  actions_.clear();
  for (UiButton* button : allButtons_) {
    if (selected == button->GameObject()) keysOnPanel_ = true;
    button->GameObject()->SetActive(false);
  }
}

void MechanicScreenControlPanel::Show(const Ref<UiButton>& button, Callback<> action,
                                      bool interactable) {
  UiButton* b = button.get();
  if (!b) return;
  // The action is bound even to a dimmed button, so enabling it later takes no more than
  // SetInteractable.
  actions_[b] = std::move(action);
  b->GameObject()->SetActive(true);
  b->SetInteractable(interactable);
}

// A button the current layout did not show has no entry in `actions_`, so its press does nothing.
void MechanicScreenControlPanel::Press(const Ref<UiButton>& button) {
  auto found = actions_.find(button.get());
  if (found == actions_.end()) return;
  // Copied because a layout asked for by the action clears `actions_`, which would destroy the
  // callback while it runs.
  Callback<> action = found->second;  // the action may show other buttons
  action.Fire();
}

// Candidates come in order of preference and may be null. When none is shown and enabled, both the
// pad's choice and the keys' selection stay as they are.
void MechanicScreenControlPanel::SelectFirst(UIManager* ui,
                                             const std::vector<UiSelectable*>& candidates,
                                             bool keys) {
  if (!ui) return;
  UiSelectable* first = nullptr;
  for (UiSelectable* s : candidates)
    if (s && s->GameObject()->ActiveInHierarchy() && s->Interactable()) {
      first = s;
      break;
    }
  if (!first) return;
  if (ScreenController* screen = ui->ActiveScreen()) screen->UpdateGamepadSelected(first);
  // The control the keys are on is about to go away with its page: they go on from here.
  // So is one that went away just before (the rest's video once watched, the page left by
  // back): a player on the keys keeps a ring to go on from.
  if (CanvasInputModule* input = ui->InputModule();
      input && (keys || input->Selected() || input->KeysInUse()))
    input->SetSelected(first->GameObject());
}

void MechanicScreenControlPanel::SelectForPad(const std::vector<UiButton*>& candidates) {
  std::vector<UiSelectable*> list(candidates.begin(), candidates.end());
  SelectFirst(uiManager.ptr().get(), list, keysOnPanel_);
  // The flag is spent even when no candidate could be chosen, so it serves one choice of focus.
  keysOnPanel_ = false;
}

// The random button appears only when the loaded config allows it, while the wildcard button is
// shown regardless and dimmed without wildcards. With no wildcards but random allowed, focus
// therefore passes over the first candidate to `createRandom`.
void MechanicScreenControlPanel::Buttons_CreateNew(bool wildCardsAvailable, Callback<> onRandom,
                                                   Callback<> onWildCard) {
  Buttons_HideAll();
  const auto& config = settings->Config() ? settings->Config()->GetThriftData() : nullptr;
  const auto& mechanicConfig = config ? config->MechanicConfig() : nullptr;
  if (mechanicConfig && mechanicConfig->IsRandomBlueprintAvailable())
    Show(createRandom, std::move(onRandom));
  Show(createWithWildcard, std::move(onWildCard), wildCardsAvailable);
  SelectForPad({createWithWildcard.get(), createRandom.get()});
}

// Leaves the button enabled and the focus untouched.
void MechanicScreenControlPanel::Buttons_Next(Callback<> onNext) {
  Buttons_HideAll();
  Show(nextStep, std::move(onNext));
}

void MechanicScreenControlPanel::Buttons_Next_Enable(bool enable) {
  UiButton* next = nextStep.get();
  if (!next) return;
  // Tested before the button is changed below, so the animation marks a real switch from dimmed to
  // enabled. Right after Buttons_Next the button is already enabled, so enabling it then plays
  // nothing; a call with false must come between.
  if (enable && !next->Interactable()) {
    if (AutoAnimation* a = nextEnabled.get())
      a->Play({{this, [this] {
                  if (AutoAnimation* idle = nextIdle.get()) idle->Play();
                }}});
  }
  if (!enable) {
    // Both animations are stopped and rewound, or the idle one would keep running on a dimmed
    // button.
    for (AutoAnimation* a : {nextEnabled.get(), nextIdle.get()}) {
      if (!a) continue;
      a->Stop();
      a->Sample(0);
    }
  }
  next->SetInteractable(enable);
  if (enable) SelectForPad({next});
}

// Analyse and modify exclude each other: an active analysis decides which one stands beside
// upgrade. Prices, icons and focus come with Buttons_BpOptions_Enable.
void MechanicScreenControlPanel::Buttons_BpOptions(Callback<> onAnalyse, Callback<> onRedraw,
                                                   Callback<> onUpgrade) {
  Buttons_HideAll();
  if (mechanic->IsBlueprintAnalysisActive())
    Show(analyseButton, std::move(onAnalyse));
  else
    Show(modifyButton, std::move(onRedraw));
  Show(upgradeButton, std::move(onUpgrade));
}

// Only dims: the buttons stay visible and keep their actions, so Buttons_BpOptions_Enable can
// restore them without a new layout.
void MechanicScreenControlPanel::Buttons_BpOptions_Disable() {
  for (UiButton* b : {analyseButton.get(), modifyButton.get(), upgradeButton.get()})
    if (b) b->SetInteractable(false);
}

void MechanicScreenControlPanel::Buttons_BpOptions_Enable(const wire::UpgradeBlueprint& bp) {
  analyseButton->SetInteractable(true);
  // Without an inventory nothing counts as held, so both paid buttons end up dimmed.
  const bool canModify = inventory_ && inventory_->RedrawersForBp(bp) > 0;
  const bool canUpgrade = inventory_ && inventory_->UpgradersForBp(bp) > 0;
  // A price the server sent below zero reads "Not for sale" and leaves its button dimmed.
  auto price = [](UiButton& button, UiText* label, const Ptr<wire::Price>& p, bool held) {
    // With no improver held and a price of 50, the button is dimmed and its label hidden. With two
    // held, the label shows the price and the button follows IsPossible.
    button.SetInteractable(held && PriceChecks::IsPossible(p.get()));
    if (!label) return;
    label->GameObject()->SetActive(p && held);
    if (p && held) PriceLabels::ShowSingleCurrency(*label, p.get());
  };
  price(*modifyButton, modifyPriceTxt.get(), mechanic->BlueprintModifyPrice(bp), canModify);
  price(*upgradeButton, upgradePriceTxt.get(), mechanic->BlueprintUpgradePrice(bp), canUpgrade);
  const auto upgradeType = ThriftExtensions::GetBpUpgradeType(bp);
  const auto redrawType = ThriftExtensions::GetBpRedrawType(bp);
  if (UiPicture* icon = modifyImage.get()) {
    // The icon needs both an improver in stock and a type for this blueprint. When no sprite is
    // found the picture keeps its last one.
    icon->GameObject()->SetActive(canModify && redrawType);
    if (redrawType)
      if (Ptr<UiSprite> s = spriteManager->GetImpoverSprite(*redrawType)) s->ApplyTo(icon);
  }
  if (UiPicture* icon = upgradeImage.get()) {
    icon->GameObject()->SetActive(canUpgrade && upgradeType);
    if (upgradeType)
      if (Ptr<UiSprite> s = spriteManager->GetImpoverSprite(*upgradeType)) s->ApplyTo(icon);
  }
  SelectForPad({modifyButton.get(), upgradeButton.get()});
}

void MechanicScreenControlPanel::Buttons_Claim(Callback<> onClaim, const std::string& customText) {
  Buttons_HideAll();
  Show(claim, std::move(onClaim));
  if (UiText* t = claimText.get())
    t->SetText(customText.empty() ? Localize("btnCrewMechanicClaim") : customText);
  if (UiButton* b = claim.get())
    if (auto* rect = b->GameObject()->GetComponent<UiRect>()) {
      // Undoes the third margin of 650 that ShowModifyButtons may have left on this same button.
      glm::vec4 m = rect->margin;
      rect->SetMargin({0, m.y, 0, m.w});
    }
  SelectForPad({claim.get()});
}

void MechanicScreenControlPanel::Buttons_Claim_Enable(bool interactable) {
  claim->SetInteractable(interactable);
}

// Shows the redraw button alone. It is dimmed when the item holds no blueprint, no fitting
// improver is held or the price is not possible; then nothing takes the focus.
void MechanicScreenControlPanel::Button_RedrawResult(Callback<> onClick,
                                                     const wire::InventoryItem& item) {
  Buttons_HideAll();
  const wire::UpgradeBlueprint* bp = item.UpgradeBlueprint().get();
  Ptr<wire::Price> price = bp ? mechanic->BlueprintModifyPrice(*bp) : nullptr;
  Show(redrawResult, std::move(onClick),
       bp && inventory_ && inventory_->RedrawersForBp(*bp) > 0 &&
           PriceChecks::IsPossible(price.get()));
  if (UiText* label = redrawResultPrice.get()) {
    // Unlike in Buttons_BpOptions_Enable, the price stays visible when no improver is held.
    label->GameObject()->SetActive(price != nullptr);
    if (price) PriceLabels::ShowSingleCurrency(*label, price.get());
  }
  if (UiPicture* icon = redrawResultImg.get(); icon && bp)
    if (auto type = ThriftExtensions::GetBpRedrawType(*bp))
      if (Ptr<UiSprite> s = spriteManager->GetImpoverSprite(*type)) s->ApplyTo(icon);
  SelectForPad({redrawResult.get()});
}

// Without a new blueprint the claim button stays hidden, so focus falls to redraw.
void MechanicScreenControlPanel::ShowModifyButtons(Callback<> onClaim, Callback<> onRedraw,
                                                   Callback<> onRevert, bool hasNewBlueprint) {
  Buttons_HideAll();
  if (hasNewBlueprint) {
    Show(claim, std::move(onClaim));
    // Buttons_Claim may have left a custom text on this button, so the standard one is set again.
    if (UiText* t = claimText.get()) t->SetText(Localize("btnCrewMechanicClaim"));
    if (UiButton* b = claim.get())
      if (auto* rect = b->GameObject()->GetComponent<UiRect>()) {
        glm::vec4 m = rect->margin;
        // The constant is -650, so the third margin becomes 650 while the second and fourth are
        // kept.
        rect->SetMargin({0, m.y, -ClaimButtonOffsetMax, m.w});
      }
  }
  Show(redrawButton, std::move(onRedraw));
  Show(revertButton, std::move(onRevert));
  SelectForPad({claim.get(), redrawButton.get(), revertButton.get()});
}

// Puts the old item on a second card in the old slot and the new one on the main card, then plays
// the card's normal animation, the blink and the comparison in turn. The old card stays until
// FoldAnimation removes it.
void MechanicScreenControlPanel::ShowCompareAnimation(const Ptr<wire::InventoryItem>& oldItem,
                                                      const Ptr<wire::InventoryItem>& newItem,
                                                      Callback<> onFinished) {
  if (BlueprintBig* old = BlueprintBig::Spawn(oldSlotRoot.get())) {
    old->GameObject()->SetSiblingIndex(0);
    if (oldItem) old->Init(*oldItem);
  }
  BlueprintBig* card = blueprint_.get();
  // Without the main card there is nothing to animate, but the callback still fires so that a
  // waiting caller goes on.
  if (!card) {
    onFinished.Fire();
    return;
  }
  if (newItem) card->Init(*newItem);
  // Stat changes during the chain would otherwise call HighlightBp, which stops the planimator and
  // so breaks the sequence.
  card->OnStatsChanged -= {this, &MechanicScreenControlPanel::HighlightBp};
  card->Anim_Normal({{this, [this, onFinished] {
                        Planimator* a = planimator.get();
                        // Both ways out, with or without a planimator, pass through here. The
                        // subscription is restored before `onFinished`, so stat changes the caller
                        // causes there blink again.
                        auto done = [this, onFinished] {
                          if (BlueprintBig* c = blueprint_.get())
                            c->OnStatsChanged += {this, &MechanicScreenControlPanel::HighlightBp};
                          onFinished.Fire();
                        };
                        if (!a) {
                          done();
                          return;
                        }
                        // The planimator is fetched anew in each step, as it may be gone by the
                        // time the previous animation ends.
                        a->Play(blinkAnim, {{this, [this, done] {
                                               if (Planimator* p = planimator.get())
                                                 p->Play(compareBlueprintsAnimation,
                                                         {{this, done}});
                                               else
                                                 done();
                                             }}});
                      }}});
}

void MechanicScreenControlPanel::FoldAnimation(Callback<> onFinished) {
  // The old card is destroyed after the fold has played, so it stays visible while folding.
  // Without a planimator this happens at once.
  auto fold = [this, onFinished] {
    TransformExtensions::DestroyEachChild(oldSlotRoot.get());
    onFinished.Fire();
  };
  if (Planimator* a = planimator.get())
    a->Play(foldAnimation, {{this, fold}});
  else
    fold();
}

// Ends a comparison, if one is up, and leaves `item` on the main card.
void MechanicScreenControlPanel::ResetToOnePrint(const Ptr<wire::InventoryItem>& item,
                                                 Callback<> onDone) {
  Planimator* a = planimator.get();
  // Outside the comparison state there is nothing to fold: `onDone` fires at once and `item` is
  // not put on the card.
  if (!a || !a->IsCurrentState(compareBlueprintsAnimation)) {
    onDone.Fire();
    return;
  }
  FoldAnimation({{this, [this, item, onDone] {
                    // The card changes once the fold is over and before `onDone`, so the caller
                    // finds `item` already on it.
                    if (BlueprintBig* card = blueprint_.get(); card && item) card->Init(*item);
                    onDone.Fire();
                  }}});
}
