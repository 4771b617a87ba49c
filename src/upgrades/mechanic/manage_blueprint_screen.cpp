/*
 * Runs the screen where a player has one blueprint analysed, redrawn, upgraded or sold, or sells
 * one installed upgrade. The two Init overloads choose the subject by setting either initialItem_
 * or upgradeModel_ and clearing the other; the methods after them branch on which is set.
 * Analysis, redraw and upgrade pass through RunUnlessResting, which parks the action while the
 * mechanic rests, then play the card's animation, send the request and hand the answer to
 * PresentResult. InitMain is the common way back to the main state and recomputes the buttons and
 * the sale price there. Input is locked through lock_ while animations or sales are under way.
 */
#include "upgrades/mechanic/manage_blueprint_screen.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <utility>
#include <vector>

#include "core/data/thrift_record_extensions.h"
#include "core/extensions/object_extensions.h"
#include "core/log.h"
#include "engine/runtime/optional_reference.h"
#include "engine/runtime/runtime.h"
#include "engine/runtime/scene_object.h"
#include "engine/ui/ui_controls.h"
#include "engine/ui/ui_picture.h"
#include "engine/ui/ui_text.h"
#include "net/answer_lost.h"
#include "player/catalogue/cars.h"
#include "player/config.h"
#include "player/player_cars.h"
#include "player/profile.h"
#include "player/settings.h"
#include "services/analytics/data_science_analytics.h"
#include "shop/funds/price_checks.h"
#include "shop/funds/price_labels.h"
#include "shop/funds/price_manager.h"
#include "shop/market/buy_slot_popup_controller.h"
#include "shop/market/market_manager.h"
#include "ui/scene_extensions.h"
#include "ui/screens/ui_manager.h"
#include "ui/sprites/sprite_manager.h"
#include "ui/sprites/ui_asset_manager.h"
#include "ui/text/date_utils.h"
#include "ui/text/localization.h"
#include "ui/text/localization_extensions.h"
#include "ui/text/ui_format.h"
#include "ui/ui_extensions.h"
#include "ui/widgets/planimator.h"
#include "upgrades/cards/blueprint_big.h"
#include "upgrades/inventory/improvers_utils.h"
#include "upgrades/mechanic/mechanic_control_panel.h"
#include "upgrades/model/mechanic_inventory.h"
#include "upgrades/model/mechanic_manager.h"
#include "upgrades/model/upgrade_item_data_model.h"
#include "upgrades/model/upgrade_parameters.h"
#include "wire/CarClassTier.h"
#include "wire/Config.h"
#include "wire/CrewMechanicAnalyzeBlueprintResponse.h"
#include "wire/CrewMechanicGetPossibleModifyBlueprintResponse.h"
#include "wire/CrewMechanicModifyOrUpgradeBlueprintResponse.h"
#include "wire/CrewMechanicResetCooldownResponse.h"
#include "wire/CrewMechanicSetPossibleModifyBlueprintResponse.h"
#include "wire/CurrencyType.h"
#include "wire/InventoryItem.h"
#include "wire/MarketConfig.h"
#include "wire/MarketPriceType.h"
#include "wire/PlayerCarUpgrade.h"
#include "wire/Price.h"
#include "wire/UpgradeBlueprint.h"
#include "wire/UpgradeBlueprintImprover.h"
#include "wire/UpgradeBlueprintType.h"

REFLECT(ManageBlueprintScreen, ScreenController, FIELD(animator), FIELD(compareAnim),
        FIELD(currentBlueprintRoot), FIELD(initialBpRoot), OPTIONAL(cooldownIdicators),
        OPTIONAL(lockIdicators), FIELD(analyseButton), FIELD(redrawButton), FIELD(upgradeButton),
        FIELD(revertButton), FIELD(redoButton), FIELD(claimBtn), FIELD(analyseOk),
        FIELD(marketSellButton), FIELD(systemSellButton), FIELD(cooldownBtn),
        FIELD(confirmMarketButton), FIELD(modifyPriceTxt), FIELD(upgradePriceTxt),
        FIELD(systemSaleTxt), FIELD(cooldownTime), FIELD(cooldownPrice), FIELD(analyseText),
        FIELD(analyseRedrawPrice), FIELD(tradePriceTxt), FIELD(redrawerImage), FIELD(upgraderImage),
        FIELD(analyseRedrawerImg), FIELD(priceSlider), FIELD(relativePanel), METHOD(OnAnalyseClick),
        METHOD(OnRedrawClick), METHOD(OnRedrawFromAnalyseResultClick), METHOD(OnUpgradeClick),
        METHOD(OnClaimButton), METHOD(OnMarketTrade), METHOD(OnConfirmMarketTrade),
        METHOD(OnResetCooldown), METHOD(OnSystemSell), METHOD(CloseChangingBlueprintInfo));

namespace {

// A null object is accepted and skipped, so the results of lookups can be passed without a test.
void SetShown(SceneObject* o, bool on) {
  if (o) o->SetActive(on);
}
// Switches the whole object that carries the component, not just the component itself. An empty
// reference is skipped.
template <class C>
void SetShown(const Ref<C>& c, bool on) {
  if (C* p = c.get()) p->GameObject()->SetActive(on);
}
// A missing component counts as not shown. OnRedrawFromAnalyseResultClick relies on this to tell
// the two analysis results apart.
template <class C>
bool IsShown(const Ref<C>& c) {
  C* p = c.get();
  return p && p->GameObject()->ActiveSelf();
}
void SetInteractable(const Ref<UiButton>& b, bool on) {
  if (UiButton* button = b.get()) button->SetInteractable(on);
}
// A missing button reads as not pressable, so a price or picture that follows its button stays
// hidden with it.
bool IsInteractable(const Ref<UiButton>& b) {
  UiButton* button = b.get();
  return button && button->Interactable();
}

// Gives null when the profile or its car list is absent, so a caller must test the result before
// using the car.
Ptr<PlayerCar> CurrentCar(const Settings& settings) {
  const Ptr<Profile>& profile = settings.Profile();
  return profile && profile->PlayerCars ? profile->PlayerCars->CurrentCar() : nullptr;
}

}  // namespace

