/*
 * Fills a car's information panel from a catalogue entry. Init works out the stock figures and
 * those with the active upgrades side by side, and `showUpgrades` decides which of them reach the
 * texts and how the bars are layered. The upgraded acceleration and quarter-mile times come from a
 * simulated standing start, with the car's ordinary labels as the fallback.
 */
#include "cars/info/car_info.h"

#include "car_scene/physics/car_details_extension.h"
#include "car_scene/physics/standing_start.h"
#include "cars/car_asset_manager.h"
#include "cars/car_info_view.h"
#include "cars/car_information.h"
#include "cars/info/car_upgrades_calculator.h"
#include "cars/info/shop_car_info.h"
#include "core/settings/options.h"
#include "engine/runtime/format.h"
#include "engine/runtime/optional_reference.h"
#include "engine/runtime/scene_object.h"
#include "engine/ui/ui_picture.h"
#include "engine/ui/ui_text.h"
#include "player/catalogue/upgrades.h"
#include "player/config.h"
#include "player/settings.h"
#include "ui/sprites/ui_asset_manager.h"
#include "ui/text/localization.h"
#include "wire/Car.h"
#include "wire/CarDetails.h"
#include "wire/CarShopStats.h"

// Init tests `powerRatingGO` and `powerRatingTxt` for null before use. The other controls it
// touches are dereferenced directly, so a template has to supply them.
REFLECT(CarInfo, Component, FIELD(_greenColor), FIELD(_logo), FIELD(_brand), FIELD(_model),
        FIELD(_powerBar), FIELD(_powerTxt), FIELD(_weightBar), FIELD(_weightTxt), FIELD(_gripBar),
        FIELD(_gripTxt), FIELD(_powerBarInc), FIELD(_weightBarOld), FIELD(_gripBarInc),
        OPTIONAL(powerRatingGO), OPTIONAL(powerRatingTxt), FIELD(driveType), FIELD(driveTypeText),
        FIELD(engine), FIELD(time100kmsImg), FIELD(time100kmsTxt), FIELD(fastestQuarterMileTxt),
        OPTIONAL(carInfoBlockIconsParent));

namespace {
constexpr UiColor kWhite{0xFFFFFFFF};
}  // namespace

// Puts the upgraded power, weight and grip into the wire stats type, so that BasicStats::Calc can
// turn them into bar amounts and texts. An entry without a car gives a new object with no figures
// set, not null.
Ptr<wire::CarShopStats> CarInfo::GetUpgradesShopData(const Ptr<Cars::CustomBuildOrStock>& entry) {
  auto stats = New<wire::CarShopStats>();
  if (!entry || !entry->Car) return stats;
  const Ptr<Upgrades::UpgradeInfluence> influence =
      CarUpgradesCalculator(entry).CalculateActiveUpgradesInfluence();
  const Ptr<Upgrades::UpgradeResult> result = Upgrades::UpgradeResult::For(*entry->Car, *influence);
  stats->SetPower(Upgrades::ToFixedFloat(result->Power));
  stats->SetWeight(Upgrades::ToFixedFloat(result->Weight));
  stats->SetGrip(Upgrades::ToFixedFloat(result->Grip));
  return stats;
}

