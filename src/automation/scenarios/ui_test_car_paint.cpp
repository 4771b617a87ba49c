#include "automation/scenarios/ui_test_car_paint.h"

#include <cmath>

#include "automation/test_registry.h"
#include "automation/wait_conditions.h"
#include "car_scene/garage/car_garage.h"
#include "car_scene/garage/garage_environment.h"
#include "car_scene/looks/car_geometry.h"
#include "core/injector.h"
#include "core/log.h"
#include "customization/car_customization_applier.h"
#include "customization/customizable_part.h"
#include "customization/customization_manager.h"
#include "customization/decal_library.h"
#include "customization/screens/custom_paint_screen.h"
#include "customization/screens/custom_parts_screen.h"
#include "customization/screens/customization_cart_screen.h"
#include "customization/screens/customization_main_screen.h"
#include "customization/screens/customization_stock_paints_screen.h"
#include "customization/screens/decals_editor_screen.h"
#include "customization/screens/draft_saved_alert_screen.h"
#include "customization/screens/rims_screens.h"
#include "customization/session/color_picker.h"
#include "engine/runtime/format.h"
#include "engine/runtime/scene_object.h"
#include "engine/ui/ui_controls.h"
#include "lobby/lobby_screen.h"
#include "player/catalogue/cars.h"
#include "player/profile.h"
#include "player/settings.h"
#include "ui/screens/alert.h"
#include "ui/screens/ui_manager.h"
#include "wire/Car.h"
#include "wire/Customizations.h"
#include "wire/Profile.h"

REFLECT(UITestCarPaint, UITest);
UI_TEST_FIXTURE(UITestCarPaint)
UI_SET_UP(UITestCarPaint, Init)
UI_TEST(UITestCarPaint, CustomPaintAll)
UI_TEST(UITestCarPaint, CustomPaintPartKeepsTheRestOfTheCar)
UI_TEST(UITestCarPaint, PaintMaterialCarbon)
UI_TEST(UITestCarPaint, StockPaint)
UI_TEST(UITestCarPaint, RightDecalInstallAndRemove)
UI_TEST(UITestCarPaint, LeftDecalInstallAndRemove)
UI_TEST(UITestCarPaint, TopDecalInstallAndRemove)
UI_TEST(UITestCarPaint, MirrorDecal)
UI_TEST(UITestCarPaint, Rims)
UI_TEST(UITestCarPaint, Tint)
UI_TEST(UITestCarPaint, DraftIsKeptAndComesBack)
UI_TEST(UITestCarPaint, CartDiscard)
UI_TEST(UITestCarPaint, CartDeleteAction)
UI_TEST(UITestCarPaint, ResetAllPaintReturnsToBoughtPaint)
UI_TEST(UITestCarPaint, BodyKitVariantIsShownAndBought)

using wire::CarPart;
using wire::DecalView;

namespace {

constexpr glm::vec4 kBlack{0, 0, 0, 1};
constexpr glm::vec4 kRed{1, 0, 0, 1};

bool Same(const glm::vec4& a, const glm::vec4& b) {
  for (int i = 0; i < 4; ++i)
    if (!(a[i] == b[i] || (std::isnan(a[i]) && std::isnan(b[i])))) return false;
  return true;
}

ColorPicker* ActivePicker() {
  for (const auto& ref : DependencyInjector::Resolve<UIManager>()->Screens()) {
    ScreenController* screen = ref.get();
    if (!screen || !screen->GameObject() || !screen->GameObject()->ActiveInHierarchy()) continue;
    for (ColorPicker* picker : screen->GameObject()->GetComponentsInChildren<ColorPicker>())
      if (picker->GameObject()->ActiveInHierarchy()) return picker;
  }
  return nullptr;
}

std::string Hex(const glm::vec4& c) {
  return Format("({0:0.000}, {1:0.000}, {2:0.000})", c.r, c.g, c.b);
}

}  // namespace