// The pointers are matched by position, so this list and the members of TestSubjects have to be
// reordered together. An unbound reference gives a null entry.
ManageBlueprintScreen::TestSubjects ManageBlueprintScreen::UITest() const {
  return {analyseButton.get(),    modifyPriceTxt.get(), redrawButton.get(),
          upgradePriceTxt.get(),  upgradeButton.get(),  systemSellButton.get(),
          marketSellButton.get(), animator.get(),       redoButton.get(),
          claimBtn.get(),         analyseOk.get()};
}

// Locks do not nest: a second call keeps the handle already held, and one Unlock gives it up
// however often Lock was called. Without a UI manager nothing is locked.
void ManageBlueprintScreen::Lock() {
  if (!lock_ && uiManager) lock_ = uiManager->LockInput();
}

// Input is given back by dropping the handle that LockInput returned. With no handle held this
// changes nothing, so failure paths may call it without checking.
void ManageBlueprintScreen::Unlock() {
  lock_ = nullptr;
}

// Null while an installed upgrade is on screen, and also for an item that holds no blueprint. The
// pointer is borrowed from initialItem_, so it must not be kept once that item is replaced.
const wire::UpgradeBlueprint* ManageBlueprintScreen::Blueprint() const {
  return initialItem_ ? initialItem_->UpgradeBlueprint().get() : nullptr;
}

void ManageBlueprintScreen::OnAwake() {
  ScreenController::OnAwake();
  // The text's own colour has to be kept before a price is drawn, because ShowSalePrice paints
  // gold over it and needs this value to go back.
  saleTextColor_ = systemSaleTxt->Color();
  // Paths are resolved once, below this screen's own object; one that finds nothing is left out
  // rather than stored as null.
  for (const std::string& path : cooldownIdicators)
    if (SceneObject* o = GameObject()->Find(path)) cooldownObjects_.emplace_back(o);
  for (const std::string& path : lockIdicators)
    if (SceneObject* o = GameObject()->Find(path)) lockObjects_.emplace_back(o);
  if (UiSlider* slider = priceSlider.get())
    slider->changed += {this, [this](float) {
                          // The label takes its figure from MarketTradeValue instead of the
                          // callback's raw float, so the price shown is rounded exactly like the
                          // price SendMarketSale asks for.
                          UIExtensions::ShowSingleCurrency(*tradePriceTxt, MarketTradeValue(),
                                                           wire::CurrencyType::GOLD);
                        }};
}

// With first set, the card goes before its siblings under the parent. The result is null when
// there is no parent or the spawn fails, so callers test it.
BlueprintBig* ManageBlueprintScreen::SpawnCard(SceneObject* parent, bool first) {
  if (!parent) return nullptr;
  BlueprintBig* card = BlueprintBig::Spawn(parent);
  if (card && first) card->GameObject()->SetSiblingIndex(0);
  return card;
}

void ManageBlueprintScreen::ShowIndicators() {
  const bool locked = mechanic->IsLocked();
  for (const Ref<SceneObject>& o : lockObjects_) SetShown(o.get(), locked);
  // A locked mechanic leaves the rest indicators as they were; they are brought up to date only
  // while it is unlocked.
  if (locked) return;
  const bool resting = mechanic->InCooldown();
  for (const Ref<SceneObject>& o : cooldownObjects_) SetShown(o.get(), resting);
}

// Premium of at least 1 takes precedence and is drawn in gold; otherwise the ordinary amount is
// used. A premium amount of 3 reads "№3", a price with premium 0 and amount 1500 reads "~1500",
// and no price at all reads "~0".
void ManageBlueprintScreen::ShowSalePrice() {
  UiText* t = systemSaleTxt.get();
  if (!t) return;
  if (systemSellPrice_ && systemSellPrice_->PremiumAmount() >= 1) {
    t->SetText("№" + std::to_string(systemSellPrice_->PremiumAmount()));
    t->SetColor(UiFormat::GOLD_COLOR);
  } else {
    t->SetText("~" + std::to_string(systemSellPrice_ ? systemSellPrice_->Amount() : 0));
    t->SetColor(saleTextColor_);
  }
}

// The candidates are handed over in order of preference, and entries may be null because callers
// pass unbound references straight through.
void ManageBlueprintScreen::Focus(std::initializer_list<UiSelectable*> candidates) {
  MechanicScreenControlPanel::SelectFirst(uiManager.ptr().get(), candidates, true);
}

// Work on the blueprint comes before selling it, so the upgrade button is offered the focus first
// and the system sale last.
void ManageBlueprintScreen::FocusMain() {
  Focus({upgradeButton.get(), redrawButton.get(), analyseButton.get(), marketSellButton.get(),
         systemSellButton.get()});
}

// --- opening ---

void ManageBlueprintScreen::Init(const Ptr<UpgradeItemDataModel>& upgradeModel) {
  if (!upgradeModel) return;
  // A model that refers to an inventory item is treated as that item, so the rest of this overload
  // deals just with an upgrade that has none.
  if (upgradeModel->InventoryItem) {
    Init(upgradeModel->InventoryItem);
    return;
  }
  upgradeModel_ = upgradeModel;
  // Clearing the item makes Blueprint() return null and sends OnSystemSell down the branch for
  // installed upgrades.
  initialItem_ = nullptr;
  if (BlueprintBig* card = SpawnCard(currentBlueprintRoot.get(), false)) {
    currentBp_ = card;
    // The card draws from a wire blueprint, which an installed upgrade does not have, so one is
    // filled from the model for display. It is not stored, and nothing is sent from it.
    auto bp = New<wire::UpgradeBlueprint>();
    bp->SetCarId(upgradeModel->StockCarId);
    bp->SetCategory(upgradeModel->Category);
    bp->SetUnit(upgradeModel->Unit);
    bp->SetPlusPoints(upgradeModel->PlusPoints);
    // Figures of the upgrade on the player's car win over the model's own: with 1 plus point in
    // the model and 3 on the installed upgrade, the card shows 3. The sale price below follows the
    // same rule.
    if (const auto& installed = upgradeModel->PlayerCarUpgrade) {
      bp->SetSchema(installed->Schema());
      bp->SetPlusPoints(installed->PlusPoints());
      if (installed->HasBrand()) bp->SetBrand(installed->Brand());
    }
    card->Init(*bp);
  }
  // Redraw, upgrade and market sale need an inventory item, so they are dimmed here and their
  // prices and pictures hidden; the system sale is left usable.
  SetInteractable(redrawButton, false);
  SetInteractable(upgradeButton, false);
  SetInteractable(marketSellButton, false);
  SetShown(analyseButton, false);
  SetShown(redrawButton, true);
  SetShown(modifyPriceTxt, false);
  SetShown(upgradePriceTxt, false);
  SetShown(redrawerImage, false);
  SetShown(upgraderImage, false);
  ShowIndicators();
  Ptr<PlayerCar> car = CurrentCar(*settings);
  Ptr<Cars::Car> stock = car ? car->StockCar() : nullptr;
  const int32_t plus = upgradeModel->PlayerCarUpgrade ? upgradeModel->PlayerCarUpgrade->PlusPoints()
                                                      : upgradeModel->PlusPoints;
  // Without a current car or its stock data there is no price, and the label reads "~0".
  systemSellPrice_ = stock
                         ? Upgrade::GetUpgradeSalePrice(*settings, *stock, plus,
                                                        upgradeModel->Category, upgradeModel->Unit)
                         : nullptr;
  ShowSalePrice();
  animator->Play("Main", {{this, &ManageBlueprintScreen::FocusMain}});
}

