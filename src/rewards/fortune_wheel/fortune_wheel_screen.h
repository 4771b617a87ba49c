// The fortune wheel's screen: one wheel whose slots show the video-ad prizes or the premium
// prizes, the spin button of the mode that applies (with the premium price or the countdown to
// the next video spin), the spin that lands on the slot the server chose, and the reward popup.
//
// The wheel turns through `FortuneWheelRotor`, a component whose angle the spin states' clips
// animate: "Spin-Slot<n>" lands slot n under the pointer, "Reverse" brings the wheel back to
// its rest. Main thread only; the screen is made anew each time it opens.
#pragma once

#include <cstdint>
#include <utility>
#include <vector>

#include "core/injector.h"
#include "engine/runtime/component.h"
#include "engine/runtime/reflection.h"
#include "rewards/views/reward_views.h"
#include "ui/screens/held_input_lock.h"
#include "ui/screens/screen_controller.h"
#include "wire/wire_fwd.h"

class FortuneWheelManager;
class Planimator;
class TickersManager;
class Timer;
class UiText;

// Turns its object's rectangle: `Angle` is the spin (degrees, clockwise), `Back` the share of
// the way home from where the last spin stopped (0 stays, 1 is the rest).
class FortuneWheelRotor : public Component {
  REFLECTED;

 public:
  float Angle() const { return angle_; }
  void SetAngle(float degrees);
  float Back() const { return back_; }
  void SetBack(float share);

 private:
  void Apply(float degrees);
  float angle_ = 0;
  float back_ = 0;
};

// One slot of the wheel: a picture and two labels, drawn by kind.
class FortuneWheelRewardController : public IconRewardController {
  REFLECTED;

 public:
  // Set from the template.
  Ref<UiPicture> image;
  Ref<UiText> moneyOrBrand, countOrModel;
  Ref<SceneObject> bestPrizeFX;
  bool hideCarModel = false;
  int32_t slotIndex = 0;

  bool AlwaysDisplayAmount() const { return alwaysDisplayAmount; }
  void SetAlwaysDisplayAmount(bool value) { alwaysDisplayAmount = value; }
  int32_t SlotIndex() const { return slotIndex; }
  // The wheel does not use its sector.
  int32_t Sector() const { return sector_; }

  void SetAward(const Ptr<Object>& item, int32_t count) override;

  bool alwaysDisplayAmount = false;

 protected:
  void SetFunds(const PrizeViewWrappers::PrizeFunds& funds) override;
  void SetPremiumFunds(const PrizeViewWrappers::PrizePremiumFunds& funds) override;
  void SetCar(const wire::PrizeCar& car) override;
  void SetRandomCar(const PrizeViewWrappers::PrizeRandomCar& car) override;
  void SetConsumable(const wire::PrizeConsumable& consumable) override;
  void SetCoupon(const wire::PrizeCoupon& coupon) override;
  void SetPrizeBox(const wire::PrizePrizeBox& box) override;
  void SetVipPoints(const PrizeViewWrappers::PrizeVipPoints& points) override;
  void SetVipStatusHours(const PrizeViewWrappers::PrizeVipStatusHours& hours) override;
  void SetCarClassTier(const PrizeViewWrappers::PrizeCarClassTier& tier) override;
  void SetRealPrize() override;
  void SetSuspensionUpgrade(const wire::SuspensionTuningUpgrade& upgrade) override;
  void SetGenericPrize(int32_t amount) override;

 private:
  void SetInventoryItemsReward(const Ptr<UiSprite>& icon, const std::string& nameKey, int32_t count,
                               const std::string& description) override;
  // A slot writes season points without their icon.
  void ShowCurrency(const Ptr<UiSprite>& icon, const std::string& amount) override;
  Ptr<UiSprite> MainSprite(const char* name) const;
  int32_t sector_ = 0;
};

class FortuneWheelScreen : public PlanimatedScreen {
  REFLECTED;

 public:
  static constexpr float DefaultSpinMilliseconds = 7200;

  Inject<FortuneWheelManager> fortuneWheelManager{this};
  Inject<TickersManager> tickersManager{this};

  // Set from the template: the slot views of each set are the ones below its root.
  Ref<SceneObject> adRewardsRoot, premiumRewardsRoot;
  Ref<SceneObject> videoSpinBtn, premiumSpinBtn;
  Ref<UiText> price;
  Ref<Timer> timer;
  Ref<Planimator> spinPlanimator, changePrizesPlanimator;
  // Gathered from the roots when the screen is made.
  std::vector<Ref<FortuneWheelRewardController>> adRewards, premiumRewards;

  void InitPrizes(const std::vector<Ref<FortuneWheelRewardController>>& rewards,
                  const Ptr<List<Ptr<wire::FortuneWheelSlotPrize>>>& prizes);
  void UpdateView() { UpdateView(false); }
  void UpdateView(bool dontAnimate);
  void SpinWheel();
  void StartSpinAnimation(Ptr<wire::PrizeAwardResult> result, int32_t prizeIndex);
  void ShowPrize(Ptr<wire::PrizeAwardResult> result);
  void HandleOverflowConsumables(const Ptr<wire::PrizeAwardResult>& result);
  void HandleOverflowCarBoosters(const Ptr<wire::PrizeAwardResult>& result);
  void CenterWheel();

  bool ShowingAdPrizes() const { return showingAdPrizes; }
  // The spin length the "Spin-Slot" states were given last, in seconds.
  float SpinSeconds() const { return spinSeconds_; }

  bool showingAdPrizes = false;

 protected:
  void OnAwake() override;
  void OnHide() override;
  void OnClose() override;
  void OnDisable() override;

 private:
  // The top bar shows the wallet without the spin's prize while the wheel turns, whatever profile
  // updates come meanwhile, and counts up to the prize once it has stopped.
  void HoldWalletBeforePrize(const Ptr<wire::PrizeAwardResult>& result);
  void CountWalletUpToPrize();
  void ApplyMode(bool video);
  void GiveTheKeysBackToSpin();
  bool spunByKeys_ = false;  // the keys had the spin button when the wheel was spun
  HeldInputLock spinLock_;
  HeldInputLock centerLock_;
  HeldInputLock modeLock_;
  float spinSeconds_ = 0;
};
