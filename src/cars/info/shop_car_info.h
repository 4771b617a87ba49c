#pragma once

// The dealer's car panel as a car list shows it: brand and model, the power, weight and grip
// bars, the driving facts, the prices with the reasons a car cannot be bought, and the
// best-for markers. BasicStats is the bars' arithmetic, shared with the compact CarInfo panel.
//
// The panel starts with its children hidden; the first Init shows them. Main thread only.

#include <string>

#include "core/injector.h"
#include "engine/runtime/component.h"
#include "player/catalogue/cars.h"
#include "wire/wire_fwd.h"

class CarAssetManager;
class CarConditionManager;
class CarPurchaseManager;
class ClipPlayer;
class PriceManager;
class SceneObject;
class Settings;
class Timer;
class UIAssetManager;
class UiPicture;
class UiText;
namespace Upgrades {
class UpgradeResult;
}
namespace CarInformation {
struct CarDrivingData;
}

class ShopCarInfo : public Component {
  REFLECTED;

 public:
  // The three bars: fills from 0 to 1 and the values with their units.
  struct BasicStats {
    float Power01 = 0;
    std::string PowerTxt;
    float Weight01 = 0;
    std::string WeightTxt;
    float Grip01 = 0;
    std::string GripTxt;

    // The entry's own shop figures (a custom build's, else its car's), else the catalogue
    // car's stock figures.
    static BasicStats Calc(const Cars::CustomBuildOrStock& entry,
                           const Upgrades::UpgradeResult& maximum);
    // `stats` are fixed point (value x 1000); null takes the catalogue car's. Each fill is the
    // value against the catalogue's largest in metric units, clamped to 0..1.
    static BasicStats Calc(const wire::CarShopStats* stats, const Cars::Car& car,
                           const Upgrades::UpgradeResult& maximum);
  };

  // The drive with its icon, the engine and the acceleration's icon, which both car panels show
  // alike.
  static void ShowDrivingFacts(UIAssetManager& assets, const Cars::Car& car,
                               const CarInformation::CarDrivingData& driving, UiPicture& driveType,
                               UiText& driveTypeText, UiText& engine, UiPicture& accelerationImg);
  static constexpr const char* ShowStatsAnimation = "ShowStats";
  static constexpr const char* ShowDiagramAnimation = "HideStats";

  Inject<::Settings> settings{this};
  Inject<::UIAssetManager> uiAssets{this};
  Inject<::PriceManager> priceManager{this};
  Inject<::CarAssetManager> carAssets{this};
  Inject<::CarPurchaseManager> carPurchaseManager{this};
  Inject<::CarConditionManager> carConditionManager{this};

  // Set from the template.
  Ref<ClipPlayer> _planimator;
  Ref<UiPicture> brandImage;
  Ref<UiText> brandName, carModel;
  Ref<UiPicture> powerBar, weightBar, gripBar;
  Ref<UiText> powerTxt, weightTxt, gripTxt;
  Ref<SceneObject> powerRatingGO;
  Ref<UiText> powerRatingTxt;
  Ref<UiPicture> driveType;
  Ref<UiText> driveTypeText, engine;
  Ref<UiPicture> time100kmsImg;
  Ref<UiText> time100kmsTxt, fastestQuarterMileTxt;
  Ref<SceneObject> carInfoBlockIconsParent;
  Ref<UiText> lockedMsg, customBuildMsg;
  Ref<SceneObject> tuningAtelierGO;
  Ref<UiText> tuningAtelierMsg;
  Ref<UiPicture> tuningAtelierLogo;
  Ref<SceneObject> mlCarMsgBadge, mlCarUnavailableBtn;
  Ref<Timer> mlCarTimer;
  Ref<SceneObject> softRoot, hardRoot;
  Ref<UiText> oldSoftPrice, softPrice, oldHardPrice, hardPrice;
  Ref<SceneObject> disabledSoft, disabledHard;
  Ref<SceneObject> openCratesShop, likeUnlockBtn;
  Ref<SceneObject> bestForDrag, bestForDrift, bestForBothDragDrift;

  void Awake() override;

  // The whole panel for one dealer entry.
  void Init(const Ptr<Cars::CustomBuildOrStock>& entry);
  // Prices, purchase buttons and messages only.
  void UpdatePrices(const Ptr<Cars::CustomBuildOrStock>& entry);
  // Each plays its animation only when the view changes; the diagram is shown at first.
  void ShowDiagram();
  void ShowStats();
  bool IsDiagramShown() const { return isDiagramShown; }

 private:
  void SetMessages(const Cars::CustomBuildOrStock& entry, bool unavailable);
  // True when the car waits for its like: only the like button is shown then.
  bool LockedByLike(const Cars::CustomBuildOrStock& entry);
  void SetBestFor(const Cars::Car& car);
  void OnMLCarExpired();

  bool isDiagramShown = true;
};
