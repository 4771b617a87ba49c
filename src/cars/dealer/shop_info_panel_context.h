#pragma once

// The bound info panel of a dealer screen: the player's wallet, and the class, tier, brand
// logo, name, price and two times of one catalogue car. The wallet follows every profile update
// for the context's whole life.

#include <string>

#include "engine/binding/bindable.h"
#include "engine/runtime/reflection.h"
#include "player/catalogue/cars.h"

class ApplicationEventDispatcher;
class CarAssetManager;
class CarPurchaseManager;
class Settings;

class ViewDataContextForShopInfoPanel : public BindingContext {
  REFLECTED;

 public:
  class CarStats : public BindingContext {
    REFLECTED;

   public:
    Property<std::string> MaxSpeed14Name{this, "MaxSpeed14Name"};
    Property<std::string> MaxSpeed14ValueString{this, "MaxSpeed14ValueString"};
    Property<std::string> Time0To60Name{this, "Time0To60Name"};
    Property<std::string> Time0To60ValueString{this, "Time0To60ValueString"};
    Property<std::string> DrivetrainName{this, "DrivetrainName"};
    Property<std::string> DrivetrainValueString{this, "DrivetrainValueString"};
    Property<bool> CarForwardDriveActive{this, "CarForwardDriveActive"};
    Property<bool> CarBackwardDriveActive{this, "CarBackwardDriveActive"};
  };

  ViewDataContextForShopInfoPanel();
  ~ViewDataContextForShopInfoPanel() override;

  Property<int32_t> Funds{this, "Funds"};
  Property<int32_t> FundsPremium{this, "FundsPremium"};
  Property<std::string> CarClass{this, "CarClass"};
  Property<std::string> Tier{this, "Tier"};
  Property<std::string> BrandTexture{this, "BrandTexture"};  // the brand logo's picture
  Property<std::string> CarName{this, "CarName"};
  Property<int32_t> CarCost{this, "CarCost"};
  Property<int32_t> CarCostPremium{this, "CarCostPremium"};
  Property<bool> IsEnoughFunds{this, "IsEnoughFunds"};
  Property<bool> IsEnoughPremium{this, "IsEnoughPremium"};
  VariableContext StatsContext{this, "Stats"};

  CarStats& Stats() const { return *stats_; }

  void SetCar(const Ptr<Cars::Car>& car);
  void SetFunds(int32_t funds, int32_t premiumFunds);

 protected:
  Ptr<::Settings> settings_;
  Ptr<::CarAssetManager> carAssetManager_;
  Ptr<::CarPurchaseManager> carPurchaseManager_;
  Ptr<::ApplicationEventDispatcher> events_;

 private:
  Ptr<CarStats> stats_ = New<CarStats>();
};
