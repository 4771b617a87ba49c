#pragma once
// The presentation of a newly introduced car, opened once per server notification: the car's
// name and picture, and either the way to the dealer, filtered to this car alone, or (for a player
// who owns the car) a button that closes the popup so the event can be raced.
//
//   auto* popup = uiManager->Open<CarIntroductionPopupController>();
//   popup->Init(car);                       // before it starts
//
// `PopupsManager::ShowCarIntroPresentationPopup` picks the notification and opens it. The
// picture is the car's own presentation stage (`PicturePrefix`-<additional asset name>, or the
// generic stage with a warning when the car has none) with the car drawn from its model standing
// on it. A popup started without a car shows no name or picture and stays closable. Main thread
// only.

#include "player/catalogue/cars.h"
#include "ui/screens/screen_controller.h"

class CarAssetManager;
class CarsFilter;
class GameEventManager;
class UIAssetManager;
class UiPicture;
class UiText;

class CarIntroductionPopupController : public ScreenController {
  REFLECTED;

 public:
  static constexpr const char* CarNameLocKey = "labelCarIntroFeat1";
  static constexpr const char* TitleLocKey = "labelCarIntroAvailable";
  static constexpr const char* PicturePrefix = "EventTiles/CarIntroduction_big";

  Inject<CarAssetManager> carAssetService{this};
  Inject<GameEventManager> eventService{this};
  Inject<CarsFilter> shopFilter{this};
  Inject<UIAssetManager> uiAssets{this};

  // Set from the template.
  Ref<UiText> carNameText, titleText;
  Ref<UiPicture> carPicture;
  // The car itself, drawn from its model, over the stage of `carPicture`.
  Ref<UiPicture> carModelPicture;
  Ref<SceneObject> shopButton, selectEventButton;

  void Init(Ptr<Cars::Car> car) { car_ = std::move(car); }
  const Ptr<Cars::Car>& Car() const { return car_; }

  // The dealer with this car alone.
  void OnGoToShopPressed();
  void OnSelectEventPressed();

  // "NEW  CAR  X": upper case with every blank doubled.
  static std::string TitleText(const std::string& localized);

 protected:
  void OnStart() override;

 private:
  void ShowPicture();

  Ptr<Cars::Car> car_;
};
