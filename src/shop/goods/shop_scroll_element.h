#pragma once
// The base types of the shop's strip: an element (a separator or a tile, a component on its
// own UI object) and the product descriptor that builds one element for one offering.

#include <string>

#include <glm/vec2.hpp>

#include "core/injector.h"
#include "engine/runtime/component.h"
#include "engine/runtime/reflection.h"

class InAppProductInfo;
class ScreenController;
class UiRect;

class ShopScrollElement : public Component {
  REFLECTED;

 public:
  // The name by which the strip and the screens find the element.
  virtual std::string ElementName() const = 0;
  // Brings the element up to date with the player's state.
  virtual void Refresh() {}
  // The element's layout rectangle, added to its object when it has none.
  UiRect* RectTransform();

  void Awake() override;
  void OnDestroy() override;

 protected:
  // Creation: the element's services are injected. Subclasses may add to it.
  virtual void OnElementCreated();
  virtual void OnElementDestroyed() {}
};

class SceneObject;

class ShopScrollProductInfo : public Object {
  REFLECTED;

 public:
  // Makes the element of the offering, with its object, size and content, under `parent`
  // (the strip places it); none when its template is missing.
  virtual ShopScrollElement* Build(SceneObject* parent) = 0;
};

// The descriptor of one offering's tile: the offering's name and product, the tile's size, and
// the screen that sells it, which the tile's purchase tells.
class ShopScrollProductTileInfo : public ShopScrollProductInfo {
  REFLECTED;

 public:
  ShopScrollProductTileInfo() = default;
  ShopScrollProductTileInfo(ScreenController* controller, std::string productInfoName,
                            Ptr<InAppProductInfo> product, glm::vec2 tileSize);

  std::string ProductInfoName;
  Ptr<InAppProductInfo> Product;
  glm::vec2 TileSize{560, 560};

 protected:
  Ref<ScreenController> controller_;
};
