// The crew racer's screen: the two works the racer can be sent on, each on its tile, and the
// car the racer is to take, chosen from a row of the player's cars. From here the player sends
// the racer off, finishes a running work at once for premium funds, or shortens it with a
// rewarded video. The crew service opens it; every change comes back from the server.
//
// The car block, the row and the buttons are the template's; any may be left out. Main thread
// only.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "core/injector.h"
#include "engine/runtime/routine.h"
#include "player/catalogue/cars.h"
#include "ui/screens/screen_controller.h"

class CarTileList;
class CrewManager;
class CrewRacerTile;
class GameEventManager;
class PlayerCar;
class UIAssetManager;
class UiPicture;
class UiSelectable;
class UiText;
class VideoOffersManager;

class CrewRacerScreen : public ScreenController {
  REFLECTED;

 public:
  Inject<::CrewManager> crewManager{this};
  Inject<::GameEventManager> gameEventManager{this};
  Inject<::VideoOffersManager> videoOffersManager{this};
  Inject<::UIAssetManager> uiAssetManager{this};

  // Set from the template.
  Ref<CrewRacerTile> raceOneTile, raceTwoTile;
  Ref<UiText> carBrandText, carModelText, carRankText, carRatingText, wrongCarText;
  Ref<UiPicture> carClassIcon, carRatingIcon;  // sprites of the "Main" atlas
  Ref<UiPicture> carThumbnail;                 // the chosen car's picture; may be left out
  Ref<SceneObject> lowMenu, changeCarBtn, carInfoGO, additionalBtnsContainer, carsList;
  Ref<CarTileList> snapList;
  Ref<SceneObject> startButton, finishButton, videoButton, closeCarsListButton;

  // The commands of the screen's buttons.
  void OnStartRace();
  void OnForceRace();
  void OnChangeCar();
  void OnCloseCarsList();
  void AccelerateCooldownByVideoAd();

  // The tile whose toggle is on (the second when neither is).
  CrewRacerTile* SelectedTile() const;
  const Ptr<PlayerCar>& SelectedCar() const { return selectedCar_; }
  // The player's cars in the row, in its order.
  const std::vector<Ptr<PlayerCar>>& PlayerCars() const { return cars_; }
  bool IsCarsListShown() const;

  // Opens the screen unless it is the active one; `onClosed` runs when it closes.
  static void Launch(Callback<> onClosed = {});

 protected:
  void OnAwake() override;
  void OnStart() override;
  void OnShow() override;
  void OnBackPressed() override;

 private:
  void LoadCarTiles();
  void MakeCarTiles();
  void ShowBrokenCarMarks();
  void ChooseSelectedCar();
  void OnCarSelected(const Ptr<PlayerCar>& car);
  void CheckSelectedCar(const Ptr<PlayerCar>& car);
  void OnTileChosen(const Ptr<Cars::Car>& stock);
  void OnStartRaceSuccess(bool keysWereOn);
  void CheckChangeCar();
  void ShowCar(const Ptr<PlayerCar>& car);
  void ShowSprite(UiPicture* picture, const std::string& name);
  bool KeysInUse() const;
  void KeepKeysOn(UiSelectable* next, bool keysWereOn);
  void FocusFirstButton(bool keysWereOn);
  [[nodiscard]] Routine FocusOnceSent(bool keysWereOn);

  Ptr<PlayerCar> selectedCar_;
  std::vector<Ptr<PlayerCar>> cars_;
  bool selectedFromCode_ = false;
  bool tilesMade_ = false;
  int64_t chosenFrame_ = -1;  // the frame a press chose a new tile
};
