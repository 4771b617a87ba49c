/*
 * Fills a dealer panel from one catalogue entry. Init writes the names, bars and driving facts,
 * then hands over to UpdatePrices, which works out whether the car can be had, lets SetMessages
 * explain it and shows the prices that apply. UpdatePrices can also run alone to refresh just that
 * part, so it first hides the buttons and price roots it may show. An ML offer that runs out while
 * the panel is open comes back through the timer to OnMLCarExpired.
 */
#include "cars/info/shop_car_info.h"

#include <algorithm>

#include "cars/car_asset_manager.h"
#include "cars/car_condition_manager.h"
#include "cars/car_info_view.h"
#include "cars/car_information.h"
#include "cars/car_purchase_manager.h"
#include "cars/measurement_unit.h"
#include "core/injector.h"
#include "engine/camera/clip_player.h"
#include "engine/runtime/optional_reference.h"
#include "engine/runtime/scene_object.h"
#include "engine/ui/ui_picture.h"
#include "engine/ui/ui_text.h"
#include "player/catalogue/upgrades.h"
#include "player/config.h"
#include "player/cross_session_data.h"
#include "player/profile.h"
#include "player/settings.h"
#include "shop/funds/price_manager.h"
#include "ui/sprites/ui_asset_manager.h"
#include "ui/text/localization.h"
#include "ui/text/localization_extensions.h"
#include "ui/ui_extensions.h"
#include "ui/widgets/timer.h"
#include "wire/Car.h"
#include "wire/CarCustomBuild.h"
#include "wire/CarShopStats.h"
#include "wire/CurrencyType.h"
#include "wire/MLCarsDiscounts.h"
#include "wire/Price.h"
#include "wire/PriceCurrency.h"
#include "wire/Profile.h"
#include "wire/SpecialOffer.h"

// Of the OPTIONAL members, _planimator and mlCarTimer are tested for null where they are used.
// Those under FIELD are dereferenced without a test, so a template has to supply them.
REFLECT(ShopCarInfo, Component, OPTIONAL(_planimator), FIELD(brandImage), FIELD(brandName),
        FIELD(carModel), FIELD(powerBar), FIELD(powerTxt), FIELD(weightBar), FIELD(weightTxt),
        FIELD(gripBar), FIELD(gripTxt), FIELD(powerRatingGO), FIELD(powerRatingTxt),
        FIELD(driveType), FIELD(driveTypeText), FIELD(engine), FIELD(time100kmsImg),
        FIELD(time100kmsTxt), FIELD(fastestQuarterMileTxt), OPTIONAL(carInfoBlockIconsParent),
        FIELD(lockedMsg), FIELD(customBuildMsg), FIELD(tuningAtelierGO), FIELD(tuningAtelierMsg),
        FIELD(tuningAtelierLogo), FIELD(mlCarMsgBadge), FIELD(mlCarUnavailableBtn),
        OPTIONAL(mlCarTimer), FIELD(softRoot), FIELD(hardRoot), FIELD(oldSoftPrice),
        FIELD(softPrice), FIELD(oldHardPrice), FIELD(hardPrice), FIELD(disabledSoft),
        FIELD(disabledHard), FIELD(openCratesShop), FIELD(likeUnlockBtn), FIELD(bestForDrag),
        FIELD(bestForDrift), FIELD(bestForBothDragDrift), METHOD(ShowDiagram), METHOD(ShowStats));

namespace {

void Show(const Ref<SceneObject>& object, bool shown) {
  object->SetActive(shown);
}

void ShowText(const Ref<UiText>& label, bool shown) {
  label->GameObject()->SetActive(shown);
}

// A share of the maximum for a bar. The negated test turns away zero, negative and NaN maxima
// before the division. For example, 150 of 600 gives 0.25, and 700 of 600 is cut to 1.
float Fill(float value, float maximum) {
  if (!(maximum > 0)) return 0;
  return std::clamp(value / maximum, 0.0f, 1.0f);
}

}  // namespace

// The entry must have a car. The local pointer keeps the shop figures alive while the other
// overload reads them through a raw pointer.
ShopCarInfo::BasicStats ShopCarInfo::BasicStats::Calc(const Cars::CustomBuildOrStock& entry,
                                                      const Upgrades::UpgradeResult& maximum) {
  const Ptr<wire::CarShopStats> stats = entry.ShopStats();
  return Calc(stats.get(), *entry.Car, maximum);
}

