#pragma once

// The first-car choice of a new player, in the garage scene: a row of tiles with the offered
// cars, the shown car's facts and the button that takes it for nothing. The first car bought
// leads to the lobby (or, when the configuration says so, straight into the first career
// race).

#include "cars/tiles/car_screen.h"

class CarInfo;
class CarTileList;
class FirstCar;
class FirstCars;
class LobbyRequestsManager;
class UiButton;
class UiText;

class FirstCarScreen : public CarScreen {
  REFLECTED;

 public:
  Inject<LobbyRequestsManager> lobbyRequestsManager{this};

  // Set from the template.
  Ref<FirstCars> firstCars;
  Ref<CarTileList> tileList;
  Ref<CarInfo> carInfo;
  Ref<UiButton> selectButton;
  Ref<SceneObject> freeSelectionPanel;

  // Whether the first picture pass is done (the first selection then follows).
  bool FirstLoadDone() const { return firstLoadDone_; }

  void SelectCar(const Ptr<Cars::Car>& car);
  void OnSelectPressed();
  void OnBackPressed() override {}

  // The garage camera's vertical field of view and the car's place across the picture for a
  // screen of this aspect: narrower than 16:9 the view widens to keep the 16:9 picture's
  // width, and up to 1.9:1 the car stands left of centre, clear of the facts panel.
  static float FittedFieldOfView(float fovDegrees, float aspect);
  static float CarPlaceAcross(float aspect);

 protected:
  void OnAwake() override;
  void OnStart() override;
  void OnShow() override;
  void OnClose() override;

 private:
  void Init();
  void AfterLoad(Ptr<FirstCar> entry);
  // Points the take button's arrows at the tile of the car shown and its neighbours.
  void LinkKeysToShownCar();
  void OnFreeCarApproved(Callback<> continuation);
  void OnCarSelectionSuccess();

  Ptr<FirstCar> selected_;
  Ptr<FirstCar> lastEntry_;
  bool firstLoadDone_ = false;
  bool leaving_ = false;
};
