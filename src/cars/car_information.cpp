/*
 * Fills the car panels with figures, driving facts, prices, markers and messages for a car or its
 * custom build. The data types decide what is to be shown, and the components then put the results
 * on labels, pictures and buttons. CarInfo::UpdateInfo ties them together: it remembers the car
 * and build, fills the bars and driving facts, and has UpdatePrices refresh prices and messages;
 * the end of the offer timer runs it again for the remembered car. CommonCarInfo and CarParameter
 * stand apart, one drawing a short card and the other one row of an attribute list.
 */
#include "cars/car_information.h"

#include <algorithm>
#include <cmath>

#include "car_scene/physics/car_details_extension.h"
#include "car_scene/physics/standing_start.h"
#include "career/class_badges.h"
#include "cars/car_asset_manager.h"
#include "cars/car_condition_manager.h"
#include "cars/car_info_view.h"
#include "cars/car_purchase_manager.h"
#include "core/injector.h"
#include "core/settings/options.h"
#include "customization/car_customization_data.h"
#include "engine/camera/clip_player.h"
#include "engine/runtime/format.h"
#include "engine/runtime/optional_reference.h"
#include "engine/runtime/resources.h"
#include "engine/runtime/scene_object.h"
#include "engine/runtime/template.h"
#include "engine/ui/ui_controls.h"
#include "engine/ui/ui_picture.h"
#include "engine/ui/ui_rect.h"
#include "engine/ui/ui_selectable.h"
#include "engine/ui/ui_text.h"
#include "lobby/lobby_tile.h"
#include "player/catalogue/upgrades.h"
#include "player/config.h"
#include "player/cross_session_data.h"
#include "player/player_cars.h"
#include "player/profile.h"
#include "player/settings.h"
#include "rewards/race_pass/race_pass_helper.h"
#include "rewards/race_pass/race_pass_screen.h"
#include "shop/funds/price_checks.h"
#include "shop/funds/price_labels.h"
#include "shop/funds/price_manager.h"
#include "ui/screens/ui_manager.h"
#include "ui/sprites/ui_asset_manager.h"
#include "ui/text/localization.h"
#include "ui/text/localization_extensions.h"
#include "ui/text/ui_format.h"
#include "ui/ui_extensions.h"
#include "ui/widgets/timer.h"
#include "upgrades/model/player_car_upgrades.h"
#include "wire/Car.h"
#include "wire/CarClassTier.h"
#include "wire/CarCustomBuild.h"
#include "wire/CarDetails.h"
#include "wire/CarShopStats.h"
#include "wire/MLCarsDiscounts.h"
#include "wire/Price.h"
#include "wire/PriceCurrency.h"
#include "wire/TuningAtelier.h"
#include "wire/codec.h"

