/*
 * Drives the styling hub, the cart overlay beside it, the free-camera car view and the base that
 * mode screens build on. When the hub is enabled, it compares the profile's current car with the
 * one on the stage: the same car goes straight to `OnCarLoaded`, another one first has the old
 * work saved and cleared, then reaches it through the callback of showing the car. `OnCarLoaded`
 * starts the session and decides which modes are locked. Screens hand over through close
 * callbacks, so the next one opens once the previous has closed. All of them share the
 * customization manager's actions, and the overlay redraws its total when those actions or the
 * screen stack change.
 */
#include "customization/screens/customization_main_screen.h"

#include "car_scene/garage/car_garage.h"
#include "car_scene/garage/garage_camera_controllers.h"
#include "car_scene/garage/garage_environment.h"
#include "cars/garage/car_preview.h"
#include "core/extensions/game_domain_extensions.h"
#include "core/log.h"
#include "customization/customization_manager.h"
#include "customization/decal_library.h"
#include "customization/screens/custom_paint_screen.h"
#include "customization/screens/custom_parts_screen.h"
#include "customization/screens/customization_cart_screen.h"
#include "customization/screens/customization_stock_paints_screen.h"
#include "customization/screens/decals_editor_screen.h"
#include "customization/screens/draft_saved_alert_screen.h"
#include "customization/screens/rims_screens.h"
#include "engine/runtime/scene_object.h"
#include "engine/ui/ui_controls.h"
#include "engine/ui/ui_rect.h"
#include "engine/ui/ui_text.h"
#include "firstrun/login_manager.h"
#include "lobby/top_panel.h"
#include "player/catalogue/cars.h"
#include "player/cross_session_data.h"
#include "player/profile.h"
#include "player/settings.h"
#include "shop/funds/price_labels.h"
#include "social/tickers/tickers_manager.h"
#include "ui/canvas/canvas_input_module.h"
#include "ui/screens/alert.h"
#include "ui/screens/loading.h"
#include "ui/screens/tooltips.h"
#include "ui/screens/ui_manager.h"
#include "ui/text/localization_extensions.h"
#include "ui/ui_extensions.h"
#include "wire/Car.h"
#include "wire/CurrencyType.h"
#include "wire/CustomizationAsset.h"
#include "wire/Customizations.h"
#include "wire/Price.h"

REFLECT_ENUM(CustomizationButton, Rims, Decals, StockPaint, CustomPaint, CustomParts);
REFLECT(VMCustomizationBase, PlanimatedScreen, METHOD(PreviewCar));
REFLECT(VMCustomizationMain, PlanimatedScreen, FIELD(rimsButton), FIELD(decalsButton),
        FIELD(stockPaintButton), FIELD(customPaintButton), FIELD(customPartsButton),
        METHOD(GoToStockPaint), METHOD(GoToCustomPaint), METHOD(GoToDecals), METHOD(GoToRims),
        METHOD(GoToCustomParts), METHOD(PreviewCar), METHOD(OpenCustomizationCart), METHOD(Back));
template const TypeInfo& ScreenType<VMCustomizationMain>();
REFLECT(CustomizationMainScreen, PlanimatedScreen, FIELD(cartRoot), FIELD(totalPriceLabel),
        METHOD(OpenCart));
REFLECT(CustomizationCarViewScreen, PlanimatedScreen, FIELD(carPreview));

// Static, so it outlives any one hub and can still be read while the scene is being left.
bool VMCustomizationMain::BackToGarage = false;

