/*
 * Gives the dealer's stock car a paint palette and keeps the picked paint in the asset manager's
 * cache. Awake takes the car from the garage environment and finds or creates its cache entry,
 * which the painter then edits; each Painted event stores that look again under the car's id.
 */
#include "cars/dealer/car_shop_preview_painter.h"

#include "car_scene/garage/garage_environment.h"
#include "cars/car_asset_manager.h"
#include "customization/car_customization_data.h"
#include "customization/session/stock_paint_palette.h"
#include "engine/runtime/scene_object.h"
#include "wire/Car.h"
#include "wire/Customization.h"

REFLECT(CarShopPreviewPainter, Component, FIELD(_palette));

void CarShopPreviewPainter::Awake() {
  DependencyInjector::InjectObject(*this);
  _carPainter = New<CustomizationCarPainter>(_palette);
  AbstractGarageEnvironment* env =
      _environmentManager ? _environmentManager->GetAbstractGarageEnvironment() : nullptr;
  _garageEnvironment = env;
  if (!env || env->CurrentCustomBuiltCar()) {
    // A custom build is shown in its own look.
    _carPainter->Disable();
    return;
  }
  _stockCar = env->CurrentStockCar();
  if (!_stockCar || !_carAssetManager) {
    _carPainter->Disable();
    return;
  }
  const auto& cache = _carAssetManager->CarToCustomizationData;
  _customizationData = cache->Get(_stockCar->Id());
  // A car without an entry starts from an empty customization paired with its own list of
  // customizations. It is stored at once, so the entry exists before a paint is picked.
  if (!_customizationData) {
    _customizationData = New<CarCustomizationData>(New<wire::Customization>(),
                                                   _stockCar->Thrift()->Customizations());
    cache->Set(_stockCar->Id(), _customizationData);
  }
  _carPainter->OnStart(env);
  _carPainter->Init(_customizationData);
  _carPainter->Painted += {this, &CarShopPreviewPainter::SavePaint};
}

void CarShopPreviewPainter::SavePaint() {
  if (_customizationData && _stockCar && _carAssetManager)
    _carAssetManager->CarToCustomizationData->Set(_stockCar->Id(), _customizationData);
}

void CarShopPreviewPainter::OnDestroy() {
  // The painter is created in Awake, so without it there is no palette or subscription to undo.
  if (!_carPainter) return;
  _carPainter->Dispose();
  _carPainter->Painted.RemoveOwner(this);
}