namespace CarInformation {

namespace {

void SetLabel(const Ref<UiText>& label, const std::string& text) {
  if (UiText* t = label.get()) t->SetText(text);
}

void SetPicture(const Ref<UiPicture>& picture, const std::string& name) {
  if (UiPicture* p = picture.get()) p->SetPicture(name);
}

void SetFill(const Ref<UiPicture>& picture, float amount) {
  if (UiPicture* p = picture.get()) p->SetAmount(amount);
}

void SetShown(const Ref<SceneObject>& object, bool shown) {
  if (SceneObject* o = object.get()) o->SetActive(shown);
}

// The fill of a bar, kept within 0 to 1: 150 of 200 gives 0.75 and 250 of 200 gives 1. The negated
// test turns away a NaN maximum as well as zero and negative ones, so there is no division by
// them.
float Share(float value, float maximum) {
  if (!(maximum > 0)) return 0;
  return std::clamp(value / maximum, 0.0f, 1.0f);
}

// A null price counts as zero in both currencies, which lets the comparisons below do without null
// checks.
int32_t Soft(const wire::Price* p) {
  return p ? p->Amount() : 0;
}
int32_t Hard(const wire::Price* p) {
  return p ? p->PremiumAmount() : 0;
}

}  // namespace

CarConfigurationData CarConfigurationData::Calculate(const Cars::Car& car,
                                                     const wire::CarShopStats* stats,
                                                     const Upgrades::UpgradeResult& maximum) {
  using wire::UpgradeAttribute;
  // The server's shop figures when it sends them, else the catalogue car's own.
  auto current = [&](UpgradeAttribute attribute) -> float {
    // Shop figures are integers in thousandths, so a stored grip of 1250 reads 1.25. The
    // catalogue's figures in the other branch are taken as they are; dividing those too would
    // shrink the bars a thousandfold.
    if (stats) {
      int32_t fixed = attribute == UpgradeAttribute::POWER    ? stats->Power()
                      : attribute == UpgradeAttribute::WEIGHT ? stats->Weight()
                                                              : stats->Grip();
      return static_cast<float>(fixed) / 1000.0f;
    }
    return attribute == UpgradeAttribute::POWER    ? static_cast<float>(car.Power())
           : attribute == UpgradeAttribute::WEIGHT ? static_cast<float>(car.Weight())
                                                   : car.Grip();
  };
  CarConfigurationData data;
  auto one = [&](UpgradeAttribute attribute, float& fill, std::string& label) {
    // The car's value and the maximum are converted for the same attribute, and the fill compares
    // their metric amounts, so the share does not mix units. The label takes its number and suffix
    // from the one converted value.
    MeasurementUnit now = MeasurementUnit::ToMU(attribute, current(attribute));
    MeasurementUnit max = MeasurementUnit::ToMU(attribute, maximum.GetValue(attribute));
    fill = Share(now.metric, max.metric);
    label = now.ToString() + now.Suffix();
  };
  one(UpgradeAttribute::POWER, data.PowerValue, data.PowerLabel);
  one(UpgradeAttribute::WEIGHT, data.WeightValue, data.WeightLabel);
  one(UpgradeAttribute::GRIP, data.GripValue, data.GripLabel);
  return data;
}

// Gives the time that belongs to the player's unit setting. The recorded time to 60 mph is
// returned as it stands when the setting is not metric, when the car has no physics details to
// simulate, or when nothing was recorded.
float AccelerationSeconds(const Cars::Car& car, int32_t time60mphMillis) {
  const float recorded = time60mphMillis / 1000.0f;
  const Ptr<wire::CarDetails>& details = car.Thrift() ? car.Thrift()->Details() : nullptr;
  const bool metric = Options::IsMetric();
  if (!metric || !details || recorded <= 0) return recorded;
  // A run costs some hundred simulation steps; a card is drawn again and again. The run reads
  // the whole description (drive, tyres, curve, wheels), so the key is all of it as it is sent.
  struct Run {
    float to60Mph, to100Kmh;
  };
  // Shared by all calls and kept until the program ends. There is no lock around it, so callers
  // have to stay on one thread.
  static std::map<std::pair<std::string, wire::Bytes>, Run> runs;
  // The asset name is part of the key, so two cars with equal details still get a run each.
  // Changed details encode to other bytes and lead to a new run.
  auto key = std::make_pair(car.AssetName(), wire::Encode(*details));
  auto it = runs.find(key);
  if (it == runs.end()) {
    const auto run = CarCalculator::RunStandingStart(car);
    // The key may be moved from here because the lookup is done and it is not used again. A map
    // entry stays in place when others are added, so the reference taken below remains valid.
    it = runs.emplace(std::move(key), Run{run.to60Mph, run.to100Kmh}).first;
  }
  // The record is the server's time to 60 mph, its own for a custom build; the car's run only
  // says how much longer 100 km/h takes than 60 mph, so builds of one car keep their order.
  const Run& run = it->second;
  // A run without a positive time for both speeds gives no usable ratio; the recorded time is
  // shown then, and the division below cannot meet a zero.
  if (run.to60Mph <= 0 || run.to100Kmh <= 0) return recorded;
  // With 6.0 s recorded and a run of 5.0 s to 60 mph and 5.25 s to 100 km/h, the result is 6.0 *
  // 5.25 / 5.0 = 6.3 s.
  return recorded * run.to100Kmh / run.to60Mph;
}

// The car must have its Thrift record, which is read without a check; the details inside it and
// the shop statistics may be null.
CarDrivingData CarDrivingData::Calculate(const Cars::Car& car, const wire::CarShopStats* stats) {
  CarDrivingData data;
  const auto& details = car.Thrift()->Details();
  wire::GearType gear = details ? details->GearType() : wire::GearType::GEAR_RWD;
  // A car without physics details reads the record's default gear type, like any other field
  // the server leaves out; the engine is the catalogue's text as it stands.
  const wire::GearType shown = CarInfoView::GetGearType(gear);
  // The icon needs the full enum name, "GEAR_AWD", because that is the sprite's name in the atlas,
  // while the label carries the last three letters, "AWD".
  data.driveTypeIcon = std::string(wire::EnumName(shown));
  data.driveTypeLabel = CarInfoView::DriveTypeText(shown);
  data.engineLabel = car.Engine();
  data.accelerationIcon =
      Options::IsMetric() ? CarDrivingInfo::HundredKmsText : CarDrivingInfo::SixtyKmsText;
  // A car without shop statistics prints both times as zero, in the same form as any other.
  // Under the 100 km/h icon stands the time to 100 km/h, not the one to 60 mph (97 km/h).
  const std::string seconds = Localize(CarDrivingInfo::LavelSecLocalizationKey);
  data.accelerationLabel = Format(
      "{0:0.00} {1}", stats ? AccelerationSeconds(car, stats->Time60mphInMillis()) : 0.0f, seconds);
  // Milliseconds become seconds with one decimal, so 12340 reads 12.3. This time does not depend
  // on the unit setting.
  data.quarterMileLabel =
      Format("{0:0.0} {1}", (stats ? stats->Time14mileInMillis() : 0) / 1000.0, seconds);
  // A rating of zero or less hides the whole rating object; its label is filled all the same.
  data.powerRatingShown = car.PowerRating() > 0;
  data.powerRatingLabel = Format("{0:0}", car.PowerRating());
  return data;
}

// A discount counts in a currency when its amount there is above zero and below the default one.
// Against a default of 1000, 800 counts, while 0 and 1000 do not. A missing default price reads as
// zero, so nothing can undercut it.
bool IsSoftDiscountExist(const wire::Price* discount, const wire::Price* defaultPrice) {
  return discount && Soft(discount) > 0 && Soft(discount) < Soft(defaultPrice);
}

bool IsHardDiscountExist(const wire::Price* discount, const wire::Price* defaultPrice) {
  return discount && Hard(discount) > 0 && Hard(discount) < Hard(defaultPrice);
}

// The cases are tried in order of precedence and the first that fits returns, leaving the other
// flags at their defaults: race pass car, car locked until liked, crates, not for sale, and last
// the ordinary prices. Moving a case changes which button a car with several traits gets.
CarPricesData CarPricesData::Calculate(const Input& in) {
  CarPricesData data;
  if (in.racePassCar) {
    data.racePassShown = true;
    return data;
  }
  // The like lock appears only where a purchase would otherwise be possible: at least one currency
  // must be open to the player and the car must be in stock.
  if (in.lockedUntilLiked && (in.purchasableSoft || in.purchasableHard) && !in.outOfStock) {
    data.lockedByLikeShown = true;
    return data;
  }
  // An ML car that is out of stock gets past this case. With a valid price it then shows neither
  // price button, since both of them ask for stock below.
  if (in.outOfStock && !in.mlCar) {
    data.cratesShown = true;
    return data;
  }
  if (!in.current || !PriceChecks::IsForSale(in.current)) {
    // No price known (a price list that never came), one that can never be paid, or one of
    // nothing (no dealer car is given away), and no reason to hide the car's button: it is not
    // for sale, as such a good is not in the shop.
    data.notForSale = true;
    // The soft price button doubles as the place for the notice: it is shown, marked disabled, and
    // UpdateWith writes the not-for-sale text where the amount would stand.
    data.softShown = true;
    data.softDisabled = true;
    return data;
  }
  // A price without a soft amount is treated like a premium-only car. With 0 soft and 50 hard, the
  // soft button is hidden and the hard one is shown.
  bool premiumOnly = in.catalogPremiumOnly || Soft(in.current) < 1;
  data.softShown = !premiumOnly && !in.outOfStock;
  data.softDisabled = !in.purchasableSoft;
  // Amounts are filled even for a hidden button, so a reader has to go by the shown flags and not
  // by the numbers.
  data.softCurrent = Soft(in.current);
  data.softOld = Soft(in.defaultPrice);
  data.softOldShown = IsSoftDiscountExist(in.discount, in.defaultPrice);
  // Premium-only has no say here: the hard button depends on its own amount and on stock, so a car
  // priced in both currencies shows both buttons.
  data.hardShown = Hard(in.current) >= 1 && !in.outOfStock;
  data.hardDisabled = !in.purchasableHard;
  data.hardCurrent = Hard(in.current);
  data.hardOld = Hard(in.defaultPrice);
  data.hardOldShown = IsHardDiscountExist(in.discount, in.defaultPrice);
  return data;
}

// Looks up the achievement level that opens a car. A car that can be bought for the soft currency
// has no lock, whatever the table says, and neither has one the table does not list. With an
// unlock level of 12, a player at level 12 gets no message, while one at 11 gets the text with 12
// in it.
CarLockData CarLockData::For(int32_t carId, wire::Tier tier, bool purchasableSoft,
                             const std::map<int32_t, int32_t>& unlocks, int32_t achievementLevel) {
  CarLockData data;
  if (purchasableSoft) return data;
  auto it = unlocks.find(carId);
  if (it == unlocks.end() || it->second <= achievementLevel) return data;
  const char* key = tier == wire::Tier::RACE ? "labelAchlevelBuyForCredits" : "labelCarNeedAL";
  data.lockMessage = Format(Localize(key), it->second);
  data.achievementPurchasable = false;
  return data;
}

UiColor CarNameColor(const ::Config& config, const Cars::Car& car) {
  // The configuration's colour has float channels, packed here into one number with red in the
  // highest byte and alpha in the lowest. The channels (1, 0.5, 0, 1) become 255, 128, 0 and 255,
  // that is 0xFF8000FF. Clamping keeps a value above 1 from spilling into the neighbouring
  // channel, and the unsigned type keeps the shift by 24 well defined.
  glm::vec4 c = config.GetCarNameColor(car.Id(), car.TuningAtelier().has_value());
  auto byte = [](float v) {
    return static_cast<uint32_t>(std::lround(std::clamp(v, 0.f, 1.f) * 255));
  };
  return UiColor(byte(c.r) << 24 | byte(c.g) << 16 | byte(c.b) << 8 | byte(c.a));
}

// The single flags stay set when the car is in both lists, so such a car carries all three marks
// and not just the combined one.
BestForMarkers BestForMarkers::For(bool inDragList, bool inDriftList) {
  BestForMarkers m;
  m.dragAndDrift = inDragList && inDriftList;
  m.drag = inDragList;
  m.drift = inDriftList;
  return m;
}

// Chooses the messages from facts gathered beforehand. The atelier and custom build texts come
// first, so an ML car keeps them even though it leaves before the lock message is set.
CarMessagesData CarMessagesData::UpdateMessages(const Input& in) {
  CarMessagesData out;
  // Starts as the achievement lock and is replaced by a stock message further down, so stock
  // outranks the achievement level.
  std::string lock = in.achievementLock;
  if (in.atelier) {
    out.atelierShown = true;
    out.atelierText = Localize("labelDesignedBy" + std::string(wire::EnumName(*in.atelier)));
    // The atelier's text stays for a car in one of the two stock lists; just the logo gives way.
    out.atelierLogoShown = !in.outOfStock && !in.inStock;
  }
  // The atelier outranks the build: a tuned car with a custom build shows the atelier's text and
  // not the build's name.
  if (!in.atelier && in.hasCustomBuild) {
    out.customBuildShown = true;
    out.customBuildText = LocalizationExtensions::Localize("labelDesignedBy", in.customBuildName);
  }
  if (in.mlCar) {
    // The badge needs a running offer and no other discount on the car.
    out.mlBadgeShown = in.mlOfferRuns && !in.discounted;
    return out;  // an ML car shows no lock message
  }
  // A car in both stock lists gets the out-of-stock text, because that test comes first.
  if (in.outOfStock)
    lock = Localize("labelCarDealerRareCarsTip");
  else if (in.inStock)
    lock = Localize("labelDescrRareCarsIn");
  // For a custom build the lock fields keep their defaults, even when a stock or achievement
  // message was found.
  if (!in.hasCustomBuild) {
    out.lockMessage = lock;
    out.lockShown = !lock.empty();
  }
  return out;
}

void CarConfiguration::UpdateWith(const CarConfigurationData& data) {
  SetFill(powerBar, data.PowerValue);
  SetFill(weightBar, data.WeightValue);
  SetFill(gripBar, data.GripValue);
  SetLabel(powerLabel, data.PowerLabel);
  SetLabel(weightLabel, data.WeightLabel);
  SetLabel(gripLabel, data.GripLabel);
}

void CarDrivingInfo::UpdateWith(const Cars::Car& car, const wire::CarShopStats* stats) {
  CarDrivingData driving = CarDrivingData::Calculate(car, stats);
  // The data holds sprite names, not pictures. They are looked up in the atlas here, and a name
  // without a sprite sets an empty picture name.
  SetPicture(driveTypeIcon, CarInfoView::MainAtlasPicture(driving.driveTypeIcon));
  SetLabel(driveTypeLabel, driving.driveTypeLabel);
  SetLabel(engineLabel, driving.engineLabel);
  SetPicture(accelerationIcon, CarInfoView::MainAtlasPicture(driving.accelerationIcon));
  SetLabel(accelerationLabel, driving.accelerationLabel);
  SetLabel(quarterMileLabel, driving.quarterMileLabel);
  SetShown(powerRating, driving.powerRatingShown);
  SetLabel(powerRatingLabel, driving.powerRatingLabel);
}

// Collects the facts from the managers, keeps the prices for other readers, lets
// CarPricesData::Calculate choose the case and then applies it to the buttons.
void CarPricesInfo::UpdateWith(const Ptr<Cars::Car>& car, const Ptr<wire::CarCustomBuild>& build,
                               bool outOfStock) {
  if (!car) return;
  auto settings = DependencyInjector::Resolve<Settings>();
  auto conditions = DependencyInjector::Resolve<CarConditionManager>();
  auto purchases = DependencyInjector::Resolve<CarPurchaseManager>();
  auto prices = DependencyInjector::Resolve<PriceManager>();
  // Without one of these managers the panel stays as it was, since nothing has been hidden yet.
  // The settings are not in this test and are checked wherever they are used.
  if (!conditions || !purchases || !prices) return;
  SetShown(softPrice, false);
  SetShown(hardPrice, false);
  SetShown(cratesButton, false);
  SetShown(lockedByLikeButton, false);

  // The timer runs to the same ExpiredAt that IsMLCarAvailable compares with, so the countdown and
  // the offer end together. For a car without a running offer the timer is not touched.
  if (Timer* timer = mlTimer.get(); timer && conditions->IsMLCarAvailable(*car) && settings &&
                                    settings->Config() && settings->Config()->MLCars)
    timer->Init(settings->Config()->MLCars->ExpiredAt(), Callback<>{}, "", "");

  CarPricesData::Input in;
  in.mlCar = conditions->IsMLCar(*car, build);
  in.outOfStock = outOfStock;
  // A custom build brings its own premium-only mark, which replaces the base car's and is not
  // combined with it.
  in.catalogPremiumOnly = build ? build->PremiumOnly() : car->PremiumOnly();
  // The flag picks the currency, false for soft and true for hard. The question is put for the
  // base car, so a custom build does not change the answer.
  in.purchasableSoft = purchases->IsPurchasable(*car, false);
  in.purchasableHard = purchases->IsPurchasable(*car, true);
  // The pass must be both available and active. An id of 0 means no car, and without that test a
  // car whose own id is 0 would match it.
  if (auto pass = DependencyInjector::Resolve<RacePass::RacePassHelper>()) {
    in.racePassCar = pass->IsRacePassAvailable() && pass->IsRacePassActive() &&
                     pass->GetCarId() != 0 && pass->GetCarId() == car->Id();
  }
  {
    // The chain ends in null when the settings or the profile are absent, and the car then counts
    // as not locked.
    auto cross = settings && settings->Profile() ? settings->Profile()->CrossSessionData : nullptr;
    // The like unlocks a car the dealer has, whatever the panel says of an ML car's stock.
    in.lockedUntilLiked = cross && car->Id() == CrossSessionData::RocketbunnyCarId &&
                          !cross->CarRocketbunnyBRZUnlocked() &&
                          !conditions->IsOutOfStock(*car, build);
  }
  // A snapshot of car, prices and stock, stored as priceData_ for those who read PriceData()
  // later. It is replaced as a whole, so they do not see one car's price beside another car's
  // discount.
  UpdatingPriceData data;
  data.car = New<Cars::CustomBuildOrStock>(car, build);
  data.currentPrice = prices->GetCurrentPrice(car, build, wire::PriceCurrency::Both);
  data.discountPrice = prices->GetDiscountPrice(car, build);
  data.defaultPrice = prices->GetDefaultPrice(car, build);
  // Follows the same rule as premiumOnly in CarPricesData::Calculate, with a missing price counted
  // as premium-only too. The two have to change together, or readers of the snapshot will disagree
  // with the buttons.
  data.premiumOnly = in.catalogPremiumOnly || !data.currentPrice || data.currentPrice->Amount() < 1;
  data.outOfStock = outOfStock;
  priceData_ = data;
  // What is shown is read back through the view others read it by.
  const IUpdatingPriceDataReadOnly& read = PriceData();
  // These raw pointers do not own the prices. The stored priceData_ keeps them alive, so it has to
  // be filled first and left alone until Calculate is done.
  in.current = read.CurrentPrice().get();
  in.discount = read.DiscountPrice().get();
  in.defaultPrice = read.DefaultPrice().get();
  CarPricesData shown = CarPricesData::Calculate(in);

  SetShown(racePassButton, shown.racePassShown);
  SetShown(lockedByLikeButton, shown.lockedByLikeShown);
  SetShown(cratesButton, shown.cratesShown);
  SetShown(softPrice, shown.softShown);
  SetShown(softPriceDisabled, shown.softDisabled);
  // Set for each car, so a button turned off for a car that is not for sale works again for the
  // next one. A soft price that is merely marked disabled keeps its button interactive.
  if (SceneObject* button = softPrice.get())
    if (auto* control = button->GetComponent<UiSelectable>())
      control->SetInteractable(!shown.notForSale);
  SetShown(softPriceMark, !shown.notForSale);
  // The amounts group their thousands as every price does ("2,500"); the currency's mark is
  // a picture of its own beside them.
  const auto amount = [](int32_t value) { return Format(UiFormat::PRICE_FORMAT, value); };
  SetLabel(softPriceText, shown.notForSale ? PriceLabels::NotForSale() : amount(shown.softCurrent));
  // Without a discount the old price is emptied, or the previous car's amount would stay on the
  // label.
  SetLabel(softOldPriceText, shown.softOldShown ? amount(shown.softOld) : std::string());
  SetShown(hardPrice, shown.hardShown);
  SetShown(hardPriceDisabled, shown.hardDisabled);
  SetLabel(hardPriceText, amount(shown.hardCurrent));
  SetLabel(hardOldPriceText, shown.hardOldShown ? amount(shown.hardOld) : std::string());
}

void CarMarkers::HideBestFor() {
  SetShown(bestForDrag, false);
  SetShown(bestForDrift, false);
  SetShown(bestForDragAndDrift, false);
}

// The combined mark switches on the two single ones as well, also for markers that were not made
// by BestForMarkers::For.
void CarMarkers::ShowBestFor(const BestForMarkers& markers) {
  bool both = markers.dragAndDrift;
  SetShown(bestForDrag, markers.drag || both);
  SetShown(bestForDrift, markers.drift || both);
  SetShown(bestForDragAndDrift, both);
}

// Works in two halves: it gathers the car's facts into `marks`, has
// CarMessagesData::UpdateMessages choose, and then applies the choice. The stock flag comes from
// the caller, so prices and messages rest on the same answer.
void CarMarkers::UpdateMessages(const Ptr<Cars::Car>& car, const Ptr<wire::CarCustomBuild>& build,
                                bool outOfStock) {
  if (!car) return;
  auto conditions = DependencyInjector::Resolve<CarConditionManager>();
  auto purchases = DependencyInjector::Resolve<CarPurchaseManager>();
  auto prices = DependencyInjector::Resolve<PriceManager>();
  if (!conditions || !purchases || !prices) return;
  CarMessagesData::Input marks;
  marks.mlCar = conditions->IsMLCar(*car, build);
  marks.mlOfferRuns = conditions->IsMLCarAvailable(*car);
  marks.discounted = prices->IsDiscounted(car, build);
  marks.outOfStock = outOfStock;
  marks.inStock = conditions->IsInStock(*car);
  marks.atelier = car->TuningAtelier();
  marks.hasCustomBuild = build != nullptr;
  if (build) marks.customBuildName = build->Name();
  auto settings = DependencyInjector::Resolve<Settings>();
  // Without configuration or profile the lock text stays empty and no achievement message appears.
  // The table of unlock levels is picked by the version in the player's profile, so the level and
  // the table belong together.
  if (settings && settings->Config() && settings->Profile()) {
    const auto& profile = *settings->Profile()->Thrift();
    marks.achievementLock =
        CarLockData::For(
            car->Id(), car->Tier(), purchases->IsPurchasable(*car, false),
            settings->Config()->CarsUnlocksByAchievementLevels(profile.AchievementLevelVersion()),
            profile.AchievementLevel())
            .lockMessage;
  }
  CarMessagesData messages = CarMessagesData::UpdateMessages(marks);
  SetShown(mlBadge, messages.mlBadgeShown);
  SetShown(tuningAtelier, messages.atelierShown);
  // A car without an atelier skips the text and logo; the enclosing object has just been hidden,
  // so what they still hold does not show.
  if (marks.atelier) {
    SetLabel(tuningAtelierText, messages.atelierText);
    auto assets = DependencyInjector::Resolve<CarAssetManager>();
    Ptr<UiSprite> logo = assets ? assets->GetTuningAtelierLogoFromAtlas(*marks.atelier) : nullptr;
    SetPicture(tuningAtelierLogo, logo ? logo->PictureName() : std::string());
    if (UiPicture* p = tuningAtelierLogo.get())
      if (p->GameObject()) p->GameObject()->SetActive(messages.atelierLogoShown);
  }
  if (UiText* t = customBuildMessage.get()) {
    t->SetText(messages.customBuildText);
    if (t->GameObject()) t->GameObject()->SetActive(messages.customBuildShown);
  }
  if (UiText* t = lockMessage.get()) {
    // A custom build leaves the old text in place, and the next line hides the label, because
    // lockShown keeps its default for a build.
    if (!marks.hasCustomBuild) t->SetText(messages.lockMessage);
    if (t->GameObject()) t->GameObject()->SetActive(messages.lockShown);
  }
}

// The best-for marks start hidden, since no car has been given yet; UpdateInfo switches them on as
// needed.
void CarInfo::Awake() {
  if (CarMarkers* markers = carMarkers.get()) markers->HideBestFor();
  if (SceneObject* button = racePassButton.get())
    UIExtensions::ListenClick(*button, {this, &CarInfo::OpenRacePass});
  // Prices and the badge change when the offer ends.
  if (Timer* timer = mlTimer.get()) timer->OnTimerEnded += {this, &CarInfo::UpdateInfoForLastCar};
}

// Takes back both subscriptions made in Awake. A timer or button that outlives the panel would
// otherwise still call into a destroyed object.
void CarInfo::OnDestroy() {
  if (Timer* timer = mlTimer.get()) timer->OnTimerEnded -= {this, &CarInfo::UpdateInfoForLastCar};
  if (SceneObject* button = racePassButton.get())
    if (auto* control = button->GetComponent<UiButton>()) control->clicked.RemoveOwner(this);
}

// An ML car is not treated as out of stock on this panel even when the dealer's list has it, so
// its price can show instead of the crates. Without the condition manager the answer is no as
// well.
bool CarInfo::IsOutOfStock(const Cars::Car& car, const Ptr<wire::CarCustomBuild>& build) {
  auto conditions = DependencyInjector::Resolve<CarConditionManager>();
  if (!conditions || conditions->IsMLCar(car, build)) return false;
  return conditions->IsOutOfStock(car, build);
}

void CarInfo::UpdateInfo(const Ptr<Cars::Car>& car, const Ptr<wire::CarCustomBuild>& build) {
  if (!car) return;
  // Kept for UpdateInfoForLastCar. A null car has already returned above, so it does not wipe the
  // last one.
  lastCar_ = car;
  lastBuild_ = build;
  auto assets = DependencyInjector::Resolve<CarAssetManager>();
  // The catalogue's brand name, else the game's own text for the brand id.
  std::string brand = CarInfoView::BrandText(*car);
  if (assets) SetPicture(brandIcon, assets->GetBrandLogo(brand));
  SetLabel(brandLabel, brand);
  SetLabel(modelLabel, car->ShortModelName());
  auto settings = DependencyInjector::Resolve<Settings>();
  // The colour is set again for each car, so a special colour does not stay on for the next one.
  // Without a configuration the label keeps the colour it has.
  if (UiText* model = modelLabel.get(); model && settings && settings->Config())
    model->SetColor(CarNameColor(*settings->Config(), *car));

  // A custom build's own figures, never its base car's.
  const Ptr<wire::CarShopStats> shopStats = Cars::CustomBuildOrStock(car, build).ShopStats();
  // A borrowed pointer: `shopStats` owns the figures and has to live until the bars and driving
  // facts are filled. It may be null, and both Calculate functions accept that.
  const wire::CarShopStats* stats = shopStats.get();
  Ptr<Upgrades::UpgradeResult> maximum;
  // The bars show shares of the catalogue-wide maximum. Until that is known they are left alone,
  // while the rest of the panel is still filled.
  if (settings && settings->Cars()) maximum = settings->Cars()->AttributesMax();
  if (CarConfiguration* bars = carConfiguration.get(); bars && maximum)
    bars->UpdateWith(CarConfigurationData::Calculate(*car, stats, *maximum));
  if (CarDrivingInfo* driving = carDrivingInfo.get()) driving->UpdateWith(*car, stats);

  UpdatePrices(car, build);

  if (auto conditions = DependencyInjector::Resolve<CarConditionManager>())
    if (CarMarkers* markers = carMarkers.get())
      markers->ShowBestFor(
          BestForMarkers::For(conditions->IsBestForDrag(*car), conditions->IsBestForDrift(*car)));
  // Comes last, after the marks and icons have been switched on or off, so that the new layout
  // takes all of them into account.
  if (SceneObject* icons = iconsParent.get())
    if (auto* rect = icons->GetComponent<UiRect>()) rect->MarkLayoutDirty();
}

// Stock is worked out once and handed to both halves, so the crates button and the out-of-stock
// message cannot contradict each other.
void CarInfo::UpdatePrices(const Ptr<Cars::Car>& car, const Ptr<wire::CarCustomBuild>& build) {
  if (!car) return;
  const bool outOfStock = IsOutOfStock(*car, build);
  if (CarPricesInfo* prices = carPricesInfo.get()) prices->UpdateWith(car, build, outOfStock);
  if (CarMarkers* markers = carMarkers.get()) markers->UpdateMessages(car, build, outOfStock);
}

void CarInfo::UpdateInfoForLastCar() {
  // The arguments are the remembered fields themselves, so UpdateInfo assigns them to themselves
  // and works on the same car and build. Before the first car there is nothing to refresh.
  if (lastCar_) UpdateInfo(lastCar_, lastBuild_);
}

void CarInfo::OpenRacePass() {
  // Resolve is called only when a UI manager is registered; without one, or when the screen does
  // not open, the click does nothing.
  UIManager* ui = DependencyInjector::Has<UIManager>()
                      ? DependencyInjector::Resolve<UIManager>().get()
                      : nullptr;
  if (auto* pass = ui ? ui->Open<RacePass::RacePassScreen>() : nullptr) pass->Init();
}

void CarInfo::ShowDiagram() {
  // A second call while the diagram is up does nothing, so the animation does not restart. The
  // flag and lastAnimation_ change even when the template has no player.
  if (isDiagramShown_) return;
  isDiagramShown_ = true;
  lastAnimation_ = ShowDiagramAnimation;
  if (ClipPlayer* player = planimator.get()) player->Play(ShowDiagramAnimation);
}

void CarInfo::ShowStats() {
  // The counterpart of ShowDiagram: it acts only after the diagram was shown, so a first call on a
  // panel still at its stats plays nothing.
  if (!isDiagramShown_) return;
  isDiagramShown_ = false;
  lastAnimation_ = ShowStatsAnimation;
  if (ClipPlayer* player = planimator.get()) player->Play(ShowStatsAnimation);
}

}  // namespace CarInformation