namespace {

// Dereferences the resolved manager without a test, so a `UIManager` must be registered when this
// is called. Code that allows for its absence resolves the pointer itself and checks it.
UIManager& Ui() {
  return *DependencyInjector::Resolve<UIManager>();
}

// Null when there is no profile, no car collection or no current car; callers treat these cases
// alike.
Ptr<PlayerCar> ProfileCurrentCar() {
  const Ptr<::Profile>& profile = DependencyInjector::Resolve<Settings>()->Profile();
  return profile && profile->PlayerCars ? profile->PlayerCars->CurrentCar() : nullptr;
}

// The cart's overlay goes whether it stands shown or hidden under a full screen that was
// opened over it and has closed since (such as a mode screen's car view): either way it is open.
void CloseCartOverlay() {
  auto* overlay = Ui().GetScreen<CustomizationMainScreen>();
  if (overlay && !overlay->Animating()) overlay->CloseScreen();
}

// Leaves the scene for the garage (when it was entered from there) or the lobby.
void LeaveCustomizationScene() {
  if (VMCustomizationMain::BackToGarage) {
    // The flag is cleared in the load's callback, not before the load, so anything that asks
    // during the change of scene still gets the garage. The callback is tied to the UI manager
    // because the calling screen goes with its scene.
    Ui().LoadScene(SceneName::Garage, Callback<>::Handler(Keep{&Ui()}, [] {
                     VMCustomizationMain::BackToGarage = false;
                   }));
  } else {
    Ui().LoadScene(SceneName::Lobby);
  }
}

// Opens a `Next` once `screen` has closed.
template <class Next>
void CloseThenOpen(ScreenController& screen) {
  // The callback captures nothing of `screen`, which may be gone by the time it runs, and hangs on
  // the UI manager instead.
  screen.CloseScreen(Callback<>::Handler(Keep{&Ui()}, [] { Ui().Open<Next>(); }));
}

}  // namespace

// --- VMCustomizationBase ---

CarGarageCustomization* VMCustomizationBase::CurrentCar() const {
  return currentCar_.get();
}

CustomizationEnvironment* VMCustomizationBase::Environment() const {
  return environment_.get();
}

// There are three ways through. A car already on the stage leads to `Initialize` at once, a car
// only in the profile leads to it from the callback of showing that car, and with neither it is
// not called. A derived screen therefore cannot count on `CurrentCar()` being set when this
// returns; work that needs the car belongs in `Initialize`.
void VMCustomizationBase::OnStart() {
  PlanimatedScreen::OnStart();
  environment_ = environmentManager->GetGarageEnvironment<CustomizationEnvironment>();
  CustomizationEnvironment* env = environment_.get();
  if (!env) {
    Log::Error("the customization screens need the customization scene's car stage");
    return;
  }
  env->EnableFreeCamera(false);
  if (env->CurrentCar()) {
    Initialize();
    return;
  }
  // Without a car there is nothing to style: the hub leads to the first-car choice.
  if (!ProfileCurrentCar()) return;
  env->ShowPlayerCar(ProfileCurrentCar(), {{this, [this] { Initialize(); }}});
}

// An override has to call this body to get `currentCar_` and a started session. Without a stage or
// a car the session is not started, but the view is still reset. `ResetCarView` is virtual and
// runs last, so a mode screen's own camera placement is applied after the car is known.
void VMCustomizationBase::Initialize() {
  CustomizationEnvironment* env = environment_.get();
  currentCar_ = env ? env->CurrentCarCustomization() : nullptr;
  if (currentCar_) CustomizationManager->Start(currentCar_.get());
  ResetCarView();
}

// The hub's method of the same name does the opposite with this controller: it enables it.
void VMCustomizationBase::ResetCarView() {
  if (CustomizationEnvironment* env = environment_.get())
    if (GarageCarView* view = env->viewCarController.get()) view->SetEnabled(false);
}

void VMCustomizationBase::PreviewCar() {
  auto* view = Ui().Open<CustomizationCarViewScreen>();
  if (!view) return;
  view->OnBack += {this, [this] { ResetCarView(); }};
}

