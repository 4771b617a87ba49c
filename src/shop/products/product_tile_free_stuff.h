// One way in to the free rewards, with exactly one of its buttons shown, chosen each time the
// tile is enabled: the ready gift (the shop at its prize boxes), else free gold for videos where
// the platform plays them, else the shop when the player follows every network, else free gold.
// A component on the tile template's root. Main thread only.
#pragma once

#include "core/injector.h"
#include "engine/runtime/component.h"
#include "engine/runtime/reflection.h"

class GiftsManager;
class Settings;
class UIManager;
class VideoOffersManager;

class ProductTileFreeStuff : public Component {
  REFLECTED;

 public:
  Inject<Settings> settings{this};
  Inject<UIManager> uiManager{this};
  Inject<GiftsManager> giftsManager{this};
  Inject<VideoOffersManager> videoOffersManager{this};

  // Set from the template.
  Ref<SceneObject> gift;
  Ref<SceneObject> more;
  Ref<SceneObject> freeGold;

  void Awake() override;
  void OnEnable() override;
  // The buttons: the shop's prize boxes, the shop, the free gold.
  void OpenGift();
  void OpenMore();
  void OpenFreeGold();
};