REFLECT(CarInformation::CarConfiguration, Component, FIELD(powerBar), FIELD(weightBar),
        FIELD(gripBar), FIELD(powerLabel), FIELD(weightLabel), FIELD(gripLabel));
REFLECT(CarInformation::CarDrivingInfo, Component, OPTIONAL(driveTypeIcon), FIELD(driveTypeLabel),
        FIELD(engineLabel), OPTIONAL(accelerationIcon), FIELD(accelerationLabel),
        FIELD(quarterMileLabel), OPTIONAL(powerRating), OPTIONAL(powerRatingLabel));
REFLECT(CarInformation::CarPricesInfo, Component, FIELD(softPrice), OPTIONAL(softPriceDisabled),
        FIELD(softPriceText), FIELD(softOldPriceText), OPTIONAL(softPriceMark), FIELD(hardPrice),
        OPTIONAL(hardPriceDisabled), FIELD(hardPriceText), FIELD(hardOldPriceText),
        OPTIONAL(mlTimer), FIELD(lockedByLikeButton), FIELD(cratesButton),
        OPTIONAL(racePassButton));
REFLECT(CarInformation::CarMarkers, Component, FIELD(bestForDrag), FIELD(bestForDrift),
        FIELD(bestForDragAndDrift), FIELD(tuningAtelier), FIELD(tuningAtelierText),
        OPTIONAL(tuningAtelierLogo), FIELD(lockMessage), FIELD(customBuildMessage),
        OPTIONAL(mlBadge));