// The scene name alone is not enough, because it can still read "Customization" while a load is
// waiting or has begun. Any sign of leaving, or no UI manager at all, gives false.
bool StylingSceneStays() {
  auto ui = DependencyInjector::Resolve<UIManager>();
  return ui && !ui->IsLoadingShown() && !ui->ClosingAllScreens() && !ui->WaitingForSceneLoad() &&
         !ui->HasSceneLoadingOperation() && ui->CurrentSceneName() == "Customization";
}

void VMCustomizationBase::BackToMain(CustomizationButton button) {
  // Saved before the close starts, so the draft is kept even if the hub does not reopen
  // afterwards.
  CustomizationManager->SaveDraft();
  CloseScreen(Callback<>::Handler(Keep{&Ui()}, [button] {
    // Asked inside the callback because the player may start leaving the scene while this screen
    // is closing.
    if (!StylingSceneStays()) return;
    // Handed over straight after `Open`, because the hub's `OnShow` starts the highlight only when
    // a button has been set.
    if (auto* main = Ui().Open<VMCustomizationMain>()) main->SetSelectedButton(button);
  }));
}

// --- VMCustomizationMain ---

void VMCustomizationMain::OnAwake() {
  PlanimatedScreen::OnAwake();
  // The slots follow the numeric values of `CustomizationButton`, since every lookup casts the
  // enum to an index: `StockPaint` is 2, so its button must be in `modes_[2]`. Reordering either
  // side alone would lock and highlight the wrong button.
  modes_[0].root = rimsButton;
  modes_[1].root = decalsButton;
  modes_[2].root = stockPaintButton;
  modes_[3].root = customPaintButton;
  modes_[4].root = customPartsButton;
}

SceneObject* VMCustomizationMain::ButtonObject(CustomizationButton button) const {
  return modes_[static_cast<int>(button)].root.get();
}

// The state is stored before the widget is looked up, so a mode without a button object is still
// locked or opened correctly. Enabling drops the old message, so a text meant for one car cannot
// appear for the next.
void VMCustomizationMain::SetMode(CustomizationButton button, bool enabled,
                                  const std::string& lockMessage) {
  CustomizationModeButton& mode = modes_[static_cast<int>(button)];
  mode.enabled = enabled;
  mode.lockMessage = enabled ? std::string() : lockMessage;
  SceneObject* root = mode.root.get();
  if (!root) return;
  if (SceneObject* lock = root->Find("Lock")) lock->SetActive(!enabled);
}

// Not a plain query: refusing may also show the ticker. A mode locked without a message refuses
// silently, as custom paint does on a `FUN` car, while locked custom parts answer with
// `labelVisModsSoon`.
bool VMCustomizationMain::ModeOpens(CustomizationButton button) {
  const CustomizationModeButton& mode = modes_[static_cast<int>(button)];
  if (mode.enabled) return true;
  if (!mode.lockMessage.empty() && tickerManager) tickerManager->ShowMessage(mode.lockMessage);
  return false;
}

void VMCustomizationMain::OnEnable() {
  PlanimatedScreen::OnEnable();
  if (!environment_)
    environment_ = environmentManager->GetGarageEnvironment<CustomizationEnvironment>();
  CustomizationEnvironment* env = environment_.get();
  if (!env) {
    Log::Error("the customization hub needs the customization scene's car stage");
    return;
  }
  ResetCarView();
  Ptr<PlayerCar> current = ProfileCurrentCar();
  if (!current) {
    // A player who left before taking the first car reaches the hub only through a lobby that
    // every player is sent to (a lost sync): the first car comes first.
    DependencyInjector::Resolve<LoginManager>()->LoadCarShowroom();
    return;
  }
  // The car is already in place, so `false` keeps `OnCarLoaded` from loading a draft over the
  // actions the session holds. The paint clean-up follows because that call starts the session on
  // the car.
  if (current == env->CurrentPlayerCar()) {
    OnCarLoaded(false);
    customizationManager->DeletePaintActionsOfUnpaintableParts();
    return;
  }
  // Another car than the one on the podium: the old car's work becomes its draft.
  const bool saved = env->CurrentPlayerCar() != nullptr && customizationManager->SaveDraft();
  // On false the exit to the lobby is already arranged, so nothing more may be done here. The
  // actions are not yet removed at this point.
  if (!CurrentCarCanBeCustomized(saved)) return;
  // Must come after `SaveDraft`, or the old car's work would be lost, and before the new car is
  // shown, or it would carry over to that car.
  customizationManager->RemoveAllActions();
  if (!saved) {
    ShowCurrentPlayerCarWithLoading();
    return;
  }
  // The swap waits until the player closes the notice. With no alert available it happens at once,
  // so the new car is shown either way.
  if (Alert* alert = uiManager->GetAlert()) {
    alert->Message("labelSavedStylingDraftTicker", "buttonLabelOk");
    alert->OnClosed += {this, [this] { ShowCurrentPlayerCarWithLoading(); }};
  } else {
    ShowCurrentPlayerCarWithLoading();
  }
}

