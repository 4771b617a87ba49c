// The offline dealer: buying, renaming, car offers and test drives answered on the active
// profile directly, before the call returns. Funds are taken without a test (the screens test
// them first), so they may go below zero. A car's upgrade bundle is accepted free of charge, as
// there is nothing offline to install from it.
#pragma once

#include "cars/car_purchase_manager.h"
#include "offline/garage/offline_garage_builders.h"

class OfflineCarPurchaseManager : public CarPurchaseManager {
  REFLECTED;

 public:
  void SendPurchaseReq(const Ptr<wire::Price>& price, const std::string& specialOfferId,
                       int32_t carId, const std::string& newCarName,
                       const std::string& customBuildId,
                       const Ptr<wire::Customization>& customization, PurchaseSuccess onSuccess,
                       FailureHandler onFailure) override;
  void ChangePlayerCarName(const Ptr<PlayerCar>& playerCar, const std::string& name,
                           Callback<> onSuccess) override;
  void PurchaseCarOffer(const Ptr<Profile>& profile, const Ptr<PlayerCar>& playerCar,
                        const Ptr<wire::CarUpgradeOffer>& offer, Callback<> onSuccess,
                        Callback<Failure> onError) override;
  // Null: the bundle is accepted free of charge.
  Ptr<wire::Price> CarOfferCharge(const Ptr<wire::CarUpgradeOffer>& offer) const override;
  void StartTestDrive(const Ptr<Cars::Car>& car, const Ptr<wire::CarCustomBuild>& build,
                      const Ptr<wire::Price>& price, Callback<Ptr<wire::CarDetails>> onDetails,
                      Callback<> onFailure) override;
  // Answered at once: offline mode keeps the current car itself.
  void SendCarSelection(Callback<Ptr<wire::PlayerCarSelectResponse>> onSuccess,
                        Callback<Failure> onFailure) override;

  Inject<OfflineGarageBuilders> garage{this};
};