REFLECT(CarInformation::CarInfo, Component, OPTIONAL(planimator), FIELD(carConfiguration),
        FIELD(carDrivingInfo), FIELD(carPricesInfo), FIELD(carMarkers), OPTIONAL(iconsParent),
        FIELD(brandIcon), FIELD(brandLabel), FIELD(modelLabel), OPTIONAL(mlTimer),
        OPTIONAL(racePassButton), METHOD(OpenRacePass));

namespace {
// The similar helpers above belong to the unnamed namespace inside CarInformation and are not
// found from here, so the global components have a pair of their own.
void SetTextOf(const Ref<UiText>& label, const std::string& text) {
  if (UiText* t = label.get()) t->SetText(text);
}
void SetPictureOf(const Ref<UiPicture>& picture, const std::string& name) {
  if (UiPicture* p = picture.get()) p->SetPicture(name);
}
}  // namespace

REFLECT(CommonCarInfo, Component, FIELD(carIcon), OPTIONAL(brandIcon), OPTIONAL(classIcon),
        FIELD(brandText), FIELD(modelText), OPTIONAL(classBadge));

void CommonCarInfo::Init(const Ptr<Cars::Car>& car) {
  // A null car is remembered too and so clears the old one, but the pictures and texts already
  // drawn stay.
  car_ = car;
  if (!car) return;
  auto assets = DependencyInjector::Resolve<CarAssetManager>();
  // A catalogue car without a brand name of its own is named after its brand's number, and its
  // logo is found by that name.
  const std::string brand = CarInfoView::BrandText(*car);
  if (assets) CarAssetManager::ShowThumbnail(carIcon.get(), assets->GetCarThumbnail(car));
  if (assets) SetPictureOf(brandIcon, assets->GetBrandLogo(brand));
  SetTextOf(brandText, brand);
  SetTextOf(modelText, car->ModelName());
  // The badge needs no asset manager, unlike the icon below, so it is updated even when that
  // manager is absent.
  if (SceneObject* badge = classBadge.get()) ClassBadges::Show(*badge, car->Class(), car->Tier());
  if (classIcon && assets) {
    wire::CarClassTier classTier;
    classTier.SetCarClass(car->Class());
    classTier.SetTier(car->Tier());
    Ptr<UiSprite> sprite = assets->GetClassTierLogo(classTier);
    // When there is no logo for the pair, the icon keeps the picture it had.
    if (sprite) SetPictureOf(classIcon, sprite->PictureName());
  }
}

