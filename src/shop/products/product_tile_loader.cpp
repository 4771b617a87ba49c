#include "shop/products/product_tile_loader.h"

#include <string>

#include "core/log.h"
#include "engine/runtime/scene_object.h"
#include "shop/products/product_tile_free_stuff.h"
#include "shop/products/product_tile_prizebox.h"
#include "ui/sprites/ui_asset_manager.h"
#include "wire/PurchasePrizeBox.h"

REFLECT(ProductTileLoader, Object);
SERVICE(ProductTileLoader)

template <class T>
T* ProductTileLoader::Load(std::string_view path, SceneObject* parent) {
  T* tile = uiAssetManager ? uiAssetManager->InstantiatePrefab<T>(path, parent) : nullptr;
  if (!tile) Log::Warning("No product tile in the template " + std::string(path));
  return tile;
}

ProductTilePrizebox* ProductTileLoader::LoadPrizebox(const Ptr<wire::PurchasePrizeBox>& box,
                                                     SceneObject* parent) {
  if (!box || !parent) {
    Log::Warning(Format("LoadPrizebox. Invalid agruments {0}, {1}", box ? box->Id() : "null",
                        parent ? parent->Name() : "null"));
    return nullptr;
  }
  ProductTilePrizebox* tile = LoadPrizebox(parent);
  if (tile) tile->Init(box);
  return tile;
}

ProductTilePrizebox* ProductTileLoader::LoadPrizebox(SceneObject* parent) {
  return Load<ProductTilePrizebox>(PrizeboxTemplate, parent);
}

ProductTileFreeStuff* ProductTileLoader::LoadFreeStuff(SceneObject* parent) {
  return Load<ProductTileFreeStuff>(FreeStuffTemplate, parent);
}
