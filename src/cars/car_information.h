#pragma once

// The dealer's panel of one car: the power, weight and grip bars, the driving facts (drive
// type, engine, acceleration times, power rating), the prices with their old prices, and the
// best-for markers. The figures are worked out by plain functions so that the panel only
// copies them into its widgets; every widget is optional.

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "cars/measurement_unit.h"
#include "engine/runtime/component.h"
#include "engine/ui/ui_color.h"
#include "player/catalogue/cars.h"
#include "wire/Tier.h"
#include "wire/TuningAtelier.h"
#include "wire/wire_fwd.h"

class ClipPlayer;
class Config;
class SceneObject;
class Settings;
class Timer;
class UiPicture;
class UiText;
namespace Upgrades {
class UpgradeResult;
}

namespace CarInformation {

// The three bars of the panel: fills from 0 to 1 and the texts beside them.
struct CarConfigurationData {
  float PowerValue = 0;
  float WeightValue = 0;
  float GripValue = 0;
  std::string PowerLabel;
  std::string WeightLabel;
  std::string GripLabel;

  // Shop statistics (fixed point, value x 1000) when the car has them, else the catalogue
  // car's stock figures; each fill is the value against the catalogue's largest.
  static CarConfigurationData Calculate(const Cars::Car& car, const wire::CarShopStats* stats,
                                        const Upgrades::UpgradeResult& maximum);
};

// The standing-start time a car card shows, s, in the player's units: with imperial units the
// record's 0-60 mph time; with metric ones (the caption reads "0-100 km/h") the record's time
// stretched by how much longer the car's own physics takes to 100 km/h than to 60 mph, or the
// record's time as it stands when the car has no physics details or its run reaches neither.
// `time60mphMillis` is the record's time in milliseconds (a custom build's own); 0 stays 0.
float AccelerationSeconds(const Cars::Car& car, int32_t time60mphMillis);

// The driving facts as shown.
struct CarDrivingData {
  std::string driveTypeIcon;   // "GEAR_AWD"
  std::string driveTypeLabel;  // "AWD"
  std::string engineLabel;
  std::string accelerationIcon;   // "100kmh" or "60mph"
  std::string accelerationLabel;  // "3.95 sec", empty without statistics
  std::string quarterMileLabel;   // "11.8 sec", empty without statistics
  bool powerRatingShown = false;
  std::string powerRatingLabel;

  static CarDrivingData Calculate(const Cars::Car& car, const wire::CarShopStats* stats);
};

// Which price pieces the panel shows for a car and what they say.
struct CarPricesData {
  bool softShown = false, softDisabled = false, softOldShown = false;
  bool hardShown = false, hardDisabled = false, hardOldShown = false;
  int32_t softCurrent = 0, softOld = 0, hardCurrent = 0, hardOld = 0;
  bool cratesShown = false;
  // The race pass's car and the car unlocked by a like show a button in place of the prices.
  bool racePassShown = false, lockedByLikeShown = false;
  // A price the server sent below zero: the cash button alone, dimmed, reads "Not for sale".
  bool notForSale = false;

  struct Input {
    const wire::Price* current = nullptr;
    const wire::Price* discount = nullptr;
    const wire::Price* defaultPrice = nullptr;
    bool catalogPremiumOnly = false;
    bool outOfStock = false;
    bool mlCar = false;
    bool purchasableSoft = false;
    bool purchasableHard = false;
    bool racePassCar = false;       // the running race pass pays this car
    bool lockedUntilLiked = false;  // the car a like unlocks, not liked yet
  };
  static CarPricesData Calculate(const Input& input);
};

// A discount is present and its amount is above 0 and below the default's.
bool IsSoftDiscountExist(const wire::Price* discount, const wire::Price* defaultPrice);
bool IsHardDiscountExist(const wire::Price* discount, const wire::Price* defaultPrice);

// The lock message of a car bought with achievement levels: empty when the car is purchasable
// for ordinary currency, not in the table, or its level is reached.
struct CarLockData {
  std::string lockMessage;
  bool achievementPurchasable = true;
  static CarLockData For(int32_t carId, wire::Tier tier, bool purchasableSoft,
                         const std::map<int32_t, int32_t>& unlocks, int32_t achievementLevel);
};

// The panel's messages worked out: the lock or rare-car message, the tuning atelier's line and
// logo, the custom build's line and the ML badge.
struct CarMessagesData {
  struct Input {
    bool mlCar = false;
    bool mlOfferRuns = false;  // the player's ML offer runs now
    bool discounted = false;   // a car offer's discount applies
    bool outOfStock = false;
    bool inStock = false;
    std::optional<wire::TuningAtelier> atelier;
    std::string customBuildName;  // empty: no custom build attached
    bool hasCustomBuild = false;
    std::string achievementLock;  // CarLockData's message, empty when none
  };
  bool lockShown = false;
  std::string lockMessage;  // localized
  bool atelierShown = false, atelierLogoShown = false;
  std::string atelierText;  // localized
  bool customBuildShown = false;
  std::string customBuildText;  // localized
  bool mlBadgeShown = false;