void ManageBlueprintScreen::Init(const Ptr<wire::InventoryItem>& item) {
  // An unusable item is turned away before anything is assigned, so the previous subject stays
  // intact.
  if (!item || !item->UpgradeBlueprint()) return;
  initialItem_ = item;
  upgradeModel_ = nullptr;
  // The inventory and both prices must be in place before InitMain, which decides from them
  // whether redraw and upgrade can be pressed.
  inventory_ = MechanicInventory::BuildArgs(*settings);
  const wire::UpgradeBlueprint& bp = *item->UpgradeBlueprint();
  modifyPrice_ = mechanic->BlueprintModifyPrice(bp);
  upgradePrice_ = mechanic->BlueprintUpgradePrice(bp);
  // This has to come before the lines below, since they read back the button states it sets to
  // decide which prices and pictures to show.
  InitMain({});
  // A price below zero reads "Not for sale" beside its work's button, which InitMain dims.
  SetShown(modifyPriceTxt, modifyPrice_ && (IsInteractable(redrawButton) ||
                                            !PriceChecks::IsPossible(modifyPrice_.get())));
  SetShown(upgradePriceTxt, upgradePrice_ && (IsInteractable(upgradeButton) ||
                                              !PriceChecks::IsPossible(upgradePrice_.get())));
  // The redraw price is written twice because a redraw can be started from the main state and from
  // the analysis result.
  PriceLabels::ShowSingleCurrency(*modifyPriceTxt, modifyPrice_.get());
  PriceLabels::ShowSingleCurrency(*analyseRedrawPrice, modifyPrice_.get());
  PriceLabels::ShowSingleCurrency(*upgradePriceTxt, upgradePrice_.get());
  const auto upgradeType = ThriftExtensions::GetBpUpgradeType(bp);
  const auto redrawType = ThriftExtensions::GetBpRedrawType(bp);
  SetShown(redrawerImage, IsInteractable(redrawButton));
  SetShown(upgraderImage, IsInteractable(upgradeButton) && upgradeType.has_value());
  // A blueprint may have no improver type for a work. The picture then keeps its old sprite, and
  // for an upgrade it is hidden as well.
  if (upgradeType)
    if (UiPicture* p = upgraderImage.get())
      if (Ptr<UiSprite> s = spriteManager->GetImpoverSprite(*upgradeType)) s->ApplyTo(p);
  if (redrawType)
    if (Ptr<UiSprite> s = spriteManager->GetImpoverSprite(*redrawType)) {
      s->ApplyTo(redrawerImage.get());
      s->ApplyTo(analyseRedrawerImg.get());
    }
  if (BlueprintBig* card = SpawnCard(currentBlueprintRoot.get(), false)) {
    currentBp_ = card;
    card->Init(*item);
  }
}

// Rebuilds the main state from what the mechanic, the inventory and the prices say now, so it can
// be called after a success, a failure or a cancelled step. endAction fires once "Main" has
// played, or immediately when there is no animator.
void ManageBlueprintScreen::InitMain(Callback<> endAction) {
  const wire::UpgradeBlueprint* bp = Blueprint();
  const bool analyse = mechanic->IsBlueprintAnalysisActive();
  // Analysis and redraw take turns: exactly one of the two buttons is meant to be visible,
  // depending on whether the mechanic has analysis active.
  SetShown(analyseButton, analyse);
  SetShown(redrawButton, !analyse);
  const bool locked = mechanic->IsLocked();
  // A work whose price the server sent below zero is not for sale.
  SetInteractable(redrawButton, bp && !locked && inventory_ &&
                                    inventory_->RedrawersForBp(*bp) > 0 &&
                                    PriceChecks::IsPossible(modifyPrice_.get()));
  SetInteractable(upgradeButton, bp && !locked && inventory_ &&
                                     inventory_->UpgradersForBp(*bp) > 0 &&
                                     PriceChecks::IsPossible(upgradePrice_.get()));
  SetInteractable(marketSellButton, initialItem_ && !initialItem_->Unmarketable());
  ShowIndicators();
  Ptr<PlayerCar> car = CurrentCar(*settings);
  Ptr<Cars::Car> stock = car ? car->StockCar() : nullptr;
  // With zero plus points the item is priced as a plain upgrade, from 1 upwards as a blueprint. If
  // the stock car or the blueprint is missing, the price found earlier is kept, which preserves
  // the one Init computed for an installed upgrade.
  if (stock && bp)
    systemSellPrice_ = bp->PlusPoints() < 1
                           ? Upgrade::GetUpgradeSalePrice(*settings, *stock, bp->PlusPoints(),
                                                          bp->Category(), bp->Unit())
                           : Upgrade::GetBlueprintSalePrice(*settings, *stock, *bp);
  ShowSalePrice();
  Planimator* a = animator.get();
  // The focus is set before endAction, so an action resumed after a rest starts from the finished
  // main state and may move the focus itself.
  auto done = [this, endAction] {
    FocusMain();
    endAction.Fire();
  };
  if (a)
    a->Play("Main", {{this, done}});
  else
    done();
}