REFLECT(CarParameter, Component, FIELD(nameLabel), FIELD(valueLabel), FIELD(slider));

int CarParameter::SliderWidth(const MeasurementUnit& unit, const MeasurementUnit& maximum,
                              float parentWidth) {
  // A value of 300 against a maximum of 400 is a share of 0.75, which in a parent 210 wide gives
  // 157.5, cut to 157. The clamp keeps a value above the maximum inside the parent, and a maximum
  // of zero or less gives an empty bar.
  float share = maximum.metric > 0 ? std::clamp(unit.metric / maximum.metric, 0.0f, 1.0f) : 0;
  return static_cast<int>(share * parentWidth);
}

void CarParameter::Init(const MeasurementUnit& unit, const MeasurementUnit& maximum) {
  if (UiText* t = nameLabel.get()) t->SetText(unit.Name());
  if (UiText* t = valueLabel.get()) t->SetText(unit.ToString() + unit.Suffix());
  UiPicture* bar = slider.get();
  UiRect* rect = bar ? bar->GameObject()->GetComponent<UiRect>() : nullptr;
  UiRect* parent = rect ? rect->ParentRect() : nullptr;
  // The bar is measured against its parent, so without one only the two labels are filled. A
  // missing slider or rect ends up here too, which is why one test covers all three.
  if (!parent) return;
  float parentWidth = parent->Size().x;
  // Only the width changes; the height is read back and kept.
  rect->SetSize({static_cast<float>(SliderWidth(unit, maximum, parentWidth)), rect->Size().y});
}

