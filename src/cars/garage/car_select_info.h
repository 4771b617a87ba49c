// The car select screen's panel of the chosen car: names, brand, likes and league rating,
// class, engine, best times over four distances, the performance bars and the drive. An owned
// car can be renamed in place: the name field refuses a name that breaks the car-name rule with
// its reason before anything is sent, and `OnCarNameChanged` fires once the server took it.
#pragma once

#include <vector>

#include "core/injector.h"
#include "engine/runtime/component.h"
#include "engine/runtime/delegate.h"
#include "player/catalogue/cars.h"
#include "wire/UpgradeAttribute.h"

class CarAssetManager;
class CarPurchaseManager;
class PlayerCar;
class Settings;
class UIManager;
class UiInputField;
class UiPicture;
class UiPlate;
class UiText;

// One performance bar of the panel: the attribute's value with its unit and a bar of its share
// of the catalogue's best.
class CarSelectInfoParam : public Component {
  REFLECTED;

 public:
  wire::UpgradeAttribute attribute = wire::UpgradeAttribute::POWER;
  Ref<SceneObject> root;
  Ref<UiText> value;
  Ref<UiPlate> slider;  // the fill whose share is shown
};

class CarSelectInfo : public Component {
  REFLECTED;

 public:
  Inject<::Settings> settings{this};
  Inject<UIManager> uiManager{this};
  Inject<CarAssetManager> carAssetManager{this};
  Inject<CarPurchaseManager> carPurchaseManager{this};

  // Set from the template; the optional ones may be left out.
  Ref<UiPicture> carBrandImage, carRankIcon, driveType;
  Ref<UiText> carBrandName, carNameText, carLikes, carRank, record_1_8, record_1_4, record_1_2,
      record_1, engine, cprTxt, driveTypeText;
  Ref<UiInputField> carNameInput;
  Ref<SceneObject> carClassIcon;        // a class badge
  std::vector<std::string> parameters;  // paths below the panel of its bars

  Event<> OnCarNameChanged;

  void UpdateInfo();
  void UpdateInfo(const Ptr<PlayerCar>& car);
  void UpdateInfo(const Ptr<Cars::Car>& car);
  void ChangeCurrentCarName(const std::string& text);

  const Ptr<PlayerCar>& ShownPlayerCar() const { return playerCar_; }
  // "11.834 s" for 11834 ms; empty without a time.
  static std::string RecordText(int32_t bestTimeMs);

  void Awake() override;

 private:
  void ShowCommon(const Cars::Car& car);
  void ShowDrive(const Cars::Car& car);

  std::vector<Ref<CarSelectInfoParam>> bars_;
  Ptr<PlayerCar> playerCar_;
};