  static CarMessagesData UpdateMessages(const Input& input);
};

// The colour of a car's model name: the configuration's colour for the car or its atelier.
UiColor CarNameColor(const ::Config& config, const Cars::Car& car);

// The three best-for markers: a car in both lists shows all three.
struct BestForMarkers {
  bool drag = false, drift = false, dragAndDrift = false;
  static BestForMarkers For(bool inDragList, bool inDriftList);
};

// The power, weight and grip bars of the panel with the figures beside them.
class CarConfiguration : public Component {
  REFLECTED;

 public:
  Ref<UiPicture> powerBar, weightBar, gripBar;
  Ref<UiText> powerLabel, weightLabel, gripLabel;

  // `Update` of the part: a component's Update is the frame's, so this one is named apart.
  void UpdateWith(const CarConfigurationData& data);
};

// The drive type, engine, acceleration times and power rating of the panel.
class CarDrivingInfo : public Component {
  REFLECTED;

 public:
  static constexpr const char* HundredKmsText = "100kmh";
  static constexpr const char* SixtyKmsText = "60mph";
  static constexpr const char* LavelSecLocalizationKey = "labelSEC";

  Ref<UiPicture> driveTypeIcon, accelerationIcon;
  Ref<UiText> driveTypeLabel, engineLabel, accelerationLabel, quarterMileLabel, powerRatingLabel;
  Ref<SceneObject> powerRating;

  // `Update` of the part: a component's Update is the frame's, so this one is named apart.
  // `stats` are the shop statistics of the build or stock car, null when it has none.
  void UpdateWith(const Cars::Car& car, const wire::CarShopStats* stats);
};

// The prices one update of the panel worked with, for whoever reads them afterwards.
class IUpdatingPriceDataReadOnly {
 public:
  virtual ~IUpdatingPriceDataReadOnly() = default;
  // Null before the first update.
  virtual const Ptr<Cars::CustomBuildOrStock>& Car() const = 0;
  virtual const Ptr<wire::Price>& CurrentPrice() const = 0;
  virtual const Ptr<wire::Price>& DiscountPrice() const = 0;
  virtual const Ptr<wire::Price>& DefaultPrice() const = 0;
  virtual bool PremiumOnly() const = 0;
  virtual bool OutOfStock() const = 0;
};

struct UpdatingPriceData final : IUpdatingPriceDataReadOnly {
  Ptr<Cars::CustomBuildOrStock> car;
  Ptr<wire::Price> currentPrice, discountPrice, defaultPrice;
  bool premiumOnly = false;
  bool outOfStock = false;

  const Ptr<Cars::CustomBuildOrStock>& Car() const override { return car; }
  const Ptr<wire::Price>& CurrentPrice() const override { return currentPrice; }
  const Ptr<wire::Price>& DiscountPrice() const override { return discountPrice; }
  const Ptr<wire::Price>& DefaultPrice() const override { return defaultPrice; }
  bool PremiumOnly() const override { return premiumOnly; }
  bool OutOfStock() const override { return outOfStock; }
};

// The panel's prices and the buttons shown in their place (race pass, locked by a like,
// crates), with the ML offer's countdown.
class CarPricesInfo : public Component {
  REFLECTED;

 public:
  Ref<SceneObject> softPrice, softPriceDisabled, hardPrice, hardPriceDisabled;
  Ref<UiText> softPriceText, softOldPriceText, hardPriceText, hardOldPriceText;
  // The currency mark beside the cash price, hidden while the car is not for sale.
  Ref<SceneObject> softPriceMark;
  Ref<Timer> mlTimer;  // counts down the player's ML offer
  Ref<SceneObject> lockedByLikeButton, cratesButton, racePassButton;

  // `Update` of the part: a component's Update is the frame's, so this one is named apart.
  // `outOfStock` is the panel's answer (`CarInfo::IsOutOfStock`).
  void UpdateWith(const Ptr<Cars::Car>& car, const Ptr<wire::CarCustomBuild>& build,
                  bool outOfStock);
  const IUpdatingPriceDataReadOnly& PriceData() const { return priceData_; }

