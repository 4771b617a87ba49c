// A drift offer's car on its tile: the car's thumbnail, its brand and its short model name. A
// component on the car part of a drift offer tile. Main thread only.
#pragma once

#include "core/injector.h"
#include "engine/runtime/component.h"
#include "engine/runtime/reflection.h"

class CarAssetManager;
class SpriteManager;
class InAppProductInfo;
class Settings;
class UiPicture;
class UiText;

class ProductTileDriftOffer : public Component {
  REFLECTED;

 public:
  Inject<Settings> settings{this};
  Inject<CarAssetManager> carAssetManager{this};
  Inject<SpriteManager> spriteManager{this};

  // Set from the template.
  Ref<UiPicture> carImage;
  Ref<UiText> brand;
  Ref<UiText> model;

  // The car of the product's first prize car; a product without one leaves the tile as it is.
  void InitView(const Ptr<InAppProductInfo>& product);
};
