// The popup for an upgrade or crew action the player cannot quite pay: the missing funds and
// consumables as reward cards, and the premium price that covers them. Exactly one of the two
// answers fires, after the popup has closed:
//
//   if (auto* popup = uiManager->Open<NotEnoughFundsAndConsumablesScreen>())
//     popup->Init(missing, required, {this, &Me::PayWithPremium}, {this, &Me::Cancelled});
//
// Main thread only.
#pragma once

#include "core/injector.h"
#include "engine/runtime/component.h"
#include "engine/runtime/delegate.h"
#include "ui/screens/screen_controller.h"
#include "wire/wire_fwd.h"

class RewardsManager;
class UiButton;
class UiText;

// The cards of what is missing: funds first, then the price's first consumable.
class ResourcesForUpgrade : public Component {
  REFLECTED;

 public:
  Inject<RewardsManager> rewardsManager{this};

  // Set from the template.
  Ref<SceneObject> _rewardParent;

  // Adds the cards for `missing`; nothing for a null price.
  void UpdateMissing(const Ptr<wire::Price>& missing);
};

class NotEnoughFundsAndConsumablesScreen : public ScreenController {
  REFLECTED;

 public:
  // Set from the template; the resources block may be left out.
  Ref<UiText> _premiumLabel;
  Ref<ResourcesForUpgrade> _resourcesForUpgrade;
  Ref<UiButton> _acceptButton, _closeButton;

  // `missing` is what the player lacks; `required` the price with that shortfall turned into
  // premium funds.
  void Init(const Ptr<wire::Price>& missing, const Ptr<wire::Price>& required, Callback<> onOk,
            Callback<> onCancel);

  void OnOkClicked();
  void OnBackPressed() override;

 private:
  Callback<> _onOkAction, _onCancelAction;
  bool answered_ = false;
};
