// The crew mechanic: his lock and cooldown, the prices of his blueprint work, and his requests
// (create, improve, redo and analyse a blueprint, trade a car, end the cooldown). Offline mode
// overrides the virtual operations. Main thread only.
#pragma once

#include <cstdint>

#include "core/injector.h"
#include "engine/runtime/delegate.h"
#include "engine/runtime/reflection.h"
#include "net/async_client.h"
#include "wire/wire_fwd.h"

class ApplicationEventDispatcher;
class Client;
class PlayerCar;
class Profile;
class Settings;
class VipManager;

class MechanicManager : public Object {
  REFLECTED;

 public:
  using FailureHandler = Func<bool(Failure)>;
  static constexpr int32_t NotificationId = 3050;

  MechanicManager();
  ~MechanicManager() override;

  // Null without a profile, a crew map or a mechanic in it.
  Ptr<wire::CrewMember> Mechanic;
  bool IsLocked() const;
  bool IsBlueprintAnalysisActive() const;
  bool InCooldown() const { return CooldownTimeLeftSec() > 0; }
  int32_t CooldownTimeLeftSec() const;
  Ptr<wire::Price> RedoPrice() const;
  // The hourly speed-up price times the hours left, rounded up.
  Ptr<wire::Price> ResetCooldownPrice() const;

  // Null when the configuration does not ask for cash.
  virtual Ptr<wire::Price> BlueprintModifyPrice(const wire::UpgradeBlueprint& bp);
  virtual Ptr<wire::Price> BlueprintUpgradePrice(const wire::UpgradeBlueprint& bp);
  Ptr<wire::Price> BlueprintActionPrice(const wire::UpgradeBlueprint& bp,
                                        const Ptr<Map<wire::CarClassTierCode, int32_t>>& percents);
  // Modify cards (and every universal one) take the modify price, upgrade cards the upgrade price.
  Ptr<wire::Price> GetModifyUpgradeBlueprintPrice(const wire::InventoryItem& blueprint,
                                                  const wire::InventoryItem& upgrader);

  virtual void QueryTradeCar(const Ptr<PlayerCar>& car,
                             Callback<Ptr<wire::CrewMechanicQueryCarDisassembleResponse>> success,
                             FailureHandler failed);
  // The next car becomes current after the answer when the traded one was current.
  void TradeCar(const Ptr<PlayerCar>& car,
                Callback<Ptr<wire::CrewMechanicCarDisassembleResponse>> success,
                Callback<Failure> failed);
  virtual void CreateNewBlueprint(
      Callback<Ptr<wire::CrewMechanicCreateBlueprintResponse>> onSuccess,
      Callback<Failure> onFailure);
  // Ends the rest at `price`, the price the player's funds check confirmed: the hours left may
  // have dropped since, and the request must carry what the player agreed to.
  virtual void ResetCooldown(const Ptr<wire::Price>& price,
                             Callback<Ptr<wire::CrewMechanicResetCooldownResponse>> onSuccess,
                             Callback<Failure> onFailure);
  virtual void ModifyOrUpgradeBlueprint(
      const Ptr<wire::InventoryItem>& blueprint, const Ptr<wire::InventoryItem>& upgrader,
      const Ptr<PlayerCar>& playerCar,
      Callback<Ptr<wire::CrewMechanicModifyOrUpgradeBlueprintResponse>> success,
      Callback<Failure> failure);
  // Fails at once, without a request, when no rework price is known.
  virtual void RedoBlueprint(const Ptr<wire::InventoryItem>& bp, const Ptr<PlayerCar>& car,
                             Callback<Ptr<wire::CrewMechanicReworkBlueprintResponse>> success,
                             Callback<Failure> onFail);
  // Fails at once, without a request, unless the VIP bonus is active.
  virtual void AnalyzeBlueprint(const Ptr<wire::InventoryItem>& blueprint,
                                const Ptr<PlayerCar>& playerCar,
                                Callback<Ptr<wire::CrewMechanicAnalyzeBlueprintResponse>> onSuccess,
                                Callback<Failure> onFail);
  virtual void GetPossibleUpgradeBlueprint(
      const Ptr<wire::InventoryItem>& blueprint, const Ptr<wire::InventoryItem>& upgrader,
      const Ptr<PlayerCar>& playerCar,
      Callback<Ptr<wire::CrewMechanicGetPossibleModifyBlueprintResponse>> success,
      Callback<Failure> failure);
  virtual void SetPossibleUpgradeBlueprint(
      const Ptr<wire::InventoryItem>& oldItem, const Ptr<wire::InventoryItem>& newItem,
      const Ptr<wire::InventoryItem>& upgrader, const Ptr<PlayerCar>& playerCar,
      Callback<Ptr<wire::CrewMechanicSetPossibleModifyBlueprintResponse>> success,
      Callback<Failure> failure);

  // Refreshes Mechanic and its end-of-cooldown notification.
  void CacheMechanic();

  Inject<::Settings> settings{this};
  Inject<::VipManager> vipManager{this};
  Inject<::Client> client{this};
  Inject<ApplicationEventDispatcher> appEvents{this};

 protected:
  virtual void SendTradeCarRequest(const Ptr<wire::CrewMechanicCarDisassembleRequest>& req,
                                   Callback<Ptr<wire::CrewMechanicCarDisassembleResponse>> success,
                                   Callback<Failure> failed);
  void PostConstruct();

 private:
  void OnProfile(const Ptr<Profile>&) { CacheMechanic(); }
};
