/*
 * Builds the factory paint buttons for the car in the garage and carries a press through to the
 * car. Initialize resolves the garage, the player's car and its stock car first, because making
 * the buttons and choosing the current one both read them. A press travels from the element's
 * Pressed event to Paint, which marks the button, writes the variant into the cached customization
 * data, repaints the car and tells the session. Buttons live in `paintButtons`, and
 * `selectedButtonIndex` points into that list, so the two are reset together.
 */
#include "customization/screens/stock_paint_screen.h"

#include <algorithm>
#include <cctype>
#include <optional>

#include "car_scene/garage/garage_environment.h"
#include "car_scene/looks/car_geometry.h"
#include "cars/car_asset_manager.h"
#include "core/data/assets_config.h"
#include "core/log.h"
#include "customization/car_customization_applier.h"
#include "customization/car_customization_data.h"
#include "customization/car_paint_material_library.h"
#include "customization/color_text.h"
#include "customization/customization_manager.h"
#include "customization/session/stock_paint_palette.h"
#include "engine/render/material.h"
#include "engine/runtime/format.h"
#include "engine/runtime/optional_reference.h"
#include "engine/runtime/resources.h"
#include "engine/runtime/scene_object.h"
#include "engine/runtime/template.h"
#include "engine/ui/ui_color.h"
#include "engine/ui/ui_graphic.h"
#include "engine/ui/ui_plate.h"
#include "player/player_cars.h"
#include "wire/Car.h"
#include "wire/Customization.h"
#include "wire/Customizations.h"

REFLECT(StockPaintElement, Component, FIELD(selectedGO), FIELD(uiSprite1), FIELD(uiSprite2),
        OPTIONAL(colorImage1), OPTIONAL(colorImage2), METHOD(OnPointerClick));
REFLECT(VMStockPaint, VMCustomizationBase, FIELD(list), FIELD(cameraPlacer),
        FIELD(paintButtonTemplate), METHOD(PreviewCar));

namespace {

// Switches the whole object that holds the graphic, so anything beneath it goes too; a null
// graphic is skipped.
void Show(UiGraphic* graphic, bool shown) {
  if (graphic) graphic->GameObject()->SetActive(shown);
}

// An HTML colour: "#" and three, four, six or eight hexadecimal digits (the short forms doubled
// digit by digit, the alpha last); null when the text is not one.
std::optional<UiColor> ParseHtmlColor(const std::string& text) {
  // The empty test comes first, since `text[0]` is read right after it.
  if (text.empty() || text[0] != '#') return std::nullopt;
  std::string digits = text.substr(1);
  if (!std::all_of(digits.begin(), digits.end(), [](unsigned char c) { return std::isxdigit(c); }))
    return std::nullopt;
  // "#1AF" becomes "11AAFF" here and gains "FF" below, giving 0x11AAFFFF; "#1AF8" becomes
  // "11AAFF88" and keeps its own alpha.
  if (digits.size() == 3 || digits.size() == 4) {
    std::string doubled;
    for (char c : digits) doubled += {c, c};
    digits = doubled;
  }
  if (digits.size() == 6) digits += "FF";
  // Rejects the remaining lengths, such as five digits or a lone "#", which passes the digit test
  // because it has none.
  if (digits.size() != 8) return std::nullopt;
  // Exactly eight hexadecimal digits are left, so the conversion can neither throw nor exceed 32
  // bits.
  return UiColor{static_cast<uint32_t>(std::stoul(digits, nullptr, 16))};
}

// The shift drops the alpha byte: 0x11AAFFFF gives "#11AAFF". Padding to six digits keeps dark
// colours whole, so 0x000000FF gives "#000000".
std::string FillText(UiColor color) {
  return Format("#{0:X6}", static_cast<int32_t>(color.rgba >> 8));
}

}  // namespace

// --- StockPaintElement ---

void StockPaintElement::SetFirst(const std::string& html) {
  // A body colour that does not parse stays black.
  const UiColor color = ParseHtmlColor(html).value_or(UiColor{0x000000FF});
  // The plate gets the colour without its alpha, the image with it.
  if (UiPlate* sprite = uiSprite1.get()) sprite->SetFill(FillText(color));
  if (UiGraphic* image = colorImage1.get()) image->SetColor(color);
}

// A null or unreadable colour hides the second widgets instead of painting them black, which is
// how a one-tone paint looks. The colour is set before the widget is shown.
void StockPaintElement::SetSecond(const std::string* html) {
  const std::optional<UiColor> color = html ? ParseHtmlColor(*html) : std::nullopt;
  if (UiPlate* sprite = uiSprite2.get()) {
    if (color) sprite->SetFill(FillText(*color));
    Show(sprite, color.has_value());
  }
  if (UiGraphic* image = colorImage2.get()) {
    if (color) image->SetColor(*color);
    Show(image, color.has_value());
  }
}