CarGarage* UITestCarPaint::CurrentCarGarage() const {
  AbstractGarageEnvironment* env = environmentManager->GetAbstractGarageEnvironment();
  return env ? env->CurrentCar() : nullptr;
}

glm::vec4 UITestCarPaint::CarColor() const {
  CarGarage* car = CurrentCarGarage();
  if (!car || !car->CustomizationApplier) return glm::vec4(0);
  return car->CustomizationApplier->GetMainPaintColor();
}

Routine UITestCarPaint::Init() {
  customizationManager = DependencyInjector::Resolve<CustomizationManager>();
  environmentManager = DependencyInjector::Resolve<EnvironmentManager>();
  decalLibrary = DependencyInjector::Resolve<DecalLibrary>();
  // Offline styling costs cash; the player can pay for what the tests buy.
  if (const Ptr<::Profile>& profile = DependencyInjector::Resolve<Settings>()->Profile()) {
    profile->Thrift()->SetFunds(100000);
    profile->Thrift()->SetPremiumFunds(1000);
  }
  co_await LoadScene(SceneName::Customization);
  co_await WaitFor(New<ComponentAppeared<CarGarage>>());
  co_await WaitScreenAppeared<VMCustomizationMain>();
}

Routine UITestCarPaint::WaitForCarColor(glm::vec4 color) {
  co_await NextFrame{};
  for (int frames = 1; frames <= 300 && !Same(CarColor(), color); ++frames) co_await NextFrame{};
}

Routine UITestCarPaint::WaitForCarCustomizationColor(glm::vec4 color, CarPart detail) {
  co_await NextFrame{};
  for (int frames = 1; frames <= 300; ++frames) {
    auto paint = customizationManager->GetCurrentPaint(detail);
    if (paint && paint->Color() && Same(*paint->Color(), color)) co_return;
    co_await NextFrame{};
  }
}

bool UITestCarPaint::CheckColorPickerSliders(const glm::vec4& color) {
  ColorPicker* picker = ActivePicker();
  if (!picker) return false;
  const glm::vec4 c = picker->Color();
  return std::abs(c.r - color.r) <= 0.02f && std::abs(c.g - color.g) <= 0.02f &&
         std::abs(c.b - color.b) <= 0.02f;
}

Routine UITestCarPaint::WaitForColorPickerSliders(glm::vec4 color) {
  for (int frames = 0; frames < 400; ++frames) {
    if (CheckColorPickerSliders(color)) co_return;
    co_await NextFrame{};
  }
  ColorPicker* picker = ActivePicker();
  Check(false, "the colour picker shows " + Hex(color) + ", not " +
                   (picker ? Hex(picker->Color()) : std::string("nothing")));
}

// Moves the sliders as the player would: value 1 on hue with full saturation and brightness
// gives red, 0 on brightness gives black.
void UITestCarPaint::SetColorPickerSliders(float value, bool brightnessEnabled) {
  ColorPicker* picker = ActivePicker();
  if (!picker || !picker->brightnessSlider) return;
  ColorPickerSlider& sliders = *picker->brightnessSlider;
  // The value as a drag leaves it, and the drag's own report.
  auto drag = [](UiSlider* slider, float v) {
    if (!slider) return;
    slider->SetValue(v);
    slider->changed_by_user.Fire(slider->value);
  };
  if (brightnessEnabled) {
    drag(sliders.sliderHue.get(), value);
    drag(sliders.sliderSaturation.get(), value);
    drag(sliders.sliderBrightness.get(), value);
  } else {
    drag(sliders.sliderHue.get(), value);
    drag(sliders.sliderSaturation.get(), value);
  }
}

Routine UITestCarPaint::OpenCustomPaintAll() {
  co_await Press("Button-02-CustomPaint");
  co_await WaitScreenAppeared<VMCustomPaint>();
  co_await Press("Button-01-All");
}

Routine UITestCarPaint::OpenCart() {
  co_await Press("Cart/Button-Cart");
  co_await WaitScreenAppeared<VMCustomizationCart>();
}