// --- the mechanic's rest ---

bool ManageBlueprintScreen::RunUnlessResting(Callback<> action) {
  // True means the action was fired within this call; false means it was parked and the rest view
  // opened. The parked action runs later if the player pays to end the rest.
  if (!mechanic->InCooldown()) {
    action.Fire();
    return true;
  }
  // There is one slot, so a newly parked action replaces an older one.
  actionBeforeCooldown_ = std::move(action);
  OpenCooldown();
  return false;
}

void ManageBlueprintScreen::OpenCooldown() {
  // The remaining seconds become a moment on the local clock: at time 100 with 45 seconds left the
  // rest view ends at 145. Update watches for that moment.
  cooldownUpdEnds_ = Time::time() + mechanic->CooldownTimeLeftSec();
  Ptr<wire::Price> price = mechanic->ResetCooldownPrice();
  // A rest the server prices below zero cannot be ended for gold; the press asks for nothing.
  const bool possible = PriceChecks::IsPossible(price.get());
  cooldownPrice->SetText(possible ? "№" + std::to_string(price ? price->PremiumAmount() : 0)
                                  : PriceLabels::NotForSale());
  cooldownPrice->SetColor(UiFormat::GOLD_COLOR);
  if (UiButton* b = cooldownBtn.get()) b->SetInteractable(possible);
  // Zero makes the time label due at once, so the Update call below fills it before the view is
  // animated in rather than showing an old countdown.
  cooldownUpdTime_ = 0;
  Update();
  animator->Play("Cooldown", {{this, [this] { Focus({cooldownBtn.get()}); }}});
}

void ManageBlueprintScreen::Update() {
  const double now = Time::time();
  // Both the local clock and the mechanic must say the rest is over. If the clock gets there
  // first, the test is simply repeated on later calls. The end time is cleared before InitMain so
  // that the return happens once; the parked action is not started from here.
  if (cooldownUpdEnds_ && now >= *cooldownUpdEnds_ && !mechanic->InCooldown()) {
    cooldownUpdEnds_.reset();
    InitMain({});
  }
  // The countdown is rewritten about once a second instead of on each call: written at 10.2, it is
  // next due at 11.2.
  if (!mechanic->IsLocked() && mechanic->InCooldown() && now >= cooldownUpdTime_) {
    cooldownTime->SetText(
        DateUtils::FormatTime(mechanic->CooldownTimeLeftSec(), DateUtils::TimeFormat::DHMS, false));
    cooldownUpdTime_ = now + 1;
  }
}

void ManageBlueprintScreen::OnResetCooldown() {
  // The rest view's button is still there while the main state comes in after a reset.
  if (!mechanic->InCooldown()) return;
  Ptr<wire::Price> price = mechanic->ResetCooldownPrice();
  priceManager->CheckFunds(
      price,
      {{this,
        [this, price] {
          // The rest can run out while the funds are being checked, and then there is nothing left
          // to pay for.
          if (!mechanic->InCooldown()) return;
          mechanic->ResetCooldown(
              price,
              {{this,
                [this, price](const Ptr<wire::CrewMechanicResetCooldownResponse>&) {
                  // The price asked now would be that of no rest at all: what was spent is
                  // the price the request carried.
                  const Ptr<Profile>& profile = settings->Profile();
                  // Analytics are optional. The balances are read in the success callback, after
                  // the reset was answered.
                  if (dataScienceAnalytics && profile)
                    dataScienceAnalytics->TrackSpendVirtualCurrency(
                        price, "upgrade", "mechanic_reset_cooldown",
                        DataScienceAnalytics::Dictionary{{"premium_funds", profile->PremiumFunds()},
                                                         {"funds", profile->Funds()}});
                  // Left set, the end time would let Update call InitMain a second time, over the
                  // work that is being resumed.
                  cooldownUpdEnds_.reset();
                  // The action is taken out and its slot emptied before it can run, so it runs
                  // once and is free to park a new one if it meets another rest.
                  Callback<> then = std::move(actionBeforeCooldown_);
                  actionBeforeCooldown_ = {};
                  InitMain(then);
                }}},
              // A refusal leaves the rest view as it was, its button free to press again. A reset
              // the server made though its answer was lost ends the rest view: the blueprint is
              // shown as the server has it, and the work that waited is left for the player to
              // ask for again after reading that the reset went through.
              {{this, [this](Failure failure) {
                  if (!AppliedThoughLost(failure)) return;
                  cooldownUpdEnds_.reset();
                  actionBeforeCooldown_ = {};
                  InitMain({});
                }}});
        }}},
      {}, false, false);
}

// --- analysing ---

void ManageBlueprintScreen::OnAnalyseClick() {
  if (Busy() || !initialItem_) return;
  // The blueprint goes out in stages: the rest check, the lock, the card's animation, then the
  // request. The lock is held until the answer or the failure arrives, so no other press can cut
  // in.
  RunUnlessResting({{this, [this] {
                       Lock();
                       auto send = [this] {
                         mechanic->AnalyzeBlueprint(
                             initialItem_, CurrentCar(*settings),
                             {{this,
                               [this](const Ptr<wire::CrewMechanicAnalyzeBlueprintResponse>& r) {
                                 Unlock();
                                 Ptr<wire::InventoryItem> item;
                                 // The answer carries a bare blueprint, while the cards and the
                                 // panel take an inventory item, so it is wrapped in one. An
                                 // answer without a blueprint leaves the item null, which
                                 // ShowAnalysisResult treats as nothing to compare.
                                 if (r && r->Blueprint()) {
                                   item = New<wire::InventoryItem>();
                                   item->SetUpgradeBlueprint(r->Blueprint());
                                 }
                                 ShowAnalysisResult(item);
                               }}},
                             {{this, [this](Failure) {
                                 // The card was put into its upgrade animation before sending, so
                                 // it has to be brought back to normal along with the buttons.
                                 Unlock();
                                 if (BlueprintBig* card = currentBp_.get()) card->Anim_Normal({});
                                 InitMain({});
                               }}});
                       };
                       if (BlueprintBig* card = currentBp_.get())
                         card->Anim_Upgrade({{this, send}});
                       else
                         send();
                     }}});
}

