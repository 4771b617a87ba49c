/*
 * Turns the wallet and one catalogue car into ready text, numbers and flags that a screen can bind
 * to. Two paths write here: the profile event pushes new funds through SetFunds, while SetCar runs
 * when a screen calls it. The price flags are worked out inside SetCar from the profile of that
 * moment, so a later wallet change reaches them with the next SetCar call.
 */
#include "cars/dealer/shop_info_panel_context.h"

#include "cars/car_asset_manager.h"
#include "cars/car_info_view.h"
#include "cars/car_information.h"
#include "cars/car_purchase_manager.h"
#include "core/application_event_dispatcher.h"
#include "core/injector.h"
#include "core/settings/acceleration_figure.h"
#include "core/settings/options.h"
#include "engine/runtime/format.h"
#include "player/profile.h"
#include "player/settings.h"
#include "shop/funds/price_checks.h"
#include "ui/text/localization.h"
#include "wire/Car.h"
#include "wire/CarClass.h"
#include "wire/CarDetails.h"
#include "wire/Price.h"
#include "wire/Profile.h"
#include "wire/Tier.h"

REFLECT(ViewDataContextForShopInfoPanel, BindingContext);
REFLECT(ViewDataContextForShopInfoPanel::CarStats, BindingContext);

ViewDataContextForShopInfoPanel::ViewDataContextForShopInfoPanel()
    : settings_(DependencyInjector::Resolve<::Settings>()),
      carAssetManager_(DependencyInjector::Resolve<::CarAssetManager>()),
      carPurchaseManager_(DependencyInjector::Resolve<::CarPurchaseManager>()),
      events_(DependencyInjector::Resolve<::ApplicationEventDispatcher>()) {
  StatsContext.Set(stats_);
  const Ptr<::Profile>& profile = settings_->Profile();
  // Seeds the wallet, because the event below reports later updates; without a profile both
  // amounts are 0.
  SetFunds(profile ? profile->Funds() : 0, profile ? profile->PremiumFunds() : 0);
  events_->BeforeProfileUpdate +=
      {this, [this](const Ptr<::Profile>& active, const Ptr<wire::Profile>& update) {
         if (!update) return;
         // An update may carry just one currency, and the other then comes from the active
         // profile. With 500 and 20 held, an update of funds to 300 gives 300 and 20.
         const int32_t funds = update->HasFunds() ? update->Funds() : active ? active->Funds() : 0;
         const int32_t premium = update->HasPremiumFunds() ? update->PremiumFunds()
                                 : active                  ? active->PremiumFunds()
                                                           : 0;
         SetFunds(funds, premium);
       }};
  stats_->Time0To60Name.Set(Localization::Get(AccelerationFigure::CaptionKey(Options::IsMetric())));
  stats_->MaxSpeed14Name.Set(Localization::Get("DISTANCE_1_4"));
  stats_->DrivetrainName.Set(Localization::Get("labelShopDrivetrain"));
}

ViewDataContextForShopInfoPanel::~ViewDataContextForShopInfoPanel() {
  // The handler captures this, so it has to be gone before the object is.
  if (events_) events_->BeforeProfileUpdate.RemoveOwner(this);
}

void ViewDataContextForShopInfoPanel::SetFunds(int32_t funds, int32_t premiumFunds) {
  Funds.Set(funds);
  FundsPremium.Set(premiumFunds);
}

void ViewDataContextForShopInfoPanel::SetCar(const Ptr<Cars::Car>& car) {
  // A null car leaves the previous car's values in place.
  if (!car) return;
  // The class key ends in the enum's number, the tier key in the enum's name.
  CarClass.Set(Localize("CarClass_" + std::to_string(static_cast<int>(car->Class()))));
  Tier.Set(Localize("CarTier_" + std::string(wire::EnumName(car->Tier()))));
  if (std::string logo = carAssetManager_->GetBrandLogo(CarInfoView::BrandText(*car));
      !logo.empty())
    BrandTexture.Set(std::move(logo));
  CarName.Set(car->ModelName());
  Ptr<wire::Price> price = car->GetPurchasePrice(settings_.get());
  const ::Profile* profile = settings_->Profile().get();
  // A missing price shows as 0 in both currencies. Negative amounts pass through unchanged, since
  // the filter screen reads them as not for sale.
  CarCost.Set(price ? price->Amount() : 0);
  CarCostPremium.Set(price ? price->PremiumAmount() : 0);
  IsEnoughFunds.Set(PriceChecks::IsEnoughFunds(price.get(), profile));
  IsEnoughPremium.Set(PriceChecks::IsEnoughPremiumFunds(price.get(), profile));
  const std::string sec = Localization::Get("labelSEC");
  stats_->Time0To60ValueString.Set(
      Format("{0:0.00} {1}",
             CarInformation::AccelerationSeconds(*car, car->Thrift()->Time60mphInMillis()), sec));
  stats_->MaxSpeed14ValueString.Set(Format("{0:0.00} {1}", car->Time14MileInSeconds(), sec));
  const auto& details = car->Thrift() ? car->Thrift()->Details() : nullptr;
  // Missing details count as GEAR_0WD, which lights neither axle; 4WD and AWD light both.
  const wire::GearType gear = details ? details->GearType() : wire::GearType::GEAR_0WD;
  const bool all = gear == wire::GearType::GEAR_4WD || gear == wire::GearType::GEAR_AWD;
  stats_->CarForwardDriveActive.Set(all || gear == wire::GearType::GEAR_FWD);
  stats_->CarBackwardDriveActive.Set(all || gear == wire::GearType::GEAR_RWD);
}
