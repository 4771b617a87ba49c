// The tiles of the car select list. `CarTile` shows one owned car (picture, names, class, rank
// points and its marks: new, blown engine, out with the crew racer); the crew screens use it on
// its own. `CarSelectTile` puts a car tile and an action button together for one position of
// the list: an owned car to choose, repair, fetch back from the racer or upgrade, or, greyed, a
// dealer car of the brand that the player does not own yet.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "core/injector.h"
#include "engine/runtime/component.h"
#include "engine/runtime/delegate.h"
#include "engine/ui/ui_color.h"
#include "player/catalogue/cars.h"

class CanvasGroup;
class CarAssetManager;
class CrewManager;
class PlayerCar;
class Settings;
class SystemTools;
class UIManager;
class UiButton;
class UiPicture;
class UiRect;
class UiText;
class UiToggle;

class CarTile : public Component {
  REFLECTED;

 public:
  Inject<::Settings> settings{this};
  Inject<CrewManager> crewManager{this};
  Inject<CarAssetManager> carAssetManager{this};

  // Set from the template; all but the thumbnail may be left out.
  Ref<UiPicture> brand, carThumbnail, leagueRatingImg;
  Ref<SceneObject> newMarkRoot, exclamationMark, newBlueprintIcon, occupiedByCrewRacerRoot,
      engineBlowRoot, classImage;
  Ref<UiText> cprTxt, leagueRatingTxt, brandName, carName;

  void Init(const Ptr<::PlayerCar>& playerCar);
  void InitEmpty();
  void RefreshLogo();
  void RefreshName();
  void UpdateNewMark();
  void UpdateEngineSign();
  void DisableStatusMarks();

  const Ptr<::PlayerCar>& PlayerCar() const { return playerCar_; }
  UiRect* Rect() const;
  UiToggle* Toggle() const;

  void OnEnable() override;

 private:
  Ptr<::PlayerCar> playerCar_;
};

class CarSelectTile : public Component {
  REFLECTED;

 public:
  enum class CAR_SUITABILITY : int32_t { SUITABLE = 1, PART_SUITABLE = 2, NON_SUITABLE = 3 };

  // What one position of the list shows: exactly one of the two cars.
  class TileContent : public Object {
   public:
    Ptr<::PlayerCar> PlayerCar;
    CAR_SUITABILITY PlayerCarSuitability = CAR_SUITABILITY::SUITABLE;
    Ptr<Cars::Car> StockCar;
    Callback<> OnSelected;  // restricted mode's choice; empty in plain mode
  };

  Inject<CarAssetManager> carAssetManager{this};
  Inject<UIManager> uiManager{this};
  Inject<CrewManager> crewManager{this};
  Inject<::Settings> settings{this};
  Inject<SystemTools> systemTools{this};

  // Set from the template; the texts, marks and the fade may be left out.
  Ref<UiButton> actionButton;
  Ref<UiText> actionText, customizationBlockedText, brandName, modelName;
  Ref<SceneObject> currentCarMark, notApplicableMark, classImage, carShopMark;
  Ref<CanvasGroup> collectionFade;
  Ref<UiPicture> carImage;
  std::vector<std::string> disableForMissingTile;  // paths below the tile
  // The car picture's tints and the action button's looks (theme styles).
  UiColor notAllowedColor{0x8C94C6FF}, missingTileColor{0x30334AFF};
  std::string availableCarColor = "button", upgradeOrRepairOrReturnCarColor = "button",
              notAvailableCarColor = "button";
  float missingTileAlpha = 0.2f;

  Event<> OnCurrentCarSelected;

  void Init(const Ptr<TileContent>& content);
  const Ptr<TileContent>& Content() const { return content_; }
  ::CarTile* CarTile();
  SceneObject* ActionButton() const;
  bool IsCurrentPlayerCar() const;
  void RefreshCarName();
  void UpdateCurrentCarMark();

  // The action button's click (bound in the template): what the button says now.
  void OnActionPressed();
  void OnSelectCurrentCar();
  void OnRepairEngine();
  void OnRacer();
  void OnUpgradeCar();

  void Awake() override;
  void Update() override;

 private:
  enum class Action { None, Choose, Repair, Racer, Upgrade };
  void InitPlayerCar();
  void InitMissingCar();
  void SetAction(Action action, const std::string& textKey, const std::string& look);

  std::vector<Ref<SceneObject>> disableForMissing_;
  Ptr<TileContent> content_;
  Ref<::CarTile> carTile_;
  bool carTileLooked_ = false;
  Action action_ = Action::None;
  bool confirmAttached_ = false;
  bool wasOn_ = false;
  bool lookOn_ = false;
};

REFLECT_ENUM(CarSelectTile::CAR_SUITABILITY, SUITABLE, PART_SUITABLE, NON_SUITABLE);
