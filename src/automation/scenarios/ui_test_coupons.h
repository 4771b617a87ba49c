// Scenarios of the styling cart's coupons on the offline player: with fixed prices (a coupon is
// worth 25 gold, each custom paint costs 10 gold and 1 cash) the part groups of the custom paint
// that the car offers (of the eight: the whole car, doors, hood, bumpers, spoiler, trunk and
// mirrors) make a cart of 10 gold each, which one coupon lowers by 25. They read the cart's total,
// the coupons left and the discount, discard the cart or buy it with and without a coupon; and
// they find a car-introduction stage's coupons shown as its reward.
#pragma once

#include <string>

#include "automation/ui_test_with_races.h"
#include "engine/runtime/object.h"
#include "offline/races/offline_game_event_manager.h"

class OfflineSettings;

class UITestCoupons : public UITestWithRaces {
  REFLECTED;

 public:
  Routine Init();
  Routine CheckCustomizationCartWithoutCoupons();
  Routine CheckCustomizationCartWithCoupons();
  Routine BuyCustomizationsWithoutCoupons();
  Routine BuyCustomizationsWithCoupons();
  // The coupons of a car-introduction stage as its reward: the mock writes the event's stages
  // and coupon awards into the synced events, the home page's tile leads to the event, and the
  // first stage's reward is its three coupons.
  Routine CouponShownAsStageRewardInCarIntroRoadmap();

  // The offline event sync, with the car introduction given four stages (closing at races 14,
  // 29, 48 and 49), three coupons for each stage's last race, 50 races and no entry fee.
  class MockGameEventManager : public OfflineGameEventManager {
   protected:
    void LoadEvents(Callback<> callback) override;
  };

 private:
  // The cart, filled by the custom paint, shown from the top bar; the coupon use is checked when
  // `useCoupon`; the cart is bought when `buy`, else discarded.
  Routine Cart(int32_t coupons, bool useCoupon, bool buy);
  Routine DoCustomPaint();
  Routine OpenCustomPaint();
  Routine PaintDetail(std::string detailButtonName, float value);
  Routine SetColorPickerSliders(float value);
  Routine AssertLabel(std::string path, std::string text);

  Ptr<OfflineSettings> settings;
  int paintedParts_ = 0;
};