// True when there is no car, no stock data or no customization lock on the atelier. False also
// means that this method has started the way to the lobby, or has put up an alert whose closing
// starts it. `saved` only decides whether the player is told about the draft first.
bool VMCustomizationMain::CurrentCarCanBeCustomized(bool saved) {
  Ptr<PlayerCar> car = ProfileCurrentCar();
  Ptr<Cars::Car> stock = car ? car->StockCar() : nullptr;
  if (!stock || !TuningAtelierExtensions::HasCustomizationLock(stock->TuningAtelier())) return true;
  if (saved) {
    if (Alert* alert = uiManager->GetAlert()) {
      alert->Message("labelSavedStylingDraftTicker", "buttonLabelOk");
      // Captures no screen and is tied to the UI manager, so it does not depend on the hub still
      // being there when the alert closes.
      alert->OnClosed +=
          {Keep{&Ui()}, [] {
             DependencyInjector::Resolve<UIManager>()->LoadScene(
                 SceneName::Lobby, Callback<>::Handler(Keep{&Ui()}, [] {
                   DependencyInjector::Resolve<TickersManager>()->ShowMessage("labelTuningWarning");
                 }));
           }};
      return false;
    }
  }
  LoadLobbyWithTuningWarning();
  return false;
}

void VMCustomizationMain::LoadLobbyWithTuningWarning() {
  // The warning is raised by the load's callback, so it appears in the lobby and not over the
  // scene being left.
  Ui().LoadScene(SceneName::Lobby, Callback<>::Handler(Keep{&Ui()}, [] {
                   DependencyInjector::Resolve<TickersManager>()->ShowMessage("labelTuningWarning");
                 }));
}

// The screen's own lock: it goes with the screen if the player leaves while the car loads.
void VMCustomizationMain::ShowCurrentPlayerCarWithLoading() {
  // Each path from here goes through `ShowCurrentPlayerCar`, which releases the lock: at once
  // without a stage, otherwise when the car has been shown. A new early return must release it as
  // well.
  LockInput();
  Loading* loading = uiManager->GetLoading();
  // A loading screen that is already up is reused. Otherwise the car change waits for the callback
  // of `ShowDefault`; `OnCarLoaded` hides the screen at the end.
  if (!loading || loading->Shown()) {
    ShowCurrentPlayerCar();
    return;
  }
  loading->ShowDefault({{this, [this] { ShowCurrentPlayerCar(); }}});
}

void VMCustomizationMain::ShowCurrentPlayerCar() {
  CustomizationEnvironment* env = environment_.get();
  if (!env) {
    UnlockInput();
    return;
  }
  env->ShowPlayerCar(ProfileCurrentCar(), {{this, [this] {
                                              UnlockInput();
                                              OnCarLoaded(true);
                                            }}});
  if (env->CurrentCar()) customizationManager->DeletePaintActionsOfUnpaintableParts();
}

