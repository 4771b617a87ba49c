// The investment subscriptions on the shop's strip, where the device sells them: one tile that
// sells the yearly plan (its total gold, and the profit over buying the gold alone), or, while
// the player holds a plan, its daily gold and the days left. Its button opens the plans popup.
//
//   list.push_back(New<ShopScrollProductSubscriptions>(screen, "subscription", products, size));
//
// The plans are sold by the phone's store, which this computer does not have. Main thread only.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include <glm/vec2.hpp>

#include "core/injector.h"
#include "engine/runtime/component.h"
#include "engine/runtime/delegate.h"
#include "engine/runtime/reflection.h"
#include "shop/goods/shop_scroll_element.h"
#include "wire/SubscriptionTypeV2.h"
#include "wire/wire_fwd.h"

struct DataNode;

class InAppProductInfo;
class Planimator;
class ScreenController;
class Settings;
class SubscriptionsManager;
class UiButton;
class UiText;

class ShopScrollElementSubscriptionsView : public Component {
  REFLECTED;

 public:
  // Set from the template. The keys are texts with the amount or the days as {0}.
  std::string _localizeSellPremiumAmount, _sellLocalizeDescription, _localizeLeftTimeSubscription;
  Ref<UiText> _sellPremiumAmountTxt, _sellDescriptionTxt, _dailyPremiumAmountTxt;
  Ref<UiText> _leftTimeSubscription;
  Ref<Planimator> _planimator;
  std::string _defaultAnimation, _activeAnimation;
  Ref<UiButton> _mainButton;

  Event<> OpeningSubscription;

  // The plan for sale: its total gold in upper case, and its profit when there is one.
  void UpdateSellState(const Ptr<InAppProductInfo>& product);
  // The running plan: its daily gold and the days left.
  void UpdateSoldState(const Ptr<InAppProductInfo>& product, int32_t days);
  void DisableMainButton();
  // The main button: OpeningSubscription.
  void OnMainButtonPressed() { OpeningSubscription.Fire(); }
};

class ShopScrollElementSubscriptions : public ShopScrollElement {
  REFLECTED;

 public:
  Inject<SubscriptionsManager> _subscriptionsManager{this};
  Inject<::Settings> settings{this};

  Ref<ShopScrollElementSubscriptionsView> _view;  // set from the template

  std::string ElementName() const override { return "tile-subscription"; }
  void Init();
  void UpdateView();
  void DisableMainButton();

  // The days a plan ending at `activeToInMillis` has left at `nowSeconds`: whole days, one more
  // when at least an hour of the next day is left.
  static int32_t DaysLeft(int64_t activeToInMillis, int64_t nowSeconds);

 protected:
  void OnElementCreated() override;
  void OnElementDestroyed() override;

 private:
  void OnOpeningSubscription();
};

// The banner of a plan the player holds: how long it runs, the gold it gave at once and the gold
// it pays a day.
class BoughtSubscriptionBanner : public Component {
  REFLECTED;

 public:
  // The name of one plan length, set from the template.
  struct DurationLocalization {
    wire::SubscriptionTypeV2 _type = wire::SubscriptionTypeV2::MONTHLY;
    std::string _key;
    static bool ParseData(const DataNode& n, DurationLocalization& out, ParseContext& ctx);
  };

  // Set from the template.
  std::vector<DurationLocalization> _durationLocalizations;
  Ref<UiText> _subscriptionType, _oneTimeBonusAmount, _dailyBonusAmount;

  void Init(const Ptr<wire::PurchaseProduct>& product);
  // The localized name of the first entry for `type`; empty when the template has none.
  std::string GetSubscriptionTypeLocalization(wire::SubscriptionTypeV2 type) const;
};

class ShopScrollProductSubscriptions : public ShopScrollProductInfo {
  REFLECTED;

 public:
  ShopScrollProductSubscriptions() = default;
  ShopScrollProductSubscriptions(ScreenController* controller, std::string productInfoName,
                                 std::vector<Ptr<InAppProductInfo>> products, glm::vec2 tileSize);

  std::string ProductInfoName;
  std::vector<Ptr<InAppProductInfo>> SubscriptionPrododucts;
  glm::vec2 TileSize{560, 560};

  ShopScrollElement* Build(SceneObject* parent) override;

 private:
  Ref<ScreenController> controller_;
};