ShopCarInfo::BasicStats ShopCarInfo::BasicStats::Calc(const wire::CarShopStats* stats,
                                                      const Cars::Car& car,
                                                      const Upgrades::UpgradeResult& maximum) {
  using wire::UpgradeAttribute;
  BasicStats out;
  // Handles one bar. With shop figures the fixed-point number is used, so 250500 becomes 250.5;
  // without them the catalogue car's plain figure is taken as it is. The text is in the player's
  // units.
  auto one = [&](UpgradeAttribute attribute, int32_t shop, float stock, float& fill,
                 std::string& text) {
    const float value = stats ? Upgrades::FromFixedFloat(shop) : stock;
    const MeasurementUnit unit = MeasurementUnit::ToMU(attribute, value);
    const MeasurementUnit max = MeasurementUnit::ToMU(attribute, maximum.GetValue(attribute));
    // Metric against metric: the same fill in either unit system.
    fill = Fill(unit.metric, max.metric);
    text = unit.ToString() + unit.Suffix();
  };
  // The 0 passed when there are no shop figures is never read, because the lambda then takes the
  // stock argument.
  one(UpgradeAttribute::POWER, stats ? stats->Power() : 0, static_cast<float>(car.Power()),
      out.Power01, out.PowerTxt);
  one(UpgradeAttribute::WEIGHT, stats ? stats->Weight() : 0, static_cast<float>(car.Weight()),
      out.Weight01, out.WeightTxt);
  one(UpgradeAttribute::GRIP, stats ? stats->Grip() : 0, car.Grip(), out.Grip01, out.GripTxt);
  return out;
}

void ShopCarInfo::Awake() {
  SceneObject* self = GameObject();
  for (const Ptr<SceneObject>& child : self->Children()) child->SetActive(false);
  Show(bestForDrag, false);
  Show(bestForDrift, false);
  Show(bestForBothDragDrift, false);
}

// An entry without a car leaves the panel as it was, still hidden if nothing has been filled yet.
void ShopCarInfo::Init(const Ptr<Cars::CustomBuildOrStock>& entry) {
  if (!entry || !entry->Car) return;
  // The children hidden at creation are shown by the first fill.
  for (const Ptr<SceneObject>& child : GameObject()->Children()) {
    // One active child is taken to mean that the panel was already shown. Later fills then stop
    // here and do not switch on children that were hidden in the meantime.
    if (child->ActiveSelf()) break;
    child->SetActive(true);
  }
  const Cars::Car& car = *entry->Car;
  const std::string brand = CarInfoView::BrandText(car);
  Ptr<UiSprite> logo = carAssets->GetBrandLogoFromAtlas(brand);
  // Set even when no logo is found, so that the logo name of the car shown before does not stay on
  // the panel.
  brandImage->SetPicture(logo ? logo->PictureName() : std::string());
  brandName->SetText(brand);
  carModel->SetText(car.ShortModelName());
  carModel->SetColor(CarInformation::CarNameColor(*settings->Config(), car));

  const BasicStats stats = BasicStats::Calc(*entry, *settings->Cars()->AttributesMax());
  powerBar->SetAmount(stats.Power01);
  weightBar->SetAmount(stats.Weight01);
  gripBar->SetAmount(stats.Grip01);
  powerTxt->SetText(stats.PowerTxt);
  weightTxt->SetText(stats.WeightTxt);
  gripTxt->SetText(stats.GripTxt);

  const Ptr<wire::CarShopStats> shopStats = entry->ShopStats();
  const CarInformation::CarDrivingData driving =
      CarInformation::CarDrivingData::Calculate(car, shopStats.get());
  ShopCarInfo::ShowDrivingFacts(*uiAssets, car, driving, *driveType, *driveTypeText, *engine,
                                *time100kmsImg);
  time100kmsTxt->SetText(driving.accelerationLabel);
  fastestQuarterMileTxt->SetText(driving.quarterMileLabel);

  // Has to come after the loop that switches the children on, since this call and SetBestFor
  // decide which buttons, prices and markers stay hidden for this car.
  UpdatePrices(entry);
  SetBestFor(car);
  Show(powerRatingGO, driving.powerRatingShown);
  powerRatingTxt->SetText(driving.powerRatingLabel);
}