// The order matters: the session starts on the car, the draft is loaded into it, the modes are
// unlocked and then locked again as needed, and only then does the loading screen go and the top
// bar refresh.
void VMCustomizationMain::OnCarLoaded(bool carChanged) {
  CustomizationEnvironment* env = environment_.get();
  CarGarageCustomization* car = env ? env->CurrentCarCustomization() : nullptr;
  if (car) customizationManager->Start(car);
  // The draft is read only after a change of car. `LoadDraft` stands before the ticker test, so
  // the draft is loaded even when there is no ticker manager to announce it.
  if (carChanged && customizationManager->LoadDraft() && tickerManager)
    tickerManager->ShowMessage("labelLoadStylingDraftTicker");
  // Opens all five modes first, because the code below only adds locks; without this the previous
  // car's locks would remain.
  for (int i = 0; i < 5; ++i) SetMode(static_cast<CustomizationButton>(i), true);

  Ptr<PlayerCar> playerCar = env ? env->CurrentPlayerCar() : nullptr;
  Ptr<Cars::Car> stock = playerCar ? playerCar->StockCar() : nullptr;
  // Any atelier value counts here, and it locks rims and custom parts. The separate lock that
  // turns a car away altogether is tested in `CurrentCarCanBeCustomized`.
  const bool atelier = stock && stock->TuningAtelier().has_value();
  if (stock && stock->Class() == wire::CarClass::FUN)
    SetMode(CustomizationButton::CustomPaint, false);

  // Rims: an atelier car keeps its own; a car that cannot take rims only when it would offer
  // some the player could see.
  bool rimsLocked = atelier;
  // One known rim that is not hidden is enough to lock the mode. With three ids, the first
  // unknown, the second hidden and the third visible, the third locks it; with only the first two
  // the mode stays open, as it does without a catalogue.
  if (!rimsLocked && car && !car->CanInstallRims() && stock) {
    const Ptr<wire::Customizations>& catalogue = stock->Thrift()->Customizations();
    if (catalogue && catalogue->RimIds()) {
      for (int32_t id : *catalogue->RimIds()) {
        Ptr<wire::CustomizationAsset> asset = settings->GetCarCustomizationAssetByKey(id);
        if (asset && !asset->Hidden()) {
          rimsLocked = true;
          break;
        }
      }
    }
  }
  if (rimsLocked) SetMode(CustomizationButton::Rims, false);

  const Ptr<::Profile>& profile = settings->Profile();
  // Without a profile or a player car the packs are not looked up, and the mode stays open.
  if (profile && playerCar && decalLibrary->GetDecalPacks(*profile, *playerCar).empty())
    SetMode(CustomizationButton::Decals, false);

  // A car whose geometry is not set is not checked for parts, so it takes the branch below unless
  // it belongs to an atelier. The tooltip hangs on that branch, so a locked mode is never
  // announced as new.
  if (atelier || (car && car->Geometry && !customizationManager->HasCustomParts(*car->Geometry))) {
    SetMode(CustomizationButton::CustomParts, false, "labelVisModsSoon");
  } else if (profile && profile->CrossSessionData &&
             !profile->CrossSessionData->CustomPartsButtonShown()) {
    if (SceneObject* button = customPartsButton.get())
      TooltipSubcontroller::ShowTooltip(button->GetComponent<UiRect>(),
                                        TooltipSubcontroller::TooltipSide::TopRight,
                                        Localize("labelNewModeIsAvailable"), 5, {}, 33, 300);
    // Recorded even when there was no button to point at, so the announcement is not tried again
    // on the next load.
    profile->CrossSessionData->SetCustomPartsButtonShown(true);
  }
  if (Loading* loading = uiManager->GetLoading(); loading && loading->Shown()) loading->Hide();
  // Comes last because the bar's custom button asks this screen for `HaveActions` and
  // `ActionsCount`, which a loaded draft may just have changed.
  if (TopPanel* panel = uiManager->GetTopPanel()) panel->UpdatePanel(this);
}

