/*
 * Builds a row of paint swatches for the car in a garage scene and repaints that car when one is
 * picked. Building the row, clicking a swatch and switching by variant all lead to
 * StockPalette::OnElementSelected, which moves the highlight and fires ElementSelected. CarPainter
 * listens, writes the variant into the customization data and has the car's applier redraw it.
 * OnStart has to come before Init, because it supplies the environment and the subscription that
 * the first, automatic selection relies on.
 */
#include "customization/session/stock_paint_palette.h"

#include <algorithm>
#include <cctype>
#include <cstdio>

#include "car_scene/garage/garage_environment.h"
#include "car_scene/looks/car_geometry.h"
#include "core/data/assets_config.h"
#include "customization/car_customization_applier.h"
#include "customization/car_customization_data.h"
#include "customization/car_paint_material_library.h"
#include "customization/color_text.h"
#include "customization/customization_manager.h"
#include "engine/render/material.h"
#include "engine/render/mesh.h"
#include "engine/runtime/format.h"
#include "engine/runtime/resources.h"
#include "engine/runtime/scene_object.h"
#include "engine/runtime/template.h"
#include "engine/ui/ui_color.h"
#include "engine/ui/ui_controls.h"
#include "engine/ui/ui_plate.h"
#include "player/catalogue/cars.h"
#include "render/post/render_maths.h"
#include "wire/Car.h"
#include "wire/Customizations.h"

REFLECT(PaletteElement, Component, FIELD(_selectionState), FIELD(_firstColor), FIELD(_secondColor),
        METHOD(OnPointerClick));
REFLECT(StockPalette, Component, FIELD(_paletteElementPrefab), FIELD(_paletteElementsParent),
        FIELD(_minPaletteSize), FIELD(_maxPaletteSize));

namespace {

// "#" and six hexadecimal digits; null when the text is not a colour.
std::optional<glm::vec4> ParseHtml(const std::string& digits) {
  // Checking length and digits first means std::stoul can neither throw nor overflow. "FF8000"
  // gives red 255/255 = 1, green 128/255 = about 0.5, blue 0 and alpha 1; a leading "#" makes
  // seven characters and is refused.
  if (digits.size() != 6 ||
      !std::all_of(digits.begin(), digits.end(), [](unsigned char c) { return std::isxdigit(c); }))
    return std::nullopt;
  const unsigned value = std::stoul(digits, nullptr, 16);
  return glm::vec4(((value >> 16) & 0xFF) / 255.0f, ((value >> 8) & 0xFF) / 255.0f,
                   (value & 0xFF) / 255.0f, 1);
}

void Fill(UiPlate* plate, const glm::vec4& color) {
  if (plate) plate->SetFill(ColorHex(color));
}

}  // namespace

// --- PaletteElement ---

void PaletteElement::SetSecond(std::optional<glm::vec4> color) {
  UiPlate* plate = _secondColor.get();
  if (!plate) return;
  plate->GameObject()->SetActive(color.has_value());
  if (color) Fill(plate, *color);
}

void PaletteElement::Init(wire::CustomizationVariant variant, const Material& material) {
  Variant = variant;
  Fill(_firstColor.get(),
       CarPaintMaterialLibrary::ShownColor(CarPaintMaterialLibrary::GetOriginalColor(material)));
  // The decal texture, not the decal colour, decides whether the paint has two colours: without a
  // texture the colour is ignored and the second plate is hidden.
  SetSecond(material.GetTexture(MaterialDecalMapName)
                ? std::optional<glm::vec4>(CarPaintMaterialLibrary::ShownColor(
                      material.GetColor(MaterialDecalColorName)))
                : std::nullopt);
  HideSelectionState();
}

void PaletteElement::Init(wire::CustomizationVariant variant,
                          const std::array<std::string, 2>& colors) {
  Variant = variant;
  // The first colour is used even when it does not parse (black then).
  Fill(_firstColor.get(), ParseHtml(colors[0]).value_or(glm::vec4(0, 0, 0, 1)));
  SetSecond(ParseHtml(colors[1]));
  HideSelectionState();
}

void PaletteElement::ShowSelectionState() {
  _selectionState->SetActive(true);
}

void PaletteElement::HideSelectionState() {
  if (SceneObject* o = _selectionState.get()) o->SetActive(false);
}

// --- StockPalette ---

