// The offline crew: racer works, the promoter, the manager and engine repair answered on the
// profile directly, before the call returns. A claimed work pays 1000 funds.
#pragma once

#include "upgrades/crew/crew_manager.h"

class UIManager;

class OfflineCrewManager : public CrewManager {
  REFLECTED;

 public:
  void StartRacerRace(wire::CrewRacerWorkType workType, int64_t carId,
                      Callback<> onSuccess) override;
  void ForceRacerRace() override;
  void ClaimRacerReward(bool skipCheckReward) override;
  void FinishRacer(Callback<> onDone) override;
  void UsePromoter(const Ptr<wire::Price>& price, std::optional<int32_t> itemPriceId,
                   std::optional<wire::EventType> creatingEventType, Callback<> onSuccess,
                   Callback<> onFailure) override;
  void RepairEngine(Callback<> onSuccess, int64_t carId) override;
  // The manager's package: 10, 50 or 200 bet races by its price id, else the free 5.
  void UseCrewManager(const Ptr<wire::Price>& price, std::optional<int32_t> itemPriceId,
                      Callback<> onSuccess) override;

  Inject<::UIManager> uiManager{this};

 private:
  Ptr<wire::CrewRacerResponse> ApplyReward();
};
