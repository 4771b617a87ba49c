// The factory paints of a car as a row of swatches, and the painter that puts the picked one
// on the car of a garage-type scene.
//
//   palette->Create(*environment, variants, geometry->StockPaintVariants());
//   palette->ElementSelected += {this, &Screen::OnPicked};
//
// A variant without a paint material on the car gets no swatch; at most `maxPaletteSize`
// swatches are made, and fewer than `minPaletteSize` hide the palette. A swatch takes its
// colours from the car's colour table entry when there is one, else from the paint material
// (the second colour only for a two-colour paint). Main thread only.
#pragma once

#include <map>
#include <optional>
#include <string>
#include <vector>

#include <glm/vec4.hpp>

#include "core/injector.h"
#include "engine/runtime/component.h"
#include "engine/runtime/delegate.h"
#include "wire/CustomizationVariant.h"

class AbstractGarageEnvironment;
class CarCustomizationData;
class CustomizationManager;
class Material;
class UiPlate;

class PaletteElement : public Component {
  REFLECTED;

 public:
  // A two-colour paint material's painted-on decal and its colour, for every reader of a
  // factory paint's colours.
  static constexpr const char* MaterialDecalMapName = "_StaticDecalMap";
  static constexpr const char* MaterialDecalColorName = "_StaticDecalColor";

  // Set from the template; the colours may be left out.
  Ref<SceneObject> _selectionState;
  Ref<UiPlate> _firstColor, _secondColor;

  wire::CustomizationVariant Variant = wire::CustomizationVariant::A;
  Event<PaletteElement*> Selected;

  void Init(wire::CustomizationVariant variant, const Material& material);
  // Two colours as six hexadecimal digits each, without "#".
  void Init(wire::CustomizationVariant variant, const std::array<std::string, 2>& colors);
  // The swatch's button, bound in the template.
  void OnPointerClick() { Selected.Fire(this); }
  void ShowSelectionState();
  void HideSelectionState();

 private:
  void SetSecond(std::optional<glm::vec4> color);
};

class StockPalette : public Component {
  REFLECTED;

 public:
  // Set from the template.
  std::string _paletteElementPrefab = "customization/palette_element";
  Ref<SceneObject> _paletteElementsParent;
  int _minPaletteSize = 2;
  int _maxPaletteSize = 7;

  // Hands out the chosen swatch read-only: a listener reads its variant and changes nothing.
  Event<const PaletteElement*> ElementSelected;

  void Create(const AbstractGarageEnvironment& environment,
              const std::vector<wire::CustomizationVariant>& variants,
              const std::map<wire::CustomizationVariant, Ptr<Material>>& paints);
  void SwitchElement(std::optional<wire::CustomizationVariant> variant);
  void OnElementSelected(PaletteElement* element);
  void ClearPalette();
  PaletteElement* LastSelected() const { return _lastSelectedElement.get(); }
  const std::vector<Ref<PaletteElement>>& Elements() const { return _paletteElements; }

  void OnDestroy() override;

 private:
  Ref<PaletteElement> _lastSelectedElement;
  int _lastSelectedElementIndex = 0;
  std::vector<Ref<PaletteElement>> _paletteElements;
};

// Connects a palette to the car of a garage-type scene: a picked swatch repaints the car.
class CarPainter : public Object {
 public:
  CarPainter(Ref<StockPalette> palette) : palette_(std::move(palette)) {}
  ~CarPainter() override { Dispose(); }

  Event<> Painted;
  const Ptr<CarCustomizationData>& Customization() const { return customization_; }

  void OnStart(AbstractGarageEnvironment* environment);
  virtual void Init(const Ptr<CarCustomizationData>& customization);
  void SelectPaintElement(std::optional<wire::CustomizationVariant> variant);
  void Enable();
  void Disable();
  virtual void Dispose();

 protected:
  void CreatePalette();
  void Paint(const PaletteElement* element);

  Ref<StockPalette> palette_;
  Ptr<CarCustomizationData> customization_;
  Ref<AbstractGarageEnvironment> environment_;
};

// The painter of the customization scene: starts on the session's current factory paint.
class CustomizationCarPainter : public CarPainter {
 public:
  using CarPainter::CarPainter;
  void Init(const Ptr<CarCustomizationData>& customization) override;
};
