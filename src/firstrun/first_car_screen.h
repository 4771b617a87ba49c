#pragma once

// The first-car choice of a new player, in the garage scene: a row of tiles with the offered
// cars, the shown car's facts and the button that takes it for nothing. The first car bought
// leads to the lobby (or, when the configuration says so, straight into the first career
// race).

#include <vector>

#include "ui/screen_controller.h"

class CarInfoView;
class FirstCar;
class FirstCars;
class LobbyRequestsManager;
class UiButton;
class UiText;

class FirstCarScreen : public ScreenController {
  REFLECTED;

 public:
  static constexpr const char* TileTemplate = "firstrun/first_car_tile";

  Inject<LobbyRequestsManager> lobbyRequestsManager{this};

  // Set from the template.
  Ref<FirstCars> firstCars;
  Ref<SceneObject> tilesParent;
  Ref<CarInfoView> carInfo;
  Ref<UiButton> selectButton;
  Ref<SceneObject> freeSelectionPanel;

  const Ptr<Cars::Car>& CurrentCar() const { return currentCar_; }
  // The tiles, in the order shown.
  const std::vector<Ref<SceneObject>>& Tiles() const { return tiles_; }
  // Whether the first picture pass is done (the first selection then follows).
  bool FirstLoadDone() const { return firstLoadDone_; }

  void SelectCar(const Ptr<Cars::Car>& car);
  void OnSelectPressed();
  void OnBackPressed() override {}

 protected:
  void OnAwake() override;
  void OnShow() override;
  void OnClose() override;

 private:
  void Init();
  void BuildTiles();
  void AfterLoad(Ptr<FirstCar> entry);
  void OnFreeCarApproved(Callback<> continuation);
  void OnCarSelectionSuccess();
  void MarkSelectedTile();

  Ptr<Cars::Car> currentCar_;
  Ptr<FirstCar> selected_;
  Ptr<FirstCar> lastEntry_;
  std::vector<Ref<SceneObject>> tiles_;
  bool firstLoadDone_ = false;
  bool leaving_ = false;
};