Routine UITestCarPaint::BuyFree() {
  SceneObject* buy = FindUIElement("Button-Buy");
  co_await Press(buy && buy->ActiveInHierarchy() ? "Button-Buy" : "Button-BuyFree");
  co_await WaitFor(New<SceneLoaded>("Lobby"));
  co_await WaitScreenAppeared<LobbyScreen>();
}

Routine UITestCarPaint::GoToCustomization() {
  co_await Press("NavigationButtons/Button-2");
  co_await Press("Tile-Customization");
  co_await WaitScreenAppeared<VMCustomizationMain>();
  co_await WaitFor(New<ComponentAppeared<CarGarage>>());
}

Routine UITestCarPaint::BackToMain() {
  co_await PressBack();
  co_await WaitScreenAppeared<VMCustomizationMain>();
}

Routine UITestCarPaint::CustomPaintAll() {
  co_await OpenCustomPaintAll();
  SetColorPickerSliders(0, true);
  co_await WaitForCarColor(kBlack);
  Check(Same(CarColor(), kBlack), "the car is painted black, not " + Hex(CarColor()));
  SetColorPickerSliders(1, true);
  co_await WaitForCarColor(kRed);
  Check(Same(CarColor(), kRed), "the car is painted red, not " + Hex(CarColor()));
  co_await BackToMain();
  co_await OpenCart();
  co_await BuyFree();
  co_await GoToCustomization();
  co_await WaitForCarColor(kRed);
  Check(Same(CarColor(), kRed), "the bought paint is on the car");
}

Routine UITestCarPaint::CustomPaintPartKeepsTheRestOfTheCar() {
  const glm::vec4 before = CarColor();
  co_await Press("Button-02-CustomPaint");
  co_await WaitScreenAppeared<VMCustomPaint>();
  // The first part of the list that this car lets paint on its own.
  const std::pair<const char*, CarPart> parts[] = {{"Button-02-Doors", CarPart::DOORS},
                                                   {"Button-03-Hood", CarPart::HOOD},
                                                   {"Button-04-FrontBumper", CarPart::FRONT_BUMPER},
                                                   {"Button-05-RearBumper", CarPart::REAR_BUMPER},
                                                   {"Button-06-Spoiler", CarPart::SPOILER},
                                                   {"Button-07-Trunk", CarPart::TRUNK},
                                                   {"Button-08-Mirrors", CarPart::MIRRORS},
                                                   {"Button-09-Roof", CarPart::TOP}};
  auto* screen = DependencyInjector::Resolve<UIManager>()->GetScreen<VMCustomPaint>();
  for (const auto& [button, part] : parts) {
    if (!screen || !screen->IsDetailAvailable(part)) continue;
    co_await Press(button);
    SetColorPickerSliders(1, true);
    co_await WaitForCarCustomizationColor(kRed, part);
    auto paint = customizationManager->GetCurrentPaint(part);
    Check(paint && paint->Color() && Same(*paint->Color(), kRed),
          std::string("the part of ") + button + " is red");
    Check(Same(CarColor(), before), "the rest of the car keeps its paint");
    break;
  }
  co_await BackToMain();
}

Routine UITestCarPaint::PaintMaterialCarbon() {
  co_await OpenCustomPaintAll();
  co_await Press("View-CustomPaint/Picker/Materials/Buttons/04-Button-Material-Carbon");
  co_await WaitScreenAppeared<VMCustomPaint>();
  auto all = customizationManager->GetCurrentPaint(CarPart::ALL);
  Check(all && all->FinishType() == wire::PaintFinishType::CARBON_GLOSS,
        "the whole car has the carbon finish");
  co_await BackToMain();
  co_await OpenCart();
  co_await BuyFree();
}

Routine UITestCarPaint::ApplyStockColor(int elementNumber) {
  co_await Press("Paints/PaintsList/" + stockPaintsNames[elementNumber]);
  co_await Seconds{1};
  lastAppliedStockPaintColor = CarColor();
}

