// The offline crew mechanic: blueprint work, car trades and cooldowns answered on the profile
// directly. Five switches let scenarios steer the answers.
#pragma once

#include "net/error_handler.h"
#include "offline/shop/offline_shop_builders.h"
#include "upgrades/model/mechanic_manager.h"

class OfflineMechanicManager : public MechanicManager {
  REFLECTED;

 public:
  bool FailRequests = false;          // improvement and analysis fail with "Test fail"
  bool CanRedoAgain = false;          // the mechanic keeps a redo price after his work
  bool CantRedraw = false;            // improvement answers with nothing
  bool ModifyBpForCash = false;       // blueprint work costs 1 premium currency
  bool AnalyseYieldsNewItem = false;  // analysis answers with the blueprint

  Ptr<wire::Price> BlueprintModifyPrice(const wire::UpgradeBlueprint& bp) override;
  Ptr<wire::Price> BlueprintUpgradePrice(const wire::UpgradeBlueprint& bp) override;
  void QueryTradeCar(const Ptr<PlayerCar>& car,
                     Callback<Ptr<wire::CrewMechanicQueryCarDisassembleResponse>> success,
                     FailureHandler failed) override;
  void CreateNewBlueprint(Callback<Ptr<wire::CrewMechanicCreateBlueprintResponse>> onSuccess,
                          Callback<Failure> onFailure) override;
  void ResetCooldown(const Ptr<wire::Price>& price,
                     Callback<Ptr<wire::CrewMechanicResetCooldownResponse>> onSuccess,
                     Callback<Failure> onFailure) override;
  void ModifyOrUpgradeBlueprint(
      const Ptr<wire::InventoryItem>& blueprint, const Ptr<wire::InventoryItem>& upgrader,
      const Ptr<PlayerCar>& playerCar,
      Callback<Ptr<wire::CrewMechanicModifyOrUpgradeBlueprintResponse>> success,
      Callback<Failure> failure) override;
  // A redraw's proposal is a new blueprint of the same car, category and unit; keeping it
  // replaces the old one and spends the improver.
  void GetPossibleUpgradeBlueprint(
      const Ptr<wire::InventoryItem>& blueprint, const Ptr<wire::InventoryItem>& upgrader,
      const Ptr<PlayerCar>& playerCar,
      Callback<Ptr<wire::CrewMechanicGetPossibleModifyBlueprintResponse>> success,
      Callback<Failure> failure) override;
  void SetPossibleUpgradeBlueprint(
      const Ptr<wire::InventoryItem>& oldItem, const Ptr<wire::InventoryItem>& newItem,
      const Ptr<wire::InventoryItem>& upgrader, const Ptr<PlayerCar>& playerCar,
      Callback<Ptr<wire::CrewMechanicSetPossibleModifyBlueprintResponse>> success,
      Callback<Failure> failure) override;
  void RedoBlueprint(const Ptr<wire::InventoryItem>& bp, const Ptr<PlayerCar>& car,
                     Callback<Ptr<wire::CrewMechanicReworkBlueprintResponse>> success,
                     Callback<Failure> onFail) override;
  void AnalyzeBlueprint(const Ptr<wire::InventoryItem>& blueprint, const Ptr<PlayerCar>& playerCar,
                        Callback<Ptr<wire::CrewMechanicAnalyzeBlueprintResponse>> onSuccess,
                        Callback<Failure> onFail) override;

  Inject<::ErrorHandler> errorHandler{this};
  Inject<OfflineShopBuilders> shop{this};

  // A new mechanic record resting for that long from now (also after an applied wild card).
  void Cooldown(int32_t seconds, bool afterBlueprintWork);

 protected:
  void SendTradeCarRequest(const Ptr<wire::CrewMechanicCarDisassembleRequest>& req,
                           Callback<Ptr<wire::CrewMechanicCarDisassembleResponse>> success,
                           Callback<Failure> failed) override;

 private:
  void TestFailure(const Callback<Failure>& onFailure);
  // What a server's answer carrying the profile does: the wallet and the storage follow it.
  void ProfileChanged();
  Ptr<wire::Price> OnePremium() const;
};