// One button serves two outcomes. With an item it offers a redraw, complete with price and
// picture; without one it is a plain OK. The visibility of the picture set here is what the click
// handler later tests, so the two must change together.
void ManageBlueprintScreen::ShowAnalysisResult(Ptr<wire::InventoryItem> item) {
  SetShown(analyseOk, true);
  SetShown(claimBtn, false);
  SetShown(redoButton, false);
  SetShown(revertButton, false);
  SetShown(analyseRedrawerImg, item != nullptr);
  SetShown(analyseRedrawPrice, item != nullptr);
  if (item) {
    // The redraw offered here is allowed under the same conditions as the one in the main state,
    // taken from the button InitMain last set.
    SetInteractable(analyseOk, IsInteractable(redrawButton));
    analyseText->SetText(Localize("labelButtonModifyBlueprint"));
  } else {
    // Claim, redo and revert are hidden for an analysis, so this button must stay pressable for
    // the player to leave the result.
    SetInteractable(analyseOk, true);
    analyseText->SetText(Localize("buttonLabelOk"));
  }
  StartRoutine(PresentResult(item, false));
}

void ManageBlueprintScreen::OnRedrawFromAnalyseResultClick() {
  if (Busy()) return;
  // A hidden picture means the analysis brought nothing to redraw towards, and the press just
  // acknowledges the result.
  if (!IsShown(analyseRedrawerImg)) {
    InitMain({});
    return;
  }
  Lock();
  auto then = [this] {
    // The lock must go first, because OnRedrawClick begins with its own Busy() test.
    Unlock();
    OnRedrawClick();
  };
  if (Planimator* a = compareAnim.get())
    a->Play("Fold", {{this, then}});
  else
    then();
}

// --- redrawing and upgrading ---

void ManageBlueprintScreen::OnRedrawClick() {
  // Redraw and upgrade share Improve; the handlers differ in nothing but the kind they pass.
  if (Busy()) return;
  Improve(Improvement::Redraw);
}

void ManageBlueprintScreen::OnUpgradeClick() {
  if (Busy()) return;
  Improve(Improvement::Upgrade);
}

// A card made for the blueprint's own car is used before a universal one. For car 57 the lookup
// tries {type, 57} first, then the universal form of the type under car id -1. Null means that
// neither is held.
Ptr<wire::InventoryItem> ManageBlueprintScreen::PickImprover(
    wire::UpgradeBlueprintImproverType type) const {
  const wire::UpgradeBlueprint* bp = Blueprint();
  if (!inventory_ || !inventory_->OneImproverForCar() || !bp) return nullptr;
  if (const auto* own = inventory_->OneImproverForCar()->Find({type, bp->CarId()})) return *own;
  const auto* universal =
      inventory_->OneImproverForCar()->Find({ImproversUtils::ToUniversal(type), -1});
  return universal ? *universal : nullptr;
}

// Takes a redraw or upgrade from the press to its result: rest check, funds check, choice of
// improver, card animation, request. A blueprint without an improver type for the chosen work ends
// it before anything is asked.
void ManageBlueprintScreen::Improve(Improvement kind) {
  const wire::UpgradeBlueprint* bp = Blueprint();
  if (!bp) return;
  const bool upgrade = kind == Improvement::Upgrade;
  const auto type =
      upgrade ? ThriftExtensions::GetBpUpgradeType(*bp) : ThriftExtensions::GetBpRedrawType(*bp);
  if (!type) return;
  // The price is captured at the press, so the funds check and the analytics record use the same
  // one even if the screen's prices are replaced in between.
  Ptr<wire::Price> price = upgrade ? upgradePrice_ : modifyPrice_;
  const wire::UpgradeBlueprintImproverType improverType = *type;
  RunUnlessResting(
      {{this, [this, upgrade, price, improverType] {
          priceManager->CheckFunds(
              price,
              {{this,
                [this, upgrade, price, improverType] {
                  Ptr<wire::InventoryItem> improver = PickImprover(improverType);
                  if (!improver) {
                    // The card went while the funds were checked: the buttons follow the
                    // inventory again and nothing is sent.
                    Log::Warning("No improver of the blueprint's type is left");
                    InitMain({});
                    return;
                  }
                  Lock();
                  auto send = [this, upgrade, price, improverType, improver] {
                    Unlock();
                    // Set before the request because ShowImprovementResult and OnClaimButton read
                    // it to tell a finished upgrade from a redraw still to be accepted.
                    isUpgradeBlueprint_ = upgrade;
                    // Both requests answer with different types, so each is reduced to its
                    // inventory item and handled here. An empty answer arrives as a null item.
                    auto succeeded = [this, upgrade, price,
                                      improverType](const Ptr<wire::InventoryItem>& result) {
                      const Ptr<Profile>& p = settings->Profile();
                      TrackSpend(price,
                                 upgrade ? "upgrade_blueprint" : "possible_upgrade_blueprint",
                                 upgrade ? "upgrade_type" : "improver_type", improverType,
                                 p ? p->Funds() : 0, p ? p->PremiumFunds() : 0);
                      StartRoutine(ShowImprovementResult(result));
                    };
                    // An upgrade the server made though its answer was lost has taken the
                    // blueprint out of storage for the upgraded one, whose draw the lost
                    // answer held: the screen closes on the blueprint that left, as after a
                    // sale, instead of offering to upgrade it again.
                    Callback<Failure> failed{{this, [this, upgrade](Failure failure) {
                                                // All three conditions are needed: a redraw, a plain
                                                // refusal, or a blueprint still found in storage
                                                // goes to OnImproveFailed and back to the main
                                                // state.
                                                if (upgrade && AppliedThoughLost(failure) &&
                                                    !InStorage(initialItem_)) {
                                                  Unlock();
                                                  BlueprintRemoved.Fire();
                                                  CloseScreen();
                                                  return;
                                                }
                                                OnImproveFailed();
                                              }}};
                    // An upgrade is final once answered. A redraw merely returns a possible
                    // blueprint, which takes effect through the separate request that
                    // OnClaimButton sends.
                    if (upgrade)
                      mechanic->ModifyOrUpgradeBlueprint(
                          initialItem_, improver, CurrentCar(*settings),
                          {{this,
                            [succeeded](
                                const Ptr<wire::CrewMechanicModifyOrUpgradeBlueprintResponse>& r) {
                              succeeded(r ? r->InventoryItem() : nullptr);
                            }}},
                          failed);
                    else
                      mechanic->GetPossibleUpgradeBlueprint(
                          initialItem_, improver, CurrentCar(*settings),
                          {{this,
                            [succeeded](
                                const Ptr<wire::CrewMechanicGetPossibleModifyBlueprintResponse>&
                                    r) { succeeded(r ? r->InventoryItem() : nullptr); }}},
                          failed);
                  };
                  // The request waits for the card's animation to end; with no card it goes out
                  // directly.
                  if (BlueprintBig* card = currentBp_.get())
                    card->Anim_Upgrade({{this, send}});
                  else
                    send();
                }}},
              {}, false, false);
        }}});
}