// Takes the colours from the paint material itself, for a paint that the colour table doesn't
// list.
void StockPaintElement::Init(wire::CustomizationVariant variant, const Material& material) {
  customizationVariant = variant;
  SetFirst(ColorHex(
      CarPaintMaterialLibrary::ShownColor(CarPaintMaterialLibrary::GetOriginalColor(material))));
  std::string second;
  // The decal colour counts only when the material has a decal texture; without one the paint is
  // treated as one-tone.
  if (material.GetTexture(PaletteElement::MaterialDecalMapName))
    second = ColorHex(CarPaintMaterialLibrary::ShownColor(
        material.GetColor(PaletteElement::MaterialDecalColorName)));
  SetSecond(second.empty() ? nullptr : &second);
  SetSelect(false);
  GameObject()->SetActive(true);
}

// The "#" is put in front because ParseHtmlColor refuses text without it. An empty list gives a
// black body, and a list of one colour hides the second widget.
void StockPaintElement::Init(wire::CustomizationVariant variant,
                             const std::vector<std::string>& colors) {
  customizationVariant = variant;
  SetFirst(colors.empty() ? std::string() : "#" + colors[0]);
  const std::string second = colors.size() >= 2 ? "#" + colors[1] : std::string();
  SetSecond(second.empty() ? nullptr : &second);
  SetSelect(false);
  GameObject()->SetActive(true);
}

void StockPaintElement::SetSelect(bool selected) {
  if (SceneObject* mark = selectedGO.get()) mark->SetActive(selected);
}

// --- VMStockPaint ---

void VMStockPaint::Initialize() {
  VMCustomizationBase::Initialize();
  garageEnvironment = environmentManager->GetAbstractGarageEnvironment();
  AbstractGarageEnvironment* env = garageEnvironment.get();
  // Either car may stay null, when there is no garage or no car in it; the methods below test for
  // that and leave the list empty or unmarked.
  playerCar = env ? env->CurrentPlayerCar() : nullptr;
  stockCar = playerCar ? playerCar->StockCar() : nullptr;
  ResetCarView();
  CreatePaintButtons();
}

void VMStockPaint::ResetCarView() {
  VMCustomizationBase::ResetCarView();
  if (SceneObject* placer = cameraPlacer.get()) {
    // Going off and then on gives the placer a fresh activation even when it was already active.
    placer->SetActive(false);
    placer->SetActive(true);
  }
}

void VMStockPaint::CreatePaintButtons() {
  SpawnPaintButtons();
  SelectCurrentButton();
}

