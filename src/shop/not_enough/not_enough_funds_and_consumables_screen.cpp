/*
 * Shows a shortfall as reward cards with a premium price beneath, and turns the player's choice
 * into a callback. Init passes the missing price to the resources block, keeps both callbacks and
 * writes the label. The accept and back handlers share answered_, so the first one to run decides
 * and later presses do nothing until the screen is gone.
 */
#include "shop/not_enough/not_enough_funds_and_consumables_screen.h"

#include "engine/runtime/format.h"
#include "engine/runtime/optional_reference.h"
#include "engine/runtime/scene_object.h"
#include "engine/ui/ui_controls.h"
#include "engine/ui/ui_text.h"
#include "rewards/prizes/prize_view_wrappers.h"
#include "rewards/views/reward_views.h"
#include "ui/text/ui_format.h"
#include "wire/Price.h"
#include "wire/PrizeConsumable.h"

REFLECT(ResourcesForUpgrade, Component, FIELD(_rewardParent));
REFLECT(NotEnoughFundsAndConsumablesScreen, ScreenController, FIELD(_premiumLabel),
        OPTIONAL(_resourcesForUpgrade), FIELD(_acceptButton), FIELD(_closeButton),
        METHOD(OnOkClicked), METHOD(OnBackPressed));

void ResourcesForUpgrade::UpdateMissing(const Ptr<wire::Price>& missing) {
  SceneObject* parent = _rewardParent.get();
  if (!missing || !parent || !rewardsManager) return;
  // Spawns one card under the parent; when no view comes back, that card is skipped and the next
  // is still tried.
  auto add = [&](const Ptr<Object>& item) {
    if (auto* view = rewardsManager->SpawnReward<BigRewardController>(item, parent))
      view->AnimateAwardState(BigRewardController::RewardState::PRESENTATION, {});
  };
  if (missing->Amount() > 0) {
    auto funds = New<PrizeViewWrappers::PrizeFunds>();
    funds->Amount = missing->Amount();
    add(funds);
  }
  const auto& consumables = missing->Consumables();
  if (consumables && !consumables->empty()) {
    // With 500 funds and two kinds of consumable missing, two cards appear: the funds and the kind
    // that begin() yields.
    const auto& [kind, count] = *consumables->begin();
    auto consumable = New<wire::PrizeConsumable>();
    consumable->SetConsumable(kind);
    consumable->SetAmount(count);
    add(consumable);
  }
}

void NotEnoughFundsAndConsumablesScreen::Init(const Ptr<wire::Price>& missing,
                                              const Ptr<wire::Price>& required, Callback<> onOk,
                                              Callback<> onCancel) {
  if (_resourcesForUpgrade) _resourcesForUpgrade->UpdateMissing(missing);
  _onOkAction = std::move(onOk);
  _onCancelAction = std::move(onCancel);
  _premiumLabel->rich = true;
  // A null required price is written as 0 after the icon.
  _premiumLabel->SetText(Format("{0}{1}", std::string(UiFormat::GOLD_ICON_SDF),
                                required ? required->PremiumAmount() : 0));
}

void NotEnoughFundsAndConsumablesScreen::OnOkClicked() {
  if (answered_) return;
  answered_ = true;
  _onCancelAction = {};
  // The callback moves into the closing lambda, so firing it does not read the screen's members.
  Callback<> ok = std::move(_onOkAction);
  CloseScreen({{this, [ok] { ok.Fire(); }}});
}

void NotEnoughFundsAndConsumablesScreen::OnBackPressed() {
  if (answered_) return;
  answered_ = true;
  _onOkAction = {};
  Callback<> cancel = std::move(_onCancelAction);
  CloseScreen({{this, [cancel] { cancel.Fire(); }}});
}