// Records a spend together with the balances the caller supplies. paramName and type go together:
// when either is missing, as for a market slot, the extra parameters stay an empty object.
void ManageBlueprintScreen::TrackSpend(const Ptr<wire::Price>& price, const char* itemName,
                                       const char* paramName,
                                       std::optional<wire::UpgradeBlueprintImproverType> type,
                                       int32_t funds, int32_t premium) {
  if (!dataScienceAnalytics) return;
  DataScienceAnalytics::Dictionary parameters = DataScienceAnalytics::Dictionary::object();
  if (paramName && type) parameters[paramName] = std::string(wire::EnumName(*type));
  dataScienceAnalytics->TrackSpendVirtualCurrency(
      price, "upgrade", itemName,
      DataScienceAnalytics::Dictionary{{"premium_funds", premium}, {"funds", funds}}, parameters);
}

// Items are matched by id rather than by pointer, so the answer holds even if the profile's list
// was rebuilt with new objects. With no item or no list the result is false.
bool ManageBlueprintScreen::InStorage(const Ptr<wire::InventoryItem>& item) const {
  const Ptr<Profile>& p = settings ? settings->Profile() : nullptr;
  const auto items = p && p->Thrift() ? p->Thrift()->InventoryItems() : nullptr;
  if (!item || !items) return false;
  for (const Ptr<wire::InventoryItem>& held : *items)
    if (held && held->Id() == item->Id()) return true;
  return false;
}

void ManageBlueprintScreen::OnImproveFailed() {
  // The request's error was shown by the client's handling; nothing changed.
  Unlock();
  // The card started its upgrade animation before the request, and is returned to normal before
  // the main state is rebuilt.
  if (BlueprintBig* card = currentBp_.get()) card->Anim_Normal({});
  InitMain({});
}

// An upgrade can just be claimed, while a redraw can also be redone or reverted. The item is taken
// by value because this coroutine suspends, and a reference could be gone by the time it resumes.
Routine ManageBlueprintScreen::ShowImprovementResult(Ptr<wire::InventoryItem> item) {
  SetShown(analyseOk, false);
  SetShown(claimBtn, true);
  SetShown(redoButton, !isUpgradeBlueprint_);
  SetShown(revertButton, !isUpgradeBlueprint_);
  // Stored before the wait, since the claim and close handlers decide by it whether there is a new
  // blueprint.
  newItem_ = item;
  co_await PresentResult(item, true);
  // Listeners hear of the removal before the addition. An answer without an item announces
  // neither.
  if (item) {
    BlueprintRemoved.Fire();
    BlueprintAdded.Fire(item->Id());
  }
}

// --- presenting a result ---

void ManageBlueprintScreen::ResultStep(Callback<> fill) {
  // Brings in the "Result" state and has fill write the panel's rows. On the way into the state
  // fill runs twice, right away and again when the animation ends, so it must be safe to repeat.
  // Already in the state, or without an animator, it runs once.
  Planimator* a = animator.get();
  // The result panel wakes as its state comes in, and its rows are filled again then.
  auto done = [this, fill] {
    Focus({redoButton.get(), claimBtn.get(), analyseOk.get()});
    fill.Fire();
  };
  if (a && !a->IsCurrentState("Result")) {
    a->Play("Result", {{this, done}});
    fill.Fire();
  } else {
    done();
  }
}

// Makes claim and redo pressable again and shows the item with the redo option, which decides the
// tooltip's text.
void ManageBlueprintScreen::UpdateTooltipPanel(bool redo, const Ptr<wire::InventoryItem>& item) {
  SetInteractable(claimBtn, true);
  SetInteractable(redoButton, true);
  // What is presented: an analysis leaves no new item but still shows its result.
  const Ptr<wire::InventoryItem>& shown = item ? item : initialItem_;
  Ptr<PlayerCar> car = CurrentCar(*settings);
  if (shown) relativePanel->Show(*shown, car.get(), {}, redo);
}

// Presents an answer in two ways. With an item the old and new cards are compared before the
// result state; without one the original blueprint is shown under a fixed label. The parameter is
// held by value because the coroutine waits before using it.
Routine ManageBlueprintScreen::PresentResult(Ptr<wire::InventoryItem> item, bool redo) {
  co_await NextFrame{};
  co_await NextFrame{};
  Ptr<PlayerCar> car = CurrentCar(*settings);
  // Everything but the screen itself is captured by copy, since this runs from animation callbacks
  // after the coroutine has returned.
  auto fillPanel = [this, item, car] {
    const Ptr<wire::InventoryItem>& shown = item ? item : initialItem_;
    if (MechanicScreenTooltipPanel* panel = relativePanel.get(); panel && shown)
      panel->Show(*shown, car.get(), {}, false);
  };
  if (item) {
    // The old card beside the new one; the result state comes once they have been compared.
    if (BlueprintBig* old = SpawnCard(initialBpRoot.get(), true); old && initialItem_)
      old->Init(*initialItem_);
    // The main card is redrawn in place with the new blueprint, which is why the old one needs a
    // card of its own for the comparison.
    if (BlueprintBig* card = currentBp_.get()) card->Init(*item);
    // Held over both the card's animation and the comparison, and released in compared; a path
    // that skipped that callback would leave the input locked.
    Lock();
    auto compared = [this, item, redo, fillPanel] {
      Unlock();
      Focus({redoButton.get(), claimBtn.get(), analyseOk.get()});
      // The figures of the new blueprint, then the tooltip's text that the redo option decides.
      ResultStep({{this, [this, item, redo, fillPanel] {
                     fillPanel();
                     UpdateTooltipPanel(redo, item);
                   }}});
    };
    // Each animation starts the next through its callback: the card settles, "Compare" plays, then
    // the result state comes in. A missing card or animator drops out of the chain without
    // stopping it.
    auto normal = [this, compared] {
      if (Planimator* c = compareAnim.get())
        c->Play("Compare", {{this, compared}});
      else
        compared();
    };
    if (BlueprintBig* card = currentBp_.get())
      card->Anim_Normal({{this, normal}});
    else
      normal();
    // The callbacks carry on alone from here, so a caller awaiting this routine resumes before the
    // comparison has finished.
    co_return;
  }
  UpdateTooltipPanel(redo, nullptr);
  auto step = [this, fillPanel] {
    ResultStep({{this, [this, fillPanel] {
                   fillPanel();
                   // Shown after fillPanel on purpose: the later call puts the fixed label in
                   // place of the text that fillPanel has just set.
                   if (MechanicScreenTooltipPanel* panel = relativePanel.get();
                       panel && initialItem_)
                     panel->Show(*initialItem_, CurrentCar(*settings).get(),
                                 "labelCrewMechanic_Tooltip_TopBlueprint", false);
                 }}});
  };
  if (BlueprintBig* card = currentBp_.get())
    card->Anim_Normal({{this, step}});
  else
    step();
}

