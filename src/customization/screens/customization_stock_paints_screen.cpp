/*
 * Drives factory paint picking for the garage car. The car is looked up as the screen awakes and
 * again in Begin, which runs at once if a car already stands in the garage, or from the
 * ShowPlayerCar callback if not. Begin starts the customization session, finds or makes the car's
 * customization data in the asset manager's cache and gives it to a painter built on the palette.
 * The painter's Painted event then leads to SavePaint, which passes the chosen variant on to the
 * session.
 */
#include "customization/screens/customization_stock_paints_screen.h"

#include "car_scene/garage/garage_camera_controllers.h"
#include "car_scene/garage/garage_environment.h"
#include "cars/car_asset_manager.h"
#include "core/log.h"
#include "customization/car_customization_data.h"
#include "customization/customization_manager.h"
#include "customization/screens/customization_main_screen.h"
#include "customization/session/stock_paint_palette.h"
#include "engine/runtime/scene_object.h"
#include "player/player_cars.h"
#include "ui/screens/ui_manager.h"
#include "wire/Car.h"
#include "wire/PlayerCar.h"

REFLECT(CustomizationStockPaintsScreen, PlanimatedScreen, FIELD(palette), FIELD(cameraPlacer),
        METHOD(PreviewCar));

void CustomizationStockPaintsScreen::OnAwake() {
  PlanimatedScreen::OnAwake();
  _garageEnvironment = _environmentManager->GetAbstractGarageEnvironment();
  if (AbstractGarageEnvironment* env = _garageEnvironment.get()) {
    _playerCar = env->CurrentPlayerCar();
    _stockCar = _playerCar ? _playerCar->StockCar() : nullptr;
    env->EnableFreeCamera(false);
    if (GarageCarView* view = env->viewCarController.get()) view->SetEnabled(false);
  }
}

void CustomizationStockPaintsScreen::OnStart() {
  PlanimatedScreen::OnStart();
  AbstractGarageEnvironment* env = _garageEnvironment.get();
  if (!env) return;
  if (env->CurrentCar()) {
    Begin();
    return;
  }
  // Opened before the car stands on the podium.
  env->ShowPlayerCar(_playerCar, {{this, [this] { Begin(); }}});
}

void CustomizationStockPaintsScreen::Begin() {
  AbstractGarageEnvironment* env = _garageEnvironment.get();
  if (!env) return;
  // Read again, because the car may have been placed only after OnAwake took its pointers.
  _playerCar = env->CurrentPlayerCar();
  _stockCar = _playerCar ? _playerCar->StockCar() : nullptr;
  if (!_stockCar) return;
  if (auto* customization = dynamic_cast<CustomizationEnvironment*>(env))
    if (CarGarageCustomization* car = customization->CurrentCarCustomization())
      _customizationManager->Start(car);
  const int32_t stockId = _stockCar->Id();
  // Keyed by the stock car's id, so coming back to the screen with the same model picks up the
  // data stored earlier. A null entry counts as a miss and is replaced.
  const auto& cache = _carAssetManager->CarToCustomizationData;
  _customizationData = cache->Contains(stockId) ? cache->Get(stockId) : nullptr;
  if (!_customizationData) {
    _customizationData = New<CarCustomizationData>(_playerCar->Customization(),
                                                   _stockCar->Thrift()->Customizations());
    cache->Set(stockId, _customizationData);
  }
  _carPainter = New<CustomizationCarPainter>(palette);
  // Connected before OnStart and Init, so a paint raised during either of them would still be
  // saved.
  _carPainter->Painted += {this, &CustomizationStockPaintsScreen::SavePaint};
  _carPainter->OnStart(env);
  _carPainter->Init(_customizationData);
  cameraPlacer->SetActive(true);
  // The swatches are made only now: the keys start on the chosen one (else the first), and a
  // screen already shown takes it at once rather than leaving the keys on the top bar.
  PaletteElement* chosen = palette ? palette->LastSelected() : nullptr;
  if (!chosen && palette && !palette->Elements().empty())
    chosen = palette->Elements().front().get();
  if (chosen) {
    SelectedItem = chosen->GameObject();
    if (Shown()) GamepadNavigationShown();
  }
}

void CustomizationStockPaintsScreen::SavePaint() {
  if (!_customizationData || !_stockCar) return;
  _carAssetManager->CarToCustomizationData->Set(_stockCar->Id(), _customizationData);
  // Without a variant there is nothing to dereference below; the data stored above is kept all the
  // same.
  if (!_customizationData->StockPaintVariant) return;
  _customizationManager->DoStockPaint(*_customizationData->StockPaintVariant, true);
  Log::Info("factory paint " + std::string(wire::EnumName(*_customizationData->StockPaintVariant)));
}

void CustomizationStockPaintsScreen::OnBackPressed() {
  _customizationManager->SaveDraft();
  // The handler captures nothing of this screen, which is closing by then, and resolves the UI
  // manager itself. The hub opens only if the styling scene stays.
  CloseScreen(Callback<>::Handler(Keep{uiManager.get()}, [] {
    auto ui = DependencyInjector::Resolve<UIManager>();
    if (!StylingSceneStays()) return;
    if (auto* main = ui->Open<VMCustomizationMain>())
      main->SetSelectedButton(CustomizationButton::StockPaint);
  }));
}

void CustomizationStockPaintsScreen::PreviewCar() {
  if (!Shown()) return;
  auto* view = uiManager->Open<CustomizationCarViewScreen>();
  if (!view) return;
  view->OnClosed += {this, [this] {
                       // The placer has been active since Begin, so it is turned off first: a lone
                       // SetActive(true) would change nothing and the framing would not come back.
                       if (SceneObject* placer = cameraPlacer.get()) {
                         placer->SetActive(false);
                         placer->SetActive(true);
                       }
                     }};
}

void CustomizationStockPaintsScreen::OnClose() {
  // Null when Begin never ran or left early, for instance with no stock car.
  if (_carPainter) {
    _carPainter->Painted.RemoveOwner(this);
    _carPainter->Dispose();
  }
  PlanimatedScreen::OnClose();
}