void VMCustomizationMain::OnShow() {
  PlanimatedScreen::OnShow();
  if (selectedButtonForGamepad_) StartRoutine(HighlightSelected());
}

// Runs one frame after the hub is shown. A selected mode without a button object falls back to
// stock paint, and if that is missing too nothing is highlighted.
Routine VMCustomizationMain::HighlightSelected() {
  co_await NextFrame{};
  SceneObject* object =
      ButtonObject(selectedButtonForGamepad_.value_or(CustomizationButton::StockPaint));
  if (!object) object = stockPaintButton.get();
  if (!object) co_return;
  if (auto* button = object->GetComponent<UiButton>()) UpdateGamepadSelected(button);
  // Played by keys, the mode the player comes back from has the focus too.
  SelectedItem = object;
  // The input focus moves only while keys are in use; `SelectedItem` is remembered regardless.
  CanvasInputModule* input = uiManager ? uiManager->InputModule() : nullptr;
  if (input && input->KeysInUse()) input->SetSelected(object);
}

// Called on every enable and again when the car view closes, so it sets both switches to fixed
// values and can be repeated freely.
void VMCustomizationMain::ResetCarView() {
  CustomizationEnvironment* env = environment_.get();
  if (!env) return;
  env->EnableFreeCamera(false);
  if (GarageCarView* view = env->viewCarController.get()) view->SetEnabled(true);
}

// In this and the four methods below, the hub closes only if the mode opens; a locked one leaves
// the hub standing with its ticker.
void VMCustomizationMain::GoToStockPaint() {
  if (ModeOpens(CustomizationButton::StockPaint))
    CloseThenOpen<CustomizationStockPaintsScreen>(*this);
}
void VMCustomizationMain::GoToCustomPaint() {
  if (ModeOpens(CustomizationButton::CustomPaint)) CloseThenOpen<VMCustomPaint>(*this);
}
void VMCustomizationMain::GoToDecals() {
  if (ModeOpens(CustomizationButton::Decals)) CloseThenOpen<VMDecalsEditor>(*this);
}
void VMCustomizationMain::GoToRims() {
  if (ModeOpens(CustomizationButton::Rims)) CloseThenOpen<RimPacksScreen>(*this);
}
void VMCustomizationMain::GoToCustomParts() {
  if (ModeOpens(CustomizationButton::CustomParts)) CloseThenOpen<VMCustomParts>(*this);
}

void VMCustomizationMain::PreviewCar() {
  // The pointer test of the canvas: a press on a control is the control's own.
  if (!Shown()) return;
  // Leaves the car alone on the screen; `CustomizationCarViewScreen::OnBackPressed` opens the
  // overlay again.
  CloseCartOverlay();
  auto* view = uiManager->Open<CustomizationCarViewScreen>();
  if (view) view->OnClosed += {this, [this] { ResetCarView(); }};
}

void VMCustomizationMain::OpenCustomizationCart() {
  uiManager->Open<VMCustomizationCart>();
}

// With no actions there is nothing to ask about, so the hub leaves at once. Otherwise the alert
// decides: closing it leaves the scene, and asking for the cart closes the hub and opens the cart.
// If the alert cannot be opened the hub leaves anyway, so the player is not held here.
void VMCustomizationMain::OnBackPressed() {
  if (customizationManager->ActionsCount() == 0) {
    Back();
    return;
  }
  CloseCartOverlay();
  auto* alert = uiManager->Open<STV::DraftSavedAlertScreen>();
  if (!alert) {
    Back();
    return;
  }
  alert->OnClosedEvent += {this, [this] { Back(); }};
  alert->OnCartRequested +=
      {this, [this] {
         CloseScreen(Callback<>::Handler(Keep{&Ui()}, [] { Ui().Open<VMCustomizationCart>(); }));
       }};
}

