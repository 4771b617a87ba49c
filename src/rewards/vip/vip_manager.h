// VIP: the player's level and points, whether the VIP status is active (free for everyone, or
// a paid interval by the server clock), the level configurations, the value of each bonus of
// the current level, the purchase of VIP time for premium currency, and when the VIP popups
// are due. Levels, points and intervals are the server's; this service only reads them.
//
// Queries never fail: without a configuration, with VIP off, without a VIP record or without
// a bonus they give 0, -1, false, null or the list price. A service; main thread only.
#pragma once

#include <cstdint>

#include "core/injector.h"
#include "engine/runtime/delegate.h"
#include "engine/runtime/object.h"
#include "engine/runtime/reflection.h"
#include "wire/wire_fwd.h"

class ApplicationEventDispatcher;
class Client;
class Profile;
class Settings;
class UIManager;

class VipManager : public Object {
  REFLECTED;

 public:
  VipManager();
  ~VipManager() override;

  Ptr<wire::VipConfig> VipConfig() const;
  bool HasVipConfig() const;
  Ptr<wire::Vip> VipProfile() const;
  bool HasVipProfile() const;
  bool IsVipConfigActive() const;
  int32_t CurrentVipLevel() const;
  int32_t CurrentVipPoints() const;
  int32_t VipConfigLevelsCount() const;
  Ptr<wire::VipLevelConfig> GetVipLevelConfig(int32_t vipLevel) const;

  bool IsVipStatusFree() const;
  bool IsVipStatusActiveNotFree() const;
  bool IsVipStatusActiveNotFree(const Ptr<wire::Vip>& vipProfile) const;
  bool IsVipStatusActive() const;
  bool IsVipStatusActive(const Ptr<::Profile>& profile) const;
  bool IsVipStatusActive(const Ptr<wire::Vip>& vipProfile) const;
  // The end of the paid interval as stored, -1 when VIP is off or it is unset.
  int64_t GetVipStatusActiveIntervalEnds() const;
  bool IsVipStatusPurchaseActive() const;
  // The offer's gold, less the current level's VIP_STATUS_PURCHASE percent while the status is
  // active, rounded up.
  int32_t GetVipStatusPurchasePrice(const Ptr<wire::VipStatusPurchase>& vipStatusPurchase) const;

  // What VIP time adds to a catalogue product the running level's bonus lists: the premium or
  // funds on top of its base amount, and its VIP points raised by the points bonus. Both are the
  // bonus percent of the product's figure, rounded up; without VIP time the plain figure.
  int32_t GetInAppBonus(const wire::PurchaseProduct& product) const;
  // Whether the current VIP level lets the player buy a VIP-only catalogue product: a level
  // whose bonuses grant in-app access, under an active VIP configuration. Status is not asked.
  bool IsProductAvailable(const wire::PurchaseProduct& product) const;
  int32_t GetVipPoints(const wire::PurchaseProduct* product) const;
  int32_t GetAdditionalMarketSlots() const;
  int32_t GetAdditionalConsumablesSlots() const;
  int32_t GetCarDisassemblePercentageBonus() const;
  // The bonus price while the status is active, else the coupon's list price (may be null).
  Ptr<wire::Price> GetCustomizationCouponPrice() const;
  bool IsCustomizationActive() const;
  // The lowest level with a CUSTOMIZATIONS bonus, -1 without one.
  int32_t GetCustomizationActiveLevel() const;
  bool IsBlueprintAnalysisActive() const;
  bool IsAvatarFrameActive() const;
  bool IsAvatarFrameActive(const Ptr<::Profile>& profile) const;
  // A copy of the level's prize for display: boxes only of the types the profile holds a
  // VIP-level box of. Null without a prize.
  Ptr<wire::Prize> CollectPrize(int32_t vipLevel) const;

  // Buys VIP time: without the premium funds for the list price the not-enough popup opens and
  // neither callback fires; otherwise the request carries the VIP price.
  virtual void PurchaseVipStatusForGold(const Ptr<wire::VipStatusPurchase>& purchase,
                                        Callback<> onSuccess, Callback<> onFailure);

  // The popups: each callback fires at once when nothing is due.
  void ShowVipProgressPopup(Callback<> onClosed);
  void ShowNewVipLevelPopup(int32_t vipLevel, Callback<bool> onClosed);
  void ShowVipStatusActivatedPopup(int32_t vipLevel, Callback<> onClosed);
  void ShowVipScreen(Callback<> onClosed);
  // Whether the status-activated popup is due.
  bool IsStatusActivatedPopupDue() const { return wasNeededShowVipStatusActivatedPopup_; }

  // The highest level whose new-level popup counts as seen, per profile.
  int32_t LastSeenVipLevelPopup() const;
  void SetLastSeenVipLevelPopup(int32_t level);

  Inject<::Client> client{this};
  Inject<::Settings> settings{this};
  Inject<::UIManager> uiManager{this};
  Inject<ApplicationEventDispatcher> appEventDispatcher{this};

 protected:
  void PostConstruct();
  void Dispose();

 private:
  int64_t Now() const;
  // No VIP popup is open and the top screen is not still coming in.
  bool MayOpenVipPopup() const;
  Ptr<wire::VipBonus> CurrentBonus(wire::VipBonusType type) const;
  Ptr<wire::VipBonus> LevelBonus(int32_t level, wire::VipBonusType type) const;
  int32_t ActiveBonusValue(wire::VipBonusType type) const;
  void ResetRemembered();
  void OnBeforeProfileUpdate(const Ptr<::Profile>& profile, const Ptr<wire::Profile>& received);
  void OnProfileUpdate(const Ptr<::Profile>& profile);
  void OnProfileSwitched(const Ptr<::Profile>& profile);

  bool prevIsVipStatusActiveNotFree_ = false;
  int64_t prevVipStatusActiveIntervalEnds_ = -1;
  bool prevHadVipRecord_ = false;
  bool wasNeededShowVipStatusActivatedPopup_ = false;
  bool isFirstProfileUpdate_ = true;
};
