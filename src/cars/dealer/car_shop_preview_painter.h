#pragma once

// The stock paints of the dealer's preview: a palette of the showroom car's factory paints
// below it. A picked paint repaints the car and is remembered per catalogue car in
// `CarAssetManager::CarToCustomizationData` (which the dealer clears when the player leaves for
// the lobby), so that the dealer, a test drive and a purchase show the car in it. A custom
// build keeps its own look: the palette stays hidden.
//
// It sets itself up when created, over a showroom that already shows the car; without a
// showroom or a car it shows nothing. Main thread only.

#include "core/injector.h"
#include "engine/runtime/component.h"
#include "engine/runtime/reflection.h"
#include "player/catalogue/cars.h"

class AbstractGarageEnvironment;
class CarAssetManager;
class CarCustomizationData;
class CustomizationCarPainter;
class EnvironmentManager;
class StockPalette;

class CarShopPreviewPainter : public Component {
  REFLECTED;

 public:
  Inject<CarAssetManager> _carAssetManager{this};
  Inject<EnvironmentManager> _environmentManager{this};

  // Set from the template: the palette the painter fills.
  Ref<StockPalette> _palette;

  // The look being painted; null when the palette is not in use.
  const Ptr<CarCustomizationData>& CustomizationData() const { return _customizationData; }

  void Awake() override;
  void OnDestroy() override;

 private:
  void SavePaint();

  Ref<AbstractGarageEnvironment> _garageEnvironment;
  Ptr<Cars::Car> _stockCar;
  Ptr<CarCustomizationData> _customizationData;
  Ptr<CustomizationCarPainter> _carPainter;
};
