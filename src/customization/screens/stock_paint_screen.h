// The list form of the factory paint screen: one button per factory paint of the car, in the
// catalogue's order; a pressed button repaints the car in that paint and records it in the
// session. Back saves the draft and returns to the hub with its factory paint button chosen.
// The hub's factory paint button opens the swatch row (CustomizationStockPaintsScreen) instead.
// Main thread only.
#pragma once

#include <string>
#include <vector>

#include "core/injector.h"
#include "customization/screens/customization_main_screen.h"
#include "engine/runtime/component.h"
#include "engine/runtime/delegate.h"
#include "player/catalogue/cars.h"
#include "wire/CustomizationVariant.h"

class AbstractGarageEnvironment;
class CarAssetManager;
class CarCustomizationData;
class Material;
class PlayerCar;
class UiGraphic;
class UiPlate;

// One factory paint button: the body colour and, for a two-tone paint, the colour of its
// painted-on decal. A button draws either on plates (`uiSprite`) or on tinted images
// (`colorImage`); whichever widget the template leaves out is skipped.
class StockPaintElement : public Component {
  REFLECTED;

 public:
  // Set from the template.
  Ref<SceneObject> selectedGO;
  Ref<UiPlate> uiSprite1, uiSprite2;
  Ref<UiGraphic> colorImage1, colorImage2;

  wire::CustomizationVariant customizationVariant = wire::CustomizationVariant::A;
  // The button's command: the screen paints the car in this variant.
  Event<StockPaintElement*> Pressed;

  void Init(wire::CustomizationVariant variant, const Material& material);
  // Colours as the colour table holds them: HTML colours without "#", at least two.
  void Init(wire::CustomizationVariant variant, const std::vector<std::string>& colors);
  void SetSelect(bool selected);
  void OnPointerClick() { Pressed.Fire(this); }

 private:
  void SetFirst(const std::string& html);
  void SetSecond(const std::string* html);
};

class VMStockPaint : public VMCustomizationBase {
  REFLECTED;

 public:
  Inject<CarAssetManager> carAssetManager{this};

  // Set from the template.
  Ref<SceneObject> list;
  Ref<SceneObject> cameraPlacer;
  std::string paintButtonTemplate = "customization/stock_paint_element";

  int selectedButtonIndex = 0;
  // The buttons' objects, in the catalogue's order.
  std::vector<Ref<SceneObject>> paintButtons;

  void Initialize() override;
  void ResetCarView() override;
  void OnBackPressed() override;

  // Marks `button` and repaints the car in its variant, recorded as the session's factory paint.
  void Paint(SceneObject* button);
  // Marks `button` alone, unmarking the one marked before.
  void Select(SceneObject* button);
  // Makes the buttons anew and chooses the current paint's one.
  void CreatePaintButtons();

 protected:
  void OnClose() override;

 private:
  void SpawnPaintButtons();
  void SelectCurrentButton();
  SceneObject* FirstButtonOf(wire::CustomizationVariant variant) const;

  Ref<AbstractGarageEnvironment> garageEnvironment;
  Ptr<PlayerCar> playerCar;
  Ptr<Cars::Car> stockCar;
  Ptr<CarCustomizationData> customizationData;
};