 private:
  UpdatingPriceData priceData_;
};

// The panel's markers and messages: best for drag, drift or both, the tuning atelier, the
// custom build, the lock or rare-car message and the ML badge.
class CarMarkers : public Component {
  REFLECTED;

 public:
  Ref<SceneObject> bestForDrag, bestForDrift, bestForDragAndDrift;
  Ref<SceneObject> tuningAtelier;
  Ref<UiText> tuningAtelierText;
  Ref<UiPicture> tuningAtelierLogo;
  Ref<UiText> lockMessage, customBuildMessage;
  Ref<SceneObject> mlBadge;

  void HideBestFor();
  void ShowBestFor(const BestForMarkers& markers);
  // `outOfStock` is the panel's answer (`CarInfo::IsOutOfStock`).
  void UpdateMessages(const Ptr<Cars::Car>& car, const Ptr<wire::CarCustomBuild>& build,
                      bool outOfStock);
};

// The dealer's car panel: brand and model, and its four parts. Fields are set from the
// template; each part may be left out.
class CarInfo : public Component {
  REFLECTED;

 public:
  static constexpr const char* ShowStatsAnimation = "ShowStats";
  static constexpr const char* ShowDiagramAnimation = "HideStats";

  Ref<ClipPlayer> planimator;
  Ref<CarConfiguration> carConfiguration;
  Ref<CarDrivingInfo> carDrivingInfo;
  Ref<CarPricesInfo> carPricesInfo;
  Ref<CarMarkers> carMarkers;
  Ref<SceneObject> iconsParent;  // its layout is rebuilt after each update
  Ref<UiPicture> brandIcon;
  Ref<UiText> brandLabel, modelLabel;
  Ref<Timer> mlTimer;  // its end redraws the last car
  Ref<SceneObject> racePassButton;

  void Awake() override;
  void OnDestroy() override;
  // Brand, model, bars, driving facts, prices and markers of the car, with the custom build
  // the list shows it as (none for the stock car).
  void UpdateInfo(const Ptr<Cars::Car>& car, const Ptr<wire::CarCustomBuild>& build = nullptr);
  // Prices and messages only, after the car's purchase state changed.
  void UpdatePrices(const Ptr<Cars::Car>& car, const Ptr<wire::CarCustomBuild>& build = nullptr);
  void UpdateInfoForLastCar();
  // An ML car is never out of stock; any other is as the conditions say.
  static bool IsOutOfStock(const Cars::Car& car, const Ptr<wire::CarCustomBuild>& build);
  // The race pass screen, whose last tier pays the car shown.
  void OpenRacePass();

  // Plays its animation only when the state changes; the diagram is shown at first.
  void ShowDiagram();
  void ShowStats();
  bool IsDiagramShown() const { return isDiagramShown_; }
  // The animation played last, empty before any.
  const std::string& LastAnimation() const { return lastAnimation_; }

 private:
  Ptr<Cars::Car> lastCar_;
  Ptr<wire::CarCustomBuild> lastBuild_;
  bool isDiagramShown_ = true;
  std::string lastAnimation_;
};

}  // namespace CarInformation

// The car header of the rename screen: brand, model and their icons.
class CommonCarInfo : public Component {
  REFLECTED;

 public:
  Ref<UiPicture> carIcon, brandIcon, classIcon;
  Ref<UiText> brandText, modelText;
  Ref<SceneObject> classBadge;  // a ui/kit/class_badge, in place of the class picture

  void Init(const Ptr<Cars::Car>& car);
  const Ptr<Cars::Car>& Car() const { return car_; }

 private:
  Ptr<Cars::Car> car_;
};

// One stat row: the attribute's name, its value with suffix and a bar as wide as the value
// against its maximum.
class CarParameter : public Component {
  REFLECTED;

 public:
  Ref<UiText> nameLabel, valueLabel;
  Ref<UiPicture> slider;

  void Init(const MeasurementUnit& unit, const MeasurementUnit& maximum);
  // One active row per attribute (eight) from the template under the grid, in order.
  static std::vector<Ref<CarParameter>> InitCarParameters(SceneObject* grid,
                                                          const std::string& rowTemplate);
  // Row i shows the i-th attribute of the current car's active upgrades against the
  // catalogue's largest; stops at the shorter of the rows and the attributes.
  static void UpdateParameters(Settings& settings, const std::vector<Ref<CarParameter>>& rows);
  // The bar's width inside a parent of that width.
  static int SliderWidth(const MeasurementUnit& unit, const MeasurementUnit& maximum,
                         float parentWidth);
};