// --- the result's buttons ---

void ManageBlueprintScreen::OnClaimButton() {
  if (Busy()) return;
  // After an upgrade, or with no new item, there is nothing left to accept, and the result is just
  // closed.
  if (!newItem_ || isUpgradeBlueprint_) {
    CloseChangingBlueprintInfo();
    return;
  }
  const wire::UpgradeBlueprint* bp = Blueprint();
  const auto type = bp ? ThriftExtensions::GetBpRedrawType(*bp) : std::nullopt;
  Ptr<wire::InventoryItem> improver = type ? PickImprover(*type) : nullptr;
  // Accepting a redraw is a request of its own, naming the old item, the new one and the improver.
  // The result closes whether it succeeds or fails.
  mechanic->SetPossibleUpgradeBlueprint(
      initialItem_, newItem_, improver, CurrentCar(*settings),
      {{this,
        [this](const Ptr<wire::CrewMechanicSetPossibleModifyBlueprintResponse>&) {
          CloseChangingBlueprintInfo();
        }}},
      {{this, [this](Failure) { CloseChangingBlueprintInfo(); }}});
}

// newItem_ decides how far to go back: with a new blueprint the whole screen closes, without one
// it returns to the main state for the same blueprint.
void ManageBlueprintScreen::CloseChangingBlueprintInfo() {
  if (newItem_) {
    CloseScreen();
    return;
  }
  // Only the analysis leaves no new item: its compared card goes and the main state returns.
  TransformExtensions::DestroyEachChild(initialBpRoot.get());
  // The comparison had drawn the analysed blueprint on this card, so the player's own has to be
  // put back.
  if (BlueprintBig* card = currentBp_.get(); card && initialItem_) card->Init(*initialItem_);
  relativePanel->Hide();
  InitMain({});
}

// --- selling ---

void ManageBlueprintScreen::OnSystemSell() {
  if (Busy()) return;
  // Either kind of subject can be sold here, but one of them must be set.
  if (!upgradeModel_ && !initialItem_) return;
  Lock();
  // Shared by a normal success and by a sale whose answer was lost. Listeners are told before the
  // screen closes.
  Callback<> sold{{this, [this] {
                     Unlock();
                     BlueprintRemoved.Fire();
                     CloseScreen();
                   }}};
  // A sale that went through though its answer was lost ends as a sale: the blueprint has left.
  Callback<Failure> failed{{this, [this, sold](Failure failure) {
                              if (AppliedThoughLost(failure))
                                sold.Fire();
                              else
                                Unlock();
                            }}};
  // An installed upgrade has no inventory item and is named by its id, category and unit; an item
  // from storage is sent as a list of one. Both pass the price that the label was drawn from.
  if (upgradeModel_) {
    marketManager->SellUpgrade(upgradeModel_->PlayerCarUpgradeId, upgradeModel_->Category,
                               upgradeModel_->Unit, systemSellPrice_, sold, failed);
    return;
  }
  auto items = New<List<Ptr<wire::InventoryItem>>>();
  items->Add(initialItem_);
  marketManager->SellItems(items, systemSellPrice_, sold, failed);
}

// Rounds to the nearest whole amount, so 12.6 gives 13 and 12.5 also gives 13. Without a slider
// the value is 0.
int32_t ManageBlueprintScreen::MarketTradeValue() const {
  UiSlider* slider = priceSlider.get();
  return slider ? static_cast<int32_t>(std::lround(slider->Value())) : 0;
}

void ManageBlueprintScreen::OnMarketTrade() {
  if (Busy() || !initialItem_ || !IsInteractable(marketSellButton)) return;
  int32_t minimum = 0, maximum = 0;
  const wire::UpgradeBlueprint* bp = Blueprint();
  int32_t carId = bp ? bp->CarId() : 0;
  if (!bp && initialItem_->UpgradeBlueprintImprover())
    carId = initialItem_->UpgradeBlueprintImprover()->CarId();
  Ptr<Cars::Car> car = settings->Cars() ? settings->Cars()->Item(carId) : nullptr;
  const auto& config = settings->Config() ? settings->Config()->GetThriftData() : nullptr;
  const auto& prices =
      config && config->Market() ? config->Market()->BlueprintMarketPrice() : nullptr;
  if (car && prices && bp) {
    auto key = New<wire::CarClassTier>();
    key->SetCarClass(car->Class());
    key->SetTier(car->Tier());
    // Prices are nested: car class and tier, then blueprint type, then the lowest and highest
    // price. The plus points are used directly as the type's number. A level that is missing
    // leaves its limit at 0.
    if (const auto* byType = prices->Find(key); byType && *byType)
      if (const auto* byPrice =
              (*byType)->Find(static_cast<wire::UpgradeBlueprintType>(bp->PlusPoints()));
          byPrice && *byPrice) {
        if (const auto* low = (*byPrice)->Find(wire::MarketPriceType::MIN); low && *low)
          minimum = (*low)->PremiumAmount();
        if (const auto* high = (*byPrice)->Find(wire::MarketPriceType::MAX); high && *high)
          maximum = (*high)->PremiumAmount();
      }
  }
  priceSlider->min = static_cast<float>(minimum);
  // The upper end is never below the lower one. With a minimum of 10 and no maximum found, both
  // ends are 10.
  priceSlider->max = static_cast<float>(std::max(minimum, maximum));
  priceSlider->whole_numbers = true;
  // For prices 10 to 15 the step is 1/5, or 0.2, and the slider starts at 12.5 rounded to 13.
  // Equal ends use a step of 1, which avoids dividing by zero.
  priceSlider->step = maximum > minimum ? 1.0f / static_cast<float>(maximum - minimum) : 1.0f;
  priceSlider->SetValue(
      static_cast<float>(std::lround((minimum + std::max(minimum, maximum)) / 2.0)));
  // Written here as well, so the label is right whether or not SetValue raised the slider's change
  // event.
  UIExtensions::ShowSingleCurrency(*tradePriceTxt, MarketTradeValue(), wire::CurrencyType::GOLD);
  if (Planimator* a = animator.get())
    a->Play("MarketTrade", {{this, [this] { Focus({priceSlider.get()}); }}});
}