// Returns early for a car that waits for its like. The resets at the top are what keep the price
// roots and the other buttons hidden in that case.
void ShopCarInfo::UpdatePrices(const Ptr<Cars::CustomBuildOrStock>& entry) {
  if (!entry || !entry->Car) return;
  const Ptr<Cars::Car>& car = entry->Car;
  const Ptr<wire::CarCustomBuild>& build = entry->CustomBuild;
  Show(softRoot, false);
  Show(hardRoot, false);
  Show(openCratesShop, false);
  Show(likeUnlockBtn, false);
  Show(mlCarUnavailableBtn, false);

  const bool ml = carConditionManager->IsMLCar(*car, build);
  // A car on sale can always be bought; otherwise a car out of stock, or an ML car whose
  // offer has ended, cannot.
  const bool unavailable = !carConditionManager->IsOnSale(car, build) &&
                           ((!ml && carConditionManager->IsOutOfStock(*car, build)) ||
                            (ml && !carConditionManager->IsMLCarAvailable(*car)));
  // Runs before the like check, so the messages are up to date for a like-locked car too. It may
  // switch the ML unavailable button back on after the reset above.
  SetMessages(*entry, unavailable);
  if (LockedByLike(*entry)) return;

  // May be null. The amounts below then count as 0, and both price roots stay hidden.
  const Ptr<wire::Price> current =
      priceManager->GetCurrentPrice(car, build, wire::PriceCurrency::Both);
  UIExtensions::ShowSingleCurrency(*softPrice, current.get(), wire::CurrencyType::CASH);
  UIExtensions::ShowSingleCurrency(*hardPrice, current.get(), wire::CurrencyType::GOLD);
  const Ptr<wire::Price> standard = priceManager->GetDefaultPrice(car, build);
  const Ptr<wire::Price> discount = priceManager->GetDiscountPrice(car, build);
  // Each currency decides by itself whether its old price is shown, so a discount in gold alone
  // leaves the old cash price hidden.
  ShowText(oldSoftPrice, CarInformation::IsSoftDiscountExist(discount.get(), standard.get()));
  ShowText(oldHardPrice, CarInformation::IsHardDiscountExist(discount.get(), standard.get()));
  UIExtensions::ShowSingleCurrency(*oldSoftPrice, standard.get(), wire::CurrencyType::CASH);
  UIExtensions::ShowSingleCurrency(*oldHardPrice, standard.get(), wire::CurrencyType::GOLD);

  const int32_t soft = current ? current->Amount() : 0;
  const int32_t hard = current ? current->PremiumAmount() : 0;
  // Cash also needs an entry that is not premium only. An available car at 0 cash and 50 gold
  // shows just the gold root; a premium-only entry at 1000 cash and 50 gold does the same.
  Show(softRoot, !unavailable && !entry->PremiumOnly() && soft >= 1);
  Show(hardRoot, !unavailable && hard > 0);
  // The flag given to IsPurchasable picks the currency: false for cash, true for gold. ML cars
  // never carry these marks.
  Show(disabledSoft, !ml && !carPurchaseManager->IsPurchasable(*car, false));
  Show(disabledHard, !ml && !carPurchaseManager->IsPurchasable(*car, true));
  // ML cars are left out because SetMessages gives them their own unavailable button.
  Show(openCratesShop, unavailable && !ml);
}

// Explains the car's state. The tuning atelier or the build's name is set for every entry; after
// that an ML car gets its badge or button and returns, and other cars get the locked message.
void ShopCarInfo::SetMessages(const Cars::CustomBuildOrStock& entry, bool unavailable) {
  const Cars::Car& car = *entry.Car;
  const Ptr<wire::CarCustomBuild>& build = entry.CustomBuild;
  // Stays empty without a profile. It is the fallback text at the end, used when no stock message
  // replaces it.
  std::string levelLock;
  if (const Ptr<::Profile>& profile = settings->Profile()) {
    const auto& record = *profile->Thrift();
    levelLock =
        CarInformation::CarLockData::For(
            car.Id(), car.Tier(), carPurchaseManager->IsPurchasable(car, false),
            settings->Config()->CarsUnlocksByAchievementLevels(record.AchievementLevelVersion()),
            record.AchievementLevel())
            .lockMessage;
  }
  const bool inStock = carConditionManager->IsInStock(car);
  const auto atelier = car.TuningAtelier();
  Show(tuningAtelierGO, atelier.has_value());
  if (atelier) {
    tuningAtelierMsg->SetText(Localize("labelDesignedBy" + std::string(wire::EnumName(*atelier))));
    Ptr<UiSprite> logo = carAssets->GetTuningAtelierLogoFromAtlas(*atelier);
    tuningAtelierLogo->SetPicture(logo ? logo->PictureName() : std::string());
    tuningAtelierLogo->GameObject()->SetActive(!unavailable && !inStock);
  }
  // The atelier takes precedence: a custom build on a car that has one does not show its own name.
  const bool customShown = !atelier && build;
  ShowText(customBuildMsg, customShown);
  if (customShown)
    customBuildMsg->SetText(LocalizationExtensions::Localize("labelDesignedBy", build->Name()));

  if (carConditionManager->IsMLCar(car, build)) {
    ShowText(lockedMsg, false);
    if (carConditionManager->IsMLCarAvailable(car)) {
      Show(mlCarMsgBadge, !priceManager->IsDiscounted(entry.Car, build));
      Show(mlCarUnavailableBtn, false);
      // The timer is optional and needs the configured ML offer for its end time. When it runs out
      // it calls OnMLCarExpired.
      if (Timer* timer = mlCarTimer.get(); timer && settings->Config()->MLCars)
        timer->Init(settings->Config()->MLCars->ExpiredAt(), {{this, &ShopCarInfo::OnMLCarExpired}},
                    "", "");
    } else {
      Show(mlCarMsgBadge, false);
      // An ML car whose offer has ended can still be on sale. Then unavailable is false, this
      // button stays hidden and UpdatePrices goes on to show the prices.
      Show(mlCarUnavailableBtn, unavailable);
    }
    return;
  }
  Show(mlCarMsgBadge, false);
  // A stock message replaces the level lock, and being unavailable wins over being in stock. The
  // text is written for custom builds too, but their label is hidden.
  std::string text = levelLock;
  if (unavailable || inStock)
    text = Localize(unavailable ? "labelCarDealerRareCarsTip" : "labelDescrRareCarsIn");
  ShowText(lockedMsg, !build);
  lockedMsg->SetText(text);
}