void VMStockPaint::SpawnPaintButtons() {
  // The old buttons go before anything is checked, so a car without a catalogue or geometry ends
  // with an empty list, not with the buttons of the car before.
  for (auto it = paintButtons.rbegin(); it != paintButtons.rend(); ++it)
    if (SceneObject* button = it->get()) Destroy(button);
  paintButtons.clear();
  selectedButtonIndex = 0;
  AbstractGarageEnvironment* env = garageEnvironment.get();
  CarGarage* car = env ? env->CurrentCar() : nullptr;
  SceneObject* parent = list.get();
  if (!stockCar || !car || !car->Geometry || !parent) return;
  const Ptr<wire::Customizations>& catalogue = stockCar->Thrift()->Customizations();
  const auto& variants = catalogue ? catalogue->StockPaintVariants() : nullptr;
  if (!variants) return;
  std::string carName = stockCar->AssetName();
  // The colour table's key is the car's name in lower case followed by the material's name in
  // upper case: car "Falcon" with material "red_a" looks up "falconRED_A".
  std::transform(carName.begin(), carName.end(), carName.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  const auto& materials = car->Geometry->StockPaintVariants();
  Ptr<Template> prefab = Resources::LoadTemplate(paintButtonTemplate);
  if (!prefab) return;
  for (wire::CustomizationVariant variant : *variants) {
    auto material = materials.find(variant);
    // A variant the car's geometry has no material for gets no button, so a place in
    // `paintButtons` is not a place in the catalogue. With variants A, B and C and no material for
    // B, C's button is Element-0001.
    if (material == materials.end() || !material->second) continue;
    Ptr<SceneObject> made = prefab->Instantiate(parent);
    auto* element = made->GetComponent<StockPaintElement>();
    // A template without the element can't be pressed or marked, so its instance is removed again.
    if (!element) {
      Destroy(made.get());
      continue;
    }
    made->SetName(Format("Element-{0:0000}", paintButtons.size()));
    std::string materialName = material->second->name;
    std::transform(materialName.begin(), materialName.end(), materialName.begin(),
                   [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
    // The table's colours win over those read from the material.
    if (const auto* colors = AssetsConfig::CarColors(carName + materialName))
      element->Init(variant, std::vector<std::string>(colors->begin(), colors->end()));
    else
      element->Init(variant, *material->second);
    // Subscribed with this screen as owner, which lets OnClose take the handler off again.
    element->Pressed += {this, [this](StockPaintElement* e) { Paint(e->GameObject()); }};
    paintButtons.emplace_back(made.get());
  }
}

// Returns the first match, or null when the variant was skipped while the buttons were made.
SceneObject* VMStockPaint::FirstButtonOf(wire::CustomizationVariant variant) const {
  for (const Ref<SceneObject>& button : paintButtons) {
    auto* element = button ? button->GetComponent<StockPaintElement>() : nullptr;
    if (element && element->customizationVariant == variant) return button.get();
  }
  return nullptr;
}

void VMStockPaint::SelectCurrentButton() {
  if (!stockCar || !playerCar) return;
  const int32_t stockId = stockCar->Id();
  const auto& cache = carAssetManager->CarToCustomizationData;
  customizationData = cache->Contains(stockId) ? cache->Get(stockId) : nullptr;
  // The data made here is cached under the stock car's id, so the next opening finds the same
  // object with the paint chosen before.
  if (!customizationData) {
    customizationData =
        New<CarCustomizationData>(playerCar->Customization(), stockCar->Thrift()->Customizations());
    cache->Set(stockId, customizationData);
  }
  const Ptr<CarCustomizationData>& current = CustomizationManager->DataCurrent;
  SceneObject* button = nullptr;
  // The session's paint comes first, then the one stored with the player's car, then the first
  // button. Only the first source that has a variant is asked: if that variant has no button,
  // nothing is marked and the later sources aren't tried.
  if (current && current->StockPaintVariant)
    button = FirstButtonOf(*current->StockPaintVariant);
  else if (const Ptr<wire::Customization>& stored = playerCar->Customization();
           stored && stored->HasStockPaintVariant())
    button = FirstButtonOf(stored->StockPaintVariant());
  else if (!paintButtons.empty())
    button = paintButtons.front().get();
  if (!button) return;
  const Ptr<wire::Customizations>& catalogue = current ? current->CarCustomizations() : nullptr;
  // With session data whose catalogue has a custom paint price map, or with no session data at
  // all, the button is only marked. Otherwise the paint is also applied and recorded, just as a
  // press would do.
  if (!current || (catalogue && catalogue->CustomPaintPriceMap()))
    Select(button);
  else
    Paint(button);
}

void VMStockPaint::Select(SceneObject* button) {
  auto at = std::find_if(paintButtons.begin(), paintButtons.end(),
                         [button](const Ref<SceneObject>& b) { return b.get() == button; });
  // A button that isn't in the list leaves the present mark as it is.
  if (!button || at == paintButtons.end()) return;
  // The old mark comes off before the new one goes on; the other way round, choosing the marked
  // button again would leave it unmarked.
  if (selectedButtonIndex >= 0 && selectedButtonIndex < static_cast<int>(paintButtons.size()))
    if (SceneObject* old = paintButtons[selectedButtonIndex].get())
      if (auto* element = old->GetComponent<StockPaintElement>()) element->SetSelect(false);
  if (auto* element = button->GetComponent<StockPaintElement>()) element->SetSelect(true);
  selectedButtonIndex = static_cast<int>(at - paintButtons.begin());
  SelectedItem = button;
}

void VMStockPaint::Paint(SceneObject* button) {
  auto* element = button ? button->GetComponent<StockPaintElement>() : nullptr;
  // Needs the data that SelectCurrentButton prepares; without it the call changes nothing, not
  // even the mark.
  if (!element || !customizationData || !stockCar) return;
  Select(button);
  // Written before the applier runs, since the applier is handed this same data.
  customizationData->StockPaintVariant = element->customizationVariant;
  AbstractGarageEnvironment* env = garageEnvironment.get();
  // With no car in the garage the repaint is skipped, but the choice is still cached and recorded.
  if (CarGarage* car = env ? env->CurrentCar() : nullptr; car && car->CustomizationApplier)
    car->CustomizationApplier->ApplyPaintWithDecals(*customizationData);
  carAssetManager->CarToCustomizationData->Set(stockCar->Id(), customizationData);
  CustomizationManager->DoStockPaint(element->customizationVariant, true);
  Log::Info("factory paint " + std::string(wire::EnumName(element->customizationVariant)));
}

void VMStockPaint::OnBackPressed() {
  BackToMain(CustomizationButton::StockPaint);
}

void VMStockPaint::OnClose() {
  // The handlers capture this screen, so they come off before it closes. A button may already be
  // gone, hence the null test.
  for (const Ref<SceneObject>& button : paintButtons)
    if (auto* element = button ? button->GetComponent<StockPaintElement>() : nullptr)
      element->Pressed.RemoveOwner(this);
  VMCustomizationBase::OnClose();
}