// Builds the rows under `grid` and returns them for UpdateParameters. A null grid or a template
// that does not load gives an empty list, which that method accepts.
std::vector<Ref<CarParameter>> CarParameter::InitCarParameters(SceneObject* grid,
                                                               const std::string& rowTemplate) {
  std::vector<Ref<CarParameter>> rows;
  Ptr<Template> row = Resources::LoadTemplate(rowTemplate);
  if (!grid || !row) return rows;
  for (int i = 0; i < 8; ++i) {
    Ptr<SceneObject> o = row->Instantiate(grid);
    o->SetActive(true);
    // A copy without the component stays in the grid but does not join the list, so there can be
    // fewer rows than copies.
    if (auto* parameter = o->GetComponent<CarParameter>()) rows.push_back(parameter);
  }
  if (auto* rect = grid->GetComponent<UiRect>()) rect->MarkLayoutDirty();
  return rows;
}

void CarParameter::UpdateParameters(Settings& settings,
                                    const std::vector<Ref<CarParameter>>& rows) {
  const auto& profile = settings.Profile();
  Ptr<PlayerCar> car = profile && profile->PlayerCars ? profile->PlayerCars->CurrentCar() : nullptr;
  Ptr<Upgrades::UpgradeResult> maximum =
      settings.Cars() ? settings.Cars()->AttributesMax() : nullptr;
  // Without a current car or the maxima the rows keep their last values.
  if (!car || !maximum) return;
  Ptr<Upgrades::UpgradeResult> result = PlayerCarUpgrades::GetActiveUpgradesResult(*car);
  if (!result) return;
  auto units = MeasurementUnitExtensions::MeasurementUnitEnumerable::Units(*result);
  auto maxima = MeasurementUnitExtensions::MeasurementUnitEnumerable::Units(*maximum);
  // Values, maxima and rows are paired by position alone, so both lists of units must come in the
  // same order. The walk stops at the shortest of the three and leaves further rows untouched. An
  // empty reference among the rows is skipped but still uses up its place.
  auto u = units.begin();
  auto m = maxima.begin();
  for (size_t i = 0; i < rows.size() && u != units.end() && m != maxima.end(); ++i, ++u, ++m)
    if (CarParameter* row = rows[i].get()) row->Init(*u, *m);
}