// More than a test: on success it also shows the like button. It applies to one car id, and only
// while that car is not out of stock, can be bought in at least one currency and is not yet
// unlocked in the cross-session data. Without a profile or that data the car counts as not locked.
bool ShopCarInfo::LockedByLike(const Cars::CustomBuildOrStock& entry) {
  const Cars::Car& car = *entry.Car;
  if (carConditionManager->IsOutOfStock(car, entry.CustomBuild)) return false;
  if (!carPurchaseManager->IsPurchasable(car, false) &&
      !carPurchaseManager->IsPurchasable(car, true))
    return false;
  const Ptr<::Profile>& profile = settings->Profile();
  const Ptr<CrossSessionData> cross = profile ? profile->CrossSessionData : nullptr;
  if (car.Id() != CrossSessionData::RocketbunnyCarId || !cross ||
      cross->CarRocketbunnyBRZUnlocked())
    return false;
  Show(likeUnlockBtn, true);
  return true;
}

// The markers are not exclusive: a car that is best for both has all three active, and one that is
// best for drag alone has just the first.
void ShopCarInfo::SetBestFor(const Cars::Car& car) {
  const bool drag = carConditionManager->IsBestForDrag(car);
  const bool drift = carConditionManager->IsBestForDrift(car);
  Show(bestForDrag, drag);
  Show(bestForDrift, drift);
  Show(bestForBothDragDrift, drag && drift);
}

// Called by the timer, which passes no entry, so the objects are set directly instead of through
// UpdatePrices. The next UpdatePrices works them out afresh.
void ShopCarInfo::OnMLCarExpired() {
  Show(softRoot, false);
  Show(hardRoot, false);
  Show(mlCarMsgBadge, false);
  Show(mlCarUnavailableBtn, true);
}

void ShopCarInfo::ShowDiagram() {
  // The flag changes even when there is no player, so IsDiagramShown stays right for templates
  // without the animation.
  if (isDiagramShown) return;
  isDiagramShown = true;
  if (ClipPlayer* player = _planimator.get()) player->Play(ShowDiagramAnimation);
}

void ShopCarInfo::ShowStats() {
  if (!isDiagramShown) return;
  isDiagramShown = false;
  if (ClipPlayer* player = _planimator.get()) player->Play(ShowStatsAnimation);
}

// Uses nothing but its arguments, so another panel can pass its own widgets. It sets the
// acceleration icon but not the time texts, which Init writes itself.
void ShopCarInfo::ShowDrivingFacts(UIAssetManager& assets, const Cars::Car& car,
                                   const CarInformation::CarDrivingData& driving,
                                   UiPicture& driveType, UiText& driveTypeText, UiText& engine,
                                   UiPicture& accelerationImg) {
  // A sprite missing from the atlas gives an empty name, which still replaces the icon name of the
  // previous car.
  auto atlasPicture = [&assets](const std::string& name) {
    Ptr<UiSprite> sprite = assets.LoadSpriteFromAtlas(name, "Main");
    return sprite ? sprite->PictureName() : std::string();
  };
  driveType.SetPicture(atlasPicture(driving.driveTypeIcon));
  driveTypeText.SetText(driving.driveTypeLabel);
  engine.SetText(car.Engine());
  accelerationImg.SetPicture(atlasPicture(driving.accelerationIcon));
}
