// The VIP service of offline mode: VIP time is sold locally, and the automation builds the VIP
// configuration (six levels with their points and bonuses) and sets the player's level.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "rewards/vip/vip_manager.h"

class OfflineVipManager : public VipManager {
  REFLECTED;

 public:
  // The prize kinds a VIP level's prize is made of.
  enum class PrizeType : int32_t {
    Funds = 0,
    PremiumFunds = 1,
    Consumables = 2,
    ConsumablesEngine = 3,
    ConsumablesNitrous = 4,
    ConsumablesTire = 5,
    ConsumablesTransmission = 6,
    PrizeCars = 7,
    RandomCar = 8,
    Coupons = 9,
    PrizeBoxes = 10,
    CarBoosters = 11,
    CarBoosterPower = 12,
    WildCards = 13,
    VipStatusHours = 14
  };

  OfflineVipManager();
  ~OfflineVipManager() override;

  // Extends the status by the offer's days and takes its gold; without the gold the
  // not-enough popup opens and neither callback fires.
  void PurchaseVipStatusForGold(const Ptr<wire::VipStatusPurchase>& purchase, Callback<> onSuccess,
                                Callback<> onFailure) override;

  void InitVipConfing(bool active, bool statusFree, bool randomPrizes);
  void SetCurrentVipLevelAndPoints(int32_t level, int32_t points, bool active, bool showPopup);
  void SetPrizesForVipLevel(int32_t level, const Ptr<wire::Prize>& prize);
  void SetBonusesForVipLevel(int32_t level, const Ptr<List<Ptr<wire::VipBonus>>>& bonuses);
  int32_t GetVipLevelPoints(int32_t level) const;
  // The VIP record after adding points as a goods purchase grants them; null while VIP is off.
  Ptr<wire::Vip> AddVipPointsToProfile(int32_t points) const;

  // A prize with fixed test contents for each kind listed; an empty list gives an empty prize.
  static Ptr<wire::Prize> CreatePrize(const std::vector<PrizeType>& kinds);

  static Ptr<wire::VipBonus> CreateVipBonus(wire::VipBonusType type, const std::string& text,
                                            std::optional<std::string> text2 = {},
                                            std::optional<int32_t> value = {},
                                            std::optional<int32_t> value2 = {});
  static Ptr<wire::VipBonus> CreateInAppAmountBonus(int32_t percent,
                                                    const std::vector<std::string>& productIds);
  static Ptr<wire::VipBonus> CreateInAppVipPointsBonus(int32_t percent,
                                                       const std::vector<std::string>& productIds);
  static Ptr<wire::VipBonus> CreateInAppAccessBonus(const std::vector<std::string>& productIds);
  static Ptr<wire::VipBonus> CreateRaceConsumablesBonus(int32_t value, int32_t chance,
                                                        const std::vector<wire::EventType>& types);
  // A missing status is made; a status without an interval starts and ends now; then the end
  // moves later by the seconds, from its old value.
  static Ptr<wire::VipStatus> AddActiveTimeToVipStatus(Ptr<wire::VipStatus> status, int64_t seconds,
                                                       int64_t now);

 private:
  Ptr<wire::VipLevelConfig> CreateVipLevelConfig(int32_t index, bool randomPrizes) const;
};