void CarInfo::Init(const Ptr<Cars::CustomBuildOrStock>& entry, bool showUpgrades) {
  // Without a car the panel keeps whatever it showed before.
  if (!entry || !entry->Car) return;
  const Cars::Car& car = *entry->Car;
  const std::string brand = CarInfoView::BrandText(car);
  Ptr<UiSprite> logo = carAssets->GetBrandLogoFromAtlas(brand);
  // A brand without a logo gets an empty picture name, so the logo of the car shown before does
  // not stay.
  _logo->SetPicture(logo ? logo->PictureName() : std::string());
  _brand->SetText(brand);
  _model->SetText(car.ShortModelName());
  _model->SetColor(CarInformation::CarNameColor(*settings->Config(), car));

  // The stock figures, and those the build's installed upgrades reach.
  const Upgrades::UpgradeResult& maximum = *settings->Cars()->AttributesMax();
  // Stock and upgraded figures are both measured against the same `maximum`, which keeps their
  // bars comparable.
  const ShopCarInfo::BasicStats stock = ShopCarInfo::BasicStats::Calc(*entry, maximum);
  const Ptr<Upgrades::UpgradeInfluence> influence =
      CarUpgradesCalculator(entry).CalculateActiveUpgradesInfluence();
  // The full result is needed again for the physics run below; GetUpgradesShopData hands back only
  // three converted figures.
  const Ptr<Upgrades::UpgradeResult> result = Upgrades::UpgradeResult::For(car, *influence);
  const Ptr<wire::CarShopStats> upgradedStats = GetUpgradesShopData(entry);
  const ShopCarInfo::BasicStats upgraded =
      ShopCarInfo::BasicStats::Calc(upgradedStats.get(), car, maximum);

  // Power and grip keep the stock amount on the main bar and put the upgraded one on the overlay;
  // weight does the reverse. With power going from 0.5 to 0.6, `_powerBar` gets 0.5 and
  // `_powerBarInc` 0.6. With weight going from 0.7 to 0.6, `_weightBar` gets 0.6 and
  // `_weightBarOld` 0.7.
  _powerBar->SetAmount(stock.Power01);
  _weightBar->SetAmount(showUpgrades ? upgraded.Weight01 : stock.Weight01);
  _gripBar->SetAmount(stock.Grip01);
  for (UiPicture* overlay : {_powerBarInc.get(), _weightBarOld.get(), _gripBarInc.get()})
    overlay->GameObject()->SetActive(showUpgrades);
  // The overlay amounts are set even while the overlays are hidden; only the active state above
  // depends on `showUpgrades`.
  _powerBarInc->SetAmount(upgraded.Power01);
  _weightBarOld->SetAmount(stock.Weight01);
  _gripBarInc->SetAmount(upgraded.Grip01);
  const ShopCarInfo::BasicStats& shown = showUpgrades ? upgraded : stock;
  _powerTxt->SetText(shown.PowerTxt);
  _weightTxt->SetText(shown.WeightTxt);
  _gripTxt->SetText(shown.GripTxt);

  const Ptr<wire::CarShopStats> shopStats = entry->ShopStats();
  const CarInformation::CarDrivingData driving =
      CarInformation::CarDrivingData::Calculate(car, shopStats.get());
  ShopCarInfo::ShowDrivingFacts(*uiAssets, car, driving, *driveType, *driveTypeText, *engine,
                                *time100kmsImg);
  // With its upgrades the car's times are those its upgraded physics runs (the details the
  // race builds it from), not a figure shared by every car.
  CarCalculator::StandingStartTimes upgradedRun;
  // The simulation runs only when its times will be shown and the car has details to build the
  // physics from.
  if (showUpgrades && car.Thrift()->Details()) {
    upgradedRun =
        CarCalculator::RunStandingStart(*Upgrades::UpgradedDetails(car, *result, nullptr),
                                        car.Thrift()->Details()->RevLimiter(), car.AssetName());
  }
  // The unit setting selects which measured sprint is shown, to 100 km/h or to 60 mph.
  const float upgradedAcceleration =
      Options::IsMetric() ? upgradedRun.to100Kmh : upgradedRun.to60Mph;
  const std::string seconds = Localize("labelSEC");
  // A time that is not above zero counts as no result, and the label from `driving` is shown
  // instead. A time of 3.5 reads "3.50" followed by the localized unit.
  if (showUpgrades && upgradedAcceleration > 0) {
    time100kmsTxt->SetText(Format("{0:0.00} {1}", upgradedAcceleration, seconds));
  } else {
    time100kmsTxt->SetText(driving.accelerationLabel);
  }
  // White is set explicitly because a panel filled again without upgrades would otherwise stay
  // green.
  time100kmsTxt->SetColor(showUpgrades ? _greenColor : kWhite);
  // Tested apart from the sprint, so either time can fall back alone. This one has a single
  // decimal: 12.34 reads "12.3".
  if (showUpgrades && upgradedRun.quarterMile > 0) {
    fastestQuarterMileTxt->SetText(Format("{0:0.0} {1}", upgradedRun.quarterMile, seconds));
  } else {
    fastestQuarterMileTxt->SetText(driving.quarterMileLabel);
  }
  fastestQuarterMileTxt->SetColor(showUpgrades ? _greenColor : kWhite);
  if (SceneObject* rating = powerRatingGO.get()) rating->SetActive(driving.powerRatingShown);
  if (UiText* rating = powerRatingTxt.get()) rating->SetText(driving.powerRatingLabel);
}