void ManageBlueprintScreen::OnConfirmMarketTrade() {
  if (Busy() || saleSending_ || !initialItem_) return;
  // With a free market slot the sale goes out without a slot price and with nothing extra to
  // record.
  if (marketManager->AuctionEmptySlotsCount() > 0) {
    SendMarketSale(nullptr, {});
    return;
  }
  Ptr<wire::Price> slotPrice = settings->GetPrice(MarketManager::MARKET_ADDITIONAL_SLOT_PRICE_ID);
  // The balances are read before the slot is paid for and carried along to the analytics record
  // made after the sale.
  const Ptr<Profile>& profile = settings->Profile();
  const int32_t funds = profile ? profile->Funds() : 0;
  const int32_t premium = profile ? profile->PremiumFunds() : 0;
  auto* popup = uiManager ? uiManager->Open<BuySlotPopupController>() : nullptr;
  if (!popup) return;
  popup->Init(Localization::Get("labelBuyMarketSlot"), slotPrice ? slotPrice->PremiumAmount() : 0,
              {{this,
                [this, slotPrice, funds, premium] {
                  priceManager->CheckFunds(
                      slotPrice,
                      {{this,
                        [this, slotPrice, funds, premium] {
                          // The slot's price travels with the sale itself, and the spend is
                          // recorded from the callback that runs once the sale has gone through.
                          SendMarketSale(slotPrice, {{this, [this, slotPrice, funds, premium] {
                                                        TrackSpend(slotPrice, "market_trade",
                                                                   nullptr, std::nullopt, funds,
                                                                   premium);
                                                      }}});
                        }}},
                      {}, false, false);
                }}},
              {});
}

void ManageBlueprintScreen::SendMarketSale(Ptr<wire::Price> slotPrice, Callback<> onSold) {
  // The slot popup or a funds check can still be on top when this is reached. The price and
  // callback are kept for OnShow, which calls this method again.
  if (!Shown()) {
    // Another screen still covers this one: the sale goes once this one shows again.
    saleWaitsForShow_ = true;
    pendingSlotPrice_ = std::move(slotPrice);
    pendingSaleDone_ = std::move(onSold);
    return;
  }
  // Blocks a second confirmation until the sale is answered; both outcomes below clear it.
  saleSending_ = true;
  auto asking = New<wire::Price>();
  // The asking price is read from the slider at the moment of sending, which for a postponed sale
  // is when the screen shows again.
  asking->SetPremiumAmount(MarketTradeValue());
  Lock();
  Callback<> sold{{this, [this, onSold] {
                     saleSending_ = false;
                     Unlock();
                     BlueprintRemoved.Fire();
                     CloseScreen();
                     onSold.Fire();
                   }}};
  // A sale that went through though its answer was lost ends as a sale: the blueprint is on sale.
  marketManager->MarketSale(initialItem_->Id(), asking, slotPrice, sold,
                            {{this, [this, sold](Failure failure) {
                                if (AppliedThoughLost(failure)) {
                                  sold.Fire();
                                  return;
                                }
                                // After a refusal the screen stays where it was, and the player
                                // can confirm again.
                                saleSending_ = false;
                                Unlock();
                              }}});
}

void ManageBlueprintScreen::OnShow() {
  ScreenController::OnShow();
  if (saleWaitsForShow_) {
    // The flag and the kept values are cleared before the call, because SendMarketSale may have to
    // postpone the sale once more and would fill them again.
    saleWaitsForShow_ = false;
    Ptr<wire::Price> slot = std::move(pendingSlotPrice_);
    Callback<> done = std::move(pendingSaleDone_);
    pendingSaleDone_ = {};
    SendMarketSale(slot, done);
    return;
  }
  // When the "StudioUI" scene shows this screen with no subject chosen, the first stored blueprint
  // for the current car is opened. If none matches, the screen stays without one.
  if (!initialItem_ && !upgradeModel_ && SceneExtensions::CurrentSceneName() == "StudioUI") {
    const Ptr<Profile>& profile = settings->Profile();
    Ptr<PlayerCar> car = CurrentCar(*settings);
    if (profile && car && profile->Thrift()->InventoryItems())
      for (const Ptr<wire::InventoryItem>& item : *profile->Thrift()->InventoryItems())
        if (item && item->UpgradeBlueprint() && item->UpgradeBlueprint()->CarId() == car->CarId()) {
          Init(item);
          break;
        }
  }
}

void ManageBlueprintScreen::OnBackPressed() {
  if (Busy()) return;
  Planimator* a = animator.get();
  // The rest and market views are steps within this screen, so going back returns to the main
  // state. The parked action is dropped, so a later reset cannot start it, and the end time is
  // cleared so that Update does not replay the return.
  if (a && (a->IsCurrentState("Cooldown") || a->IsCurrentState("MarketTrade"))) {
    cooldownUpdEnds_.reset();
    actionBeforeCooldown_ = {};
    InitMain({});
    return;
  }
  ScreenController::OnBackPressed();
}
