#pragma once

// A compact panel of one car's figures: brand and model, the power, weight and grip bars, the
// drive type, engine and times. With upgrades shown, the bars carry overlays of the figures the
// entry's installed upgrades reach and the values and times read as upgraded, in green.
//
// The dealer's own panel is CarInformation::CarInfo; this one stands outside that namespace
// and is the one templates name "CarInfo". Main thread only.

#include "core/injector.h"
#include "engine/runtime/component.h"
#include "engine/ui/ui_color.h"
#include "player/catalogue/cars.h"

class CarAssetManager;
class SceneObject;
class Settings;
class UIAssetManager;
class UiPicture;
class UiText;

class CarInfo : public Component {
  REFLECTED;

 public:
  Inject<::Settings> settings{this};
  Inject<::CarAssetManager> carAssets{this};
  Inject<::UIAssetManager> uiAssets{this};

  // Set from the template.
  UiColor _greenColor{0x5CE08AFF};
  Ref<UiPicture> _logo;
  Ref<UiText> _brand, _model;
  Ref<UiPicture> _powerBar, _weightBar, _gripBar;
  Ref<UiText> _powerTxt, _weightTxt, _gripTxt;
  Ref<UiPicture> _powerBarInc, _weightBarOld, _gripBarInc;
  Ref<SceneObject> powerRatingGO;
  Ref<UiText> powerRatingTxt;
  Ref<UiPicture> driveType;
  Ref<UiText> driveTypeText, engine;
  Ref<UiPicture> time100kmsImg;
  Ref<UiText> time100kmsTxt, fastestQuarterMileTxt;
  Ref<SceneObject> carInfoBlockIconsParent;

  void Init(const Ptr<Cars::CustomBuildOrStock>& entry, bool showUpgrades);

  // The shop figures of a car with its installed upgrades: power, weight and grip in fixed
  // point (times 1000, rounded); the two times unset.
  static Ptr<wire::CarShopStats> GetUpgradesShopData(const Ptr<Cars::CustomBuildOrStock>& entry);
};