void StockPalette::Create(const AbstractGarageEnvironment& environment,
                          const std::vector<wire::CustomizationVariant>& variants,
                          const std::map<wire::CustomizationVariant, Ptr<Material>>& paints) {
  _lastSelectedElementIndex = 0;
  ClearPalette();
  std::string carName;
  if (const Ptr<Cars::Car>& stock = environment.CurrentStockCar())
    carName = stock->AssetName();
  else if (const Ptr<PlayerCar>& player = environment.CurrentPlayerCar();
           player && player->StockCar())
    carName = player->StockCar()->AssetName();
  // The colour table key is the lower-case asset name followed by the variant's enum name as it
  // stands. The unsigned char parameter matters because std::tolower is undefined for negative
  // char values.
  std::transform(carName.begin(), carName.end(), carName.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  SceneObject* parent = _paletteElementsParent ? _paletteElementsParent.get() : GameObject();
  Ptr<Template> prefab = Resources::LoadTemplate(_paletteElementPrefab);
  for (wire::CustomizationVariant variant : variants) {
    // The limit counts swatches made, not variants looked at: with a limit of 7 and nine variants,
    // two of them without a material, the other seven are all shown.
    if (static_cast<int>(_paletteElements.size()) >= _maxPaletteSize) break;
    auto paint = paints.find(variant);
    if (paint == paints.end() || !paint->second) continue;
    Ptr<SceneObject> made = prefab->Instantiate(parent);
    auto* element = made->GetComponent<PaletteElement>();
    if (!element) continue;
    made->SetName(Format("Element-{0:0000}", _paletteElements.size()));
    made->SetActive(true);
    const std::array<std::string, 2>* colors =
        carName.empty() ? nullptr
                        : AssetsConfig::CarColors(carName + std::string(wire::EnumName(variant)));
    // Table colours only change how the swatch looks; a variant still needs a material to get this
    // far.
    if (colors)
      element->Init(variant, *colors);
    else
      element->Init(variant, *paint->second);
    element->Selected += {this, &StockPalette::OnElementSelected};
    _paletteElements.emplace_back(element);
  }
  // A row that is too short is hidden and selects nothing, so ElementSelected does not fire and
  // the painter leaves the customization alone.
  const bool shown = static_cast<int>(_paletteElements.size()) >= _minPaletteSize;
  GameObject()->SetActive(shown);
  if (shown) OnElementSelected(_paletteElements[_lastSelectedElementIndex].get());
}

// Takes the same path as a click, so listeners are told and the car is repainted. No variant, or
// one without a swatch, leaves the selection as it was.
void StockPalette::SwitchElement(std::optional<wire::CustomizationVariant> variant) {
  if (!variant) return;
  for (const Ref<PaletteElement>& element : _paletteElements)
    if (element && element->Variant == *variant) {
      OnElementSelected(element.get());
      return;
    }
}

void StockPalette::OnElementSelected(PaletteElement* element) {
  // Picking the swatch that is already selected stops here and causes no second repaint.
  if (!element || element == _lastSelectedElement.get()) return;
  if (PaletteElement* last = _lastSelectedElement.get()) last->HideSelectionState();
  // Stored before the event fires, so a listener that asks LastSelected gets the new swatch.
  _lastSelectedElement = element;
  element->ShowSelectionState();
  for (size_t i = 0; i < _paletteElements.size(); ++i)
    if (_paletteElements[i].get() == element) _lastSelectedElementIndex = static_cast<int>(i);
  ElementSelected.Fire(element);
}

void StockPalette::ClearPalette() {
  for (auto it = _paletteElements.rbegin(); it != _paletteElements.rend(); ++it) {
    if (PaletteElement* element = it->get()) {
      // The handler goes first, so a swatch being destroyed can no longer call back into the
      // palette.
      element->Selected.RemoveOwner(this);
      Destroy(element->GameObject());
    }
  }
  _paletteElements.clear();
  _lastSelectedElement = nullptr;
}

void StockPalette::OnDestroy() {
  for (const Ref<PaletteElement>& element : _paletteElements)
    if (element) element->Selected.RemoveOwner(this);
}

// --- CarPainter ---

void CarPainter::OnStart(AbstractGarageEnvironment* environment) {
  environment_ = environment;
  if (StockPalette* palette = palette_.get())
    palette->ElementSelected += {Keep{this}, [this](const PaletteElement* e) { Paint(e); }};
}

void CarPainter::Init(const Ptr<CarCustomizationData>& customization) {
  // Stored before the row is built, because building it selects the first swatch and Paint gives
  // up without customization data.
  customization_ = customization;
  CreatePalette();
}

void CarPainter::CreatePalette() {
  AbstractGarageEnvironment* environment = environment_.get();
  StockPalette* palette = palette_.get();
  CarGarage* car = environment ? environment->CurrentCar() : nullptr;
  if (!palette || !car || !car->Geometry || !customization_) return;
  std::vector<wire::CustomizationVariant> variants;
  if (const Ptr<wire::Customizations>& catalogue = customization_->CarCustomizations())
    if (const auto& list = catalogue->StockPaintVariants())
      variants.assign(list->begin(), list->end());
  // A missing catalogue or list passes no variants, so Create clears the row and, with the default
  // minimum, hides it.
  palette->Create(*environment, variants, car->Geometry->StockPaintVariants());
}

void CarPainter::SelectPaintElement(std::optional<wire::CustomizationVariant> variant) {
  if (StockPalette* palette = palette_.get()) palette->SwitchElement(variant);
}

void CarPainter::Paint(const PaletteElement* element) {
  AbstractGarageEnvironment* environment = environment_.get();
  CarGarage* car = environment ? environment->CurrentCar() : nullptr;
  if (!element || !customization_) return;
  // Written before the applier runs, since that is handed the whole customization object. With no
  // car or applier the choice is still recorded and Painted still fires.
  customization_->StockPaintVariant = element->Variant;
  if (car && car->CustomizationApplier)
    car->CustomizationApplier->ApplyPaintWithDecals(*customization_);
  Painted.Fire();
}

void CarPainter::Enable() {
  if (StockPalette* palette = palette_.get()) palette->GameObject()->SetActive(true);
}

void CarPainter::Disable() {
  if (StockPalette* palette = palette_.get()) palette->GameObject()->SetActive(false);
}

void CarPainter::Dispose() {
  if (StockPalette* palette = palette_.get()) palette->ElementSelected.RemoveOwner(this);
}

// --- CustomizationCarPainter ---

void CustomizationCarPainter::Init(const Ptr<CarCustomizationData>& customization) {
  customization_ = customization;
  // Building the row paints its first swatch into the session: the paint to come back to is
  // read before that.
  auto session = DependencyInjector::Resolve<CustomizationManager>();
  std::optional<wire::CustomizationVariant> current =
      session && session->DataCurrent ? session->DataCurrent->StockPaintVariant : std::nullopt;
  if (!current && customization) current = customization->StockPaintVariant;
  CreatePalette();
  // If the current paint is the third swatch, CreatePalette has painted the first and this call
  // then paints the third. With no current paint the first swatch stays picked.
  SelectPaintElement(current);
}
