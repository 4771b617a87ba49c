// The factory paint mode of the customization scene: the car's stock paints as swatches; a
// picked swatch repaints the car at once and becomes the session's factory paint (clearing its
// custom paints). Back saves the draft and returns to the hub. Main thread only.
#pragma once

#include "core/injector.h"
#include "player/catalogue/cars.h"
#include "ui/screens/screen_controller.h"

class AbstractGarageEnvironment;
class CarAssetManager;
class CarCustomizationData;
class CustomizationCarPainter;
class CustomizationManager;
class EnvironmentManager;
class PlayerCar;
class StockPalette;

class CustomizationStockPaintsScreen : public PlanimatedScreen {
  REFLECTED;

 public:
  Inject<CarAssetManager> _carAssetManager{this};
  Inject<EnvironmentManager> _environmentManager{this};
  Inject<CustomizationManager> _customizationManager{this};

  // Set from the template.
  Ref<StockPalette> palette;
  Ref<SceneObject> cameraPlacer;

  void OnBackPressed() override;
  // The car alone, full screen; the swatches' framing comes back when it closes.
  void PreviewCar();

 protected:
  void OnAwake() override;
  void OnStart() override;
  void OnClose() override;

 private:
  void Begin();
  void SavePaint();

  Ptr<CustomizationCarPainter> _carPainter;
  Ptr<Cars::Car> _stockCar;
  Ptr<PlayerCar> _playerCar;
  Ptr<CarCustomizationData> _customizationData;
  Ref<AbstractGarageEnvironment> _garageEnvironment;
};