Routine UITestCarPaint::BuyStockPaint(int elementNumber) {
  co_await Press("Button-01-StockPaint");
  co_await WaitFor(New<ObjectAppeared>("Paints/PaintsList"));
  co_await ApplyStockColor(elementNumber);
  co_await BackToMain();
  if (customizationManager->ActionsCount() > 0) {
    co_await OpenCart();
    co_await BuyFree();
    co_await GoToCustomization();
  }
  co_await WaitForCarColor(lastAppliedStockPaintColor);
  Check(Same(CarColor(), lastAppliedStockPaintColor), "the factory paint bought is on the car");
}

Routine UITestCarPaint::StockPaint() {
  // The palette offers every factory paint the car has a material for.
  if (CarGarage* car = CurrentCarGarage(); car && car->Geometry)
    if (Ptr<PlayerCar> playerCar = customizationManager->SessionCar())
      if (const auto& catalogue = playerCar->StockCar()->Thrift()->Customizations()) {
        auto variants = New<List<wire::CustomizationVariant>>();
        for (const auto& [variant, material] : car->Geometry->StockPaintVariants())
          variants->Add(variant);
        catalogue->SetStockPaintVariants(variants);
      }
  CarGarage* car = CurrentCarGarage();
  const size_t offered = car && car->Geometry ? car->Geometry->StockPaintVariants().size() : 0;
  if (offered < 2) {
    // One factory paint makes no palette.
    co_await Press("Button-01-StockPaint");
    co_await WaitScreenAppeared<CustomizationStockPaintsScreen>();
    SceneObject* palette = FindUIElement("Paints/PaintsList");
    Check(!palette || !palette->ActiveInHierarchy(), "a single factory paint shows no palette");
    co_await BackToMain();
    co_return;
  }
  for (int i = 0; i < 3 && i < static_cast<int>(offered); ++i) {
    if (!FindUIElement("Button-01-StockPaint")) co_await GoToCustomization();
    co_await BuyStockPaint(i);
  }
}

Routine UITestCarPaint::SelectDecal(int decalIndex, std::string sidesButton, DecalView decalView) {
  co_await Press(sidesButton);
  co_await Press("Button-AddDecal");
  co_await WaitScreenAppeared<NewDecalSelectionController>();
  co_await Press(Format("Decals/List/Element-{0:0000}", decalIndex));
  co_await WaitFor(New<ObjectAppeared>("EditActions"));
  co_await Seconds{1};
  co_await PressBack();
  co_await WaitFor(New<ObjectAppeared>("Sides"));
  co_await Seconds{1};
  auto layers = customizationManager->GetSideDecals(static_cast<int>(decalView), true);
  Check(layers && layers->Count() > 0, "the decal lies on the view it was placed on");
}

Routine UITestCarPaint::RemoveDecal() {
  co_await Press("InstalledDecals/InstalledDecalsShort/List/Element-0000");
  co_await WaitFor(New<ObjectAppeared>("EditActions"));
  co_await Press("EditActions/Buttons/01-Button-Delete");
  co_await WaitFor(New<ObjectAppeared>("Sides"));
  co_await Seconds{1};
}

Routine UITestCarPaint::RemoveAllDecals() {
  co_await Press("Sides/Buttons/04-Button-DeleteAllDecals");
  co_await WaitFor(New<ComponentAppeared<Alert>>());
  co_await Press(AlertOk);
  co_await Seconds{1};
  Check(!customizationManager->HasDecals(), "no decal is left on the car");
}

Routine UITestCarPaint::DecalInstallAndRemove(std::string sidesButton, DecalView view) {
  co_await Press("Button-03-Decals");
  co_await WaitScreenAppeared<VMDecalsEditor>();
  co_await SelectDecal(0, sidesButton, view);
  co_await RemoveDecal();
  auto layers = customizationManager->GetSideDecals(static_cast<int>(view), true);
  Check(!layers || layers->Count() == 0, "the deleted decal is gone");
  co_await BackToMain();
}