void VMCustomizationMain::Back() {
  // Ends the session before the scene load is requested, while the car it works on is still on the
  // stage.
  customizationManager->RestoreTotalAndStop(false);
  LeaveCustomizationScene();
}

bool VMCustomizationMain::HasTopPanelCustomButton() const {
  return customizationManager && customizationManager->HaveActions();
}

int VMCustomizationMain::TopPanelCustomButtonNotificationCount() const {
  return customizationManager ? customizationManager->ActionsCount() : 0;
}

// --- CustomizationMainScreen ---

void CustomizationMainScreen::OnStart() {
  PlanimatedScreen::OnStart();
  // The manager outlives every overlay: the handler goes with the overlay, whether it closes
  // or its scene is destroyed under it, or each reopen would leave one more behind.
  Ptr<CustomizationManager> manager = customizationManager.ptr();
  manager->ActionsUpdated += {this, &CustomizationMainScreen::DisplayTotalPrice};
  // Covers destruction without a close; `OnClose` removes the handler on the ordinary path. The
  // lambda holds its own pointer to the manager, because the injected member belongs to the
  // overlay that is being destroyed.
  OnDestroyed += {Keep{manager}, [manager, self = static_cast<Object*>(this)] {
                    manager->ActionsUpdated.RemoveOwner(self);
                  }};
  // The overlay stands beside the screen stack, so nothing hides it when another screen (the
  // shop from the top bar's "+", a not-enough popup) opens over the styling screens.
  if (auto ui = DependencyInjector::Resolve<UIManager>()) {
    ui->OnScreenShown += {this, &CustomizationMainScreen::OnStackChanged};
    ui->OnScreenClosed += {this, &CustomizationMainScreen::OnStackChanged};
  }
  // The events report later changes only, so actions already present when the overlay opens, such
  // as a loaded draft, need this first draw.
  DisplayTotalPrice();
}

void CustomizationMainScreen::OnClose() {
  customizationManager->ActionsUpdated.RemoveOwner(this);
  if (auto ui = DependencyInjector::Resolve<UIManager>()) {
    ui->OnScreenShown.RemoveOwner(this);
    ui->OnScreenClosed.RemoveOwner(this);
  }
  PlanimatedScreen::OnClose();
}

// The screen passed in is ignored: what counts is which screen is on top now, and the redraw asks
// for that itself.
void CustomizationMainScreen::OnStackChanged(ScreenController*) {
  DisplayTotalPrice();
}

// Casts match derived classes too, so mode screens built on `VMCustomizationBase` need no entry of
// their own. A styling screen with another base must be added here, or the cart button disappears
// while it is on top. Null gives false, which is why the caller tests for an empty stack
// separately.
bool CustomizationMainScreen::IsStylingScreen(const ScreenController* screen) {
  return dynamic_cast<const VMCustomizationBase*>(screen) ||
         dynamic_cast<const VMCustomizationMain*>(screen) ||
         dynamic_cast<const CustomizationCarViewScreen*>(screen) ||
         dynamic_cast<const CustomizationStockPaintsScreen*>(screen) ||
         dynamic_cast<const NewDecalSelectionController*>(screen) ||
         dynamic_cast<const RimPacksScreen*>(screen);
}

// The gold part only; the cash part is read separately in `DisplayTotalPrice`. No total counts as
// 0.
int32_t CustomizationMainScreen::GetTotalPrice() const {
  Ptr<wire::Price> total = customizationManager->GetTotalActionsPrice(true);
  return total ? total->PremiumAmount() : 0;
}

