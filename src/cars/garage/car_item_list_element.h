// One opponent's car in an event's list of opponents, an element of a laid-out list: the car's
// brand logo, thumbnail and class badge, the opponent's rank points and a mark when the opponent
// beat the player. The list hands it a `GameEventOpponentModel` per item; the element follows
// the list's focus and, with a pad, takes the highlight when focused. Main thread only.
#pragma once

#include "core/injector.h"
#include "ui/layout/toolkit_layout_list.h"

class CarAssetManager;
class GameEventOpponentModel;
class Settings;
class TkLabel;
class TkSprite;
class TkTexture;

class CarItemListElement : public ToolkitLayoutListsElement {
  REFLECTED;

 public:
  Inject<::Settings> settings{this};
  Inject<::CarAssetManager> carAssetManager{this};

  // Set from the element's layout; each may be left out.
  Ref<TkTexture> brandTexture, thumbnailTexture;
  Ref<TkSprite> carClassTierSprite;
  Ref<TkLabel> carRankPoints;
  Ref<SceneObject> opponetWonGO;

  void Awake() override;
  void OnDestroy() override;
  // Items that are not opponents are ignored.
  void SetContext(int itemIndex, Ptr<Object> item) override;
  void SetFromCar(const GameEventOpponentModel& opponent);
  void UpdateSelection();

 private:
  // The provider whose selection changes this element hears, so that a recycled element does
  // not hear two.
  IToolkitLayoutListDataProvider* provider_ = nullptr;
  Ref<Object> providerOwner_;
};