Routine UITestCarPaint::RightDecalInstallAndRemove() {
  co_await DecalInstallAndRemove("Sides/Buttons/03-Button-Side-Right", DecalView::RIGHT);
}

Routine UITestCarPaint::LeftDecalInstallAndRemove() {
  co_await DecalInstallAndRemove("Sides/Buttons/01-Button-Side-Left", DecalView::LEFT);
}

Routine UITestCarPaint::TopDecalInstallAndRemove() {
  co_await DecalInstallAndRemove("Sides/Buttons/02-Button-Side-Top", DecalView::TOP);
}

Routine UITestCarPaint::MirrorDecal() {
  co_await Press("Button-03-Decals");
  co_await WaitScreenAppeared<VMDecalsEditor>();
  co_await SelectDecal(0, "Sides/Buttons/03-Button-Side-Right", DecalView::RIGHT);
  co_await Press("InstalledDecals/InstalledDecalsShort/List/Element-0000");
  co_await WaitFor(New<ObjectAppeared>("EditActions"));
  co_await Press("EditActions/Buttons/03-Button-Mirror");
  co_await Seconds{2};
  co_await PressBack();
  co_await WaitFor(New<ObjectAppeared>("Sides"));
  auto left = customizationManager->GetSideDecals(static_cast<int>(DecalView::LEFT), true);
  Check(left && left->Count() == 1, "the mirror image lies on the left side");
  co_await RemoveAllDecals();
  co_await BackToMain();
}

std::string UITestCarPaint::GetCustomizationRimsListElementPath(int index) {
  return std::string(CustomizationRimsListObjectPath) + "/" + Format("Element-{0:0000}", index);
}

Routine UITestCarPaint::Rims() {
  co_await Press(CustomizationMainButtonRims);
  co_await WaitScreenAppeared<RimPacksScreen>();
  co_await Press("Button-Pack1");
  co_await WaitScreenAppeared<VMRims>();
  co_await Press(GetCustomizationRimsListElementPath(2));
  co_await Seconds{1};
  SetColorPickerSliders(1, true);
  co_await Seconds{1};
  CarGarage* car = CurrentCarGarage();
  const glm::vec4 given =
      car && car->CustomizationApplier ? car->CustomizationApplier->GetRimsColor() : glm::vec4(0);
  co_await Press(GetCustomizationRimsListElementPath(3));
  co_await WaitForColorPickerSliders(given);
  Check(customizationManager->GetCurrentRimsId().has_value(), "a rim is fitted");
  co_await PressBack();
  co_await WaitScreenAppeared<RimPacksScreen>();
  co_await BackToMain();
  co_await OpenCart();
  co_await Press(CustomizationCartButtonDiscard);
  co_await WaitScreenAppeared<VMCustomizationMain>();
  Check(!customizationManager->GetCurrentRimsId().has_value(), "the discarded rims are gone");
}

Routine UITestCarPaint::Tint() {
  co_await Press("Button-02-CustomPaint");
  co_await WaitScreenAppeared<VMCustomPaint>();
  co_await Press("Button-10-Tint");
  SetColorPickerSliders(1, true);
  co_await Seconds{1};
  Check(customizationManager->GetCurrentTintColor().has_value(), "the windows are tinted");
  co_await BackToMain();
  co_await OpenCart();
  co_await BuyFree();
}

Routine UITestCarPaint::DraftIsKeptAndComesBack() {
  co_await OpenCustomPaintAll();
  SetColorPickerSliders(1, true);
  co_await WaitForCarColor(kRed);
  co_await BackToMain();
  co_await PressBack();
  co_await WaitScreenAppeared<STV::DraftSavedAlertScreen>();
  co_await Press("Dialog/Negative");
  co_await WaitFor(New<SceneLoaded>("Lobby"));
  co_await WaitScreenAppeared<LobbyScreen>();
  co_await GoToCustomization();
  co_await WaitForCarColor(kRed);
  Check(Same(CarColor(), kRed), "the draft's paint is back on the car");
  Check(customizationManager->ActionsCount() > 0, "the draft's changes are in the cart again");
  co_await OpenCart();
  co_await Press(CustomizationCartButtonDiscard);
  co_await WaitScreenAppeared<VMCustomizationMain>();
}