void CustomizationMainScreen::DisplayTotalPrice() {
  const bool any = customizationManager->ActionsCount() > 0;
  auto ui = DependencyInjector::Resolve<UIManager>();
  ScreenController* top = ui ? ui->ActiveScreen() : nullptr;
  // The cart shows its own total and buy button: the overlay would lie over its list.
  cartRoot->SetActive(any && (!top || IsStylingScreen(top)));
  UiText* label = totalPriceLabel.get();
  if (!label) return;
  if (!customizationManager->ActionsForSale()) {
    label->SetText(PriceLabels::NotForSale());
    return;
  }
  // A total without gold is shown in the cash it costs, and one of cash and gold in both, as
  // the purchase takes both.
  Ptr<wire::Price> total = customizationManager->GetTotalActionsPrice(true);
  const int32_t cash = total ? total->Amount() : 0;
  std::string cashPart;
  if (cash > 0) {
    UIExtensions::ShowSingleCurrency(*label, cash, wire::CurrencyType::CASH, true);
    cashPart = label->Text();
  }
  // With 500 cash and 20 gold the label gets the cash text, then the gold text, and finally both
  // with two spaces between them. With 500 cash and no gold this step is skipped and the cash
  // stays. With neither, a gold zero is shown.
  if (GetTotalPrice() != 0 || cash <= 0) {
    UIExtensions::ShowSingleCurrency(*label, GetTotalPrice(), wire::CurrencyType::GOLD, true);
    if (!cashPart.empty()) label->SetText(cashPart + "  " + label->Text());
  }
  // The total stands on the lime cart button: in ink like its caption, never in the currency's
  // white or gold, which the lime washes out.
  UiColor ink;
  // Set after the price calls so that their colour does not win; if the name cannot be parsed, the
  // label keeps the colour it has.
  if (UiColor::Parse("ink", ink)) label->SetColor(ink);
}

void CustomizationMainScreen::OpenCart() {
  // While the car view is open the press is ignored and nothing is closed or saved.
  if (uiManager->DoesScreenExist<CustomizationCarViewScreen>()) return;
  if (auto* main = uiManager->GetScreen<VMCustomizationMain>(); main && main->Shown())
    main->CloseScreen();
  // The mode screen under the overlay keeps its work as the draft, then goes.
  for (const Ref<ScreenController>& ref : std::vector<Ref<ScreenController>>(uiManager->Screens()))
    if (auto* mode = dynamic_cast<VMCustomizationBase*>(ref.get()); mode && mode->Shown()) {
      // The loop walks a copy of the screen list, since closing a screen can change the list
      // itself. The draft is saved before the close, while the mode screen is still up.
      customizationManager->SaveDraft();
      mode->CloseScreen();
    }
  // Only the overlay's own close carries the callback, so the cart is opened once however many
  // screens were closed above.
  CloseScreen(Callback<>::Handler(Keep{&Ui()}, [] { Ui().Open<VMCustomizationCart>(); }));
}

// --- CustomizationCarViewScreen ---

void CustomizationCarViewScreen::OnStart() {
  PlanimatedScreen::OnStart();
  if (CarPreview* preview = carPreview.get()) {
    preview->Init();
    // Hidden after `Init`, so whatever that sets up on the preview comes first.
    if (preview->buttonStart)
      if (SceneObject* o = preview->buttonStart->GameObject()) o->SetActive(false);
  }
  // The free camera belongs to the stage and not to this screen, so it stays on until someone
  // turns it off; `OnBackPressed` below does so.
  if (auto* env = DependencyInjector::Resolve<EnvironmentManager>()
                      ->GetGarageEnvironment<CustomizationEnvironment>())
    env->EnableFreeCamera(true);
}

void CustomizationCarViewScreen::OnBackPressed() {
  // Switched off before the base class handles the back press, so the screen underneath does not
  // return to a camera the player can still move.
  if (auto* env = DependencyInjector::Resolve<EnvironmentManager>()
                      ->GetGarageEnvironment<CustomizationEnvironment>())
    env->EnableFreeCamera(false);
  PlanimatedScreen::OnBackPressed();
  // A mode screen's car view leaves the overlay standing: a second one would stay behind every
  // time the hub's car view sends the first away.
  if (StylingSceneStays() && !uiManager->GetScreen<CustomizationMainScreen>())
    uiManager->Open<CustomizationMainScreen>();
}
