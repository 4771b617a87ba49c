// Makes the shop's product tiles from their templates ("shop/Products/Element-ProductTile-..."):
// each load copies the template under the given parent and hands back the tile's component, or
// null (with a warning) when the template or the component is missing or an argument is. A
// service; main thread only.
#pragma once

#include <string_view>

#include "core/injector.h"
#include "engine/runtime/object.h"
#include "engine/runtime/reflection.h"
#include "wire/wire_fwd.h"

class ProductTileFreeStuff;
class ProductTilePrizebox;
class SceneObject;
class UIAssetManager;

class ProductTileLoader : public Object {
  REFLECTED;

 public:
  static constexpr const char* PrizeboxTemplate = "shop/Products/Element-ProductTile-Prizebox";
  static constexpr const char* FreeStuffTemplate = "shop/Products/Element-ProductTile-FreeStuff";

  Inject<UIAssetManager> uiAssetManager{this};

  // The tile of one prize box, initialised with it.
  ProductTilePrizebox* LoadPrizebox(const Ptr<wire::PurchasePrizeBox>& box, SceneObject* parent);
  // The template alone.
  ProductTilePrizebox* LoadPrizebox(SceneObject* parent);
  ProductTileFreeStuff* LoadFreeStuff(SceneObject* parent);

 private:
  template <class T>
  T* Load(std::string_view path, SceneObject* parent);
};
