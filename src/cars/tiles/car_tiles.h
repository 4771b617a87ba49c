#pragma once

// Car tiles over catalogue cars. `CarTileBase` is one tile: brand, short model name, class
// icon and thumbnail, and a frame that marks it selected. `CarTileList` is a snapping row of
// such tiles over a plain list of cars: the first tile starts marked, and pressing another
// selects it, centres it and reports its car.
//
//   list->OnCarSelected += {this, &MyScreen::SelectCar};
//   list->Init(cars);

#include <vector>

#include "core/injector.h"
#include "engine/runtime/component.h"
#include "engine/runtime/delegate.h"
#include "engine/runtime/reflection.h"
#include "player/catalogue/cars.h"

class CarAssetManager;
class SnapList;
class UIAssetManager;
class UIManager;
class UiButton;
class UiPicture;
class UiRect;
class UiText;

class CarTileBase : public Component {
  REFLECTED;

 public:
  Inject<CarAssetManager> carAssetManager{this};
  Inject<UIAssetManager> uiAssetManager{this};

  // Set from the template; each may be left out.
  Ref<SceneObject> selectionFrame;
  Ref<UiButton> selectButton;
  Ref<UiPicture> thumbnail, classIcon;
  Ref<UiText> brandLabel, modelLabel;

  // Unselects the tile, then writes the car's facts and picture.
  void Init(const Ptr<Cars::Car>& car);
  virtual void SetCommonInfo(const Ptr<Cars::Car>& car);
  void SetIcon(const Ptr<Cars::Car>& car);
  void Select();
  void Unselect();
  bool IsSelected() const;
  UiRect* Rect() const;
  UiButton* SelectButton() const;
  const Ptr<Cars::Car>& Car() const { return car_; }

  // Raised with the tile when its button is clicked; the template binds the click to OnPressed.
  Event<CarTileBase*> Pressed;
  void OnPressed();

 private:
  Ptr<Cars::Car> car_;
};

class CarTileList : public Component {
  REFLECTED;

 public:
  Inject<UIAssetManager> uiAssetManager{this};
  Inject<UIManager> uiManager{this};

  // Set from the template.
  Ref<SnapList> snapList;
  std::string tileTemplate;  // a template whose root carries a CarTileBase

  Event<const Ptr<Cars::Car>&> OnCarSelected;

  // Makes one tile per car, in order, and marks the first without reporting it.
  void Init(const std::vector<Ptr<Cars::Car>>& cars);
  // The tiles in the order shown.
  const std::vector<Ref<CarTileBase>>& Tiles() const { return tiles_; }
  CarTileBase* SelectedTile() const { return selected_.get(); }
  const Ptr<Cars::Car>& SelectedData() const { return selectedData_; }
  // What a press on the tile does.
  void OnTilePressed(CarTileBase* tile);

 private:
  void CentreWhenShort(UiRect* content);
  std::vector<Ref<CarTileBase>> tiles_;
  Ref<CarTileBase> selected_;
  Ptr<Cars::Car> selectedData_;
};