Routine UITestCarPaint::CartDiscard() {
  const glm::vec4 colorStart = CarColor();
  co_await OpenCustomPaintAll();
  SetColorPickerSliders(1, true);
  co_await WaitForCarColor(kRed);
  co_await BackToMain();
  co_await OpenCart();
  co_await Press(CustomizationCartButtonDiscard);
  co_await WaitScreenAppeared<VMCustomizationMain>();
  co_await WaitForCarColor(colorStart);
  Check(Same(CarColor(), colorStart), "the discarded paint is gone from the car");
}

Routine UITestCarPaint::CartDeleteAction() {
  co_await OpenCustomPaintAll();
  SetColorPickerSliders(1, true);
  co_await WaitForCarColor(kRed);
  co_await Press("Button-10-Tint");
  SetColorPickerSliders(1, true);
  co_await Seconds{1};
  co_await BackToMain();
  co_await OpenCart();
  const int before = customizationManager->ActionsCount();
  co_await Press("View-CustomizationCart/Actions/ActionsList/Item-0000/Button-Delete");
  co_await Seconds{1};
  Check(customizationManager->ActionsCount() == before - 1, "the deleted change left the cart");
  co_await Press(CustomizationCartButtonDiscard);
  co_await WaitScreenAppeared<VMCustomizationMain>();
}

Routine UITestCarPaint::ResetAllPaintReturnsToBoughtPaint() {
  co_await OpenCustomPaintAll();
  SetColorPickerSliders(1, true);
  co_await WaitForCarColor(kRed);
  co_await BackToMain();
  co_await OpenCart();
  co_await BuyFree();
  co_await GoToCustomization();
  co_await OpenCustomPaintAll();
  SetColorPickerSliders(0, true);
  co_await WaitForCarColor(kBlack);
  co_await Press("Picker/Button-Reset");
  co_await Press(AlertOk);
  co_await WaitForCarColor(kRed);
  Check(Same(CarColor(), kRed),
        "the reset returns to the bought red paint, not " + Hex(CarColor()));
  Check(customizationManager->ActionsCount() == 0, "the reset leaves nothing to pay for");
  co_await BackToMain();
}

Routine UITestCarPaint::BodyKitVariantIsShownAndBought() {
  co_await Press("Button-05-CustomParts");
  co_await WaitScreenAppeared<VMCustomParts>();
  auto* screen = DependencyInjector::Resolve<UIManager>()->GetScreen<VMCustomParts>();
  CarGarage* car = CurrentCarGarage();
  Check(screen && screen->HasSelection(), "the body kit opens on one of the car's parts");
  if (!screen || !car || !car->Geometry) co_return;
  const CarPart part = screen->SelectedCarPart();
  CustomizablePart* shown = car->Geometry->GetPart(part);
  Check(shown != nullptr, "the chosen part is on the car");
  if (!shown) co_return;
  const wire::CustomizationVariant before = shown->CurrentVariant();
  co_await Press("Button-Next");
  co_await Seconds{0.5};
  const wire::CustomizationVariant picked = shown->CurrentVariant();
  Check(picked != before, "the next variant is on the car at once");
  Check(customizationManager->HasChangedCustomParts() && customizationManager->ActionsCount() == 1,
        "the variant is in the cart");
  co_await BackToMain();
  co_await OpenCart();
  co_await BuyFree();
  co_await GoToCustomization();
  co_await Seconds{0.5};
  car = CurrentCarGarage();
  shown = car && car->Geometry ? car->Geometry->GetPart(part) : nullptr;
  Check(shown && shown->CurrentVariant() == picked, "the bought variant stays on the car");
}
